// Three-float vectors: the coordinates of vertices, hair keys and bones.
#pragma once
#include <cmath>
#include <cstddef>
#include <type_traits>
#include <vector>

// Float trigonometry with the same bits on every platform: the run-time libraries' float
// functions differ in their last bit, their double functions rounded to float agree.
inline float fCos(float x) { return static_cast<float>(std::cos(static_cast<double>(x))); }
inline float fSin(float x) { return static_cast<float>(std::sin(static_cast<double>(x))); }
inline float fTan(float x) { return static_cast<float>(std::tan(static_cast<double>(x))); }
inline float fAcos(float x) { return static_cast<float>(std::acos(static_cast<double>(x))); }
inline float fAtan(float x) { return static_cast<float>(std::atan(static_cast<double>(x))); }
inline float fAtan2(float y, float x) {
  return static_cast<float>(std::atan2(static_cast<double>(y), static_cast<double>(x)));
}
inline float fPow(float x, float y) {
  return static_cast<float>(std::pow(static_cast<double>(x), static_cast<double>(y)));
}

// Below this length a vector counts as zero.
inline constexpr float kZeroLength = 1e-6f;

// Three 32-bit floats x, y, z (also by index 0, 1, 2). Laid out as the host's float[3], so a
// host coordinate can be viewed in place with AsVector.
struct 卍Vector {
  float x = 0.0f;
  float y = 0.0f;
  float z = 0.0f;

  // Index 0 is x, 1 is y, anything else is z.
  float& operator[](int i) { return i == 0 ? x : (i == 1 ? y : z); }
  float operator[](int i) const { return i == 0 ? x : (i == 1 ? y : z); }

  卍Vector& operator+=(const 卍Vector& o) {
    x += o.x;
    y += o.y;
    z += o.z;
    return *this;
  }
  卍Vector& operator-=(const 卍Vector& o) {
    x -= o.x;
    y -= o.y;
    z -= o.z;
    return *this;
  }
  template <class T>
  requires std::is_arithmetic_v<T> 卍Vector& operator*=(T s) {
    const float f = static_cast<float>(s);
    x *= f;
    y *= f;
    z *= f;
    return *this;
  }
  // Division by a scalar below 1e-6 in magnitude gives the zero vector and a debug line.
  卍Vector& operator/=(float f);

  friend bool operator==(const 卍Vector&, const 卍Vector&) = default;
};
static_assert(sizeof(卍Vector) == 3 * sizeof(float));
static_assert(std::is_standard_layout_v<卍Vector> && std::is_trivially_copyable_v<卍Vector>);

// The host's float[3] at p, viewed as a vector (no copy).
inline 卍Vector& AsVector(float* p) { return *reinterpret_cast<卍Vector*>(p); }
inline const 卍Vector& AsVector(const float* p) { return *reinterpret_cast<const 卍Vector*>(p); }

inline 卍Vector operator+(卍Vector a, const 卍Vector& b) { return a += b; }
inline 卍Vector operator-(卍Vector a, const 卍Vector& b) { return a -= b; }
inline 卍Vector operator-(const 卍Vector& a) { return {-a.x, -a.y, -a.z}; }
template <class T>
requires std::is_arithmetic_v<T>
inline 卍Vector operator*(卍Vector a, T s) { return a *= s; }
template <class T>
requires std::is_arithmetic_v<T>
inline 卍Vector operator*(T s, 卍Vector a) { return a *= s; }
inline 卍Vector operator/(卍Vector a, float f) { return a /= f; }

inline float Dot(const 卍Vector& a, const 卍Vector& b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
inline 卍Vector Cross(const 卍Vector& a, const 卍Vector& b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline float Length(const 卍Vector& v) { return std::sqrt(Dot(v, v)); }

// Normalises in place: shorter than 1e-6 becomes zero; otherwise each component is multiplied
// by 1/length (left alone when 1/length is exactly 1). Returns the length.
float Normalize(卍Vector& v);
// The normalised copy of v.
卍Vector Normalized(卍Vector v);

// Cosine of the angle between a and b, each normalised first when asked, clamped to −1 … 1.
float CosAngle(卍Vector a, 卍Vector b, bool normalizeA = true, bool normalizeB = true);

// Normal of two edges a–c and b–d: normalise((a − c) × (b − d)).
卍Vector EdgeNormal(const 卍Vector& a, const 卍Vector& b, const 卍Vector& c, const 卍Vector& d);
// Polygon normal of n corners: four or more use the diagonals a–c and b–d, three use
// (a − b) × (b − c); fewer than three give the zero vector.
卍Vector PolygonNormal(const 卍Vector* corners, int n);

// Index of the first largest entry among the first min(n, size) entries (ties keep the earlier
// index); 0 when only one entry is considered; −1 when none exceeds −10000000.
int ξ最大(const std::vector<int>& list, int n);
int ξ最大(const std::vector<float>& list, int n);
