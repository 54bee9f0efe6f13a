// Near-point search with exclusion: nearest, K nearest, box collection, table lookup.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>

#include "builders/capture.h"
#include "builders/mesh_builders.h"
#include "foundation/算法/KTR算法stl.h"
#include "host/mesh/KTR算法罒.h"

namespace {

// Feeds small hand-placed point lists to the near-point searches and compares indices, distances
// and printed lines with values worked out by hand. Most queries start at the origin with
// candidates on the x axis, so a coordinate is also a distance. A nearest search that finds
// nothing gives -1, a counting search 0. Two tests use a reference instead of fixed numbers: a
// full sort for random points, and the list searches for those that read a mesh cache.
const 卍Vector kOrigin{0, 0, 0};

// Candidates on the x axis at these distances from the origin.
std::vector<卍Vector> OnX(std::initializer_list<float> xs) {
  std::vector<卍Vector> L;
  for (float x : xs) L.push_back({x, 0, 0});
  return L;
}

卍Bool Marks(int n, std::initializer_list<int32_t> set) {
  卍Bool b("marks");
  b.Init(n, true);
  b.巜(set);
  return b;
}

}  // namespace

TEST(Nearest, BoxRetryTiesAndResult) {
  std::vector<卍Vector> L = {{5, 0, 0}, {0, -3, 0}, {0, 3, 0}, {0, 0, 4}};
  StdoutCapture out;
  // The closest candidates are 3 away, so a box of 2 leaves nothing, a negative distance turns the
  // box off, and 3.5 drops only those at 4 and 5.
  EXPECT_EQ(ξ最短(kOrigin, L, nullptr, 2.0f), -1);
  EXPECT_EQ(ξ最短(kOrigin, L, nullptr, -1.0f), 1);  // ties keep the earlier
  EXPECT_EQ(ξ最短(kOrigin, L, nullptr, 3.5f), 1);
  EXPECT_EQ(out.Take(), "");  // the nearest search prints no box lines

  卍寻找参数 p;
  p.checkDistance = 2.0f;
  p.bResult = true;
  EXPECT_EQ(ξ最短重试(kOrigin, L, p), -1);
  EXPECT_EQ(p.result.distance, 1000000.0f);
  EXPECT_EQ(p.result.offset, (卍Vector{0, 0, 0}));
  p.bRetry = true;
  EXPECT_EQ(ξ最短重试(kOrigin, L, p), 1);
  EXPECT_FLOAT_EQ(p.result.distance, 3.0f);
  p.LB排除 = Marks(4, {1});  // marks count only once initialised
  EXPECT_EQ(ξ最短重试(kOrigin, L, p), 1);
  p.LB排除.bInit = 1;
  // Now candidate 1 is skipped and candidate 2, equally 3 away, takes its place.
  EXPECT_EQ(ξ最短重试(kOrigin, L, p), 2);
}

TEST(Nearest, MatrixMovesCandidatesButTheOffsetUsesTheUntransformed) {
  std::vector<卍Vector> L = {{1, 0, 0}, {10, 0, 0}};
  卍M4 m;
  m[3][0] = -10;  // moves candidate 1 onto R
  卍距离结果 r;
  EXPECT_EQ(ξ最短(kOrigin, L, &m, 0.5f, &r), 1);
  EXPECT_FLOAT_EQ(r.distance, 0.0f);
  // The offset is R minus the candidate as stored, 0 - 10 = -10, while the distance of 0 comes
  // from the moved point.
  EXPECT_EQ(r.offset, (卍Vector{-10, 0, 0}));
}

TEST(ExclusionTest, BoxLinesNameTheAxisAndTheSkipTestIsSilent) {
  卍Vector R{1, 2, 3};
  struct Case {
    卍Vector cand;
    const char* line;
  } cases[] = {
      {{4, 2, 3}, "★ M[0]=4.000000 , X=1.000000  ,距离=3.000000  ,冖检测距离=2.000000   ,ξΩ=7  \n"},
      {{1, 5, 3},
       "★ M[1] =5.000000 , Y=2.000000 , 距离=3.000000 ,, 冖检测距离=2.000000   ,ξΩ=7  \n"},
      {{1, 2, 0},
       "★ M[2] =0.000000 , Z=3.000000 , 距离=3.000000 , 冖检测距离=2.000000   ,ξΩ=7  \n"},
      {{2, 2, 3}, ""},
  };
  for (const Case& k : cases) {
    float d = -1;
    StdoutCapture out;
    // Both forms run under one capture and a single line is expected, so only one of them may
    // print. The second takes one index to skip, here 3, which is not the candidate's 7, so the
    // box alone decides.
    bool rejected = bΔ排除点(7, 2.0f, R, nullptr, k.cand, nullptr, d);
    bool rejected0 = bΔ排除点0(7, 2.0f, R, nullptr, k.cand, 3, d);
    EXPECT_EQ(out.Take(), k.line);
    EXPECT_EQ(rejected, *k.line != '\0');
    EXPECT_EQ(rejected0, rejected);
  }
  float d = -1;
  EXPECT_FALSE(bΔ排除点(7, 0.0f, R, nullptr, {1, 2, 9}, nullptr, d));
  EXPECT_FLOAT_EQ(d, 6.0f);
  卍Bool marks = Marks(8, {7});
  // The candidate is R itself, at distance 0, so only the mark or the equal index can reject it.
  EXPECT_TRUE(bΔ排除点(7, 0.0f, R, nullptr, R, &marks, d));
  EXPECT_TRUE(bΔ排除点0(7, 0.0f, R, nullptr, R, 7, d));
  EXPECT_FALSE(bΔ排除点0(6, 0.0f, R, nullptr, R, 7, d));
}

TEST(KNearest, KeepsTheNearestSlotsAndSortsThem) {
  std::vector<卍Vector> L = OnX({5, 1, 4, 2, 3});
  std::vector<int32_t> idx;
  std::vector<float> dist;
  EXPECT_EQ(i最近K点(3, kOrigin, L, nullptr, idx, dist, -1, false), 3);
  EXPECT_EQ(idx, (std::vector<int32_t>{3, 1, 4}));  // slot of 5 took 2, then slot of 4 took 3
  EXPECT_EQ(i最近K点(3, kOrigin, L, nullptr, idx, dist, -1, true), 3);
  EXPECT_EQ(idx, (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(dist, (std::vector<float>{1, 2, 3}));

  EXPECT_EQ(i最近K点(1, kOrigin, L, nullptr, idx, dist, -1, true), 1);
  EXPECT_EQ(idx, (std::vector<int32_t>{1}));
  EXPECT_EQ(i最近K点(0, kOrigin, L, nullptr, idx, dist, -1, true), 0);
  EXPECT_EQ(i最近K点(8, kOrigin, L, nullptr, idx, dist, 3.5f, true), 3);  // fewer admitted
  EXPECT_EQ(idx, (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(i最近K点(1, kOrigin, L, nullptr, idx, dist, 0.5f, true), 0);
  EXPECT_TRUE(idx.empty());
}

// The slot bookkeeping is the reference for any faster search: a later candidate only replaces
// a kept one when strictly closer, and the new largest among tied slots is the earlier slot.
TEST(KNearest, TiesKeepTheEarlierCandidateAndTheEarlierSlot) {
  std::vector<int32_t> idx;
  std::vector<float> dist;
  struct Case {
    int K;
    std::vector<卍Vector> L;
    std::vector<int32_t> slots;
  };
  // In the second case the slots first hold 4, 2, 3. The next 2 replaces the 4 and the 1 replaces
  // the 3, leaving 2, 2, 1; the 1.5 then has to go to slot 0, which gives indices 5, 1, 4.
  const Case cases[] = {
      {2, OnX({3, 1, 3, 2, 2}), {3, 1}},           // ties with the largest are not taken
      {3, OnX({4, 2, 3, 2, 1, 1.5f}), {5, 1, 4}},  // slot 0 becomes the largest of the tied 2s
  };
  for (const Case& c : cases) {
    EXPECT_EQ(i最近K点(c.K, kOrigin, c.L, nullptr, idx, dist, -1, false), c.K);
    EXPECT_EQ(idx, c.slots) << c.K;
  }
}

TEST(KNearest, EqualDistancesSortIntoReverseSlotOrder) {
  std::vector<卍Vector> L = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {-1, 0, 0}};
  std::vector<int32_t> idx;
  std::vector<float> dist;
  // All four lie at distance 1 and fill slots 0 to 3 in order, so the reversal comes from the
  // sorting step alone; a stable sort would give 0, 1, 2, 3.
  i最近K点(4, kOrigin, L, nullptr, idx, dist, -1, true);
  EXPECT_EQ(idx, (std::vector<int32_t>{3, 2, 1, 0}));
}

TEST(KNearest, AgreesWithAFullSortOnRandomPoints) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<float> u(-1, 1);
  std::vector<卍Vector> L(300);
  for (auto& p : L) p = {u(rng), u(rng), u(rng)};
  for (int K : {2, 3, 7, 30}) {
    std::vector<int32_t> order(L.size());
    for (size_t i = 0; i < L.size(); ++i) order[i] = static_cast<int32_t>(i);
    // Comparing whole index lists works only while no two distances are equal, because neither
    // std::sort nor the search promises list order for ties.
    std::sort(order.begin(), order.end(),
              [&](int a, int b) { return Length(L[a]) < Length(L[b]); });
    order.resize(static_cast<size_t>(K));
    std::vector<int32_t> idx;
    std::vector<float> dist;
    i最近K点(K, kOrigin, L, nullptr, idx, dist, -1, true);
    EXPECT_EQ(idx, order) << K;
  }
}

TEST(KNearest, NearAndFarListsFromTheCandidatesAfterTheFirstK) {
  std::vector<卍Vector> L = OnX({0.1f, 0.2f, 0.3f, 0.4f, 2.5f, 0.05f, 4.0f});
  std::vector<int32_t> idx, self = {3}, nearList = {99}, farList = {99};
  std::vector<float> dist;
  // c = 0.5 grows to 1.5 * B = 3: candidate 6 (4.0) stays outside the box.
  EXPECT_EQ(i最近K点(2, kOrigin, L, nullptr, idx, dist, 0.5f, true, nullptr, &self, 0.35f, 2.0f,
                     &nearList, &farList),
            2);
  // Candidates 0 and 1 fill the two slots first, so neither enters the near list although both are
  // within 0.35; candidate 5 at 0.05 then pushes out 1.
  EXPECT_EQ(idx, (std::vector<int32_t>{5, 0}));
  EXPECT_EQ(nearList, (std::vector<int32_t>{2, 5}));  // 3 is self, 4 is not near
  EXPECT_TRUE(farList.empty());                       // the self candidate is not beyond B

  // Candidate 4 at 2.5 is beyond 2 and now belongs to self, so it is listed as far; 0 belongs to
  // self too but lies at 0.1.
  self = {4, 0};
  i最近K点(2, kOrigin, L, nullptr, idx, dist, 0.5f, true, nullptr, &self, 0.35f, 2.0f, &nearList,
           &farList);
  EXPECT_EQ(farList, (std::vector<int32_t>{4}));
}

TEST(BoxCollection, FirstAdmittedInListOrderUpToTheMaximum) {
  std::vector<卍Vector> L(150, 卍Vector{0.1f, 0, 0});
  L[0] = {5, 0, 0};
  std::vector<int32_t> idx;
  std::vector<float> dist;
  // A maximum of -1 asks for the automatic one, 150 / 4 = 37 in whole numbers. Candidate 0 is
  // outside the box, so indices 1 to 37 are taken.
  EXPECT_EQ(i框内点(1.0f, kOrigin, L, nullptr, idx, &dist, -1), 37);
  EXPECT_EQ(idx.front(), 1);
  EXPECT_EQ(idx.back(), 37);
  EXPECT_EQ(dist.size(), 37u);
  EXPECT_EQ(i框内点(1.0f, kOrigin, L, nullptr, idx, nullptr, 2), 2);
  EXPECT_EQ(i框内点(1.0f, kOrigin, L, nullptr, idx, nullptr, 0), 0);
  // Sizes on both sides of each step: the limit is 249 at 999 points, falls back to 25 at 1000,
  // and does the same again between 9999 and 10000.
  struct Case {
    int n, max;
  } cases[] = {{100, 100},  {101, 25},   {999, 249},   {1000, 25},
               {9999, 249}, {10000, 25}, {99999, 249}, {100000, 100}};
  for (const Case& k : cases) EXPECT_EQ(iBoxAutoMax(k.n), k.max) << k.n;
}

TEST(Searches, AMarkedCandidateIsNeverReturned) {
  std::vector<卍Vector> L = OnX({3, 1, 2});
  卍Bool marks = Marks(3, {1});
  std::vector<int32_t> idx;
  std::vector<float> dist;
  EXPECT_EQ(ξ最短(kOrigin, L, nullptr, -1, nullptr, &marks), 2);
  i最近K点(2, kOrigin, L, nullptr, idx, dist, -1, true, &marks);
  EXPECT_EQ(idx, (std::vector<int32_t>{2, 0}));
  i最近K点(1, kOrigin, L, nullptr, idx, dist, -1, true, &marks);
  EXPECT_EQ(idx, (std::vector<int32_t>{2}));
  i框内点(10, kOrigin, L, nullptr, idx, nullptr, -1, &marks);
  EXPECT_EQ(idx, (std::vector<int32_t>{0, 2}));
}

TEST(Searches, EachSearchPrintsOnlyItsFirstBoxRejection) {
  std::vector<卍Vector> L = OnX({5, 6, 7, 0.5f, 8});
  std::vector<int32_t> idx;
  std::vector<float> dist;
  StdoutCapture out;
  // Four of the five candidates fall outside the box of 1, yet each call may print just the line
  // for candidate 0.
  i最近K点(2, kOrigin, L, nullptr, idx, dist, 1.0f, true);
  i框内点(1.0f, kOrigin, L, nullptr, idx, &dist, -1);
  const std::string line =
      "★ M[0]=5.000000 , X=0.000000  ,距离=5.000000  ,冖检测距离=1.000000   ,ξΩ=0  \n";
  EXPECT_EQ(out.Take(), line + line);
  EXPECT_EQ(idx, (std::vector<int32_t>{3}));
}

TEST(TableByFraction, PicksTheEntryOfTheFraction) {
  std::vector<int> table = {10, 11, 12, 13};
  // The switch from the first entry to the second sits just above a quarter, between 0.2502 and
  // 0.2503. Values below 0 or above 1 end at the first or last entry without a message box.
  struct Case {
    float x;
    int entry;
  } cases[] = {{0.5f, 11},    {0.0f, 10}, {-3.0f, 10}, {0.2502f, 10},
               {0.2503f, 11}, {1.0f, 13}, {7.0f, 13}};
  BoxCapture boxes;
  for (const Case& k : cases) EXPECT_EQ(t权重1(k.x, table), k.entry) << k.x;
  EXPECT_TRUE(boxes.boxes().empty());
  // NaN falls back to the first entry and an empty table to 0; each raises one message box, hence
  // the counts of 2.
  EXPECT_EQ(t权重1(std::numeric_limits<float>::quiet_NaN(), table), 10);
  EXPECT_EQ(t权重1(0.5f, {}), 0);
  EXPECT_EQ(boxes.Count("出错:★找不到权\n  名 : ◆ · 条件 : true"), 2);
  EXPECT_EQ(boxes.Count("函数 : t权重1"), 2);
}

TEST(MeshFamily, SearchesTheCachesPointsAtTheirWorldPositions) {
  HostArena arena;
  MeshObject m = GridObject(arena, "Scalp", 3, 3);
  AddShapeKeys(arena, m.ob, m.me, {"Basis", "Up"});
  // Blender counts the active shape key from 1, so 2 picks Up, whose rows are block 1 below.
  m.ob->shapenr = 2;
  float* rows = static_cast<float*>(ShapeKeyBlock(m.me, 1)->data);
  for (int i = 0; i < m.me->totvert; ++i) rows[3 * i + 2] = 0.1f * static_cast<float>(i);
  SetTranslation(m.ob, 0, 0, 1);
  卍Mesh c;
  c.乙(m.ob, false);
  std::vector<卍Vector> L;
  for (int i = 0; i < m.me->totvert; ++i) L.push_back(c.Position(i));
  const 卍M4& M = AsM4(&m.ob->obmat[0][0]);

  卍Vector R{0.2f, -0.1f, 1.5f};
  std::vector<int32_t> idxMesh, idxList;
  std::vector<float> dMesh, dList;
  EXPECT_EQ(i最近K点(4, R, c, &M, idxMesh, dMesh, -1, true), 4);
  i最近K点(4, R, L, &M, idxList, dList, -1, true);
  EXPECT_EQ(idxMesh, idxList);
  EXPECT_EQ(dMesh, dList);
  卍距离结果 rm, rl;
  EXPECT_EQ(ξ最短(R, c, &M, 0.8f, &rm), ξ最短(R, L, &M, 0.8f, &rl));
  EXPECT_EQ(rm.offset, rl.offset);
  float d1 = 0, d2 = 0;
  MeshArrays a = c.Arrays();
  EXPECT_EQ(bΔ排除点(5, 0.1f, R, &M, a, c.points[5], nullptr, d1),
            bΔ排除点(5, 0.1f, R, &M, L[5], nullptr, d2));
  // A limit of -1 turns the box off and 4 is not the candidate's index, so the call has to admit
  // it and give the world-space distance.
  EXPECT_FALSE(bΔ排除点0(5, -1, R, &M, a, c.points[5], 4, d1));
  EXPECT_FLOAT_EQ(d1, Length(TransformPoint(M, L[5]) - R));
}
