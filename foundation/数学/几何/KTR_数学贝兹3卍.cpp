/*
 * Turns a list of points into a sampled smooth curve that passes through them. 贝兹3 loads the
 * points into the arc's nodes, then slides a window of three neighbouring nodes along them; each
 * Triple sets handles from the angle at its middle node and fills one span of L点. The windows must
 * run in ascending order, because a span starts with the handle that the window before it left on
 * its first node. Two points give a straight segment.
 */
#include "foundation/数学/几何/KTR_数学贝兹3卍.h"

#include <cmath>
#include <cstdlib>

#include "foundation/string/KTR_string.h"

卍贝兹弓::~卍贝兹弓() { std::free(ψ贝点); }

bool 卍贝兹弓::乙(std::span<const 卍Vector> points) {
  const int32_t count = static_cast<int32_t>(points.size());
  if (count > i容量) {
    const size_t bytes = sizeof(卍贝兹点) * (static_cast<size_t>(count) + 10);
    void* grown = ψ贝点 == nullptr ? std::malloc(bytes) : std::realloc(ψ贝点, bytes);
    if (grown == nullptr) {
      ReportAssertion("", "◆", "ψ贝点 二二 nullptr", __LINE__, "卍贝兹弓::乙", __FILE__);
      return false;
    }
    // Stored only after the null check: a failed realloc leaves the old block valid, and ψ贝点 must
    // go on owning it.
    ψ贝点 = static_cast<卍贝兹点*>(grown);
    i容量 = count + 10;
  }
  isize = count;
  size一 = count - 1;
  for (int32_t i = 0; i < count; ++i) {
    ψ贝点[i] = 卍贝兹点{};
    ψ贝点[i].点 = points[i];
    ψ贝点[i].ξ = i;
  }
  return true;
}

卍贝兹点& 卍贝兹弓::operator[](int ξ) {
  卍贝兹点& dummy = dummy_;
  // Callers get a writable reference, so whatever an earlier bad index wrote here is wiped first.
  dummy.Reset();
  if (isize <= 0 || ψ贝点 == nullptr) {
    print("★★[]\t isize= %d,name=%s\n", isize, name);
    return dummy;
  }
  if (ξ < 0) {
    print("★★★[]卍贝兹2次越界:ξ ＜ 0 ,ξ = %d , name=%s\n", ξ, name);
    return dummy;
  }
  if (ξ > size一) {
    print("★★★[]卍贝兹2次越界:size一 ＜ ξ,ξ = %d\t,isize= %d,size一= %d, name=%s\n", ξ, isize,
          size一, name);
    return dummy;
  }
  return ψ贝点[ξ];
}

卍贝兹弓& 贝兹弓G() {
  static 卍贝兹弓 arc("贝兹弓G");
  return arc;
}

namespace {
constexpr float kπ = 3.1415927f;
constexpr float kHalfπ = 1.5707964f;

enum class Kind { kFirst, kMiddle, kLast };

// Samples first + 1 … first + steps of the straight segment from start to end.
void FillStraight(std::vector<卍Vector>& out, size_t first, int steps, const 卍Vector& start,
                  const 卍Vector& end) {
  for (int j = 1; j <= steps; ++j)
    out[first + j] = start + (static_cast<float>(j) / static_cast<float>(steps)) * (end - start);
}

// Samples first + 1 … first + steps of the cubic span from node x to node y.
void FillSpan(std::vector<卍Vector>& out, size_t first, int steps, const 卍贝兹点& x,
              const 卍贝兹点& y) {
  const 卍Vector p0 = x.点;
  const 卍Vector p1 = x.点 + x.出比 * x.右偏;
  // 左偏 already points from y back towards x, hence the plus sign for the incoming handle.
  const 卍Vector p2 = y.点 + y.入比 * y.左偏;
  const 卍Vector p3 = y.点;
  for (int j = 1; j <= steps; ++j) {
    const float t = static_cast<float>(j) / static_cast<float>(steps);
    const float u = 1.0f - t;
    out[first + j] =
        p0 * (u * u * u) + p1 * (3.0f * t * u * u) + p2 * (3.0f * t * t * u) + p3 * (t * t * t);
  }
}

// One triple (a, b, c) of nodes: sets the handles its kind calls for and fills its span.
void Triple(卍贝兹弓& arc, int a, int b, int c, Kind kind, int steps) {
  卍贝兹点& A = arc[a];
  卍贝兹点& B = arc[b];
  卍贝兹点& C = arc[c];
  // The span of this call: A to B, or B to C for the last kind.
  卍贝兹点& X = kind == Kind::kLast ? B : A;
  卍贝兹点& Y = kind == Kind::kLast ? C : B;
  // Node i sits at sample i · steps. With four steps, the middle window (1, 2, 3) starts at 4 and
  // writes samples 5 to 8.
  const size_t first = static_cast<size_t>(kind == Kind::kLast ? b : a) * steps;
  const 卍Vector toA = A.点 - B.点;
  const 卍Vector toC = C.点 - B.点;
  const float dA = Length(toA);
  const float dC = Length(toC);
  // A neighbour coincides with B, so there is no angle to measure. No handles are set here; a node
  // that has none yet keeps zero offsets, and a later span simply leaves it without a tangent.
  if (dA < kZeroLength || dC < kZeroLength) {
    FillStraight(arc.L点, first, steps, X.点, Y.点);
    return;
  }
  const float θ = fAcos(CosAngle(toA, toC));
  const float h = (kπ - θ) / 2.0f;
  const float k = h < kZeroLength ? 1.0f : fCos(h);
  const float f = (h / kHalfπ) * (h / kHalfπ);
  // On a straight run h = 0, k = 1 and f = 0, so lenA is dA / 6 and the doubled handle is a third
  // of the way. At a right angle h = π/4 and f = 0.25, giving about 0.31 dA. At a full reversal f
  // reaches 1 and the handles shrink to nothing.
  const float lenA = (dA / 2.0f) / (2.0f * k + 1.0f) * (1.0f - f);
  const float lenC = (dC / 2.0f) / (2.0f * k + 1.0f) * (1.0f - f);
  卍Vector tA;
  // The longer arm is cut to the shorter one's length, so the line joining the two ends is square
  // to the angle's bisector. That makes the tangent independent of how unevenly the points are
  // spaced; both branches orient tA towards A's side.
  if (dA > dC) {
    const 卍Vector p = B.点 + (dC / dA) * toA;
    tA = Normalized(p - C.点);
  } else {
    const 卍Vector p = B.点 + (dA / dC) * toC;
    tA = -Normalized(p - A.点);
  }
  const 卍Vector tC = -tA;
  // The last window repeats the nodes of the window before it, which has already set B's handles;
  // only the span B to C is left.
  if (kind != Kind::kLast) {
    B.左偏 = 2.0f * lenA * tA;
    B.右偏 = 2.0f * lenC * tC;
    B.左柄 = B.点 + B.左偏;
    B.右柄 = B.点 + B.右偏;
  }
  if (kind == Kind::kFirst) {
    // The end node has one neighbour and no angle, so its handle is built from B's, moved towards
    // A by the same handle length.
    A.右柄 = B.左柄 + 2.0f * lenA * Normalized(toA);
    A.右偏 = A.右柄 - A.点;
    A.左偏 = -A.右偏;
    A.左柄 = A.点 + A.左偏;
  }
  if (kind == Kind::kLast) {
    C.左柄 = B.右柄 + 2.0f * lenC * Normalized(toC);
    C.左偏 = C.左柄 - C.点;
    C.右偏 = -C.左偏;
    C.右柄 = C.点 + C.右偏;
  }
  FillSpan(arc.L点, first, steps, X, Y);
}
}  // namespace

void 贝兹3(int steps, std::span<const 卍Vector> points, std::vector<卍Vector>& samples,
           卍贝兹弓& arc) {
  const int n = static_cast<int>(points.size());
  if (n < 1) {
    ReportAssertion("★the node number to this start link is less than 1", "◆", "ii网点数 ＜ 1",
                    __LINE__, "贝兹3", __FILE__);
    return;
  }
  if (steps < 1) steps = 1;
  if (!arc.乙(points)) return;
  arc.L点.resize(static_cast<size_t>(n - 1) * steps + 1);
  arc.i出数 = static_cast<int32_t>(arc.L点.size());
  arc.L点[0] = arc[0].点;
  if (n == 2) {
    FillStraight(arc.L点, 0, steps, arc[0].点, arc[1].点);
  } else if (n >= 3) {
    Triple(arc, 0, 1, 2, Kind::kFirst, steps);
    for (int k = 2; k <= n - 2; ++k) Triple(arc, k - 1, k, k + 1, Kind::kMiddle, steps);
    Triple(arc, n - 3, n - 2, n - 1, Kind::kLast, steps);
  }
  // Written last, after the points were copied into the nodes, so points may view this same
  // vector.
  samples = arc.L点;
}
