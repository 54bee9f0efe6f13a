// The resampling plan of the strands: how many cross-sections (samples) each strand gets,
// where they lie on it, how many face columns wide its strip is and whether the strip is closed
// into a tube.
#pragma once
#include <cstdint>

#include "foundation/数学/几何/KTR_数学贝兹3卍.h"
#include "hair/hair卍.h"

// Smooths a strand into smoothed: a curve through the points of 点在 with steps samples per
// span, then its length tables.
void 平滑毛(卍毛& strand, int32_t steps);
// The same with the curve built on the given working arc (one per thread).
void 平滑毛(卍毛& strand, int32_t steps, 卍贝兹弓& arc);

// The segment count a strand asks for before it is fitted to its points: the integer part of
// ratio * segFac * weightSeg + 0.3 with useSegWeight (product in single precision, the 0.3 added
// in double precision), of ratio * segFac without it; plus add. A product that is not a number
// counts as 0; results beyond the 32-bit range are held at its ends.
int32_t i毛段数(float ratio, int32_t segFac, float weightSeg, bool useSegWeight, int32_t add);

// Fits a segment count to the points a strand has: at least 2, at most available (so a strand
// with fewer than 2 points keeps that smaller count).
int32_t i限段数(int32_t segments, int32_t available);

// Column count of a strip: from the strip weight when it is above 0 (the entry of 1, 2, 3, 4
// that the weight picks, plus reduce), otherwise columns; raised to 1 when smaller.
int32_t i毛栋数(float weightStrip, int32_t reduce, int32_t columns);
