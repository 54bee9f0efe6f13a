// Near-equality checks for vectors and 3×3 matrices.
#pragma once
#include <gtest/gtest.h>

#include "foundation/数学/KTR_数学.h"

// Compares vectors component by component within an absolute tolerance, and matrices by passing
// each of their three rows to the vector form.
inline void ExpectNear(const 卍Vector& a, const 卍Vector& b, float tolerance = 1e-5f) {
  EXPECT_NEAR(a.x, b.x, tolerance);
  EXPECT_NEAR(a.y, b.y, tolerance);
  EXPECT_NEAR(a.z, b.z, tolerance);
}

inline void ExpectNear(const 卍M3& a, const 卍M3& b, float tolerance = 1e-5f) {
  for (int i = 0; i < 3; ++i) ExpectNear(a[i], b[i], tolerance);
}
