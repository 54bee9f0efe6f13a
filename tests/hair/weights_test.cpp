// Root weights sampled from scalp vertex groups, and the faces under a group.
#include <cmath>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "builders/mesh_layers.h"
#include "foundation/STL/Bool卍.h"
#include "foundation/数学/KTR_数学_m.h"
#include "hair/权重.h"
#include "host/mesh/KTR算法罒.h"
#include "tests/hair/plan_fixture.h"

namespace {

// Shares of four neighbours at distances 1, 2, 3, 4 (power 1), worked by hand: normalised
// 0.1 ... 0.4, inverses 10, 5, 10/3, 2.5, minus 2.5, over their sum 65/6.
constexpr double kShare1234[] = {7.5 / (65.0 / 6), 2.5 / (65.0 / 6), (5.0 / 6) / (65.0 / 6), 0};

TEST(Shares, FromDistances) {
  struct Case {
    std::vector<float> distances;
    int power;
    std::vector<double> shares;
  };
  // Power 2: squares 1, 4, 9, 16 over 30; inverses 30, 7.5, 10/3, 1.875; minus 1.875.
  const double sq = 28.125 + 5.625 + (10.0 / 3 - 1.875);
  const Case cases[] = {
      {{1, 2, 3, 4}, 1, {kShare1234[0], kShare1234[1], kShare1234[2], 0}},
      {{1, 2, 3, 4}, 2, {28.125 / sq, 5.625 / sq, (10.0 / 3 - 1.875) / sq, 0}},
      {{1, 2, 3}, 1, {0.8, 0.2, 0}},  // inverses 6, 3, 2 minus 2 over 5
      {{5}, 1, {1}},
      {{5}, 3, {1}},
      // A root on a vertex: its share is floored at 1e-5, so its inverse dominates.
      {{0, 1, 2, 3}, 1, {99998.0 / 100003, 4.0 / 100003, 1.0 / 100003, 0}},
      // Neighbours the distances cannot tell apart share equally.
      {{2, 2, 2}, 1, {1.0 / 3, 1.0 / 3, 1.0 / 3}},
      {{0, 0}, 2, {0.5, 0.5}},
      {{1, 2, 3, 4}, 0, {0.25, 0.25, 0.25, 0.25}},
  };
  for (const Case& c : cases) {
    std::vector<float> w = c.distances;
    距离份额(w, c.power);
    ASSERT_EQ(w.size(), c.shares.size());
    double sum = 0;
    for (size_t i = 0; i < w.size(); ++i) {
      EXPECT_NEAR(w[i], c.shares[i], 2e-6) << "distance " << c.distances[i] << " power " << c.power;
      EXPECT_TRUE(std::isfinite(w[i]));
      sum += w[i];
    }
    EXPECT_NEAR(sum, 1.0, 1e-5);
  }
}

TEST(Shares, NoDistancesStayEmpty) {
  std::vector<float> w;
  距离份额(w, 2);
  EXPECT_TRUE(w.empty());
}

// Four scalp vertices on the x axis at 0, 1, 2, 3, and strands rooted at x = -1 (distances 1, 2,
// 3, 4 to them).
class WeightTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    Scalp({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  }
  // One strand of two keys rooted at (-1, 0, 0), plus strands given; groom made.
  卍头发* MakeGroom(std::vector<StrandKeys> more = {}) {
    more.insert(more.begin(), Rising(-1, 0, {0, 1}));
    psys = NewSystem(more);
    g = Groom(psys);
    for (卍毛& s : g->L卍毛) s.weightSeg = s.weightStrip = s.weightTriangle = s.weightRemove = 7;
    return g;
  }
  int64_t Run(int64_t (*fn)(Object*, Object*, ParticleSystem*, int32_t), int power = 1) {
    int64_t r = -1;
    Quiet([&] { r = fn(scalp, hair, psys, power); });
    return r;
  }
  ParticleSystem* psys = nullptr;
  卍头发* g = nullptr;
};

// Group "G": 1, 0.5, 0.25, 0.125 on the four vertices.
const std::vector<std::pair<int, float>> kRamp = {{0, 1}, {1, 0.5f}, {2, 0.25f}, {3, 0.125f}};
const double kRampWeight = kShare1234[0] + kShare1234[1] * 0.5 + kShare1234[2] * 0.25;

TEST_F(WeightTest, EachExportFillsItsOwnSlot) {
  using Export = int64_t (*)(Object*, Object*, ParticleSystem*, int32_t);
  const std::tuple<Export, const char16_t*, float 卍毛::*> cases[] = {
      {凸毛发权seg, 属性名::sp权seg, &卍毛::weightSeg},
      {凸毛发权栋数, 属性名::sp权栋, &卍毛::weightStrip},
      {凸毛发权三角形, 属性名::sp权三角形, &卍毛::weightTriangle},
  };
  Paint("G", kRamp);
  for (const auto& [fn, property, field] : cases) Settings().String(property, "G");
  for (const auto& [fn, property, field] : cases) {
    MakeGroom();
    EXPECT_EQ(Run(fn), 0);
    for (const auto& [other, p, f] : cases) {
      const float want = f == field ? static_cast<float>(kRampWeight) : 7.0f;
      EXPECT_NEAR(g->L卍毛[0].*f, want, 1e-5);
    }
    EXPECT_EQ(g->L卍毛[0].weightRemove, 7.0f);
    Quiet([] { 凵头发G(); });
  }
}

TEST_F(WeightTest, ColumnWeightTracesItsObjects) {
  MakeGroom();
  BoxCapture boxes;
  std::string text;
  {
    StdoutCapture out;
    凸毛发权栋数(scalp, hair, psys, 1);
    text = out.Take();
  }
  EXPECT_EQ(text.rfind("『『『 凸毛发权栋数\t,头发.mesh头皮.o=Scalp,头发.o发=Hair\n", 0), 0u)
      << text;
  StdoutCapture out;
  凸毛发权seg(scalp, hair, psys, 1);
  凸毛发权三角形(scalp, hair, psys, 1);
  EXPECT_EQ(out.Take().find("『『『"), std::string::npos);
}

TEST_F(WeightTest, RadiusAndSlotOfTheThinningCall) {
  Paint("G", kRamp);
  MakeGroom();
  卍毛& s = g->L卍毛[0];
  Quiet([&] { Δ权重到毛发(*g, "G", 1, false, 10.0f, k权remove); });
  EXPECT_NEAR(s.weightRemove, kRampWeight, 1e-5);  // every vertex inside the box
  Quiet([&] { Δ权重到毛发(*g, "G", 1, false, 1.5f, k权remove); });
  EXPECT_NEAR(s.weightRemove, 1.0, 1e-6);  // only vertex 0 (distance 1) inside: share 1
  Quiet([&] { Δ权重到毛发(*g, "G", 1, false, 0.5f, k权remove); });
  EXPECT_EQ(s.weightRemove, 0.0f);  // no vertex inside the box
  Quiet([&] { Δ权重到毛发(*g, "G", 1, false, -1.0f, 4); });
  EXPECT_EQ(s.weightRemove, 0.0f);
  EXPECT_EQ(s.weightSeg, 7.0f);
  EXPECT_EQ(s.weightStrip, 7.0f);
  EXPECT_EQ(s.weightTriangle, 7.0f);
}

TEST_F(WeightTest, PowerArgumentShapesTheShares) {
  Paint("G", kRamp);
  Settings().String(属性名::sp权seg, "G");
  MakeGroom();
  Run(凸毛发权seg, 2);
  std::vector<float> w{1, 2, 3, 4};
  距离份额(w, 2);
  EXPECT_NEAR(g->L卍毛[0].weightSeg, w[0] + w[1] * 0.5 + w[2] * 0.25, 1e-6);
}

TEST_F(WeightTest, VerticesAreTakenInWorldSpace) {
  // Moved one unit along -x, vertex 0 lies on the root: it takes nearly the whole share.
  SetTranslation(scalp, -1, 0, 0);
  Paint("G", kRamp);
  Settings().String(属性名::sp权seg, "G");
  MakeGroom();
  Run(凸毛发权seg);
  EXPECT_NEAR(g->L卍毛[0].weightSeg, 1.0, 1e-4);
}

TEST_F(WeightTest, UnpaintedVerticesCountMinus100000) {
  Paint("Part", {{0, 1}, {2, 0.25f}, {3, 0.125f}});  // vertex 1 left out
  Paint("Nowhere", {});
  Settings().String(属性名::sp权seg, "Part");
  Settings().String(属性名::sp权栋, "Nowhere");
  MakeGroom();
  Run(凸毛发权seg);
  Run(凸毛发权栋数);
  EXPECT_NEAR(g->L卍毛[0].weightSeg, kShare1234[0] - kShare1234[1] * 100000 + kShare1234[2] * 0.25,
              0.05);
  EXPECT_NEAR(g->L卍毛[0].weightStrip, -100000, 0.5);
}

TEST_F(WeightTest, NothingChangesWithoutAUsableGroup) {
  Paint("G", kRamp);
  Settings().String(属性名::sp权seg, "Missing");
  Settings().String(属性名::sp权栋, "");
  // Strands of one key or none keep their weights too.
  MakeGroom({Rising(0, 0, {0}), {}});
  Run(凸毛发权seg);
  Run(凸毛发权栋数);
  Settings().String(属性名::sp权三角形, "G");
  Run(凸毛发权三角形);
  for (const 卍毛& s : g->L卍毛) {
    EXPECT_EQ(s.weightSeg, 7.0f);
    EXPECT_EQ(s.weightStrip, 7.0f);
  }
  EXPECT_NEAR(g->L卍毛[0].weightTriangle, kRampWeight, 1e-5);
  EXPECT_EQ(g->L卍毛[1].weightTriangle, 7.0f);
  EXPECT_EQ(g->L卍毛[2].weightTriangle, 7.0f);
}

TEST_F(PlanTest, FewerThanFourScalpVerticesShareAmongThemselves) {
  struct Case {
    std::vector<Vert3> verts;
    std::vector<std::pair<int, float>> weights;
    double want;
  };
  const Case cases[] = {
      {{{5, 0, 0}}, {{0, 0.625f}}, 0.625},                                  // share 1
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, {{0, 1}, {1, 0.5f}}, 0.8 + 0.1},  // 0.8, 0.2, 0
      {{}, {}, 0.0},                                                        // nothing near
  };
  Settings().String(属性名::sp权seg, "G");
  for (const Case& c : cases) {
    Scalp(c.verts);
    Paint("G", c.weights);
    卍头发* g = Groom(NewSystem({Rising(-1, 0, {0, 1})}));
    Quiet([&] { 凸毛发权seg(scalp, hair, g->psys, 1); });
    EXPECT_NEAR(g->L卍毛[0].weightSeg, c.want, 1e-5) << c.verts.size() << " vertices";
    Quiet([] { 凵头发G(); });
  }
}

TEST_F(WeightTest, OnlyTheChildStrandsThatExistAreWeighted) {
  Paint("G", kRamp);
  Settings().String(属性名::sp权seg, "G");
  Settings().Flag(属性名::bp子级, 1);
  psys = NewSystem({Rising(-1, 0, {0, 1})}, 1);
  SetChildCache(arena, psys, {Rising(-1, 0, {0, 1, 2}), Rising(4, 0, {0, 1})}, 3);
  g = Groom(psys, true);
  ASSERT_EQ(g->L卍毛子.size(), 3u);
  for (卍毛& s : g->L卍毛子) s.weightSeg = 7;
  psys->totchild = 1000;  // the host counts more children than the groom has read
  Run(凸毛发权seg);
  EXPECT_NEAR(g->L卍毛子[0].weightSeg, kRampWeight, 1e-5);
  // From x = 4 the distances are 1, 2, 3, 4 the other way round.
  EXPECT_NEAR(g->L卍毛子[1].weightSeg,
              kShare1234[0] * 0.125 + kShare1234[1] * 0.25 + kShare1234[2] * 0.5, 1e-5);
  EXPECT_EQ(g->L卍毛子[2].weightSeg, 7.0f);  // a path missing from the cache has no points
  EXPECT_EQ(g->L卍毛[0].weightSeg, 0.0f);    // the parents are not the active strands
}

// The weights come from world positions taken once per call; the search over the scalp cache
// with the world matrix applied to every candidate must give the same weights, bit for bit.
TEST_F(PlanTest, WorldPositionsTakenOnceMatchTheSearchThroughTheMatrix) {
  DomeScalp();
  SetRotationX(scalp, 0.7f);
  SetTranslation(scalp, 0.25f, -1.5f, 2.0f);
  PaintVertexGroup(arena, scalpMesh, AddVertexGroup(arena, scalp, "G"),
                   [](int v, const Vert3& p) { return v % 5 == 3 ? -1.0f : 0.3f + p[0] * p[1]; });
  Settings().String(属性名::sp权seg, "G");
  std::vector<StrandKeys> strands;
  for (int i = 0; i < 40; ++i) {
    const float x = -0.7f + 0.037f * static_cast<float>(i),
                y = -1.2f + 0.011f * static_cast<float>(i * i % 17);
    strands.push_back({{x, y, 2.5f}, {x, y, 3.0f}});
  }
  卍头发* g = Groom(NewSystem(strands));
  for (int power : {1, 2, 3}) {
    Quiet([&] { 凸毛发权seg(scalp, hair, g->psys, power); });
    const int16_t group = g->mesh头皮.i集1组点权("G");
    const 卍M4& M = AsM4(&scalp->obmat[0][0]);
    for (const 卍毛& s : g->L卍毛) {
      std::vector<int32_t> idx;
      std::vector<float> w;
      i最近K点(4, s.points[0], g->mesh头皮, &M, idx, w, -1.0f, true);
      距离份额(w, power);
      float want = 0;
      for (size_t i = 0; i < w.size(); ++i)
        want += w[i] * g->mesh头皮.GroupWeight(group, static_cast<size_t>(idx[i]));
      EXPECT_EQ(s.weightSeg, want) << "power " << power;
    }
  }
}

// The plan samples its two groups from one search per root: the same weights, bit for bit, and
// the same console as one transfer per group in turn.
TEST_F(PlanTest, GroupsSampledTogetherMatchOneTransferPerGroup) {
  DomeScalp();
  SetRotationX(scalp, 0.4f);
  PaintVertexGroup(arena, scalpMesh, AddVertexGroup(arena, scalp, "G"),
                   [](int v, const Vert3& p) { return v % 5 == 3 ? -1.0f : 0.3f + p[0] * p[1]; });
  PaintVertexGroup(arena, scalpMesh, AddVertexGroup(arena, scalp, "H"),
                   [](int v, const Vert3& p) { return v % 7 == 2 ? 0.0f : 0.9f - p[1]; });
  std::vector<StrandKeys> strands;
  for (int i = 0; i < 40; ++i) {
    const float x = -0.7f + 0.037f * static_cast<float>(i),
                y = -0.6f + 0.05f * static_cast<float>(i * i % 17);
    strands.push_back({{x, y, 1.5f}, {x, y, 2.0f}});
  }
  strands.push_back({{0.1f, 0.1f, 1.5f}});  // one point: not sampled
  卍头发* g = Groom(NewSystem(strands));
  for (int power : {1, 2}) {
    for (卍毛& s : g->L卍毛) s.weightSeg = s.weightStrip = 7.0f;
    std::string apart, together;
    {
      StdoutCapture out;
      Δ权重到毛发(*g, "G", power, false, -1.0f, k权seg);
      Δ权重到毛发(*g, "missing", power, false, -1.0f, k权三角形);
      Δ权重到毛发(*g, "H", power, false, -1.0f, k权栋);
      apart = out.Take();
    }
    std::vector<std::pair<float, float>> want;
    for (卍毛& s : g->L卍毛) {
      want.emplace_back(s.weightSeg, s.weightStrip);
      s.weightSeg = s.weightStrip = 7.0f;
    }
    {
      StdoutCapture out;
      std::vector<组权槽> groups;
      for (auto [name, slot] : {std::pair{"G", k权seg}, {"missing", k权三角形}, {"H", k权栋}})
        if (const int16_t group = g->mesh头皮.i集1组点权(name); group != -1)
          groups.push_back({group, slot});
      Δ权重到毛发(*g, groups, power, false);
      together = out.Take();
    }
    EXPECT_EQ(together, apart);
    for (size_t j = 0; j < g->L卍毛.size(); ++j) {
      const 卍毛& s = g->L卍毛[j];
      EXPECT_EQ(s.weightSeg, want[j].first) << j << " power " << power;
      EXPECT_EQ(s.weightStrip, want[j].second) << j << " power " << power;
    }
    EXPECT_EQ(g->L卍毛.back().weightSeg, 7.0f);
    EXPECT_NE(want[3].first, want[3].second);  // the groups differ
  }
}

// A transfer whose search inputs equal the last one's takes its neighbours instead of searching;
// once the scalp, its matrix, a root or the power differ it searches again, and every result is
// what a search of its own gives.
TEST_F(PlanTest, ARepeatedTransferSearchesAgainOnlyWhenItsInputsChanged) {
  DomeScalp();
  PaintVertexGroup(arena, scalpMesh, AddVertexGroup(arena, scalp, "G"),
                   [](int v, const Vert3& p) { return v % 3 == 1 ? 0.2f : 0.6f + p[0]; });
  std::vector<StrandKeys> strands;
  for (int i = 0; i < 30; ++i) {
    const float x = -0.6f + 0.04f * static_cast<float>(i), y = 0.03f * static_cast<float>(i % 7);
    strands.push_back({{x, y, 1.4f}, {x, y, 1.9f}});
  }
  卍头发* g = Groom(NewSystem(strands));
  auto weights = [&](int power, bool fresh) {
    if (fresh) g->rootNeighbours = 卍根邻居{};
    Quiet([&] { Δ权重到毛发(*g, "G", power, false, -1.0f, k权seg); });
    std::vector<float> w;
    for (const 卍毛& s : g->L卍毛) w.push_back(s.weightSeg);
    return w;
  };
  std::vector<float> before = weights(2, false);
  EXPECT_EQ(weights(2, false), before);
  struct Change {
    const char* what;
    std::function<void()> apply;
    int power;
  } changes[] = {
      {"a scalp vertex moves", [&] { Verts(scalpMesh)[7].co[2] += 0.3f; }, 2},
      {"the scalp object moves", [&] { SetTranslation(scalp, 0.05f, 0.0f, 0.0f); }, 2},
      {"a root moves", [&] { g->L卍毛[4].points[0].x += 0.2f; }, 2},
      {"the power differs", [] {}, 1},
  };
  for (const Change& c : changes) {
    c.apply();
    const std::vector<float> again = weights(c.power, false);
    EXPECT_NE(again, before) << c.what;  // the change shows in the weights
    EXPECT_EQ(again, weights(c.power, true)) << c.what;
    before = again;
  }
}

// A 2 x 2 grid of quads: vertex 4 is the centre (used by all four quads), vertex 1 the middle
// of the bottom edge (quads 0 and 1), vertex 0 a corner (quad 0).
class FaceMarkTest : public PlanTest {
 protected:
  void SetUp() override {
    PlanTest::SetUp();
    MeshObject m = GridObject(arena, "Scalp", 2, 2);
    scalp = m.ob;
    scalpMesh = m.me;
    scalp->id.us = 1;
  }
  int32_t Marks(const char* group) {
    int32_t r = 0;
    Quiet([&] { r = i凸权重面ξ忽略(psys, group); });
    return r;
  }
  std::vector<int> Flags() {
    std::vector<int> f;
    for (int i = 0; i < LB面序b忽略G.isize; ++i) f.push_back(LB面序b忽略G[i]);
    return f;
  }
  ParticleSystem* psys = nullptr;
};

TEST_F(FaceMarkTest, MarksThePolygonsOfEveryVertexAboveTheThreshold) {
  Paint("Centre", {{4, 1}});
  Paint("Mixed", {{4, 0.5f}, {1, 0.21f}, {0, 0.2f}});  // vertex 0 at exactly 0.2 is left out
  Paint("Nowhere", {});
  psys = NewSystem({Rising(0, 0, {0, 1})});
  Groom(psys);
  EXPECT_EQ(Marks("Centre"), 4);
  EXPECT_EQ(Flags(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(Marks("Mixed"), 6);  // a polygon counts once per collected vertex
  EXPECT_EQ(Flags(), (std::vector<int>{1, 1, 1, 1}));
  EXPECT_EQ(Marks("Nowhere"), 0);
  EXPECT_EQ(Flags(), (std::vector<int>{0, 0, 0, 0}));
  EXPECT_EQ(Marks("Missing"), 0);
}

TEST_F(FaceMarkTest, BadNameOrNoGroomGivesMinusOne) {
  psys = NewSystem({Rising(0, 0, {0, 1})});
  for (const char* name : {static_cast<const char*>(nullptr), ""}) {
    StdoutCapture out;
    EXPECT_EQ(i凸权重面ξ忽略(psys, name), -1);
    EXPECT_EQ(out.Take(), "!!! c组名忽略=ψ0 =0\n");
  }
  EXPECT_EQ(Marks("G"), -1);  // no groom for psys yet
  Groom(psys);
  StdoutCapture out;
  Paint("G", {{4, 1}});
  EXPECT_EQ(i凸权重面ξ忽略(psys, "G"), 4);
  EXPECT_NE(out.Take().find("IN i忽略面数=  4 \n"), std::string::npos);
}

}  // namespace
