/*
 * Turns cursor pixels into view rays and 3D points, and 3D points back into pixels, by inverting
 * or applying a region's view matrices. The conversion functions take region and view as arguments
 * and keep nothing; the exports around them fetch the cursor from the context cache, call a
 * conversion and copy the result into the caller's arrays. Two more exports search the screen for
 * 2D editors and store what they find in gViewCache, which also holds the last ray origin and
 * location.
 */
#include "host/view/view3d.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "foundation/KTR_define.h"
#include "foundation/string/KTR_string.h"
#include "host/blender/BL_access.h"
#include "host/global/BL_global.h"

namespace {
卍ViewCache gViewCache;
}  // namespace

卍ViewCache& ViewCacheG() { return gViewCache; }

// The pointers refer to host data that the cache does not own, so they are dropped and not freed.
// Both lookups skip their search while region2d and v2d are set; after this reset the next
// unforced call searches again.
void ResetViewCache() {
  gViewCache.region2d = nullptr;
  gViewCache.v2d = nullptr;
  gViewCache.nodeTree2d = nullptr;
  gViewCache.L区节点.clear();
  gViewCache.lastOrigin = {};
  gViewCache.lastLocation = {};
}

// --- 4×4 helpers --------------------------------------------------------------------------------

bool InvertM4(M4 out, const M4 m) {
  // Row operations that turn the copy a into the identity turn b, which starts as the identity,
  // into the inverse. Storing columns instead of rows does not matter, since the inverse of a
  // transpose is the transpose of the inverse.
  float a[4][4];
  float b[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  std::memcpy(a, m, sizeof a);
  for (int c = 0; c < 4; ++c) {
    int p = c;
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    const float pivot = a[p][c];
    // Written as a negated comparison so that a NaN pivot is rejected along with 0. The
    // conversions below ignore the return value, so out has to be filled here as well; they then
    // compute with zeros, not with uninitialised floats.
    if (!(std::fabs(pivot) > 0.0f)) {
      std::memset(out, 0, sizeof(float) * 16);
      return false;
    }
    if (p != c) {
      std::swap(a[p], a[c]);
      std::swap(b[p], b[c]);
    }
    // The pivot was copied beforehand because this loop overwrites a[c][c] with 1 when j reaches
    // c.
    for (int j = 0; j < 4; ++j) {
      a[c][j] /= pivot;
      b[c][j] /= pivot;
    }
    // Rows above c are cleared as well as those below, so no back substitution is needed. f is a
    // copy for the same reason as the pivot: a[r][c] changes inside the inner loop.
    for (int r = 0; r < 4; ++r) {
      const float f = a[r][c];
      if (r == c || f == 0.0f) continue;
      for (int j = 0; j < 4; ++j) {
        a[r][j] -= f * a[c][j];
        b[r][j] -= f * b[c][j];
      }
    }
  }
  std::memcpy(out, b, sizeof b);
  return true;
}

卍Vector ColumnM4(const M4 m, int k) { return {m[k][0], m[k][1], m[k][2]}; }

卍Vector TransformPointM4(const M4 m, const 卍Vector& p) {
  // The translation m[3] is added in full, so this suits points and not directions.
  return {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
          m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1],
          m[0][2] * p.x + m[1][2] * p.y + m[2][2] * p.z + m[3][2]};
}

// --- conversions
// ----------------------------------------------------------------------------------

namespace {
// Normalised device coordinates of a pixel: −1 … 1 across the region.
float Ndc(float coord, short size) { return 2.0f * coord / static_cast<float>(size) - 1.0f; }
}  // namespace

bool MouseInRegion(const bContext* C, 卍Pixel& out) {
  卍ContextCache& cache = ContextCacheG();
  // The window stays in the shared cache, so later calls work even with a null C.
  if (!cache.window && C) cache.window = C->wm.window;
  if (!cache.region || !cache.window || !cache.window->eventstate) return false;
  const wmEvent* e = cache.window->eventstate;
  // The event position and winrct share one coordinate system; with the cursor at 500 and xmin at
  // 320 the result is 180. There is no range test: a cursor left of or below the region gives
  // negative values.
  out = {EventX(*e) - cache.region->winrct.xmin, EventY(*e) - cache.region->winrct.ymin};
  return true;
}

卍Vector region_2d_to_vector_3d_(const ARegion* region, const RegionView3D* view, 卍Pixelf coord) {
  M4 viewinv;
  InvertM4(viewinv, view->viewmat);
  卍Vector v;
  if (view->is_persp) {
    M4 persinv;
    InvertM4(persinv, view->persmat);
    // For a region 800 wide and 400 high, pixel (600, 100) becomes (0.5, −0.5). The depth −0.5
    // merely picks one point on the pixel's ray, since only the direction from the viewer matters.
    const 卍Vector out{Ndc(coord.x, region->winx), Ndc(coord.y, region->winy), -0.5f};
    // TransformPointM4 leaves out the fourth component, so w is computed here; without the
    // division below, the point would not lie on the pixel's ray.
    const float w =
        out.x * persinv[0][3] + out.y * persinv[1][3] + out.z * persinv[2][3] + persinv[3][3];
    const 卍Vector p = TransformPointM4(persinv, out);
    v = 卍Vector{p.x / w, p.y / w, p.z / w} - ColumnM4(viewinv, 3);
  } else {
    // Orthographic rays are all parallel, so coord plays no part: the view looks along its
    // negative z axis.
    v = -ColumnM4(viewinv, 2);
  }
  return Normalized(v);
}

卍Vector region_2d_to_origin_3d(const ARegion* region, const RegionView3D* view, 卍Pixelf coord,
                                float clamp, float (*viewinvOut)[4]) {
  M4 viewinv;
  InvertM4(viewinv, view->viewmat);
  // Copied before the perspective return, so the caller receives the matrix in both kinds of view.
  if (viewinvOut) std::memcpy(viewinvOut, viewinv, sizeof viewinv);
  // Every perspective ray starts at the viewer, so clamp has no effect here.
  if (view->is_persp) return ColumnM4(viewinv, 3);

  M4 persinv;
  InvertM4(persinv, view->persmat);
  const float dx = Ndc(coord.x, region->winx);
  const float dy = Ndc(coord.y, region->winy);
  // This is the inverse projection applied to (dx, dy, 0, 1), the middle of the clipping range. An
  // orthographic matrix keeps w at 1, so no division is needed.
  卍Vector origin = ColumnM4(persinv, 0) * dx + ColumnM4(persinv, 1) * dy + ColumnM4(persinv, 3);
  if (clamp != 0.0f && view->persp != RV3D_CAMOB) {
    // Column 2 of the inverse projection spans half the clipping range along the view axis.
    卍Vector offset = ColumnM4(persinv, 2);
    if (clamp < 0.0f) {
      offset = -offset;
      clamp = -clamp;
    }
    // With clamp 100, an offset of length 500 is scaled by 0.2 and one of length 50 is used whole.
    // A zero offset never exceeds the positive clamp, so the division cannot be by zero.
    const float length = Length(offset);
    if (length > clamp) offset *= clamp / length;
    origin -= offset;
  }
  return origin;
}

卍Vector region_2d_to_location_3d(const ARegion* region, const RegionView3D* view, 卍Pixelf coord,
                                  const 卍Vector& depth) {
  const 卍Vector dir = region_2d_to_vector_3d_(region, view, coord);
  const 卍Vector origin = region_2d_to_origin_3d(region, view, coord, 0.0f);
  // The end point only fixes the direction of the line; neither helper below stops at it.
  const 卍Vector end = origin + dir;
  if (view->is_persp) {
    M4 viewinv;
    InvertM4(viewinv, view->viewmat);
    卍Vector hit;
    if (intersect_line_plane(origin, end, depth, ColumnM4(viewinv, 2), hit)) return hit;
  }
  return intersect_point_line(depth, origin, end);
}

卍Pixelf location_3d_to_region_2d(const ARegion* region, const RegionView3D* view,
                                  const 卍Vector& point) {
  const M4& m = view->persmat;
  const float px = m[0][0] * point.x + m[1][0] * point.y + m[2][0] * point.z + m[3][0];
  const float py = m[0][1] * point.x + m[1][1] * point.y + m[2][1] * point.z + m[3][1];
  const float pw = m[0][3] * point.x + m[1][3] * point.y + m[2][3] * point.z + m[3][3];
  const float halfX = static_cast<float>(region->winx) / 2.0f;
  const float halfY = static_cast<float>(region->winy) / 2.0f;
  // Maps −1 … 1 to 0 … size, the reverse of Ndc: at width 800, px / pw = 0.5 gives 400 + 400 · 0.5
  // = 600.
  return {halfX + halfX * (px / pw), halfY + halfY * (py / pw)};
}

卍Vector intersect_point_line(const 卍Vector& p, const 卍Vector& l1, const 卍Vector& l2) {
  const 卍Vector u = l2 - l1;
  // t is not limited to 0 … 1. For p = (3, 4, 0), l1 = (0, 0, 0) and l2 = (2, 0, 0), t is 6 / 4 =
  // 1.5 and the result (3, 0, 0) lies beyond l2. Equal end points divide 0 by 0 and give NaN.
  const float t = Dot(u, p - l1) / Dot(u, u);
  return l1 + u * t;
}

bool intersect_line_plane(const 卍Vector& l1, const 卍Vector& l2, const 卍Vector& co,
                          const 卍Vector& no, 卍Vector& out) {
  const 卍Vector u = l2 - l1;
  const float d = Dot(no, u);
  // d scales with the lengths of u and no, so the threshold measures the angle only for vectors of
  // about unit length, such as the ray built by region_2d_to_location_3d. A NaN fails the test
  // too.
  if (!(std::fabs(d) > 1.1920929e-7f)) return false;
  // For l1 = (0, 0, 5), l2 = (0, 0, 4), co = (0, 0, 1) and no = (0, 0, 1), d is −1 and t is −4 /
  // −1 = 4, which gives (0, 0, 1).
  const float t = -Dot(no, l1 - co) / d;
  out = l1 + u * t;
  return true;
}

// --- exports
// --------------------------------------------------------------------------------------

namespace {
// The cached 3D viewport that the projection exports work on; a line names what is missing.
bool ViewportCached(const char* name) {
  if (ContextCacheG().region && ContextCacheG().view3D) return true;
  print(" 》》%s ,★ regionG 二二 ψ0\n", name);
  return false;
}

bool Mouse(const char* name, const bContext* C, 卍Pixel& m) {
  if (MouseInRegion(C, m)) return true;
  // With a region cached, the failure comes from the window or its event state, and both are
  // reported as eventstate.
  print(" 》》%s ,★ %s 二二 ψ0\n", name, ContextCacheG().region ? "eventstate" : "regionG");
  return false;
}

卍Pixelf AsCoord(卍Pixel m) { return {static_cast<float>(m.x), static_cast<float>(m.y)}; }

void Write3(float* out, const 卍Vector& v) {
  out[0] = v.x;
  out[1] = v.y;
  out[2] = v.z;
}
}  // namespace

SL_API void region_2d_to_location_3d(bContext* C, float* depth, float* location, float* up,
                                     int32_t* mouse) {
  const char* name = __func__;
  SafeCallV(name, [&] {
    卍Pixel m;
    if (!ViewportCached(name) || !Mouse(name, C, m)) return;
    // Only depth is required. It is tested before anything is written, so a failed call leaves
    // mouse, location and up as they were.
    if (!depth) {
      print(" 》》%s ,★ depth 二二 ψ0\n", name);
      return;
    }
    if (mouse) {
      mouse[0] = m.x;
      mouse[1] = m.y;
    }
    gViewCache.lastLocation =
        region_2d_to_location_3d(ContextCacheG().region, ContextCacheG().view3D, AsCoord(m),
                                 卍Vector{depth[0], depth[1], depth[2]});
    if (location) Write3(location, gViewCache.lastLocation);
    if (up) {
      M4 viewinv;
      InvertM4(viewinv, ContextCacheG().view3D->viewmat);
      // Column 1 of the inverse view matrix is the view's up axis in world space.
      Write3(up, ColumnM4(viewinv, 1));
    }
  });
}

SL_API void region_2d_to_vector_3d(bContext* C, float* direction) {
  const char* name = __func__;
  SafeCallV(name, [&] {
    卍Pixel m;
    if (!Mouse(name, C, m) || !C) return;
    const ScrArea* area = C->wm.area;
    const ARegion* region = C->wm.region;
    // regiondata has a different type in each editor, so the cast below depends on this test of
    // the space type. These exits print nothing and leave direction untouched.
    if (!area || area->spacetype != SPACE_VIEW3D || !region || !region->regiondata) return;
    const auto* view = static_cast<const RegionView3D*>(region->regiondata);
    const 卍Vector d = region_2d_to_vector_3d_(region, view, AsCoord(m));
    if (direction) Write3(direction, d);
  });
}

SL_API void Δ鼠镜位(bContext* C, int32_t* mouse, float* origin, float* viewinv, float clamp) {
  const char* name = __func__;
  SafeCallV(name, [&] {
    if (!ViewportCached(name)) return;
    卍Pixel m;
    // Here mouse is an input, unlike in region_2d_to_location_3d: a given pixel replaces the
    // cursor, and no event state is then needed.
    if (mouse)
      m = {mouse[0], mouse[1]};
    else if (!Mouse(name, C, m))
      return;
    if (!origin) return;
    M4 inv;
    gViewCache.lastOrigin = region_2d_to_origin_3d(ContextCacheG().region, ContextCacheG().view3D,
                                                   AsCoord(m), clamp, inv);
    Write3(origin, gViewCache.lastOrigin);
    if (viewinv) std::memcpy(viewinv, inv, sizeof inv);
  });
}

SL_API void o_f16(Object* ob, float* m) {
  SafeCallV(__func__, [&] {
    if (!ob || !m) {
      ReportAssertion("", "◆", ob ? "m 二二 ψ0" : "ob 二二 ψ0", __LINE__, "o_f16", __FILE__);
      return;
    }
    std::memcpy(m, ob->obmat, sizeof ob->obmat);
  });
}

// --- 2D editors
// -----------------------------------------------------------------------------------

namespace {
ARegion* FirstMainRegion(const ScrArea* area) {
  for (auto* r = static_cast<ARegion*>(area->regionbase.first); r; r = r->next)
    if (r->regiontype == RGN_TYPE_WINDOW) return r;
  return nullptr;
}

// Fills empty slots only: the first region found wins over later ones, and a value from an earlier
// call stays, even in a forced search. v2d points into the region itself and is valid only as long
// as the region is.
void Keep2d(ARegion* region) {
  if (!gViewCache.region2d) gViewCache.region2d = region;
  if (!gViewCache.v2d) gViewCache.v2d = &region->v2d;
}

int32_t Low32(const void* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)));
}

// The common start of both lookups: the trace line, then whether to search and on which screen
// (null: keep the cache as it is).
const bScreen* Screen2d(const char* name, const bContext* C, sl_byte force, int reportLine) {
  print("《《 《%s ,b已冄Π=%d,region2dG=%d,v2dG=%d\n", name, static_cast<int>(force),
        Low32(gViewCache.region2d), Low32(gViewCache.v2d));
  if (!force && gViewCache.region2d && gViewCache.v2d) return nullptr;
  // Cleared before the screen is tested, so a failed lookup also leaves the list empty. The UV
  // lookup passes through here too and drops the node editor's pairs.
  gViewCache.L区节点.clear();
  const bScreen* screen = C ? C->wm.screen : nullptr;
  if (!screen)
    ReportAssertion("", "◆", C ? "screen 二二 ψ0" : "C 二二 ψ0", reportLine, name, __FILE__);
  return screen;
}

// Calls visit(area, space) for every space of the given type in the screen's areas of that type,
// in list order.
template <class Visit>
void ForEachEditor(const bScreen* screen, int spacetype, Visit visit) {
  for (auto* area = static_cast<ScrArea*>(screen->areabase.first); area; area = area->next) {
    // An area also keeps the spaces of editors it showed earlier; this test leaves out areas that
    // now show another editor.
    if (area->spacetype != spacetype) continue;
    for (auto* sl = static_cast<SpaceLink*>(area->spacedata.first); sl; sl = sl->next)
      if (sl->spacetype == spacetype) visit(area, sl);
  }
}

bool IsQorvuTree(const SpaceNode* space) {
  return std::strcmp(space->tree_idname, kQorvuNodes) == 0 && space->nodetree &&
         std::strcmp(space->nodetree->idname, kQorvuNodes) == 0;
}
}  // namespace

SL_API void Δ载入v2dUVLIB(bContext* C, sl_byte force) {
  const char* name = __func__;
  SafeCallV(name, [&] {
    const bScreen* screen = Screen2d(name, C, force, 201);
    if (!screen) return;
    ForEachEditor(screen, SPACE_IMAGE, [](ScrArea* area, SpaceLink* sl) {
      if (reinterpret_cast<const SpaceImage*>(sl)->mode != SI_MODE_UV) return;
      if (ARegion* region = FirstMainRegion(area)) Keep2d(region);
    });
  });
}

SL_API void 凸凷v2d节点LIB(bContext* C, sl_byte force) {
  const char* name = __func__;
  SafeCallV(name, [&] {
    const bScreen* screen = Screen2d(name, C, force, 164);
    if (!screen) return;
    ForEachEditor(screen, SPACE_NODE, [](ScrArea* area, SpaceLink* sl) {
      const auto* space = reinterpret_cast<const SpaceNode*>(sl);
      if (!IsQorvuTree(space)) return;
      ARegion* region = FirstMainRegion(area);
      if (!region) return;
      Keep2d(region);
      // Overwritten on each visit, while Keep2d holds on to the first region. With two matching
      // editors and an empty cache, region2d belongs to the first, nodeTree2d to the second, and
      // the list has both pairs.
      gViewCache.nodeTree2d = space->nodetree;
      gViewCache.L区节点.push_back({region, space->nodetree});
    });
  });
}
