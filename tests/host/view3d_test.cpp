// Viewport projection on known perspective and orthographic views: the conversions against the
// camera geometry, the exports on the cached viewport, and the 2D-editor lookups.
#include "host/view/view3d.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>

#include "builders/capture.h"
#include "builders/context_builders.h"
#include "builders/view_builders.h"
#include "exports.h"
#include "host/global/BL_global.h"

namespace {
// A view straight down the Z axis from (0, 0, 10): 90° across, 2:1 aspect.
KnownView DownPerspective() { return PerspectiveView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 1.0, 0.5); }
// The same axes, orthographic, 8 × 4 units, clipping −20 … 100 (mid-clip plane at z = −30).
KnownView DownOrthographic() {
  // The sizes 4 and 2 are half extents, and the clip distances run from the eye at z = 10 along
  // the view: −20 lands at z = 30, 100 at z = −90, and the middle of the two is −30.
  return OrthographicView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 4.0, 2.0, -20.0, 100.0);
}
// An oblique view, to catch a transposed or mis-indexed matrix.
KnownView ObliquePerspective() {
  // Across and up, 0.6 and 0.45 are not in the region's 2:1 ratio, so a conversion that derived
  // one scale from the other would miss the expected values.
  return PerspectiveView({3, -4, 2}, {0, 0, 0.5}, {0, 0, 1}, 0.6, 0.45, 0.5, 80.0);
}
KnownView ObliqueOrthographic() {
  // The clip range is lopsided about the eye: its middle lies (−30 + 60) / 2 = 15 units in front,
  // so an origin taken at the eye itself would fail.
  return OrthographicView({3, -4, 2}, {0, 0, 0.5}, {0, 0, 1}, 5.0, 2.5, -30.0, 60.0);
}

// Results are floats and expectations doubles, so the tolerance has to cover float rounding. It
// applies to each component, not to the distance, and a failure prints `what` to tell the loop
// cases apart.
void ExpectNear(const 卍Vector& v, D3 e, double tol, const std::string& what) {
  EXPECT_NEAR(v.x, e.x, tol) << what;
  EXPECT_NEAR(v.y, e.y, tol) << what;
  EXPECT_NEAR(v.z, e.z, tol) << what;
}
// Takes the raw arrays the exports write; v must have three readable floats.
void ExpectNear(const float* v, D3 e, double tol, const std::string& what) {
  ExpectNear(卍Vector{v[0], v[1], v[2]}, e, tol, what);
}

// t counts lengths of d, so it is a distance only when d has unit length.
D3 AlongRay(D3 o, D3 d, double t) { return {o.x + d.x * t, o.y + d.y * t, o.z + d.z * t}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Minus(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }

// A 3D viewport whose main region is 200 × 100 pixels at window offset (50, 20), cached by SetMain.
class ViewFixture : public testing::Test {
 protected:
  // The region gets its rectangle and view before SetMain caches the viewport, and both caches are
  // emptied first so nothing from an earlier test is taken over. The rectangle's bounds are
  // inclusive: 249 − 50 + 1 = 200 pixels across. The capture keeps SetMain's printing out of the
  // test output.
  void SetUp() override {
    ResetContextCache();
    ResetViewCache();
    SetRegionRect(b.region, {50, 249, 20, 119});
    Use(DownPerspective());
    StdoutCapture quiet;
    ASSERT_EQ(SetMain(b.C), 1);
  }
  // The caches outlive the fixture while the region they point to belongs to b, so they are
  // emptied before b is destroyed.
  void TearDown() override {
    ResetContextCache();
    ResetViewCache();
  }
  // Keeps the expected geometry in `view` in step with what the host structures hold. A test that
  // calls SetView directly leaves `view` at the earlier camera.
  void Use(const KnownView& v, bool camera = false) {
    view = v;
    SetView(b.rv3d, v, camera);
  }
  // Normalised device coordinates of a region pixel.
  double NdcX(double x) const { return 2.0 * x / b.region->winx - 1.0; }
  // Row 0 maps to −1 and row winy to +1, so pixel 75 of 100 gives 0.5 and the last pixel, 99,
  // gives 0.98.
  double NdcY(double y) const { return 2.0 * y / b.region->winy - 1.0; }

  ContextBuilder b;
  KnownView view{};
  // Catches message boxes for the whole test, so a test can also require that none was shown.
  BoxCapture boxes;
};

// The centre, a half-way point, both extreme corner pixels, a fractional position and an
// off-diagonal one, where swapped x and y would show.
const 卍Pixelf kPixels[] = {{100, 50}, {150, 75}, {0, 0}, {199, 99}, {13.5f, 87.25f}, {180, 10}};
}  // namespace

// --- conversions
// ----------------------------------------------------------------------------------

using ViewProjection = ViewFixture;

// The expected values come from the camera's own axes and not from its matrices, so a mistake in
// the matrix code cannot cancel itself out. The location is then projected back to close the
// circle.
TEST_F(ViewProjection, PerspectiveRaysFollowTheCameraGeometry) {
  for (const KnownView& v : {DownPerspective(), ObliquePerspective()}) {
    Use(v);
    for (const 卍Pixelf px : kPixels) {
      const std::string at = "pixel " + std::to_string(px.x) + ", " + std::to_string(px.y);
      // Uses the region's size through NdcX and NdcY, so the pixel has to be relative to the
      // region and not to the window.
      const D3 dir = v.Direction(NdcX(px.x), NdcY(px.y));
      ExpectNear(region_2d_to_vector_3d_(b.region, b.rv3d, px), dir, 1e-5, at);
      ExpectNear(region_2d_to_origin_3d(b.region, b.rv3d, px, 0.0f), v.eye, 1e-5, at);
      // The location lies where the ray meets the plane through depth facing the view.
      const D3 depth{0.7, -0.4, 0.2};
      // Solves (eye + t·dir − depth)·back = 0 for t. Looking straight down at the centre pixel,
      // back is (0, 0, 1) and dir (0, 0, −1), so t = (0.2 − 10) / −1 = 9.8 and the hit has z =
      // 0.2.
      const double t = Dot(Minus(depth, v.eye), v.back) / Dot(dir, v.back);
      const 卍Vector hit = region_2d_to_location_3d(b.region, b.rv3d, px, {0.7f, -0.4f, 0.2f});
      ExpectNear(hit, AlongRay(v.eye, dir, t), 2e-4, at);
      // Feeds the computed hit, not the exact one, back through the projection, so the looser 2e-3
      // pixel tolerance absorbs the error of both conversions.
      const 卍Pixelf back = location_3d_to_region_2d(b.region, b.rv3d, hit);
      EXPECT_NEAR(back.x, px.x, 2e-3) << at;
      EXPECT_NEAR(back.y, px.y, 2e-3) << at;
    }
  }
}

TEST_F(ViewProjection, PerspectiveNumbersByHand) {
  // Half-way to the right and up edges, ten units down: (5, 2.5) on the ground plane.
  ExpectNear(region_2d_to_location_3d(b.region, b.rv3d, {150, 75}, {3, -8, 0}), {5, 2.5, 0}, 1e-4,
             "ground");
  // The depth point's distance along the view axis sets the plane. Here it is 14 units below the
  // eye, and the centre ray meets that plane in the depth point itself.
  ExpectNear(region_2d_to_location_3d(b.region, b.rv3d, {100, 50}, {0, 0, -4}), {0, 0, -4}, 1e-4,
             "centre");
  const 卍Pixelf centre = location_3d_to_region_2d(b.region, b.rv3d, {0, 0, 0});
  EXPECT_FLOAT_EQ(centre.x, 100.0f);
  EXPECT_FLOAT_EQ(centre.y, 50.0f);
  const 卍Pixelf corner = location_3d_to_region_2d(b.region, b.rv3d, {5, 2.5f, 0});
  EXPECT_NEAR(corner.x, 150.0f, 1e-4);
  EXPECT_NEAR(corner.y, 75.0f, 1e-4);
  // Behind the viewer the point comes out mirrored through the centre.
  const 卍Pixelf behind = location_3d_to_region_2d(b.region, b.rv3d, {5, 2.5f, 20});
  // The point is 10 units behind the eye, so the perspective divisor is −10: 5 / −10 = −0.5
  // across, which is pixel 50. Callers get no sign that the point was not in front.
  EXPECT_NEAR(behind.x, 50.0f, 1e-4);
  EXPECT_NEAR(behind.y, 25.0f, 1e-4);
}

// With parallel rays the conversion projects the depth point onto the pixel's ray, so each pixel
// has its own origin and shares one direction.
TEST_F(ViewProjection, OrthographicLocationIsTheRayPointNearestDepth) {
  Use(DownOrthographic());
  ExpectNear(region_2d_to_vector_3d_(b.region, b.rv3d, {150, 75}), {0, 0, -1}, 1e-7, "dir");
  // Pixel (150, 75) is 0.5 in both normalised axes, hence x = 0.5 · 4 = 2 and y = 0.5 · 2 = 1.
  // From (7, 7, 3) the ray keeps just the height, 3.
  ExpectNear(region_2d_to_location_3d(b.region, b.rv3d, {150, 75}, {7, 7, 3}), {2, 1, 3}, 2e-5,
             "down");
  Use(ObliqueOrthographic());
  for (const 卍Pixelf px : kPixels) {
    const std::string at = "pixel " + std::to_string(px.x) + ", " + std::to_string(px.y);
    const D3 o = view.Origin(NdcX(px.x), NdcY(px.y));
    // The centre direction serves for each pixel, since orthographic rays are parallel. The
    // expected location needs it at unit length, because the dot product is used as the distance
    // along the ray without a division.
    const D3 d = view.Direction(0, 0);
    ExpectNear(region_2d_to_origin_3d(b.region, b.rv3d, px, 0.0f), o, 5e-5, at);
    const D3 depth{-1.5, 2.0, 0.25};
    ExpectNear(region_2d_to_location_3d(b.region, b.rv3d, px, {-1.5f, 2.0f, 0.25f}),
               AlongRay(o, d, Dot(Minus(depth, o), d)), 5e-5, at);
  }
}

TEST_F(ViewProjection, OrthographicClampMovesTheOriginAlongTheViewAxis) {
  // Column 2 of the inverse projection spans the 60 units of half the clipping range.
  struct Case {
    float clamp;
    bool camera;
    double z;
  } cases[] = {
      {0.0f, false, -30.0},   {0.5f, false, -29.5},     {-0.5f, false, -30.5},
      {1000.0f, false, 30.0}, {-1000.0f, false, -90.0}, {0.5f, true, -30.0},
  };
  // The offset is limited to 60 units either way: 1000 stops at −30 + 60 = 30 and −1000 at −30 −
  // 60 = −90, the two clip planes. In the last case the camera flag is set and the clamp of 0.5 is
  // ignored, leaving −30.
  for (const Case& c : cases) {
    Use(DownOrthographic(), c.camera);
    float viewinv[4][4];
    const 卍Vector o = region_2d_to_origin_3d(b.region, b.rv3d, {150, 75}, c.clamp, viewinv);
    ExpectNear(o, {2, 1, c.z}, 2e-5, "clamp " + std::to_string(c.clamp));
    // The inverse view matrix must still hold the true eye; the clamp moves just the returned
    // origin.
    ExpectNear(ColumnM4(viewinv, 3), {0, 0, 10}, 1e-6, "eye");
  }
}

TEST_F(ViewProjection, RayParallelToTheDepthPlaneGivesTheNearestRayPoint) {
  // The projection looks down −Z while the view matrix belongs to a camera at the same eye
  // looking along +Y: the centre ray runs inside the depth plane's direction.
  SetView(b.rv3d, PerspectiveView({0, 0, 10}, {0, 5, 10}, {0, 0, 1}, 1.0, 0.5));
  // SetView replaces viewmat along with the projection, so the sideways matrix is copied out first
  // and put back after the second call. The other order would leave two matching matrices and no
  // parallel ray.
  float viewmat[4][4];
  std::memcpy(viewmat, b.rv3d->viewmat, sizeof viewmat);
  SetView(b.rv3d, DownPerspective());
  std::memcpy(b.rv3d->viewmat, viewmat, sizeof viewmat);
  // The centre ray is x = 0, y = 0, so the point on it nearest to (3, 4, 0) is (0, 0, 0). Dividing
  // by the near-zero dot product instead would throw the location far away.
  ExpectNear(region_2d_to_location_3d(b.region, b.rv3d, {100, 50}, {3, 4, 0}), {0, 0, 0}, 1e-5,
             "fallback");
}

// The second argument is another point on the line and not a direction; the direction is the
// difference of the two.
TEST(ViewLines, IntersectionsAndTheParallelThreshold) {
  卍Vector hit{9, 9, 9};
  // The plane z = 2 is met at three times the step from z = 5 to z = 4, so the line is not cut off
  // at its second point.
  EXPECT_TRUE(intersect_line_plane({0, 0, 5}, {0, 0, 4}, {1, 1, 2}, {0, 0, 1}, hit));
  EXPECT_EQ(hit, (卍Vector{0, 0, 2}));
  // A direction whose dot with the normal is at most 1.1920929e-7 counts as parallel.
  hit = {9, 9, 9};
  // In float, 5.0f + 1e-7f rounds back to 5.0f, so the direction is (1, 0, 0) and its dot with the
  // normal is 0. The call fails and must leave `hit` alone, which the 9s show.
  EXPECT_FALSE(intersect_line_plane({0, 0, 5}, {1, 0, 5.0f + 1e-7f}, {0, 0, 0}, {0, 0, 1}, hit));
  EXPECT_EQ(hit, (卍Vector{9, 9, 9}));
  // Starting at z = 0 keeps the small step exact: 2.5e-7 is above the threshold, so this line
  // still meets the plane, some four million steps out.
  EXPECT_TRUE(intersect_line_plane({0, 0, 0}, {1, 0, 2.5e-7f}, {0, 0, 1}, {0, 0, 1}, hit));
  // The line is unbounded here too: the nearest point lies at 1.5 times the segment's length.
  const 卍Vector near = intersect_point_line({3, 4, 0}, {0, 0, 0}, {2, 0, 0});
  EXPECT_EQ(near, (卍Vector{3, 0, 0}));
}

// The second column is twice the first, so there is no inverse. Callers that ignore the result
// must get zeros, not old memory; the 0x7f fill makes an untouched element visible.
TEST(ViewMatrices, InverseOfASingularMatrixIsZero) {
  const float singular[4][4] = {{1, 2, 3, 0}, {2, 4, 6, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  float out[4][4];
  std::memset(out, 0x7f, sizeof out);
  EXPECT_FALSE(InvertM4(out, singular));
  for (const auto& col : out)
    for (float f : col) EXPECT_EQ(f, 0.0f);
}

// --- exports
// --------------------------------------------------------------------------------------

using ViewExports = ViewFixture;

// Undoes the SetMain of SetUp. Each output starts with a marker, 7 or 0, that would change if an
// export wrote before checking for the viewport.
TEST_F(ViewExports, WithoutACachedViewportNothingIsWritten) {
  ResetContextCache();
  float depth[3] = {0, 0, 0}, location[3] = {7, 7, 7}, up[3] = {7, 7, 7}, origin[3] = {7, 7, 7};
  float direction[3] = {7, 7, 7}, viewinv[16];
  std::memset(viewinv, 0, sizeof viewinv);
  int32_t mouse[2] = {7, 7};
  StdoutCapture out;
  region_2d_to_location_3d(b.C, depth, location, up, mouse);
  region_2d_to_vector_3d(b.C, direction);
  Δ鼠镜位(b.C, mouse, origin, viewinv, 0.0f);
  Δ鼠镜位(b.C, nullptr, origin, viewinv, 0.0f);
  // One line per call, in call order. The last two match, so the check for the viewport does not
  // depend on whether a mouse position is given.
  EXPECT_EQ(out.Take(),
            " 》》region_2d_to_location_3d ,★ regionG 二二 ψ0\n"
            " 》》region_2d_to_vector_3d ,★ regionG 二二 ψ0\n"
            " 》》Δ鼠镜位 ,★ regionG 二二 ψ0\n"
            " 》》Δ鼠镜位 ,★ regionG 二二 ψ0\n");
  for (float f : location) EXPECT_EQ(f, 7.0f);
  for (float f : up) EXPECT_EQ(f, 7.0f);
  for (float f : origin) EXPECT_EQ(f, 7.0f);
  for (float f : direction) EXPECT_EQ(f, 7.0f);
  for (float f : viewinv) EXPECT_EQ(f, 0.0f);
  EXPECT_EQ(mouse[0], 7);
  EXPECT_EQ(mouse[1], 7);
  // A missing viewport is reported on the output alone and must not stop the user with a box.
  EXPECT_TRUE(boxes.boxes().empty());
}

TEST_F(ViewExports, LocationUnderTheCursor) {
  b.SetMouse(200, 95);  // region pixel (150, 75)
  float depth[3] = {3, -8, 0}, location[3], up[3];
  int32_t mouse[2];
  region_2d_to_location_3d(b.C, depth, location, up, mouse);
  EXPECT_EQ(mouse[0], 150);
  EXPECT_EQ(mouse[1], 75);
  ExpectNear(location, {5, 2.5, 0}, 1e-4, "location");
  // This is the view's up axis, not a surface normal, and it does not depend on the pixel.
  ExpectNear(up, {0, 1, 0}, 1e-7, "up");
  ExpectNear(ViewCacheG().lastLocation, {5, 2.5, 0}, 1e-4, "last");
  // Outputs are optional; the last location is still kept.
  b.SetMouse(150, 70);
  // The cursor is now on region pixel (100, 50), the centre, so the location drops to the origin
  // although the depth point is still (3, −8, 0).
  region_2d_to_location_3d(b.C, depth, nullptr, nullptr, nullptr);
  ExpectNear(ViewCacheG().lastLocation, {0, 0, 0}, 2e-5, "last, centre");
  // A null depth writes nothing.
  location[0] = 7;
  StdoutCapture out;
  // The null depth is refused before any output is touched; the 7 put into location[0] must
  // survive.
  region_2d_to_location_3d(b.C, nullptr, location, up, mouse);
  EXPECT_EQ(out.Take(), " 》》region_2d_to_location_3d ,★ depth 二二 ψ0\n");
  EXPECT_EQ(location[0], 7.0f);
}

TEST_F(ViewExports, CursorDirectionOnTheContextRegion) {
  Use(ObliquePerspective());
  // The cursor is in window coordinates; taking off the region's offset leaves pixel (30, 80).
  b.SetMouse(50 + 30, 20 + 80);
  float direction[3];
  region_2d_to_vector_3d(b.C, direction);
  ExpectNear(direction, view.Direction(NdcX(30), NdcY(80)), 2e-6, "direction");
  // Not a 3D viewport, or a region without a view: nothing written.
  ScrArea* image = b.AddArea(SPACE_IMAGE);
  // The plus signs turn both lambdas into plain function pointers, since the list needs one common
  // type. The null region data is not restored by the loop, so that case has to stay last; placed
  // first, it would also hold during the image-area case.
  for (auto setup : {+[](bContext*C, ScrArea*a) { C->wm.area = a; },
                     +[](bContext*C, ScrArea*) { C->wm.region->regiondata = nullptr; }}) {
    setup(b.C, image);
    direction[0] = 7;
    region_2d_to_vector_3d(b.C, direction);
    EXPECT_EQ(direction[0], 7.0f);
    b.C->wm.area = b.area;
  }
}

TEST_F(ViewExports, RayOriginAndInverseViewMatrix) {
  Use(ObliqueOrthographic());
  int32_t mouse[2] = {150, 75};
  float origin[3], viewinv[16];
  Δ鼠镜位(b.C, mouse, origin, viewinv, 0.0f);
  ExpectNear(origin, view.Origin(NdcX(150), NdcY(75)), 5e-5, "origin");
  ExpectNear(ViewCacheG().lastOrigin, view.Origin(NdcX(150), NdcY(75)), 5e-5, "last");
  // Column 0 first: the camera's right, up and back axes, then the eye.
  const D3 columns[4] = {view.right, view.up, view.back, view.eye};
  for (int c = 0; c < 4; ++c) {
    // The 16 floats are stored column after column, so column c starts at 4·c and its fourth
    // element is 0 for an axis and 1 for the eye.
    ExpectNear(viewinv + 4 * c, columns[c], 1e-5, "column " + std::to_string(c));
    EXPECT_NEAR(viewinv[4 * c + 3], c == 3 ? 1.0 : 0.0, 1e-6);
  }
  // The cursor when no position is given; clamp moves the origin towards the viewer.
  b.SetMouse(50 + 150, 20 + 75);
  // The inverse matrix may be left out while the origin may not. A positive clamp moves along
  // `back`, against the viewing direction, by its value in scene units.
  Δ鼠镜位(b.C, nullptr, origin, nullptr, 0.5f);
  const D3 o = view.Origin(NdcX(150), NdcY(75));
  ExpectNear(origin, AlongRay(o, view.back, 0.5), 5e-5, "clamped");
  // No origin: nothing written at all.
  std::memset(viewinv, 0, sizeof viewinv);
  Δ鼠镜位(b.C, mouse, nullptr, viewinv, 0.0f);
  for (float f : viewinv) EXPECT_EQ(f, 0.0f);
}

// The inclusive bounds leave 49 − 50 + 1 = 0 columns, so normalising the pixel divides by zero.
// The exports pass the result on instead of refusing, and callers have to test it.
TEST_F(ViewExports, ZeroSizeRegionGivesNonFiniteNumbers) {
  SetRegionRect(b.region, {50, 49, 20, 19});
  ASSERT_EQ(b.region->winx, 0);
  b.SetMouse(60, 30);
  float depth[3] = {0, 0, 0}, location[3], origin[3];
  region_2d_to_location_3d(b.C, depth, location, nullptr, nullptr);
  EXPECT_FALSE(std::isfinite(location[0]));
  Use(DownOrthographic());
  Δ鼠镜位(b.C, nullptr, origin, nullptr, 0.5f);
  EXPECT_FALSE(std::isfinite(origin[0]));
}

TEST(ObjectMatrix, CopiesTheWorldMatrixInStorageOrder) {
  HostArena arena;
  auto* ob = arena.New<Object>(kObjectAllocSize);
  float m[16];
  const float identity[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  SetObmat(ob, identity);
  o_f16(ob, m);
  // In a flat 4 × 4 array the diagonal sits at 0, 5, 10 and 15.
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], i % 5 == 0 ? 1.0f : 0.0f);
  float pattern[4][4];
  // Sixteen different values make a transposed copy visible, which the identity cannot do:
  // pattern[1][0] is 4.5 and must arrive in m[4].
  for (int i = 0; i < 16; ++i) pattern[i / 4][i % 4] = static_cast<float>(i) + 0.5f;
  SetObmat(ob, pattern);
  o_f16(ob, m);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], static_cast<float>(i) + 0.5f);
  BoxCapture boxes;
  // Each null argument is reported by name in its own box, so the capture must hold two.
  o_f16(nullptr, m);
  o_f16(ob, nullptr);
  ASSERT_EQ(boxes.boxes().size(), 2u);
  EXPECT_EQ(boxes.Count("ob 二二 ψ0"), 1);
  EXPECT_EQ(boxes.Count("m 二二 ψ0"), 1);
}

// --- 2D editors
// -----------------------------------------------------------------------------------

namespace {
// These lookups walk the screen's editors and need no cached 3D viewport, so just the view cache
// is emptied around each test. The helpers add an editor per call, and the order of the calls is
// the order the lookups are checked against.
class Editors2d : public testing::Test {
 protected:
  void SetUp() override { ResetViewCache(); }
  void TearDown() override { ResetViewCache(); }

  // An image editor whose space is in `mode`, with a header and a main region.
  ARegion* ImageEditor(char mode, SpaceImage** spaceOut = nullptr) {
    ScrArea* a = b.AddArea(SPACE_IMAGE, false);
    auto* space = static_cast<SpaceImage*>(a->spacedata.first);
    space->mode = mode;
    if (spaceOut) *spaceOut = space;
    // The header goes in first, so a lookup that took the area's first region instead of the main
    // one would fail.
    AddRegion(b.arena, a, kRegionTypeHeader);
    return AddRegion(b.arena, a, RGN_TYPE_WINDOW);
  }
  // A node editor showing a tree of `idname` (the space naming `spaceIdname`).
  ARegion* NodeEditor(const char* spaceIdname, const char* idname, bNodeTree** treeOut = nullptr) {
    ScrArea* a = b.AddArea(SPACE_NODE, false);
    auto* space = static_cast<SpaceNode*>(a->spacedata.first);
    // The space and its tree carry separate names, so a test can make one match and the other not.
    SetName(space->tree_idname, spaceIdname);
    space->nodetree = b.arena.New<bNodeTree>();
    SetName(space->nodetree->idname, idname);
    if (treeOut) *treeOut = space->nodetree;
    AddRegion(b.arena, a, kRegionTypeHeader);
    return AddRegion(b.arena, a, RGN_TYPE_WINDOW);
  }

  ContextBuilder b;
  BoxCapture boxes;
};
}  // namespace

TEST_F(Editors2d, UvLookupKeepsTheFirstUvEditorFound) {
  ImageEditor(0);
  ARegion* uv = ImageEditor(SI_MODE_UV);
  SpaceImage* laterSpace = nullptr;
  ARegion* later = ImageEditor(0, &laterSpace);
  StdoutCapture out;
  Δ载入v2dUVLIB(b.C, 0);
  // Zeros are printed although this call finds an editor, so the line shows the state before the
  // search.
  EXPECT_EQ(out.Take(), "《《 《Δ载入v2dUVLIB ,b已冄Π=0,region2dG=0,v2dG=0\n");
  EXPECT_EQ(ViewCacheG().region2d, uv);
  // The 2D view is a member of the region, so the two cached pointers must change together.
  EXPECT_EQ(ViewCacheG().v2d, &uv->v2d);
  // A forced search after another editor switched to UV keeps the region found first.
  laterSpace->mode = SI_MODE_UV;
  Δ载入v2dUVLIB(b.C, 1);
  EXPECT_EQ(ViewCacheG().region2d, uv);
  EXPECT_NE(ViewCacheG().region2d, later);
  EXPECT_TRUE(boxes.boxes().empty());
}

// An editor counts when both the space's name and the tree's name match: the first editor fails on
// its tree, the third on its space.
TEST_F(Editors2d, NodeLookupRecordsEveryEditorOfTheAddonsTrees) {
  NodeEditor("qorvu_nodes", "ShaderNodeTree");
  bNodeTree *first = nullptr, *second = nullptr;
  ARegion* a = NodeEditor("qorvu_nodes", "qorvu_nodes", &first);
  NodeEditor("ShaderNodeTree", "qorvu_nodes");
  ARegion* c = NodeEditor("qorvu_nodes", "qorvu_nodes", &second);
  凸凷v2d节点LIB(b.C, 0);
  // The cached region is from the first match while the cached tree is from the last, so the two
  // do not belong together when several editors are open. The list keeps the right pairs.
  EXPECT_EQ(ViewCacheG().region2d, a);
  EXPECT_EQ(ViewCacheG().v2d, &a->v2d);
  EXPECT_EQ(ViewCacheG().nodeTree2d, second);
  ASSERT_EQ(ViewCacheG().L区节点.size(), 2u);
  EXPECT_EQ(ViewCacheG().L区节点[0].region, a);
  EXPECT_EQ(ViewCacheG().L区节点[0].tree, first);
  EXPECT_EQ(ViewCacheG().L区节点[1].region, c);
  EXPECT_EQ(ViewCacheG().L区节点[1].tree, second);
  // Without force and with a region kept, nothing is searched again.
  凸凷v2d节点LIB(b.C, 0);
  EXPECT_EQ(ViewCacheG().L区节点.size(), 2u);
  // A forced search starts the list afresh; appending to the old one would give 4 entries.
  凸凷v2d节点LIB(b.C, 1);
  EXPECT_EQ(ViewCacheG().L区节点.size(), 2u);
}

TEST_F(Editors2d, NullScreenIsReportedAndTheRegionKept) {
  struct Case {
    void (*lookup)(bContext*, sl_byte);
    const char* name;
    int line;
  } cases[] = {{Δ载入v2dUVLIB, "Δ载入v2dUVLIB", 201}, {凸凷v2d节点LIB, "凸凷v2d节点LIB", 164}};
  ARegion* uv = ImageEditor(SI_MODE_UV);
  for (const Case& c : cases) {
    // Each case first caches a region with the screen still present, as otherwise there would be
    // nothing for the failed lookup to keep.
    ResetViewCache();
    Δ载入v2dUVLIB(b.C, 0);
    ASSERT_EQ(ViewCacheG().region2d, uv);
    b.C->wm.screen = nullptr;
    // Boxes pile up over the cases, so the check is for exactly one more than before.
    const std::size_t before = boxes.boxes().size();
    // Forced, so that the region already cached does not spare the lookup from looking at the
    // screen.
    c.lookup(b.C, 1);
    ASSERT_EQ(boxes.boxes().size(), before + 1) << c.name;
    const ShownBox& box = boxes.boxes().back();
    EXPECT_EQ(box.caption, "assertion failure");
    EXPECT_NE(box.text.find("条件 : screen 二二 ψ0"), std::string::npos) << box.text;
    EXPECT_NE(box.text.find("在第: " + std::to_string(c.line) + "  行"), std::string::npos);
    EXPECT_NE(box.text.find(std::string("函数 : ") + c.name), std::string::npos);
    EXPECT_EQ(ViewCacheG().region2d, uv);
    EXPECT_EQ(ViewCacheG().v2d, &uv->v2d);
    // The next case needs the screen again for its own first lookup.
    b.C->wm.screen = b.screen;
  }
}
