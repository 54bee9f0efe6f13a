#include "host/mesh/BL_mesh.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <unordered_map>

#include "foundation/KTR_define.h"
#include "foundation/parallel/parallel.h"
#include "foundation/string/KTR_string.h"
#include "host/blender/BL_access.h"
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

// Items per chunk of the parallel copies and checks: large enough that a small mesh stays on the
// calling thread.
constexpr int64_t kCopyGrain = 1 << 15;

// Whether pred holds for every i in [0, n), checked over worker threads.
template <class Pred>
bool All(size_t n, Pred&& pred) {
  std::atomic<bool> ok{true};
  sl::ParallelFor(static_cast<int64_t>(n), kCopyGrain, [&](int64_t begin, int64_t end) {
    for (int64_t i = begin; i < end && ok.load(std::memory_order_relaxed); ++i)
      if (!pred(static_cast<size_t>(i))) ok.store(false, std::memory_order_relaxed);
  });
  return ok.load();
}

// The script layer sizes the mesh to exactly the lists' counts.
bool CountsFit(const Mesh& me, size_t nv, size_t ne, size_t nf, size_t loops) {
  auto fits = [](size_t n, int count, const void* array) {
    return count >= 0 && n == static_cast<size_t>(count) && (n == 0 || array);
  };
  return fits(nv, me.totvert, MeshVerts(&me)) && fits(ne, me.totedge, MeshEdges(&me)) &&
         fits(nf, me.totpoly, MeshPolys(&me)) && fits(loops, me.totloop, MeshLoops(&me));
}

// Why the lists' shapes do not match (a face without its corner-edge list), or null.
const char* 列不合(const LL序& faces, const LL序& cornerEdges) {
  if (cornerEdges.size() != faces.size()) return "cornerEdges.size() ！二 faces.size()";
  for (size_t j = 0; j < faces.size(); ++j)
    if (cornerEdges[j].size() != faces[j].size())
      return "cornerEdges[j].size() ！二 faces[j].size()";
  return nullptr;
}

// Whether the faces of m cover its corners in order.
bool OffsetsFit(const 卍网列& m) {
  if (m.stride > 0) return m.corners.size() % static_cast<size_t>(m.stride) == 0;
  if (m.faceStart.empty()) return m.corners.empty();
  if (m.faceStart.front() != 0 || m.faceStart.back() != static_cast<int64_t>(m.corners.size()))
    return false;
  return All(m.faceStart.size() - 1,
             [&](size_t f) { return m.faceStart[f] <= m.faceStart[f + 1]; });
}

// Why the flat arrays cannot be written into me, or null when they can.
const char* 不能写(const Mesh& me, const 卍网列& m) {
  const size_t nv = m.verts.size(), ne = m.edges.size();
  if (m.corners.size() > INT_MAX || nv > INT_MAX || ne > INT_MAX || m.faceCount() > INT_MAX ||
      !CountsFit(me, nv, ne, m.faceCount(), m.corners.size()))
    return "网格的数与列表不同";
  if (m.cornerEdges.size() != m.corners.size()) return "cornerEdges.size() ！二 corners.size()";
  if (!OffsetsFit(m)) return "faceStart 与 corners 不合";
  if (!All(m.corners.size(),
           [&](size_t c) { return InRange(m.corners[c], nv) && InRange(m.cornerEdges[c], ne); }))
    return "面的序号越界";
  if (!All(ne, [&](size_t e) { return InRange(m.edges[e].va, nv) && InRange(m.edges[e].vb, nv); }))
    return "边的点序号越界";
  return nullptr;
}

void 报不写(const char* why, const Mesh& me, size_t nv, size_t ne, int64_t loops, size_t nf) {
  PrintLabelled("★ 重属性网: 不写网格",
                {{why, 0},
                 {"点数", static_cast<int32_t>(std::min<size_t>(nv, INT_MAX))},
                 {"边数", static_cast<int32_t>(std::min<size_t>(ne, INT_MAX))},
                 {"角数", static_cast<int32_t>(std::min<int64_t>(loops, INT_MAX))},
                 {"面数", static_cast<int32_t>(std::min<size_t>(nf, INT_MAX))},
                 {"me->totvert", me.totvert},
                 {"me->totedge", me.totedge},
                 {"me->totloop", me.totloop},
                 {"me->totpoly", me.totpoly}},
                __LINE__, __FILE__);
}

// Runs body(begin, end) over [0, n) in chunks of kCopyGrain on worker threads.
template <class Body>
void ForRange(size_t n, Body&& body) {
  sl::ParallelFor(static_cast<int64_t>(n), kCopyGrain, [&](int64_t begin, int64_t end) {
    body(static_cast<size_t>(begin), static_cast<size_t>(end));
  });
}

void 写点(Mesh& me, std::span<const 卍Vector> verts) {
  MVert* mv = MeshVerts(&me);
  ForRange(verts.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      mv[i].co[0] = verts[i].x;
      mv[i].co[1] = verts[i].y;
      mv[i].co[2] = verts[i].z;
    }
  });
}

// Flat face lists built from per-face lists (the mesh writer's one form).
void 摊平(const LL序& faces, const LL序& cornerEdges, 卍网列& m) {
  m.faceStart.assign(1, 0);
  m.faceStart.reserve(faces.size() + 1);
  for (const auto& face : faces) {
    m.corners.insert(m.corners.end(), face.begin(), face.end());
    m.faceStart.push_back(static_cast<int32_t>(m.corners.size()));
  }
  for (const auto& face : cornerEdges)
    m.cornerEdges.insert(m.cornerEdges.end(), face.begin(), face.end());
}

// --- flat edge derivation ---------------------------------------------------------------------

// Faces per run of the flat derivation.
constexpr size_t kEdgeRunFaces = 8192;

// Derives the edges of faces [f0, f1) with numbers counted from 0 into cornerEdges; returns the
// number of edges found. lo and hi bound the vertex indices of the run; table is the scratch
// neighbour table of the calling thread (its contents do not matter, its memory is reused).
int32_t DeriveRun(卍网列& m, size_t f0, size_t f1, int64_t lo, int64_t hi, 卍邻表& table) {
  const size_t c0 = static_cast<size_t>(m.FaceBegin(f0)), c1 = static_cast<size_t>(m.FaceBegin(f1));
  if (c1 == c0) return 0;
  int32_t next = 0;
  auto walk = [&](auto&& edgeOf) {
    for (size_t f = f0; f < f1; ++f) {
      const size_t s = static_cast<size_t>(m.FaceBegin(f)), n = static_cast<size_t>(m.FaceSize(f));
      for (size_t k = 0; k < n; ++k) {
        const int32_t a = m.corners[s + k], b = m.corners[s + (k + 1) % n];
        int32_t e = edgeOf(a, b, next);
        if (e < 0) e = next++;
        m.cornerEdges[s + k] = e;
      }
    }
  };
  const int64_t corners = static_cast<int64_t>(c1 - c0);
  if (lo < 0 || hi - lo > 2 * corners + 1024) {
    std::unordered_map<uint64_t, int32_t> known;
    known.reserve(static_cast<size_t>(corners));
    walk([&](int32_t a, int32_t b, int32_t e) {
      auto [it, added] = known.try_emplace(UndirectedKey(a, b), e);
      return added ? -1 : it->second;
    });
    return next;
  }
  table.head.assign(static_cast<size_t>(hi - lo + 1), -1);
  table.nodes.clear();
  table.nodes.reserve(static_cast<size_t>(corners) * 2);
  const auto base = static_cast<int32_t>(lo);
  walk([&](int32_t a, int32_t b, int32_t e) {
    const int32_t known = table.Find(a - base, b - base);
    if (known >= 0) return known;
    table.Add(a - base, b - base, e);
    if (a != b) table.Add(b - base, a - base, e);
    return -1;
  });
  return next;
}

}  // namespace

void 卍网列::SetStride(int32_t size) {
  stride = size;
  std::vector<int32_t>().swap(faceStart);
}

void 卍网列::Release() { *this = 卍网列{}; }

void 卍网列::ReleaseEdges() {
  sl::BulkVector<边对>().swap(edges);
  sl::BulkVector<int32_t>().swap(cornerEdges);
}

namespace {

// Faces per block of the bound scans.
constexpr size_t kBoundBlock = size_t{1} << 16;

// low[f] = the smallest corner vertex of faces f … n − 1, high[f] = the largest of faces 0 … f,
// for the n faces of m: per-face bounds, then a suffix minimum and a prefix maximum, scanned in
// blocks over worker threads (each block starts from what the blocks after or before it give),
// which are the values one pass from either end gives.
void VertexBounds(const 卍网列& m, sl::BulkVector<int32_t>& low, sl::BulkVector<int32_t>& high) {
  const size_t n = low.size(), blocks = (n + kBoundBlock - 1) / kBoundBlock;
  std::vector<int32_t> blockLow(blocks + 1, INT32_MAX), blockHigh(blocks + 1, INT32_MIN);
  auto forBlocks = [&](auto&& body) {
    sl::ParallelFor(static_cast<int64_t>(blocks), 1, [&](int64_t b0, int64_t b1) {
      for (auto b = static_cast<size_t>(b0); b < static_cast<size_t>(b1); ++b)
        body(b, b * kBoundBlock, std::min(n, (b + 1) * kBoundBlock));
    });
  };
  forBlocks([&](size_t b, size_t f0, size_t f1) {
    int32_t blockA = INT32_MAX, blockB = INT32_MIN;
    for (size_t f = f0; f < f1; ++f) {
      int32_t a = INT32_MAX, b = INT32_MIN;
      for (int32_t c = m.FaceBegin(f), e = c + m.FaceSize(f); c < e; ++c) {
        a = std::min(a, m.corners[static_cast<size_t>(c)]);
        b = std::max(b, m.corners[static_cast<size_t>(c)]);
      }
      low[f] = a;
      high[f] = b;
      blockA = std::min(blockA, a);
      blockB = std::max(blockB, b);
    }
    blockLow[b] = blockA;
    blockHigh[b + 1] = blockB;
  });
  // blockLow[b]: the smallest of blocks b … end; blockHigh[b]: the largest of blocks before b.
  for (size_t b = blocks; b-- > 0;) blockLow[b] = std::min(blockLow[b], blockLow[b + 1]);
  for (size_t b = 1; b <= blocks; ++b) blockHigh[b] = std::max(blockHigh[b], blockHigh[b - 1]);
  forBlocks([&](size_t b, size_t f0, size_t f1) {
    int32_t a = blockLow[b + 1];
    for (size_t f = f1; f-- > f0;) low[f] = a = std::min(low[f], a);
    int32_t c = blockHigh[b];
    for (size_t f = f0; f < f1; ++f) high[f] = c = std::max(high[f], c);
  });
}

}  // namespace

void DeriveEdges(卍网列& m) {
  m.edges.clear();
  // Every corner's edge is written by the run it lies in.
  m.cornerEdges.resize(m.corners.size());
  if (!OffsetsFit(m)) {
    // Offsets that do not describe the corners give no edges; the writer refuses such a mesh.
    m.cornerEdges.clear();
    return;
  }
  const size_t nf = m.faceCount();
  if (nf == 0) return;
  // low[f]: the smallest vertex index of faces f … nf − 1, high[f]: the largest of faces 0 … f
  // (a face without corners adds none).
  sl::BulkVector<int32_t> low(nf), high(nf);
  VertexBounds(m, low, high);
  // Runs of about kEdgeRunFaces faces, cut only where every later face uses vertices above every
  // earlier face's (the faces of one strip, say): no edge is then shared between two runs, and
  // numbering each run from its own first edge on continues the single pass's numbering.
  std::vector<size_t> start = {0};
  if (low[0] >= 0)
    for (size_t f = kEdgeRunFaces; f < nf;) {
      if (low[f] > high[f - 1]) {
        start.push_back(f);
        f += kEdgeRunFaces;
      } else {
        ++f;
      }
    }
  start.push_back(nf);
  const size_t runs = start.size() - 1;
  std::vector<int32_t> count(runs, 0);
  sl::ParallelFor(static_cast<int64_t>(runs), 1, [&](int64_t r0, int64_t r1) {
    卍邻表 table;
    for (auto r = static_cast<size_t>(r0); r < static_cast<size_t>(r1); ++r)
      count[r] = DeriveRun(m, start[r], start[r + 1], low[start[r]], high[start[r + 1] - 1], table);
  });
  sl::BulkVector<int32_t>().swap(low);
  sl::BulkVector<int32_t>().swap(high);
  // Each run's numbers move up by the edges of the runs before it; an edge is written by the
  // corner that created it (the one whose number is the next one of its run).
  std::vector<int32_t> first(runs + 1, 0);
  for (size_t r = 0; r < runs; ++r) first[r + 1] = first[r] + count[r];
  m.edges.resize(static_cast<size_t>(first.back()));
  sl::ParallelFor(static_cast<int64_t>(runs), 1, [&](int64_t r0, int64_t r1) {
    for (auto r = static_cast<size_t>(r0); r < static_cast<size_t>(r1); ++r) {
      const int32_t offset = first[r];
      int32_t next = 0;
      for (size_t f = start[r]; f < start[r + 1]; ++f) {
        const size_t s = static_cast<size_t>(m.FaceBegin(f)),
                     n = static_cast<size_t>(m.FaceSize(f));
        for (size_t k = 0; k < n; ++k) {
          int32_t& e = m.cornerEdges[s + k];
          if (e == next) {
            m.edges[static_cast<size_t>(offset + next)] = {m.corners[s + k],
                                                           m.corners[s + (k + 1) % n]};
            ++next;
          }
          e += offset;
        }
      }
    }
  });
}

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
  const char* why = tooMany || !CountsFit(*me, verts.size(), edges.size(), faces.size(),
                                          static_cast<size_t>(loops))
                        ? "网格的数与列表不同"
                        : 列不合(faces, cornerEdges);
  if (why) {
    报不写(why, *me, verts.size(), edges.size(), loops, faces.size());
    return false;
  }
  卍网列 m;
  m.verts.assign(verts.begin(), verts.end());
  m.edges.reserve(edges.size());
  for (const EdgePair& e : edges) m.edges.push_back({e.va, e.vb});
  摊平(faces, cornerEdges, m);
  if (!重属性网(me, m)) return false;
  if (materials) {
    const PolyMaterials slots(me);
    if (!slots.Present() && !faces.empty())
      print("★ 重属性网: 网格没有material_index属性 (material_index 二二 ψ0)\n");
    for (size_t j = 0; j < faces.size() && j < materials->size(); ++j)
      slots.Set(static_cast<int>(j), (*materials)[j]);
  }
  if (uvs) SetUV(*uvs, me);
  return true;
}

bool 重属性网(Mesh* me, const 卍网列& m) {
  if (!me) {
    ReportAssertion("", "◆", "me 二二 ψ0", __LINE__, "重属性网", __FILE__, true);
    return false;
  }
  if (const char* why = 不能写(*me, m)) {
    报不写(why, *me, m.verts.size(), m.edges.size(), static_cast<int64_t>(m.corners.size()),
           m.faceCount());
    return false;
  }
  me->totvert = static_cast<int>(m.verts.size());
  me->totedge = static_cast<int>(m.edges.size());
  me->totloop = static_cast<int>(m.corners.size());
  me->totpoly = static_cast<int>(m.faceCount());
  写点(*me, m.verts);
  MEdge* medge = MeshEdges(me);
  MPoly* mpoly = MeshPolys(me);
  MLoop* mloop = MeshLoops(me);
  ForRange(m.edges.size(), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      medge[i].v1 = static_cast<unsigned>(m.edges[i].va);
      medge[i].v2 = static_cast<unsigned>(m.edges[i].vb);
    }
  });
  ForRange(m.faceCount(), [&](size_t begin, size_t end) {
    for (size_t j = begin; j < end; ++j) {
      mpoly[j].loopstart = m.FaceBegin(j);
      mpoly[j].totloop = m.FaceSize(j);
    }
  });
  ForRange(m.corners.size(), [&](size_t begin, size_t end) {
    for (size_t c = begin; c < end; ++c) {
      mloop[c].v = static_cast<unsigned>(m.corners[c]);
      mloop[c].e = static_cast<unsigned>(m.cornerEdges[c]);
    }
  });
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

void L丅_co(std::span<const 卍Vector> verts, Object* ob) {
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
    ForRange(n, [&](size_t begin, size_t end) {
      for (size_t i = begin; i < end; ++i) {
        rows[3 * i] = verts[i].x;
        rows[3 * i + 1] = verts[i].y;
        rows[3 * i + 2] = verts[i].z;
      }
    });
    return;
  }
  MVert* mv = MeshVerts(me);
  if (!mv) return;
  const size_t n = std::min(verts.size(), static_cast<size_t>(std::max(0, me->totvert)));
  ForRange(n, [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) {
      mv[i].co[0] = verts[i].x;
      mv[i].co[1] = verts[i].y;
      mv[i].co[2] = verts[i].z;
    }
  });
}

int32_t SetUV(const 卍网列& m, Mesh* me) {
  if (m.uvs.empty() || m.faceCount() == 0) return 1;
  if (!me || !MeshActiveUVs(me)) {
    print("★ SetUV: 没有UV层 (mloopuv 二二 ψ0)\n");
    return 0;
  }
  const bool paired = m.uvs.size() == m.corners.size();
  auto uvOf = [&](int i, int k) -> const LoopUV* {
    const auto f = static_cast<size_t>(i);
    if (!paired || k >= m.FaceSize(f)) return nullptr;
    return &m.uvs[static_cast<size_t>(m.FaceBegin(f) + k)];
  };
  const int records = static_cast<int>(std::min<size_t>(m.faceCount(), INT_MAX));
  const int polys = std::min(me->totpoly, records);
  // The host's polygons normally own consecutive loops; only then do the polygons go to worker
  // threads (overlapping loops keep the serial order, in which the later polygon wins).
  const MPoly* mpoly = MeshPolys(me);
  bool ordered = mpoly != nullptr;
  for (int i = 0, end = 0; ordered && i < polys; ++i) {
    const MPoly& p = mpoly[i];
    if (p.totloop <= 0 || p.loopstart < 0 || p.loopstart >= me->totloop) continue;
    ordered = p.loopstart >= end;
    end = p.loopstart + std::min(p.totloop, me->totloop - p.loopstart);
  }
  if (!ordered) {
    WriteLoopUVs(me, records, uvOf);
    return me->totpoly;
  }
  ForRange(static_cast<size_t>(std::max(polys, 0)), [&](size_t begin, size_t end) {
    WriteLoopUVRange(me, static_cast<int>(begin), static_cast<int>(end), uvOf);
  });
  return me->totpoly;
}

void 置平滑(Mesh* me) {
  MPoly* polys = MeshPolys(me);
  if (!polys) return;
  ForRange(static_cast<size_t>(std::max(me->totpoly, 0)), [&](size_t begin, size_t end) {
    for (size_t i = begin; i < end; ++i) polys[i].flag |= ME_SMOOTH;
  });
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
    std::vector<size_t>().swap(m.faceStart);
    std::vector<int32_t>().swap(m.faceVertices);
    std::vector<int32_t>().swap(m.faceEdges);
    std::vector<卍Vector>().swap(m.faceUVs);
    std::vector<MeshEdge>().swap(m.edges);
    MLL().swap(CMs组名ωL序ωL2ξf权G());
  });
}
