// Grooms: find-or-create, lookup and its reports, removal order, reset, the changed-flag
// binding, and the strands read from hair keys and the child path cache.
#include <cmath>

#include "builders/threads_env.h"
#include "hair/groom_fixture.h"

namespace {

// The strands differ in point count (5 and 3) and in position, so a swapped or shifted strand
// shows in the counts as well as the coordinates. The first is 1 + 1 + 1 + 2 = 5 long, the figure
// the length check below expects.
const std::vector<StrandKeys> kTwoStrands = {
    {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 1, 3}},
    {{2, 0, 0}, {2, 0, 0.5f}, {2, 0, 1.5f}},
};

// Fills n slots with -7 before the export writes its counts, so a slot it leaves alone stays
// recognisable; 0 would not do, as it is a real count for an empty strand. The export gets a bare
// pointer and no length, so n must cover the active strands. Callers usually ask for one slot more
// to catch a write past the end.
std::vector<int32_t> Counts(ParticleSystem* psys, int n) {
  std::vector<int32_t> out(static_cast<size_t>(n), -7);
  StdoutCapture quiet;
  凸毛点数(psys, out.data());
  return out;
}

}  // namespace

TEST_F(GroomTest, ParentStrandsCopyTheWorldPositionsOfTheHairKeys) {
  ParticleSystem* psys = NewSystem(kTwoStrands);
  StdoutCapture out;
  凸凷L发0(psys, scalp, hair, 0);
  const std::string text = out.Take();
  EXPECT_NE(text.find("已经init = 1\n"), std::string::npos);

  ASSERT_EQ(L卍头发G.size(), 1u);
  卍头发& g = L卍头发G[0];
  EXPECT_TRUE(g.loaded);
  EXPECT_EQ(g.psys, psys);
  EXPECT_EQ(g.o发, hair);
  EXPECT_EQ(g.particleCount, 2);
  EXPECT_EQ(g.mesh头皮.object, scalp);
  ASSERT_EQ(g.L卍毛.size(), 2u);
  EXPECT_EQ(g.activeStrands(), &g.L卍毛);
  EXPECT_FALSE(g.状态发.b子);
  for (size_t i = 0; i < 2; ++i) {
    const 卍毛& s = g.L卍毛[i];
    ASSERT_EQ(s.ii点, static_cast<int32_t>(kTwoStrands[i].size()));
    ASSERT_EQ(s.keys.size(), kTwoStrands[i].size());
    for (size_t k = 0; k < kTwoStrands[i].size(); ++k) {
      // Points are compared by value, keys by address: a strand holds pointers into the particle's
      // own hair array, so these stay valid only as long as the host's keys do.
      EXPECT_EQ(s.points[k], V(kTwoStrands[i][k])) << i << "," << k;
      EXPECT_EQ(s.keys[k], &psys->particles[i].hair[k]);
    }
    // -1 stands for no face and no material yet. Creating a groom searches nothing; the
    // nearest-face pass fills nearFace later.
    EXPECT_EQ(s.nearFace, -1);
    EXPECT_EQ(s.materialIndex, -1);
  }
  EXPECT_FLOAT_EQ(f折线长(g.L卍毛[0].points), 5.0f);
  // The strands of a list share one array of points, strand after strand.
  EXPECT_EQ(g.L卍毛[1].points.data(), g.L卍毛[0].points.data() + g.L卍毛[0].points.size());
  // Two strands, three slots: 5 and 3 are written and the third keeps its -7.
  EXPECT_EQ(Counts(psys, 3), (std::vector<int32_t>{5, 3, -7}));
  StdoutCapture quiet;
  EXPECT_EQ(i凸多少毛卩(psys, 0), 2);
  EXPECT_EQ(i凸多少毛卩(psys, 1), 2);  // childtype 0: the particle count
}

TEST_F(GroomTest, ASecondCallKeepsTheGroomAndOnlyAppliesTheChildSwitch) {
  ParticleSystem* psys = NewSystem(kTwoStrands, 1);
  SetChildCache(arena, psys, {{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}}}, 1);
  卍头发* first = Groom(psys);
  ASSERT_NE(first, nullptr);
  Object* otherScalp = NewMeshObject("Other");
  Object* otherHair = NewMeshObject("OtherHair");
  {
    StdoutCapture quiet;
    // Every argument but psys differs from the first call. The groom is found by its particle
    // system, so the new scalp and hair are ignored and only the last argument, the child switch,
    // takes effect.
    凸凷L发0(psys, otherScalp, otherHair, 1);
  }
  ASSERT_EQ(L卍头发G.size(), 1u);
  卍头发& g = L卍头发G[0];
  EXPECT_EQ(g.o发, hair);
  EXPECT_EQ(g.mesh头皮.object, scalp);
  EXPECT_TRUE(g.状态发.b子);
  EXPECT_EQ(g.activeStrands(), &g.L卍毛子);
  // The single cached path has 4 points, so {4, -7} proves the child list is being read; the
  // parents would have given {5, 3}.
  EXPECT_EQ(Counts(psys, 2), (std::vector<int32_t>{4, -7}));
  // Switching back must only change which list is active.
  Groom(psys, false);
  EXPECT_EQ(L卍头发G[0].activeStrands(), &L卍头发G[0].L卍毛);
  EXPECT_FALSE(L卍头发G[0].状态发.b子);
}

TEST_F(GroomTest, ChildStrandsComeFromTheChildPathCache) {
  ParticleSystem* psys = NewSystem(kTwoStrands, 1);
  const std::vector<StrandKeys> paths = {
      {{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}},
      {{5, 0, 0}, {5, 0, 2}, {5, 0, 4}, {5, 0, 6}},
      {{9, 9, 9}, {9, 9, 8}, {9, 9, 7}, {9, 9, 6}},
  };
  SetChildCache(arena, psys, paths, 3);
  卍头发* g = Groom(psys, true);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->状态发.b子);
  EXPECT_EQ(g->childCount, 3);
  ASSERT_EQ(g->L卍毛子.size(), 3u);
  for (size_t i = 0; i < paths.size(); ++i) {
    EXPECT_EQ(g->L卍毛子[i].ii点, 4);
    EXPECT_EQ(Points(g->L卍毛子[i]), (std::vector<卍Vector>{V(paths[i][0]), V(paths[i][1]),
                                                            V(paths[i][2]), V(paths[i][3])}));
    // Child strands are built from cached paths, which have no hair keys to point at.
    EXPECT_TRUE(g->L卍毛子[i].keys.empty());
  }
  EXPECT_EQ(Counts(psys, 4), (std::vector<int32_t>{4, 4, 4, -7}));
  StdoutCapture quiet;
  EXPECT_EQ(i凸多少毛卩(psys, 1), 3);
  // The second argument picks the list to count, whichever one is active: 2 parents here although
  // the children are switched on.
  EXPECT_EQ(i凸多少毛卩(psys, 0), 2);
  EXPECT_EQ(g->i毛点数(1, true), 4);
  EXPECT_EQ(g->i毛点数(1, false), 4);  // the active strands are the children
  // Index 3 is one past the three children and gives 0 points rather than a read beyond the list.
  EXPECT_EQ(g->i毛点数(3, true), 0);
}

// Lists of many strands get their room with its pages first touched on the workers: every
// strand still starts as a fresh one and takes its particle's keys, at any thread count.
TEST_F(GroomTest, LargeGroomsStartEveryStrandFreshAtAnyThreadCount) {
  constexpr int kStrands = 12000;  // several megabytes of strands
  std::vector<StrandKeys> strands(kStrands), paths(kStrands);
  for (int i = 0; i < kStrands; ++i) {
    const float x = static_cast<float>(i);
    // Parents get 3 points at y = 0 or 1 and children 2 points at y = 5, with x as the strand's
    // index. A strand filled from the wrong particle, or from the other list, therefore fails the
    // comparison. Indices up to 11999 are exact in a float, so equality is sound.
    strands[static_cast<size_t>(i)] = {{x, 0, 0}, {x, 0, 1}, {x, 1, 2}};
    paths[static_cast<size_t>(i)] = {{x, 5, 0}, {x, 5, 1}};
  }
  for (const char* threads : {"1", "4"}) {
    ThreadsEnv env(threads);
    // Each thread count needs its own particle system: a second call with the same one would find
    // the existing groom and build nothing.
    ParticleSystem* psys = NewSystem(strands, 1);
    SetChildCache(arena, psys, paths, kStrands);
    卍头发* g = Groom(psys, true);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(g->L卍毛.size(), static_cast<size_t>(kStrands));
    ASSERT_EQ(g->L卍毛子.size(), static_cast<size_t>(kStrands));
    for (int i = 0; i < kStrands; ++i) {
      const 卍毛& s = g->L卍毛[static_cast<size_t>(i)];
      const 卍毛& c = g->L卍毛子[static_cast<size_t>(i)];
      ASSERT_EQ(Points(s), (std::vector<卍Vector>{V(strands[static_cast<size_t>(i)][0]),
                                                  V(strands[static_cast<size_t>(i)][1]),
                                                  V(strands[static_cast<size_t>(i)][2])}))
          << threads << " " << i;
      ASSERT_EQ(Points(c), (std::vector<卍Vector>{V(paths[static_cast<size_t>(i)][0]),
                                                  V(paths[static_cast<size_t>(i)][1])}))
          << threads << " " << i;
      // Checks the members that filling in points does not touch, which would show strands whose
      // memory was reserved but never properly constructed.
      for (const 卍毛* t : {&s, &c}) {
        ASSERT_EQ(t->nearFace, -1);
        ASSERT_EQ(t->materialIndex, -1);
        ASSERT_EQ(t->columns, 0);
        ASSERT_TRUE(t->pointSides.empty() && t->samples.empty() && t->smoothed.Lv.empty());
      }
    }
    StdoutCapture quiet;
    // Empties this round's groom so that its 12000 parents and 12000 children are not kept through
    // the next round.
    凸〇G(psys);
  }
}

// A cache with fewer paths than totchild, and a system without any cache: nothing past the
// host's arrays is read, and the child strands stay active (possibly empty).
TEST_F(GroomTest, ShortOrMissingChildCachesAreReadOnlyAsFarAsTheyGo) {
  ParticleSystem* shortCache = NewSystem(kTwoStrands, 1);
  // Two paths are supplied but totchild is 4. The list gets all 4 strands, and the last two stay
  // without points, hence {2, 2, 0, 0, -7} below.
  SetChildCache(arena, shortCache, {{{0, 0, 0}, {0, 0, 1}}, {{1, 0, 0}, {1, 0, 1}}}, 4);
  卍头发* g = Groom(shortCache, true);
  ASSERT_NE(g, nullptr);
  ASSERT_EQ(g->L卍毛子.size(), 4u);
  EXPECT_EQ(Counts(shortCache, 5), (std::vector<int32_t>{2, 2, 0, 0, -7}));

  ParticleSystem* noCache = NewSystem(kTwoStrands, 1);
  noCache->totchild = 6;
  g = Groom(noCache, true);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->状态发.b子);
  EXPECT_EQ(g->activeStrands(), &g->L卍毛子);
  EXPECT_TRUE(g->L卍毛子.empty());
  // With no child strands nothing is written, so both slots keep -7; a fallback to the parents
  // would have shown 5 and 3.
  EXPECT_EQ(Counts(noCache, 2), (std::vector<int32_t>{-7, -7}));
  StdoutCapture out;
  // The child list is empty, so the answer 6 can only come from the host's totchild, and the
  // console line tells that this happened.
  EXPECT_EQ(i凸多少毛卩(noCache, 1), 6);
  EXPECT_NE(out.Take().find("!!!! ψ头发->L卍毛子 \n"), std::string::npos);
}

TEST_F(GroomTest, EmptyRegistryQueryAndLookupReports) {
  ParticleSystem* known = NewSystem(kTwoStrands);
  ParticleSystem* unknown = NewSystem(kTwoStrands);
  BoxCapture boxes;
  StdoutCapture quiet;
  // The query has three answers: 1 for an empty registry, 0 for a system that has a groom, 2 for a
  // registry that holds grooms but none for this system.
  EXPECT_EQ(b凸空头发G(known), 1);
  EXPECT_EQ(ψ头发罒(known), nullptr);
  EXPECT_EQ(boxes.Count("L卍头发G.empty()"), 1);
  EXPECT_EQ(boxes.Count("在第: 38"), 1);
  凸凷L发0(known, scalp, hair, 0);
  EXPECT_EQ(b凸空头发G(known), 0);
  EXPECT_EQ(b凸空头发G(unknown), 2);
  EXPECT_EQ(boxes.Count("!!粒子不在 L卍头发G"), 1);
  EXPECT_EQ(boxes.Count("条件 : true"), 1);
  EXPECT_EQ(ψ头发罒(nullptr), nullptr);
  EXPECT_EQ(boxes.Count("psys 二二 ψ0"), 1);
  // Three lookups failed, each for its own reason: empty registry, unlisted system, null system.
  // The successful query adds no box.
  EXPECT_EQ(boxes.Count("函数 : ψ头发罒"), 3);
}

TEST_F(GroomTest, ResetEmptiesTheGroomInPlaceWithItsFourLines) {
  ParticleSystem* psys = NewSystem(kTwoStrands);
  settings->Flag("bp毛数变了", 1);
  卍头发* g = Groom(psys);
  ASSERT_NE(g, nullptr);
  // Gives the mesh and the mask some content first, as checking that they are empty after the
  // reset would otherwise prove nothing.
  g->hairMesh.verts.push_back({1, 2, 3});
  g->deleteMask.Init(2, true);
  StdoutCapture out;
  凸〇G(psys);
  EXPECT_EQ(out.Take(),
            "<<<～～～～～～卍发～～～～～～～～\n>>～～～～～～卍发～～～～～～～～\n"
            "<<<～～～～～～卍头发～～～～～～～～\n>>～～～～～～卍头发～～～～～～～～\n");
  // Reset keeps the slot, so the indices of other grooms do not shift. The hair object stays in
  // it, but psys is null and lookups by particle system no longer match.
  ASSERT_EQ(L卍头发G.size(), 1u);
  卍头发& r = L卍头发G[0];
  EXPECT_EQ(r.psys, nullptr);
  EXPECT_FALSE(r.loaded);
  EXPECT_EQ(r.o发, hair);
  EXPECT_TRUE(r.L卍毛.empty());
  EXPECT_TRUE(r.hairMesh.verts.empty());
  EXPECT_EQ(r.deleteMask.isize, 0);
  // Null, not a pointer to an empty list: callers have to test it before use after a reset.
  EXPECT_EQ(r.activeStrands(), nullptr);
  EXPECT_FALSE(r.状态发.ready);
  EXPECT_FALSE(r.状态发.bp毛数变了.bound());

  BoxCapture boxes;
  StdoutCapture quiet;
  EXPECT_EQ(ψ头发罒(psys), nullptr);
  EXPECT_EQ(boxes.Count("!!粒子不在 L卍头发G"), 1);
  凸凷L发0(psys, scalp, hair, 0);
  // The emptied slot is not reused; the same system gets a second entry behind it.
  EXPECT_EQ(L卍头发G.size(), 2u);
  EXPECT_EQ(L卍头发G[1].psys, psys);
}

TEST_F(GroomTest, RemovingAGroomMovesTheLastIntoItsSlot) {
  ParticleSystem* p[3] = {NewSystem(kTwoStrands), NewSystem(kTwoStrands), NewSystem(kTwoStrands)};
  Object* hairs[3] = {hair, NewMeshObject("H2"), NewMeshObject("H3")};
  for (int i = 0; i < 3; ++i) {
    StdoutCapture quiet;
    凸凷L发0(p[i], scalp, hairs[i], 0);
  }
  ASSERT_EQ(L卍头发G.size(), 3u);
  // A user count of 0 makes the object unusable to the lookup. The groom is not removed at this
  // point but by the next lookup that meets it.
  hairs[0]->id.us = 0;  // the user deleted the first hair object
  BoxCapture boxes;
  StdoutCapture out;
  EXPECT_EQ(ψ头发罒(p[0]), nullptr);
  const std::string text = out.Take();
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_NE(text.find("★★无效物"), std::string::npos);
  EXPECT_NE(text.find("<<<～～～～～～卍头发～～～～～～～～\n"), std::string::npos);
  ASSERT_EQ(L卍头发G.size(), 2u);
  // From {p0, p1, p2}, dropping slot 0 moves p2 into it and leaves p1 in place, giving {p2, p1}.
  // An index or pointer into the registry must therefore not be kept across a lookup, since even a
  // lookup can remove a groom.
  EXPECT_EQ(L卍头发G[0].psys, p[2]);
  EXPECT_EQ(L卍头发G[1].psys, p[1]);
  EXPECT_EQ(L卍头发G[0].o发, hairs[2]);
  EXPECT_EQ(L卍头发G[0].L卍毛.size(), 2u);
}

TEST_F(GroomTest, AnUnusableHairObjectIsReplacedByTheNextCreate) {
  ParticleSystem* psys = NewSystem(kTwoStrands);
  Groom(psys);
  // This is what separates the case from a plain second call: with a usable hair object the old
  // groom would be kept and the new object ignored.
  hair->id.us = 0;
  Object* fresh = NewMeshObject("Fresh");
  {
    StdoutCapture quiet;
    凸凷L发0(psys, scalp, fresh, 0);
  }
  ASSERT_EQ(L卍头发G.size(), 1u);
  EXPECT_EQ(L卍头发G[0].o发, fresh);
  EXPECT_TRUE(L卍头发G[0].loaded);
}

// The overlay passes no hair object: the groom is created with unbound flags, and the next
// lookup finds it unusable and drops it.
TEST_F(GroomTest, AGroomWithoutHairObjectIsDroppedByTheNextLookup) {
  ParticleSystem* psys = NewSystem(kTwoStrands);
  BoxCapture boxes;
  StdoutCapture out;
  卍头发* g = 头发罒凷(psys, scalp, nullptr, false);
  ASSERT_NE(g, nullptr);
  // Ready says that binding was carried out, not that a property was found, so it is true here
  // while the flag itself is unbound.
  EXPECT_TRUE(g->状态发.ready);
  EXPECT_FALSE(g->状态发.bp切换子级.bound());
  EXPECT_EQ(ψ头发罒(psys), nullptr);
  EXPECT_TRUE(L卍头发G.empty());
  EXPECT_NE(out.Take().find("★★ o= 0\n"), std::string::npos);
  EXPECT_TRUE(boxes.boxes().empty());
}

// With the file known, a hair object that is no longer among its objects is dropped before
// any of its fields is read (the block is freed here, so the sanitizer build would catch a read).
TEST_F(GroomTest, AHairObjectGoneFromTheFileIsNotRead) {
  // Uses an object of its own because the block is freed below, and the fixture's hair pointer
  // must not be left dangling.
  Object* live = NewMeshObject("Hair2");
  AddSettings(live);
  ParticleSystem* psys = NewSystem(kTwoStrands);
  {
    StdoutCapture quiet;
    凸凷L发0(psys, scalp, live, 0);
    // The lookup succeeds while the object is listed, so the null further down is due to its
    // removal from the file.
    EXPECT_NE(ψ头发罒(psys), nullptr);
  }
  ListRemove(file->objects, live);
  arena.Free(live);
  StdoutCapture out;
  EXPECT_EQ(ψ头发罒(psys), nullptr);
  EXPECT_NE(out.Take().find("★★ o发 不在 Main"), std::string::npos);
  EXPECT_TRUE(L卍头发G.empty());
}

TEST_F(GroomTest, FlagsBindOnceToTheSettingsThatExistAtCreation) {
  settings->Flag("bp毛数变了", 1);
  settings->Flag("bpUV变了", 0);
  int32_t& toggle = settings->Flag("bp切换子级", 1)->data.val;
  ParticleSystem* psys = NewSystem(kTwoStrands);
  卍头发* g = Groom(psys);
  ASSERT_NE(g, nullptr);
  卍状态发& f = g->状态发;
  EXPECT_TRUE(f.ready);
  EXPECT_TRUE(f.bp毛数变了.bound());
  EXPECT_TRUE(f.bpUV变了.bound());
  EXPECT_FALSE(f.bp面点数变了.bound());
  EXPECT_EQ(toggle, 0);  // the toggle is consumed
  EXPECT_EQ(static_cast<int32_t>(f.bp毛数变了), 1);
  // An unbound flag reads as 0, the same as a property that is present and unset.
  EXPECT_EQ(static_cast<int32_t>(f.bp面点数变了), 0);

  // A property added later is not seen; the value of a bound one is read live.
  settings->Flag("bp面点数变了", 1);
  IDProperty* count = settings->Find("bp毛数变了");
  count->data.val = 0;
  Groom(psys);
  EXPECT_FALSE(g->状态发.bp面点数变了.bound());
  EXPECT_EQ(static_cast<int32_t>(g->状态发.bp毛数变了), 0);
  // Writing goes through to the host's property as well, not to a copy inside the groom.
  g->状态发.bp毛数变了.Set(1);
  EXPECT_EQ(count->data.val, 1);
}

// The script layer rebuilds the settings group: the old blocks are freed, so a flag that kept
// an address would read and write freed memory. The flags find their properties again by name.
TEST_F(GroomTest, FlagsFollowARebuiltSettingsGroupAndIgnoreAVanishedOne) {
  settings->Flag("bp毛数变了", 1);
  settings->Flag("bp切换子级", 1);
  ParticleSystem* psys = NewSystem(kTwoStrands);
  Groom(psys);
  DropSettings(hair);
  {
    StdoutCapture quiet;
    // With the group gone, a flag that was bound reads 0 although its property last held 1.
    EXPECT_EQ(static_cast<int32_t>(L卍头发G[0].状态发.bp毛数变了), 0);
    凸凷L发0(psys, scalp, hair, 0);  // writes nothing anywhere
  }
  PropGroup& rebuilt = AddSettings(hair);
  rebuilt.Flag("bp毛数变了", 1);
  int32_t& toggle = rebuilt.Flag("bp切换子级", 1)->data.val;
  Groom(psys);
  EXPECT_EQ(static_cast<int32_t>(L卍头发G[0].状态发.bp毛数变了), 1);
  // The toggle is consumed by a call that finds an existing groom too, not just by the one that
  // creates it.
  EXPECT_EQ(toggle, 0);
}

TEST_F(GroomTest, ParticlesWithoutHairKeysGiveEmptyStrandsAndOneBox) {
  ParticleSystem* psys = NewSystem({{}, {{0, 0, 0}, {0, 0, 1}}, {}, {}});
  BoxCapture boxes;
  StdoutCapture out;
  凸凷L发0(psys, scalp, hair, 0);
  // Three particles lack keys but there is a single box; the number of strands affected goes to
  // the console.
  EXPECT_EQ(boxes.Count("pd.hair 二二 ψ0"), 1);
  EXPECT_NE(out.Take().find("★ 3 条毛读不到"), std::string::npos);
  ASSERT_EQ(L卍头发G.size(), 1u);
  // Strands without keys keep their places, so strand i still belongs to particle i: only index 1
  // has points.
  EXPECT_EQ(Counts(psys, 5), (std::vector<int32_t>{0, 2, 0, 0, -7}));

  ParticleSystem* none = NewSystem({});
  卍头发* g = Groom(none);
  ASSERT_NE(g, nullptr);
  EXPECT_TRUE(g->L卍毛.empty());
  EXPECT_EQ(Counts(none, 1), (std::vector<int32_t>{-7}));
}

TEST_F(GroomTest, StrandPointIndexOutsideTheStrandYieldsTheSharedZeroPoint) {
  ParticleSystem* psys = NewSystem({{{1, 2, 3}, {4, 5, 6}}, {}});
  卍头发* g = Groom(psys);
  ASSERT_NE(g, nullptr);
  卍毛& s = g->L卍毛[0];
  EXPECT_EQ(s[1], (卍Vector{4, 5, 6}));
  struct Case {
    卍毛* strand;
    // The strand has 2 points, so 0 and 1 are valid. The cases are one past the end, below zero,
    // and any index into a strand without points, each with its own condition text.
    int32_t index;
    const char* condition;
  } cases[] = {{&s, 2, "ii点 ＜二 ξ"}, {&s, -1, "ξ ＜ 0"}, {&g->L卍毛[1], 0, "点在.Lv.empty()"}};
  for (const Case& c : cases) {
    BoxCapture boxes;
    卍Vector& p = (*c.strand)[c.index];
    EXPECT_EQ(p, (卍Vector{})) << c.condition;
    EXPECT_EQ(boxes.Count(c.condition), 1) << c.condition;
    EXPECT_EQ(boxes.Count("函数 : 卍毛::operator []"), 1);
    EXPECT_EQ(boxes.Count("在第: 75"), 1);
  }
  // A bad index must not grow the strand.
  EXPECT_EQ(s.points.size(), 2u);
}

TEST_F(GroomTest, DestroyingEveryGroomAndTheStandaloneWrapper) {
  Groom(NewSystem(kTwoStrands));
  Groom(NewSystem(kTwoStrands));
  StdoutCapture out;
  凸灬G();
  凸灬发();
  凸乙ψL卍毛(nullptr);
  const std::string text = out.Take();
  size_t n = 0;
  for (size_t at = text.find(">>～～～～～～卍头发"); at != std::string::npos;
       at = text.find(">>～～～～～～卍头发", at + 1))
    ++n;
  // One line per groom. The two calls after 凸灬G must not add a third, and the 卍发 lines they leave
  // do not match the searched text.
  EXPECT_EQ(n, 2u);
  EXPECT_TRUE(L卍头发G.empty());
  const std::string wrapper =
      "<<<～～～～～～卍发～～～～～～～～\n>>～～～～～～卍发～～～～～～～～\n";
  // Needed before the subtraction below: on a shorter text the unsigned difference would wrap and
  // substr would throw.
  ASSERT_GE(text.size(), wrapper.size());
  EXPECT_EQ(text.substr(text.size() - wrapper.size()), wrapper);
}
