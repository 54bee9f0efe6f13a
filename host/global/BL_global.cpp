#include "host/global/BL_global.h"

bContext* cachedC = nullptr;
Main* cachedMain = nullptr;
Scene* cachedScene = nullptr;
wmWindow* cachedWindow = nullptr;
ViewLayer* cachedViewLayer = nullptr;
ARegion* cachedRegion = nullptr;
RegionView3D* cachedView3D = nullptr;

void ResetContextCache() {
  cachedC = nullptr;
  cachedMain = nullptr;
  cachedScene = nullptr;
  cachedWindow = nullptr;
  cachedViewLayer = nullptr;
  cachedRegion = nullptr;
  cachedView3D = nullptr;
}
