// Polylines with arc-length tables and equal-spacing resampling.
#pragma once
#include <span>
#include <vector>

#include "foundation/数学/KTR_数学_v.h"

// The length table's entry for point i of a polyline (entry 0 is all zero).
struct 卍线段 {
  float 冖长 = 0.0f;    // arc length from point 0 to point i
  float 每段实 = 0.0f;  // length from point i − 1 to point i
  卍Vector 段向{};      // point i − 1 minus point i (backwards)

  bool operator==(const 卍线段&) const = default;
};

// A polyline of n points and its length table (one entry per point, in one list), built on
// demand by 集一一段.
class 卍点在线 {
 public:
  std::vector<卍Vector> Lv;  // the points
  float f总长 = 0.0f;        // sum of the segment lengths
  float f间距 = 0.0f;        // spacing of the last resampling
  std::vector<卍线段> L段;   // [i]: the segment that ends at point i
  bool b已集 = false;        // the table matches the points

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
// The same into a list of fixed size m; an empty list gets nothing (the tables are still built).
void 点在线(卍点在线& line, std::span<卍Vector> samples);

// The console line of a length table over fewer than two points (n of them), which 集一一段
// prints.
void Print短线(size_t n);
