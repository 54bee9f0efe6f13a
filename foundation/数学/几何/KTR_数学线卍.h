// Polylines with arc-length tables and equal-spacing resampling.
#pragma once
#include <vector>

#include "foundation/数学/KTR_数学_v.h"

// A polyline of n points and its length tables, built on demand by 集一一段.
class 卍点在线 {
 public:
  std::vector<卍Vector> Lv;     // the points
  float f总长 = 0.0f;           // sum of the segment lengths
  float f间距 = 0.0f;           // spacing of the last resampling
  std::vector<float> L冖长;     // [i], i ≥ 1: arc length from point 0 to point i
  std::vector<float> L每段实;   // [i], i ≥ 1: length from point i − 1 to point i
  std::vector<卍Vector> L段向;  // [i − 1]: point i − 1 minus point i (backwards)
  bool b已集 = false;           // the tables match the points

  // Replaces the points by a copy of Lt (the tables must be built again). An empty list is
  // reported and changes nothing.
  void 乙(const std::vector<卍Vector>& Lt);
};

// Builds the length tables. Given segment vectors (point i − 1 minus point i) are copied and
// their lengths used; entries the list lacks are computed from the points.
void 集一一段(卍点在线& line, const std::vector<卍Vector>* segments = nullptr);

// Resamples the polyline into samples at equal arc length: samples' current size m is the number
// wanted (an empty vector is first sized to the point count); the first sample is the first
// point and the last the last point. With reload the polyline first takes samples as its points.
// segments, when given, go to 集一一段 if the tables are not built yet.
void 点在线(卍点在线& line, std::vector<卍Vector>& samples, bool reload = false,
            const std::vector<卍Vector>* segments = nullptr);
