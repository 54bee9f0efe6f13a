// Vertex groups read into the mesh cache, and the weight table export.
#include <gtest/gtest.h>

#include <string>

#include "builders/capture.h"
#include "builders/mesh_builders.h"
#include "builders/mesh_layers.h"
#include "builders/property_builders.h"
#include "exports.h"
#include "host/mesh/BL_mesh属性.h"

namespace {

// A 2 x 2 grid scalp with groups "Root", "Tip", "Length" (index 2).
struct Painted {
  // The initialisers run in this order, and it matters: the groups are numbered as they are added,
  // which makes "Root" 0, "Tip" 1 and "Length" 2.
  HostArena arena;
  MeshObject m = GridObject(arena, "Scalp", 2, 2);
  int root = AddVertexGroup(arena, m.ob, "Root");
  int tip = AddVertexGroup(arena, m.ob, "Tip");
  int length = AddVertexGroup(arena, m.ob, "Length");
  卍Mesh c;
  Painted() {
    PaintVertexGroup(arena, m.me, tip, {{0, 0.9f}, {1, 0.7f}});
    // Vertex 1 gets a weight just under the 1e-4 limit, so it is in the group for Blender but gets
    // no entry in the cache.
    PaintVertexGroup(arena, m.me, length, {{0, 0.5f}, {1, 0.00005f}, {4, 1.0f}});
    c.乙(m.ob, false);
  }
};

}  // namespace

// The result is the group's index, not a count of weights. The search prints each group it passes
// and stops at the match. A read fills in only the named group, and a lookup that finds no entry
// answers -100000.
TEST(GroupWeights, ReadsTheNamedGroupIntoThePoints) {
  Painted p;
  StdoutCapture out;
  EXPECT_EQ(p.c.i集1组点权("Length"), 2);
  EXPECT_EQ(out.Take(),
            "s组名= Length○dg->name= Root \n"
            "s组名= Length○dg->name= Tip \n"
            "s组名= Length○dg->name= Length \n");
  EXPECT_FLOAT_EQ(p.c.GroupWeight(2, 0), 0.5f);
  EXPECT_FLOAT_EQ(p.c.GroupWeight(2, 4), 1.0f);
  EXPECT_EQ(p.c.GroupWeight(2, 1), -100000.0f);  // below 1e-4
  EXPECT_EQ(p.c.GroupWeight(2, 8), -100000.0f);  // not in the group
  EXPECT_EQ(p.c.GroupWeight(1, 0), -100000.0f);  // that group was not read

  EXPECT_EQ(p.c.i集1组点权("Tip"), 1);
  EXPECT_FLOAT_EQ(p.c.GroupWeight(1, 1), 0.7f);
  EXPECT_FLOAT_EQ(p.c.GroupWeight(2, 0), 0.5f);  // other groups' entries stay
}

TEST(GroupWeights, ReadingAgainReplacesTheGroupsEntries) {
  Painted p;
  p.c.i集1组点权("Length");
  // The new weight 0 for vertex 4 is under the limit. Its old entry of 1.0 must therefore be
  // removed, not just left without an update.
  PaintVertexGroup(p.arena, p.m.me, p.length, {{0, 0.8f}, {4, 0.0f}});
  p.c.i集1组点权("Length");
  ASSERT_EQ(p.c.groupWeights.size(), 1u);  // one table per group
  EXPECT_FLOAT_EQ(p.c.GroupWeight(2, 0), 0.8f);
  EXPECT_EQ(p.c.GroupWeight(2, 4), -100000.0f);
}

TEST(GroupWeights, AMeshWithoutWeightsLeavesNoEntriesOfAnEarlierRead) {
  Painted p;
  p.c.i集1组点权("Length");
  // With the weights gone there is nothing to read, yet the old entries still have to be cleared.
  // The group list belongs to the object, so the index is found as before.
  RemoveArray(p.m.me, MeshArray::kDeformVerts);
  EXPECT_EQ(p.c.i集1组点权("Length"), 2);
  for (size_t v : {0u, 4u}) EXPECT_EQ(p.c.GroupWeight(2, v), -100000.0f) << v;
}

TEST(GroupWeights, FirstMatchingEntryWinsAndUnknownGroupsAreSkipped) {
  Painted p;
  // Vertex 3: an entry naming no group, then two entries for "Root" (only the first counts).
  DeformVerts(p.m.me)[3].dw = p.arena.Array<MDeformWeight>(3);
  DeformVerts(p.m.me)[3].totweight = 3;
  // Index 17 names none of the three groups and is passed over. Of the two entries for group 0 the
  // first one, 0.6, is kept: it is neither replaced by 0.2 nor summed to 0.8.
  DeformVerts(p.m.me)[3].dw[0] = {17, 0.3f};
  DeformVerts(p.m.me)[3].dw[1] = {0, 0.6f};
  DeformVerts(p.m.me)[3].dw[2] = {0, 0.2f};
  EXPECT_EQ(p.c.i集1组点权("Root"), 0);
  EXPECT_FLOAT_EQ(p.c.GroupWeight(0, 3), 0.6f);
}

TEST(GroupWeights, FailuresGiveMinusOne) {
  Painted p;
  {
    StdoutCapture out;
    EXPECT_EQ(p.c.i集1组点权(""), -1);
    EXPECT_EQ(p.c.i集1组点权(nullptr), -1);
    EXPECT_EQ(out.Take(), "!!! 权 wc组名=ψ0\n!!! 权 wc组名=ψ0\n");
  }
  {
    StdoutCapture out;
    // A prefix of an existing name must not match, so names are compared to their full length.
    EXPECT_EQ(p.c.i集1组点权("Lengt"), -1);
    EXPECT_NE(out.Take().find("!! dg找=0 \n"), std::string::npos);
  }
  BoxCapture boxes;
  // The type is changed after the bind, so the read has to check the object again rather than rely
  // on the check made when binding.
  p.m.ob->type = OB_CURVE;
  EXPECT_EQ(p.c.i集1组点权("Length"), -1);
  EXPECT_EQ(
      boxes.Count("条件 : o->type !=OB_MESH \n  在第: 1020  行  \n  函数 : 卍Mesh::i集1组点权 "
                  "\n 文件 : BL_mesh.cpp"),
      1);
  // An unbound cache also fails with a box, which brings the total to two.
  卍Mesh unbound;
  EXPECT_EQ(unbound.i集1组点权("Length"), -1);
  EXPECT_EQ(boxes.boxes().size(), 2u);
}

// Finding the group and reading its weights are separate steps: without deform vertices the index
// is still returned, and the lookups report no weight.
TEST(GroupWeights, WithoutDeformVertsTheIndexStillComes) {
  HostArena arena;
  MeshObject m = QuadObject(arena);
  AddVertexGroup(arena, m.ob, "A");
  AddVertexGroup(arena, m.ob, "B");
  卍Mesh c;
  c.乙(m.ob, false);
  EXPECT_EQ(c.i集1组点权("B"), 1);
  EXPECT_EQ(c.GroupWeight(1, 0), -100000.0f);
}

TEST(GroupWeights, PointsFollowAVertexCountChange) {
  Painted p;
  // No new bind follows, so the read itself must bring the points down from nine to five. Vertex 4
  // is the last one left and keeps its weight.
  ReallocVerts(p.arena, p.m.me, 5);  // the deform verts keep their 9 entries: only 5 are read
  EXPECT_EQ(p.c.i集1组点权("Length"), 2);
  ASSERT_EQ(p.c.points.size(), 5u);
  EXPECT_FLOAT_EQ(p.c.GroupWeight(2, 4), 1.0f);
}

TEST(WeightTableExport, EmptyTableReturnsOneAndWritesNothing) {
  HostArena arena;
  auto* C = arena.New<bContext>();
  auto* wm = arena.New<wmWindowManager>();
  C->wm.manager = wm;
  EXPECT_EQ(凸写权wm(C), 1);
  EXPECT_EQ(wm->id.properties, nullptr);
  // With an empty table the context is not needed, so null counts as success here. Once the table
  // is filled, the same call returns 0 and raises a box.
  EXPECT_EQ(凸写权wm(nullptr), 1);
}

TEST(WeightTableExport, AFilledTableGoesThroughTheWriterIntoTheWindowManager) {
  HostArena arena;
  auto* C = arena.New<bContext>();
  auto* wm = arena.New<wmWindowManager>();
  C->wm.manager = wm;
  PropBuilder props(arena);
  PropGroup& target = props.Group(wm->id, "CMs组名ωL序ωL2ξf权");
  // The target already has two rows of two floats, and the pointer is kept to check that the
  // export fills these records: row 0 holds the vertex indices and row 1 their weights.
  IDProperty* lists = target.RecordArray("Length", {2, 2});
  MLL& table = CMs组名ωL序ωL2ξf权G();
  table["Length"] = {{0, 4}, {0.5f, 1.0f}};
  EXPECT_EQ(凸写权wm(C), 1);
  EXPECT_EQ(RecordFloats(lists, 0), (std::vector<float>{0, 4}));
  EXPECT_EQ(RecordFloats(lists, 1), (std::vector<float>{0.5f, 1.0f}));
  BoxCapture boxes;
  EXPECT_EQ(凸写权wm(nullptr), 0);
  EXPECT_EQ(boxes.boxes().size(), 1u);
  // The table outlives the test, as the accessor hands out a reference to shared data. Left
  // filled, it would break the test that expects an empty one.
  table.clear();
}
