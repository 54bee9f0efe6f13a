/*
 * Projects stored 3D polylines into pixels of the cached region, packed in blocks of fixed size so
 * that a polyline's place follows from its index alone. The export runs the same projection over
 * the line list and the bent-line list, with 2 and 4 points per block. Count and colour follow the
 * coordinates, and are not written when coordinates are wanted but no viewport is cached.
 */
#include "host/view/画画_view.h"

#include <algorithm>
#include <cstring>

#include "foundation/KTR_define.h"
#include "foundation/string/KTR_string.h"
#include "host/global/BL_global.h"
#include "host/view/view3d.h"

namespace {
// Memory that already compares equal to 0 is not written; a NaN is replaced.
void ZeroPoint(float* out) {
  if (out[0] != 0.0f) out[0] = 0.0f;
  if (out[1] != 0.0f) out[1] = 0.0f;
}
}  // namespace

void 下上线画(const 卍线画& list, int32_t* count, float* coords, float* colour, int stride) {
  if (list.head.count >= 0 && !list.polylines.empty() && coords) {
    const 卍ContextCache& cache = ContextCacheG();
    if (!cache.region || !cache.view3D) {
      print(" 》》%s ,★ regionG 二二 ψ0\n", stride == 4 ? "下上乛画" : "下上线画");
      return;
    }
    // Every polyline writes into its own block of `stride` points, so the points written per
    // polyline stop at the stride, and a polyline shorter than the first is padded with zeros.
    const std::size_t k = std::min(list.polylines[0].size(), static_cast<std::size_t>(stride));
    // The stored count and the list's length may differ, so the smaller one limits the loop. The
    // test for count >= 0 above keeps this cast from wrapping to a huge number.
    const std::size_t n =
        std::min(static_cast<std::size_t>(list.head.count), list.polylines.size());
    for (std::size_t p = 0; p < n; ++p) {
      const 卍折线& line = list.polylines[p];
      float* block = coords + 2 * static_cast<std::size_t>(stride) * p;
      // A polyline whose first two points coincide counts as not drawn, and its whole block is
      // zeroed.
      const bool drawn = line.size() >= 2 && !(line[0] == line[1]);
      for (std::size_t j = 0; j < k; ++j) {
        float* out = block + 2 * j;
        if (drawn && j < line.size()) {
          const 卍Pixelf q = location_3d_to_region_2d(cache.region, cache.view3D, line[j]);
          out[0] = q.x;
          out[1] = q.y;
        } else {
          ZeroPoint(out);
        }
      }
    }
  }
  if (count) *count = list.head.count;
  if (colour) std::memcpy(colour, list.colour, sizeof list.colour);
}

SL_API void 下上画1丅一乛(int32_t i, int32_t*, float*, float*, int32_t* lineCounts,
                          float* lineCoords, float* lineColour, int32_t* bentCounts,
                          float* bentCoords, float* bentColour) {
  const char* name = __func__;
  SafeCallV(name, [&] {
    if (i < 0) {
      print(" 》》%s ,★ i= %d ＜ 0\n", name, i);
      return;
    }
    // Only the count pointers move by i; a null one stays null.
    下上线画(DrawListsG().线画, lineCounts ? lineCounts + i : nullptr, lineCoords, lineColour);
    下上乛画(DrawListsG().乛画, bentCounts ? bentCounts + i : nullptr, bentCoords, bentColour);
  });
}
