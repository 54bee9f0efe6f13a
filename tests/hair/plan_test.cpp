// The resampling plan: key and point counts, segment counts, sample placement, columns and tube
// flags, driven through the exports in the order the script layer calls them.
#include <cmath>
#include <limits>

#include "builders/threads_env.h"
#include "foundation/数学/几何/KTR_数学线卍.h"
#include "hair/数量.h"
#include "tests/hair/plan_fixture.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

TEST(SegmentCount, ProductTruncatedThenIncreased) {
  struct Case {
    float ratio;
    int32_t segFac;
    float weight;
    bool useWeight;
    int32_t add;
    int32_t want;
  };
  const Case cases[] = {
      {0.5f, 10, 0.5f, false, 0, 5},
      {0.5f, 10, 0.5f, true, 0, 2},  // trunc(2.5 + 0.3)
      {1.0f, 10, 0.5f, true, 0, 5},  // trunc(5.3)
      {0.5f, 10, 0.5f, true, 3, 5},
      {0.99f, 10, 1, false, 0, 9},  // truncation, not rounding
      {-0.25f, 10, 1, false, 0, -2},
      // 0.7f * 1.0f is 0.699999988 in single precision; the 0.3 is added in double precision, so
      // the sum stays below 1.
      {0.7f, 1, 1, true, 0, 0},
      {kNaN, 10, 1, true, 0, 0},  // a strand never measured against a longest length of 0
      {kNaN, 10, 1, false, 4, 4},
      {kInf, 10, 1, false, 0, kMax},
      {1, 10, 1, false, kMax, kMax},
      {1, -999, 1, false, -999, -1998},
  };
  for (const Case& c : cases)
    EXPECT_EQ(i毛段数(c.ratio, c.segFac, c.weight, c.useWeight, c.add), c.want)
        << c.ratio << " " << c.segFac << " " << c.weight << " " << c.useWeight;
}

TEST(SegmentCount, FittedToThePointsAvailable) {
  const int32_t cases[][3] = {
      // segments, available, result
      {5, 20, 5}, {5, 4, 4}, {1, 20, 2}, {-999, 20, 2}, {kMax, 3, 3},
      {5, 1, 1},  {1, 1, 1}, {0, 0, 0},  {2, -5, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(i限段数(c[0], c[1]), c[2]) << c[0] << " of " << c[1];
}

TEST(ColumnCount, FromTheStripWeightOrTheSetting) {
  struct Case {
    float weight;
    int32_t reduce, columns, want;
  };
  const Case cases[] = {
      {0.3f, -1, 9, 1},   {0.9f, 0, 9, 4},    {0.2f, 0, 9, 1}, {0.5f, 0, 9, 2},
      {0.75f, 0, 9, 3},   {7.0f, 0, 9, 4},    {0.0f, 5, 3, 3}, {-100000, 0, 2, 2},
      {0.9f, -999, 9, 1}, {0, 0, -999, -999}, {0, 0, 0, 0},    {kNaN, 0, 2, 2},
  };
  for (const Case& c : cases)
    EXPECT_EQ(i毛栋数(c.weight, c.reduce, c.columns), c.want) << c.weight << " " << c.columns;
}

// Heights of a strand of length 1 with 20 keys, spaced unevenly but exactly in binary.
std::vector<float> TwentyKeys() {
  std::vector<float> z;
  for (int i = 0; i <= 16; ++i) z.push_back(i / 32.0f);
  z.insert(z.end(), {0.75f, 0.875f, 1.0f});
  return z;
}

std::vector<float> Heights(std::span<const 卍Vector> points) {
  std::vector<float> z;
  for (const 卍Vector& p : points) z.push_back(p.z);
  return z;
}

// Three strands, each rooted in its own cluster of four scalp vertices at distances 0.1 ... 0.4:
// A (20 keys, length 1), B (3 keys, length 2, the longest) and C (4 uneven keys, length 1).
class PlanFlow : public PlanTest {
 protected:
  static constexpr float kRoots[3][2] = {{0, 0}, {10, 0}, {0, 10}};

  void SetUp() override {
    PlanTest::SetUp();
    std::vector<Vert3> verts;
    for (const auto& r : kRoots)
      for (const Vert3& d : {Vert3{0.1f, 0, 0}, {0, 0.2f, 0}, {-0.3f, 0, 0}, {0, -0.4f, 0}})
        verts.push_back({r[0] + d[0], r[1] + d[1], 0});
    Scalp(verts);
    PropGroup& s = Settings();
    s.Int(属性名::ip面毛段fac, 10);
    s.Int(属性名::ip分段增加, 0);
    s.Int(属性名::ip毛发数, 3);
    s.Int(属性名::ip栋数, 2);
    s.Int(属性名::ip减栋数, 0);
    s.Int(属性名::ip曲点分段数, 4);
    s.Float(属性名::fp最长毛, 0);
    for (const char16_t* flag :
         {属性名::bp毛数变了, 属性名::bp面点数变了, 属性名::bp毛seg数变了, 属性名::bp不同激活毛发,
          属性名::bp毛段小于分段, 属性名::bp子级, 属性名::bp三角形})
      s.Flag(flag, 0);
    Set(属性名::bp毛数变了, 1);
  }

  void Set(const char16_t* name, int32_t v) {
    Settings().Find(Utf16ToUtf8(name).c_str())->data.val = v;
  }

  // Groom, lengths, plan: the calls of a rebuild, in the script layer's order.
  void Build(bool useSegWeight, std::vector<StrandKeys> strands = {}) {
    if (strands.empty())
      strands = {Rising(kRoots[0][0], kRoots[0][1], TwentyKeys()),
                 Rising(kRoots[1][0], kRoots[1][1], {0, 1, 2}),
                 Rising(kRoots[2][0], kRoots[2][1], {0, 0.125f, 0.5f, 1})};
    psys = NewSystem(strands);
    g = Groom(psys);
    Quiet([&] {
      f凸创建粒子毛发1(psys, scalp, hair);
      i凸毛点数Max(scalp, psys, 0);
      凸毛发点数面数2(scalp, hair, psys, useSegWeight);
    });
  }
  const 卍毛& S(int j) const { return g->L卍毛[static_cast<size_t>(j)]; }

  ParticleSystem* psys = nullptr;
  卍头发* g = nullptr;
};

TEST_F(PlanFlow, SegmentsFollowTheLengthRelativeToTheLongest) {
  Build(false);
  // A: 0.5 * 10 = 5 samples at equal arc length.
  EXPECT_EQ(Heights(S(0).samples), (std::vector<float>{0, 0.25f, 0.5f, 0.75f, 1}));
  // B asks for 10 but has 3 points, C asks for 5 but has 4: each keeps a copy of its points.
  EXPECT_EQ(Heights(S(1).samples), (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(Heights(S(2).samples), (std::vector<float>{0, 0.125f, 0.5f, 1}));
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(S(j).columns, 2);
    EXPECT_EQ(g->triangleFlags[j], 0);
  }
  EXPECT_EQ(g->triangleFlags.isize, 3);
  EXPECT_FALSE(g->plan.columnWeighted);
  // The key count (20) stays above the segment count: "ip面毛段fac" is left as the artist set
  // it, even though no point count was computed.
  EXPECT_EQ(IntSetting(属性名::ip面毛段fac), 10);
  EXPECT_EQ(IntSetting(属性名::bp毛段小于分段), 0);
}

TEST_F(PlanFlow, WeightsScaleSegmentsAndPickColumns) {
  std::vector<std::pair<int, float>> seg, strip;
  for (int v = 0; v < 12; ++v) seg.push_back({v, 0.5f});
  for (int v = 0; v < 4; ++v) strip.push_back({v, 0.2f});  // A
  for (int v = 4; v < 8; ++v) strip.push_back({v, 0.9f});  // B; C's cluster is left out
  Paint("Seg", seg);
  Paint("Strip", strip);
  Settings().String(属性名::sp权seg, "Seg");
  Settings().String(属性名::sp权栋, "Strip");
  Set(属性名::bp三角形, 1);
  Build(true);
  EXPECT_NEAR(S(0).weightSeg, 0.5f, 1e-6);
  EXPECT_EQ(S(0).samples.size(), 2u);  // trunc(0.5 * 10 * 0.5 + 0.3)
  EXPECT_EQ(S(1).samples.size(), 3u);  // trunc(5.3), fitted to its 3 points
  EXPECT_EQ(Heights(S(2).samples), (std::vector<float>{0, 1}));
  EXPECT_EQ(S(0).columns, 1);
  EXPECT_EQ(S(1).columns, 4);
  EXPECT_NEAR(S(2).weightStrip, -100000, 1);
  EXPECT_EQ(S(2).columns, 2);
  for (int j = 0; j < 3; ++j) EXPECT_EQ(g->triangleFlags[j], 1);
  EXPECT_TRUE(g->plan.columnWeighted);
}

TEST_F(PlanFlow, StripWeightedFollowsThePresenceOfTheSetting) {
  Settings().String(属性名::sp权栋, "");
  Build(false);
  EXPECT_TRUE(g->plan.columnWeighted);
  Settings().Remove(Settings().Find(Utf16ToUtf8(属性名::sp权栋).c_str()));
  Quiet([&] { 凸毛发点数面数2(scalp, hair, psys, 0); });
  EXPECT_FALSE(g->plan.columnWeighted);
}

TEST_F(PlanFlow, WithoutAChangedFlagThePreviousPlanStays) {
  Build(false);
  Set(属性名::bp毛数变了, 0);
  Set(属性名::ip面毛段fac, 2);
  Quiet([&] { 凸毛发点数面数2(scalp, hair, psys, 0); });
  EXPECT_EQ(S(0).samples.size(), 5u);
  Set(属性名::bp面点数变了, 1);
  Quiet([&] { 凸毛发点数面数2(scalp, hair, psys, 0); });
  EXPECT_EQ(S(0).samples.size(), 2u);
}

TEST_F(PlanFlow, PlansOnlyTheStrandsThatExist) {
  const int32_t counts[] = {1000, 2, 0, -999};
  for (int32_t n : counts) {
    Set(属性名::ip毛发数, n);
    Build(false);
    const size_t planned = static_cast<size_t>(std::clamp(n, 0, 3));
    EXPECT_EQ(g->triangleFlags.isize, static_cast<int32_t>(planned)) << n;
    for (size_t j = 0; j < 3; ++j) EXPECT_EQ(S(static_cast<int>(j)).samples.empty(), j >= planned);
    Quiet([] { 凵头发G(); });
  }
}

TEST_F(PlanFlow, MissingSettingsGiveTheSmallestPlan) {
  PropGroup& s = Settings();
  for (const char16_t* name :
       {属性名::ip面毛段fac, 属性名::ip分段增加, 属性名::ip栋数, 属性名::ip减栋数,
        属性名::ip曲点分段数, 属性名::fp最长毛, 属性名::bp毛段小于分段, 属性名::bp三角形})
    s.Remove(s.Find(Utf16ToUtf8(name).c_str()));
  Build(true);
  for (int j = 0; j < 3; ++j) {
    EXPECT_EQ(S(j).samples.size(), 2u) << j;
    // The column setting passes as stored (the strip build stops at a count outside 1-4).
    EXPECT_EQ(S(j).columns, -999) << j;
  }
}

// A plan over fewer strands than the groom has leaves the later strands' samples as they were,
// while the strands planned get their new counts (their lists share one array).
TEST_F(PlanFlow, APlanOverTheFirstStrandsKeepsTheOthersSamples) {
  Build(false);
  const std::vector<卍Vector> third(S(2).samples.begin(), S(2).samples.end());
  ASSERT_EQ(third.size(), 4u);
  Set(属性名::ip毛发数, 2);
  Set(属性名::ip面毛段fac, 6);  // A: 0.5 * 6 = 3 samples
  Quiet([&] { 凸毛发点数面数2(scalp, hair, psys, 0); });
  EXPECT_EQ(Heights(S(0).samples), (std::vector<float>{0, 0.5f, 1}));
  EXPECT_EQ(Heights(S(1).samples), (std::vector<float>{0, 1, 2}));
  EXPECT_EQ(S(2).samples, third);
}

TEST_F(PlanFlow, StrandsWithoutEnoughKeysKeepTheirFewPoints) {
  Set(属性名::ip毛发数, 4);
  Build(false, {Rising(0, 0, {0, 1}), Rising(10, 0, {0}), {}, Rising(0, 10, {0, 0.5f, 2})});
  EXPECT_EQ(S(0).samples.size(), 2u);
  EXPECT_EQ(Heights(S(1).samples), (std::vector<float>{0}));
  EXPECT_TRUE(S(2).samples.empty());
  EXPECT_EQ(Heights(S(3).samples), (std::vector<float>{0, 0.5f, 2}));
}

TEST_F(PlanFlow, SmoothedStrandsAreSampledOnTheirCurve) {
  // A bent strand of 7 keys: the smoothing curve leaves the polyline between the keys.
  StrandKeys bent;
  for (int i = 0; i < 7; ++i) bent.push_back({0, static_cast<float>(i % 2) * 0.5f, float(i)});
  Set(属性名::ip面毛段fac, 50);
  Set(属性名::ip曲点分段数, 2);
  Set(属性名::bp毛seg数变了, 1);
  psys = NewSystem({bent});
  g = Groom(psys);
  int32_t maxKeys = 0;
  Quiet([&] {
    f凸创建粒子毛发1(psys, scalp, hair);
    maxKeys = i凸毛点数Max(scalp, psys, 0);
  });
  EXPECT_EQ(maxKeys, 7);
  EXPECT_EQ(IntSetting(属性名::bp毛段小于分段), 1);
  EXPECT_EQ(S(0).smoothed.Lv.size(), 13u);         // 2 samples per span, as stored
  EXPECT_EQ(IntSetting(属性名::ip面毛段fac), 14);  // 7 keys * 2
  Quiet([&] { 凸毛发点数面数2(scalp, hair, psys, 0); });
  EXPECT_EQ(S(0).smoothed.Lv.size(), 25u);  // planning takes at least 4 per span
  ASSERT_EQ(S(0).samples.size(), 14u);
  卍点在线 curve = S(0).smoothed;
  std::vector<卍Vector> want(14);
  点在线(curve, want);
  EXPECT_EQ(S(0).samples, want);
  // Child strands are sampled on their key polyline even when smoothing is set.
  Set(属性名::bp子级, 1);
  Quiet([&] { 凸毛发点数面数2(scalp, hair, psys, 0); });
  卍点在线 keys;
  keys.乙(std::vector<卍Vector>(S(0).points.begin(), S(0).points.end()));
  点在线(keys, want);
  EXPECT_EQ(S(0).samples, want);
}

class KeyCount : public PlanFlow {
 protected:
  int32_t Max(bool writeMax) {
    int32_t r = 0;
    Quiet([&] { r = i凸毛点数Max(scalp, psys, writeMax); });
    return r;
  }
  void Groom7() {
    psys = NewSystem({Rising(0, 0, {0, 1, 2, 3, 4, 5, 6}), Rising(10, 0, {0, 1, 2})});
    g = Groom(psys);
  }
};

TEST_F(KeyCount, WriteMaxPutsTheLargestKeyCountIntoTheSegmentSetting) {
  Groom7();
  EXPECT_EQ(Max(true), 7);
  EXPECT_EQ(IntSetting(属性名::ip面毛段fac), 7);
}

TEST_F(KeyCount, TooFewKeysSmoothOnceAndLimitTheSegmentSetting) {
  Set(属性名::ip面毛段fac, 50);
  Set(属性名::bp毛seg数变了, 1);
  Groom7();
  EXPECT_EQ(Max(false), 7);
  EXPECT_EQ(IntSetting(属性名::ip面毛段fac), 28);  // 7 keys * 4 samples per span
  EXPECT_EQ(IntSetting(属性名::bp毛段小于分段), 1);
  EXPECT_TRUE(g->resampled);
  EXPECT_EQ(S(0).smoothed.Lv.size(), 25u);
  EXPECT_EQ(S(1).smoothed.Lv.size(), 9u);
  g->L卍毛[0].smoothed = 卍点在线{};
  Set(属性名::ip面毛段fac, 50);
  EXPECT_EQ(Max(false), 7);
  EXPECT_TRUE(S(0).smoothed.Lv.empty());  // once per groom
  EXPECT_EQ(IntSetting(属性名::ip面毛段fac), 28);
}

TEST_F(KeyCount, EnoughKeysNeedNoSmoothing) {
  Set(属性名::ip面毛段fac, 5);
  Set(属性名::bp毛seg数变了, 1);
  Groom7();
  EXPECT_EQ(Max(false), 7);
  EXPECT_FALSE(g->resampled);
  EXPECT_TRUE(S(0).smoothed.Lv.empty());
  EXPECT_EQ(IntSetting(属性名::ip面毛段fac), 5);
  EXPECT_EQ(IntSetting(属性名::bp毛段小于分段), 0);
}

TEST_F(KeyCount, OnlyComputedCountsAreWritten) {
  // No changed flag: neither count has been computed, so the artist's value stays.
  Set(属性名::bp毛数变了, 0);
  Set(属性名::ip面毛段fac, 50);
  Groom7();
  EXPECT_EQ(Max(false), 0);
  EXPECT_EQ(Max(true), 0);
  EXPECT_EQ(IntSetting(属性名::ip面毛段fac), 50);
  Quiet([] { 凵头发G(); });
  // No particle has keys: the key count is -1 (as unsigned, never below the setting, so no
  // smoothing) and the point count -4 is not written.
  Set(属性名::bp毛数变了, 1);
  Set(属性名::bp毛seg数变了, 1);
  psys = NewSystem({{}, {}});
  g = Groom(psys);
  EXPECT_EQ(Max(false), -1);
  EXPECT_FALSE(g->resampled);
  EXPECT_EQ(Max(true), -1);
  EXPECT_EQ(IntSetting(属性名::ip面毛段fac), 50);
}

TEST_F(KeyCount, ChildModeCountsTheChildPoints) {
  Set(属性名::bp子级, 1);
  Set(属性名::ip面毛段fac, 50);
  psys = NewSystem({Rising(0, 0, {0, 1, 2})}, 1);
  SetChildCache(arena, psys, {Rising(0, 0, {0, 1, 2, 3, 4}), Rising(0, 1, {0, 1})}, 2);
  g = Groom(psys, true);
  EXPECT_EQ(Max(false), 3);
  EXPECT_EQ(g->maxPoints, 5);
  EXPECT_EQ(IntSetting(属性名::ip面毛段fac), 5);
  EXPECT_FALSE(g->resampled);
}

TEST(HairLength, SumsTheKeyDistancesAndCopiesThePositions) {
  HostArena arena;
  ParticleSystem* psys = NewHairSystem(arena, NewHairSettings(arena, "Hair"),
                                       {{{0, 0, 0}, {0, 0, 1}, {0, 0, 3}}, {{1, 2, 3}}, {}});
  std::vector<float> out(9, -1);
  StdoutCapture text;
  EXPECT_EQ(冖凸1毛累长(&psys->particles[0], out.data()), 3.0f);
  EXPECT_EQ(text.Take(),
            "f长=\t 1.000000\t  冖累长=\t1.000000\t \n"
            "f长=\t 2.000000\t  冖累长=\t3.000000\t \n");
  EXPECT_EQ(out, (std::vector<float>{0, 0, 0, 0, 0, 1, 0, 0, 3}));
  std::vector<float> one(3);
  EXPECT_EQ(冖凸1毛累长(&psys->particles[1], one.data()), 0.0f);
  EXPECT_EQ(one, (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(冖凸1毛累长(&psys->particles[2], nullptr), 0.0f);
  EXPECT_EQ(冖凸1毛累长(nullptr, out.data()), 0.0f);
  EXPECT_EQ(冖凸1毛累长(&psys->particles[0], nullptr), 3.0f);
}

}  // namespace

namespace {

// Many strands of the three kinds and some without keys, planned with and without smoothing:
// the same samples, smoothed curves, columns, tube flags and console text on any number of
// threads.
TEST_F(PlanFlow, ResultsDoNotDependOnTheThreadCount) {
  std::vector<StrandKeys> strands;
  for (int i = 0; i < 3000; ++i) {
    const float x = float(i % 60) * 0.01f, y = float(i / 60) * 0.01f;
    if (i % 251 == 9)
      strands.push_back({});
    else if (i % 3 == 0)
      strands.push_back(Rising(x, y, TwentyKeys()));
    else
      strands.push_back(Rising(x, y, {0, 0.125f * float(1 + i % 5), 0.5f, 1 + float(i % 7)}));
  }
  Set(属性名::ip毛发数, 3000);
  Set(属性名::bp三角形, 1);
  struct Plan {
    std::vector<std::vector<卍Vector>> samples, smoothed;
    std::vector<int32_t> columns, closed;
    std::string console;
    bool operator==(const Plan&) const = default;
  };
  for (int smooth : {0, 1}) {
    auto run = [&](const char* threads) {
      ThreadsEnv env(threads);
      Quiet([] { 凵头发G(); });
      Set(属性名::bp毛段小于分段, smooth);
      psys = NewSystem(strands);
      g = Groom(psys);
      Plan r;
      {
        BoxCapture boxes;
        StdoutCapture out;
        f凸创建粒子毛发1(psys, scalp, hair);
        i凸毛点数Max(scalp, psys, 0);
        凸毛发点数面数2(scalp, hair, psys, 0);
        r.console = out.Take();
        for (const ShownBox& b : boxes.boxes()) r.console += "[" + b.text + "]";
      }
      for (int j = 0; j < 3000; ++j) {
        r.samples.emplace_back(S(j).samples.begin(), S(j).samples.end());
        r.smoothed.push_back(S(j).smoothed.Lv);
        r.columns.push_back(S(j).columns);
        r.closed.push_back(g->triangleFlags[j]);
      }
      return r;
    };
    const Plan one = run("1");
    EXPECT_EQ(one.smoothed[3].empty(), smooth == 0);
    for (const char* threads : {"2", "8"}) EXPECT_TRUE(run(threads) == one) << threads << smooth;
  }
}

}  // namespace
