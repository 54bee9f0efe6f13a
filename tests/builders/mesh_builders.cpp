/*
 * Builds meshes, the objects around them and their vertex groups and shape keys for tests. The
 * shape helpers only compute vertices and polygons; NewMesh turns these into arrays and NewObject
 * wraps the result. Arrays are stored and found through SetArray and the accessors of mesh_layers,
 * so the code here works with either host layout. Pointers to an array go stale once it is
 * replaced, as ReallocVerts and weight painting do.
 */
#include "builders/mesh_builders.h"

#include <cmath>
#include <cstring>
#include <map>

namespace {

// Edges of the polygons in order of first appearance, and per loop the edge to the next corner.
void DerivePolygonEdges(const PolyList& polys, std::vector<std::pair<int, int>>& edges,
                        std::vector<int>& loopEdges) {
  // Keyed by the vertex pair in ascending order, so 1-2 and 2-1 are one edge. Triangles {0,1,2}
  // and {2,1,3} give edges 0-1, 1-2, 2-0, 1-3, 3-2 and loop edges 0, 1, 2, 1, 3, 4.
  std::map<std::pair<int, int>, int> index;
  for (const auto& poly : polys)
    for (size_t k = 0; k < poly.size(); ++k) {
      // The modulo closes the polygon: the last corner pairs with the first.
      int a = poly[k], b = poly[(k + 1) % poly.size()];
      auto key = std::minmax(a, b);
      auto [it, added] = index.emplace(key, static_cast<int>(edges.size()));
      // The edge keeps the direction in which its first polygon runs along it.
      if (added) edges.emplace_back(a, b);
      loopEdges.push_back(it->second);
    }
}

// The result points into the vertex's weight array and is stale once SetWeight grows that array.
MDeformWeight* FindWeight(MDeformVert& dv, int group) {
  for (int e = 0; e < dv.totweight; ++e)
    if (static_cast<int>(dv.dw[e].def_nr) == group) return &dv.dw[e];
  return nullptr;
}

void SetWeight(HostArena& arena, MDeformVert& dv, int group, float weight) {
  if (MDeformWeight* dw = FindWeight(dv, group)) {
    dw->weight = weight;
    return;
  }
  // The old entries must be copied before their block is freed. For a vertex without weights dw is
  // null, and the Free below then changes nothing.
  MDeformWeight* grown = arena.Array<MDeformWeight>(dv.totweight + 1);
  if (dv.totweight > 0) std::memcpy(grown, dv.dw, sizeof(MDeformWeight) * dv.totweight);
  grown[dv.totweight] = {static_cast<unsigned>(group), weight};
  arena.Free(dv.dw);
  dv.dw = grown;
  ++dv.totweight;
}

}  // namespace

Mesh* NewMesh(HostArena& arena, const char* name, const std::vector<Vert3>& verts,
              const PolyList& polys) {
  Mesh* me = NewEmptyMesh(arena);
  SetIdName(me->id, "ME", name);
  std::vector<std::pair<int, int>> edges;
  std::vector<int> loopEdges;
  DerivePolygonEdges(polys, edges, loopEdges);
  me->totvert = static_cast<int>(verts.size());
  me->totedge = static_cast<int>(edges.size());
  me->totpoly = static_cast<int>(polys.size());
  me->totloop = static_cast<int>(loopEdges.size());
  auto* mvert = static_cast<MVert*>(SetArray(arena, me, MeshArray::kVerts, me->totvert));
  auto* medge = static_cast<MEdge*>(SetArray(arena, me, MeshArray::kEdges, me->totedge));
  auto* mpoly = static_cast<MPoly*>(SetArray(arena, me, MeshArray::kPolys, me->totpoly));
  auto* mloop = static_cast<MLoop*>(SetArray(arena, me, MeshArray::kLoops, me->totloop));
  for (int i = 0; i < me->totvert; ++i)
    for (int c = 0; c < 3; ++c) mvert[i].co[c] = verts[static_cast<size_t>(i)][c];
  for (int i = 0; i < me->totedge; ++i) {
    medge[i].v1 = static_cast<unsigned>(edges[static_cast<size_t>(i)].first);
    medge[i].v2 = static_cast<unsigned>(edges[static_cast<size_t>(i)].second);
  }
  // Runs on across polygons in the same order in which DerivePolygonEdges appended its entries, so
  // one index serves both mloop and loopEdges.
  int loop = 0;
  for (int p = 0; p < me->totpoly; ++p) {
    const auto& poly = polys[static_cast<size_t>(p)];
    mpoly[p].loopstart = loop;
    mpoly[p].totloop = static_cast<int>(poly.size());
    for (int v : poly) {
      mloop[loop].v = static_cast<unsigned>(v);
      mloop[loop].e = static_cast<unsigned>(loopEdges[static_cast<size_t>(loop)]);
      ++loop;
    }
  }
  return me;
}

// Stays set until someone changes it, so it has to be reset before the arena holding that file
// goes.
Main* gNewObjectFile = nullptr;

// The type and the data must match, since the pointer is stored untyped and later cast according
// to its use.
Object* NewObject(HostArena& arena, const char* name, short type, void* data) {
  Object* ob = arena.New<Object>(kObjectAllocSize);
  SetIdName(ob->id, "OB", name);
  ob->type = type;
  ob->data = data;
  SetIdentity(ob);
  if (gNewObjectFile) ListAppend(gNewObjectFile->objects, ob);
  return ob;
}

MeshObject NewMeshObject(HostArena& arena, const char* name, const std::vector<Vert3>& verts,
                         const PolyList& polys) {
  Mesh* me = NewMesh(arena, name, verts, polys);
  return {NewObject(arena, name, OB_MESH, me), me};
}

MeshObject QuadObject(HostArena& arena, const char* name) {
  return NewMeshObject(arena, name, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, {{0, 1, 2, 3}});
}

MeshObject CubeObject(HostArena& arena, const char* name, float h) {
  // Vertex i + 4 lies straight above vertex i. The bottom face is listed as 0 3 2 1, against the
  // order of the top one, so that it faces down.
  std::vector<Vert3> v = {{-h, -h, -h}, {h, -h, -h}, {h, h, -h}, {-h, h, -h},
                          {-h, -h, h},  {h, -h, h},  {h, h, h},  {-h, h, h}};
  PolyList p = {{0, 3, 2, 1}, {4, 5, 6, 7}, {0, 1, 5, 4}, {1, 2, 6, 5}, {2, 3, 7, 6}, {3, 0, 4, 7}};
  return NewMeshObject(arena, name, v, p);
}

MeshObject GridObject(HostArena& arena, const char* name, int nx, int ny, float size) {
  std::vector<Vert3> v;
  // There is one more vertex than quads in each direction: nx = 2 and size 2 give x = -1, 0, 1.
  for (int j = 0; j <= ny; ++j)
    for (int i = 0; i <= nx; ++i)
      v.push_back({size * (static_cast<float>(i) / nx - 0.5f),
                   size * (static_cast<float>(j) / ny - 0.5f), 0.0f});
  PolyList p;
  for (int j = 0; j < ny; ++j)
    for (int i = 0; i < nx; ++i) {
      // The lower left corner; for nx = 2, polygon (1, 0) has a = 1 and corners 1, 2, 5, 4.
      int a = j * (nx + 1) + i;
      p.push_back({a, a + 1, a + nx + 2, a + nx + 1});
    }
  return NewMeshObject(arena, name, v, p);
}

MeshObject DomeObject(HostArena& arena, const char* name, int nx, int ny, float radius,
                      float size) {
  MeshObject m = GridObject(arena, name, nx, ny, size);
  for (int i = 0; i < m.me->totvert; ++i) {
    float* co = Verts(m.me)[i].co;
    // The grid corners are farthest out, with x^2 + y^2 = size^2 / 2; beyond the radius the root
    // would be NaN. The default size and radius leave z at about 0.707 there.
    co[2] = std::sqrt(radius * radius - co[0] * co[0] - co[1] * co[1]);
  }
  return m;
}

void SetIdentity(Object* ob) {
  std::memset(ob->obmat, 0, sizeof ob->obmat);
  for (int i = 0; i < 4; ++i) ob->obmat[i][i] = 1.0f;
}

void SetTranslation(Object* ob, float x, float y, float z) {
  ob->obmat[3][0] = x;
  ob->obmat[3][1] = y;
  ob->obmat[3][2] = z;
}

// Replaces the whole upper 3x3 part, so an earlier rotation or scale is lost. Row 1 is where the Y
// axis goes: a quarter turn makes it (0, 0, 1).
void SetRotationX(Object* ob, float radians) {
  float c = std::cos(radians), s = std::sin(radians);
  float rows[3][3] = {{1, 0, 0}, {0, c, s}, {0, -s, c}};
  for (int r = 0; r < 3; ++r)
    for (int k = 0; k < 3; ++k) ob->obmat[r][k] = rows[r][k];
}

MLoopUV* AddUVLayer(HostArena& arena, Mesh* me) {
  return static_cast<MLoopUV*>(SetArray(arena, me, MeshArray::kUVs, me->totloop));
}

int AddVertexGroup(HostArena& arena, Object* ob, const char* name) {
  int index = 0;
  // Counting the existing groups gives the new one's index, which is the def_nr its weights must
  // carry.
  for (auto* dg = static_cast<bDeformGroup*>(VertexGroupList(ob).first); dg; dg = dg->next) ++index;
  auto* dg = arena.New<bDeformGroup>();
  SetName(dg->name, name);
  ListAppend(VertexGroupList(ob), dg);
  return index;
}

void PaintVertexGroup(HostArena& arena, Mesh* me, int group,
                      const std::vector<std::pair<int, float>>& weights) {
  // Made only when missing, so painting a second group keeps the weights of the first.
  if (!DeformVerts(me)) SetArray(arena, me, MeshArray::kDeformVerts, me->totvert);
  for (auto [v, w] : weights) SetWeight(arena, DeformVerts(me)[v], group, w);
}

void PaintVertexGroup(HostArena& arena, Mesh* me, int group,
                      const std::function<float(int, const Vert3&)>& weightOf) {
  std::vector<std::pair<int, float>> weights;
  for (int i = 0; i < me->totvert; ++i) {
    const float* co = Verts(me)[i].co;
    float w = weightOf(i, {co[0], co[1], co[2]});
    // A weight of exactly 0 still creates an entry, which differs from the vertex not being in the
    // group.
    if (w >= 0) weights.emplace_back(i, w);
  }
  PaintVertexGroup(arena, me, group, weights);
}

Key* AddShapeKeys(HostArena& arena, Object* ob, Mesh* me,
                  std::initializer_list<const char*> names) {
  Key* key = arena.New<Key>();
  SetIdName(key->id, "KE", "Key");
  // Only the number of names counts: the blocks stay unnamed and start with equal positions.
  for (const char* name : names) {
    (void)name;
    auto* kb = arena.New<KeyBlock>();
    kb->totelem = me->totvert;
    auto* data = static_cast<float*>(arena.Block(sizeof(float) * 3 * me->totvert));
    for (int i = 0; i < me->totvert; ++i)
      for (int c = 0; c < 3; ++c) data[3 * i + c] = Verts(me)[i].co[c];
    kb->data = data;
    ListAppend(key->block, kb);
  }
  key->refkey = static_cast<KeyBlock*>(key->block.first);
  me->key = key;
  // This number counts from 1, while ShapeKeyBlock counts from 0.
  ob->shapenr = 1;
  return key;
}

KeyBlock* ShapeKeyBlock(Mesh* me, int index) {
  if (!me->key) return nullptr;
  auto* kb = static_cast<KeyBlock*>(me->key->block.first);
  // An index past the last block ends the walk with null.
  for (int i = 0; kb && i < index; ++i) kb = kb->next;
  return kb;
}

Object* NewCurveObject(HostArena& arena, const char* name, Key* key) {
  Curve* cu = arena.New<Curve>();
  cu->key = key;
  return NewObject(arena, name, OB_CURVE, cu);
}

// The old pointer is fetched first because SetArray overwrites it without freeing the block. Going
// from 8 to 10 vertices keeps 8 and leaves two zeroed; the mesh's other arrays keep their lengths.
void ReallocVerts(HostArena& arena, Mesh* me, int n) {
  MVert* old = Verts(me);
  auto* fresh = static_cast<MVert*>(SetArray(arena, me, MeshArray::kVerts, n));
  int keep = n < me->totvert ? n : me->totvert;
  if (keep > 0) std::memcpy(fresh, old, sizeof(MVert) * keep);
  arena.Free(old);
  me->totvert = n;
}
