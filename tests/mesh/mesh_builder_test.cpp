// The mesh writer: edge derivation, the fill of a host mesh sized by the script layer, the
// position-only update and the mesh exports.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "builders/build_builders.h"
#include "builders/capture.h"
#include "builders/mesh_builders.h"
#include "exports.h"
#include "host/mesh/BL_mesh.h"
#include "writer_skip.h"

namespace {

struct Derived {
  LL序 corners;
  std::vector<EdgePair> edges;
};

Derived Derive(const LL序& faces) {
  Derived d;
  DeriveEdges(faces, d.corners, d.edges);
  return d;
}

std::vector<std::pair<int, int>> Pairs(const std::vector<EdgePair>& edges) {
  std::vector<std::pair<int, int>> out;
  for (const EdgePair& e : edges) {
    EXPECT_EQ(e.state, 2);
    out.emplace_back(e.va, e.vb);
  }
  return out;
}

TEST(DeriveEdges, NumbersEdgesByFirstAppearanceInTheCreatingCornersDirection) {
  struct Case {
    const char* name;
    LL序 faces;
    std::vector<std::pair<int, int>> edges;
    LL序 corners;
  };
  const std::vector<Case> cases = {
      {"quad", {{10, 11, 12, 13}}, {{10, 11}, {11, 12}, {12, 13}, {13, 10}}, {{0, 1, 2, 3}}},
      {"two quads sharing an edge",
       {{0, 1, 2, 3}, {3, 2, 4, 5}},
       {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {2, 4}, {4, 5}, {5, 3}},
       {{0, 1, 2, 3}, {2, 4, 5, 6}}},
      {"triangle then quad",
       {{0, 1, 2}, {2, 1, 3, 4}},
       {{0, 1}, {1, 2}, {2, 0}, {1, 3}, {3, 4}, {4, 2}},
       {{0, 1, 2}, {1, 3, 4, 5}}},
      {"repeated corner", {{0, 0, 1}}, {{0, 0}, {0, 1}}, {{0, 1, 1}}},
      {"no faces", {}, {}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Derived d = Derive(c.faces);
    EXPECT_EQ(Pairs(d.edges), c.edges);
    EXPECT_EQ(d.corners, c.corners);
  }
}

// The dense table and the map give the same numbering, for built meshes and for the sparse or
// negative indices that send the derivation to the map.
TEST(DeriveEdges, DenseTableAgreesWithTheMap) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    const int range = 4 + round * 3;
    LL序 faces(static_cast<size_t>(5 + round));
    for (auto& face : faces) {
      face.resize(3 + rng() % 3);
      for (int& v : face) v = static_cast<int>(rng() % static_cast<unsigned>(range));
    }
    if (round % 5 == 4) faces[0][0] = -3;
    if (round % 7 == 6) faces[0][0] = 1 << 30;
    Derived fast = Derive(faces), slow;
    DeriveEdgesMap(faces, slow.corners, slow.edges);
    ASSERT_EQ(fast.corners, slow.corners) << round;
    ASSERT_EQ(Pairs(fast.edges), Pairs(slow.edges)) << round;
  }
}

struct Geometry {
  std::vector<卍Vector> verts;
  LL序 faces;
  LL序 corners;
  std::vector<EdgePair> edges;
};

// A triangle then a quad over six vertices.
Geometry TriangleAndQuad() {
  Geometry g;
  for (int i = 0; i < 6; ++i) g.verts.push_back({float(i), float(i * 2), float(-i)});
  g.faces = {{0, 1, 2}, {2, 1, 3, 4}};
  return g;
}

TEST(MeshWriter, FillsEveryArrayOfAMeshSizedToTheCounts) {
  SKIP_UNTIL_WRITER_USES_LAYERS();
  HostArena arena;
  Geometry g = TriangleAndQuad();
  g.verts.pop_back();  // vertex 5 is not used: 5 vertices
  Mesh* me = NewEmptyMesh(arena);
  SizeMesh(arena, me, 5, 6, 7, 2, true);
  me->mface = reinterpret_cast<MFace*>(me);
  me->mtface = reinterpret_cast<MTFace*>(me);
  me->tface = reinterpret_cast<TFace*>(me);
  me->mcol = reinterpret_cast<MCol*>(me);
  me->texcomesh = me;
  me->totface = 9;
  Polys(me)[1].flag = 4;
  const LL卍UV uvs = {{{0.1f, 0.2f, 0}, {0.3f, 0.4f, 0}, {0.5f, 0.6f, 0}},
                      {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}, {7, 8, 0}}};
  const std::vector<int16_t> materials = {3, 5};
  ASSERT_TRUE(重属性网(me, g.verts, g.faces, g.corners, g.edges, &uvs, &materials, true));

  EXPECT_EQ(me->totvert, 5);
  EXPECT_EQ(me->totedge, 6);
  EXPECT_EQ(me->totloop, 7);
  EXPECT_EQ(me->totpoly, 2);
  EXPECT_EQ(Verts(me)[3].co[1], 6.0f);
  EXPECT_EQ(Edges(me)[5].v1, 4u);
  EXPECT_EQ(Edges(me)[5].v2, 2u);
  EXPECT_EQ(Polys(me)[1].loopstart, 3);
  EXPECT_EQ(Polys(me)[1].totloop, 4);
  EXPECT_EQ(Polys(me)[0].mat_nr, 3);
  EXPECT_EQ(Polys(me)[1].mat_nr, 5);
  EXPECT_EQ(Polys(me)[1].flag, 4);
  const unsigned loopV[] = {0, 1, 2, 2, 1, 3, 4}, loopE[] = {0, 1, 2, 1, 3, 4, 5};
  for (int l = 0; l < 7; ++l) {
    EXPECT_EQ(Loops(me)[l].v, loopV[l]) << l;
    EXPECT_EQ(Loops(me)[l].e, loopE[l]) << l;
  }
  EXPECT_EQ(UVs(me)[6].uv[1], 8.0f);
  EXPECT_EQ(me->totface, 0);
  EXPECT_EQ(me->mface, nullptr);
  EXPECT_EQ(me->mtface, nullptr);
  EXPECT_EQ(me->tface, nullptr);
  EXPECT_EQ(me->mcol, nullptr);
  EXPECT_EQ(me->texcomesh, nullptr);
}

// A mesh whose counts are not the lists' counts, and lists that name entries they do not have,
// are reported and nothing of the mesh changes.
TEST(MeshWriter, WritesNothingWhenTheListsDoNotFitOrPointOutside) {
  struct Case {
    const char* name;
    int verts, edges, loops, polys;
    void (*spoil)(Geometry&);
  };
  const std::vector<Case> cases = {
      {"too few vertices", 5, 6, 7, 2, nullptr},
      {"too few edges", 6, 5, 7, 2, nullptr},
      {"too few loops", 6, 6, 6, 2, nullptr},
      {"too few polygons", 6, 6, 7, 1, nullptr},
      {"more vertices than the list", 7, 6, 7, 2, nullptr},
      {"more loops than the faces", 6, 6, 8, 2, nullptr},
      {"corner past the vertices", 6, 6, 7, 2, [](Geometry& g) { g.faces[1][3] = 6; }},
      {"negative corner", 6, 6, 7, 2, [](Geometry& g) { g.faces[0][0] = -1; }},
      {"corner edge past the edges", 6, 6, 7, 2, [](Geometry& g) { g.corners[1][0] = 6; }},
      {"corner edges missing", 6, 6, 7, 2, [](Geometry& g) { g.corners.pop_back(); }},
      {"edge past the vertices", 6, 6, 7, 2, [](Geometry& g) { g.edges[2].vb = 9; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HostArena arena;
    Geometry g = TriangleAndQuad();
    DeriveEdges(g.faces, g.corners, g.edges);
    if (c.spoil) c.spoil(g);
    Mesh* me = NewEmptyMesh(arena);
    SizeMesh(arena, me, c.verts, c.edges, c.loops, c.polys, false);
    me->totface = 9;
    StdoutCapture out;
    EXPECT_FALSE(重属性网(me, g.verts, g.faces, g.corners, g.edges, nullptr, nullptr, false));
    EXPECT_NE(out.Take().find("★ 重属性网: 不写网格"), std::string::npos);
    EXPECT_EQ(me->totvert, c.verts);
    EXPECT_EQ(me->totface, 9);
    EXPECT_EQ(Polys(me)[0].totloop, 0);
  }
  BoxCapture boxes;
  Geometry g = TriangleAndQuad();
  EXPECT_FALSE(重属性网(nullptr, g.verts, g.faces, g.corners, g.edges, nullptr, nullptr, true));
  EXPECT_EQ(boxes.Count("me 二二 ψ0"), 1);
}

TEST(MeshWriter, PositionUpdateGoesIntoTheActiveShapeKeyOrTheVertices) {
  SKIP_UNTIL_WRITER_USES_LAYERS();
  HostArena arena;
  MeshObject quad = QuadObject(arena);
  const std::vector<卍Vector> moved = {{5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {8, 0, 0}};
  L丅_co(moved, quad.ob);
  EXPECT_EQ(Verts(quad.me)[3].co[0], 8.0f);

  MeshObject keyed = QuadObject(arena, "Keyed");
  AddShapeKeys(arena, keyed.ob, keyed.me, {"Basis", "Key 1"});
  keyed.ob->shapenr = 2;
  L丅_co(moved, keyed.ob);
  const auto* rows = static_cast<const float*>(ShapeKeyBlock(keyed.me, 1)->data);
  EXPECT_EQ(rows[9], 8.0f);
  EXPECT_EQ(static_cast<const float*>(ShapeKeyBlock(keyed.me, 0)->data)[9], 0.0f);
  EXPECT_EQ(Verts(keyed.me)[3].co[0], 0.0f);

  // A list longer than the mesh writes only the rows the mesh has.
  std::vector<卍Vector> longer = moved;
  longer.push_back({9, 9, 9});
  L丅_co(longer, quad.ob);
  EXPECT_EQ(quad.me->totvert, 4);
}

TEST(MeshExports, SmoothSetsBitZeroOfEveryPolygonAndNothingElse) {
  SKIP_UNTIL_WRITER_USES_LAYERS();
  HostArena arena;
  MeshObject cube = CubeObject(arena);
  Polys(cube.me)[2].flag = 6;
  Polys(cube.me)[4].flag = ME_SMOOTH;
  凸重属性网(cube.ob, 1, 1, 1, 1);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Polys(cube.me)[i].flag, i == 2 ? 7 : 1) << i;
  EXPECT_EQ(cube.me->totedge, 12);
  凸重属性网(nullptr, 0, 0, 0, 0);
}

TEST(MeshExports, GrowthForCopies) {
  HostArena arena;
  MeshObject cube = CubeObject(arena);
  Mesh* holder[6] = {nullptr, nullptr, nullptr, nullptr, cube.me, nullptr};
  int32_t v = -1, e = -1, l = -1, p = -1;
  EXPECT_EQ(凸合并物体增加点数(holder, 3, &v, &e, &l, &p), 12);
  EXPECT_EQ(std::vector<int32_t>({v, e, l, p}), std::vector<int32_t>({16, 24, 48, 12}));
  EXPECT_EQ(凸合并物体增加点数(holder, 1, &v, &e, &l, &p), 0);
  EXPECT_EQ(std::vector<int32_t>({v, e, l, p}), std::vector<int32_t>({0, 0, 0, 0}));
  EXPECT_EQ(凸合并物体增加点数(holder, 1 << 30, nullptr, nullptr, nullptr, &p), INT32_MAX);
  BoxCapture boxes;
  EXPECT_EQ(凸合并物体增加点数(nullptr, 3, &v, &e, &l, &p), 0);
  holder[4] = nullptr;
  EXPECT_EQ(凸合并物体增加点数(holder, 3, &v, &e, &l, &p), 0);
  EXPECT_EQ(boxes.boxes().size(), 2u);
  凸凵meshG();
  EXPECT_TRUE(卍MeshG().points.empty());
}

}  // namespace
