#include "host/mesh/BL_mesh.h"

#include <algorithm>
#include <climits>
#include <unordered_map>

#include "foundation/KTR_define.h"
#include "foundation/string/KTR_string.h"
#include "host/mesh/BL_mesh_shape卍.h"
#include "host/mesh/BL_mesh属性.h"

namespace {

卍Mesh g卍Mesh;

// Starts the outputs of an edge derivation: one empty corner-edge list per face (with room for
// its corners) and an empty edge list.
size_t StartEdges(const LL序& faces, LL序& cornerEdges, std::vector<EdgePair>& edges) {
  cornerEdges.assign(faces.size(), {});
  size_t corners = 0;
  for (size_t f = 0; f < faces.size(); ++f) {
    cornerEdges[f].reserve(faces[f].size());
    corners += faces[f].size();
  }
  edges.clear();
  edges.reserve(static_cast<size_t>(static_cast<size_t>(faces.size() * 1.2) * 1.2));
  return corners;
}

// Walks every corner (a, b) of every face in order; edgeOf returns the index of the known edge
// between a and b, or registers the next number for it and returns -1.
template <class EdgeOf>
void WalkCorners(const LL序& faces, LL序& cornerEdges, std::vector<EdgePair>& edges,
                 EdgeOf&& edgeOf) {
  for (size_t f = 0; f < faces.size(); ++f) {
    const std::vector<int32_t>& face = faces[f];
    const size_t n = face.size();
    for (size_t k = 0; k < n; ++k) {
      const int32_t a = face[k], b = face[(k + 1) % n];
      const auto next = static_cast<int32_t>(edges.size());
      int32_t e = edgeOf(a, b, next);
      if (e < 0) {
        edges.push_back({a, b, 2});
        e = next;
      }
      cornerEdges[f].push_back(e);
    }
  }
}

uint64_t UndirectedKey(int32_t a, int32_t b) {
  const auto lo = static_cast<uint32_t>(std::min(a, b)), hi = static_cast<uint32_t>(std::max(a, b));
  return (static_cast<uint64_t>(lo) << 32) | hi;
}

// Dense neighbour table: per vertex a chain of (other vertex, edge) nodes.
struct 卍邻表 {
  struct Node {
    int32_t other;
    int32_t edge;
    int32_t next;
  };
  std::vector<int32_t> head;
  std::vector<Node> nodes;

  int32_t Find(int32_t a, int32_t b) const {
    for (int32_t i = head[static_cast<size_t>(a)]; i >= 0; i = nodes[static_cast<size_t>(i)].next)
      if (nodes[static_cast<size_t>(i)].other == b) return nodes[static_cast<size_t>(i)].edge;
    return -1;
  }
  void Add(int32_t a, int32_t b, int32_t edge) {
    nodes.push_back({b, edge, head[static_cast<size_t>(a)]});
    head[static_cast<size_t>(a)] = static_cast<int32_t>(nodes.size() - 1);
  }
};

bool InRange(int64_t i, size_t n) { return i >= 0 && static_cast<uint64_t>(i) < n; }

// Why the lists cannot be written into me, or null when they can.
const char* 不能写(const Mesh& me, const std::vector<卍Vector>& verts, const LL序& faces,
                   const LL序& cornerEdges, const std::vector<EdgePair>& edges, int64_t loops) {
  const size_t nv = verts.size(), ne = edges.size(), nf = faces.size();
  // The script layer sizes the mesh to exactly the lists' counts.
  auto fits = [](size_t n, int count, const void* array) {
    return count >= 0 && n == static_cast<size_t>(count) && (n == 0 || array);
  };
  if (!fits(nv, me.totvert, me.mvert) || !fits(ne, me.totedge, me.medge) ||
      !fits(nf, me.totpoly, me.mpoly) || !fits(static_cast<size_t>(loops), me.totloop, me.mloop))
    return "网格的数与列表不同";
  if (cornerEdges.size() != nf) return "cornerEdges.size() ！二 faces.size()";
  for (size_t j = 0; j < nf; ++j) {
    if (cornerEdges[j].size() != faces[j].size())
      return "cornerEdges[j].size() ！二 faces[j].size()";
    for (size_t k = 0; k < faces[j].size(); ++k)
      if (!InRange(faces[j][k], nv) || !InRange(cornerEdges[j][k], ne)) return "面的序号越界";
  }
  for (const EdgePair& e : edges)
    if (!InRange(e.va, nv) || !InRange(e.vb, nv)) return "边的点序号越界";
  return nullptr;
}

void 写面(Mesh& me, const LL序& faces, const LL序& cornerEdges,
          const std::vector<int16_t>* materials) {
  int32_t s = 0;
  for (size_t j = 0; j < faces.size(); ++j) {
    MPoly& p = me.mpoly[j];
    const auto n = static_cast<int32_t>(faces[j].size());
    p.totloop = n;
    p.loopstart = s;
    for (int32_t k = 0; k < n; ++k) {
      MLoop& l = me.mloop[s + k];
      l.v = static_cast<unsigned>(faces[j][static_cast<size_t>(k)]);
      l.e = static_cast<unsigned>(cornerEdges[j][static_cast<size_t>(k)]);
    }
    if (materials && j < materials->size()) p.mat_nr = (*materials)[j];
    s += n;
  }
}

}  // namespace

Mesh* 物网(Object* ob) {
  if (!ob || ob->type != OB_MESH) return nullptr;
  return static_cast<Mesh*>(ob->data);
}

void DeriveEdgesMap(const LL序& faces, LL序& cornerEdges, std::vector<EdgePair>& edges) {
  const size_t corners = StartEdges(faces, cornerEdges, edges);
  std::unordered_map<uint64_t, int32_t> known;
  known.reserve(corners);
  WalkCorners(faces, cornerEdges, edges, [&](int32_t a, int32_t b, int32_t next) {
    auto [it, added] = known.try_emplace(UndirectedKey(a, b), next);
    return added ? -1 : it->second;
  });
}

void DeriveEdges(const LL序& faces, LL序& cornerEdges, std::vector<EdgePair>& edges) {
  int64_t lo = 0, hi = -1, corners = 0;
  for (const auto& face : faces)
    for (int32_t v : face) {
      lo = corners ? std::min<int64_t>(lo, v) : v;
      hi = corners ? std::max<int64_t>(hi, v) : v;
      ++corners;
    }
  // A dense table pays off for indices 0 … n of a built mesh; anything sparser takes the map.
  if (lo < 0 || hi > 2 * corners + 1024) return DeriveEdgesMap(faces, cornerEdges, edges);
  StartEdges(faces, cornerEdges, edges);
  卍邻表 table;
  table.head.assign(static_cast<size_t>(hi + 1), -1);
  table.nodes.reserve(static_cast<size_t>(corners) * 2);
  WalkCorners(faces, cornerEdges, edges, [&](int32_t a, int32_t b, int32_t next) {
    const int32_t e = table.Find(a, b);
    if (e >= 0) return e;
    table.Add(a, b, next);
    if (a != b) table.Add(b, a, next);
    return -1;
  });
}

bool 重属性网(Mesh* me, const std::vector<卍Vector>& verts, const LL序& faces, LL序& cornerEdges,
              std::vector<EdgePair>& edges, const LL卍UV* uvs,
              const std::vector<int16_t>* materials, bool deriveEdges) {
  if (!me) {
    ReportAssertion("", "◆", "me 二二 ψ0", __LINE__, "重属性网", __FILE__, true);
    return false;
  }
  if (deriveEdges) DeriveEdges(faces, cornerEdges, edges);
  int64_t loops = 0;
  for (const auto& face : faces) loops += static_cast<int64_t>(face.size());
  const bool tooMany =
      verts.size() > INT_MAX || edges.size() > INT_MAX || faces.size() > INT_MAX || loops > INT_MAX;
  if (const char* why =
          tooMany ? "网格的数与列表不同" : 不能写(*me, verts, faces, cornerEdges, edges, loops)) {
    PrintLabelled("★ 重属性网: 不写网格",
                  {{why, 0},
                   {"点数", static_cast<int32_t>(std::min<size_t>(verts.size(), INT_MAX))},
                   {"边数", static_cast<int32_t>(std::min<size_t>(edges.size(), INT_MAX))},
                   {"角数", static_cast<int32_t>(std::min<int64_t>(loops, INT_MAX))},
                   {"面数", static_cast<int32_t>(std::min<size_t>(faces.size(), INT_MAX))},
                   {"me->totvert", me->totvert},
                   {"me->totedge", me->totedge},
                   {"me->totloop", me->totloop},
                   {"me->totpoly", me->totpoly}},
                  __LINE__, __FILE__);
    return false;
  }
  me->totvert = static_cast<int>(verts.size());
  me->totedge = static_cast<int>(edges.size());
  me->totloop = static_cast<int>(loops);
  me->totpoly = static_cast<int>(faces.size());
  for (size_t i = 0; i < verts.size(); ++i) {
    me->mvert[i].co[0] = verts[i].x;
    me->mvert[i].co[1] = verts[i].y;
    me->mvert[i].co[2] = verts[i].z;
  }
  for (size_t i = 0; i < edges.size(); ++i) {
    me->medge[i].v1 = static_cast<unsigned>(edges[i].va);
    me->medge[i].v2 = static_cast<unsigned>(edges[i].vb);
  }
  写面(*me, faces, cornerEdges, materials);
  if (uvs) SetUV(*uvs, me);
  DropTessellation(*me);
  return true;
}

void DropTessellation(Mesh& me) {
  me.mface = nullptr;
  me.mtface = nullptr;
  me.tface = nullptr;
  me.mcol = nullptr;
  me.texcomesh = nullptr;
  me.totface = 0;
}

void L丅_co(const std::vector<卍Vector>& verts, Object* ob) {
  Mesh* me = 物网(ob);
  if (!me) {
    ReportAssertion("", "◆", "me 二二 ψ0", __LINE__, "L丅_co", __FILE__, true);
    return;
  }
  if (me->key) {
    KeyBlock* kb = getKeyBlock(ob, ob->shapenr - 1);
    if (!kb || !kb->data) return;
    auto* rows = static_cast<float*>(kb->data);
    const size_t n = std::min(verts.size(), static_cast<size_t>(std::max(0, kb->totelem)));
    for (size_t i = 0; i < n; ++i) {
      rows[3 * i] = verts[i].x;
      rows[3 * i + 1] = verts[i].y;
      rows[3 * i + 2] = verts[i].z;
    }
    return;
  }
  if (!me->mvert) return;
  const size_t n = std::min(verts.size(), static_cast<size_t>(std::max(0, me->totvert)));
  for (size_t i = 0; i < n; ++i) {
    me->mvert[i].co[0] = verts[i].x;
    me->mvert[i].co[1] = verts[i].y;
    me->mvert[i].co[2] = verts[i].z;
  }
}

void 置平滑(Mesh* me) {
  if (!me || !me->mpoly) return;
  for (int i = 0; i < me->totpoly; ++i) me->mpoly[i].flag |= ME_SMOOTH;
}

卍Mesh& 卍MeshG() { return g卍Mesh; }

SL_API void 凸重属性网(Object* ob, sl_byte rebuildEdges, sl_byte writeUV, sl_byte writeMaterials,
                       sl_byte smooth) {
  SafeCallV(__func__, [&] {
    卍MeshG().WriteBack(rebuildEdges != 0, writeUV != 0, writeMaterials != 0);
    if (!smooth) return;
    if (!ob) {
      ReportAssertion("", "◆", "ob 二二 ψ0", __LINE__, __func__, __FILE__, true);
      return;
    }
    置平滑(物网(ob));
  });
}

SL_API int32_t 凸合并物体增加点数(void* meshHolder, int32_t copies, int32_t* addVerts,
                                  int32_t* addEdges, int32_t* addLoops, int32_t* addPolys) {
  return SafeCall(__func__, 0, [&]() -> int32_t {
    if (!meshHolder) {
      ReportAssertion("", "◆", "meshHolder 二二 ψ0", __LINE__, __func__, __FILE__, true);
      return 0;
    }
    const Mesh* me = static_cast<Mesh* const*>(meshHolder)[4];
    if (!me) {
      ReportAssertion("", "◆", "me 二二 ψ0", __LINE__, __func__, __FILE__, true);
      return 0;
    }
    // Products past the 32-bit range are clamped instead of wrapping round.
    auto grow = [&](int count) {
      const int64_t v = static_cast<int64_t>(count) * (static_cast<int64_t>(copies) - 1);
      return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
    };
    const int32_t polys = grow(me->totpoly);
    if (addVerts) *addVerts = grow(me->totvert);
    if (addEdges) *addEdges = grow(me->totedge);
    if (addLoops) *addLoops = grow(me->totloop);
    if (addPolys) *addPolys = polys;
    return polys;
  });
}

SL_API void 凸凵meshG(void) {
  SafeCallV(__func__, [&] {
    卍Mesh& m = 卍MeshG();
    std::vector<MeshPoint>().swap(m.points);
    std::vector<MeshFace>().swap(m.faces);
    std::vector<MeshEdge>().swap(m.edges);
    MLL().swap(CMs组名ωL序ωL2ξf权G());
  });
}
