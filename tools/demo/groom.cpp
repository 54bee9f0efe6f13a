/*
 * Builds a head-shaped scalp cap and grows hair strands on it as plain geometry. MakeScalp lays
 * rings of vertices on the head ellipsoid from the crown down to the hairline and turns the faces
 * outwards. GrowStrands picks root points by area, steps a centre line away from each root while
 * Head::PushOut holds it off the head, then winds the curl around that line. A single random
 * stream feeds roots, lengths and curl phases, so adding or reordering a draw changes the strands
 * that follow.
 */
#include "tools/demo/groom.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr float kPi = 3.14159265358979f;

// Sums the cross products of successive corners, which gives the area vector of the closed loop,
// so quads that are not quite flat still get a sensible normal.
V3 FaceNormal(const ScalpGeometry& s, const std::vector<int>& f) {
  V3 n{};
  for (size_t k = 0; k < f.size(); ++k) {
    V3 a = s.vertices[f[k]], b = s.vertices[f[(k + 1) % f.size()]];
    n = n + Cross(a, b);
  }
  return Normalised(n);
}

float TriangleArea(V3 a, V3 b, V3 c) { return 0.5f * Length(Cross(b - a, c - a)); }

// A random point of a face (fan-triangulated), uniform by area.
V3 PointOnFace(const ScalpGeometry& s, const std::vector<int>& f, DemoRandom& rnd) {
  float total = 0;
  for (size_t k = 1; k + 1 < f.size(); ++k)
    total += TriangleArea(s.vertices[f[0]], s.vertices[f[k]], s.vertices[f[k + 1]]);
  float pick = rnd.Unit() * total;
  size_t k = 1;
  // Stops before the last triangle, which takes whatever is left of pick, rounding included. With
  // areas 3 and 1 and pick 3.5, the first is passed and k ends at 2.
  for (; k + 2 < f.size(); ++k) {
    float a = TriangleArea(s.vertices[f[0]], s.vertices[f[k]], s.vertices[f[k + 1]]);
    if (pick < a) break;
    pick -= a;
  }
  float u = rnd.Unit(), v = rnd.Unit();
  // Folds the far half of the parallelogram back into the triangle: u 0.7, v 0.6 become 0.3 and
  // 0.4.
  if (u + v > 1) u = 1 - u, v = 1 - v;
  V3 a = s.vertices[f[0]], b = s.vertices[f[k]], c = s.vertices[f[k + 1]];
  return a + (b - a) * u + (c - a) * v;
}

// Two unit vectors perpendicular to d and to each other.
void Perpendiculars(V3 d, V3& u, V3& w) {
  // A reference nearly parallel to d would make the cross product vanish, so steep directions use
  // X instead of Z.
  V3 ref = std::fabs(d.z) < 0.9f ? V3{0, 0, 1} : V3{1, 0, 0};
  u = Normalised(Cross(d, ref));
  w = Cross(d, u);
}
}  // namespace

V3 Head::Normal(V3 p) const {
  // The gradient of the ellipsoid equation. Scaling p by a positive factor leaves the result
  // unchanged.
  return Normalised(
      {p.x / (radii.x * radii.x), p.y / (radii.y * radii.y), p.z / (radii.z * radii.z)});
}

float Head::Level(V3 p) const {
  V3 q{p.x / radii.x, p.y / radii.y, p.z / radii.z};
  return Length(q);
}

V3 Head::PushOut(V3 p, float level) const {
  float l = Level(p);
  // Near the centre there is no usable direction to scale along, so p comes back as it is.
  if (l >= level || l < 1e-6f) return p;
  // Scaling about the centre reaches the wanted level exactly on an ellipsoid.
  return p * (level / l);
}

V3 Head::Surface(float theta, float phi) const {
  // Front is -Y: phi = 0 looks at the face.
  return {radii.x * std::sin(theta) * std::sin(phi), -radii.y * std::sin(theta) * std::cos(phi),
          radii.z * std::cos(theta)};
}

float HairlineTheta(float phi) {
  // Blends the angle smoothly: 62 degrees at the front, 90 at the sides, 118 at the back.
  float back = 0.5f * (1 - std::cos(phi));  // 0 at the front, 1 at the back
  return (62.0f + 56.0f * back) * kPi / 180.0f;
}

ScalpGeometry MakeScalp(int rings, int segments) {
  ScalpGeometry s;
  rings = std::max(rings, 2);
  segments = std::max(segments, 3);
  s.vertices.push_back(s.head.Surface(0, 0));
  s.hairline.push_back(0);
  for (int r = 1; r <= rings; ++r) {
    float t = static_cast<float>(r) / rings;
    for (int k = 0; k < segments; ++k) {
      float phi = 2 * kPi * k / segments;
      s.vertices.push_back(s.head.Surface(t * HairlineTheta(phi), phi));
      // The band along the hairline, painted 1 at the edge and fading out inwards.
      float w = std::clamp((t - 0.8f) / 0.2f, 0.0f, 1.0f);
      // Smoothstep over the outer fifth. With 40 rings, ring 32 gets 0, ring 36 gets 0.5 and ring
      // 40 gets 1. Must stay parallel to vertices.
      s.hairline.push_back(w * w * (3 - 2 * w));
    }
  }
  // Vertex 0 is the pole, so ring 1 starts at index 1. The modulo joins the last segment to the
  // first.
  auto at = [segments](int r, int k) { return 1 + (r - 1) * segments + (k % segments); };
  for (int k = 0; k < segments; ++k) s.faces.push_back({0, at(1, k), at(1, k + 1)});
  for (int r = 1; r < rings; ++r)
    for (int k = 0; k < segments; ++k)
      s.faces.push_back({at(r, k), at(r + 1, k), at(r + 1, k + 1), at(r, k + 1)});
  // Make every face wind outwards whatever the azimuth direction turned out to be.
  for (auto& f : s.faces) {
    V3 c{};
    for (int i : f) c = c + s.vertices[i];
    // c is the sum of the corners, not their mean; Normal depends on direction alone, so no
    // division is needed.
    if (Dot(FaceNormal(s, f), s.head.Normal(c)) < 0) std::reverse(f.begin(), f.end());
  }
  return s;
}

std::vector<Strand> GrowStrands(const ScalpGeometry& scalp, const GroomParams& params) {
  std::vector<Strand> strands;
  if (params.count <= 0 || params.keys < 2 || scalp.faces.empty()) return strands;
  DemoRandom rnd(0x5EEDull * 0x100000001ull + params.seed);

  std::vector<double> cumulative;
  double total = 0;
  for (const auto& f : scalp.faces) {
    for (size_t k = 1; k + 1 < f.size(); ++k)
      total += TriangleArea(scalp.vertices[f[0]], scalp.vertices[f[k]], scalp.vertices[f[k + 1]]);
    cumulative.push_back(total);
  }

  strands.resize(params.count);
  for (auto& strand : strands) {
    double pick = rnd.Unit() * total;
    // Finds the first running total above pick, so faces of zero area are passed over: totals 2,
    // 5, 9 with pick 5 give face 2. The clamp below covers a pick that reaches the total.
    size_t face = std::upper_bound(cumulative.begin(), cumulative.end(), pick) - cumulative.begin();
    face = std::min(face, scalp.faces.size() - 1);
    V3 root = PointOnFace(scalp, scalp.faces[face], rnd);
    V3 normal = scalp.head.Normal(root);

    // Swept back from the forehead, combed down elsewhere; shorter at the front.
    float front = std::clamp(-root.y / scalp.head.radii.y, 0.0f, 1.0f);
    float length = params.length * (1.0f - 0.35f * front) * rnd.Range(0.85f, 1.1f);
    int n = params.keys;
    float span = length / (n - 1);
    V3 down{0, 0.35f + 1.2f * front, -1};
    // Removes the part along the normal, leaving a combing direction that lies flat on the scalp.
    V3 comb = down - normal * Dot(down, normal);
    if (Length(comb) < 1e-4f) comb = V3{0, 1, 0};
    V3 dir = Normalised(normal * (params.lift * (1 - 0.6f * front)) + Normalised(comb));
    std::vector<V3> centre(n);
    centre[0] = root;
    for (int k = 1; k < n; ++k) {
      dir = Normalised(dir + V3{0, 0, -params.gravity});
      V3 p = centre[k - 1] + dir * span;
      V3 pushed = scalp.head.PushOut(p, 1.02f + 0.01f * k / n);
      // After a push the direction follows the moved key, so the next step slides along the head
      // instead of heading back into it.
      if (Length(pushed - p) > 0) dir = Normalised(pushed - centre[k - 1]);
      centre[k] = pushed;
    }

    strand.keys.resize(n);
    strand.keys[0] = root;
    float phase = rnd.Range(0, 2 * kPi);
    for (int k = 1; k < n; ++k) {
      float t = static_cast<float>(k) / (n - 1);
      V3 d = Normalised(centre[k] - centre[k - 1]);
      V3 u, w;
      Perpendiculars(d, u, w);
      float a = phase + 2 * kPi * params.curlTurns * t;
      // The radius grows from 0 at the root to the full curl at the tip; halfway, 0.035 gives
      // 0.0175.
      V3 p = centre[k] + (u * std::cos(a) + w * std::sin(a)) * (params.curl * t);
      strand.keys[k] = scalp.head.PushOut(p, 1.015f);
    }
  }
  return strands;
}
