// Selection of near particles (root hair keys) and of surplus keys in particle edit mode.
#include <algorithm>

#include "hair/groom_fixture.h"

namespace {

// A strand of `keys` points along +Z from (x, 0, 0), `step` apart.
StrandKeys Line(float x, int keys, float step) {
  // The strand is (keys - 1) * step long, the figure the length cases below depend on: Line(1, 14,
  // 1) is 13 long. One key or a zero step gives length 0.
  StrandKeys s;
  for (int k = 0; k < keys; ++k) s.push_back({x, 0, step * static_cast<float>(k)});
  return s;
}

// The root editflag of each particle, in particle order. A particle without keys has no hair[0] to
// read and gives -1, which keeps the later indices aligned.
std::vector<int> RootFlags(const ParticleSystem* psys) {
  std::vector<int> v;
  for (int i = 0; i < psys->totpart; ++i) {
    const ParticleData& pd = psys->particles[i];
    v.push_back(pd.totkey > 0 ? pd.hair[0].editflag : -1);
  }
  return v;
}

// The selected keys (bit 1) of edit point i.
std::vector<int> SelectedKeys(const ParticleSystem* psys, int i) {
  // These flags sit on the edit keys, apart from the root editflag that RootFlags reads.
  // psys->edit is dereferenced unchecked, so AddEditData must have run first.
  std::vector<int> v;
  const PTCacheEditPoint& p = psys->edit->points[i];
  for (int k = 0; k < p.totkey; ++k)
    if (p.keys[k].flag & 1) v.push_back(k);
  return v;
}

}  // namespace

class SelectNearTest : public GroomTest {
 protected:
  void SelectHairs(ParticleSystem* psys, float distance, std::string* text = nullptr) {
    BoxCapture boxes;
    StdoutCapture out;
    凸选择相近毛(psys, nullptr, distance);
    // Taken here because the capture ends with this scope.
    if (text) *text = out.Take();
  }
  void SelectPoints(ParticleSystem* psys, bool longest, std::string* text = nullptr) {
    BoxCapture boxes;
    StdoutCapture out;
    凸选择相近点(psys, scalp, longest);
    if (text) *text = out.Take();
  }
};

// In the chain the roots are 0.08 apart and the distance is 0.1. The second is taken by the first
// and starts no group of its own, so the third, 0.16 from the first, stays unselected.
TEST_F(SelectNearTest, NearRootsAreSelectedAfterTheFirstOfTheirGroup) {
  struct Case {
    const char* what;
    std::vector<Key3> roots;
    float distance;
    std::vector<int> flags;
  } cases[] = {
      {"a close pair and two apart",
       {{0, 0, 0}, {0.05f, 0, 0}, {1, 0, 0}, {1.2f, 0, 0}},
       0.1f,
       {0, 1, 0, 0}},
      {"apart along one axis only", {{0, 0, 0}, {0.05f, 0.5f, 0}}, 0.1f, {0, 0}},
      {"a chain: the middle one is taken by the first",
       {{0, 0, 0}, {0.08f, 0, 0}, {0.16f, 0, 0}},
       0.1f,
       {0, 1, 0}},
      {"distance 0 selects nothing", {{0, 0, 0}, {0, 0, 0}}, 0.0f, {0, 0}},
      {"negative distance selects nothing", {{0, 0, 0}, {0, 0, 0}}, -1.0f, {0, 0}},
  };
  for (const Case& c : cases) {
    std::vector<StrandKeys> strands;
    // Only the roots are meant to count, so each strand gets just one more key, 1 above its root.
    for (const Key3& r : c.roots) strands.push_back({r, {r[0], r[1], r[2] + 1}});
    ParticleSystem* psys = NewSystem(strands);
    SelectHairs(psys, c.distance);
    EXPECT_EQ(RootFlags(psys), c.flags) << c.what;
  }
}

TEST_F(SelectNearTest, SelectingHairsKeepsOtherFlagsAndPassesOverKeylessParticles) {
  ParticleSystem* psys = NewSystem({Line(0, 2, 1), {}, Line(0, 2, 1), Line(0.01f, 2, 1)});
  psys->particles[2].hair[0].editflag = 4;
  std::string text;
  SelectHairs(psys, 0.1f, &text);
  // Particle 2 shares particle 0's root: bit 1 joins its existing 4, giving 5. Particle 3 is 0.01
  // away and gets 1.
  EXPECT_EQ(RootFlags(psys), (std::vector<int>{0, -1, 5, 1}));
  EXPECT_EQ(text.rfind("『『『 凸选择相近毛\t   ,fp删除距离fac=0.100000\n", 0), 0u) << text;
  // A null system must simply return.
  SelectHairs(nullptr, 0.1f);
}

TEST_F(SelectNearTest, ADenseGroomPrintsOneBoxRejectionForTheWholeSelection) {
  // 2000 root positions 0.1 apart, two particles at each; the box (0.05) leaves out all others.
  std::vector<StrandKeys> strands;
  for (int j = 0; j < 40; ++j)
    for (int i = 0; i < 50; ++i) {
      const float x = 0.1f * static_cast<float>(i), y = 0.1f * static_cast<float>(j);
      strands.push_back({{x, y, 0}, {x, y, 1}});
      strands.push_back(strands.back());
    }
  ParticleSystem* psys = NewSystem(strands);
  std::string text;
  SelectHairs(psys, 0.05f, &text);
  // Two line ends: the entry line and a single rejection line, rather than one for every root
  // searched.
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << text.substr(0, 500);
  EXPECT_NE(text.find("\n★ M["), std::string::npos) << text.substr(0, 500);
  std::vector<int> second(4000);
  // Twins are pushed one after the other, so the second of each pair has the odd index.
  for (size_t i = 0; i < second.size(); ++i) second[i] = static_cast<int>(i % 2);
  EXPECT_EQ(RootFlags(psys), second);
}

TEST_F(SelectNearTest, TheLongestStrandsKeysAreSelected) {
  // The lengths are 2, 3 and 3, so strands 1 and 2 tie although they differ in key count.
  ParticleSystem* psys = NewSystem({Line(0, 3, 1), Line(1, 4, 1), Line(2, 2, 3)});
  AddEditData(arena, psys);
  std::string text;
  SelectPoints(psys, true, &text);
  EXPECT_NE(text.find("头发.self->totpart=  3  \n"), std::string::npos) << text;
  EXPECT_EQ(SelectedKeys(psys, 1), (std::vector<int>{0, 1, 2, 3}));  // the first of length 3
  EXPECT_EQ(SelectedKeys(psys, 0), (std::vector<int>{}));
  EXPECT_EQ(SelectedKeys(psys, 2), (std::vector<int>{}));
  // The root editflag is set on every particle, including those whose edit keys stay unselected.
  EXPECT_EQ(RootFlags(psys), (std::vector<int>{1, 1, 1}));
}

// The ratio is the longest strand's key spacing over this strand's. At 5.5 every fifth key is
// kept, plus the tip: of 14 keys 0, 5, 10 and 13 remain. A kept key one or two before the tip is
// selected as well: of 12 keys 10 goes and 0, 5 and 11 remain; at 2.75 every second key is kept,
// and of 9 keys 6 goes, leaving 0, 2, 4 and 8.
TEST_F(SelectNearTest, SurplusKeysOfDenseStrandsAreSelected) {
  struct Case {
    const char* what;
    StrandKeys strand;
    std::vector<int> selected;
    float longestStep = 5.5f;  // the longest strand: five keys this far apart
  } cases[] = {
      {"ratio 5.5", Line(1, 14, 1), {1, 2, 3, 4, 6, 7, 8, 9, 11, 12}},
      {"ratio 5.5, last kept key next to the tip", Line(1, 12, 1), {1, 2, 3, 4, 6, 7, 8, 9, 10}},
      {"ratio 2.75, last kept key two before the tip", Line(1, 9, 2), {1, 3, 5, 6, 7}},
      {"ratio exactly 3 selects nothing", Line(1, 4, 1), {}, 3.0f},
      {"ratio 2.75 with four keys", Line(1, 4, 2), {}},
      {"ratio 5.5 with three keys: the tip fix-up", Line(1, 3, 1), {}},
      {"two keys", Line(1, 2, 1), {}},
      {"one key", Line(1, 1, 1), {}},
      {"zero length", Line(1, 6, 0), {}},
      {"spacing within a factor 2", Line(1, 3, 4), {}},
  };
  for (const Case& c : cases) {
    Quiet([] { 凵头发G(); });
    // Strand 0 must stay the longer one, since it sets the reference spacing: 4 * 5.5 = 22 against
    // at most 16 for the case strands.
    ParticleSystem* psys = NewSystem({Line(0, 5, c.longestStep), c.strand});
    AddEditData(arena, psys);
    SelectPoints(psys, false);
    EXPECT_EQ(SelectedKeys(psys, 1), c.selected) << c.what;
    EXPECT_EQ(SelectedKeys(psys, 0), (std::vector<int>{})) << c.what;
    // Bit 2 is expected on the edit point even where no key was selected.
    EXPECT_EQ(psys->edit->points[1].flag & 2, 2) << c.what;
    if (psys->particles[1].totkey > 0) {
      // Unlike the longest-strand mode, this one leaves the root editflag clear.
      EXPECT_EQ(psys->particles[1].hair[0].editflag & 1, 0) << c.what;
    }
  }
}

TEST_F(SelectNearTest, WithoutEditDataNothingChanges) {
  ParticleSystem* psys = NewSystem({Line(0, 3, 5.5f), Line(1, 14, 1)});
  std::string text;
  SelectPoints(psys, false, &text);
  SelectPoints(psys, true);
  // With edit data the longest-strand call sets every root flag, so zeros here show that it
  // stopped before touching the particles.
  EXPECT_EQ(RootFlags(psys), (std::vector<int>{0, 0}));
  EXPECT_NE(text.find("★ psys->edit 二二 ψ0"), std::string::npos) << text;
  SelectPoints(nullptr, false);
}
