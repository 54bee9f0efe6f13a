// The hair build and the mesh-editing exports, fed what the script layer or an artist can hand
// them: null host and output pointers, no groom, a groom whose hair object is missing, has no
// mesh or a mesh of other counts, a build before the plan, caller arrays of exactly the
// documented size, a hair mesh one short in each array, zero and negative counts, and a build
// after the strand count shrank.
//
// One table per family. Each row builds its host data in a fresh world (every block at Blender's
// size, caller arrays at exactly the documented size, so the sanitizer build catches a write past
// one), calls the exports with console and message boxes captured, and compares what came back,
// or what the host data and outputs hold afterwards, with the neutral result the row names. No
// row may let an exception reach the export's guard.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "boundary/boundary_table.h"
#include "builders/build_builders.h"
#include "builders/capture.h"
#include "exports.h"
#include "hair/凷.h"
#include "host/global/BL_global.h"
#include "host/mesh/BL_mesh.h"
#include "writer_skip.h"

namespace {

using namespace boundary;

// The caller's side of one build: four index arrays of exactly n · 5 ints (filled with -7, so a
// list ends where the -7 begin) and the four counts (-1 until written).
struct Outputs {
  // A negative n is sized as 0, which still gives valid zero-length arrays. For n = 4 each list
  // has room for 20 entries.
  explicit Outputs(int n) : size(static_cast<size_t>(n < 0 ? 0 : n) * 5) {
    for (auto& a : arrays) {
      a.reset(new int32_t[size]);
      std::fill_n(a.get(), size, -7);
    }
    // The ring pointers refer to the heap blocks of lists 2 and 3, so Written can count them like
    // the others. They stay valid when an Outputs is moved, because the blocks themselves do not
    // move.
    rings[0] = arrays[2].get();
    rings[1] = arrays[3].get();
  }
  size_t size;
  std::unique_ptr<int32_t[]> arrays[4];  // roots, tips, rings0, rings1
  int32_t* rings[2];
  int32_t vertices = -1, edges = -1, loops = -1, faces = -1;

  // The bound is tested before the element, so a completely filled list returns its size without
  // reading past it. Entries after the first -7 are not counted.
  size_t Written(int list) const {
    size_t n = 0;
    while (n < size && arrays[list][n] != -7) ++n;
    return n;
  }
  std::string Counts() const {
    return N(vertices) + " " + N(edges) + " " + N(loops) + " " + N(faces);
  }
  // How many entries each index list took.
  std::string Lists() const {
    return N(long(Written(0))) + " " + N(long(Written(1))) + " " + N(long(Written(2))) + " " +
           N(long(Written(3)));
  }
  // The counts, then the lists.
  std::string State() const { return Counts() + " | " + Lists(); }
};

// Whether a filled mesh holds together: polygons contiguous over the loops, every loop's vertex
// and edge in range.
std::string Holds(const Mesh* me) {
  int32_t s = 0;
  for (int p = 0; p < me->totpoly; ++p) {
    const MPoly& poly = Polys(me)[p];
    // s is where the next polygon must start: after a first polygon of 4 loops the second must
    // have loopstart 4. A gap or an overlap therefore shows up here.
    if (poly.loopstart != s || poly.totloop < 3) return "broken polygons";
    for (int k = 0; k < poly.totloop; ++k) {
      const MLoop& l = Loops(me)[s + k];
      if (l.v >= unsigned(me->totvert) || l.e >= unsigned(me->totedge)) return "broken loops";
    }
    s += poly.totloop;
  }
  // Loops left over after the last polygon also give "empty", not only a mesh without polygons.
  return s == me->totloop && me->totpoly > 0 ? "holds" : "empty";
}

// The host world of one row: a dome scalp in a file, a hair object with an empty mesh and its
// settings group, and a particle system of four strands of four keys.
struct World : RowWorld {
  GroomScene s{2, 4, 4, false};

  Mesh* HairMesh() { return s.HairMesh(); }

  // The groom, made as the script layer does (file cached first, then the groom and lengths).
  void Groom(Object* hair) {
    SetMain(s.b.C);
    凸凷L发0(s.psys, s.scalp, hair, 0);
    f凸创建粒子毛发1(s.psys, s.scalp, hair);
  }
  // The plan the build reads: nearest scalp faces, the column weight, the key maximum, the plan.
  void Plan() {
    凸集最近头皮面ξlast3(s.psys, s.scalp, s.hair, 0, s.strands, 0, 0.2f, 1);
    凸毛发权栋数(s.scalp, s.hair, s.psys, 2);
    s.SetInt("ip毛点数Max", i凸毛点数Max(s.scalp, s.psys, 0));
    凸毛发点数面数2(s.scalp, s.hair, s.psys, 0);
  }
  void Ready() {
    Groom(s.hair);
    Plan();
  }
  // 凸凸毛发构建点面4 into arrays of exactly n · 5 ints ("ip毛发数" by default).
  Outputs Build(ParticleSystem* psys, int n) {
    Outputs o(n);
    凸凸毛发构建点面4(nullptr, nullptr, psys, nullptr, nullptr, 1, o.arrays[0].get(),
                      o.arrays[1].get(), o.rings, &o.vertices, &o.edges, &o.loops, &o.faces);
    return o;
  }
  Outputs Build() { return Build(s.psys, Setting("ip毛发数")); }
  // The member must exist, as the result of Find is used unchecked; rows that remove the settings
  // group must not come here afterwards.
  int Setting(const char* name) { return s.settings->Find(name)->data.val; }
  // With these flags at 0 and a filled mesh, the next build is the positions-only kind, so rows
  // call this after Filled and before the build they examine.
  void ClearFlags() {
    for (const char* flag :
         {"bp毛数变了", "bp面点数变了", "bp毛seg数变了", "bptwisted", "bp更新mat"})
      s.SetInt(flag, 0);
  }
  // The hair mesh sized as the script layer does, off by the given amounts.
  Mesh* Size(const Outputs& o, int dv, int de, int dl, int dp, bool uv = true) {
    // Offsets of -1 make an array one element short, count and storage alike. Rows take their
    // snapshots after this call, since it sets up the arrays they look at.
    SizeMesh(s.b.arena, HairMesh(), o.vertices + dv, o.edges + de, o.loops + dl, o.faces + dp, uv);
    return HairMesh();
  }
  // A build, the hair mesh sized to its counts and filled: how many entries each index list
  // took, and whether the mesh holds together.
  std::string BuildAndFill() {
    // The mesh is sized only from the counts this build returned. If those did not describe the
    // stored lists, the fill or the Holds check would show it.
    const Outputs o = Build();
    Size(o, 0, 0, 0, 0);
    凸重属性网hair(s.psys, 0);
    return o.Lists() + ", " + Holds(HairMesh());
  }
  // A ready world built and filled at exactly the returned counts.
  Outputs Filled() {
    Ready();
    // The counts are returned so that a row can later resize the mesh relative to the build that
    // filled it.
    Outputs o = Build();
    Size(o, 0, 0, 0, 0);
    凸重属性网hair(s.psys, 1);
    return o;
  }
};

using Row = TableRow<World>;
void RunTable(const std::vector<Row>& rows) { RunRows(rows); }

}  // namespace

// ---------------------------------------------------------------------------------------------

TEST(BadInputBuild, HairBuild) {
  SKIP_UNTIL_WRITER_USES_LAYERS();
  RunTable({
      {"凸凸毛发构建点面4(null psys): reported, outputs untouched", "1 box, -1 -1 -1 -1 | 0 0 0 0",
       [](World& w) {
         // Everything else is ready, so the null system is the only cause of the report. Counts
         // still at -1 mean that nothing was written.
         w.Ready();
         const Outputs o = w.Build(nullptr, 4);
         return N(w.Boxes("psys 二二 ψ0")) + " box, " + o.State();
       }},
      {"凸凸毛发构建点面4(no groom at all)", "1 box, -1 -1 -1 -1 | 0 0 0 0",
       [](World& w) {
         const Outputs o = w.Build();
         return N(w.Boxes("L卍头发G.empty()")) + " box, " + o.State();
       }},
      {"凸凸毛发构建点面4(a system without a groom)", "1 box, -1 -1 -1 -1 | 0 0 0 0",
       [](World& w) {
         w.Ready();
         // The groom list already holds the first system, so this reaches the "system not found"
         // report and not the "list is empty" one of the row above.
         ParticleSystem* other =
             NewHairSystem(w.s.b.arena, NewHairSettings(w.s.b.arena, "Other"), {});
         const Outputs o = w.Build(other, 4);
         return N(w.Boxes("!!粒子不在 L卍头发G")) + " box, " + o.State();
       }},
      {"凸凸毛发构建点面4(groom made without a hair object)", "-1 -1 -1 -1 | 0 0 0 0",
       [](World& w) {
         // No hair object leaves the counts at -1, unwritten, whereas a groom without a plan
         // writes them as 0; the expected texts keep the two cases apart.
         w.Groom(nullptr);
         return w.Build().State();
       }},
      {"凸凸毛发构建点面4(before the plan): nothing to build", "0 0 0 0 | 0 0 0 0",
       [](World& w) {
         w.Groom(w.s.hair);
         return w.Build().State();
       }},
      {"凸凸毛发构建点面4(the hair object lost its settings group after the plan)",
       "0 0 0 0 | 0 0 0 0",
       [](World& w) {
         w.Ready();
         PropGroup& root = w.s.props.Root(w.s.hair->id);
         root.Remove(root.Find("pp毛发o"));
         // The array size is passed as 4 because the default would read it from the group just
         // removed.
         return w.Build(w.s.psys, 4).State();
       }},
      {"凸凸毛发构建点面4(all outputs null): the lists are kept for the fill", "holds",
       [](World& w) {
         w.Ready();
         // With every output null the build can leave its result only in the groom, from which the
         // vertex and face totals are taken below. Edges and loops come from repeating the same
         // build.
         凸凸毛发构建点面4(nullptr, nullptr, w.s.psys, nullptr, nullptr, 1, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr);
         const 卍头发* g = ψ头发罒(w.s.psys);
         const Outputs o = w.Build();  // the same build again, for its counts
         SizeMesh(w.s.b.arena, w.HairMesh(), int(g->hairMesh.verts.size()), o.edges, o.loops,
                  int(g->hairMesh.faceCount()), true);
         凸重属性网hair(w.s.psys, 0);
         return Holds(w.HairMesh());
       }},
      {"凸凸毛发构建点面4(rings given, both ring arrays null)", "14 14",
       [](World& w) {
         w.Ready();
         Outputs o(4);
         // The outer ring pointer is valid but both entries are null, so they have to be tested
         // separately from it. Roots and tips must still fill to 14 entries.
         int32_t* rings[2] = {nullptr, nullptr};
         凸凸毛发构建点面4(nullptr, nullptr, w.s.psys, nullptr, nullptr, 0, o.arrays[0].get(),
                           o.arrays[1].get(), rings, &o.vertices, nullptr, nullptr, nullptr);
         return N(long(o.Written(0))) + " " + N(long(o.Written(1)));
       }},
      {"凸凸毛发构建点面4(every strand four columns): arrays of exactly N · 5 filled",
       "20 20 20 20",
       [](World& w) {
         // The settings change before Ready because the plan reads them. Four strands of four
         // columns take five entries each, 4 · 5 = 20, which fills the arrays to their last
         // element.
         w.s.SetInt("ip栋数", 4);
         w.s.SetInt("ip减栋数", 0);
         w.s.settings->Remove(w.s.settings->Find("sp权栋"));
         w.Ready();
         return w.Build().Lists();
       }},
      {"凸凸毛发构建点面4(\"ip毛发数\" 0): empty lists, zero-length arrays", "0 0 0 0 | 0 0 0 0",
       [](World& w) {
         w.Ready();
         // Set after the plan, so four strands are planned while the build is told 0 and receives
         // arrays of length zero.
         w.s.SetInt("ip毛发数", 0);
         return w.Build().State();
       }},
      {"凸凸毛发构建点面4(\"ip毛发数\" negative): as 0", "0 0 0 0 | 0 0 0 0",
       [](World& w) {
         // Set before Ready, so the plan also has to cope with the negative count, not just the
         // build.
         w.s.SetInt("ip毛发数", -3);
         w.Ready();
         return w.Build(w.s.psys, 0).State();
       }},
      {"凸凸毛发构建点面4(\"ip毛发数\" past the strands): only the strands there are", "14 14",
       [](World& w) {
         w.Ready();
         // The arrays grow to 40 · 5 = 200 ints, yet only the four planned strands may add
         // entries, hence the usual 14.
         w.s.SetInt("ip毛发数", 40);
         const Outputs o = w.Build();
         return N(long(o.Written(0))) + " " + N(long(o.Written(1)));
       }},
      {"build after the strand count shrank, flags set: arrays of the new N, the fill holds",
       "7 7 7 7, holds",
       [](World& w) {
         w.Ready();
         // This build leaves lists for four strands behind. After the new plan for two, each list
         // must hold 7 entries, not 14 and not old ones followed by new.
         w.Build();
         w.s.SetInt("ip毛发数", 2);
         w.Plan();
         return w.BuildAndFill();
       }},
      {"build after the strand count shrank, no flag set: counts describe the lists",
       "7 7 7 7, holds",
       [](World& w) {
         w.Filled();
         // There is no new plan and no flag here, so only the setting tells the build that the
         // count fell. The old four-strand lists must not survive into the fill.
         w.s.SetInt("ip毛发数", 2);
         w.ClearFlags();
         return w.BuildAndFill();
       }},
      {"positions-only build, hair mesh one vertex short: a console line, mesh untouched",
       "untouched",
       [](World& w) {
         const Outputs first = w.Filled();
         w.ClearFlags();
         // The mesh is resized after the flags are cleared, and the snapshot covers the vertices
         // that remain. A positions-only build has to notice the differing count before it writes
         // the first one.
         Mesh* me = w.Size(first, -1, 0, 0, 0);
         Snapshot verts(Verts(me), sizeof(MVert) * size_t(me->totvert));
         w.Build();
         return verts.State();
       },
       "ΧΧ新旧毛网点不同 ψ头发->o发=\t Hair ,"},
      {"positions-only build, active shape key one row short: rows it has, vertices kept",
       "untouched, rows written",
       [](World& w) {
         w.Filled();
         w.ClearFlags();
         Mesh* me = w.HairMesh();
         AddShapeKeys(w.s.b.arena, w.s.hair, me, {"Basis", "Key 1"});
         // shapenr counts from 1 while ShapeKeyBlock counts from 0, so 2 here and 1 below both
         // mean "Key 1".
         w.s.hair->shapenr = 2;
         KeyBlock* kb = ShapeKeyBlock(me, 1);
         kb->totelem = me->totvert - 1;
         kb->data = w.s.b.arena.Array<float>(3 * kb->totelem);
         Snapshot verts(Verts(me), sizeof(MVert) * size_t(me->totvert));
         w.Build();
         const float* rows = static_cast<const float*>(kb->data);
         // Each row is three floats, so with 10 rows the last starts at float 27. Checking z in
         // the first and last row shows that writing reached the end of the short block.
         const float* last = rows + 3 * (kb->totelem - 1);
         const bool written = rows[2] != 0 && last[2] != 0;
         return verts.State() + (written ? ", rows written" : ", rows not written");
       }},
      {"positions-only build, active shape key without data", "untouched",
       [](World& w) {
         w.Filled();
         w.ClearFlags();
         Mesh* me = w.HairMesh();
         AddShapeKeys(w.s.b.arena, w.s.hair, me, {"Basis"});
         // The key block stays in place and only its data is null, so the build must test the data
         // pointer itself.
         ShapeKeyBlock(me, 0)->data = nullptr;
         Snapshot verts(Verts(me), sizeof(MVert) * size_t(me->totvert));
         w.Build();
         return verts.State();
       }},
      {"positions-only build, hair object without a mesh, its name filling ID.name without an "
       "end: a console line within the name, no write",
       "done",
       [](World& w) {
         w.Filled();
         w.ClearFlags();
         // The first two bytes are the ID's type code and are kept. All the rest becomes 'N' with
         // no terminator, so a print that trusts one would run past the field; the expected text
         // has exactly that many letters.
         std::memset(w.s.hair->id.name + 2, 'N', sizeof w.s.hair->id.name - 2);
         w.s.hair->data = nullptr;
         w.Build();
         return std::string("done");
       },
       "ψ头发->o发=\t " + std::string(sizeof(ID::name) - 2, 'N') + " ,Ι新点序"},
  });
}

TEST(BadInputBuild, HairFill) {
  // Each of the four arrays one short (count and array), then each present in count only.
  struct Short {
    const char* what;
    int dv, de, dl, dp;
  };
  // Each entry lowers one count and leaves the other three exact, so a refusal can come only from
  // that array.
  const Short shorts[] = {{"vertices", -1, 0, 0, 0},
                          {"edges", 0, -1, 0, 0},
                          {"loops", 0, 0, -1, 0},
                          {"polygons", 0, 0, 0, -1}};
  std::vector<Row> rows = {
      {"凸重属性网hair(null psys), (no groom)", "2 boxes",
       [](World& w) {
         凸重属性网hair(nullptr, 1);
         凸重属性网hair(w.s.psys, 1);
         return N(w.Boxes()) + " boxes";
       }},
      {"凸重属性网hair(hair object without a mesh), (turned into an empty)", "2 boxes",
       [](World& w) {
         w.Ready();
         w.Build();
         void* me = w.s.hair->data;
         w.s.hair->data = nullptr;
         凸重属性网hair(w.s.psys, 1);
         // The mesh is put back before the type changes, so the second report is caused by the
         // object type alone.
         w.s.hair->data = me;
         w.s.hair->type = kEmptyType;
         凸重属性网hair(w.s.psys, 1);
         return N(w.Boxes("ψ头发->o发 网 二二 ψ0")) + " boxes";
       }},
      {"凸重属性网hair(before any build), mesh holding old geometry: not written", "untouched",
       [](World& w) {
         w.Ready();
         Mesh* me = w.HairMesh();
         // One four-sided polygon of old geometry is placed in the mesh. As no build has run,
         // there are no lists to replace it with.
         SizeMesh(w.s.b.arena, me, 4, 4, 4, 1, false);
         Snapshot kept(me, kMeshAllocSize);
         凸重属性网hair(w.s.psys, 1);
         return kept.State();
       },
       "★ 重属性网: 不写网格"},
      {"凸重属性网hair(mesh sized to the build before the strand count shrank)", "untouched",
       [](World& w) {
         w.Ready();
         const Outputs before = w.Build();
         w.s.SetInt("ip毛发数", 2);
         w.Plan();
         w.Build();
         // This mesh is larger than the current lists need. It must be refused too, so the fill
         // has to test for equal counts and not just for enough room.
         Mesh* me = w.Size(before, 0, 0, 0, 0);
         Snapshot polys(Polys(me), sizeof(MPoly) * size_t(me->totpoly));
         凸重属性网hair(w.s.psys, 1);
         return polys.State();
       },
       "★ 重属性网: 不写网格"},
  };
  for (const Short& s : shorts) {
    rows.push_back({std::string("凸重属性网hair(mesh one short in ") + s.what + ")", "untouched",
                    [s](World& w) {
                      w.Ready();
                      Mesh* me = w.Size(w.Build(), s.dv, s.de, s.dl, s.dp);
                      // One snapshot covers the Mesh record with its counts and pointers, the
                      // other the polygon array it points to; a change in the second would not
                      // show in the first.
                      Snapshot kept(me, kMeshAllocSize),
                          polys(Polys(me), sizeof(MPoly) * size_t(me->totpoly));
                      凸重属性网hair(w.s.psys, 1);
                      // The two states must agree before one is returned, so a change in just one
                      // of them gives "changed" and fails the row.
                      return kept.State() == polys.State() ? kept.State() : "changed";
                    },
                    "★ 重属性网: 不写网格"});
  }
  for (size_t i = 0; i < 4; ++i) {
    // i is captured by value because the rows run after the loop has ended. It indexes both shorts
    // and the array list in the row, so the two must keep the same order.
    rows.push_back({std::string("凸重属性网hair(") + shorts[i].what + " array null)", "untouched",
                    [i](World& w) {
                      w.Ready();
                      Mesh* me = w.Size(w.Build(), 0, 0, 0, 0);
                      const MeshArray arrays[] = {MeshArray::kVerts, MeshArray::kEdges,
                                                  MeshArray::kLoops, MeshArray::kPolys};
                      *ArraySlot(me, arrays[i]) = nullptr;
                      Snapshot kept(me, kMeshAllocSize);
                      凸重属性网hair(w.s.psys, 1);
                      return kept.State();
                    },
                    "★ 重属性网: 不写网格"});
  }
  RunTable(rows);
}

TEST(BadInputBuild, HairUVsAndMaterials) {
  SKIP_UNTIL_WRITER_USES_LAYERS();
  RunTable({
      {"凸SetUVhair(null psys), (no groom)", "0 0, 2 boxes",
       [](World& w) {
         const int a = 凸SetUVhair(nullptr), b = 凸SetUVhair(w.s.psys);
         return N(a) + " " + N(b) + ", " + N(w.Boxes()) + " boxes";
       }},
      {"凸SetUVhair(before any build): no records", "1",
       [](World& w) {
         w.Ready();
         // With nothing built there is nothing to write, and that counts as success: 1, unlike the
         // 0 of the rows where a system, mesh or UV layer is missing.
         return N(凸SetUVhair(w.s.psys));
       }},
      {"凸SetUVhair(hair object without a mesh)", "0",
       [](World& w) {
         w.Filled();
         w.s.hair->data = nullptr;
         return N(凸SetUVhair(w.s.psys));
       }},
      {"凸SetUVhair(mesh without a UV layer)", "0",
       [](World& w) {
         w.Ready();
         w.Size(w.Build(), 0, 0, 0, 0, false);
         // All four counts match, so the UV layer is the only thing the next call can find
         // missing.
         凸重属性网hair(w.s.psys, 0);
         return N(凸SetUVhair(w.s.psys));
       },
       "★ SetUV: 没有UV层"},
      {"凸SetUVhair(mesh and UV layer one loop short, fill refused): nothing past them",
       "untouched",
       [](World& w) {
         w.Ready();
         Mesh* me = w.Size(w.Build(), 0, 0, -1, 0);
         凸重属性网hair(w.s.psys, 0);
         Snapshot uv(UVs(me), sizeof(MLoopUV) * size_t(me->totloop));
         // The refused fill leaves the lists describing one loop more than the mesh has. The UV
         // writer runs anyway and must leave the existing values alone.
         凸SetUVhair(w.s.psys);
         return uv.State();
       }},
      {"凸SetUVhair(mesh one polygon short, fill refused): nothing past it", "untouched",
       [](World& w) {
         w.Ready();
         // Here the loops are complete and only the polygon is missing, so a check of the loop
         // count alone would not be enough.
         Mesh* me = w.Size(w.Build(), 0, 0, 0, -1);
         凸重属性网hair(w.s.psys, 0);
         Snapshot uv(UVs(me), sizeof(MLoopUV) * size_t(me->totloop));
         凸SetUVhair(w.s.psys);
         return uv.State();
       }},
      {"凸创建渐变材质(null psys), (no groom)", "2 boxes",
       [](World& w) {
         凸创建渐变材质(nullptr, 0, 0, 4);
         凸创建渐变材质(w.s.psys, 0, 0, 4);
         return N(w.Boxes()) + " boxes";
       }},
      {"凸创建渐变材质(before the plan): no strands to colour", "done",
       [](World& w) {
         w.Groom(w.s.hair);
         凸创建渐变材质(w.s.psys, 0, 0, 4);
         return std::string("done");
       }},
      {"凸创建渐变材质(count 0, negative): nothing written", "untouched",
       [](World& w) {
         w.Filled();
         // A material index of 2 on every strand makes a stray write visible in the polygon
         // snapshot.
         for (卍毛& s : *ψ头发罒(w.s.psys)->activeStrands()) s.materialIndex = 2;
         Mesh* me = w.HairMesh();
         Snapshot polys(Polys(me), sizeof(MPoly) * size_t(me->totpoly));
         凸创建渐变材质(w.s.psys, 0, 0, 0);
         凸创建渐变材质(w.s.psys, 0, 0, -5);
         return polys.State();
       }},
      {"凸创建渐变材质(hair object without a mesh), (mesh without polygons)", "2 boxes",
       [](World& w) {
         w.Filled();
         for (卍毛& s : *ψ头发罒(w.s.psys)->activeStrands()) s.materialIndex = 2;
         Mesh* me = w.HairMesh();
         w.s.hair->data = nullptr;
         凸创建渐变材质(w.s.psys, 0, 0, 4);
         // The mesh returns before its polygons are removed, so the two boxes have separate
         // causes: no mesh at all, then a mesh with no polygon array.
         w.s.hair->data = me;
         RemoveArray(me, MeshArray::kPolys);
         凸创建渐变材质(w.s.psys, 0, 0, 4);
         return N(w.Boxes("ψ头发->o发 网 二二 ψ0")) + " boxes";
       }},
      {"凸创建渐变材质(mesh one polygon short, count past the strands): inside the mesh only", "2",
       [](World& w) {
         const Outputs o = w.Filled();
         for (卍毛& s : *ψ头发罒(w.s.psys)->activeStrands()) s.materialIndex = 2;
         Mesh* me = w.Size(o, 0, 0, 0, -1);
         凸创建渐变材质(w.s.psys, 0, 0, 100);
         // Reading 2 in the last remaining polygon shows that the write got as far as the mesh
         // allows, although the count of 100 exceeds the four strands.
         return N(Polys(me)[me->totpoly - 1].mat_nr);
       }},
  });
}

TEST(BadInputBuild, MeshEditing) {
  SKIP_UNTIL_WRITER_USES_LAYERS();
  RunTable({
      {"凸重属性网(null ob, smooth): reported", "1 box",
       [](World& w) {
         凸重属性网(nullptr, 1, 1, 1, 1);
         // The two calls differ only in their last argument, and a single box is expected for both
         // together.
         凸重属性网(nullptr, 1, 1, 1, 0);
         return N(w.Boxes("ob 二二 ψ0")) + " box";
       }},
      {"凸重属性网(an empty, a mesh object without data, a mesh without polygons)", "untouched",
       [](World& w) {
         Object* empty = w.s.b.AddObject("Empty", kEmptyType);
         Object* bare = w.s.b.AddObject("Bare");
         bare->data = nullptr;
         Snapshot kept(empty, kObjectAllocSize);
         凸重属性网(empty, 1, 1, 1, 1);
         凸重属性网(bare, 1, 1, 1, 1);
         Mesh* me = w.HairMesh();
         me->totpoly = 3;  // a count without its array
         凸重属性网(w.s.hair, 0, 0, 0, 1);
         // Only the empty object is compared; the other two calls have to return without an
         // exception or a bad access.
         return kept.State();
       }},
      {"凸重属性网(the hair object, smooth) after the fill: the cache writes nothing", "holds",
       [](World& w) {
         w.Filled();
         凸重属性网(w.s.hair, 1, 1, 1, 1);
         return Holds(w.HairMesh());
       }},
      {"凸合并物体增加点数(null holder), (holder without a mesh)", "0 0, 2 boxes, -9",
       [](World& w) {
         void* holder[6] = {};
         // The same variable serves as all four outputs, so finding -9 afterwards shows that
         // neither failed call wrote through any of them.
         int32_t v = -9;
         const int a = 凸合并物体增加点数(nullptr, 3, &v, &v, &v, &v);
         const int b = 凸合并物体增加点数(holder, 3, &v, &v, &v, &v);
         return N(a) + " " + N(b) + ", " + N(w.Boxes()) + " boxes, " + N(v);
       }},
      {"凸合并物体增加点数(null outputs)", "0",
       [](World& w) {
         void* holder[6] = {nullptr, nullptr, nullptr, nullptr, w.HairMesh(), nullptr};
         return N(凸合并物体增加点数(holder, 3, nullptr, nullptr, nullptr, nullptr));
       }},
      {"凸合并物体增加点数(copies 0, negative, one): by the formula", "-9 -27 0",
       [](World& w) {
         Mesh* me = w.HairMesh();
         // The result is (copies - 1) · polygons: with 9 polygons, 0 copies give -9, -2 give -27
         // and 1 gives 0. Only the count is set, so no polygon array may be needed.
         me->totpoly = 9;
         void* holder[6] = {nullptr, nullptr, nullptr, nullptr, me, nullptr};
         return N(凸合并物体增加点数(holder, 0, nullptr, nullptr, nullptr, nullptr)) + " " +
                N(凸合并物体增加点数(holder, -2, nullptr, nullptr, nullptr, nullptr)) + " " +
                N(凸合并物体增加点数(holder, 1, nullptr, nullptr, nullptr, nullptr));
       }},
      {"凸凵meshG(twice, and between builds): the next build still fills", "holds",
       [](World& w) {
         // The first two calls come before anything was built and must do no harm. The third falls
         // between build and fill, so the lists the fill needs have to outlive it.
         凸凵meshG();
         凸凵meshG();
         w.Ready();
         const Outputs o = w.Build();
         凸凵meshG();
         w.Size(o, 0, 0, 0, 0);
         凸重属性网hair(w.s.psys, 1);
         return Holds(w.HairMesh());
       }},
  });
}
