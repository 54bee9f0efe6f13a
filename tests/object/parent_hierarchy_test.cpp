// The downward object tables: building, querying, repairing and the invalid-object checks.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "builders/capture.h"
#include "builders/scene_builders.h"
#include "exports.h"
#include "host/global/BL_global.h"
#include "host/object/BL_object.h"
#include "host/object/BL_object_parent.h"

namespace {
// Builds small object families in a test context and checks the shared tables that lead from a
// parent to its child list, from a scene's object to its base and from a name to its object. Most
// tests fill the tables with 凷o, change the host data behind them, and then see what the queries,
// checks and repairs make of the stale entries. The tables and the context cache outlive a single
// test, so the fixture resets both before and after. BoxCapture records message boxes so that
// tests can count and read them.
class ParentTables : public testing::Test {
 protected:
  ParentTables() {
    ResetContextCache();
    ResetParentTables();
  }
  ~ParentTables() override {
    ResetContextCache();
    ResetParentTables();
  }
  static std::vector<Object*> Children(Object* parent, bool recursive) {
    卍Lo list{};
    LoPushChild(&list, parent, recursive ? 1 : 0);
    // The pointers are copied out because the next LoPushChild call reuses the storage behind the
    // list.
    return std::vector<Object*>(list.first, list.last);
  }
  ContextBuilder b;
  BoxCapture boxes;
};

using Objects = std::vector<Object*>;
}  // namespace

TEST_F(ParentTables, WorkedHierarchyListsChildrenAndDescendantsDepthFirst) {
  FamilyABCD f = AddFamilyABCD(b);
  凷o(b.C);
  EXPECT_EQ(Children(f.A, false), (Objects{f.B, f.C}));
  // D is B's child, so a depth-first walk puts it between B and its sibling C.
  EXPECT_EQ(Children(f.A, true), (Objects{f.B, f.D, f.C}));
  EXPECT_EQ(Children(f.B, true), (Objects{f.D}));
  EXPECT_EQ(Children(f.D, true), Objects{});
  EXPECT_EQ(Children(nullptr, true), Objects{});
  EXPECT_TRUE(boxes.boxes().empty());
  EXPECT_EQ(ObjectTablesG().objectsByName.size(), 4u);
  EXPECT_EQ(ObjectTablesG().objectsByName[u"D"], f.D);
}

TEST_F(ParentTables, ChildListsKeepBaseAndParentOfTheirEntries) {
  FamilyABCD f = AddFamilyABCD(b);
  凷o(b.C);
  const L卍Parent* a = ChildList(f.A);
  ASSERT_NE(a, nullptr);
  ASSERT_EQ(a->size(), 2u);
  EXPECT_EQ((*a)[0].oP, f.A);
  EXPECT_EQ((*a)[0].base->object, f.B);
  // An entry links straight to its own object's child list, which is how a recursive walk
  // descends. C has no children, so its link is null.
  EXPECT_EQ((*a)[0].ψLpare, ChildList(f.B));
  EXPECT_EQ((*a)[1].ψLpare, nullptr);
}

TEST_F(ParentTables, ChildCountsSkipViewportHiddenAndCountEachScene) {
  FamilyABCD f = AddFamilyABCD(b);
  f.C->restrictflag = OB_RESTRICT_VIEWPORT;
  int32_t counts[2] = {-7, -7};
  显子数(f.A, b.C, 0, counts);
  // counts[0] takes all visible descendants, B and D, and counts[1] only the direct child B, since
  // C is hidden. The -7 start values show that the counts are overwritten, not added to.
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(counts[1], 1);

  // B is linked in a second scene too: counted once per scene.
  Scene* other = AddSceneWithLayer(b, "Other", "L");
  AddBase(b.arena, static_cast<ViewLayer*>(other->view_layers.first), f.B);
  显子数(f.A, b.C, 0, counts);
  // B now counts twice and D once, giving 3 descendants and 2 direct children.
  EXPECT_EQ(counts[0], 3);
  EXPECT_EQ(counts[1], 2);
}

TEST_F(ParentTables, ChildCountsReportNullArgumentsAndWriteNothing) {
  FamilyABCD f = AddFamilyABCD(b);
  int32_t counts[2] = {-7, -7};
  显子数(nullptr, b.C, 0, counts);
  显子数(f.A, nullptr, 0, counts);
  显子数(f.A, b.C, 0, nullptr);
  EXPECT_EQ(counts[0], -7);
  // Three calls give two boxes: a null parent and a null context are reported, a null output array
  // is passed over silently.
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_NE(boxes.boxes()[0].text.find("条件 : o父 二二 ψ0 \n  在第: 1059"), std::string::npos);
  EXPECT_NE(boxes.boxes()[1].text.find("条件 : C 二二 ψ0 \n  在第: 1059"), std::string::npos);
}

TEST_F(ParentTables, FreshLibraryInvalidCheckBuildsNothing) {
  FamilyABCD f = AddFamilyABCD(b);
  StdoutCapture out;
  // With empty tables nothing is listed under A, so the answer is 0, "no invalid object", and the
  // check does not fill them itself.
  EXPECT_EQ(iΔ有无效物pare(f.A), 0);
  EXPECT_EQ(out.Take(), "《《《\tiΔ有无效物pare ,o父要找=A\n");
  StdoutCapture null;
  EXPECT_EQ(iΔ有无效物pare(nullptr), 0);
  const std::string text = null.Take();
  // rfind with position 0 can match only at the start, so this tests a prefix and leaves the text
  // after it open.
  EXPECT_EQ(text.rfind("★★o=ψ0------------函数:iΔ有无效物pare ----行:758----文件:", 0), 0u) << text;
  EXPECT_NE(text.find("\n《《《\tiΔ有无效物pare ,o父要找=(null)\n"), std::string::npos);
  EXPECT_TRUE(ObjectTablesG().Mo父Lpare.empty());
  EXPECT_TRUE(ObjectTablesG().Mobace.empty());
}

TEST_F(ParentTables, CheckAndRepairBuildsFirstThenConfirms) {
  FamilyABCD f = AddFamilyABCD(b);
  // The return value tells what happened: 0 when the tables had to be built first or the context
  // is null, 2 when existing tables pass the check, -1 when they were rebuilt. This must be the
  // first call, since a filled table would give 2.
  EXPECT_EQ(i凷空o(b.C, f.A), 0);
  EXPECT_EQ(Children(f.A, true), (Objects{f.B, f.D, f.C}));
  EXPECT_EQ(i凷空o(b.C, f.A), 2);
  EXPECT_EQ(i凷空o(nullptr, f.A), 0);
  // Without an object the tables are rebuilt.
  EXPECT_EQ(i凷空o(b.C, nullptr), -1);
  EXPECT_EQ(Children(f.A, true), (Objects{f.B, f.D, f.C}));
}

TEST_F(ParentTables, DeletedDescendantIsFoundWithoutReadingItAndTablesAreRebuilt) {
  FamilyABCD f = AddFamilyABCD(b);
  凷o(b.C);
  DeleteObject(b, f.D);  // freed: the sanitizer build fails on any read of it
  StdoutCapture out;
  EXPECT_EQ(iΔ有无效物pare(f.A), 1);
  EXPECT_NE(out.Take().find("★★ o不在 Main.objects\n"), std::string::npos);
  // The repair meets the stale D, rebuilds from the host data and returns -1. The next call finds
  // nothing wrong and returns 2.
  EXPECT_EQ(i凷空o(b.C, f.A), -1);
  EXPECT_EQ(Children(f.A, true), (Objects{f.B, f.C}));
  EXPECT_EQ(i凷空o(b.C, f.A), 2);
}

TEST_F(ParentTables, ObjectWithNoUsersMakesItsAncestorsTreeInvalid) {
  FamilyABCD f = AddFamilyABCD(b);
  凷o(b.C);
  f.D->id.us = 0;
  StdoutCapture out;
  // D hangs below A through B, so A's tree fails, while C has no descendants and still passes.
  EXPECT_EQ(iΔ有无效物pare(f.A), 1);
  EXPECT_EQ(iΔ有无效物pare(f.C), 0);
  EXPECT_NE(out.Take().find("\"★★无效物\"◆ 〔 o->id.us ＜ 1 =1〕"), std::string::npos);
}

TEST_F(ParentTables, RemovingAnObjectDropsItFromItsParentAndItsOwnList) {
  FamilyABCD f = AddFamilyABCD(b);
  凷o(b.C);
  一一1o(f.B, b.scene);
  // D disappears from the walk as well, because it was reachable only through B's list.
  EXPECT_EQ(Children(f.A, true), (Objects{f.C}));
  EXPECT_EQ(ChildList(f.B), nullptr);
}

TEST_F(ParentTables, RemovingAReparentedObjectUnlinksItsListEverywhere) {
  FamilyABCD f = AddFamilyABCD(b);
  凷o(b.C);
  SetParent(f.B, f.C);  // the tables still list B under A with B's list linked
  // B's current parent is C, whose list does not hold it, so looking there alone would miss the
  // entry under A. That entry stays, but its link to B's list must be cleared, or the walk from A
  // would follow a dangling pointer.
  一一1o(f.B, b.scene);
  EXPECT_EQ(ChildList(f.B), nullptr);
  EXPECT_EQ(Children(f.A, true), (Objects{f.B, f.C}));  // no walk into B's freed list
}

TEST_F(ParentTables, LinkingANewObjectFirstFindsItsBaseThenListsIt) {
  FamilyABCD f = AddFamilyABCD(b);
  凷o(b.C);
  Object* E = AddChild(b, "E", f.D);
  链1o(E, b.C);  // E had no base in the table yet: the call only finds it
  EXPECT_NE(ObjectTablesG().Mobace[b.scene][E], nullptr);
  EXPECT_EQ(ChildList(f.D), nullptr);
  // With the base known, this call creates D's list and also links it into D's entry under B.
  // Without that link the walk from A would stop at D and miss E.
  链1o(E, b.C);
  EXPECT_EQ(Children(f.A, true), (Objects{f.B, f.D, E, f.C}));
  链1o(E, b.C);  // listed once
  EXPECT_EQ(Children(f.D, false), (Objects{E}));
}

TEST_F(ParentTables, AddingOneObjectBuildsItsChildren) {
  FamilyABCD f = AddFamilyABCD(b);
  凷o(b.C);
  Object* E = AddChild(b, "E", f.C);
  Object* F = AddChild(b, "F", E);
  // One call does the whole job here: it lists E under C, builds E's own list with F and records
  // E's name.
  十十1o(E, b.C);
  EXPECT_EQ(Children(E, false), (Objects{F}));
  EXPECT_EQ(Children(f.C, false), (Objects{E}));
  EXPECT_EQ(ObjectTablesG().objectsByName[u"E"], E);
}

TEST_F(ParentTables, SceneRepairCollectsANewSceneThenChecks) {
  FamilyABCD f = AddFamilyABCD(b);
  // i凷空1场o receives a scene but no context, so SetMain has to run before it.
  SetMain(b.C);
  EXPECT_EQ(i凷空1场o(nullptr, f.A), 0);
  // Still 0 rather than 2, so the null-scene call before it built nothing.
  EXPECT_EQ(i凷空1场o(b.scene, f.A), 0);
  EXPECT_EQ(Children(f.A, false), (Objects{f.B, f.C}));
  EXPECT_EQ(i凷空1场o(b.scene, f.A), 2);
  f.C->id.us = 0;
  StdoutCapture out;
  EXPECT_EQ(i凷空1场o(b.scene, f.A), -1);
  EXPECT_NE(out.Take().find("要RefillChild·◆ 〔 b有无效物 =1〕 ----------------行:809"),
            std::string::npos);
}

TEST_F(ParentTables, BaseTableFollowsTheWindowsLayerForTheCurrentScene) {
  ViewLayer* second = b.AddLayer("B");
  // The base table follows the layer the window names, so InFirst, which lives in the other layer,
  // must stay out.
  SetName(b.window->view_layer_name, "B");
  Object* inFirst = b.AddObject("InFirst");
  Object* inSecond = b.AddObject("InSecond", OB_MESH, second);
  凷Base(b.C, 1);
  const MoBase& bases = ObjectTablesG().Mobace[b.scene];
  EXPECT_EQ(bases.count(inFirst), 0u);
  ASSERT_EQ(bases.count(inSecond), 1u);
  EXPECT_EQ(bases.at(inSecond)->object, inSecond);

  // Without rebuild, entries already present stay.
  Base* kept = bases.at(inSecond);
  // A second base for the same object makes a re-read visible: with 0 the entry must still hold
  // the first pointer.
  AddBase(b.arena, second, inSecond);
  凷Base(b.C, 0);
  EXPECT_EQ(ObjectTablesG().Mobace[b.scene].at(inSecond), kept);
}

TEST_F(ParentTables, BaseTableIsRefilledOnlyForAMissingObject) {
  Object* ob = b.AddObject("Ob");
  凷Base(b.C, 1);
  // The key exists but its value is null. The check looks for the key alone, so only the erase
  // further down triggers a refill.
  ObjectTablesG().Mobace[b.scene][ob] = nullptr;
  Δ检查重填MobaceG(ob, b.C);  // present (if empty): nothing
  EXPECT_EQ(ObjectTablesG().Mobace[b.scene][ob], nullptr);
  ObjectTablesG().Mobace[b.scene].erase(ob);
  Δ检查重填MobaceG(ob, b.C);
  // operator[] inserts null for an absent key, so a non-null value proves that the refill took
  // place.
  EXPECT_NE(ObjectTablesG().Mobace[b.scene][ob], nullptr);
}

TEST_F(ParentTables, EntryWithoutABaseIsReportedAndNotListed) {
  Object* P = AddChild(b, "P", nullptr);
  Object* X = b.AddObject("X", OB_MESH, nullptr, false);  // in the file, in no view layer
  // One user keeps X past the id.us test, leaving the missing base as its only problem.
  X->id.us = 1;
  SetParent(X, P);
  Object* Y = AddChild(b, "Y", X);
  凷o(b.C);
  EXPECT_EQ(boxes.Count("base1 二二 ψ0"), 1);
  // X still heads a list of its own holding Y, but it is not listed under P, so a walk from P
  // reaches neither.
  EXPECT_EQ(Children(X, false), (Objects{Y}));
  EXPECT_EQ(Children(P, true), Objects{});
  // X has children but no base anywhere: linking it gives up instead of refilling forever.
  链1o(X, b.C);
  EXPECT_EQ(Children(P, true), Objects{});
}

TEST_F(ParentTables, RingOfStaleListsEndsTheWalk) {
  FamilyABCD f = AddFamilyABCD(b);
  凷o(b.C);
  // A stale table can link B's list back to A's.
  (*ChildList(f.B))[0].ψLpare = ChildList(f.A);
  const std::vector<Object*> walk = Children(f.A, true);
  EXPECT_LT(walk.size(), 64u);
  EXPECT_EQ(walk.front(), f.B);
}

TEST_F(ParentTables, ObjectListStorageIsReusedBetweenCalls) {
  FamilyABCD f = AddFamilyABCD(b);
  凷o(b.C);
  卍Lo first{}, second{};
  LoPushChild(&first, f.A, 1);
  LoPushChild(&second, f.A, 0);
  // Both lists start at the same address, so a result has to be used before the next call
  // overwrites it. last marks the end of the entries and end the end of the storage.
  EXPECT_EQ(first.first, second.first);
  EXPECT_EQ(second.last - second.first, 2);
  EXPECT_GE(second.end, second.last);
}

TEST_F(ParentTables, DumpPrintsEveryLevel) {
  StdoutCapture empty;
  凸PTMoLpareBaseG(Mo父LpareG巜());
  EXPECT_EQ(empty.Take(), "---------PTMoLpareBaseG------------0--------------------\n");

  FamilyABCD f = AddFamilyABCD(b);
  Object* E = AddChild(b, "E", f.D);
  Object* G = AddChild(b, "G", E);
  AddChild(b, "H", G);
  凷o(b.C);
  StdoutCapture out;
  凸PTMoLpareBaseG(Mo父LpareG巜());
  // The links print as numbers that differ from run to run, so they are replaced before comparing.
  std::string text = std::regex_replace(out.Take(), std::regex("ψLpare= -?[0-9]+"), "ψLpare= #");
  // Keys are ordered by address. A's block stops at the fourth level: H, below G, is not in it.
  const std::string aBlock =
      "o父= A · it.second.size()= 2\n"
      "  --pare第一层.oSelf= (B) · pare第一层.oP= [A] · pare第一层.base= (B) · pare第一层.ψLpare= "
      "#\n"
      "  --pare第一层.ψLpare->size()= 1\n"
      "   ---里面的,pare第二层.oSelf= (D) · pare第二层.oP= [B] · pare第二层.base= (D) "
      "·pare.ψLpare= #\n"
      "   ---pare第二层.ψLpare->size()= 1\n"
      "\t----里面的 pare第三层.oSelf= (E) · pare第三层.oP= [D] · pare第三层.base= (E) · "
      "pare第三层.ψLpare= #\n"
      "\t ----pare第三层.ψLpare->size()= 1\n"
      "\t  -----里面的 pare第四层.oSelf= (G) · pare第四层.base= (G) · pare第四层.ψLpare= #\n"
      "  --pare第一层.oSelf= (C) · pare第一层.oP= [A] · pare第一层.base= (C) · pare第一层.ψLpare= "
      "#\n";
  // Five objects have children and so a list: A, B, D, E and G.
  EXPECT_EQ(text.rfind("---------PTMoLpareBaseG------------5--------------------\n", 0), 0u);
  EXPECT_NE(text.find(aBlock), std::string::npos) << text;
}

TEST_F(ParentTables, DumpRefusesAnyOtherAddress) {
  int notATable = 0;
  StdoutCapture out;
  // The parameter is an untyped pointer, so anything but the table's own address has to be turned
  // away instead of being read as a map.
  凸PTMoLpareBaseG(&notATable);
  凸PTMoLpareBaseG(nullptr);
  EXPECT_EQ(out.Take(),
            " 》》凸PTMoLpareBaseG ,★ 不是 Mo父LpareG\n 》》凸PTMoLpareBaseG ,★ 不是 Mo父LpareG\n");
}

TEST_F(ParentTables, EmptyingPrintsTheSizeAndClearsEveryTable) {
  AddFamilyABCD(b);
  凷o(b.C);
  StdoutCapture out;
  ΔΔ灬父子层级SLIB();
  // The size counts parents, not objects: of the four only A and B have children.
  EXPECT_EQ(out.Take(), "ΔΔ灬父子层级SLIB\t size=2  \n");
  EXPECT_TRUE(ObjectTablesG().Mo父Lpare.empty());
  EXPECT_TRUE(ObjectTablesG().Mobace.empty());
  EXPECT_TRUE(ObjectTablesG().objectsByName.empty());
}

TEST_F(ParentTables, AnotherFileInTheContextMakesKeptEntriesInvalid) {
  FamilyABCD f = AddFamilyABCD(b);
  凷o(b.C);
  // The user opens another file: Blender frees the old one, the cache still points at it.
  Main* file = NewMain(b.arena);
  Scene* scene = AddScene(b.arena, file, "Scene");
  AddViewLayer(b.arena, scene, "ViewLayer");
  b.C->data.main = file;
  b.SwitchScene(scene);
  b.arena.Free(b.main);
  // A stays allocated because its pointer is passed to the next call. The new scene has no
  // objects, so the rebuild leaves the parent table empty.
  for (Object* ob : {f.B, f.C, f.D}) b.arena.Free(ob);
  EXPECT_EQ(i凷空o(b.C, f.A), -1);
  EXPECT_TRUE(ObjectTablesG().Mo父Lpare.empty());
  EXPECT_EQ(ContextCacheG().main, file);
}
