/*
 * Calls one export with an otherwise empty context, then with null; both return 1 and the window
 * manager gains no properties.
 */
#include "builders/host_arena.h"
#include "exports.h"
#include "wine/wine_check.h"

WINE_CASE(WeightTableEmptyReturnsOne) {
  auto write = Fn<int32_t(bContext*)>("凸写权wm");
  WINE_CHECK(write);
  if (!write) return;
  HostArena arena;
  auto* C = arena.New<bContext>();
  auto* wm = arena.New<wmWindowManager>();
  C->wm.manager = wm;
  WINE_CHECK(write(C) == 1);
  WINE_CHECK(wm->id.properties == nullptr);
  WINE_CHECK(write(nullptr) == 1);
}
