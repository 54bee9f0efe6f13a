/*
 * Multiplies and inverts matrices made of axis vectors, and solves quadratics. The 3×3 inverse
 * comes from the adjugate and the determinant; the affine 4×4 inverse reuses it for the axis block
 * and then derives the position from that result. Only a determinant of exactly 0 counts as
 * singular.
 */
#include "foundation/数学/KTR_数学_m.h"

#include <cmath>

卍M3 operator*(const 卍M3& a, const 卍M3& b) {
  卍M3 r;
  for (int c = 0; c < 3; ++c)
    for (int row = 0; row < 3; ++row)
      r[c][row] = a[0][row] * b[c][0] + a[1][row] * b[c][1] + a[2][row] * b[c][2];
  return r;
}

float Determinant(const 卍M3& m) {
  return m[0][0] * (m[1][1] * m[2][2] - m[1][2] * m[2][1]) -
         m[0][1] * (m[1][0] * m[2][2] - m[1][2] * m[2][0]) +
         m[0][2] * (m[1][0] * m[2][1] - m[1][1] * m[2][0]);
}

卍M3 Adjugate(const 卍M3& m) {
  卍M3 r;
  r[0][0] = m[1][1] * m[2][2] - m[1][2] * m[2][1];
  r[0][1] = -m[0][1] * m[2][2] + m[0][2] * m[2][1];
  r[0][2] = m[0][1] * m[1][2] - m[0][2] * m[1][1];
  r[1][0] = -m[1][0] * m[2][2] + m[1][2] * m[2][0];
  r[1][1] = m[0][0] * m[2][2] - m[0][2] * m[2][0];
  r[1][2] = -m[0][0] * m[1][2] + m[0][2] * m[1][0];
  r[2][0] = m[1][0] * m[2][1] - m[1][1] * m[2][0];
  r[2][1] = -m[0][0] * m[2][1] + m[0][1] * m[2][0];
  r[2][2] = m[0][0] * m[1][1] - m[0][1] * m[1][0];
  return r;
}

bool Invert(卍M3& out, const 卍M3& m) {
  const float det = Determinant(m);
  // The determinant is already taken and Adjugate builds a separate result, so out and m may be
  // the same matrix.
  out = Adjugate(m);
  if (det == 0.0f) return false;
  for (卍Vector& axis : out.m) {
    axis.x /= det;
    axis.y /= det;
    axis.z /= det;
  }
  return true;
}

卍Vector TransformPoint(const 卍M4& m, const 卍Vector& p) {
  卍Vector r;
  for (int j = 0; j < 3; ++j) r[j] = p.x * m[0][j] + p.y * m[1][j] + p.z * m[2][j] + m[3][j];
  return r;
}

卍M4 InvertAffine(const 卍M4& m) {
  卍M3 axes;
  for (int i = 0; i < 3; ++i) axes[i] = AsVector(m[i]);
  卍M3 inverse;
  卍M4 r;
  if (!Invert(inverse, axes)) return r;
  const 卍Vector position = AsVector(m[3]);
  for (int i = 0; i < 3; ++i) AsVector(r[i]) = inverse[i];
  // Undoing p·A + t gives p·A⁻¹ − t·A⁻¹, so the new position is the old one sent through the
  // inverse axes and negated. Axes scaled by 2 with position (4, 0, 0) give (−2, 0, 0).
  for (int j = 0; j < 3; ++j)
    r[3][j] =
        -(position.x * inverse[0][j] + position.y * inverse[1][j] + position.z * inverse[2][j]);
  return r;
}

void 解二次(double a, double b, double c, std::vector<double>& roots) {
  if (roots.size() < 2) roots.resize(2);
  if (a == 0.0) {
    // Not a quadratic: the linear root, or 0 when there is none.
    roots[0] = roots[1] = (b == 0.0) ? 0.0 : -c / b;
    return;
  }
  const double d = b * b - 4.0 * a * c;
  // For 1, −3, 2 D is 1 and the roots are 2, then 1. With a negative a the smaller root comes
  // first.
  if (d > 0.0) {
    const double root = std::sqrt(d);
    roots[0] = (-b + root) / (2.0 * a);
    roots[1] = (-b - root) / (2.0 * a);
    return;
  }
  roots[0] = roots[1] = -b / (2.0 * a);
  // A D just below 0 is treated as a double root. For 1, 2, 5 D is −16, which gives −1 and the
  // imaginary part 2.
  if (d <= -1e-6) roots[1] = std::sqrt(-d) / (2.0 * a);
}
