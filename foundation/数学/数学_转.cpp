/*
 * Builds rotation matrices, reads the roll back out of them, completes bases from partial axes and
 * draws random numbers. A bone matrix bends +Y onto the bone's direction and then rolls about it;
 * reading the roll removes the roll-free matrix of the same direction and measures the turn that
 * is left. The random functions share one counter, added to the tick count at each seeding, which
 * lets draws within one millisecond start from different seeds.
 */
#include "foundation/数学/数学_转.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "foundation/string/KTR_string.h"
#include "foundation/win/win.h"

// The axis must have unit length, as it is not normalised here. A quarter turn about (0, 0, 1)
// gives m[0] = (0, 1, 0): x goes to y.
卍M3 AxisAngle(const 卍Vector& axis, float angle) {
  const float x = axis.x, y = axis.y, z = axis.z;
  const float c = fCos(angle), s = fSin(angle), t = 1.0f - c;
  卍M3 m;
  m[0] = {x * x * t + c, x * y * t + z * s, x * z * t - y * s};
  m[1] = {x * y * t - z * s, y * y * t + c, y * z * t + x * s};
  m[2] = {x * z * t + y * s, y * z * t - x * s, z * z * t + c};
  return m;
}

namespace {
// The rotation taking +Y onto the unit direction (x, y, z).
卍M3 BendMatrix(const 卍Vector& d) {
  const float x = d.x, y = d.y, z = d.z;
  // theta is 2 along +Y and falls to 0 along −Y, where dividing by it is no longer possible.
  const float theta = 1.0f + y;
  卍M3 b;
  if (theta > 1e-5f || ((x != 0.0f || z != 0.0f) && theta > 1e-9f)) {
    b[0][1] = -x;
    b[1][0] = x;
    b[1][1] = y;
    b[1][2] = z;
    b[2][1] = -z;
    if (theta > 1e-5f) {
      b[0][0] = 1.0f - x * x / theta;
      b[2][2] = 1.0f - z * z / theta;
      b[0][2] = b[2][0] = -x * z / theta;
    } else {
      // Nearly along −Y.
      const float q = x * x + z * z;
      b[0][0] = (x + z) * (x - z) / -q;
      b[2][2] = -b[0][0];
      b[0][2] = b[2][0] = 2.0f * x * z / q;
    }
    return b;
  }
  // Along −Y a half turn about Z is used: X and Y are negated, Z stays.
  b[0][0] = b[1][1] = -1.0f;
  return b;
}
}  // namespace

卍M3 BoneMatrix(const 卍Vector& direction, float roll) {
  const float length = Length(direction);
  // A zero direction stands for +Y, so with roll 0 the result is the identity.
  const 卍Vector d = length < kZeroLength ? 卍Vector{0, 1, 0} : direction / length;
  // The right factor acts first: bend, then roll about the bent axis.
  return AxisAngle(d, roll) * BendMatrix(d);
}

float m3_axis丶roll(const 卍M3& m, 卍Vector* direction) {
  if (direction != nullptr) *direction = m[1];
  卍M3 inverse;
  Invert(inverse, BoneMatrix(m[1], 0.0f));
  const 卍M3 local = inverse * m;
  // For a rotation m only a turn about Y is left, whose Z axis is (sin roll, 0, cos roll). The
  // roll comes back within −π … π.
  return fAtan2(local[2][0], local[2][2]);
}

namespace {
bool IsZeroAxis(const 卍Vector& v) {
  return std::fabs(v.x) < kZeroLength && std::fabs(v.y) < kZeroLength &&
         std::fabs(v.z) < kZeroLength;
}

// Axis i from the other two: x = y × z, y = z × x, z = x × y.
卍Vector CrossOfOthers(const 卍Vector axes[3], int i) {
  return Cross(axes[(i + 1) % 3], axes[(i + 2) % 3]);
}
}  // namespace

卍Basis m3巜XYZ(const 卍Vector* x, const 卍Vector* y, const 卍Vector* z, int rebuild,
                const float* lengthX, const float* lengthY, const float* lengthZ, bool* collinear) {
  static const char* const kCollinear[3] = {"!!! 两向量成一直线 X\n", "!!! 两向量成一直线 Y\n",
                                            "!!! 两向量成一直线 Z\n"};
  const 卍Vector* given[3] = {x, y, z};
  const float* lengths[3] = {lengthX, lengthY, lengthZ};
  卍Vector axes[3];
  bool normalise[3] = {false, false, false};
  for (int i = 0; i < 3; ++i)
    if (given[i] != nullptr) axes[i] = *given[i];
  if (collinear != nullptr) *collinear = false;
  // Derive a missing axis (the order z, y, x follows the cross products' dependencies).
  for (int i : {2, 1, 0}) {
    if (given[i] != nullptr) continue;
    axes[i] = CrossOfOthers(axes, i);
    // An axis still missing is zero at this point, so fewer than two given axes also end here. The
    // product is tested before normalising: two axes of length 0.0005 give at most 2.5e-7 and
    // count as collinear.
    if (IsZeroAxis(axes[i])) {
      print("%s", kCollinear[i]);
      if (collinear != nullptr) *collinear = true;
      return {};
    }
    normalise[i] = true;
  }
  // Replaces even a given axis: with x = (1, 0.2, 0) and the standard y and z, rebuild 0 gives x =
  // (1, 0, 0). Values outside 0 … 2 rebuild nothing.
  if (rebuild >= 0 && rebuild <= 2) {
    axes[rebuild] = CrossOfOthers(axes, rebuild);
    normalise[rebuild] = true;
  }
  卍Basis basis;
  for (int i = 0; i < 3; ++i) {
    // A given axis with no length that was not rebuilt keeps its own scale.
    if (lengths[i] != nullptr)
      axes[i] = Normalized(axes[i]) * *lengths[i];
    else if (normalise[i])
      Normalize(axes[i]);
    basis.m[i] = axes[i];
  }
  return basis;
}

卍M4 m3巜XYZ(const 卍Vector* x, const 卍Vector* y, const 卍Vector* z, int rebuild,
             const 卍Vector* position, const float* lengthX, const float* lengthY,
             const float* lengthZ) {
  bool collinear = false;
  const 卍Basis basis = m3巜XYZ(x, y, z, rebuild, lengthX, lengthY, lengthZ, &collinear);
  卍M4 r;
  // r is still the identity here; the position is dropped too.
  if (collinear) return r;
  for (int i = 0; i < 3; ++i) AsVector(r[i]) = basis.m[i];
  if (position != nullptr) AsVector(r[3]) = *position;
  return r;
}

namespace {
// The running counter added to the tick count at every seeding; it only grows (wrapping at 2^32).
uint32_t gRandomCounter = 0;

void SeedRandom() { std::srand(TickCount() + gRandomCounter); }
}  // namespace

int RandomInt(int lo, int hi, int excluded, int step) {
  if (lo > hi) std::swap(lo, hi);
  // Computed in 64 bits because the span of two ints can exceed an int.
  const long long range = static_cast<long long>(hi) - lo + 1;
  // With the only candidate excluded the loop below could never end.
  if (lo == hi && lo == excluded) return excluded;
  int value = 0;
  do {
    SeedRandom();
    // The counter must move inside the loop: a retry in the same millisecond with an unchanged
    // seed would draw the excluded value again.
    gRandomCounter += static_cast<uint32_t>(step);
    value = static_cast<int>(lo + std::rand() % range);
  } while (value == excluded);
  return value;
}

float RandomFloat(float a, float b, int slices, int step) {
  SeedRandom();
  if (a > b) std::swap(a, b);
  if (slices < 1) return a;
  const int k = RandomInt(0, slices, -1, 10000);
  gRandomCounter += static_cast<uint32_t>(step);
  // k runs from 0 to slices, so both ends can occur: −1 to 1 in 10 slices with k = 3 gives −0.4.
  return a + static_cast<float>(k) * (b - a) / static_cast<float>(slices);
}

// Components come from a grid of 0.2 steps; the vector is not normalised and can be zero.
卍Vector RandomVector(int step) {
  卍Vector v;
  for (int i = 0; i < 3; ++i) {
    v[i] = RandomFloat(-1.0f, 1.0f, 10, 10000);
    gRandomCounter += static_cast<uint32_t>(step);
  }
  return v;
}
