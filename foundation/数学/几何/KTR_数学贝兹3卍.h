// Smooth interpolating curves through a list of points: cubic Bézier spans whose handles follow
// the angle at each point.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/数学/KTR_数学_v.h"

// One node of a bezier arc; handles are absolute, offsets are handle minus position.
struct 卍贝兹点 {
  int32_t ξ = -1;
  卍Vector 点;
  卍Vector 左柄;
  卍Vector 右柄;
  卍Vector 左偏;
  卍Vector 右偏;
  float 入比 = 1.0f;  // scale of the left offset when a span ends here
  float 出比 = 1.0f;  // scale of the right offset when a span starts here
  int32_t 保留 = 0;

  void Reset() { *this = 卍贝兹点{}; }
};

// The working arc of 贝兹3: its node array and samples only grow, so one arc serves any number of
// calls without allocating again. One arc serves one call at a time.
class 卍贝兹弓 {
 public:
  explicit 卍贝兹弓(const char* name) : name(name) {}
  卍贝兹弓(const 卍贝兹弓&) = delete;
  卍贝兹弓& operator=(const 卍贝兹弓&) = delete;
  ~卍贝兹弓();

  // Loads the points as nodes 0 … n − 1, every node reset first. False when the node array
  // cannot grow (reported; nothing changes).
  bool 乙(std::span<const 卍Vector> points);

  // Node ξ; an index outside 0 … size一, or an arc without nodes, prints its message and yields
  // the arc's own dummy node (reset each time) instead.
  卍贝兹点& operator[](int ξ);

  const char* const name;
  int32_t isize = 0;
  int32_t size一 = -1;
  int32_t i出数 = 0;  // samples of the last build
  int32_t i容量 = 0;  // nodes allocated
  卍贝兹点* ψ贝点 = nullptr;
  std::vector<卍Vector> L点;  // samples of the last build

 private:
  卍贝兹点 dummy_;
};

// The library's own arc, which 贝兹3 works on unless the caller gives one.
卍贝兹弓& 贝兹弓G();

// Samples a smooth curve through points, steps samples per span: 1 sample for one point,
// (n − 1) · steps + 1 otherwise (the first and last on the end points). Fewer than one point is
// reported and leaves samples unchanged; steps below 1 count as 1. Every sample comes from this
// call's points, whichever arc it works on: calls side by side each give their own arc.
void 贝兹3(int steps, std::span<const 卍Vector> points, std::vector<卍Vector>& samples,
           卍贝兹弓& arc = 贝兹弓G());
inline void 贝兹3(int steps, const std::vector<卍Vector>& points, std::vector<卍Vector>& samples,
                  卍贝兹弓& arc = 贝兹弓G()) {
  贝兹3(steps, std::span<const 卍Vector>(points), samples, arc);
}
