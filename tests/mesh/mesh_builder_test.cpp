// The mesh writer: edge derivation, the fill of a host mesh sized by the script layer, the
// position-only update and the mesh exports.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "builders/build_builders.h"
#include "builders/capture.h"
#include "builders/mesh_builders.h"
#include "builders/threads_env.h"
#include "exports.h"
#include "host/mesh/BL_mesh.h"

namespace {

// corners has the shape of the face list: corners[f][i] is the number of the edge from corner i of
// face f to the next corner, the last one wrapping to the first.
struct Derived {
  LL序 corners;
  std::vector<EdgePair> edges;
};

Derived Derive(const LL序& faces) {
  Derived d;
  DeriveEdges(faces, d.corners, d.edges);
  return d;
}

// Reduces both edge types to plain pairs so they compare with each other. The order within a pair
// is kept, because the direction is part of what is tested.
std::vector<std::pair<int, int>> Pairs(const sl::BulkVector<边对>& edges) {
  std::vector<std::pair<int, int>> out;
  for (const 边对& e : edges) out.emplace_back(e.va, e.vb);
  return out;
}

std::vector<std::pair<int, int>> Pairs(const std::vector<EdgePair>& edges) {
  std::vector<std::pair<int, int>> out;
  for (const EdgePair& e : edges) {
    // The list form carries a state that the pairs drop, so it is checked here, on the way, for
    // each edge converted.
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
  // In the two quads the second face starts 3 → 2, which finds edge 2, stored as {2, 3}; it reuses
  // the number and keeps the first direction. With corners 0, 0, 1 the edge 0–0 is a real entry,
  // and the closing 1 → 0 falls on edge 1, giving 0, 1, 1.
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
  // The seed is fixed and the raw generator is used with %, without a library distribution, so the
  // same faces come up on each platform and a failing round can be repeated.
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    // Few vertices for the number of faces, so shared edges and repeated corners are common: 4
    // vertices for 5 faces at first, 121 for 44 at the end.
    const int range = 4 + round * 3;
    LL序 faces(static_cast<size_t>(5 + round));
    for (auto& face : faces) {
      face.resize(3 + rng() % 3);
      for (int& v : face) v = static_cast<int>(rng() % static_cast<unsigned>(range));
    }
    // Rounds 4, 9, 14 and so on get a negative index and rounds 6, 13, 20 and so on a huge one. In
    // round 34 both apply, and the huge one replaces the negative.
    if (round % 5 == 4) faces[0][0] = -3;
    if (round % 7 == 6) faces[0][0] = 1 << 30;
    Derived fast = Derive(faces), slow;
    // The map form is the reference, since it makes no demand on the range of the indices.
    DeriveEdgesMap(faces, slow.corners, slow.edges);
    ASSERT_EQ(fast.corners, slow.corners) << round;
    ASSERT_EQ(Pairs(fast.edges), Pairs(slow.edges)) << round;
  }
}

// corners and edges start empty; either the test fills them with DeriveEdges or the writer does so
// when its last argument is true.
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
  // The faces share the edge between 1 and 2, so 7 corners give 6 edges.
  g.faces = {{0, 1, 2}, {2, 1, 3, 4}};
  return g;
}

TEST(MeshWriter, FillsEveryArrayOfAMeshSizedToTheCounts) {
  HostArena arena;
  Geometry g = TriangleAndQuad();
  g.verts.pop_back();  // vertex 5 is not used: 5 vertices
  Mesh* me = NewEmptyMesh(arena);
  // The writer does not allocate: the host mesh must already have exactly 5 vertices, 6 edges, 3 +
  // 4 = 7 loops and 2 polygons.
  SizeMesh(arena, me, 5, 6, 7, 2, true);
  // These pointers are set to the mesh's own address just to be non-null; the writer must clear
  // them without following them.
  me->mface = reinterpret_cast<MFace*>(me);
  me->mtface = reinterpret_cast<MTFace*>(me);
  me->tface = reinterpret_cast<TFace*>(me);
  me->mcol = reinterpret_cast<MCol*>(me);
  me->texcomesh = me;
  me->totface = 9;
  // Set before the write to show that a polygon's flags survive it.
  Polys(me)[1].flag = 4;
  AddMaterialIndex(arena, me);
  const LL卍UV uvs = {{{0.1f, 0.2f, 0}, {0.3f, 0.4f, 0}, {0.5f, 0.6f, 0}},
                      {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}, {7, 8, 0}}};
  const std::vector<int16_t> materials = {3, 5};
  // The corner edges and edges are handed over empty, and the final `true` has the writer derive
  // them. With `false` it takes the lists as given.
  ASSERT_TRUE(重属性网(me, g.verts, g.faces, g.corners, g.edges, &uvs, &materials, true));

  EXPECT_EQ(me->totvert, 5);
  EXPECT_EQ(me->totedge, 6);
  EXPECT_EQ(me->totloop, 7);
  EXPECT_EQ(me->totpoly, 2);
  // Vertex 3 is (3, 6, −3), so the y component is 6.
  EXPECT_EQ(Verts(me)[3].co[1], 6.0f);
  // The quad's closing edge is the last one created, stored from 4 to 2 in the direction the quad
  // walks it.
  EXPECT_EQ(Edges(me)[5].v1, 4u);
  EXPECT_EQ(Edges(me)[5].v2, 2u);
  EXPECT_EQ(Polys(me)[1].loopstart, 3);
  EXPECT_EQ(Polys(me)[1].totloop, 4);
  EXPECT_EQ(MaterialOf(me, 0), 3);
  EXPECT_EQ(MaterialOf(me, 1), 5);
  EXPECT_EQ(Polys(me)[1].flag, 4);
  // Loop 3 starts the quad at vertex 2 going to 1, the reverse of the triangle's second edge, so
  // loops 1 and 3 both name edge 1.
  const unsigned loopV[] = {0, 1, 2, 2, 1, 3, 4}, loopE[] = {0, 1, 2, 1, 3, 4, 5};
  for (int l = 0; l < 7; ++l) {
    EXPECT_EQ(Loops(me)[l].v, loopV[l]) << l;
    EXPECT_EQ(Loops(me)[l].e, loopE[l]) << l;
  }
  // Loop 6 is the quad's fourth corner, 3 + 3, whose UV is (7, 8).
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
    // Null for the cases where the mesh has the wrong counts; the others have the right counts and
    // damage one entry of the lists.
    void (*spoil)(Geometry&);
  };
  // This time the unused vertex 5 stays, so the fitting counts are 6, 6, 7 and 2. Too much room is
  // refused just as too little is, as the surplus entries would keep old contents.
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
    // The edges are derived before the damage is done and the writer is told not to derive them
    // again, as it would otherwise replace the spoiled entries.
    DeriveEdges(g.faces, g.corners, g.edges);
    if (c.spoil) c.spoil(g);
    Mesh* me = NewEmptyMesh(arena);
    SizeMesh(arena, me, c.verts, c.edges, c.loops, c.polys, false);
    // A successful write resets this to 0, so a 9 afterwards shows that the refusal came before
    // the first change.
    me->totface = 9;
    StdoutCapture out;
    EXPECT_FALSE(重属性网(me, g.verts, g.faces, g.corners, g.edges, nullptr, nullptr, false));
    EXPECT_NE(out.Take().find("★ 重属性网: 不写网格"), std::string::npos);
    EXPECT_EQ(me->totvert, c.verts);
    EXPECT_EQ(me->totface, 9);
    // Still 0 from the empty mesh, so no polygon was written.
    EXPECT_EQ(Polys(me)[0].totloop, 0);
  }
  BoxCapture boxes;
  Geometry g = TriangleAndQuad();
  EXPECT_FALSE(重属性网(nullptr, g.verts, g.faces, g.corners, g.edges, nullptr, nullptr, true));
  // A null mesh is a caller's error and raises a box, unlike lists that do not fit, which are
  // reported on the output.
  EXPECT_EQ(boxes.Count("me 二二 ψ0"), 1);
}

TEST(MeshWriter, PositionUpdateGoesIntoTheActiveShapeKeyOrTheVertices) {
  HostArena arena;
  MeshObject quad = QuadObject(arena);
  const std::vector<卍Vector> moved = {{5, 0, 0}, {6, 0, 0}, {7, 0, 0}, {8, 0, 0}};
  L丅_co(moved, quad.ob);
  EXPECT_EQ(Verts(quad.me)[3].co[0], 8.0f);

  MeshObject keyed = QuadObject(arena, "Keyed");
  AddShapeKeys(arena, keyed.ob, keyed.me, {"Basis", "Key 1"});
  // The active key counts from 1, so 2 selects block 1, "Key 1".
  keyed.ob->shapenr = 2;
  L丅_co(moved, keyed.ob);
  const auto* rows = static_cast<const float*>(ShapeKeyBlock(keyed.me, 1)->data);
  // Shape key data is a flat run of three floats per vertex, so index 9 is the x of vertex 3.
  EXPECT_EQ(rows[9], 8.0f);
  EXPECT_EQ(static_cast<const float*>(ShapeKeyBlock(keyed.me, 0)->data)[9], 0.0f);
  // With a key active the mesh's own vertices stay as they were; the move goes into the key alone.
  EXPECT_EQ(Verts(keyed.me)[3].co[0], 0.0f);

  // A list longer than the mesh writes only the rows the mesh has.
  std::vector<卍Vector> longer = moved;
  longer.push_back({9, 9, 9});
  // The fifth position has no vertex to go to and is dropped; the mesh does not grow.
  L丅_co(longer, quad.ob);
  EXPECT_EQ(quad.me->totvert, 4);
}

TEST(MeshExports, SmoothSetsBitZeroOfEveryPolygonAndNothingElse) {
  HostArena arena;
  MeshObject cube = CubeObject(arena);
  Polys(cube.me)[2].flag = 6;
  Polys(cube.me)[4].flag = ME_SMOOTH;
  凸重属性网(cube.ob, 1, 1, 1, 1);
  // Polygon 2 goes from 6 to 7, so the bit is added to the flags already there, and polygon 4,
  // already smooth, stays at 1: the bit is set and not toggled.
  for (int i = 0; i < 6; ++i) EXPECT_EQ(Polys(cube.me)[i].flag, i == 2 ? 7 : 1) << i;
  EXPECT_EQ(cube.me->totedge, 12);
  凸重属性网(nullptr, 0, 0, 0, 0);
}

TEST(MeshExports, GrowthForCopies) {
  HostArena arena;
  MeshObject cube = CubeObject(arena);
  // Stands in for the host object: the export reads the mesh from the fifth pointer slot, so
  // nothing else of the object is needed.
  Mesh* holder[6] = {nullptr, nullptr, nullptr, nullptr, cube.me, nullptr};
  int32_t v = -1, e = -1, l = -1, p = -1;
  // Three copies in total add two: the cube's 8, 12, 24 and 6 become 16, 24, 48 and 12. The return
  // value is the polygon growth.
  EXPECT_EQ(凸合并物体增加点数(holder, 3, &v, &e, &l, &p), 12);
  EXPECT_EQ(std::vector<int32_t>({v, e, l, p}), std::vector<int32_t>({16, 24, 48, 12}));
  // One copy is the object itself, so nothing is added, and the outputs are set to 0 rather than
  // left.
  EXPECT_EQ(凸合并物体增加点数(holder, 1, &v, &e, &l, &p), 0);
  EXPECT_EQ(std::vector<int32_t>({v, e, l, p}), std::vector<int32_t>({0, 0, 0, 0}));
  // The growth would be 6 · (2^30 − 1), beyond 32 bits, so the result stops at INT32_MAX instead
  // of wrapping to a wrong or negative size. Outputs the caller does not want may be null.
  EXPECT_EQ(凸合并物体增加点数(holder, 1 << 30, nullptr, nullptr, nullptr, &p), INT32_MAX);
  BoxCapture boxes;
  EXPECT_EQ(凸合并物体增加点数(nullptr, 3, &v, &e, &l, &p), 0);
  holder[4] = nullptr;
  EXPECT_EQ(凸合并物体增加点数(holder, 3, &v, &e, &l, &p), 0);
  // One box for the missing object and one for an object without a mesh.
  EXPECT_EQ(boxes.boxes().size(), 2u);
  凸凵meshG();
  EXPECT_TRUE(卍MeshG().points.empty());
}

// --- flat arrays --------------------------------------------------------------------------------

卍网列 Flat(const LL序& faces) {
  卍网列 m;
  // faceStart has one entry more than there are faces: face f owns the corners from faceStart[f]
  // up to faceStart[f + 1]. Faces of 3 and 4 corners give 0, 3, 7.
  m.faceStart.assign(1, 0);
  for (const auto& face : faces) {
    m.corners.insert(m.corners.end(), face.begin(), face.end());
    m.faceStart.push_back(static_cast<int32_t>(m.corners.size()));
  }
  return m;
}

// A strip-like mesh as the hair build makes it: runs of quads over consecutive vertices, each
// strand's vertices its own, some faces turned round.
LL序 Strips(int strands, int segments, int columns, std::mt19937& rng) {
  LL序 faces;
  int base = 0;
  for (int s = 0; s < strands; ++s) {
    for (int c = 1; c < segments; ++c)
      for (int j = 0; j < columns; ++j) {
        // Vertices lie in rows of columns + 1; p is in the row before, q straight across in the
        // next. With 2 columns the first quad is 0, 1, 4, 3.
        const int p = base + (c - 1) * (columns + 1) + j, q = p + columns + 1;
        std::vector<int32_t> face = {p, p + 1, q + 1, q};
        // Turned faces walk their shared edges the same way as a neighbour, so both directions of
        // lookup occur.
        if (rng() % 5 == 0) std::reverse(face.begin(), face.end());
        faces.push_back(face);
      }
    // Moves past the strand's own vertices, so no two strands share one; this is what lets runs of
    // faces be derived apart.
    base += segments * (columns + 1);
  }
  return faces;
}

// The flat derivation numbers edges exactly as the list form does, whether its runs of faces
// are derived apart (vertex ranges one after another) or not (shared, negative or sparse
// indices), for every thread count.
TEST(DeriveEdges, FlatFormAgreesWithTheListForm) {
  std::mt19937 rng(11);
  std::vector<std::pair<std::string, LL序>> cases;
  for (int round = 0; round < 12; ++round) {
    LL序 faces(static_cast<size_t>(5 + round * 7));
    for (auto& face : faces) {
      face.resize(3 + rng() % 3);
      for (int& v : face) v = static_cast<int>(rng() % static_cast<unsigned>(6 + round * 4));
    }
    if (round % 4 == 3) faces[0][0] = -3;
    if (round % 5 == 4) faces[1][0] = 1 << 30;
    cases.emplace_back("random " + std::to_string(round), faces);
  }
  cases.emplace_back("strips", Strips(3000, 6, 2, rng));
  LL序 joined = Strips(2500, 5, 3, rng);
  // The new face ties the first strand to a vertex further on, 30000 of 50000, so the last run is
  // no longer independent of the first.
  joined.push_back({0, 1, static_cast<int32_t>(joined.size())});  // the last face reaches back
  cases.emplace_back("strips joined at the end", joined);
  LL序 negative = Strips(2500, 5, 1, rng);
  negative[negative.size() / 2][1] = -1;
  cases.emplace_back("strips with a negative index", negative);
  // Enough faces for the vertex bounds to be scanned in several blocks, with faces that tie a
  // block to the ones before or after it.
  LL序 many = Strips(14000, 6, 2, rng);
  cases.emplace_back("strips over several scan blocks", many);
  LL序 reachBack = many, reachAhead = many;
  // Adds vertex 0 as a fifth corner to a face two thirds of the way in, which links its block to
  // the very first.
  reachBack[reachBack.size() * 2 / 3].push_back(0);
  // The highest vertex: 14000 strands of 6 rows of 3, less one, is 251999.
  reachAhead[reachAhead.size() / 3].push_back(static_cast<int32_t>(14000 * 6 * 3 - 1));
  cases.emplace_back("a late face reaching back to the first vertex", reachBack);
  cases.emplace_back("an early face reaching ahead to the last vertex", reachAhead);
  // An empty face has no corners but still takes an offset, so two neighbouring offsets are equal.
  cases.emplace_back("empty faces", LL序{{}, {0, 1, 2}, {}});
  cases.emplace_back("no faces", LL序{});
  for (const auto& [name, faces] : cases) {
    SCOPED_TRACE(name);
    Derived want;
    // The reference is built once by the map form and must hold for each thread count.
    DeriveEdgesMap(faces, want.corners, want.edges);
    std::vector<int32_t> wantCorners;
    for (const auto& f : want.corners) wantCorners.insert(wantCorners.end(), f.begin(), f.end());
    for (const char* threads : {"1", "3", "8"}) {
      // Set before DeriveEdges runs and kept for this pass of the loop alone.
      ThreadsEnv env(threads);
      卍网列 m = Flat(faces);
      DeriveEdges(m);
      ASSERT_EQ(std::vector<int32_t>(m.cornerEdges.begin(), m.cornerEdges.end()), wantCorners)
          << threads;
      ASSERT_EQ(Pairs(m.edges), Pairs(want.edges)) << threads;
    }
  }
}

TEST(DeriveEdges, FlatOffsetsThatDoNotCoverTheCornersGiveNoEdges) {
  卍网列 m = Flat({{0, 1, 2, 3}});
  // The offsets now end at 3 while there are 4 corners. The derivation must give up with both
  // results empty, not with edges for the part that is covered.
  m.faceStart.back() = 3;
  DeriveEdges(m);
  EXPECT_TRUE(m.edges.empty());
  EXPECT_TRUE(m.cornerEdges.empty());
}

struct HostMesh {
  // Declared before `me`, whose initialiser allocates from it; members are built in the order of
  // declaration.
  HostArena arena;
  Mesh* me = NewEmptyMesh(arena);
  HostMesh(size_t verts, size_t edges, size_t loops, size_t polys) {
    SizeMesh(arena, me, int(verts), int(edges), int(loops), int(polys), true);
  }
};

// Every host array the writer fills, as bytes.
std::string Bytes(const Mesh* me) {
  // The lengths come from the mesh's own counts, so a difference in size also shows as a
  // difference in bytes. The UV array has one entry per loop.
  std::string b;
  auto add = [&](const void* p, size_t n) { b.append(static_cast<const char*>(p), n); };
  add(Verts(me), sizeof(MVert) * size_t(me->totvert));
  add(Edges(me), sizeof(MEdge) * size_t(me->totedge));
  add(Polys(me), sizeof(MPoly) * size_t(me->totpoly));
  add(Loops(me), sizeof(MLoop) * size_t(me->totloop));
  add(UVs(me), sizeof(MLoopUV) * size_t(me->totloop));
  return b;
}

// The flat writer and the flat UV write leave a host mesh byte for byte as the list forms do,
// on worker threads or not; a host whose polygons share loops gets the serial order too.
TEST(MeshWriter, FlatWriteMatchesTheListWriteByteForByte) {
  // 4000 strands of 5 · 2 quads make 40000 faces, with 6 · 3 = 18 vertices per strand.
  std::mt19937 rng(5);
  const LL序 faces = Strips(4000, 6, 2, rng);
  Geometry g;
  g.faces = faces;
  for (int v = 0; v < 4000 * 18; ++v)
    g.verts.push_back({float(rng() % 1000) / 7.0f, float(v), -float(v) / 3.0f});
  DeriveEdges(g.faces, g.corners, g.edges);
  LL卍UV uvs;
  for (const auto& f : faces) {
    auto& r = uvs.emplace_back();
    for (int32_t v : f) r.push_back({float(v) / 9.0f, float(rng() % 100) / 100.0f, 0});
  }
  size_t loops = 0;
  for (const auto& f : faces) loops += f.size();

  // The list writer's result is the reference for both thread counts.
  HostMesh listed(g.verts.size(), g.edges.size(), loops, faces.size());
  ASSERT_TRUE(重属性网(listed.me, g.verts, g.faces, g.corners, g.edges, &uvs, nullptr, false));
  for (const char* threads : {"1", "8"}) {
    ThreadsEnv env(threads);
    卍网列 m = Flat(faces);
    m.verts.assign(g.verts.begin(), g.verts.end());
    DeriveEdges(m);
    // Flat UVs follow the corners one after another, with the unused third component dropped.
    for (const auto& r : uvs)
      for (const 卍Vector& uv : r) m.uvs.push_back({uv.x, uv.y});
    HostMesh flat(m.verts.size(), m.edges.size(), m.corners.size(), m.faceCount());
    ASSERT_TRUE(重属性网(flat.me, m));
    if (threads[0] == '8') {  // the same faces by their fixed size
      卍网列 strided = m;
      // SetStride fits here because Strips makes nothing but quads; the results must equal those
      // found through the offsets.
      strided.SetStride(4);
      HostMesh again(m.verts.size(), m.edges.size(), m.corners.size(), m.faceCount());
      ASSERT_TRUE(重属性网(again.me, strided));
      // The flat writer takes no UVs, so they go in by this second call, which returns the number
      // of faces written.
      EXPECT_EQ(SetUV(strided, again.me), int32_t(faces.size()));
      EXPECT_TRUE(Bytes(again.me) == Bytes(listed.me));
      // Derives again over the edges copied from m, so the old results must be replaced and not
      // added to.
      DeriveEdges(strided);
      EXPECT_EQ(strided.edges, m.edges);
      EXPECT_EQ(strided.cornerEdges, m.cornerEdges);
    }
    EXPECT_EQ(SetUV(m, flat.me), int32_t(faces.size()));
    EXPECT_TRUE(Bytes(flat.me) == Bytes(listed.me)) << threads;

    // Polygons whose loops overlap, out of order: the later polygon wins, as in one pass.
    for (int p = 0; p < flat.me->totpoly; p += 3) Polys(flat.me)[p].loopstart = (p * 7) % 64;
    for (int p = 0; p < listed.me->totpoly; p += 3) Polys(listed.me)[p].loopstart = (p * 7) % 64;
    SetUV(m, flat.me);
    SetUV(uvs, listed.me);
    EXPECT_TRUE(Bytes(flat.me) == Bytes(listed.me)) << threads;
    // Puts the reference back for the next thread count: with quads, polygon p starts at loop 4p,
    // and the UV write that follows fills in the loops that were overwritten.
    for (int p = 0; p < listed.me->totpoly; p += 3) Polys(listed.me)[p].loopstart = p * 4;
    SetUV(uvs, listed.me);
  }
}

// Flat arrays that do not fit the host mesh or point outside themselves: reported, nothing
// written.
TEST(MeshWriter, FlatWriteRefusesBrokenArrays) {
  // Gives a valid quad with its edges derived, so each case is refused for its one broken array.
  auto quad = [] {
    卍网列 m = Flat({{0, 1, 2, 3}});
    for (int i = 0; i < 4; ++i) m.verts.push_back({float(i), 0, 0});
    DeriveEdges(m);
    return m;
  };
  struct Case {
    const char* name;
    void (*breakIt)(卍网列&);
    const char* why;
  };
  const Case cases[] = {
      {"corner past the vertices", [](卍网列& m) { m.corners[2] = 9; }, "面的序号越界"},
      {"corner edge past the edges", [](卍网列& m) { m.cornerEdges[1] = 4; }, "面的序号越界"},
      {"edge past the vertices", [](卍网列& m) { m.edges[3].vb = -1; }, "边的点序号越界"},
      {"offsets out of order",
       [](卍网列& m) {
         // Begins at 0 and ends at 4 as it should, but four offsets mean three faces against the
         // host's single polygon, which is the mismatch the message reports.
         m.faceStart = {0, 3, 2, 4};
       },
       "网格的数与列表不同"},
      {"offsets not from 0",
       [](卍网列& m) {
         m.faceStart = {1, 4};
       },
       "faceStart"},
      {"corner edges missing", [](卍网列& m) { m.cornerEdges.pop_back(); }, "cornerEdges"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    卍网列 m = quad();
    HostMesh host(4, 4, 4, 1);
    // Comes after the edges are derived and the host is sized, so neither step sees the damage.
    c.breakIt(m);
    StdoutCapture out;
    EXPECT_FALSE(重属性网(host.me, m));
    EXPECT_NE(out.Take().find(c.why), std::string::npos);
    EXPECT_EQ(Polys(host.me)[0].totloop, 0);
    // The quad's second corner is vertex 1, so a 0 here shows that the loops were not written,
    // even in part.
    EXPECT_EQ(Loops(host.me)[1].v, 0u);
  }
}

}  // namespace
