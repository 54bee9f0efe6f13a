/*
 * Copies pointers out of a passed bContext into the one shared cache, at three strengths: an
 * unconditional fill that keeps old values where the context has none, and two refreshes that
 * first compare the file or the scene with what is cached. All three end up in the same viewport
 * search, which can also be called alone. The results are int32_t codes, with 0 for a null
 * context.
 */
#include "host/blender/blenkernel/context_MY.h"

#include "foundation/KTR_define.h"
#include "foundation/string/KTR_string.h"
#include "host/blender/blenkernel/scene0.h"

namespace {
template <class T>
void SetIfDifferent(T*& cached, T* value) {
  if (cached != value) cached = value;
}

// A null value leaves the earlier pointer in place, even one taken from another context.
template <class T>
void SetIfNonNull(T*& cached, T* value) {
  if (value) cached = value;
}

// Callers that expect a valid context report a null one and give their neutral value.
bool ReportNullContext(const char* function, int line) {
  ReportAssertion("", "◆", "C==ψ0", line, function, __FILE__);
  return false;
}

int32_t FindAndCacheViewport(bContext* C, bool force) {
  卍ContextCache& cache = ContextCacheG();
  print("《 《 《  %s ,b已冄Π=%d \n", "b凷rv3d", force ? 1 : 0);
  if (!C) {
    ReportAssertion("", "◆", "C==ψ0", 65, "b凷rv3d", __FILE__);
    return 0;
  }
  bScreen* screen = CTX_wm_screen(C);
  // Unforced, a call with the cached context and a cached region skips the search and returns 1.
  if (screen && (force || (!cache.region && !cache.view3D) || C != cache.C)) {
    SetIfNonNull(cache.window, CTX_wm_window(C));
    if (ARegion* region = FindView3DMainRegion(screen)) {
      SetIfDifferent(cache.region, region);
      if (region->regiondata)
        SetIfDifferent(cache.view3D, static_cast<RegionView3D*>(region->regiondata));
      return 1;
    }
    SetIfDifferent(cache.C, C);
  }
  // A search that finds nothing does not clear region, so an earlier one still gives 1.
  if (!cache.region) {
    print(" 》》%s ,★ regionG 二二 ψ0\n", "b凷rv3d");
    return 0;
  }
  return 1;
}

int32_t CacheContext(bContext* C) {
  卍ContextCache& cache = ContextCacheG();
  print("《 《 《  %s \n", "SetMain");
  if (!C) return ReportNullContext("SetMain", __LINE__);
  SetIfDifferent(cache.C, C);
  SetIfNonNull(cache.main, CTX_data_main(C));
  SetIfNonNull(cache.scene, CTX_data_scene(C));
  SetIfNonNull(cache.window, CTX_wm_window(C));
  // Must follow the window and scene updates, since the layer is looked up from the cached pair.
  SetIfNonNull(cache.viewLayer, view_layer巜C(cache.window, cache.scene));
  // Forced because cache.C already equals C here, which would otherwise suppress the search.
  return FindAndCacheViewport(C, true);
}

int32_t RefreshWhenFileDiffers(bContext* C) {
  卍ContextCache& cache = ContextCacheG();
  if (!C) return ReportNullContext("iDiffMain", __LINE__);
  if (CTX_data_main(C) == cache.main && C == cache.C) return 0;
  // Plain assignment: unlike in CacheContext, null members replace the cached ones.
  cache.main = CTX_data_main(C);
  cache.scene = CTX_data_scene(C);
  cache.window = CTX_wm_window(C);
  cache.viewLayer = CTX_data_view_layer2(cache.window, cache.scene);
  FindAndCacheViewport(C, true);
  cache.C = C;
  return 1;
}

int32_t RefreshWhenSceneDiffers(bContext* C) {
  卍ContextCache& cache = ContextCacheG();
  if (!C) return ReportNullContext("iDiffScene", __LINE__);
  Scene* scene = CTX_data_scene(C);
  // With an empty cache the first call normally returns -1, a repeat 0, and a changed scene in the
  // same context 1.
  if (cache.scene && C == cache.C) {
    if (!scene || scene == cache.scene) return 0;
    cache.scene = scene;
    FindAndCacheViewport(C, true);
    cache.main = CTX_data_main(C);
    cache.window = CTX_wm_window(C);
    cache.viewLayer = view_layer巜C(cache.window, cache.scene);
    cache.C = C;
    return 1;
  }
  cache.scene = scene;
  FindAndCacheViewport(C, true);
  cache.main = CTX_data_main(C);
  cache.window = CTX_wm_window(C);
  // Without a window no layer can be looked up; viewLayer keeps its earlier value.
  if (!cache.window) return 0;
  cache.viewLayer = CTX_data_view_layer2(cache.window, cache.scene);
  cache.C = C;
  return -1;
}
}  // namespace

SL_API int32_t SetMain(bContext* C) {
  return SafeCall(__func__, int32_t{0}, [&] { return CacheContext(C); });
}

SL_API int32_t iDiffMain(bContext* C) {
  return SafeCall(__func__, int32_t{0}, [&] { return RefreshWhenFileDiffers(C); });
}

SL_API int32_t iDiffScene(bContext* C) {
  return SafeCall(__func__, int32_t{0}, [&] { return RefreshWhenSceneDiffers(C); });
}

SL_API int32_t b凷rv3d(bContext* C, sl_byte force) {
  return SafeCall(__func__, int32_t{0}, [&] { return FindAndCacheViewport(C, force != 0); });
}
