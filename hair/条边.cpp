#include "hair/条边.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <vector>

#include "foundation/parallel/parallel.h"

namespace {

// Faces per segment: one per column, and the closing face of a tube.
int32_t FacesPerSegment(const 卍条位& s) {
  return s.columns == 1 ? 1 : s.columns + (s.closed ? 1 : 0);
}

// The edges a strip adds: its first segment adds every edge of its faces (3c + 1, two more with
// the closing face), every later one all but the lower edges (2c + 1, one more when closed).
int64_t StripEdgeCount(const 卍条位& s) {
  const int64_t c = s.columns, closing = s.closed ? 1 : 0;
  return 3 * c + 1 + 2 * closing + static_cast<int64_t>(s.samples - 2) * (2 * c + 1 + closing);
}

// Whether the strips cover the faces of m as the writer expects; start[i] is then the first edge
// of strip i and start.back() the number of edges.
bool LayoutFits(const 卍网列& m, std::span<const 卍条位> strips, std::vector<int32_t>& start) {
  if (m.stride != kStripFaceCorners) return false;
  start.resize(strips.size() + 1);
  int64_t face = 0, vertexEnd = 0, edges = 0;
  for (size_t i = 0; i < strips.size(); ++i) {
    const 卍条位& s = strips[i];
    if (s.columns < 1 || s.columns > 4 || s.samples < 2 || (s.closed && s.columns < 2) ||
        s.face != face || s.vertex < vertexEnd)
      return false;
    face += static_cast<int64_t>(s.samples - 1) * FacesPerSegment(s);
    vertexEnd = s.vertex + static_cast<int64_t>(s.columns + 1) * s.samples;
    start[i] = static_cast<int32_t>(edges);
    edges += StripEdgeCount(s);
    if (face > INT_MAX || vertexEnd > INT_MAX || edges > INT_MAX) return false;
  }
  start.back() = static_cast<int32_t>(edges);
  return m.corners.size() == static_cast<size_t>(face) * kStripFaceCorners;
}

// Writes the edges of strip s numbered from e, as the single walk over every face numbers them.
// Per segment, between cross-sections p and q: lower[j] and upper[j] are the edges of face j on p
// and on q, side[a] the edge from p + a to q + a; the lower edges are the upper ones of the
// segment before. False when a face is neither as built nor reversed, or the strip would not
// number exactly the edges [e, end).
bool WriteStrip(卍网列& m, const 卍条位& s, int32_t e, int32_t end) {
  const int32_t c = s.columns, width = c + 1, k = FacesPerSegment(s);
  const size_t first = static_cast<size_t>(s.face) * kStripFaceCorners;
  const int32_t* face = m.corners.data() + first;
  int32_t* faceEdges = m.cornerEdges.data() + first;
  边对* edges = m.edges.data();
  int32_t lower[5] = {-1, -1, -1, -1, -1};
  for (int32_t segment = 1; segment < s.samples; ++segment) {
    const int32_t p = s.vertex + (segment - 1) * width, q = p + width;
    int32_t upper[5] = {-1, -1, -1, -1, -1}, side[5] = {-1, -1, -1, -1, -1};
    for (int32_t j = 0; j < k; ++j) {
      // Column face j, or the closing face from the right edge back to the left edge.
      const int32_t a = j < c ? j : c, b = j < c ? j + 1 : 0;
      int32_t* slot[4];
      if (face[0] == p + a && face[1] == p + b && face[2] == q + b && face[3] == q + a) {
        slot[0] = &lower[j];
        slot[2] = &upper[j];
      } else if (face[0] == q + a && face[1] == q + b && face[2] == p + b && face[3] == p + a) {
        slot[0] = &upper[j];
        slot[2] = &lower[j];
      } else {
        return false;
      }
      slot[1] = &side[b];
      slot[3] = &side[a];
      for (int32_t i = 0; i < kStripFaceCorners; ++i) {
        int32_t& edge = *slot[i];
        if (edge < 0) {
          if (e == end) return false;
          edge = e++;
          edges[edge] = {face[i], face[(i + 1) % kStripFaceCorners]};
        }
        faceEdges[i] = edge;
      }
      face += kStripFaceCorners;
      faceEdges += kStripFaceCorners;
    }
    for (int32_t j = 0; j < k; ++j) lower[j] = upper[j];
  }
  return e == end;
}

// Strips per chunk of the parallel write.
constexpr int64_t kStripGrain = 512;

}  // namespace

bool 写条边(卍网列& m, std::span<const 卍条位> strips) {
  std::vector<int32_t> start;
  if (!LayoutFits(m, strips, start)) {
    DeriveEdges(m);
    return false;
  }
  m.edges.resize(static_cast<size_t>(start.back()));
  m.cornerEdges.resize(m.corners.size());
  std::atomic<bool> fits{true};
  sl::ParallelFor(static_cast<int64_t>(strips.size()), kStripGrain,
                  [&](int64_t begin, int64_t end) {
                    for (int64_t i = begin; i < end && fits.load(std::memory_order_relaxed); ++i) {
                      const auto at = static_cast<size_t>(i);
                      if (!WriteStrip(m, strips[at], start[at], start[at + 1]))
                        fits.store(false, std::memory_order_relaxed);
                    }
                  });
  if (fits.load()) return true;
  DeriveEdges(m);
  return false;
}
