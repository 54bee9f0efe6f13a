// The sample groom, as plain geometry: a head-like scalp cap and hair strands grown on it.
// Nothing here touches host data; host_scene builds the Blender structures from it.
#pragma once
#include <cstdint>
#include <vector>

#include "tools/demo/vec.h"

// The head the scalp is cut from: an ellipsoid centred at the origin, front towards -Y.
struct Head {
  V3 radii{0.8f, 1.0f, 0.95f};
  // Outward unit normal of the ellipsoid surface through p.
  V3 Normal(V3 p) const;
  // Ellipsoid "radius" of p: 1 on the surface, below 1 inside.
  float Level(V3 p) const;
  // p pushed out along the surface normal so that its level is at least `level`.
  V3 PushOut(V3 p, float level) const;
  // Point of the surface at polar angle theta (from the top) and azimuth phi (0 = front).
  V3 Surface(float theta, float phi) const;
};

// Polar angle of the hairline at azimuth phi (0 = front): low on the forehead, deep at the back.
float HairlineTheta(float phi);

struct ScalpGeometry {
  Head head;
  std::vector<V3> vertices;
  std::vector<std::vector<int>> faces;  // corners in winding order, outward facing
  std::vector<float> hairline;          // weight per vertex of the "hairline" group, 0..1
};

// A cap with a pole vertex, `rings` rings of `segments` vertices: segments triangles at the pole
// and (rings - 1) * segments quads.
ScalpGeometry MakeScalp(int rings = 40, int segments = 64);

struct Strand {
  std::vector<V3> keys;  // root first
};

struct GroomParams {
  int count = 2000;
  int keys = 10;
  uint32_t seed = 1;
  float length = 1.5f;     // strand length at the back; the fringe is shorter
  float lift = 0.6f;       // how steeply a strand leaves the scalp
  float gravity = 0.3f;    // pull towards -Z per key span
  float curl = 0.035f;     // curl radius at the tip
  float curlTurns = 1.5f;  // curl turns over the strand
};

// Roots spread over the scalp by area, strands growing along the normal, bending under gravity,
// kept outside the head, with some curl. The same parameters give the same strands.
std::vector<Strand> GrowStrands(const ScalpGeometry& scalp, const GroomParams& params);
