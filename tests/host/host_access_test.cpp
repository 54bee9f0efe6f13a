// The host-access layer on data of the layout the library is built for: the mesh arrays (the
// Mesh fields of 2.93, the CustomData layers of 3.4), a missing array, the active UV map, the
// polygon material slots, vertex group names and the property record stride.
#include <gtest/gtest.h>

#include <string>

#include "builders/capture.h"
#include "builders/mesh_builders.h"
#include "host/blender/BL_access.h"
#include "host/mesh/BL_mesh卍.h"

namespace {

TEST(HostAccess, MeshArraysAreTheOnesTheHostKeeps) {
  HostArena arena;
  MeshObject m = CubeObject(arena);
  AddUVLayer(arena, m.me);
  EXPECT_EQ(MeshVerts(m.me), Verts(m.me));
  EXPECT_EQ(MeshEdges(m.me), Edges(m.me));
  EXPECT_EQ(MeshPolys(m.me), Polys(m.me));
  EXPECT_EQ(MeshLoops(m.me), Loops(m.me));
  EXPECT_EQ(MeshActiveUVs(m.me), UVs(m.me));
  EXPECT_EQ(MeshDeformVerts(m.me), nullptr);
  PaintVertexGroup(arena, m.me, AddVertexGroup(arena, m.ob, "g"), {{1, 0.5f}});
  EXPECT_EQ(MeshDeformVerts(m.me), DeformVerts(m.me));
  EXPECT_EQ(MeshVerts(nullptr), nullptr);
  EXPECT_EQ(MeshActiveUVs(nullptr), nullptr);
#if defined(STRANDLOOM_HOST_BLENDER_34)
  // The 2.93 fields stay null in 3.4, as Blender leaves them while it runs.
  EXPECT_EQ(m.me->mvert, nullptr);
  EXPECT_EQ(m.me->mpoly, nullptr);
#endif
}

TEST(HostAccess, AMissingArrayIsNullAndReportedWhenAsked) {
  HostArena arena;
  MeshObject m = QuadObject(arena);
  RemoveArray(m.me, MeshArray::kVerts);
  StdoutCapture out;
  EXPECT_EQ(MeshVerts(m.me), nullptr);
  EXPECT_EQ(MeshVerts(m.me, "Caller"), nullptr);
  const std::string text = out.Take();
#if defined(STRANDLOOM_HOST_BLENDER_34)
  EXPECT_EQ(text, "★ Caller: 网格没有CD_MVERT层 (CD_MVERT 二二 ψ0)\n");
#else
  EXPECT_EQ(text, "");
#endif
  // The cache reads no vertex and keeps its points at the zero vector.
  卍Mesh c;
  c.乙(m.ob, false);
  EXPECT_EQ(c.Arrays().totvert, 0);
  EXPECT_EQ(c.Arrays().Vertex(0), nullptr);
}

TEST(HostAccess, PolygonMaterialSlots) {
  HostArena arena;
  MeshObject m = CubeObject(arena);
#if defined(STRANDLOOM_HOST_BLENDER_34)
  // Until the script layer creates "material_index" there is nothing to write into.
  PolyMaterials none(m.me);
  EXPECT_FALSE(none.Present());
  none.Set(1, 4);
  EXPECT_EQ(none.Get(1), 0);
  AddMaterialIndex(arena, m.me);
#endif
  PolyMaterials slots(m.me);
  ASSERT_TRUE(slots.Present());
  slots.Set(1, 4);
  slots.Set(6, 4);   // past the polygons: ignored
  slots.Set(-1, 4);  // likewise
  EXPECT_EQ(slots.Get(1), 4);
  EXPECT_EQ(MaterialOf(m.me, 1), 4);
  EXPECT_EQ(MaterialOf(m.me, 0), 0);
  EXPECT_EQ(slots.Get(6), 0);
}

TEST(HostAccess, VertexGroupNamesAndRecordStride) {
  HostArena arena;
  MeshObject m = QuadObject(arena);
  AddVertexGroup(arena, m.ob, "a");
  AddVertexGroup(arena, m.ob, "b");
  const ListBase* names = VertexGroupNames(m.ob);
  ASSERT_NE(names, nullptr);
  EXPECT_EQ(names, &VertexGroupList(m.ob));
  EXPECT_STREQ(static_cast<bDeformGroup*>(names->last)->name, "b");
  EXPECT_EQ(VertexGroupNames(nullptr), nullptr);
#if defined(STRANDLOOM_HOST_BLENDER_34)
  EXPECT_EQ(kIDPropertyRecordStride, 136u);
#else
  EXPECT_EQ(kIDPropertyRecordStride, 128u);
#endif
}

#if defined(STRANDLOOM_HOST_BLENDER_34)
TEST(HostAccess, TheActiveUVMapOfSeveral) {
  HostArena arena;
  MeshObject m = QuadObject(arena);
  MLoopUV* first = AddUVLayer(arena, m.me);
  CustomDataLayer* layer = FindLayer(m.me->ldata, CD_MLOOPUV);
  ASSERT_NE(layer, nullptr);
  EXPECT_EQ(MeshActiveUVs(m.me), first);
  // A second map made active: every layer of the type holds the active one's position.
  CustomData& ld = m.me->ldata;
  auto* grown = static_cast<CustomDataLayer*>(arena.Block(sizeof(CustomDataLayer) * 5));
  for (int i = 0; i < ld.totlayer; ++i) grown[i] = ld.layers[i];
  CustomDataLayer& uv2 = grown[ld.totlayer];
  uv2 = *FindLayer(ld, CD_MLOOPUV);
  uv2.data = arena.Array<MLoopUV>(m.me->totloop);
  ld.layers = grown;
  ++ld.totlayer;
  for (int i = 0; i < ld.totlayer; ++i)
    if (ld.layers[i].type == CD_MLOOPUV) ld.layers[i].active = 1;
  EXPECT_EQ(MeshActiveUVs(m.me), uv2.data);
  // An active position past the layers of the type finds none.
  for (int i = 0; i < ld.totlayer; ++i)
    if (ld.layers[i].type == CD_MLOOPUV) ld.layers[i].active = 2;
  EXPECT_EQ(MeshActiveUVs(m.me), nullptr);
}

TEST(HostAccess, EventPositionAndModifiers) {
  wmEvent e{};
  e.xy[0] = 12;
  e.xy[1] = 34;
  e.modifier = KM_SHIFT | KM_OSKEY | 0x40;
  EXPECT_EQ(EventX(e), 12);
  EXPECT_EQ(EventY(e), 34);
  EXPECT_EQ(EventModifiers(e), kModShift | kModOSKey);
}

TEST(MeshCacheWriteBack, WithoutMaterialIndexReportsOnceAndWritesTheRest) {
  HostArena arena;
  MeshObject m = NewMeshObject(arena, "Two",
                               {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}},
                               {{0, 1, 2, 3}, {1, 4, 5, 2}});
  卍Mesh c;
  c.乙(m.ob, false);
  c.集面点();
  c.faces[0].material = 2;
  c.faces[1].material = 3;
  std::swap(c.FaceVertices(1)[0], c.FaceVertices(1)[3]);
  StdoutCapture out;
  c.WriteBack(true, false, true);
  EXPECT_EQ(out.Take(), "★ WriteBack: 没有 material_index 属性, 材质不写\n");
  EXPECT_EQ(Loops(m.me)[4].v, 2u);
}
#endif

}  // namespace
