// Viewport projection: between region pixels and 3D space, on the region and view that the
// context cache holds, plus the lookups of the 2D editors (UV image editor, the add-on's node
// editor).
//
// Matrices are the host's 4×4 single-precision matrices stored as four columns of four floats:
// m[k] is column k, m[3] the translation. All arithmetic is in single precision.
//
// The conversions divide by the region size and by the homogeneous w without tests: a region of
// zero size, a w of 0 or a singular matrix give non-finite or zero numbers, never a fault.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/数学/KTR_数学_v.h"
#include "host/blender/BL_DNA.h"

using M4 = float[4][4];

// A pixel position inside a region: integer (the cursor) and fractional (projected points).
struct 卍Pixel {
  int32_t x = 0;
  int32_t y = 0;
};
struct 卍Pixelf {
  float x = 0.0f;
  float y = 0.0f;
};

// --- 4×4 helpers --------------------------------------------------------------------------------

// Inverts m into out (out may not be m). Gauss–Jordan elimination with partial pivoting; a
// singular m gives false and the zero matrix.
bool InvertM4(M4 out, const M4 m);
// The first three floats of column k.
卍Vector ColumnM4(const M4 m, int k);
// m · (p, 1), the first three components (no division by w).
卍Vector TransformPointM4(const M4 m, const 卍Vector& p);

// --- conversions
// ----------------------------------------------------------------------------------

// The cursor in the cached region's pixels. Sets the cached window from C when it is still null.
// False (and out untouched) when there is no cached region, no window or no event state to read.
bool MouseInRegion(const bContext* C, 卍Pixel& out);

// Unit view direction through the pixel.
卍Vector region_2d_to_vector_3d_(const ARegion* region, const RegionView3D* view, 卍Pixelf coord);
// Origin of the view ray through the pixel. A clamp ≠ 0 pulls an orthographic origin back along
// the view axis by at most |clamp| (forward for a negative clamp), except in a camera view.
// viewinv, when given, receives the inverse of viewmat.
卍Vector region_2d_to_origin_3d(const ARegion* region, const RegionView3D* view, 卍Pixelf coord,
                                float clamp, float (*viewinv)[4] = nullptr);
// The 3D point under the pixel at the depth of `depth`: in a perspective view the ray's
// intersection with the plane through depth facing the view, in an orthographic view the point of
// the ray nearest to depth. When the ray runs parallel to that plane the nearest point of the ray
// is returned as well, so the result always lies on the cursor ray.
卍Vector region_2d_to_location_3d(const ARegion* region, const RegionView3D* view, 卍Pixelf coord,
                                  const 卍Vector& depth);
// Region pixel position of a 3D point (points behind the viewer come out mirrored).
卍Pixelf location_3d_to_region_2d(const ARegion* region, const RegionView3D* view,
                                  const 卍Vector& point);

// The point of the line l1–l2 nearest to p.
卍Vector intersect_point_line(const 卍Vector& p, const 卍Vector& l1, const 卍Vector& l2);
// Intersection of the line l1–l2 with the plane through co with normal no; false (out untouched)
// when the line is parallel to the plane.
bool intersect_line_plane(const 卍Vector& l1, const 卍Vector& l2, const 卍Vector& co,
                          const 卍Vector& no, 卍Vector& out);

// --- 2D editors
// -----------------------------------------------------------------------------------

// Name of the node trees of the add-on's node editor.
inline constexpr const char* kQorvuNodes = "qorvu_nodes";

struct 卍区节点 {
  ARegion* region;
  bNodeTree* tree;
};

// The 2D-editor cache, one object from load to unload: the main region of the editor found and
// its View2D, the last node tree found and every (region, node tree) pair of the node-editor
// search (null and empty at load); beside them the last ray origin written by Δ鼠镜位 and the last
// location written by region_2d_to_location_3d, which callers copy out at once.
struct 卍ViewCache {
  ARegion* region2d = nullptr;
  View2D* v2d = nullptr;
  bNodeTree* nodeTree2d = nullptr;
  std::vector<卍区节点> L区节点;
  卍Vector lastOrigin{};
  卍Vector lastLocation{};
};

卍ViewCache& ViewCacheG();

// Returns the 2D-editor cache and the last vectors to their state at load (for tests).
void ResetViewCache();
