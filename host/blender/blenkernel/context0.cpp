/*
 * Walks the screen's linked area list, then each viewport's region list, and returns the first
 * match without changing either.
 */
#include "host/blender/blenkernel/context0.h"

namespace {
// Dereferences area unchecked, so callers must pass a non-null one.
ARegion* FindMainRegion(const ScrArea* area) {
  for (auto* region = static_cast<ARegion*>(area->regionbase.first); region; region = region->next)
    if (region->regiontype == RGN_TYPE_WINDOW) return region;
  return nullptr;
}
}  // namespace

ARegion* FindView3DMainRegion(const bScreen* screen) {
  if (!screen) return nullptr;
  for (auto* area = static_cast<ScrArea*>(screen->areabase.first); area; area = area->next) {
    if (area->spacetype != SPACE_VIEW3D) continue;
    if (ARegion* region = FindMainRegion(area)) return region;
  }
  return nullptr;
}
