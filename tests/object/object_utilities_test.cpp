// Selection, visibility, redraw requests and the other object and scene utilities.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builders/capture.h"
#include "builders/property_builders.h"
#include "builders/scene_builders.h"
#include "exports.h"
#include "foundation/win/win_shell.h"
#include "host/global/BL_global.h"
#include "host/object/BL_object.h"
#include "host/object/BL_object_parent.h"

namespace {
// The context cache and the parent tables outlive a single test and hold pointers to objects owned
// by the builder. They are reset on both sides of each test, so that no test sees objects of
// another one.
class ObjectUtilities : public testing::Test {
 protected:
  ObjectUtilities() {
    ResetContextCache();
    ResetParentTables();
  }
  // This body runs before the members are destroyed, so the tables let go of their pointers while
  // the builder's objects still exist.
  ~ObjectUtilities() override {
    ResetContextCache();
    ResetParentTables();
  }
  ContextBuilder b;
  BoxCapture boxes;
};

using Objects = std::vector<Object*>;

// The list is a first/last pair delimiting a half-open range. The function returns the list it was
// given, which is checked here on each call.
Objects Selected(bContext* C, ViewLayer** layer) {
  卍Lo list{};
  EXPECT_EQ(selected_objects(&list, C, layer), &list);
  return Objects(list.first, list.last);
}

// Selection is stored twice, on the base and as a copy on the object. Both must be set to count as
// selected.
bool IsSelected(const Object* ob, const Base* base) {
  return (base->flag & BASE_SELECTED) && (ob->base_flag & BASE_SELECTED);
}
}  // namespace

TEST_F(ObjectUtilities, SelectedObjectsFollowTheWindowsLayerInBaseOrder) {
  ViewLayer* second = b.AddLayer("B");
  // The window refers to its layer by name. Once it says "B", the selected X in the first layer no
  // longer shows up.
  SetName(b.window->view_layer_name, "B");
  Object* x = b.AddObject("X");
  Object* y = b.AddObject("Y", OB_MESH, second);
  Object* z = b.AddObject("Z", OB_MESH, second);
  static_cast<Base*>(b.layer->object_bases.first)->flag = BASE_SELECTED;
  EXPECT_EQ(Selected(b.C, nullptr), Objects{});
  EXPECT_EQ(ContextCacheG().viewLayer, second);

  // The hidden bit is set too, which shows that the selection list does not filter out hidden
  // bases.
  for (auto* base = static_cast<Base*>(second->object_bases.first); base; base = base->next)
    base->flag = BASE_SELECTED | BASE_HIDDEN;
  EXPECT_EQ(Selected(b.C, nullptr), (Objects{y, z}));
  // A layer given by the caller wins over the window's.
  ViewLayer* first = b.layer;
  // The layer passed in is also stored in the context cache, so the choice reaches beyond this
  // call.
  EXPECT_EQ(Selected(b.C, &first), (Objects{x}));
  EXPECT_EQ(ContextCacheG().viewLayer, first);
  EXPECT_EQ(Selected(nullptr, nullptr), Objects{});
}

TEST_F(ObjectUtilities, RedrawTagsTheFirstViewportsMainRegion) {
  // A full redraw replaces the partial one: the partial bit, 4 and 32 are dropped, while 16 is
  // kept. A region that is being drawn keeps both its flags and its rectangle.
  struct Case {
    short before;
    short after;
  } cases[] = {
      {0, RGN_DRAW},
      {RGN_DRAW_PARTIAL | 4 | 32 | 16, RGN_DRAW | 16},
      {RGN_DRAWING | RGN_DRAW_PARTIAL, RGN_DRAWING | RGN_DRAW_PARTIAL},  // drawing: left alone
  };
  for (const Case& c : cases) {
    b.region->do_draw = c.before;
    b.region->drawrct = rcti{1, 2, 3, 4};
    凸刷新窗口(b.C);
    EXPECT_EQ(b.region->do_draw, c.after) << c.before;
    // The rectangle starts with xmax = 3, so a zero afterwards means it was reset.
    const bool cleared = !(c.before & RGN_DRAWING);
    EXPECT_EQ(b.region->drawrct.xmax == 0, cleared);
  }
  EXPECT_EQ(b.header->do_draw, 0);
}

TEST_F(ObjectUtilities, RedrawMarksViewportsWithoutAMainRegionAndGoesOn) {
  // The builder's viewport comes first; put one without a main region before it.
  ScrArea* bare = b.AddArea(SPACE_VIEW3D, false);
  // The area is unlinked from the end and put back as the head by hand. Both neighbour links and
  // the list's first pointer have to be set, or walking the list would miss an area.
  ListRemove(b.screen->areabase, bare);
  bare->next = static_cast<ScrArea*>(b.screen->areabase.first);
  bare->prev = nullptr;
  bare->next->prev = bare;
  b.screen->areabase.first = bare;
  ScrArea* later = b.AddArea(SPACE_VIEW3D, true);
  凸刷新窗口(b.C);
  // The order is now bare, builder's, later. The bare area is only marked for refresh and the
  // search goes on. It ends at the first viewport that has a main region, so the later one stays
  // untouched.
  EXPECT_EQ(bare->do_refresh, 1);
  EXPECT_EQ(b.region->do_draw, RGN_DRAW);
  EXPECT_EQ(static_cast<ARegion*>(later->regionbase.first)->do_draw, 0);
  凸刷新窗口(nullptr);
}

// The redraw comes only after a successful link. With no object there is a box and no tag; with
// one, the scene also gets its entry in the base table.
TEST_F(ObjectUtilities, LinkWithoutObjectReportsAndDoesNotRedraw) {
  LinkO(b.C, nullptr, nullptr);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("条件 : o 二二 ψ0 \n  在第: 234  行  \n  函数 : LinkO"),
            std::string::npos);
  EXPECT_EQ(b.region->do_draw, 0);

  Object* ob = b.AddObject("Ob");
  LinkO(b.C, ob, nullptr);
  EXPECT_EQ(ObjectTablesG().Mobace.count(b.scene), 1u);
  EXPECT_EQ(b.region->do_draw, RGN_DRAW);
}

// No object is named, so the head of the scene's legacy list goes, whichever object it holds. The
// new head must lose its prev link, and removing the last base must clear both ends of the list.
TEST_F(ObjectUtilities, UnlinkTakesTheFirstLegacyBaseOffTheList) {
  Object* a = b.AddObject("A");
  Object* c = b.AddObject("C");
  Base* first = AddSceneBase(b.arena, b.scene, a);
  Base* second = AddSceneBase(b.arena, b.scene, c);
  UnlinkO(b.C, nullptr);
  EXPECT_EQ(b.scene->base.first, second);
  EXPECT_EQ(second->prev, nullptr);
  EXPECT_EQ(first->object, a);  // unlinked, not freed
  UnlinkO(b.C, nullptr);
  EXPECT_EQ(b.scene->base.first, nullptr);
  EXPECT_EQ(b.scene->base.last, nullptr);
  UnlinkO(b.C, nullptr);  // empty list
  EXPECT_EQ(b.region->do_draw, RGN_DRAW);
}

TEST_F(ObjectUtilities, InvalidObjectIsReportedWithItsFields) {
  Object* ob = b.AddObject("Ob");
  StdoutCapture out;
  // A new object has a user count of 0, which alone makes it invalid. Setting the count to 1 below
  // makes it valid, and the box count stays at one.
  EXPECT_EQ(凸无效(ob), 1);  // no users
  const std::string text = out.Take();
  EXPECT_NE(text.find("行:600"), std::string::npos);
  EXPECT_NE(text.find("\"★★无效物\"◆ 〔 o->id.us ＜ 1 =1〕"), std::string::npos);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("条件 : true \n  在第: 623  行  \n  函数 : 凸无效"),
            std::string::npos);
  ob->id.us = 1;
  EXPECT_EQ(凸无效(ob), 0);
  EXPECT_EQ(boxes.boxes().size(), 1u);
}

TEST_F(ObjectUtilities, DeletedObjectIsInvalidWithoutBeingRead) {
  Object* ob = AddChild(b, "Ob", nullptr);
  // The check looks the object up in Main by its address, so Main has to be known before the
  // object is deleted. Only an object found there may have its fields read, because the memory of
  // a deleted one is gone.
  SetMain(b.C);
  DeleteObject(b, ob);
  StdoutCapture out;
  EXPECT_EQ(凸无效(ob), 1);
  EXPECT_NE(out.Take().find("★★ o不在 Main.objects\n"), std::string::npos);
  EXPECT_EQ(boxes.Count("凸无效"), 1);
}

TEST_F(ObjectUtilities, SelectingOneObjectTagsTheViewport) {
  FamilyABCD f = AddFamilyABCD(b);
  auto* baseA = static_cast<Base*>(b.layer->object_bases.first);
  // The five flags stand for tree, self, unrestrict, Alt and redraw, in that order.
  Θ(f.A, b.C, 0, 1, 0, 0, 1);
  EXPECT_TRUE(IsSelected(f.A, baseA));
  EXPECT_EQ(b.region->do_draw, RGN_DRAW);
  // Self alone also selects the first level below it, not deeper.
  EXPECT_TRUE(IsSelected(f.B, baseA->next));
  // Bases are in the order A, B, C, D, so three steps from A's base lead to D's.
  EXPECT_FALSE(IsSelected(f.D, baseA->next->next->next));
}

TEST_F(ObjectUtilities, SelectingTheTreeReachesEveryDescendant) {
  FamilyABCD f = AddFamilyABCD(b);
  // The restriction keeps C itself out of the selection but does not stop D from being reached.
  f.C->restrictflag = OB_RESTRICT_SELECT;
  Θ(f.A, b.C, 1, 0, 0, 0, 0);  // tree only: A itself is left as it is
  std::vector<Base*> bases;
  for (auto* base = static_cast<Base*>(b.layer->object_bases.first); base; base = base->next)
    bases.push_back(base);
  EXPECT_FALSE(IsSelected(f.A, bases[0]));
  EXPECT_TRUE(IsSelected(f.B, bases[1]));
  EXPECT_FALSE(IsSelected(f.C, bases[2]));  // not selectable
  EXPECT_TRUE(IsSelected(f.D, bases[3]));
  // The redraw flag was 0, so selecting alone does not tag the viewport.
  EXPECT_EQ(b.region->do_draw, 0);
}

TEST_F(ObjectUtilities, UnrestrictClearsViewportAndSelectRestrictions) {
  FamilyABCD f = AddFamilyABCD(b);
  for (Object* ob : {f.A, f.B, f.C, f.D})
    ob->restrictflag = OB_RESTRICT_VIEWPORT | OB_RESTRICT_SELECT;
  // A distinctive value on A's base makes it visible that the object's own flag takes over the
  // base's flag.
  static_cast<Base*>(b.layer->object_bases.first)->flag = 0x40;
  Θ(f.A, b.C, 1, 1, 1, 0, 0);
  for (Object* ob : {f.A, f.B, f.C, f.D}) EXPECT_EQ(ob->restrictflag, 0) << ob->id.name;
  EXPECT_EQ(f.A->flag, 0x40);
}

#if defined(STRANDLOOM_HOST_BLENDER_34)
// Blender 3.4 keeps the ray visibility, holdout and shadow catcher bits beside the restrictions:
// unrestricting clears only the two bits, and those bits do not make an object invalid.
TEST_F(ObjectUtilities, VisibilityBitsOfBlender34StayAndKeepTheObjectValid) {
  FamilyABCD f = AddFamilyABCD(b);
  // Together these bits are 0x580, and exactly that must be left once the viewport and select
  // restrictions are cleared.
  const short visibility = 0x80 | 0x100 | 0x400;  // volume scatter, shadow, shadow catcher off
  f.A->restrictflag = visibility | OB_RESTRICT_VIEWPORT | OB_RESTRICT_SELECT;
  Θ(f.A, b.C, 0, 1, 1, 0, 0);
  EXPECT_EQ(f.A->restrictflag, visibility);
  // An object without users would be invalid anyway, so the count is set to leave the restriction
  // bits as the only thing being judged.
  f.A->id.us = 1;
  EXPECT_EQ(凸无效(f.A), 0);
  f.A->restrictflag = 0x800;  // no such bit in Blender 3.4: still reported
  StdoutCapture out;
  EXPECT_EQ(凸无效(f.A), 1);
}
#endif

TEST_F(ObjectUtilities, AltTurnsUnrestrictIntoRenderOnlyUnrestrict) {
  FamilyABCD f = AddFamilyABCD(b);
  f.A->restrictflag = OB_RESTRICT_VIEWPORT | OB_RESTRICT_RENDER;
  f.B->restrictflag = OB_RESTRICT_VIEWPORT;
  // With the Alt flag on, the render restriction decides which objects are unrestricted but is not
  // cleared itself. A loses its viewport bit and keeps the render bit, while B has no render bit
  // and is skipped. Self is on, yet A does not end up selected.
  Θ(f.A, b.C, 1, 1, 1, 1, 0);
  EXPECT_EQ(f.A->restrictflag, OB_RESTRICT_RENDER);    // hidden in renders: unrestricted
  EXPECT_EQ(f.B->restrictflag, OB_RESTRICT_VIEWPORT);  // not hidden in renders: unchanged
  auto* baseA = static_cast<Base*>(b.layer->object_bases.first);
  EXPECT_FALSE(IsSelected(f.A, baseA));
}

TEST_F(ObjectUtilities, ObjectWithoutABaseIsLeftUnchanged) {
  Object* loose = b.AddObject("Loose", OB_MESH, nullptr, false);
  // With a user and a known Main the object passes as valid, so the lack of a base is the only
  // reason left for it to stay unchanged.
  loose->id.us = 1;
  loose->restrictflag = OB_RESTRICT_VIEWPORT;
  SetMain(b.C);
  SelectObject(loose, b.scene);
  UnrestrictObject(loose, b.scene);
  EXPECT_EQ(loose->base_flag, 0);
  EXPECT_EQ(loose->restrictflag, OB_RESTRICT_VIEWPORT);
}

TEST_F(ObjectUtilities, StaleBaseInTheTableIsFoundAgain) {
  Object* ob = AddChild(b, "Ob", nullptr);
  // This fills the scene's object-to-base table, which the next line reads and which then goes
  // stale.
  凷Base(b.C, 1);
  Base* old = ObjectTablesG().Mobace[b.scene][ob];
  // Blender drops and recreates the base; the table still holds the freed one.
  ListRemove(b.layer->object_bases, old);
  b.arena.Free(old);
  Base* fresh = AddBase(b.arena, b.layer, ob);
  // The table still maps the object to the freed base. Selecting has to notice that this base is
  // no longer in the layer and replace the entry before writing any flag through it.
  SelectObject(ob, b.scene);
  EXPECT_EQ(ObjectTablesG().Mobace[b.scene][ob], fresh);
  EXPECT_TRUE(IsSelected(ob, fresh));
}

namespace {
// The hook is a plain function pointer and cannot capture anything, so its record and its result
// live at namespace scope. Each test using them has to set both first.
std::vector<std::string> gOpened;
intptr_t gOpenResult = 42;
intptr_t RecordOpen(const char* target) {
  gOpened.push_back(target ? target : "(null)");
  return gOpenResult;
}
}  // namespace

TEST_F(ObjectUtilities, OpeningAPageReturnsTheShellsResultOrReports) {
  SetShellOpenHook(&RecordOpen);
  gOpened.clear();
  gOpenResult = 42;
  EXPECT_EQ(开1网页("https://example.org/a b"), reinterpret_cast<void*>(42));
  gOpenResult = 2;
  EXPECT_EQ(开1网页("missing"), nullptr);
  // Results up to and including 32 are failures by the shell's convention, as HINSTANCE_ERROR is
  // 32. The comparison is strict, so 32 itself gives null and a box, like 2 does, while 42 is
  // passed through.
  gOpenResult = 32;
  EXPECT_EQ(开1网页("edge"), nullptr);
  // The hook is removed before the first ASSERT, since a failing one returns at once and would
  // leave the hook in place for later tests.
  SetShellOpenHook(nullptr);
  EXPECT_EQ(gOpened, (std::vector<std::string>{"https://example.org/a b", "missing", "edge"}));
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_NE(
      boxes.boxes()[0].text.find("条件 : hRslt > (HINSTANCE)HINSTANCE_ERROR \n  在第: 11  行"),
      std::string::npos);
}

#if !defined(_WIN32)
TEST(ShellOpen, StartsTheHandlerWithTheTargetAsOneArgumentAndNoShell) {
  // `true` ignores its argument; a shell would have run the command after the semicolon.
  const std::string marker = testing::TempDir() + "strandloom_shell_marker";
  // A marker left by an earlier run would look like a command that was executed.
  std::remove(marker.c_str());
  const std::string target = "x; touch " + marker;
  // The results follow the same convention as the shell hook: above 32 means started, and 2 covers
  // both a program that does not exist and a null target.
  EXPECT_GT(SpawnDetached("true", target.c_str()), 32);
  EXPECT_EQ(SpawnDetached("strandloom-no-such-program", "x"), 2);
  EXPECT_EQ(SpawnDetached("true", nullptr), 2);
  SpawnDetached("true", "collects the children that ended");
  FILE* f = std::fopen(marker.c_str(), "r");
  // The marker can only exist if "touch" was run, so a failed open shows that the semicolon was
  // passed on as plain text.
  EXPECT_EQ(f, nullptr);
  if (f) std::fclose(f);
}

// A leading dash would be read as an option by the handler. Prefixing "./" keeps the target a
// relative path to the same file, while web addresses, absolute paths and empty targets pass
// unchanged.
TEST(ShellOpen, ATargetNeverReachesTheHandlerAsAnOption) {
  struct Case {
    const char* target;
    const char* argument;
  } cases[] = {
      {"https://example.org/docs", "https://example.org/docs"},
      {"/home/artist/readme.txt", "/home/artist/readme.txt"},
      {"--help", "./--help"},
      {"-x file", "./-x file"},
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(HandlerArgument(c.target), c.argument) << c.target;
  EXPECT_EQ(HandlerArgument(nullptr), "");
}
#endif

namespace {
// "ip隐显o" and, when given, "ip仌" on the object.
struct Visibility {
  // These point at the object's own properties, so a test reads the outcome straight from them
  // after the call.
  IDProperty* hidden;
  IDProperty* changed;
};
// Without the mark the second pointer stays null, and such a test must not read through it.
Visibility AddVisibility(PropBuilder& props, Object* ob, int hidden, bool withMark) {
  PropGroup& root = props.Root(ob->id);
  Visibility v{root.Int("ip隐显o", hidden), nullptr};
  if (withMark) v.changed = root.Int("ip仌", 0);
  return v;
}
}  // namespace

TEST_F(ObjectUtilities, ShowAndHideSetTheFlagAndMarkOnlyAChange) {
  // Only a show value of 1 shows; 0 and 2 both hide. The mark is set when the hidden value really
  // changes, so in the last row 2 on a hidden object leaves it at 0.
  struct Case {
    int hidden;
    int show;
    int hiddenAfter;
    int markAfter;
  } cases[] = {
      {0, 1, 0, 0},  // already shown: nothing, the mark included
      {1, 1, 0, 1},
      {0, 0, 1, 1},  // any show other than 1 hides
      {1, 2, 1, 0},  // already hidden
  };
  PropBuilder props(b.arena);
  for (const Case& c : cases) {
    // Each case gets a new object, so a mark set by one case cannot leak into the next.
    Object* ob = AddChild(b, "Ob", nullptr);
    Visibility v = AddVisibility(props, ob, c.hidden, true);
    隐显o属性(ob, b.C, c.show, 0, 1);
    EXPECT_EQ(v.hidden->data.val, c.hiddenAfter) << c.hidden << " " << c.show;
    EXPECT_EQ(v.changed->data.val, c.markAfter) << c.hidden << " " << c.show;
  }
}

TEST_F(ObjectUtilities, HidingWithoutTheMarkStillHides) {
  PropBuilder props(b.arena);
  Object* ob = AddChild(b, "Ob", nullptr);
  Visibility v = AddVisibility(props, ob, 0, false);
  StdoutCapture out;
  隐1o属性(ob, b.scene);
  EXPECT_EQ(v.hidden->data.val, 1);
  EXPECT_NE(out.Take().find("ip仌"), std::string::npos);  // the miss is traced
  // Showing without the mark does not create or trace it.
  StdoutCapture quiet;
  // A capture of its own keeps the trace of the hiding above out of this check.
  显1o属性(ob, b.scene);
  EXPECT_EQ(v.hidden->data.val, 0);
  EXPECT_EQ(quiet.Take().find("ip仌"), std::string::npos);
}

TEST_F(ObjectUtilities, HidingTheTreeReachesEveryDescendantButNotTheObjectItself) {
  PropBuilder props(b.arena);
  FamilyABCD f = AddFamilyABCD(b);
  std::vector<Visibility> v;
  for (Object* ob : {f.A, f.B, f.C, f.D}) v.push_back(AddVisibility(props, ob, 0, true));
  // The last three arguments are show, tree and self. With tree on and self off, the three objects
  // below A are hidden and A stays visible.
  隐显o属性(f.A, b.C, 0, 1, 0);
  EXPECT_EQ(v[0].hidden->data.val, 0);
  for (int i = 1; i < 4; ++i) EXPECT_EQ(v[i].hidden->data.val, 1) << i;
  隐显o属性(f.A, b.C, 1, 1, 1);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(v[i].hidden->data.val, 0) << i;
  // This function has nearly the same name as the one above but does nothing: a request to hide
  // the whole tree leaves A shown.
  隐显o(f.A, b.C, 0, 1, 1);  // returns at once
  EXPECT_EQ(v[0].hidden->data.val, 0);
}
