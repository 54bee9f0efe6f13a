/*
 * Vector arithmetic that treats lengths below kZeroLength as zero instead of dividing by them,
 * plus an index search over number lists. The normals, and CosAngle when asked, go through
 * Normalize, so degenerate edges give a zero vector.
 */
#include "foundation/数学/KTR_数学_v.h"

#include <algorithm>
#include <cmath>

#include "foundation/string/KTR_string.h"

卍Vector& 卍Vector::operator/=(float f) {
  if (std::fabs(f) < kZeroLength) {
    print("★★ Ξ(v,f) :f= 0 \n");
    *this = {};
    return *this;
  }
  x /= f;
  y /= f;
  z /= f;
  return *this;
}

float Normalize(卍Vector& v) {
  const float length = Length(v);
  if (length < kZeroLength) {
    v = {};
    // The measured length goes back, so it can be nonzero although v is now zero.
    return length;
  }
  const float inverse = 1.0f / length;
  if (inverse != 1.0f) v *= inverse;
  return length;
}

卍Vector Normalized(卍Vector v) {
  Normalize(v);
  return v;
}

float CosAngle(卍Vector a, 卍Vector b, bool normalizeA, bool normalizeB) {
  if (normalizeA) Normalize(a);
  if (normalizeB) Normalize(b);
  // Rounding can put the product of two unit vectors at 1.0000001, where an arc cosine is not a
  // number. A vector normalised to zero gives 0, as a right angle does.
  return std::clamp(Dot(a, b), -1.0f, 1.0f);
}

卍Vector EdgeNormal(const 卍Vector& a, const 卍Vector& b, const 卍Vector& c, const 卍Vector& d) {
  return Normalized(Cross(a - c, b - d));
}

卍Vector PolygonNormal(const 卍Vector* corners, int n) {
  if (corners == nullptr || n < 3) return {};
  if (n == 3) return Normalized(Cross(corners[0] - corners[1], corners[1] - corners[2]));
  return EdgeNormal(corners[0], corners[1], corners[2], corners[3]);
}

namespace {
template <class T>
int IndexOfLargest(const std::vector<T>& list, int n) {
  const int count = std::min<long long>(std::max(n, 0), static_cast<long long>(list.size()));
  // A single entry wins even at −20000000, which the loop below would answer with −1.
  if (count == 1) return 0;
  int best = -1;
  T largest = static_cast<T>(-10000000);
  for (int i = 0; i < count; ++i) {
    if (list[i] > largest) {
      largest = list[i];
      best = i;
    }
  }
  return best;
}
}  // namespace

int ξ最大(const std::vector<int>& list, int n) { return IndexOfLargest(list, n); }
int ξ最大(const std::vector<float>& list, int n) { return IndexOfLargest(list, n); }
