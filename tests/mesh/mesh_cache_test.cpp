// The mesh topology cache: binding, points, faces, centres and normals, write-back.
#include <gtest/gtest.h>

#include <numbers>
#include <random>
#include <span>
#include <string>

#include "builders/capture.h"
#include "builders/mesh_builders.h"
#include "host/mesh/BL_mesh.h"
#include "host/mesh/BL_mesh卍.h"

namespace {

// Copies a span into a vector, because std::span has no operator== and the cases compare corners
// with literal lists.
std::vector<int32_t> Corners(std::span<const int32_t> list) { return {list.begin(), list.end()}; }

// Two quads sharing the edge (1, 2): 0 1 2 3 and 1 4 5 2.
MeshObject TwoQuads(HostArena& arena) {
  // The first quad owns loops 0 to 3 and the second loops 4 to 7. The shared edge is stored once,
  // so the mesh has 4 + 4 - 1 = 7 edges.
  return NewMeshObject(arena, "Two",
                       {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                       {{0, 1, 2, 3}, {1, 4, 5, 2}});
}

// The tolerance is absolute, and a NaN component fails too, since EXPECT_NEAR rejects it.
void ExpectVec(const 卍Vector& v, float x, float y, float z) {
  EXPECT_NEAR(v.x, x, 1e-6f);
  EXPECT_NEAR(v.y, y, 1e-6f);
  EXPECT_NEAR(v.z, z, 1e-6f);
}

}  // namespace

TEST(MeshCacheBind, SecondBindKeepsStateUnlessForced) {
  HostArena arena;
  // Nine vertices in rows of three and four quads; vertex 4 is the middle one, used by all four.
  MeshObject m = GridObject(arena, "Scalp", 2, 2);
  卍Mesh c;
  c.乙(m.ob, false);
  EXPECT_EQ(c.object, m.ob);
  EXPECT_EQ(c.mesh, m.me);
  // The name is the mesh's ID name, which in Blender starts with the two-letter type code "ME".
  EXPECT_EQ(c.name, "MEScalp");
  ASSERT_EQ(c.points.size(), 9u);
  EXPECT_EQ(c.points[8].index, 8);

  // Neither call is preceded by 集面点, yet the collected flag is set afterwards: these methods
  // collect the faces themselves when that is still to be done.
  c.BuildVertexFaces();
  c.ComputeFaceCentres(true, true);
  EXPECT_TRUE(c.b已集面点 && c.centresDone && c.normalsDone);
  c.乙(m.ob, false);
  EXPECT_TRUE(c.b已集面点 && c.centresDone && c.normalsDone);
  EXPECT_EQ(c.FaceUses(4), 4);
  // Forcing drops all three flags even for the same object, so faces, centres and normals are
  // worked out again at their next use.
  c.乙(m.ob, true);
  EXPECT_FALSE(c.b已集面点 || c.centresDone || c.normalsDone);
}

TEST(MeshCacheBind, NullOrNonMeshObjectLeavesTheCacheAsItWas) {
  HostArena arena;
  MeshObject m = QuadObject(arena);
  Object* arm = NewObject(arena, "Rig", OB_ARMATURE, nullptr);
  卍Mesh c;
  c.乙(m.ob, false);
  BoxCapture boxes;
  StdoutCapture out;
  // The two refusals differ: null raises a box, while an object of another type prints a line
  // naming OB_MESH. That is why two calls leave one box. Forcing does not clear the old binding in
  // either case.
  c.乙(nullptr, true);
  c.乙(arm, true);
  EXPECT_EQ(c.object, m.ob);
  EXPECT_EQ(c.points.size(), 4u);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  // The whole text is compared, including the reported line number and file name, so a change to
  // either in the assertion must be matched here.
  EXPECT_EQ(
      boxes.boxes()[0].text,
      "ERROR ★!!!出错:\n  名 : ◆ · 条件 : o_ 二二 ψ0 \n  在第: 617  行  \n  函数 : 卍Mesh::乙 "
      "\n 文件 : BL_mesh卍.cpp");
  EXPECT_NE(out.Take().find("OB_MESH"), std::string::npos);
}

TEST(MeshCachePoints, PositionsFollowTheActiveShapeKey) {
  HostArena arena;
  MeshObject m = QuadObject(arena);
  AddShapeKeys(arena, m.ob, m.me, {"Basis", "A", "B"});
  // Block 2 is "B", counting from 0. Its data is read as flat floats, three per vertex, so 3 * 2 +
  // 2 = 8 is the z of vertex 2.
  float* rows = static_cast<float*>(ShapeKeyBlock(m.me, 2)->data);
  rows[3 * 2 + 2] = 4.0f;  // vertex 2 raised in block B only
  // shapenr counts from 1, so 3 selects block 2.
  m.ob->shapenr = 3;
  卍Mesh c;
  c.乙(m.ob, false);
  ExpectVec(c.Position(2), 1, 1, 4);
  c.ComputeFaceCentres(false, false);
  // One corner of four is raised by 4, so the centre's z is 4 / 4 = 1: centres use the shape key
  // positions as well.
  ExpectVec(c.faces[0].centre, 0.5f, 0.5f, 1.0f);

  m.ob->shapenr = 1;  // reads follow the host's current choice
  ExpectVec(c.Position(2), 1, 1, 0);
  m.ob->shapenr = 9;  // active block missing: the vertex positions
  Verts(m.me)[2].co[2] = -2.0f;
  ExpectVec(c.Position(2), 1, 1, -2);
}

TEST(MeshCachePoints, ReadsFollowTheHostsCurrentArrays) {
  HostArena arena;
  MeshObject m = GridObject(arena, "Scalp", 2, 2);
  卍Mesh c;
  c.乙(m.ob, false);
  // The cache was bound with nine points and is not bound again, so the reads below must be
  // limited by the host's present count of five, not by the cache's own.
  ReallocVerts(arena, m.me, 5);  // the host shrank and moved the vertex array
  Verts(m.me)[4].co[2] = 3.0f;
  ExpectVec(c.Position(4), 0, 0, 3);
  ExpectVec(c.Position(8), 0, 0, 0);  // past the host's count: never read
  ExpectVec(c.Position(-1), 0, 0, 0);
  EXPECT_EQ(c.Arrays().Vertex(4), &Verts(m.me)[4]);
  EXPECT_EQ(c.Arrays().Vertex(5), nullptr);
  // The grid has polygons 0 to 3, so 4 is the first index past them.
  EXPECT_EQ(c.Arrays().Poly(4), nullptr);
  c.ComputeFaceCentres(true, true);  // polygons name vertices past the new array
  ASSERT_EQ(c.faces.size(), 4u);
  // Face 0 uses vertices 0, 1, 4 and 3, all still present. With vertex 4 raised to 3, the centre's
  // z is 3 / 4 = 0.75.
  ExpectVec(c.faces[0].centre, -0.5f, -0.5f, 0.75f);
  // The points are sized again to the host's five vertices, although the cache was bound with
  // nine.
  c.BuildVertexFaces();
  EXPECT_EQ(c.points.size(), 5u);
  EXPECT_EQ(c.FaceUses(4), 4);
}

TEST(MeshCacheFaces, CollectsCornersOnceAndReportsAMeshWithoutPolygons) {
  HostArena arena;
  MeshObject m =
      NewMeshObject(arena, "Mixed", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}},
                    {{0, 1, 2}, {1, 4, 2, 3}});
  卍Mesh c;
  c.乙(m.ob, false);
  c.集面点();
  ASSERT_EQ(c.faces.size(), 2u);
  EXPECT_EQ(c.faces[1].poly, 1);
  EXPECT_EQ(Corners(c.FaceVertices(1)), (std::vector<int32_t>{1, 4, 2, 3}));
  StdoutCapture out;
  // The flag is already set, so this call prints it and returns without collecting again.
  c.集面点();
  EXPECT_EQ(out.Take(), "!!!b已集面点= 1\n");

  MeshObject empty = NewMeshObject(arena, "Points", {{0, 0, 0}}, {});
  BoxCapture boxes;
  c.乙(empty.ob, false);
  // The failed collection leaves the two faces of the previous mesh in place. The flag, not the
  // size of faces, tells whether they belong to the bound mesh.
  c.集面点();
  EXPECT_EQ(c.faces.size(), 2u);
  EXPECT_FALSE(c.b已集面点);
  EXPECT_EQ(boxes.Count("条件 : i四边面数总 ＜ 1 \n  在第: 601  行  \n  函数 : 卍Mesh::集面点"), 1);
}

// Each polygon's corners are its loops clipped to the loop array: none for loops outside it, a
// count below 1 or a start past the end; the offsets cover exactly the corners kept.
TEST(MeshCacheFaces, CornersAreThePolygonsLoopsClippedToTheLoopArray) {
  HostArena arena;
  // Loops 0 … 15: vertices 0 1 2, 1 3 2, 2 3 4 5, 0 2 5, 3 4 5 (one loop array of 16).
  MeshObject m = NewMeshObject(arena, "Broken",
                               {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}, {2, 1, 0}, {2, 2, 0}},
                               {{0, 1, 2}, {1, 3, 2}, {2, 3, 4, 5}, {0, 2, 5}, {3, 4, 5}});
  struct Case {
    const char* what;
    int loopstart, totloop;
    std::vector<int32_t> corners;
  } cases[] = {
      {"as written", 6, 4, {2, 3, 4, 5}},
      {"negative count", 0, -3, {}},
      {"no loops", 3, 0, {}},
      {"runs past the loop array", 13, 7, {3, 4, 5}},
      {"starts past the loop array", 16, 3, {}},
  };
  // The ranges are overwritten after the mesh is built, so the loop array keeps its 16 entries
  // while the polygons point into, across or past it. For 13 + 7 = 20, the clip at 16 leaves loops
  // 13, 14 and 15.
  for (int p = 0; p < 5; ++p) {
    Polys(m.me)[p].loopstart = cases[p].loopstart;
    Polys(m.me)[p].totloop = cases[p].totloop;
  }
  卍Mesh c;
  c.乙(m.ob, false);
  c.ComputeFaceCentres(false, true);
  // There is one offset more than faces: face f owns the corners from faceStart[f] up to
  // faceStart[f + 1]. Equal neighbours, such as 4 and 4, mark a face without corners.
  EXPECT_EQ(c.faceStart, (std::vector<size_t>{0, 4, 4, 4, 7, 7}));
  EXPECT_EQ(c.faceVertices.size(), 7u);
  for (int p = 0; p < 5; ++p) {
    SCOPED_TRACE(cases[p].what);
    EXPECT_EQ(Corners(c.FaceVertices(p)), cases[p].corners);
    // Collecting fills neither corner edges nor UVs, so both spans are empty even for faces that
    // have corners.
    EXPECT_TRUE(c.FaceEdges(p).empty() && c.FaceUVs(p).empty());
  }
  EXPECT_TRUE(c.FaceVertices(5).empty());  // past the faces
  // The kept corners are (1, 1), (2, 1) and (2, 2). The sums 5 and 4 are divided by the three
  // corners kept, not by the polygon's count of 7.
  ExpectVec(c.faces[3].centre, 5.0f / 3, 4.0f / 3, 0);
  ExpectVec(c.faces[3].normal, 0, 0, 1);
  ExpectVec(c.faces[1].centre, 0, 0, 0);  // no corners: neutral centre and normal
  ExpectVec(c.faces[1].normal, 0, 0, 0);
}

// A collection for polygons of other sizes or count sizes the flat lists afresh and drops the
// corner edges and UVs made for the old offsets; one for the same offsets keeps them.
TEST(MeshCacheFaces, CollectingOtherPolygonsSizesTheListsAfresh) {
  HostArena arena;
  MeshObject two = TwoQuads(arena);
  MeshObject row = GridObject(arena, "Row", 3, 1);  // three quads, ten edges
  卍Mesh c;
  c.乙(two.ob, false);
  c.集面点();
  c.faceUVs.resize(c.faceVertices.size());
  // The first argument asks for the topology, which fills the corner edges: one per corner, eight
  // in all.
  c.WriteBack(true, false, false);
  ASSERT_EQ(c.FaceEdges(1).size(), 4u);

  // Clearing the flag by hand makes 集面点 run again without a new bind. The offsets come out as 0,
  // 4, 8 once more, so the edges and UVs still fit their corners.
  c.b已集面点 = false;  // the same polygons again: the lists still name their corners
  c.集面点();
  EXPECT_EQ(c.faceEdges.size(), 8u);
  EXPECT_EQ(c.faceUVs.size(), 8u);

  c.乙(row.ob, false);
  c.集面点();
  EXPECT_EQ(c.faceStart, (std::vector<size_t>{0, 4, 8, 12}));
  ASSERT_EQ(c.faceVertices.size(), 12u);
  for (size_t k = 0; k < 12; ++k) EXPECT_EQ(c.faceVertices[k], int32_t(Loops(row.me)[k].v)) << k;
  EXPECT_TRUE(c.faceEdges.empty() && c.faceUVs.empty());
  // 77 marks each loop's edge, so that a write of edges left from the two quads would show.
  for (MLoop& l : std::span(Loops(row.me), 12)) l.e = 77;
  {
    StdoutCapture out;
    c.WriteBack(false, false, false);
    EXPECT_EQ(out.Take(), "");
  }
  EXPECT_EQ(row.me->totloop, 12);
  EXPECT_EQ(Loops(row.me)[0].e, 77u);  // no corner edge left from the two quads

  c.乙(two.ob, false);
  c.集面点();
  EXPECT_EQ(c.faceStart, (std::vector<size_t>{0, 4, 8}));
  EXPECT_EQ(Corners(c.FaceVertices(1)), (std::vector<int32_t>{1, 4, 5, 2}));
  // The row had a third face; its offsets must not outlive the smaller collection.
  EXPECT_TRUE(c.FaceVertices(2).empty());
}

TEST(MeshCacheFaces, VertexFacesListEveryUse) {
  HostArena arena;
  MeshObject m = GridObject(arena, "Scalp", 2, 2);
  卍Mesh c;
  c.乙(m.ob, false);
  c.BuildVertexFaces();
  struct Case {
    int vertex;
    std::vector<int32_t> faces;
  } cases[] = {{0, {0}}, {1, {0, 1}}, {4, {0, 1, 2, 3}}, {5, {1, 3}}, {8, {3}}};
  // FacesOf gives a bare pointer whose length is FaceUses, so the two must be read for the same
  // vertex. Faces are listed in ascending order.
  for (const Case& k : cases)
    EXPECT_EQ(std::vector<int32_t>(c.FacesOf(k.vertex), c.FacesOf(k.vertex) + c.FaceUses(k.vertex)),
              k.faces)
        << k.vertex;
  EXPECT_EQ(c.FaceUses(9), 0);  // past the points
  c.BuildVertexFaces();         // refilled, not appended
  EXPECT_EQ(c.FaceUses(4), 4);

  // Three triangles around vertex 0. Binding another object must size the lists for its four
  // points, not the grid's nine.
  MeshObject fan = NewMeshObject(arena, "Fan", {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {-1, 0, 0}},
                                 {{0, 1, 2}, {0, 2, 3}, {0, 3, 1}});
  c.乙(fan.ob, false);
  c.BuildVertexFaces();
  EXPECT_EQ(c.FaceUses(0), 3);
}

TEST(MeshCacheCentres, WorldSpaceCentreAndNormal) {
  struct Case {
    const char* what;
    float tx, ty, tz, rotX;
    卍Vector centre, normal;
  } cases[] = {
      {"translated", 0, 0, 5, 0, {0.5f, 0.5f, 5}, {0, 0, 1}},
      {"rotated", 0, 0, 0, std::numbers::pi_v<float> / 2, {0.5f, 0, 0.5f}, {0, -1, 0}},
  };
  for (const Case& k : cases) {
    HostArena arena;
    MeshObject m = QuadObject(arena);
    if (k.rotX != 0) SetRotationX(m.ob, k.rotX);
    SetTranslation(m.ob, k.tx, k.ty, k.tz);
    卍Mesh c;
    c.乙(m.ob, false);
    c.ComputeFaceCentres(true, true);
    SCOPED_TRACE(k.what);
    ExpectVec(c.faces[0].centre, k.centre.x, k.centre.y, k.centre.z);
    ExpectVec(c.faces[0].normal, k.normal.x, k.normal.y, k.normal.z);
  }
}

TEST(MeshCacheCentres, NormalRules) {
  HostArena arena;
  // A pentagon whose fifth corner would tilt a full-polygon normal; a triangle; a degenerate quad.
  MeshObject m = NewMeshObject(arena, "Shapes",
                               {{0, 0, 0},
                                {2, 0, 0},
                                {2, 2, 0},
                                {0, 2, 0},
                                {-1, 1, 5},
                                {0, 0, 0},
                                {0, 1, 0},
                                {0, 0, 1},
                                {3, 3, 3}},
                               {{0, 1, 2, 3, 4}, {5, 6, 7}, {8, 8, 8, 8}});
  卍Mesh c;
  c.乙(m.ob, false);
  c.ComputeFaceCentres(true, true);
  ExpectVec(c.faces[0].normal, 0, 0, 1);
  // All five corners count for the centre, unlike the normal: x = (0 + 2 + 2 + 0 - 1) / 5 = 0.6
  // and z = 5 / 5 = 1.
  ExpectVec(c.faces[0].centre, 0.6f, 1.0f, 1.0f);
  ExpectVec(c.faces[1].normal, 1, 0, 0);  // (p0 - p1) x (p1 - p2)
  // With all corners equal the cross product has no length; the result must be the zero vector,
  // not the NaN of a division by zero.
  ExpectVec(c.faces[2].normal, 0, 0, 0);
  ExpectVec(c.faces[2].centre, 3, 3, 3);

  // Done once per bind: a moved vertex is not seen until the cache is bound again.
  Verts(m.me)[8].co[0] = 9;
  c.ComputeFaceCentres(true, true);
  ExpectVec(c.faces[2].centre, 3, 3, 3);
  c.乙(m.ob, true);
  c.ComputeFaceCentres(true, true);
  ExpectVec(c.faces[2].centre, 9, 3, 3);
}

TEST(MeshCacheWriteBack, WritesTopologyMaterialsAndUVsIntoASizedMesh) {
  HostArena arena;
  MeshObject m = TwoQuads(arena);
  AddUVLayer(arena, m.me);
  AddMaterialIndex(arena, m.me);
  // The pointer is just a non-null mark and must not be read as faces; the write-back has to clear
  // it together with totface.
  m.me->mface = reinterpret_cast<MFace*>(m.me);  // stale tessellation references
  m.me->totface = 3;
  卍Mesh c;
  c.WriteBack(true, true, true);  // unbound: nothing
  EXPECT_EQ(m.me->totface, 3);
  c.乙(m.ob, false);
  c.集面点();
  std::swap(c.FaceVertices(1)[0], c.FaceVertices(1)[3]);  // 2 4 5 1
  c.faces[1].material = 3;
  // Collecting does not size the UV list, so it must match the corners before FaceUVs gives slots
  // to write into.
  c.faceUVs.resize(c.faceVertices.size());
  c.FaceUVs(1)[0] = {0.5f, 0.25f, 0};
  c.WriteBack(true, true, true);
  // The first quad gives edges 0 to 3. The second, now 2 4 5 1, adds 2-4, 4-5 and 5-1 as edges 4
  // to 6, and its last side 1-2 reuses edge 1.
  EXPECT_EQ(m.me->totedge, 7);
  EXPECT_EQ(m.me->totloop, 8);
  EXPECT_EQ(Polys(m.me)[1].loopstart, 4);
  EXPECT_EQ(MaterialOf(m.me, 1), 3);
  EXPECT_EQ(Loops(m.me)[4].v, 2u);
  EXPECT_EQ(Loops(m.me)[7].e, 1u);  // corner 1 -> 2 is edge (1, 2) of the first face
  EXPECT_EQ(Edges(m.me)[4].v1, 2u);
  EXPECT_EQ(Edges(m.me)[4].v2, 4u);
  EXPECT_FLOAT_EQ(UVs(m.me)[4].uv[1], 0.25f);
  EXPECT_EQ(m.me->mface, nullptr);
  EXPECT_EQ(m.me->totface, 0);
}

TEST(MeshCacheWriteBack, ACacheLargerThanTheHostArraysWritesNothing) {
  HostArena arena;
  MeshObject m = QuadObject(arena);
  卍Mesh c;
  c.乙(m.ob, false);
  c.集面点();
  // A second copy of the face makes two faces and eight corners against the host's one polygon and
  // four loops. Corners and offsets are extended too, so the cache stays consistent and differs
  // from the host in size alone.
  c.faces.push_back(c.faces[0]);
  // The corners are copied out first, because a vector must not insert a range of its own
  // elements.
  const std::vector<int32_t> copy = Corners(c.FaceVertices(0));
  c.faceVertices.insert(c.faceVertices.end(), copy.begin(), copy.end());
  c.faceStart.push_back(c.faceVertices.size());
  StdoutCapture out;
  c.WriteBack(true, false, false);
  EXPECT_NE(out.Take().find("★ WriteBack"), std::string::npos);
  EXPECT_EQ(m.me->totpoly, 1);
  EXPECT_EQ(m.me->totloop, 4);
}

TEST(MeshCacheWriteBack, SetUVFromTheFacesCorners) {
  HostArena arena;
  MeshObject m = QuadObject(arena);
  AddUVLayer(arena, m.me);
  卍Mesh c;
  c.乙(m.ob, false);
  c.SetUV();  // no faces yet
  c.集面点();
  // The fifth entry has no corner in the quad and must not be written. The third component is
  // dropped, as a host UV holds two floats.
  c.faceUVs = {{1, 2, 0}, {3, 4, 0}, {5, 6, 0}, {7, 8, 0}, {9, 9, 9}};
  c.SetUV();
  EXPECT_EQ(UVs(m.me)[3].uv[0], 7.0f);
  EXPECT_EQ(UVs(m.me)[3].uv[1], 8.0f);
}

// The cache's edge rebuild numbers edges exactly as the mesh writer's derivation does, also for
// repeated corners and for indices the dense table leaves to the map.
TEST(MeshCacheWriteBack, EdgeRebuildAgreesWithTheWritersDerivation) {
  HostArena arena;
  MeshObject m = GridObject(arena, "Grid", 3, 3);
  // The fixed seed gives the same corners on every run, so a failing round can be repeated.
  std::mt19937 rng(11);
  for (int round = 0; round < 12; ++round) {
    卍Mesh c;
    c.乙(m.ob, true);
    c.集面点();
    LL序 faces;
    for (size_t f = 0; f < c.faces.size(); ++f) {
      // The grid has 4 * 4 = 16 vertices, so these indices are all valid; repeats within a face
      // may occur.
      for (int32_t& v : c.FaceVertices(f)) v = static_cast<int32_t>(rng() % 16);
      faces.push_back(Corners(c.FaceVertices(f)));
    }
    // Round 0 of each four keeps plain random corners; the others add a repeated corner, a
    // negative index or one far beyond the vertices. Each kind comes three times in twelve rounds.
    if (round % 4 == 1) c.FaceVertices(0)[1] = c.FaceVertices(0)[0];
    if (round % 4 == 2) c.FaceVertices(1)[2] = -3;
    if (round % 4 == 3) c.FaceVertices(2)[0] = 1 << 30;
    // The first three lists were copied before the special corners were set, so they are taken
    // again; otherwise the two derivations would get different input.
    faces[0] = Corners(c.FaceVertices(0));
    faces[1] = Corners(c.FaceVertices(1));
    faces[2] = Corners(c.FaceVertices(2));
    LL序 corners;
    std::vector<EdgePair> edges;
    DeriveEdges(faces, corners, edges);
    {
      StdoutCapture out;
      c.WriteBack(true, false, false);
    }
    // The comparison reads the cache's own edges, not the mesh. Nine random quads can give up to
    // 36 edges, while the grid has 24.
    ASSERT_EQ(c.edges.size(), edges.size()) << round;
    for (size_t i = 0; i < edges.size(); ++i) {
      EXPECT_EQ(c.edges[i].va, edges[i].va) << round << " edge " << i;
      EXPECT_EQ(c.edges[i].vb, edges[i].vb) << round << " edge " << i;
    }
    for (size_t f = 0; f < faces.size(); ++f)
      EXPECT_EQ(Corners(c.FaceEdges(f)), corners[f]) << round;
  }
}
