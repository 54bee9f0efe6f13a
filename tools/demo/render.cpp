/*
 * Builds the demo's helper meshes and shades them into a picture. RenderPicture draws skin and
 * then hair into one Raster, whose depth test settles what hides what, and saves the result at
 * half the drawn size. Lighting is worked out per corner from fixed light directions and handed to
 * DrawFace, which projects and fills. Skin uses normals averaged at vertices, while hair uses one
 * normal and one strand direction per face.
 */
#include "tools/demo/render.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;
// Unit length makes the dot products below plain cosines.
const V3 kLight = Normalised({-0.45f, -0.8f, 0.75f});
const V3 kFill = Normalised({0.9f, 0.4f, 0.1f});
const V3 kSkin{0.72f, 0.46f, 0.34f};
const V3 kHairRoot{0.035f, 0.018f, 0.010f};
const V3 kHairTip{0.36f, 0.20f, 0.09f};

// Cross products of successive corners, wrapping from last to first, sum to twice the polygon's
// area vector wherever the origin lies. This also copes with quads that are not quite flat.
V3 FaceNormal(const PolyMesh& m, const std::vector<int>& f) {
  V3 n{};
  for (size_t k = 0; k < f.size(); ++k)
    n = n + Cross(m.vertices[f[k]], m.vertices[f[(k + 1) % f.size()]]);
  return Normalised(n);
}

// Fan-triangulates a face and rasterises it with the colours given per corner.
void DrawFace(Raster& raster, const Camera& camera, const PolyMesh& m, size_t j,
              const std::vector<V3>& cornerColour) {
  const auto& f = m.faces[j];
  std::vector<RasterVertex> rv(f.size());
  for (size_t k = 0; k < f.size(); ++k) {
    // There is no clipping: one corner too near or behind the eye drops the whole face.
    if (!camera.Project(m.vertices[f[k]], rv[k].x, rv[k].y, rv[k].depth)) return;
    rv[k].colour = cornerColour[k];
  }
  // A quad becomes corners 0-1-2 and 0-2-3, which suits convex faces.
  for (size_t k = 1; k + 1 < f.size(); ++k) raster.Triangle(rv[0], rv[k], rv[k + 1]);
}
}  // namespace

Camera ThreeQuarterCamera(int width, int height) {
  Camera c;
  c.target = {0, 0, -0.2f};
  float az = 38 * kPi / 180, el = 14 * kPi / 180, dist = 7.0f;
  // Azimuth 0 would look from -y. With 38 and 14 degrees at distance 7, the eye lands near (4.18,
  // -5.35, 1.49).
  c.eye =
      c.target + V3{std::sin(az) * std::cos(el), -std::cos(az) * std::cos(el), std::sin(el)} * dist;
  c.width = width;
  c.height = height;
  return c;
}

PolyMesh HeadBelowScalp(const Head& head, int rings, int segments) {
  PolyMesh m;
  m.name = "head";
  for (int r = 0; r <= rings; ++r)
    for (int k = 0; k < segments; ++k) {
      float phi = 2 * kPi * k / segments;
      // Each column starts at its own hairline angle, so row 0 follows the hairline, and the rows
      // spread evenly from there to 0.97 pi.
      float top = HairlineTheta(phi), t = static_cast<float>(r) / rings;
      m.vertices.push_back(head.Surface(top + (kPi * 0.97f - top) * t, phi));
    }
  // The modulo joins the last column to the first without duplicate vertices.
  auto at = [segments](int r, int k) { return r * segments + (k % segments); };
  for (int r = 0; r < rings; ++r)
    for (int k = 0; k < segments; ++k) {
      std::vector<int> f{at(r, k), at(r + 1, k), at(r + 1, k + 1), at(r, k + 1)};
      V3 c = m.vertices[f[0]];
      // Windings are made to agree with head.Normal, because DrawSkin adds up face normals and
      // opposed ones would cancel.
      if (Dot(FaceNormal(m, f), head.Normal(c)) < 0) std::reverse(f.begin(), f.end());
      m.faces.push_back(f);
    }
  return m;
}

PolyMesh StrandRibbons(const std::vector<Strand>& strands, V3 eye, float halfWidth) {
  PolyMesh m;
  m.name = "strands";
  for (const Strand& s : strands) {
    int n = static_cast<int>(s.keys.size());
    // One key gives no direction, and n - 1 would be a zero divisor below.
    if (n < 2) continue;
    int base = static_cast<int>(m.vertices.size());
    for (int k = 0; k < n; ++k) {
      // The direction spans both neighbouring keys, or just one at the ends.
      V3 t = Normalised(s.keys[std::min(k + 1, n - 1)] - s.keys[std::max(k - 1, 0)]);
      V3 side = Normalised(Cross(t, eye - s.keys[k]));
      // Tapers from the full half width at the root to a fifth of it at the tip.
      float w = halfWidth * (1.0f - 0.8f * k / (n - 1));
      m.vertices.push_back(s.keys[k] + side * w);
      m.vertices.push_back(s.keys[k] - side * w);
    }
    for (int k = 0; k + 1 < n; ++k) {
      int a = base + 2 * k;
      // Key k owns vertices base + 2k and the next one; a + 3 comes before a + 2 so the outline
      // doesn't cross itself.
      m.faces.push_back({a, a + 1, a + 3, a + 2});
      float v0 = 1.0f - static_cast<float>(k) / (n - 1),
            v1 = 1.0f - static_cast<float>(k + 1) / (n - 1);
      m.uvs.push_back({{{0, v0}}, {{1, v0}}, {{1, v1}}, {{0, v1}}});
    }
  }
  return m;
}

void DrawSkin(Raster& raster, const Camera& camera, const PolyMesh& mesh) {
  std::vector<V3> normals(mesh.vertices.size());
  for (const auto& f : mesh.faces) {
    V3 n = FaceNormal(mesh, f);
    // Faces count equally whatever their size, since each adds a unit normal.
    for (int v : f) normals[v] = normals[v] + n;
  }
  std::vector<V3> colour;
  for (size_t j = 0; j < mesh.faces.size(); ++j) {
    colour.clear();
    for (int v : mesh.faces[j]) {
      V3 n = Normalised(normals[v]);
      float key = std::max(0.0f, Dot(n, kLight)), fill = std::max(0.0f, Dot(n, kFill));
      colour.push_back(kSkin * (0.18f + 0.85f * key + 0.25f * fill));
    }
    DrawFace(raster, camera, mesh, j, colour);
  }
}

// Direction in which texture v grows across the face's first triangle: along the strand.
V3 StrandTangent(const PolyMesh& m, size_t j) {
  const auto& f = m.faces[j];
  V3 e1 = m.vertices[f[1]] - m.vertices[f[0]], e2 = m.vertices[f[2]] - m.vertices[f[0]];
  // Without UVs the first edge stands in for the strand direction.
  if (m.uvs.empty()) return Normalised(e1);
  const auto &t0 = m.uvs[j][0], &t1 = m.uvs[j][1], &t2 = m.uvs[j][2];
  float du1 = t1[0] - t0[0], dv1 = t1[1] - t0[1], du2 = t2[0] - t0[0], dv2 = t2[1] - t0[1];
  // Solves the two edges for the v direction. On a ribbon quad du1 and du2 are 1 and dv1 is 0, so
  // the result is (e2 - e1) / dv2, which points from tip to root as dv2 is negative.
  float det = du1 * dv2 - du2 * dv1;
  // UVs that enclose no area can't be solved, so the first edge is used again.
  if (std::fabs(det) < 1e-12f) return Normalised(e1);
  return Normalised((e2 * du1 - e1 * du2) * (1.0f / det));
}

void DrawHair(Raster& raster, const Camera& camera, const PolyMesh& cards) {
  std::vector<V3> colour;
  for (size_t j = 0; j < cards.faces.size(); ++j) {
    const auto& f = cards.faces[j];
    V3 n = FaceNormal(cards, f);
    V3 view = Normalised(camera.eye - cards.vertices[f[0]]);
    if (Dot(n, view) < 0) n = -n;  // cards are seen from both sides
    // Light wraps past the edge: a face side-on to it still gets 0.26, and one at cosine -0.35
    // gets none.
    float key = std::max(0.0f, (Dot(n, kLight) + 0.35f) / 1.35f);
    float fill = std::max(0.0f, Dot(n, kFill));
    // Highlight across the strand direction, as light catches a bundle of fibres.
    V3 t = StrandTangent(cards, j);
    // The highlight peaks where the strand is at right angles to the half vector; at th = 0.2 the
    // power term is already down to about 0.2. Squaring makes the tangent's sign irrelevant.
    float th = Dot(t, Normalised(kLight + view));
    float spec =
        std::pow(std::max(0.0f, 1 - th * th), 40.0f) * std::max(0.0f, Dot(n, kLight) + 0.2f);
    colour.clear();
    for (size_t k = 0; k < f.size(); ++k) {
      float v = cards.uvs.empty() ? 0.5f : std::clamp(cards.uvs[j][k][1], 0.0f, 1.0f);
      // Squaring v keeps the root colour near the root: halfway along, it has a weight of just
      // 0.25.
      V3 base = Lerp(kHairTip, kHairRoot, v * v);
      colour.push_back(base * (0.25f + 0.9f * key + 0.3f * fill) +
                       V3{1, 0.85f, 0.65f} * (0.22f * spec * (1 - 0.6f * v)));
    }
    DrawFace(raster, camera, cards, j, colour);
  }
}

// A null hair pointer draws the skin alone.
bool RenderPicture(const std::string& path, const std::vector<const PolyMesh*>& skin,
                   const PolyMesh* hair, int size, std::string& error) {
  // Size 800 is drawn at 1600 x 1600, and Resolve must use the same factor for the pixel count to
  // match what WritePng checks.
  const int factor = 2;
  Raster raster(size * factor, size * factor, {0.42f, 0.47f, 0.53f}, {0.10f, 0.11f, 0.13f});
  Camera camera = ThreeQuarterCamera(raster.Width(), raster.Height());
  for (const PolyMesh* m : skin) DrawSkin(raster, camera, *m);
  if (hair) DrawHair(raster, camera, *hair);
  return WritePng(path, size, size, raster.Resolve(factor), error);
}
