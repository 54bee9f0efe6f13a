// The context cache: what SetMain, iDiffMain, iDiffScene and b凷rv3d take from a context, when
// they refresh, what they keep, and the view-layer lookups.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "builders/capture.h"
#include "builders/context_builders.h"
#include "exports.h"
#include "host/blender/blenkernel/context0.h"
#include "host/blender/blenkernel/scene0.h"
#include "host/global/BL_global.h"

namespace {
// Every case starts from a freshly loaded library; reports are collected, never shown.
class ContextCache : public testing::Test {
 protected:
  void SetUp() override { ResetContextCache(); }
  void TearDown() override { ResetContextCache(); }

  static void ExpectCache(bContext* C, Main* main, Scene* scene, wmWindow* window, ViewLayer* layer,
                          ARegion* region, RegionView3D* view3d) {
    EXPECT_EQ(ContextCacheG().C, C);
    EXPECT_EQ(ContextCacheG().main, main);
    EXPECT_EQ(ContextCacheG().scene, scene);
    EXPECT_EQ(ContextCacheG().window, window);
    EXPECT_EQ(ContextCacheG().viewLayer, layer);
    EXPECT_EQ(ContextCacheG().region, region);
    EXPECT_EQ(ContextCacheG().view3D, view3d);
  }
  // The cache holds exactly the pointers of the builder's default context.
  static void ExpectCachedFrom(const ContextBuilder& b) {
    ExpectCache(b.C, b.main, b.scene, b.window, b.layer, b.region, b.rv3d);
  }

  BoxCapture boxes;
};

// Removes every area from the screen, as when the user closes the viewport.
void CloseAllAreas(bScreen* screen) { screen->areabase = ListBase{nullptr, nullptr}; }
}  // namespace

TEST_F(ContextCache, SetMainCachesEverythingAndTracesItsSteps) {
  ContextBuilder b;
  b.AddLayer("Other");
  StdoutCapture out;
  EXPECT_EQ(SetMain(b.C), 1);
  EXPECT_EQ(out.Take(),
            "《 《 《  SetMain \n"
            "《《《\tview_layer巜C\t win\n"
            "《 《 《  b凷rv3d ,b已冄Π=1 \n");
  ExpectCachedFrom(b);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ContextCache, SetMainKeepsWhatTheNewContextLacks) {
  ContextBuilder first;
  ASSERT_EQ(SetMain(first.C), 1);

  // A second context with no file, scene, window or screen: only ContextCacheG().C follows it, and
  // the older viewport region still counts as found.
  ContextBuilder second;
  second.C->data.main = nullptr;
  second.C->data.scene = nullptr;
  second.C->wm.window = nullptr;
  second.C->wm.screen = nullptr;
  EXPECT_EQ(SetMain(second.C), 1);
  ExpectCache(second.C, first.main, first.scene, first.window, first.layer, first.region,
              first.rv3d);

  // A window that names no layer of the scene leaves the previous layer cached.
  SetName(first.window->view_layer_name, "Missing");
  EXPECT_EQ(SetMain(first.C), 1);
  EXPECT_EQ(ContextCacheG().viewLayer, first.layer);
}

TEST_F(ContextCache, NoViewportEverFoundGivesZeroAndTheRegionLine) {
  ContextBuilder b;
  CloseAllAreas(b.screen);
  b.AddArea(SPACE_IMAGE);
  StdoutCapture out;
  EXPECT_EQ(SetMain(b.C), 0);
  std::string printed = out.Take();
  EXPECT_NE(printed.find("《 《 《  b凷rv3d ,b已冄Π=1 \n 》》b凷rv3d ,★ regionG 二二 ψ0\n"),
            std::string::npos)
      << printed;
  EXPECT_EQ(ContextCacheG().region, nullptr);
  EXPECT_EQ(ContextCacheG().view3D, nullptr);
  EXPECT_EQ(ContextCacheG().C, b.C);

  // A search that finds nothing takes the context as the cached one.
  ContextBuilder other;
  CloseAllAreas(other.screen);
  EXPECT_EQ(b凷rv3d(other.C, 0), 0);
  EXPECT_EQ(ContextCacheG().C, other.C);
}

TEST_F(ContextCache, IDiffMainRefreshesOnlyForANewContextOrFile) {
  ContextBuilder b;
  EXPECT_EQ(iDiffMain(b.C), 1);
  ExpectCachedFrom(b);
  EXPECT_EQ(iDiffMain(b.C), 0);

  // The script layer opens another file: new Main, scene and layer behind the same context.
  Main* file = NewMain(b.arena);
  Scene* scene = AddScene(b.arena, file, "Scene");
  ViewLayer* layer = AddViewLayer(b.arena, scene, "ViewLayer");
  b.C->data.main = file;
  b.SwitchScene(scene);
  EXPECT_EQ(iDiffMain(b.C), 1);
  EXPECT_EQ(ContextCacheG().main, file);
  EXPECT_EQ(ContextCacheG().scene, scene);
  EXPECT_EQ(ContextCacheG().viewLayer, layer);
  EXPECT_EQ(iDiffMain(b.C), 0);

  // Another context on the same file also refreshes, and writes nulls as they come.
  ContextBuilder other;
  other.C->data.main = file;
  other.C->wm.window = nullptr;
  EXPECT_EQ(iDiffMain(other.C), 1);
  EXPECT_EQ(ContextCacheG().C, other.C);
  EXPECT_EQ(ContextCacheG().window, nullptr);
  EXPECT_EQ(ContextCacheG().viewLayer, nullptr);
  EXPECT_EQ(ContextCacheG().region, other.region);
}

TEST_F(ContextCache, IDiffSceneTellsNewContextFromSceneChange) {
  ContextBuilder b;
  {
    StdoutCapture out;
    EXPECT_EQ(iDiffScene(b.C), -1);
    EXPECT_EQ(out.Take(), "《 《 《  b凷rv3d ,b已冄Π=1 \n");  // the first-use lookup is silent
  }
  ExpectCachedFrom(b);
  EXPECT_EQ(iDiffScene(b.C), 0);

  Scene* second = b.AddScene("Second");
  ViewLayer* secondLayer = b.AddLayer("ViewLayer", second);
  b.SwitchScene(second);
  {
    StdoutCapture out;
    EXPECT_EQ(iDiffScene(b.C), 1);
    EXPECT_EQ(out.Take(), "《 《 《  b凷rv3d ,b已冄Π=1 \n《《《\tview_layer巜C\t win\n");
  }
  EXPECT_EQ(ContextCacheG().scene, second);
  EXPECT_EQ(ContextCacheG().viewLayer, secondLayer);
  EXPECT_EQ(iDiffScene(b.C), 0);

  // A context whose scene is gone changes nothing.
  b.C->data.scene = nullptr;
  EXPECT_EQ(iDiffScene(b.C), 0);
  EXPECT_EQ(ContextCacheG().scene, second);

  // A scene with no layer of the window's name clears the cached layer.
  Scene* bare = b.AddScene("Bare");
  b.SwitchScene(bare);
  EXPECT_EQ(iDiffScene(b.C), 1);
  EXPECT_EQ(ContextCacheG().viewLayer, nullptr);
}

TEST_F(ContextCache, IDiffSceneWithoutWindowStaysOnTheFirstUsePath) {
  ContextBuilder b;
  b.C->wm.window = nullptr;
  b.C->wm.screen = nullptr;
  EXPECT_EQ(iDiffScene(b.C), 0);
  EXPECT_EQ(ContextCacheG().C, nullptr);
  EXPECT_EQ(ContextCacheG().scene, b.scene);
  EXPECT_EQ(ContextCacheG().window, nullptr);
  EXPECT_EQ(iDiffScene(b.C), 0);  // first-use path again: still no ContextCacheG().C

  b.C->wm.window = b.window;
  b.C->wm.screen = b.screen;
  EXPECT_EQ(iDiffScene(b.C), -1);
  ExpectCachedFrom(b);
}

TEST_F(ContextCache, UnforcedSearchTrustsTheRegionCachedForTheSameContext) {
  ContextBuilder b;
  ASSERT_EQ(SetMain(b.C), 1);
  CloseAllAreas(b.screen);
  EXPECT_EQ(b凷rv3d(b.C, 0), 1);
  EXPECT_EQ(ContextCacheG().region, b.region);

  // A new viewport replaces the closed one: only a forced search finds it.
  ScrArea* area = b.AddArea(SPACE_VIEW3D);
  auto* region = static_cast<ARegion*>(area->regionbase.first);
  EXPECT_EQ(b凷rv3d(b.C, 0), 1);
  EXPECT_EQ(ContextCacheG().region, b.region);
  EXPECT_EQ(b凷rv3d(b.C, 7), 1);  // any non-zero byte forces
  EXPECT_EQ(ContextCacheG().region, region);
  EXPECT_EQ(ContextCacheG().view3D, region->regiondata);
}

TEST_F(ContextCache, UnforcedSearchRunsForAnotherContext) {
  ContextBuilder first, second;
  ASSERT_EQ(SetMain(first.C), 1);
  EXPECT_EQ(b凷rv3d(second.C, 0), 1);
  EXPECT_EQ(ContextCacheG().region, second.region);
  EXPECT_EQ(ContextCacheG().view3D, second.rv3d);
  EXPECT_EQ(ContextCacheG().window, second.window);
  EXPECT_EQ(ContextCacheG().C, first.C);  // a found region leaves ContextCacheG().C alone

  // Still another context as far as the cache knows: the next unforced call searches again.
  CloseAllAreas(second.screen);
  ScrArea* area = second.AddArea(SPACE_VIEW3D);
  EXPECT_EQ(b凷rv3d(second.C, 0), 1);
  EXPECT_EQ(ContextCacheG().region, area->regionbase.first);
}

TEST_F(ContextCache, SearchTakesTheMainRegionOfTheFirstViewportThatHasOne) {
  ContextBuilder b;
  CloseAllAreas(b.screen);
  b.AddArea(SPACE_IMAGE);  // not a 3D viewport
  ScrArea* noMain = b.AddArea(SPACE_VIEW3D, false);
  AddRegion(b.arena, noMain, kRegionTypeHeader);  // only a header: passed over
  ScrArea* viewport = b.AddArea(SPACE_VIEW3D, false);
  AddRegion(b.arena, viewport, kRegionTypeHeader);
  ARegion* main = AddRegion(b.arena, viewport, RGN_TYPE_WINDOW, {0, 99, 0, 99}, true);
  AddRegion(b.arena, viewport, RGN_TYPE_WINDOW, {0, 99, 0, 99}, true);  // a later main region
  b.AddArea(SPACE_VIEW3D);                                              // a later viewport

  EXPECT_EQ(b凷rv3d(b.C, 1), 1);
  EXPECT_EQ(ContextCacheG().region, main);
  EXPECT_EQ(ContextCacheG().view3D, main->regiondata);
  EXPECT_EQ(FindView3DMainRegion(b.screen), main);
  EXPECT_EQ(FindView3DMainRegion(nullptr), nullptr);
}

TEST_F(ContextCache, ClosedViewportKeepsTheOlderRegion) {
  ContextBuilder b;
  ASSERT_EQ(SetMain(b.C), 1);
  CloseAllAreas(b.screen);
  StdoutCapture out;
  EXPECT_EQ(b凷rv3d(b.C, 1), 1);
  EXPECT_EQ(out.Take(), "《 《 《  b凷rv3d ,b已冄Π=1 \n");
  EXPECT_EQ(ContextCacheG().region, b.region);
  EXPECT_EQ(ContextCacheG().view3D, b.rv3d);

  // A main region without view data keeps the older view alongside the new region.
  ScrArea* area = b.AddArea(SPACE_VIEW3D, false);
  ARegion* bare = AddRegion(b.arena, area, RGN_TYPE_WINDOW);
  EXPECT_EQ(b凷rv3d(b.C, 1), 1);
  EXPECT_EQ(ContextCacheG().region, bare);
  EXPECT_EQ(ContextCacheG().view3D, b.rv3d);
}

TEST_F(ContextCache, ContextWithoutScreenSearchesNothing) {
  ContextBuilder b;
  b.C->wm.screen = nullptr;
  EXPECT_EQ(b凷rv3d(b.C, 1), 0);
  EXPECT_EQ(SetMain(b.C), 0);
  EXPECT_EQ(ContextCacheG().region, nullptr);
  EXPECT_EQ(ContextCacheG().main, b.main);
  EXPECT_EQ(ContextCacheG().viewLayer, b.layer);
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ContextCache, NullContextIsReportedAndChangesNothing) {
  struct Case {
    const char* function;
    int32_t (*call)();
    int line;  // 0: any line
  };
  const Case cases[] = {
      {"b凷rv3d", [] { return b凷rv3d(nullptr, 1); }, 65},
      {"SetMain", [] { return SetMain(nullptr); }, 0},
      {"iDiffMain", [] { return iDiffMain(nullptr); }, 0},
      {"iDiffScene", [] { return iDiffScene(nullptr); }, 0},
  };
  ContextBuilder b;
  ASSERT_EQ(SetMain(b.C), 1);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.function);
    BoxCapture reports;
    EXPECT_EQ(c.call(), 0);
    ASSERT_EQ(reports.boxes().size(), 1u);
    const ShownBox& box = reports.boxes()[0];
    EXPECT_EQ(box.caption, "assertion failure");
    EXPECT_NE(box.text.find("名 : ◆ · 条件 : C==ψ0 \n"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find(std::string("函数 : ") + c.function + " \n"), std::string::npos);
    if (c.line) {
      EXPECT_NE(box.text.find("在第: " + std::to_string(c.line) + "  行"), std::string::npos);
    }
    ExpectCachedFrom(b);
  }
}

TEST(ContextReaders, NullContextReadsAsNull) {
  EXPECT_EQ(CTX_wm_manager(nullptr), nullptr);
  EXPECT_EQ(CTX_wm_window(nullptr), nullptr);
  EXPECT_EQ(CTX_wm_screen(nullptr), nullptr);
  EXPECT_EQ(CTX_data_main(nullptr), nullptr);
  EXPECT_EQ(CTX_data_scene(nullptr), nullptr);
  ContextBuilder b;
  EXPECT_EQ(CTX_wm_manager(b.C), b.wm);
  EXPECT_EQ(CTX_wm_window(b.C), b.window);
  EXPECT_EQ(CTX_wm_screen(b.C), b.screen);
  EXPECT_EQ(CTX_data_main(b.C), b.main);
  EXPECT_EQ(CTX_data_scene(b.C), b.scene);
}

TEST(ViewLayerLookup, FindsTheLayerTheWindowNames) {
  ContextBuilder b;
  Scene* scene = b.AddScene("Two");
  AddViewLayer(b.arena, scene, "A");
  ViewLayer* layerB = AddViewLayer(b.arena, scene, "B");
  AddViewLayer(b.arena, scene, "B");  // a later namesake is never reached
  SetName(b.window->view_layer_name, "B");
  EXPECT_EQ(CTX_data_view_layer2(b.window, scene), layerB);
  {
    StdoutCapture out;
    EXPECT_EQ(view_layer巜C(b.window, scene), layerB);
    EXPECT_EQ(out.Take(), "《《《\tview_layer巜C\t win\n");
  }
  for (const char* name : {"b", "B ", "", "BB"}) {
    SetName(b.window->view_layer_name, name);
    EXPECT_EQ(CTX_data_view_layer2(b.window, scene), nullptr) << '"' << name << '"';
  }
  EXPECT_EQ(CTX_data_view_layer2(nullptr, scene), nullptr);
  EXPECT_EQ(CTX_data_view_layer2(b.window, nullptr), nullptr);
  EXPECT_EQ(CTX_data_view_layer2(b.window, b.AddScene("Empty")), nullptr);
  StdoutCapture out;
  EXPECT_EQ(view_layer巜C(nullptr, nullptr), nullptr);
  EXPECT_EQ(out.Take(), "《《《\tview_layer巜C\t win\n");
}

TEST(ViewLayerLookup, FullLengthNamesCompareWithinTheirArrays) {
  // 64 bytes without terminator on both sides: the comparison stops at the array's end.
  ContextBuilder b;
  std::memset(b.layer->name, 'x', sizeof b.layer->name);
  std::memset(b.window->view_layer_name, 'x', sizeof b.window->view_layer_name);
  EXPECT_EQ(CTX_data_view_layer2(b.window, b.scene), b.layer);
}

TEST(ViewLayerLookup, DefaultLayerIsTheFirstNotForRendering) {
  struct Case {
    std::vector<short> flags;
    int expected;
  };
  const Case cases[] = {
      {{VIEW_LAYER_RENDER, 0, 0}, 1},
      {{0, VIEW_LAYER_RENDER}, 0},
      {{VIEW_LAYER_RENDER, VIEW_LAYER_RENDER}, 0},
      {{VIEW_LAYER_RENDER | 2, 2, 0}, 1},  // only bit 0 counts
      {{VIEW_LAYER_RENDER}, 0},
  };
  for (const Case& c : cases) {
    HostArena arena;
    Scene* scene = AddScene(arena, nullptr, "S");
    std::vector<ViewLayer*> layers;
    for (short f : c.flags) layers.push_back(AddViewLayer(arena, scene, "L", f));
    EXPECT_EQ(BKE_view_layer_default_viewMY(scene), layers[static_cast<size_t>(c.expected)]);
  }
}

TEST(ViewLayerLookup, SceneWithoutLayersIsReported) {
  HostArena arena;
  Scene* scene = AddScene(arena, nullptr, "S");
  BoxCapture boxes;
  EXPECT_EQ(BKE_view_layer_default_viewMY(scene), nullptr);
  EXPECT_EQ(BKE_view_layer_default_viewMY(nullptr), nullptr);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  const std::string& text = boxes.boxes()[0].text;
  EXPECT_NE(text.find("条件 : scene->view_layers.first 二二 ψ0 \n  在第: 62  行  \n  函数 : "
                      "BKE_view_layer_default_viewMY \n"),
            std::string::npos)
      << text;
  EXPECT_NE(boxes.boxes()[1].text.find("条件 : scene 二二 ψ0 "), std::string::npos);
}
