// Thinning of near strands (the hair build's deleteMask) and its check distance.
#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "hair/groom_fixture.h"
#include "hair/距离.h"

namespace {

// A strand of `keys` points rising from (x, y, 0) along +Z, one unit apart.
StrandKeys Up(float x, float y = 0, int keys = 3) {
  StrandKeys s;
  for (int k = 0; k < keys; ++k) s.push_back({x, y, static_cast<float>(k)});
  return s;
}

std::vector<int> Marks(const 卍Bool& b) {
  std::vector<int> v;
  for (int i = 0; i < b.isize; ++i) v.push_back(b.ψb[i]);
  return v;
}

struct ThinCase {
  const char* what;
  std::vector<StrandKeys> strands;
  int n;
  float D;
  std::vector<int> marks;
};

}  // namespace

class ThinningTest : public GroomTest {
 protected:
  std::vector<int> Thin(const std::vector<StrandKeys>& strands, int n, float D,
                        float check = 10.0f) {
    卍头发* g = Groom(NewSystem(strands));
    EXPECT_NE(g, nullptr);
    BoxCapture boxes;
    StdoutCapture out;
    卍Bool& mask = LBΔ删除相近毛(*g, false, n, check, D);
    EXPECT_EQ(&mask, &g->deleteMask);
    return Marks(mask);
  }
};

TEST_F(ThinningTest, LaterCloseStrandsAreMarkedAndTheFirstOfAGroupSurvives) {
  const StrandKeys diverging = {{1, 0, 0}, {3, 0, 1}, {5, 0, 2}};  // shares strand 1's root
  const ThinCase cases[] = {
      {"no strands", {}, 0, 0.5f, {}},
      {"two identical strands", {Up(0), Up(0)}, 2, 0.5f, {0, 0}},
      {"identical pair among four", {Up(0), Up(1), Up(1), Up(3)}, 4, 0.5f, {0, 0, 1, 0}},
      {"three strands: the spacing from the two gaps", {Up(0), Up(1), Up(1)}, 3, 0.5f, {0, 0, 1}},
      {"a shared root but diverging points",
       {Up(0), Up(1), diverging, Up(3)},
       4,
       0.5f,
       {0, 0, 0, 0}},
      {"close but not as close as D", {Up(0), Up(1), Up(1.6f), Up(3)}, 4, 0.5f, {0, 0, 0, 0}},
      {"a group of three", {Up(0), Up(0.1f), Up(0.2f), Up(3), Up(6)}, 5, 0.5f, {0, 1, 1, 0, 0}},
      {"count past the strands", {Up(0), Up(1), Up(1), Up(3)}, 6, 0.5f, {0, 0, 1, 0, 0, 0}},
      {"count below the strands", {Up(0), Up(1), Up(1), Up(3)}, 2, 0.5f, {0, 0}},
      {"D of zero", {Up(0), Up(1), Up(1), Up(3)}, 4, 0.0f, {0, 0, 0, 0}},
      {"D not a number", {Up(0), Up(1), Up(1), Up(3)}, 4, std::nanf(""), {0, 0, 0, 0}},
      {"negative count", {Up(0), Up(1), Up(1)}, -3, 0.5f, {}},
  };
  for (const ThinCase& c : cases) {
    Quiet([] { 凵头发G(); });
    EXPECT_EQ(Thin(c.strands, c.n, c.D), c.marks) << c.what;
  }
}

TEST_F(ThinningTest, CoincidingFirstRootsAskForEveryNeighbourWithoutOverflow) {
  // The spacing estimate is 0: K would be unbounded and is the number of strands instead.
  EXPECT_EQ(Thin({Up(0), Up(0), Up(0), Up(0), Up(0.2f), Up(5)}, 6, 0.5f, -1.0f),
            (std::vector<int>{0, 1, 1, 1, 1, 0}));
}

TEST_F(ThinningTest, StrandsWithoutPointsAreNobodysNeighbour) {
  EXPECT_EQ(Thin({Up(0), {}, Up(0), Up(2), {}}, 5, 0.5f), (std::vector<int>{0, 0, 1, 0, 0}));
}

TEST_F(ThinningTest, TheProtectionGroupSparesStrandsAboveSevenTenths) {
  settings->String("sp权remove", "");  // named empty: no transfer, the test still runs
  const std::vector<StrandKeys> strands = {Up(0), Up(1), Up(1), Up(3), Up(3)};
  卍头发* g = Groom(NewSystem(strands));
  g->L卍毛[2].weightRemove = 0.8f;
  g->L卍毛[4].weightRemove = 0.7f;
  BoxCapture boxes;
  StdoutCapture out;
  EXPECT_EQ(Marks(LBΔ删除相近毛(*g, false, 5, 10.0f, 0.5f)), (std::vector<int>{0, 0, 0, 0, 1}));
}

TEST_F(ThinningTest, TheNamedProtectionGroupIsSampledAtTheRoots) {
  // Scalp vertices 2 apart from -4 to 4; the group holds 1 for x >= 2, 0.2 elsewhere.
  MeshObject grid = GridObject(arena, "Scalp", 4, 4, 8.0f);
  grid.ob->id.us = 1;
  scalp = grid.ob;
  PaintVertexGroup(arena, grid.me, AddVertexGroup(arena, scalp, "Protect"),
                   [](int, const Vert3& p) { return p[0] >= 2.0f ? 1.0f : 0.2f; });
  settings->String("sp权remove", "Protect");
  // Marked: strand 2 (root weight 0.6 between x = 0 and x = 2) and strand 4 (weight 1).
  EXPECT_EQ(Thin({Up(0), Up(1), Up(1), Up(3), Up(3)}, 5, 0.5f), (std::vector<int>{0, 0, 1, 0, 0}));
  EXPECT_FLOAT_EQ(L卍头发G[0].L卍毛[4].weightRemove, 1.0f);
  EXPECT_NEAR(L卍头发G[0].L卍毛[2].weightRemove, 0.6f, 1e-5f);

  Quiet([] { 凵头发G(); });
  settings->Remove(settings->Find("sp权remove"));
  settings->String("sp权remove", "NoSuchGroup");  // the transfer stops: nothing is spared
  EXPECT_EQ(Thin({Up(0), Up(1), Up(1), Up(3), Up(3)}, 5, 0.5f), (std::vector<int>{0, 0, 1, 0, 1}));
}

TEST_F(ThinningTest, CheckDistanceStaysUsableWhenTheSettingsAreMissing) {
  struct Case {
    float longest;
    int maxPoints;
    float D;
    float check;
  } cases[] = {
      {10.0f, 20, 0.1f, 5.0f * (0.5f + 0.1f)},
      {10.0f, -999, 0.1f, 5.0f * 0.1f},  // "ip毛点数Max" missing
      {10.0f, 0, 0.1f, 5.0f * 0.1f},     // zero
      {-999.0f, 20, 0.1f, 5.0f * 0.1f},  // "fp最长毛" missing
      {-999.0f, -999, -999.0f, -1.0f},   // nothing set: no box
      {std::numeric_limits<float>::infinity(), 20, 0.1f, -1.0f},
  };
  for (const Case& c : cases)
    EXPECT_EQ(f删除检测距离(c.longest, c.maxPoints, c.D), c.check)
        << c.longest << " " << c.maxPoints << " " << c.D;
}

TEST_F(ThinningTest, ADenseGroomPrintsOneBoxRejectionForTheWholePass) {
  // 2000 root positions 0.1 apart, each with two identical strands; the box (1.025) leaves out
  // most of the groom around every root.
  std::vector<StrandKeys> strands;
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 50; ++i) {
      strands.push_back(Up(0.1f * static_cast<float>(i), 0.1f * static_cast<float>(j), 5));
      strands.push_back(strands.back());
    }
  卍头发* g = Groom(NewSystem(strands));
  BoxCapture boxes;
  StdoutCapture out;
  const 卍Bool& mask = LBΔ删除相近毛(*g, false, 4000, f删除检测距离(4.0f, 20, 0.05f), 0.05f);
  const std::string text = out.Take();
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 1) << text.substr(0, 500);
  EXPECT_EQ(text.rfind("★ M[", 0), 0u) << text.substr(0, 500);
  std::vector<int> second(4000);
  for (size_t i = 0; i < second.size(); ++i) second[i] = static_cast<int>(i % 2);
  EXPECT_EQ(Marks(mask), second);
}

// The near test that stops once the running mean reaches D decides as the whole mean does, on
// random strands near D and with infinite and NaN points.
TEST(NearMeanTest, StoppingEarlyDecidesAsTheWholeMean) {
  std::mt19937 rng(5);
  std::uniform_real_distribution<float> u(-0.01f, 0.01f);
  const float inf = std::numeric_limits<float>::infinity(), nan = std::nanf("");
  const float odd[] = {inf, -inf, nan};
  int below = 0;
  for (int round = 0; round < 20000; ++round) {
    const size_t m = 1 + rng() % 24;
    std::vector<卍Vector> a(m), b(m);
    for (size_t i = 0; i < m; ++i) {
      a[i] = {u(rng), u(rng), u(rng)};
      b[i] = {u(rng), u(rng), u(rng)};
      if (round % 50 == 0 && rng() % 8 == 0) b[i].x = odd[rng() % 3];
    }
    float sum = 0.0f;
    for (size_t i = 0; i < m; ++i) sum += Length(a[i] - b[i]);
    const float mean = std::isfinite(sum) ? sum / static_cast<float>(m) : 0.01f;
    const float D = round % 7 == 0 ? mean : mean * (1.0f + 20.0f * u(rng));
    const bool whole = sum / static_cast<float>(m) < D;
    EXPECT_EQ(b平均距离小于(a, b, m, D), whole) << "round " << round;
    below += whole;
  }
  EXPECT_GT(below, 1000);
}
