// Vectors, matrices, rotations, random draws and the quadratic solver.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "builders/capture.h"
#include "foundation/数学/KTR_数学.h"
#include "数学/expect_math.h"

namespace {
// Checks the math functions on small inputs whose results can be worked out by hand, and on sweeps
// where a property must hold instead. Exact comparison is used where a result must come out
// unchanged or on a fixed value, and a tolerance where rounding is expected. Degenerate input gets
// its own cases, since the functions answer it with fallback values; where they also print a line,
// a stdout capture checks the text. The tests share no state apart from what the random functions
// keep.
constexpr float kPi = 3.14159265f;

// Signed difference of two angles, folded into −π … π.
float AngleDifference(float a, float b) { return std::remainder(a - b, 2.0f * kPi); }
}  // namespace

TEST(Vector, IndexAndHostView) {
  float host[3] = {1, 2, 3};
  // The reference aliases the host array instead of copying it, so the write to v[2] must show up
  // in host[2].
  卍Vector& v = AsVector(host);
  v[2] = 7;
  EXPECT_EQ(host[2], 7.0f);
  EXPECT_EQ(v[0], 1.0f);
  EXPECT_EQ(v[1], 2.0f);
}

TEST(Vector, NormaliseUsesTheThresholdAndTheExactReciprocalRule) {
  struct Case {
    卍Vector in, out;
  } cases[] = {
      {{0, 0, 1e-7f}, {0, 0, 0}},
      {{0, 0, 1}, {0, 0, 1}},
      {{3, 4, 0}, {0.6f, 0.8f, 0}},
      {{0, 0, 0}, {0, 0, 0}},
  };
  // The in-place and the returning form must agree on every row. The length 1e-7 is below the
  // threshold, so that row collapses to zero instead of becoming a unit vector.
  for (const Case& c : cases) {
    卍Vector v = c.in;
    Normalize(v);
    ExpectNear(v, c.out, 1e-7f);
    ExpectNear(Normalized(c.in), c.out, 1e-7f);
  }
  // 1/length exactly 1: the vector is kept bit for bit, not rescaled.
  卍Vector unit{0.6f, 0.8f, 0.0f};
  // Guards the premise: if the reciprocal did not round to exactly 1 in float, the bitwise
  // comparison below would be testing ordinary rescaling.
  ASSERT_EQ(1.0f / Length(unit), 1.0f);
  卍Vector copy = unit;
  Normalize(copy);
  EXPECT_EQ(copy, unit);
}

TEST(Vector, NonFiniteComponentsPassThroughWithoutTrapping) {
  卍Vector v{std::numeric_limits<float>::quiet_NaN(), 0, 0};
  Normalize(v);
  EXPECT_TRUE(std::isnan(v.x));
  卍Vector w{std::numeric_limits<float>::infinity(), 1, 0};
  Normalize(w);
  EXPECT_FALSE(std::isfinite(w.x) && std::isfinite(w.y));
}

TEST(Vector, DivisionByNearZeroGivesZeroAndSaysSo) {
  StdoutCapture out;
  // The divisor is small but not zero, and is still treated as zero: the result is the zero
  // vector, not components around 1e7.
  const 卍Vector v = 卍Vector{1, 2, 3} / 1e-7f;
  EXPECT_EQ(out.Take(), "★★ Ξ(v,f) :f= 0 \n");
  EXPECT_EQ(v, (卍Vector{0, 0, 0}));
  StdoutCapture quiet;
  // A negative divisor must divide normally and print nothing, so the near-zero test has to look
  // at the magnitude, not just at f being small.
  EXPECT_EQ((卍Vector{1, 2, 3} / -2.0f), (卍Vector{-0.5f, -1.0f, -1.5f}));
  EXPECT_EQ(quiet.Take(), "");
}

TEST(Vector, ScaleByFloatIntegerAndDouble) {
  EXPECT_EQ((卍Vector{1, 2, 3} * 2), (卍Vector{2, 4, 6}));
  EXPECT_EQ((0.5f * 卍Vector{1, 2, 3}), (卍Vector{0.5f, 1, 1.5f}));
  EXPECT_EQ((卍Vector{1, 2, 3} * 0.5), (卍Vector{0.5f, 1, 1.5f}));
}

TEST(Vector, CrossFollowsTheRightHandRule) {
  EXPECT_EQ(Cross({1, 0, 0}, {0, 1, 0}), (卍Vector{0, 0, 1}));
  EXPECT_EQ(Cross({0, 1, 0}, {0, 0, 1}), (卍Vector{1, 0, 0}));
  EXPECT_EQ(Cross({1, 2, 3}, {4, 5, 6}), (卍Vector{-3, 6, -3}));
}

TEST(Vector, CosineIsClampedWithOrWithoutNormalising) {
  // With both normalising flags off the raw dot products are 6 and -6, so only the clamp brings
  // them to 1 and -1.
  EXPECT_EQ(CosAngle({2, 0, 0}, {3, 0, 0}, false, false), 1.0f);
  EXPECT_EQ(CosAngle({2, 0, 0}, {-3, 0, 0}, false, false), -1.0f);
  EXPECT_NEAR(CosAngle({2, 0, 0}, {1, 1, 0}), std::sqrt(0.5f), 1e-6f);
  EXPECT_NEAR(CosAngle({2, 0, 0}, {1, 1, 0}, true, false), 1.0f, 1e-6f);
}

TEST(Vector, PolygonNormals) {
  const 卍Vector quad[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  ExpectNear(PolygonNormal(quad, 4), {0, 0, 1});
  const 卍Vector tri[3] = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
  ExpectNear(PolygonNormal(tri, 3), {0, 0, 1});
  // Fewer than three points, or a null pointer whatever the count, yields the zero vector, which
  // callers can test for.
  EXPECT_EQ(PolygonNormal(tri, 2), (卍Vector{}));
  EXPECT_EQ(PolygonNormal(nullptr, 4), (卍Vector{}));
  ExpectNear(EdgeNormal({1, 0, 0}, {0, 1, 0}, {0, 0, 0}, {0, 0, 0}), {0, 0, 1});
}

TEST(Vector, IndexOfLargest) {
  struct Case {
    std::vector<float> list;
    int n;
    int expected;
  } cases[] = {
      {{1, 5, 5, 2}, 4, 1},     // ties keep the earlier index
      {{1, 5, 9}, 2, 1},        // only the first n are considered
      {{1, 5, 9}, 10, 2},       // n past the list is cut to its size
      {{-2e7f}, 1, 0},          // a single entry is the answer whatever its value
      {{-2e7f, -3e7f}, 2, -1},  // nothing above the floor
      {{}, 3, -1},
      {{4, 1}, 0, -1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ξ最大(c.list, c.n), c.expected);
    // The same rows run again as integers. The large negative entries convert exactly, so the
    // expected indices hold for both element types.
    std::vector<int> ints(c.list.begin(), c.list.end());
    EXPECT_EQ(ξ最大(ints, c.n), c.expected);
  }
}

TEST(Matrix, ProductAppliesTheRightFactorFirst) {
  // Row i of a matrix is the image of axis i, which is why the checks below read [0] for X and [1]
  // for Y.
  const 卍M3 aboutZ = AxisAngle({0, 0, 1}, kPi / 2);
  const 卍M3 aboutX = AxisAngle({1, 0, 0}, kPi / 2);
  // Axis-angle about Z takes X to Y.
  ExpectNear(aboutZ[0], {0, 1, 0});
  // (Z·X) applied to Y: X turns Y to Z, Z leaves Z alone.
  const 卍M3 p = aboutZ * aboutX;
  ExpectNear(p[1], {0, 0, 1});
  // (X·Z) applied to X: Z turns X to Y, X turns Y to Z.
  ExpectNear((aboutX * aboutZ)[0], {0, 0, 1});
}

TEST(Matrix, DeterminantAdjugateAndInverse) {
  卍M3 m;
  m[0] = {2, 0, 1};
  m[1] = {1, 3, 2};
  m[2] = {1, 1, 2};
  // Expanding along the first row: 2·(3·2 − 2·1) − 0 + 1·(1·1 − 3·1) = 8 − 2 = 6.
  EXPECT_FLOAT_EQ(Determinant(m), 6.0f);
  卍M3 inverse;
  ASSERT_TRUE(Invert(inverse, m));
  ExpectNear(inverse * m, 卍M3{});
  ExpectNear(m * inverse, 卍M3{});

  // The second row is twice the first, so the determinant is 0. Invert then returns false but has
  // still written the unscaled adjugate to its output, so a caller must check the result before
  // using the matrix.
  卍M3 singular;
  singular[0] = {1, 2, 3};
  singular[1] = {2, 4, 6};
  singular[2] = {0, 1, 1};
  EXPECT_EQ(Determinant(singular), 0.0f);
  卍M3 out;
  EXPECT_FALSE(Invert(out, singular));
  EXPECT_EQ(out, Adjugate(singular));
}

TEST(Matrix, AffineInverseAndPointTransform) {
  卍M4 m;
  AsVector(m[0]) = {0, 2, 0};
  AsVector(m[1]) = {-1, 0, 0};
  AsVector(m[2]) = {0, 0, 3};
  AsVector(m[3]) = {5, 6, 7};
  const 卍Vector p{1, 2, 3};
  // The point weights the rows and the last row is added: 1·(0,2,0) + 2·(-1,0,0) + 3·(0,0,3) +
  // (5,6,7) = (3,8,16).
  ExpectNear(TransformPoint(m, p), {3, 8, 16});
  ExpectNear(TransformPoint(InvertAffine(m), TransformPoint(m, p)), p);

  卍M4 singular = m;
  AsVector(singular[2]) = {0, 0, 0};
  // A zero row leaves no inverse. The fallback is the complete identity, so the translation
  // (5,6,7) is dropped too.
  const 卍M4 identity = InvertAffine(singular);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(identity[i][j], i == j ? 1.0f : 0.0f);
}

TEST(BoneMatrix, AlongAndAgainstY) {
  // A default matrix is the identity, so this becomes diag(-1, -1, 1), a half turn about Z. It is
  // the fixed answer for exactly −Y, where the shortest rotation from Y has no unique axis.
  卍M3 down;
  down[0][0] = down[1][1] = -1;
  EXPECT_EQ(BoneMatrix({0, -1, 0}, 0), down);
  EXPECT_EQ(BoneMatrix({0, 1, 0}, 0), 卍M3{});
  EXPECT_EQ(BoneMatrix({0, 5, 0}, 0), 卍M3{});
}

TEST(BoneMatrix, IsARotationTakingYOntoTheDirection) {
  // Directions within 1e-5 of −Y take the approximate branch, which is only nearly orthogonal.
  struct Case {
    卍Vector d;
    // Applies to the determinant, row lengths and row angles only; the direction itself is held to
    // 1e-5 in every case. For (3e-3, -1, 2e-3), 1 + y of the unit vector is about 6.5e-6, so it
    // falls under the 1e-5 limit.
    float tolerance;
  } cases[] = {{{1, 0, 0}, 1e-5f},         {{0, 0, 2}, 1e-5f}, {{1, 1, 1}, 1e-5f},
               {{-3, 0.5f, 2}, 1e-5f},     {{0, 0, 0}, 1e-5f}, {{1e-3f, -1, 0}, 1e-5f},
               {{3e-3f, -1, 2e-3f}, 1e-2f}};
  for (const Case& c : cases) {
    const 卍M3 m = BoneMatrix(c.d, 0.7f);
    // A direction too short to normalise is expected to behave as +Y, leaving a pure roll about Y.
    const 卍Vector expected = Length(c.d) < kZeroLength ? 卍Vector{0, 1, 0} : Normalized(c.d);
    ExpectNear(m[1], expected, 1e-5f);
    EXPECT_NEAR(Determinant(m), 1.0f, c.tolerance);
    for (int i = 0; i < 3; ++i) {
      EXPECT_NEAR(Length(m[i]), 1.0f, c.tolerance);
      EXPECT_NEAR(Dot(m[i], m[(i + 1) % 3]), 0.0f, c.tolerance);
    }
  }
}

TEST(Roll, RecoversTheRollOverASweepOfDirectionsAndRolls) {
  // Counted so that a change to the loops cannot quietly shrink the sweep.
  int checked = 0;
  for (int a = 0; a < 12; ++a) {
    for (int b = 0; b <= 10; ++b) {
      // Polar angle from +Y up to 150°, keeping clear of the −Y singularity.
      const float polar = b * (5.0f * kPi / 6.0f) / 10.0f;
      const float azimuth = a * 2.0f * kPi / 12.0f;
      const 卍Vector d{std::sin(polar) * std::cos(azimuth), std::cos(polar),
                       std::sin(polar) * std::sin(azimuth)};
      for (int r = -8; r <= 8; ++r) {
        // Stops 1e-3 short of a half turn on both sides, because π and −π describe the same roll.
        const float roll = r * (kPi - 1e-3f) / 8.0f;
        卍Vector axis;
        const float got = m3_axis丶roll(BoneMatrix(d, roll), &axis);
        EXPECT_NEAR(AngleDifference(got, roll), 0.0f, 1e-4f) << a << " " << b << " " << r;
        ExpectNear(axis, d, 1e-5f);
        ++checked;
      }
    }
  }
  EXPECT_EQ(checked, 12 * 11 * 17);
}

TEST(Roll, IdentityAndZeroYAxisGiveFiniteRolls) {
  卍Vector axis;
  EXPECT_EQ(m3_axis丶roll(卍M3{}, &axis), 0.0f);
  EXPECT_EQ(axis, (卍Vector{0, 1, 0}));
  卍M3 flat;
  // A zero Y axis gives no direction to measure the roll against; the value is left open, but it
  // must not be NaN or infinite.
  flat[1] = {0, 0, 0};
  EXPECT_TRUE(std::isfinite(m3_axis丶roll(flat)));
}

TEST(Basis, CollinearAxesNameTheMissingOneAndGiveTheIdentity) {
  const 卍Vector x{1, 0, 0}, y2{2, 0, 0}, z{0, 0, 3}, x3{-4, 0, 0};
  struct Case {
    // The null entry is the axis to derive from the other two. Parallel and opposite pairs both
    // fail, as their cross product is zero, and the message names the null axis.
    const 卍Vector *x, *y, *z;
    const char* message;
  } cases[] = {
      {&x, &y2, nullptr, "!!! 两向量成一直线 Z\n"},
      {&x, nullptr, &x3, "!!! 两向量成一直线 Y\n"},
      {nullptr, &z, &z, "!!! 两向量成一直线 X\n"},
  };
  for (const Case& c : cases) {
    StdoutCapture out;
    const 卍Basis basis = m3巜XYZ(c.x, c.y, c.z, -1);
    EXPECT_EQ(out.Take(), c.message);
    EXPECT_EQ(basis.m, 卍M3{});
    EXPECT_EQ(basis.w, 0.0f);
  }
}

TEST(Basis, OnlyDerivedRebuiltOrSizedAxesAreNormalised) {
  const 卍Vector x{2, 0, 0}, y{1, 3, 0};
  // Z derived and normalised, X untouched, Y unchanged.
  卍Basis b = m3巜XYZ(&x, &y, nullptr, -1);
  ExpectNear(b.m[0], {2, 0, 0});
  ExpectNear(b.m[1], {1, 3, 0});
  ExpectNear(b.m[2], {0, 0, 1});
  // Y rebuilt from Z × X and normalised.
  b = m3巜XYZ(&x, &y, nullptr, 1);
  ExpectNear(b.m[1], {0, 1, 0});
  ExpectNear(b.m[0], {2, 0, 0});
  // A length normalises and scales.
  const float lengthX = 0.5f, lengthZ = 4.0f;
  // Null lengths leave their axis alone: X is resized from 2 to 0.5 and Z from 1 to 4, while Y
  // gets no length.
  b = m3巜XYZ(&x, &y, nullptr, 1, &lengthX, nullptr, &lengthZ);
  ExpectNear(b.m[0], {0.5f, 0, 0});
  ExpectNear(b.m[2], {0, 0, 4});
}

TEST(Basis, FourByFourCarriesThePosition) {
  const 卍Vector x{0, 1, 0}, z{0, 0, 1}, position{4, 5, 6};
  const 卍M4 m = m3巜XYZ(&x, nullptr, &z, -1, &position);
  // Y is derived as Z × X = (-1,0,0), and the position fills the last row.
  const float expected[4][4] = {{0, 1, 0, 0}, {-1, 0, 0, 0}, {0, 0, 1, 0}, {4, 5, 6, 1}};
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) EXPECT_EQ(m[i][j], expected[i][j]) << i << j;
  StdoutCapture out;
  const 卍M4 collinear = m3巜XYZ(&x, &x, nullptr, -1, &position);
  EXPECT_EQ(out.Take(), "!!! 两向量成一直线 Z\n");
  // The collinear fallback discards the position as well: this would be 4 if it had been kept.
  EXPECT_EQ(collinear[3][0], 0.0f);
  EXPECT_EQ(collinear[3][3], 1.0f);
}

TEST(Random, DrawsStayOnTheirGrids) {
  for (int i = 0; i < 50; ++i) {
    const 卍Vector v = RandomVector(20000);
    for (int j = 0; j < 3; ++j) {
      EXPECT_GE(v[j], -1.0f);
      EXPECT_LE(v[j], 1.0f);
      // Components lie on multiples of 0.2 counted from -1, so this quotient must be close to a
      // whole number.
      const float steps = (v[j] + 1.0f) / 0.2f;
      EXPECT_NEAR(steps, std::round(steps), 1e-4f);
    }
    // The upper bound comes first, then the lower bound and the excluded value: draws come from 3,
    // 4, 6 and 7.
    const int k = RandomInt(7, 3, 5, 13);
    EXPECT_TRUE(k >= 3 && k <= 7 && k != 5) << k;
  }
}

TEST(Random, DegenerateRangesReturnAtOnce) {
  // The only value in range is also the excluded one, so redrawing until it differs would never
  // end; the call has to return 4 anyway.
  EXPECT_EQ(RandomInt(4, 4, 4, 1), 4);
  EXPECT_EQ(RandomInt(4, 4, -1, 1), 4);
  EXPECT_EQ(RandomFloat(2.0f, 1.0f, 0, 1), 1.0f);
  EXPECT_EQ(RandomFloat(3.0f, 3.0f, 10, 1), 3.0f);
}

TEST(Quadratic, Roots) {
  struct Case {
    // The pair does not say which kind it is: for 1, 2, 5, D = 4 − 20 = −16 gives −1 and 4/2 = 2
    // as real and imaginary part, not as two roots.
    double a, b, c, first, second;
  } cases[] = {
      {1, -3, 2, 2, 1},    // two real roots, larger first for a > 0
      {1, 2, 1, -1, -1},   // double root
      {1, 2, 5, -1, 2},    // complex: real part, then imaginary part
      {1, 0, 2e-7, 0, 0},  // D just below zero keeps both at −b/2a
      {0, 2, -4, 2, 2},    // not a quadratic: the linear root
      {0, 0, 1, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<double> roots;
    解二次(c.a, c.b, c.c, roots);
    ASSERT_EQ(roots.size(), 2u);
    EXPECT_DOUBLE_EQ(roots[0], c.first);
    EXPECT_DOUBLE_EQ(roots[1], c.second);
  }
  // A vector that already holds an entry must end with two, not three, so results are not
  // appended.
  std::vector<double> one{9};
  解二次(1, -3, 2, one);
  EXPECT_EQ(one.size(), 2u);
}
