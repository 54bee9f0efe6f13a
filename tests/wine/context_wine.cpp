// The context cache in the DLL: the same refresh results as the Linux library.
//
// The DLL's cache lives as long as the program; other cases may have filled it. Every context
// here is therefore new and never freed, so that no later context reuses a cached address.
#include "builders/context_builders.h"
#include "exports.h"
#include "wine/wine_check.h"

namespace {
struct ContextExports {
  int32_t (*setMain)(bContext*) = Fn<int32_t(bContext*)>("SetMain");
  int32_t (*diffMain)(bContext*) = Fn<int32_t(bContext*)>("iDiffMain");
  int32_t (*diffScene)(bContext*) = Fn<int32_t(bContext*)>("iDiffScene");
  int32_t (*rv3d)(bContext*, sl_byte) = Fn<int32_t(bContext*, sl_byte)>("b凷rv3d");
  bool Resolved() const { return setMain && diffMain && diffScene && rv3d; }
};

ContextBuilder& KeptContext() { return *new ContextBuilder; }
}  // namespace

WINE_CASE(ContextCacheRefreshRules) {
  ContextExports x;
  WINE_CHECK(x.Resolved());
  if (!x.Resolved()) return;
  ContextBuilder& b = KeptContext();
  WINE_CHECK(x.diffScene(b.C) == -1);
  WINE_CHECK(x.diffScene(b.C) == 0);
  WINE_CHECK(x.setMain(b.C) == 1);
  WINE_CHECK(x.diffMain(b.C) == 0);

  Scene* second = b.AddScene("Second");
  b.AddLayer("ViewLayer", second);
  b.SwitchScene(second);
  WINE_CHECK(x.diffScene(b.C) == 1);
  WINE_CHECK(x.diffScene(b.C) == 0);

  Main* file = NewMain(b.arena);
  b.C->data.main = file;
  WINE_CHECK(x.diffMain(b.C) == 1);
  WINE_CHECK(x.diffMain(b.C) == 0);
}

WINE_CASE(ContextCacheWithoutWindowOrScreen) {
  ContextExports x;
  if (!x.Resolved()) return;
  ContextBuilder& b = KeptContext();
  b.C->wm.window = nullptr;
  b.C->wm.screen = nullptr;
  WINE_CHECK(x.diffScene(b.C) == 0);
  WINE_CHECK(x.diffScene(b.C) == 0);
  b.C->wm.window = b.window;
  b.C->wm.screen = b.screen;
  WINE_CHECK(x.diffScene(b.C) == -1);

  // A context with nothing in it: the calls return without touching host memory.
  ContextBuilder& empty = KeptContext();
  *empty.C = bContext{};
  WINE_CHECK(x.diffMain(empty.C) == 1);
  WINE_CHECK(x.diffScene(empty.C) == 0);
  WINE_CHECK(x.setMain(empty.C) == 1);  // a viewport region is still cached from b
}

WINE_CASE(ContextCacheViewportSearch) {
  ContextExports x;
  if (!x.Resolved()) return;
  ContextBuilder& b = KeptContext();
  b.screen->areabase = ListBase{nullptr, nullptr};
  ScrArea* noMain = b.AddArea(SPACE_VIEW3D, false);
  AddRegion(b.arena, noMain, kRegionTypeHeader);
  b.AddArea(SPACE_VIEW3D);
  WINE_CHECK(x.setMain(b.C) == 1);

  // Closed viewport: the unforced search trusts the cached region, the forced one keeps it.
  b.screen->areabase = ListBase{nullptr, nullptr};
  WINE_CHECK(x.rv3d(b.C, 0) == 1);
  WINE_CHECK(x.rv3d(b.C, 1) == 1);
}
