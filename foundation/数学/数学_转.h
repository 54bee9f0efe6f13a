// Rotations and bone rolls: axis–angle, the matrix of a bone from its direction and roll, the
// roll of a bone matrix and orthonormal bases from given axes.
#pragma once
#include "foundation/数学/KTR_数学_m.h"

// Rotation by angle (radians) about a unit axis.
卍M3 AxisAngle(const 卍Vector& axis, float angle);

// The matrix of a bone pointing along direction (any length) with the given roll. A direction
// shorter than 1e-6 is taken as +Y, so the result is the roll about Y.
卍M3 BoneMatrix(const 卍Vector& direction, float roll);

// Roll (radians) of bone matrix m; its Y axis goes to *direction when one is given.
float m3_axis丶roll(const 卍M3& m, 卍Vector* direction = nullptr);

// Basis record: the axes and one float that is always 0.
struct 卍Basis {
  卍M3 m;
  float w = 0.0f;
};

// Orthonormal basis from the given axes (any one of x, y, z may be null and is derived from the
// other two: z = x × y, y = z × x, x = y × z). rebuild (0, 1, 2; anything else for none) names an
// axis rebuilt from the other two. An axis with a length is normalised and scaled to it; one
// without is normalised only when derived or rebuilt. Collinear inputs print the named message
// and give the identity; *collinear tells which happened when asked.
卍Basis m3巜XYZ(const 卍Vector* x, const 卍Vector* y, const 卍Vector* z, int rebuild,
                const float* lengthX = nullptr, const float* lengthY = nullptr,
                const float* lengthZ = nullptr, bool* collinear = nullptr);

// The 4×4 form: the basis in rows 0–2 (each followed by 0), the position (or zero) in row 3 and 1
// in the last entry; collinear inputs give the identity.
卍M4 m3巜XYZ(const 卍Vector* x, const 卍Vector* y, const 卍Vector* z, int rebuild,
             const 卍Vector* position, const float* lengthX = nullptr,
             const float* lengthY = nullptr, const float* lengthZ = nullptr);

// Random draws seeded from the millisecond tick count plus a running counter that only grows.
// An integer in lo … hi other than excluded (−1 for none); when every value of the range is
// excluded the excluded value comes back.
int RandomInt(int lo, int hi, int excluded, int step);
// One of slices + 1 evenly spaced values from a to b (a when slices < 1).
float RandomFloat(float a, float b, int slices, int step);
// Components each one of −1.0, −0.8, …, 1.0.
卍Vector RandomVector(int step);
