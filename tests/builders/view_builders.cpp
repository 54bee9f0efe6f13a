/*
 * Turns a camera placement into the matrices of a RegionView3D, and answers ray questions from the
 * same placement without using those matrices. PerspectiveView and OrthographicView build a
 * KnownView from Camera's axes plus lens and clip values. SetView derives the matrices from it in
 * double precision and rounds them to float only when storing them. The Direction and Origin
 * methods work from the axes alone, so they give an independent check on the projection.
 */
#include "builders/view_builders.h"

#include <cmath>
#include <cstring>
#include <utility>

namespace {
D3 Sub(D3 a, D3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
D3 Add(D3 a, D3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
D3 Mul(D3 a, double s) { return {a.x * s, a.y * s, a.z * s}; }
double Dot(D3 a, D3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
D3 Cross(D3 a, D3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
// A zero vector would divide by zero, so callers must pass one with length.
D3 Unit(D3 a) { return Mul(a, 1.0 / std::sqrt(Dot(a, a))); }

using D4 = double[4][4];  // columns, like the host's matrices

// Computes a times b, which applies b first to a column vector. The result is written while the
// inputs are still being read, so out must be neither a nor b.
void Product(D4 out, const D4 a, const D4 b) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      double s = 0;
      for (int k = 0; k < 4; ++k) s += a[k][r] * b[c][k];
      out[c][r] = s;
    }
}

// Inverse by Gauss–Jordan elimination in double precision (the test matrices are well
// conditioned).
void Inverse(D4 out, const D4 m) {
  // The elimination treats the first index as the row although the matrices are stored by columns.
  // That still gives the right result, because the inverse of a transpose is the transpose of the
  // inverse.
  double a[4][4], b[4][4] = {{1, 0, 0, 0}, {0, 1, 0, 0}, {0, 0, 1, 0}, {0, 0, 0, 1}};
  std::memcpy(a, m, sizeof a);
  for (int c = 0; c < 4; ++c) {
    int p = c;
    // Takes the largest entry left in the column as pivot, since a rotated view can have a zero on
    // the diagonal although the matrix is invertible.
    for (int r = c + 1; r < 4; ++r)
      if (std::fabs(a[r][c]) > std::fabs(a[p][c])) p = r;
    for (int j = 0; j < 4; ++j) {
      std::swap(a[p][j], a[c][j]);
      std::swap(b[p][j], b[c][j]);
    }
    const double pivot = a[c][c];
    for (int j = 0; j < 4; ++j) {
      a[c][j] /= pivot;
      b[c][j] /= pivot;
    }
    for (int r = 0; r < 4; ++r) {
      if (r == c) continue;
      // Kept in a local because the loop overwrites a[r][c] when j reaches c.
      const double f = a[r][c];
      for (int j = 0; j < 4; ++j) {
        a[r][j] -= f * a[c][j];
        b[r][j] -= f * b[c][j];
      }
    }
  }
  std::memcpy(out, b, sizeof b);
}

void Store(float out[4][4], const D4 m) {
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) out[c][r] = static_cast<float>(m[c][r]);
}

KnownView Camera(D3 eye, D3 target, D3 up) {
  KnownView v{};
  v.eye = eye;
  // The given up vector need not be perpendicular to the view line, because v.up is recomputed
  // from the other two axes, but it must not be parallel to it. With the eye at (0, -10, 0), the
  // target at the origin and up along z, back is (0, -1, 0), right (1, 0, 0) and up (0, 0, 1).
  v.back = Unit(Sub(eye, target));
  v.right = Unit(Cross(up, v.back));
  v.up = Cross(v.back, v.right);
  return v;
}
}  // namespace

D3 KnownView::Direction(double ndcX, double ndcY) const {
  if (!persp) return Mul(back, -1.0);
  // At distance 1 in front of the eye the view reaches sx and sy to the sides, so ndcX = 1 with sx
  // = 0.5 gives right * 0.5 - back before normalising.
  return Unit(Add(Add(Mul(right, ndcX * sx), Mul(this->up, ndcY * sy)), Mul(back, -1.0)));
}

D3 KnownView::Origin(double ndcX, double ndcY) const {
  if (persp) return eye;
  // Clip distances are measured forwards from the eye: -20 and 100 put the centre 40 units in
  // front of it.
  const D3 centre = Sub(eye, Mul(back, (clipNear + clipFar) / 2));
  return Add(Add(centre, Mul(right, ndcX * sx)), Mul(this->up, ndcY * sy));
}

void SetView(RegionView3D* rv3d, const KnownView& v, bool camera) {
  const D3 axes[3] = {v.right, v.up, v.back};
  D4 viewmat = {};
  // The camera axes become the rows of the rotation. The last column moves the eye to the origin.
  for (int r = 0; r < 3; ++r) {
    viewmat[0][r] = axes[r].x;
    viewmat[1][r] = axes[r].y;
    viewmat[2][r] = axes[r].z;
    viewmat[3][r] = -Dot(axes[r], v.eye);
  }
  viewmat[3][3] = 1;
  const double n = v.clipNear, f = v.clipFar;
  D4 winmat = {};
  winmat[0][0] = 1 / v.sx;
  winmat[1][1] = 1 / v.sy;
  if (v.persp) {
    // Maps the near plane to depth -1 and the far plane to 1 after the division by w, which is the
    // distance in front of the camera. With n = 1 and f = 3, z = -1 gives -1 / 1 and z = -3 gives
    // 3 / 3.
    winmat[2][2] = -(f + n) / (f - n);
    winmat[2][3] = -1;
    winmat[3][2] = -2 * f * n / (f - n);
  } else {
    // Depth is linear here and w stays 1, so a negative near distance works: with -20 and 100, z =
    // 20 maps to -1 and z = -100 to 1.
    winmat[2][2] = -2 / (f - n);
    winmat[3][2] = -(f + n) / (f - n);
    winmat[3][3] = 1;
  }
  D4 persmat, viewinv, persinv;
  Product(persmat, winmat, viewmat);
  Inverse(viewinv, viewmat);
  Inverse(persinv, persmat);
  Store(rv3d->viewmat, viewmat);
  Store(rv3d->viewinv, viewinv);
  Store(rv3d->persmat, persmat);
  Store(rv3d->persinv, persinv);
  rv3d->is_persp = v.persp ? 1 : 0;
  rv3d->persp = camera ? RV3D_CAMOB : (v.persp ? 1 : 0);
}

KnownView PerspectiveView(D3 eye, D3 target, D3 up, double tanHalfX, double tanHalfY,
                          double clipNear, double clipFar) {
  KnownView v = Camera(eye, target, up);
  v.sx = tanHalfX;
  v.sy = tanHalfY;
  v.clipNear = clipNear;
  v.clipFar = clipFar;
  v.persp = true;
  return v;
}

KnownView OrthographicView(D3 eye, D3 target, D3 up, double halfWidth, double halfHeight,
                           double clipNear, double clipFar) {
  KnownView v = PerspectiveView(eye, target, up, halfWidth, halfHeight, clipNear, clipFar);
  v.persp = false;
  return v;
}

void SetRegionRect(ARegion* region, rcti rect) {
  region->winrct = rect;
  // The maxima belong to the region, hence the + 1: xmin 0 and xmax 1919 give a width of 1920.
  region->winx = static_cast<short>(rect.xmax - rect.xmin + 1);
  region->winy = static_cast<short>(rect.ymax - rect.ymin + 1);
}

void SetObmat(Object* ob, const float columns[4][4]) {
  std::memcpy(ob->obmat, columns, sizeof ob->obmat);
}
