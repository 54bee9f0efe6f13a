// Known 3D views for the projection tests: a camera placed at an eye point looking at a target,
// with a perspective or orthographic lens, written into a RegionView3D as Blender would (view
// matrix, its inverse, the projection times view matrix), and the same view's geometry in double
// precision, so that tests can derive expected numbers from the camera axes rather than from the
// matrices. Self-contained (no library code), so the Windows test program can use it too.
#pragma once
#include "builders/host_arena.h"

struct D3 {
  double x, y, z;
};

struct KnownView {
  D3 eye, right, up, back;  // the camera's position and unit axes (it looks along −back)
  // Perspective: tangents of the half angles; orthographic: half width and half height.
  double sx, sy;
  double clipNear, clipFar;
  bool persp;

  // The unit direction of the ray through normalised device coordinates (ndcX, ndcY).
  D3 Direction(double ndcX, double ndcY) const;
  // The ray origin: the eye in perspective, the point on the mid-clip plane in orthographic.
  D3 Origin(double ndcX, double ndcY) const;
};

// Writes the view into rv3d: viewmat, viewinv, persmat, persinv (of the double-precision
// matrices), is_persp, and persp (1 perspective, 0 orthographic, 2 when `camera` is set).
void SetView(RegionView3D* rv3d, const KnownView& view, bool camera = false);

KnownView PerspectiveView(D3 eye, D3 target, D3 up, double tanHalfX, double tanHalfY,
                          double clipNear = 0.1, double clipFar = 100.0);
KnownView OrthographicView(D3 eye, D3 target, D3 up, double halfWidth, double halfHeight,
                           double clipNear = -20.0, double clipFar = 100.0);

// Moves and sizes a region: winrct and Blender's inclusive winx/winy.
void SetRegionRect(ARegion* region, rcti rect);

// Sets Object.obmat from four columns.
void SetObmat(Object* ob, const float columns[4][4]);
