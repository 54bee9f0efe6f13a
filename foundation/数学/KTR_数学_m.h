// 3×3 and 4×4 float matrices in the host's layout, and the quadratic solver.
#pragma once
#include <vector>

#include "foundation/数学/KTR_数学_v.h"

// A 3×3 matrix stored as three axis vectors: m[i][j] is component j of axis i, the layout of the
// host's float[3][3]. A bone matrix keeps the bone's X, Y (along the bone) and Z axes in m[0],
// m[1], m[2].
struct 卍M3 {
  卍Vector m[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};

  卍Vector& operator[](int i) { return m[i]; }
  const 卍Vector& operator[](int i) const { return m[i]; }
  friend bool operator==(const 卍M3&, const 卍M3&) = default;
};
static_assert(sizeof(卍M3) == 9 * sizeof(float));

// A 4×4 matrix in the host's float[4][4] layout: rows 0–2 are the axes, row 3 the position.
struct 卍M4 {
  float m[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};

  float* operator[](int i) { return m[i]; }
  const float* operator[](int i) const { return m[i]; }
};
static_assert(sizeof(卍M4) == 16 * sizeof(float));

// The host's float[3][3] or float[4][4] at p, viewed in place.
inline 卍M3& AsM3(float* p) { return *reinterpret_cast<卍M3*>(p); }
inline const 卍M3& AsM3(const float* p) { return *reinterpret_cast<const 卍M3*>(p); }
inline 卍M4& AsM4(float* p) { return *reinterpret_cast<卍M4*>(p); }
inline const 卍M4& AsM4(const float* p) { return *reinterpret_cast<const 卍M4*>(p); }

// (A·B)[c][r] = Σk A[k][r] · B[c][k]: B applied first, then A.
卍M3 operator*(const 卍M3& a, const 卍M3& b);
// Cofactor expansion along the first axis.
float Determinant(const 卍M3& m);
卍M3 Adjugate(const 卍M3& m);
// out = adjugate of m divided by the determinant. A determinant of exactly 0 leaves out as the
// adjugate and returns false.
bool Invert(卍M3& out, const 卍M3& m);

// Point with translation: p.x·M[0] + p.y·M[1] + p.z·M[2] + M[3].
卍Vector TransformPoint(const 卍M4& m, const 卍Vector& p);
// Inverse of an affine 4×4 (axes and position, last column 0, 0, 0, 1). A singular axis block
// gives the identity.
卍M4 InvertAffine(const 卍M4& m);

// Roots of a·t² + b·t + c = 0 in double precision into roots[0] and roots[1] (the list is sized to
// two entries when shorter). D = b² − 4ac: D > 0 gives (−b + √D)/2a and (−b − √D)/2a; otherwise
// both are −b/2a, with the imaginary part √(−D)/2a as the second value when D ≤ −1e-6.
void 解二次(double a, double b, double c, std::vector<double>& roots);
