// The context cache: the host pointers that many exports need beyond the one address they are
// given. Filled from the bContext that the script layer passes to SetMain, iDiffMain, iDiffScene
// and b凷rv3d (host/blender/blenkernel/context0.cpp); read by every area that needs the file,
// the scene, the window or the 3D viewport.
//
// All pointers belong to Blender and are never freed here. All are null at load; a filling
// export only ever overwrites them, so a pointer stays cached (and may dangle after Blender
// frees the structure) until the script layer refreshes the cache with a live context.
#pragma once
#include "host/blender/BL_DNA.h"

struct 卍ContextCache {
  bContext* C = nullptr;           // the context last passed to a filling export
  Main* main = nullptr;            // bContext data.main
  Scene* scene = nullptr;          // bContext data.scene
  wmWindow* window = nullptr;      // bContext wm.window
  ViewLayer* viewLayer = nullptr;  // the scene's layer named by the window's view_layer_name
  ARegion* region = nullptr;       // main region of the first 3D viewport of the screen
  RegionView3D* view3D = nullptr;  // that region's regiondata
};

// The one context cache of the library, from load to unload.
卍ContextCache& ContextCacheG();

// Returns every cached pointer to null, the state at load. The library itself never clears the
// cache; tests call this to start from a freshly loaded library.
void ResetContextCache();
