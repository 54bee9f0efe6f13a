// Strand lengths, driven as the script layer drives a rebuild: 凸凷L发0 creates the groom, then
// f凸创建粒子毛发1 measures the strands and stores the longest in "fp最长毛".
#include "hair/groom_fixture.h"

namespace {

struct LengthCase {
  const char* what;
  std::vector<StrandKeys> strands;
  float stored;  // "fp最长毛" before the call
  float longest;
  std::vector<float> lengths;
  float storedAfter;
};

}  // namespace

class StrandLengthsTest : public GroomTest {
 protected:
  // Runs the two exports for psys; the result of f凸创建粒子毛发1 and its console text.
  float Measure(ParticleSystem* psys, bool children, std::string* text = nullptr) {
    Quiet([&] { 凸凷L发0(psys, scalp, hair, children); });
    BoxCapture boxes;
    StdoutCapture out;
    const float longest = f凸创建粒子毛发1(psys, scalp, hair);
    if (text) *text = out.Take();
    return longest;
  }
};

TEST_F(StrandLengthsTest, ParentStrandsAreMeasuredOverTheirHairKeys) {
  const LengthCase cases[] = {
      {"bent strand", {{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}}}, 0, 2, {2}, 2},
      {"two strands", {{{0, 0, 0}, {0, 0, 1.5f}}, {{1, 0, 0}, {1, 0, 3}}}, 0, 3, {1.5f, 3}, 3},
      {"stored value at -1000 is kept",
       {{{0, 0, 0}, {0, 0, 1.5f}}, {{1, 0, 0}, {1, 0, 3}}},
       -1000,
       3,
       {1.5f, 3},
       -1000},
      {"no particles", {}, 5, -1, {}, -1},
      {"single key", {{{3, 3, 3}}, {{0, 0, 0}, {0, 2, 0}}}, 0, 2, {0, 2}, 2},
      {"no hair keys", {{}, {{0, 0, 0}, {0, 0, 0.25f}}}, 0, 0.25f, {0, 0.25f}, 0.25f},
  };
  for (const LengthCase& c : cases) {
    Quiet([] { 凵头发G(); });
    IDProperty* stored = settings->Float("fp最长毛", c.stored);
    ParticleSystem* psys = NewSystem(c.strands);
    EXPECT_FLOAT_EQ(Measure(psys, false), c.longest) << c.what;
    EXPECT_FLOAT_EQ(PropFloat(stored), c.storedAfter) << c.what;
    ASSERT_EQ(L卍头发G.size(), 1u);
    const 卍头发& g = L卍头发G[0];
    ASSERT_EQ(g.L卍毛.size(), c.lengths.size()) << c.what;
    for (size_t i = 0; i < c.lengths.size(); ++i) {
      EXPECT_FLOAT_EQ(g.L卍毛[i].length, c.lengths[i]) << c.what << " " << i;
      ASSERT_EQ(g.L卍毛[i].rawPoints.size(), c.strands[i].size()) << c.what;
      for (size_t k = 0; k < c.strands[i].size(); ++k)
        EXPECT_EQ(g.L卍毛[i].rawPoints[k], V(c.strands[i][k])) << c.what;
    }
    settings->Remove(settings->Find("fp最长毛"));
  }
}

TEST_F(StrandLengthsTest, PrintsTheSettingsLineAndTheLongest) {
  settings->Float("fp最长毛", 0);
  ParticleSystem* psys = NewSystem({{{0, 0, 0}, {0, 0, 1.5f}}, {{1, 0, 0}, {1, 0, 3}}});
  std::string text;
  Measure(psys, false, &text);
  EXPECT_EQ(text.rfind("ParticleSettings name=\tPAHair\t, type= 2 , PART_EMITTER= 0  PART_HAIR= 2"
                       "   PART_FLUID= 3  \n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("头发.self->totpart=\t2\t\n"), std::string::npos);
  EXPECT_NE(text.find(" 』』f凸创建粒子毛发1\t,f最长毛=3.000000\n"), std::string::npos);
}

TEST_F(StrandLengthsTest, ChildModeMeasuresTheChildPathsWhenTheSettingsMakeChildren) {
  settings->Flag("bp子级", 1);
  IDProperty* stored = settings->Float("fp最长毛", 0);
  const std::vector<StrandKeys> parents = {{{0, 0, 0}, {0, 0, 9}}};
  const std::vector<StrandKeys> paths = {{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}},
                                         {{1, 0, 0}, {1, 0, 2}, {1, 0, 4}}};

  // childtype 0: "bp子级" alone does not switch to the children.
  ParticleSystem* plain = NewSystem(parents, 0);
  SetChildCache(arena, plain, paths, 2);
  EXPECT_FLOAT_EQ(Measure(plain, false), 9);

  // With child particles, and a cache shorter than totchild: only the paths that exist count.
  ParticleSystem* psys = NewSystem(parents, 1);
  SetChildCache(arena, psys, paths, 3);
  EXPECT_FLOAT_EQ(Measure(psys, false), 4);
  EXPECT_FLOAT_EQ(PropFloat(stored), 4);
  卍头发* g = nullptr;
  for (auto& x : L卍头发G)
    if (x.psys == psys) g = &x;
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->L卍毛子.size(), 3u);
  EXPECT_FLOAT_EQ(g->L卍毛子[0].length, 2);
  EXPECT_FLOAT_EQ(g->L卍毛子[1].length, 4);
  EXPECT_EQ(g->L卍毛子[1].rawPoints, (std::vector<卍Vector>{{1, 0, 0}, {1, 0, 2}, {1, 0, 4}}));
  EXPECT_FLOAT_EQ(g->L卍毛子[2].length, 0);
  EXPECT_EQ(g->activeStrands(), &g->L卍毛子);
  EXPECT_FLOAT_EQ(g->L卍毛[0].length, 0);  // the parents were not measured
}

// Without the settings group there is nothing to store: the lengths are still measured.
TEST_F(StrandLengthsTest, MissingSettingsMeasureTheParentsAndStoreNothing) {
  DropSettings(hair);
  ParticleSystem* psys = NewSystem({{{0, 0, 0}, {0, 3, 4}}}, 1);
  SetChildCache(arena, psys, {{{0, 0, 0}, {0, 0, 1}}}, 1);
  EXPECT_FLOAT_EQ(Measure(psys, false), 5);
  BoxCapture boxes;
  StdoutCapture quiet;
  EXPECT_FLOAT_EQ(f凸创建粒子毛发1(nullptr, scalp, hair), -1);
  EXPECT_EQ(boxes.Count("psys 二二 ψ0"), 1);
}
