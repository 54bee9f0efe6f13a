// Projection of the overlay line lists into region pixels, on the region and view that the
// context cache holds, and the export that projects the library-lifetime line and bent-line
// lists.
#pragma once
#include <cstdint>

#include "foundation/画画/画画.h"

// Region coordinates of the first points of every polyline of `list` (stride points per polyline,
// two floats per point) into coords, then the list's count and colour (see exports.h).
void 下上线画(const 卍线画& list, int32_t* count, float* coords, float* colour, int stride = 2);
inline void 下上乛画(const 卍线画& list, int32_t* count, float* coords, float* colour) {
  下上线画(list, count, coords, colour, 4);
}
