// The hair mesh build and the exports that finish the hair mesh: counts and index lists, the
// in-place position update, the kept lists of unchanged builds, the fill, UVs and material slots.
#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "builders/build_builders.h"
#include "hair/groom_fixture.h"

namespace {

using Face = std::vector<int32_t>;

Face FaceAt(const 卍头发& g, size_t f) {
  const 卍网列& m = g.hairMesh;
  return Face(m.corners.begin() + m.FaceBegin(f),
              m.corners.begin() + m.FaceBegin(f) + m.FaceSize(f));
}

// The outputs of one build, in arrays of exactly "ip毛发数" · 5 ints (filled with -7 first, so a
// list's end is where the -7 begin and the sanitizer build sees any write past them).
struct BuildOutput {
  int32_t vertices = -1, edges = -1, loops = -1, faces = -1;
  std::vector<int32_t> roots, tips, rings0, rings1;
};

class BuildTest : public GroomTest {
 protected:
  void SetUp() override {
    GroomTest::SetUp();
    for (const char* name : {"fp根宽", "fp中宽", "fp尾宽"}) settings->Float(name, 0.1f);
    settings->Float("fp宽指数", 1.0f);
    settings->Float("fp宽因子", 1.0f);
    settings->Float("fp自动宽因子", 0.0f);
    settings->Float("fp根延长", 0.0f);
    settings->Float("fp弓因子", 0.0f);
    settings->Float("fpUV缩放因子", 1.0f);
    settings->Flag("bp自动弓方向", 0);
    settings->Flag("bp随机方向", 0);
    settings->Flag("bp子级", 0);
    settings->Flag("bp删除相近毛", 0);
    settings->Float("fp删除距离fac", 0.01f);
    settings->Float("fp最长毛", 2.0f);
    settings->Int("ip毛点数Max", 3);
    for (const char* flag :
         {"bp毛数变了", "bp面点数变了", "bp毛seg数变了", "bptwisted", "bp更新mat"})
      settings->Flag(flag, 1);
  }

  void SetFlags(int value) {
    for (const char* flag :
         {"bp毛数变了", "bp面点数变了", "bp毛seg数变了", "bptwisted", "bp更新mat"})
      settings->Find(flag)->data.val = value;
  }

  // A groom of one particle per plan entry {samples, columns, closed}: strand i runs along +z
  // from (i, 0, 0), one unit between samples, side direction +x.
  struct Plan {
    int samples, columns;
    bool closed;
  };
  卍头发* PlannedGroom(const std::vector<Plan>& plan) {
    std::vector<StrandKeys> keys;
    for (size_t i = 0; i < plan.size(); ++i) {
      StrandKeys k;
      for (int j = 0; j < plan[i].samples; ++j) k.push_back({float(i), 0, float(j)});
      keys.push_back(k);
    }
    psys = NewSystem(keys);
    if (IDProperty* p = settings->Find("ip毛发数"))
      p->data.val = int(plan.size());
    else
      settings->Int("ip毛发数", int(plan.size()));
    卍头发* g = Groom(psys);
    Replan(g, plan);
    return g;
  }
  void Replan(卍头发* g, const std::vector<Plan>& plan) {
    g->triangleFlags.Init(int32_t(plan.size()), true);
    for (size_t i = 0; i < plan.size(); ++i) {
      std::vector<卍Vector> samples;
      for (int j = 0; j < plan[i].samples; ++j) samples.push_back({float(i), 0, float(j)});
      g->L卍毛.Assign<&卍毛::samples>(i, samples);
      g->L卍毛.Assign<&卍毛::pointSides>(i, std::vector<卍Vector>(samples.size(), {1, 0, 0}));
      卍毛& s = g->L卍毛[i];
      s.columns = plan[i].columns;
      g->triangleFlags[int32_t(i)] = plan[i].closed;
    }
  }

  BuildOutput Build(bool flipCheck = false, std::string* console = nullptr) {
    const IDProperty* count = settings->Find("ip毛发数");
    const size_t n = size_t(std::max(0, count ? count->data.val : 0)) * 5;
    std::unique_ptr<int32_t[]> r(new int32_t[n]), t(new int32_t[n]), r0(new int32_t[n]),
        r1(new int32_t[n]);
    std::fill_n(r.get(), n, -7);
    std::fill_n(t.get(), n, -7);
    std::fill_n(r0.get(), n, -7);
    std::fill_n(r1.get(), n, -7);
    int32_t* rings[2] = {r0.get(), r1.get()};
    BuildOutput o;
    {
      BoxCapture boxes;
      StdoutCapture out;
      凸凸毛发构建点面4(nullptr, nullptr, psys, nullptr, nullptr, flipCheck, r.get(), t.get(),
                        rings, &o.vertices, &o.edges, &o.loops, &o.faces);
      if (console) *console = out.Take();
    }
    auto written = [&](const int32_t* a) {
      std::vector<int32_t> v;
      for (size_t i = 0; i < n && a[i] != -7; ++i) v.push_back(a[i]);
      return v;
    };
    o.roots = written(r.get());
    o.tips = written(t.get());
    o.rings0 = written(r0.get());
    o.rings1 = written(r1.get());
    return o;
  }

  卍头发* G() { return ψ头发罒(psys); }

  // The script layer's side: the hair mesh sized to the build's counts (with a UV layer), then
  // the fill.
  Mesh* Fill(const BuildOutput& o, bool smooth = false) {
    Mesh* me = static_cast<Mesh*>(hair->data);
    SizeMesh(arena, me, o.vertices, o.edges, o.loops, o.faces, true);
    Quiet([&] { 凸重属性网hair(psys, smooth); });
    return me;
  }

  ParticleSystem* psys = nullptr;
};

TEST_F(BuildTest, CountsAndIndexListsOfTheWorkedExamples) {
  struct Case {
    const char* name;
    Plan plan;
    int vertices, faces, loops, edges;
    std::vector<int32_t> roots, tips, rings1;
  };
  const std::vector<Case> cases = {
      {"one column, three samples", {3, 1, false}, 6, 2, 8, 7, {0, 1}, {4, 5}, {2, 3}},
      {"two columns closed, two samples",
       {2, 2, true},
       6,
       3,
       12,
       9,
       {0, 1, 2},
       {3, 4, 5},
       {3, 4, 5}},
      {"four columns, two samples",
       {2, 4, false},
       10,
       4,
       16,
       13,
       {0, 1, 2, 3, 4},
       {5, 6, 7, 8, 9},
       {5, 6, 7, 8, 9}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Quiet([] { 凵头发G(); });
    PlannedGroom({c.plan});
    BuildOutput o = Build();
    EXPECT_EQ(o.vertices, c.vertices);
    EXPECT_EQ(o.faces, c.faces);
    EXPECT_EQ(o.loops, c.loops);
    EXPECT_EQ(o.edges, c.edges);
    EXPECT_EQ(o.roots, c.roots);
    EXPECT_EQ(o.rings0, c.roots);
    EXPECT_EQ(o.rings1, c.rings1);
    EXPECT_EQ(o.tips, c.tips);
    const 卍头发* g = G();
    EXPECT_EQ(g->hairMesh.verts.size(), size_t(c.vertices));
    EXPECT_EQ(g->hairMesh.faceCount(), size_t(c.faces));
    EXPECT_EQ(g->hairMesh.uvs.size(), size_t(c.loops));
    EXPECT_EQ(g->hairMesh.edges.size(), size_t(c.edges));
    EXPECT_EQ(g->deleteMask.isize, 1);
  }
  EXPECT_EQ(FaceAt(*G(), 0), Face({0, 1, 6, 5}));
}

// A build with no changed flag writes the new positions into a hair mesh of the same vertex
// count and reports the kept edge and loop counts; a mesh of another count is left alone.
TEST_F(BuildTest, UnchangedLayoutUpdatesPositionsInPlace) {
  卍头发* g = PlannedGroom({{3, 1, false}, {3, 2, false}});
  const BuildOutput first = Build();
  Mesh* me = Fill(first);
  ASSERT_EQ(me->totvert, 15);
  EXPECT_EQ(Verts(me)[14].co[2], 2.0f);

  SetFlags(0);
  for (卍毛& s : g->L卍毛)
    for (卍Vector& p : s.samples) p.z += 10;
  std::string console;
  const BuildOutput second = Build(false, &console);
  EXPECT_EQ(console.find("ΧΧ新旧毛网点不同"), std::string::npos);
  EXPECT_EQ(Verts(me)[14].co[2], 12.0f);
  EXPECT_EQ(second.edges, first.edges);
  EXPECT_EQ(second.loops, first.loops);
  EXPECT_EQ(g->hairMesh.uvs.size(), size_t(first.loops));  // the records do not pile up

  SizeMesh(arena, me, 4, 0, 0, 0, false);
  Build(false, &console);
  EXPECT_NE(console.find("ΧΧ新旧毛网点不同 ψ头发->o发=\t Hair ,Ι新点序丅.size()=15, "
                         "mesh旧毛->totvert=4, ψ头发->mesh头皮.o=  Scalp \n"),
            std::string::npos);
  EXPECT_EQ(Verts(me)[3].co[2], 0.0f);
}

// The fill gives the groom's edge lists back once the host holds them; a later build that
// keeps the faces derives them again, so it reports and writes the same edges and loop edges.
TEST_F(BuildTest, KeptFacesAfterAFillGiveTheSameEdges) {
  PlannedGroom({{4, 2, false}, {3, 1, false}, {5, 3, true}});
  const BuildOutput first = Build();
  Mesh* me = Fill(first);
  EXPECT_TRUE(G()->hairMesh.edges.empty());
  EXPECT_TRUE(G()->hairMesh.cornerEdges.empty());
  auto edges = [&] {
    std::vector<std::array<unsigned, 2>> e;
    for (int i = 0; i < me->totedge; ++i) e.push_back({Edges(me)[i].v1, Edges(me)[i].v2});
    return e;
  };
  auto loopEdges = [&] {
    std::vector<unsigned> e;
    for (int i = 0; i < me->totloop; ++i) e.push_back(Loops(me)[i].e);
    return e;
  };
  const auto e1 = edges();
  const auto l1 = loopEdges();
  ASSERT_EQ(e1.size(), size_t(first.edges));

  SetFlags(0);
  const BuildOutput second = Build();
  EXPECT_EQ(second.edges, first.edges);
  Fill(second);
  EXPECT_EQ(edges(), e1);
  EXPECT_EQ(loopEdges(), l1);
}

TEST_F(BuildTest, NoInPlaceUpdateWhenTheScalpIsTheHairObject) {
  PlannedGroom({{3, 1, false}});
  const BuildOutput first = Build();
  Mesh* me = Fill(first);
  卍头发* g = G();
  g->mesh头皮.object = hair;
  g->mesh头皮.mesh = static_cast<Mesh*>(hair->data);
  SetFlags(0);
  G()->L卍毛[0].samples[2].z = 9;
  std::string console;
  Build(false, &console);
  EXPECT_EQ(Verts(me)[5].co[2], 2.0f);
  EXPECT_EQ(console.find("ΧΧ"), std::string::npos);
}

// Kept faces must still describe the new vertices: a build without flags whose plan changed
// anyway rebuilds the lists, so the counts and the copied lists agree.
TEST_F(BuildTest, KeptListsAreReplacedWhenTheyNoLongerFit) {
  卍头发* g = PlannedGroom({{3, 1, false}, {3, 1, false}});
  Build();
  SetFlags(0);
  Replan(g, {{4, 2, false}, {3, 1, false}});
  const BuildOutput o = Build();
  EXPECT_EQ(o.vertices, 18);
  EXPECT_EQ(o.faces, 8);
  EXPECT_EQ(g->hairMesh.faceCount(), 8u);
  EXPECT_EQ(g->hairMesh.uvs.size(), 32u);
  EXPECT_EQ(o.edges, int32_t(g->hairMesh.edges.size()));
  for (int32_t v : g->hairMesh.corners) EXPECT_LT(v, o.vertices);
}

// "ip毛点数Max" missing or zero, and no "ip毛发数" at all: the build runs on what the plan holds,
// with no exception and no write past the caller's arrays.
TEST_F(BuildTest, MissingOrZeroMaximumPointCount) {
  for (int maxPoints : {0, -999}) {
    SCOPED_TRACE(maxPoints);
    Quiet([] { 凵头发G(); });
    settings->Find("ip毛点数Max")->data.val = maxPoints;
    settings->Find("bp删除相近毛")->data.val = 1;
    PlannedGroom({{3, 4, false}, {2, 3, true}});
    const BuildOutput o = Build();
    EXPECT_EQ(o.vertices, 15 + 8);
    EXPECT_EQ(o.faces, 8 + 4);
    EXPECT_EQ(o.roots.size(), 9u);
    EXPECT_EQ(o.tips.size(), 9u);
  }
  settings->Remove(settings->Find("ip毛发数"));
  const BuildOutput o = Build();
  EXPECT_EQ(o.vertices, 0);
  EXPECT_EQ(o.faces, 0);
  EXPECT_EQ(o.edges, 0);
}

TEST_F(BuildTest, NoGroomWritesNothing) {
  PlannedGroom({{3, 1, false}});
  ParticleSystem* other = NewSystem({{{0, 0, 0}, {0, 0, 1}}});
  std::swap(psys, other);
  const BuildOutput o = Build();
  EXPECT_EQ(o.vertices, -1);
  EXPECT_EQ(o.edges, -1);
  EXPECT_TRUE(o.roots.empty());
}

TEST_F(BuildTest, FillCopiesTheListsAndSmooths) {
  PlannedGroom({{3, 1, false}, {2, 2, true}});
  const BuildOutput o = Build();
  Mesh* me = Fill(o, true);
  EXPECT_EQ(me->totvert, o.vertices);
  EXPECT_EQ(me->totedge, o.edges);
  EXPECT_EQ(me->totloop, o.loops);
  EXPECT_EQ(me->totpoly, o.faces);
  EXPECT_EQ(Polys(me)[2].loopstart, 8);
  EXPECT_EQ(Loops(me)[8].v, 6u);  // the closed strip's first face (6, 7, 10, 9)
  for (int p = 0; p < me->totpoly; ++p) EXPECT_EQ(Polys(me)[p].flag & ME_SMOOTH, ME_SMOOTH);

  EXPECT_EQ(凸SetUVhair(psys), o.faces);
  EXPECT_FLOAT_EQ(UVs(me)[1].uv[0], 0.101f);
  EXPECT_FLOAT_EQ(UVs(me)[1].uv[1], 0.995f);
  EXPECT_FLOAT_EQ(UVs(me)[8].uv[0], 0.111f);
}

// A hair mesh that does not hold the lists, and a hair object without a mesh: reported, nothing
// written.
TEST_F(BuildTest, FillRefusesAMeshThatDoesNotMatch) {
  PlannedGroom({{3, 1, false}});
  const BuildOutput o = Build();
  Mesh* me = static_cast<Mesh*>(hair->data);
  SizeMesh(arena, me, o.vertices, o.edges, o.loops - 1, o.faces, true);
  {
    StdoutCapture out;
    凸重属性网hair(psys, 1);
    EXPECT_NE(out.Take().find("★ 重属性网: 不写网格"), std::string::npos);
  }
  EXPECT_EQ(Polys(me)[0].totloop, 0);
  EXPECT_EQ(Polys(me)[0].flag, 0);

  hair->data = nullptr;
  BoxCapture boxes;
  凸重属性网hair(psys, 1);
  EXPECT_EQ(boxes.Count("ψ头发->o发 网 二二 ψ0"), 1);
  {
    StdoutCapture out;
    EXPECT_EQ(凸SetUVhair(psys), 0);
  }
  std::string console;
  Build(false, &console);  // positions-only paths print the mismatch line, nothing else
  EXPECT_NE(console.find("mesh旧毛->totvert=-1"), std::string::npos);
}

TEST_F(BuildTest, MaterialSlotsPerStrand) {
  卍头发* g = PlannedGroom({{3, 1, false}, {3, 1, false}, {3, 1, false}});
  Fill(Build());
  Mesh* me = static_cast<Mesh*>(hair->data);
  AddMaterialIndex(arena, me);
  for (int p = 0; p < 6; ++p) SetMaterialOf(me, p, 9);
  g->L卍毛[0].materialIndex = 3;
  g->L卍毛[2].materialIndex = 5;
  g->L卍毛[2].faceIds.count = 96;  // faces 4 … 99, the last ones past the mesh: skipped
  凸创建渐变材质(psys, 0, 0, 2);
  EXPECT_EQ(std::vector<int>(
                {MaterialOf(me, 0), MaterialOf(me, 1), MaterialOf(me, 2), MaterialOf(me, 4)}),
            std::vector<int>({3, 3, 9, 9}));
  凸创建渐变材质(psys, 0, 0, 100);
  EXPECT_EQ(MaterialOf(me, 5), 5);

  g->L卍毛.clear();
  StdoutCapture out;
  凸创建渐变材质(psys, 0, 0, 100);
  EXPECT_EQ(out.Take(), "!!!毛序i材质ξG.empty  \n");
}

#if defined(STRANDLOOM_HOST_BLENDER_34)
// Blender 3.4 keeps the slots in the attribute "material_index", which exists only once the script
// layer has created it: without it one line says so, and nothing is written (the old MPoly
// field included, which 3.4 no longer reads).
TEST_F(BuildTest, MaterialSlotsWithoutTheAttributeAreReportedOnce) {
  卍头发* g = PlannedGroom({{3, 1, false}, {3, 1, false}, {3, 1, false}});
  Fill(Build());
  Mesh* me = static_cast<Mesh*>(hair->data);
  for (卍毛& s : g->L卍毛) s.materialIndex = 4;
  const std::vector<MPoly> before(Polys(me), Polys(me) + me->totpoly);
  StdoutCapture out;
  凸创建渐变材质(psys, 0, 0, 100);
  EXPECT_EQ(out.Take(), "★ 创建渐变材质: 网格没有material_index属性 (material_index 二二 ψ0)\n");
  EXPECT_EQ(std::memcmp(before.data(), Polys(me), sizeof(MPoly) * before.size()), 0);
}
#endif

// Strands without a slot leave the mesh alone, so a hair mesh that has no polygons yet (or no
// mesh at all) is only reported when some strand has a slot for its faces.
TEST_F(BuildTest, MaterialSlotsAskForPolygonsOnlyWhenAStrandHasOne) {
  卍头发* g = PlannedGroom({{3, 1, false}, {3, 1, false}});
  Build();
  Mesh* me = static_cast<Mesh*>(hair->data);
  ASSERT_EQ(Polys(me), nullptr);
  ASSERT_FALSE(g->L卍毛[1].faceIds.empty());
  BoxCapture boxes;
  凸创建渐变材质(psys, 0, 0, 2);
  g->L卍毛[0].materialIndex = 4;
  g->L卍毛[0].faceIds.clear();
  凸创建渐变材质(psys, 0, 0, 2);
  hair->data = nullptr;
  凸创建渐变材质(psys, 0, 0, 2);
  EXPECT_TRUE(boxes.boxes().empty());

  g->L卍毛[1].materialIndex = 2;
  凸创建渐变材质(psys, 0, 0, 2);
  hair->data = me;
  凸创建渐变材质(psys, 0, 0, 2);
  EXPECT_EQ(boxes.Count("ψ头发->o发 网 二二 ψ0"), 2);
}

// Every corner's texture record is the one of its own vertex: u follows the vertex's place in
// its cross-section.
void ExpectRecordsFollowCorners(const 卍头发& g, int columns) {
  static const float u[5][5] = {{},
                                {0.005f, 0.101f},
                                {0.111f, 0.207f, 0.303f},
                                {0.313f, 0.409f, 0.505f, 0.601f},
                                {0.611f, 0.707f, 0.803f, 0.899f, 0.995f}};
  const 卍网列& m = g.hairMesh;
  ASSERT_EQ(m.uvs.size(), m.corners.size());
  for (size_t c = 0; c < m.corners.size(); ++c)
    EXPECT_EQ(m.uvs[c].u, u[columns][m.corners[c] % (columns + 1)]) << c;
}

// Strips turned round by the flip check keep their records with their corners, also in a build
// that takes new faces while keeping the previous records list (only the flip check asked for).
TEST_F(BuildTest, TurnedStripsKeepTheirTextureRecordsWithTheCorners) {
  scalp = QuadObject(arena, "Scalp").ob;
  scalp->id.us = 1;
  卍头发* g = PlannedGroom({{3, 3, false}});
  Quiet([&] { 凸集最近头皮面ξlast3(psys, scalp, hair, 0, 1, 0, 1.0f, 1); });
  Replan(g, {{3, 3, false}});
  ASSERT_EQ(g->L卍毛[0].nearFace, 0);
  Build(true);
  EXPECT_EQ(FaceAt(*g, 0), Face({4, 5, 1, 0}));  // (0, 1, 5, 4) turned round
  ExpectRecordsFollowCorners(*g, 3);
  SetFlags(0);
  const BuildOutput o = Build(true);
  EXPECT_EQ(FaceAt(*g, 0), Face({4, 5, 1, 0}));
  EXPECT_EQ(o.faces, 6);
  ExpectRecordsFollowCorners(*g, 3);
}

TEST_F(BuildTest, SetUVWithoutRecordsWritesNothing) {
  PlannedGroom({{3, 1, false}});
  Fill(Build());
  Mesh* me = static_cast<Mesh*>(hair->data);
  G()->hairMesh.uvs.clear();
  UVs(me)[0].uv[0] = 0.5f;
  EXPECT_EQ(凸SetUVhair(psys), 1);
  EXPECT_EQ(UVs(me)[0].uv[0], 0.5f);
}

}  // namespace
