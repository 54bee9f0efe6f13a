// A stand-in for the library in the demo's own end-to-end check: the hair rebuild exports under
// their names, building one flat strip per strand straight along its keys (no planning, no
// thinning), so that the demo's whole path (loading by name, sizing, filling, reading back, OBJ,
// picture, summary) runs before and independently of the real hair build.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "host/blender/BL_DNA.h"

// C linkage keeps the names unmangled, so a lookup by plain name finds them; default visibility
// keeps them exported even when the build hides symbols.
#define STAND_IN extern "C" __attribute__((visibility("default")))

namespace {
// Result of the latest build, shared by the exports below. faces, cornerEdges and uvs run in
// parallel, one entry per quad with four corners each.
struct Built {
  ParticleSystem* psys = nullptr;
  Object* hair = nullptr;
  std::vector<float> verts;  // three per vertex
  std::vector<std::vector<int>> faces;
  std::vector<std::pair<int, int>> edges;
  std::vector<std::vector<int>> cornerEdges;
  std::vector<std::vector<std::pair<float, float>>> uvs;
} gBuilt;

// Walks the object's custom properties to the settings group, then its members; a missing object,
// group or member gives the fallback.
int IntSetting(Object* hair, const char* name, int fallback) {
  if (!hair || !hair->id.properties) return fallback;
  for (auto* g = static_cast<IDProperty*>(hair->id.properties->data.group.first); g; g = g->next)
    if (std::strcmp(g->name, "pp毛发o") == 0 && g->type == IDP_GROUP)
      for (auto* p = static_cast<IDProperty*>(g->data.group.first); p; p = p->next)
        if (std::strcmp(p->name, name) == 0) return p->data.val;
  return fallback;
}

// Numbers each undirected edge once, in order of first use. Quads {0,1,4,3} and {1,2,5,4} share
// edge 1-4: the first quad stores it as edge 1, and the second meets it as 4-1, so its corner
// edges are 4, 5, 6, 1 and the total is 7, not 8.
void DeriveEdges() {
  std::map<std::pair<int, int>, int> index;
  gBuilt.edges.clear();
  gBuilt.cornerEdges.assign(gBuilt.faces.size(), {});
  for (size_t f = 0; f < gBuilt.faces.size(); ++f) {
    const auto& face = gBuilt.faces[f];
    for (size_t k = 0; k < face.size(); ++k) {
      int a = face[k], b = face[(k + 1) % face.size()];
      // Sorting the two ends makes both directions hit the same key; emplace leaves an existing
      // entry alone and returns its number.
      auto [it, added] = index.emplace(std::minmax(a, b), static_cast<int>(gBuilt.edges.size()));
      if (added) gBuilt.edges.emplace_back(a, b);
      gBuilt.cornerEdges[f].push_back(it->second);
    }
  }
}
}  // namespace

STAND_IN int32_t SetMain(bContext*) { return 0; }
// Starts a new build: drops the old geometry and remembers which particle system and hair object
// the later calls work on.
STAND_IN void 凸凷L发0(ParticleSystem* psys, Object*, Object* hair, uint8_t) {
  gBuilt = Built{};
  gBuilt.psys = psys;
  gBuilt.hair = hair;
}
STAND_IN float f凸创建粒子毛发1(ParticleSystem*, Object*, Object*) { return 1.0f; }
STAND_IN void 凸集最近头皮面ξlast3(ParticleSystem*, Object*, Object*, int32_t, int32_t, int32_t,
                                   float, uint8_t) {}
STAND_IN int64_t 凸毛发权seg(Object*, Object*, ParticleSystem*, int32_t) { return 0; }
STAND_IN int64_t 凸毛发权栋数(Object*, Object*, ParticleSystem*, int32_t) { return 0; }
STAND_IN int64_t 凸毛发权三角形(Object*, Object*, ParticleSystem*, int32_t) { return 0; }
// Largest key count of any strand, or 0 for a null or empty particle system.
STAND_IN int32_t i凸毛点数Max(Object*, ParticleSystem* psys, uint8_t) {
  int most = 0;
  for (int i = 0; psys && i < psys->totpart; ++i)
    most = psys->particles[i].totkey > most ? psys->particles[i].totkey : most;
  return most;
}
STAND_IN void 凸毛发点数面数2(Object*, Object*, ParticleSystem*, uint8_t) {}

// Appends to gBuilt without clearing it, so the reset above must come before each build. The
// caller sizes the mesh from the four counts before the fill below.
STAND_IN void 凸凸毛发构建点面4(void*, void*, ParticleSystem* psys, void*, void*, uint8_t,
                                int32_t* roots, int32_t* tips, int32_t** rings,
                                int32_t* vertexCount, int32_t* edgeCount, int32_t* loopCount,
                                int32_t* faceCount) {
  // For a particle system other than the one last reset, the counts keep whatever the caller put
  // in them.
  if (!psys || psys != gBuilt.psys) return;
  const int c = IntSetting(gBuilt.hair, "ip栋数", 1);
  const float half = 0.02f;
  int nRoots = 0, nTips = 0, nRing = 0;
  for (int i = 0; i < psys->totpart; ++i) {
    const ParticleData& pa = psys->particles[i];
    // One key gives a single row and no quad, so such a strand adds no vertices, roots or tips.
    if (pa.totkey < 2) continue;
    for (int k = 0; k < pa.totkey; ++k) {
      int first = static_cast<int>(gBuilt.verts.size() / 3);
      for (int j = 0; j <= c; ++j) {
        const float* p = pa.hair[k].world_co;
        // Each key becomes a row of c + 1 vertices spread along x only: with c = 2 the offsets are
        // -0.02, 0 and 0.02.
        gBuilt.verts.insert(gBuilt.verts.end(), {p[0] + half * (2.0f * j / c - 1), p[1], p[2]});
        // rings[0] takes the root row and rings[1] the row after it, which is not built yet but is
        // known to start c + 1 further on. With c = 2 and three keys, the first strand has roots
        // 0-2, second ring 3-5 and tips 6-8. Both rings share nRing, so it advances only on the
        // second line.
        if (k == 0) roots[nRoots++] = rings[0][nRing] = first + j;
        if (k == 0) rings[1][nRing++] = first + c + 1 + j;
        if (k == pa.totkey - 1) tips[nTips++] = first + j;
      }
      if (k == 0) continue;
      // v falls from 1 at the root to 0 at the tip; with three keys the first quad spans 1 to 0.5
      // and the second 0.5 to 0.
      float v0 = 1.0f - (k - 1.0f) / (pa.totkey - 1), v1 = 1.0f - k / (pa.totkey - 1.0f);
      for (int j = 0; j < c; ++j) {
        // p lies in the previous key's row and q in this one: for c = 2, k = 1, j = 0 the quad is
        // {0, 1, 4, 3}. The UV corners below follow the same order.
        int p = first - (c + 1) + j, q = first + j;
        gBuilt.faces.push_back({p, p + 1, q + 1, q});
        float u0 = static_cast<float>(j) / c, u1 = static_cast<float>(j + 1) / c;
        gBuilt.uvs.push_back({{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}});
      }
    }
  }
  DeriveEdges();
  *vertexCount = static_cast<int32_t>(gBuilt.verts.size() / 3);
  *edgeCount = static_cast<int32_t>(gBuilt.edges.size());
  *loopCount = static_cast<int32_t>(gBuilt.faces.size() * 4);
  *faceCount = static_cast<int32_t>(gBuilt.faces.size());
}

// Copies the build into the mesh. The loops run to the mesh's own totals, so its arrays must
// already be sized to the counts the build returned.
STAND_IN void 凸重属性网hair(ParticleSystem* psys, uint8_t smooth) {
  if (!psys || psys != gBuilt.psys) return;
  auto* me = static_cast<Mesh*>(gBuilt.hair->data);
  for (int i = 0; i < me->totvert; ++i)
    for (int a = 0; a < 3; ++a) me->mvert[i].co[a] = gBuilt.verts[3 * i + a];
  for (int i = 0; i < me->totedge; ++i) {
    me->medge[i].v1 = static_cast<unsigned>(gBuilt.edges[i].first);
    me->medge[i].v2 = static_cast<unsigned>(gBuilt.edges[i].second);
  }
  int loop = 0;
  for (int f = 0; f < me->totpoly; ++f) {
    me->mpoly[f].loopstart = loop;
    me->mpoly[f].totloop = 4;
    if (smooth) me->mpoly[f].flag |= ME_SMOOTH;
    for (int k = 0; k < 4; ++k, ++loop) {
      me->mloop[loop].v = static_cast<unsigned>(gBuilt.faces[f][k]);
      me->mloop[loop].e = static_cast<unsigned>(gBuilt.cornerEdges[f][k]);
    }
  }
}

// Run after the mesh fill, since it finds the corners through loopstart. Returns 0 for the wrong
// particle system, 1 when the build made no quads, otherwise the polygon count.
STAND_IN int32_t 凸SetUVhair(ParticleSystem* psys) {
  if (!psys || psys != gBuilt.psys) return 0;
  auto* me = static_cast<Mesh*>(gBuilt.hair->data);
  if (gBuilt.uvs.empty()) return 1;
  for (int f = 0; f < me->totpoly; ++f)
    for (int k = 0; k < 4; ++k) {
      me->mloopuv[me->mpoly[f].loopstart + k].uv[0] = gBuilt.uvs[f][k].first;
      me->mloopuv[me->mpoly[f].loopstart + k].uv[1] = gBuilt.uvs[f][k].second;
    }
  return me->totpoly;
}
