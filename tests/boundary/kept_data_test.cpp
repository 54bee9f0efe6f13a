// What the library keeps between calls, met in the orders that once read freed host memory,
// wrote past a caller's array, recursed without end or allocated without bound: a hair object or
// a child deleted before any SetMain, a scalp mesh exchanged after it, deleted objects passed to
// the parent exports, parent loops, the strand counts of 凸毛点数 in every order of calls, and
// settings that size allocations.
//
// Every block is at Blender's size and freed when the host would free it, and caller arrays are
// exactly the documented size, so the sanitizer build catches any read of freed memory or write
// past an array. No row may let an exception reach an export's guard.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "boundary/boundary_table.h"
#include "builders/build_builders.h"
#include "builders/capture.h"
#include "builders/mesh_builders.h"
#include "builders/particle_builders.h"
#include "builders/scene_builders.h"
#include "exports.h"
#include "hair/凷.h"
#include "host/global/BL_global.h"
#include "host/object/BL_object_parent.h"

namespace {

using namespace boundary;

// The host world of one row: a file with a dome scalp carrying nine strands of five keys and a
// hair object with its settings, both with bases in the default layer.
struct World : RowWorld {
  GroomScene s{2, 9, 5, false};
  ContextBuilder& ctx = s.b;

  // The particle settings make children, and the child cache holds `children` paths of three
  // keys (as many as totchild).
  void Children(int children) {
    s.psys->part->childtype = 1;
    std::vector<StrandKeys> paths;
    for (int i = 0; i < children; ++i) {
      const float x = 0.01f * static_cast<float>(i);
      paths.push_back({{x, 0, 1}, {x, 0, 1.5f}, {x, 0, 2}});
    }
    SetChildCache(ctx.arena, s.psys, paths, children);
  }
  卍头发* Groom() {
    for (auto& g : L卍头发G)
      if (g.psys == s.psys) return &g;
    return nullptr;
  }
};

using Row = TableRow<World>;
void RunTable(const std::vector<Row>& rows) { RunRows(rows); }

// A caller's array of exactly n ints, filled with -7 so that every write shows.
struct Counts {
  explicit Counts(int n) : size(static_cast<size_t>(n < 0 ? 0 : n)), a(new int32_t[size]) {
    std::fill_n(a.get(), size, -7);
  }
  size_t size;
  std::unique_ptr<int32_t[]> a;
  std::string Written() const {
    size_t n = 0;
    while (n < size && a[n] != -7) ++n;
    return N(static_cast<long long>(n)) + " of " + N(static_cast<long long>(size));
  }
};

// 凸毛点数 into an array sized as exports.h asks: i凸多少毛卩 with the last 凸凷L发0's choice.
std::string PointCounts(World& w, bool children) {
  Counts c(i凸多少毛卩(w.s.psys, children));
  凸毛点数(w.s.psys, c.a.get());
  return c.Written();
}

std::string Keys() { return N(static_cast<long long>(ObjectTablesG().Mo父Lpare.size())) + " keys"; }

}  // namespace

TEST(KeptData, GroomObjects) {
  RunTable({
      {"hair object deleted before any SetMain: the next steps read nothing", "untouched 0 1",
       [](World& w) {
         凸凷L发0(w.s.psys, w.s.scalp, w.s.hair, 0);
         DeleteObject(w.ctx, w.s.hair);
         Counts c(9);
         凸毛点数(w.s.psys, c.a.get());
         const int32_t max = i凸毛点数Max(w.s.scalp, w.s.psys, 1);
         return std::string(c.Written() == "0 of 9" ? "untouched" : c.Written()) + " " + N(max) +
                " " + N(static_cast<long long>(L卍头发G.size()));
       },
       "★★ 无 Main (先 SetMain)"},
      {"hair object deleted, then SetMain: the next lookup drops the groom unread", "0 grooms",
       [](World& w) {
         凸凷L发0(w.s.psys, w.s.scalp, w.s.hair, 0);
         DeleteObject(w.ctx, w.s.hair);
         SetMain(w.ctx.C);
         凸毛发点数面数2(nullptr, nullptr, w.s.psys, 0);
         return N(static_cast<long long>(L卍头发G.size())) + " grooms";
       },
       "★★ o发 不在 Main"},
      {"no SetMain: the exports that pass the groom's objects again still work", "5",
       [](World& w) {
         凸凷L发0(w.s.psys, w.s.scalp, w.s.hair, 0);
         f凸创建粒子毛发1(w.s.psys, w.s.scalp, w.s.hair);
         return N(static_cast<long long>(w.Groom()->L卍毛[0].rawPoints.size()));
       }},
      {"groom made before SetMain, scalp mesh exchanged after it: nothing read", "-1 0",
       [](World& w) {
         凸凷L发0(w.s.psys, w.s.scalp, w.s.hair, 0);
         SetMain(w.ctx.C);
         Mesh* old = static_cast<Mesh*>(w.s.scalp->data);
         w.s.scalp->data = QuadObject(w.ctx.arena, "Other").me;
         w.ctx.arena.Free(old);
         const int32_t marks = i凸权重面ξ忽略(w.s.psys, "Cols");
         return N(marks) + " " + N(static_cast<long long>(L卍头发G.size()));
       },
       "★★ o头皮->data 不是 mesh头皮"},
      {"groom made before SetMain, scalp deleted after it: nothing read", "0 grooms",
       [](World& w) {
         凸凷L发0(w.s.psys, w.s.scalp, w.s.hair, 0);
         SetMain(w.ctx.C);
         DeleteObject(w.ctx, w.s.scalp);
         凸SetUVhair(w.s.psys);
         return N(static_cast<long long>(L卍头发G.size())) + " grooms";
       },
       "★★ o头皮 不在 Main"},
  });
}

TEST(KeptData, StrandCountsKeepToTheCallersSize) {
  RunTable({
      {"README order: parents asked, measuring in child mode", "9 of 9",
       [](World& w) {
         w.Children(20);
         w.s.SetInt("bp子级", 1);
         SetMain(w.ctx.C);
         凸凷L发0(w.s.psys, w.s.scalp, w.s.hair, 0);
         Counts c(i凸多少毛卩(w.s.psys, 0));
         f凸创建粒子毛发1(w.s.psys, w.s.scalp, w.s.hair);
         凸毛点数(w.s.psys, c.a.get());
         return c.Written();
       }},
      {"children asked, groom reset, made again on the parents", "4 of 4",
       [](World& w) {
         w.Children(4);
         SetMain(w.ctx.C);
         凸凷L发0(w.s.psys, w.s.scalp, w.s.hair, 1);
         Counts c(i凸多少毛卩(w.s.psys, 1));
         凸〇G(w.s.psys);
         f凸创建粒子毛发1(w.s.psys, w.s.scalp, w.s.hair);
         凸毛点数(w.s.psys, c.a.get());
         return c.Written();
       }},
      {"children asked, groom dropped (scalp mesh exchanged), made again on the parents", "4 of 4",
       [](World& w) {
         w.Children(4);
         SetMain(w.ctx.C);
         凸凷L发0(w.s.psys, w.s.scalp, w.s.hair, 1);
         Counts c(i凸多少毛卩(w.s.psys, 1));
         Mesh* old = static_cast<Mesh*>(w.s.scalp->data);
         w.s.scalp->data = DomeObject(w.ctx.arena, "Scalp2", 2, 2).me;
         w.ctx.arena.Free(old);
         凸集最近头皮面ξlast3(w.s.psys, w.s.scalp, w.s.hair, 0, 9, 0, 0.2f, 1);
         凸毛点数(w.s.psys, c.a.get());
         return c.Written();
       }},
      {"each choice sized as asked: children, then parents", "20 of 20, 9 of 9",
       [](World& w) {
         w.Children(20);
         SetMain(w.ctx.C);
         凸凷L发0(w.s.psys, w.s.scalp, w.s.hair, 1);
         const std::string children = PointCounts(w, true);
         凸凷L发0(w.s.psys, w.s.scalp, w.s.hair, 0);
         return children + ", " + PointCounts(w, false);
       }},
  });
}

TEST(KeptData, ParentTables) {
  RunTable({
      {"i凷空1场o after a child of B was deleted, no SetMain: B's list is not read", "0 -1",
       [](World& w) {
         const FamilyABCD f = AddFamilyABCD(w.ctx);
         const int32_t first = i凷空1场o(w.ctx.scene, f.A);
         DeleteObject(w.ctx, f.D);
         return N(first) + " " + N(i凷空1场o(w.ctx.scene, f.B));
       },
       "★★ 无 Main (先 SetMain)"},
      {"the same with SetMain: the deleted child is found unread", "0 -1",
       [](World& w) {
         const FamilyABCD f = AddFamilyABCD(w.ctx);
         SetMain(w.ctx.C);
         const int32_t first = i凷空1场o(w.ctx.scene, f.A);
         DeleteObject(w.ctx, f.D);
         return N(first) + " " + N(i凷空1场o(w.ctx.scene, f.B));
       },
       "★★ o不在 Main.objects"},
      {"a deleted object passed to 链1o, 十十1o, 一一1o, i凷空o", "2 keys, -1, B",
       [](World& w) {
         const FamilyABCD f = AddFamilyABCD(w.ctx);
         凷o(w.ctx.C);
         const std::string before = Keys();
         DeleteObject(w.ctx, f.C);
         链1o(f.C, w.ctx.C);
         十十1o(f.C, w.ctx.C);
         一一1o(f.C, w.ctx.scene);
         const std::string after = Keys();
         const int32_t repaired = i凷空o(w.ctx.C, f.C);
         卍Lo list{};
         LoPushChild(&list, f.A, 0);
         std::string names;
         for (Object** p = list.first; p != list.last; ++p) names += (*p)->id.name + 2;
         return (before == after ? after : before + " then " + after) + ", " + N(repaired) + ", " +
                names.substr(0, 1);
       },
       "★★ o不在 Main.objects"},
      {"一一1o with a deleted child: it leaves its parent's list unread", "B",
       [](World& w) {
         const FamilyABCD f = AddFamilyABCD(w.ctx);
         凷o(w.ctx.C);
         DeleteObject(w.ctx, f.C);
         一一1o(f.C, w.ctx.scene);
         卍Lo list{};
         LoPushChild(&list, f.A, 0);
         std::string names;
         for (Object** p = list.first; p != list.last; ++p) names += (*p)->id.name + 2;
         return names;
       }},
      {"an object that is its own parent: 十十1o stops with a report", "done",
       [](World& w) {
         Object* a = AddChild(w.ctx, "A", nullptr);
         SetParent(a, a);
         凷o(w.ctx.C);
         十十1o(a, w.ctx.C);
         卍Lo list{};
         LoPushChild(&list, a, 1);
         return std::string("done");
       },
       "★ 父级成环"},
      {"a loop of two parents: 十十1o and i凷空o stop with a report", "done",
       [](World& w) {
         Object* a = AddChild(w.ctx, "A", nullptr);
         Object* b = AddChild(w.ctx, "B", a);
         SetParent(a, b);
         凷o(w.ctx.C);
         十十1o(a, w.ctx.C);
         i凷空o(w.ctx.C, b);
         卍Lo list{};
         LoPushChild(&list, b, 1);
         return std::string("done");
       },
       "★ 父级成环"},
  });
}

namespace {
// The groom planned as the script layer does, with every changed flag raised.
void Planned(World& w) {
  for (const char* flag : {"bp毛数变了", "bp面点数变了", "bp毛seg数变了", "bp不同激活毛发"})
    w.s.SetInt(flag, 1);
  SetMain(w.ctx.C);
  凸凷L发0(w.s.psys, w.s.scalp, w.s.hair, 0);
  f凸创建粒子毛发1(w.s.psys, w.s.scalp, w.s.hair);
  凸集最近头皮面ξlast3(w.s.psys, w.s.scalp, w.s.hair, 0, 9, 0, 0.2f, 1);
  w.s.SetInt("ip毛点数Max", i凸毛点数Max(w.s.scalp, w.s.psys, 0));
  凸毛发点数面数2(w.s.scalp, w.s.hair, w.s.psys, 0);
}
// The build's counts and a digest of the vertex positions, with null index arrays.
std::string Built(World& w) {
  int32_t v = -1, e = -1, l = -1, f = -1;
  凸凸毛发构建点面4(nullptr, nullptr, w.s.psys, nullptr, nullptr, 1, nullptr, nullptr, nullptr, &v,
                    &e, &l, &f);
  double sum = 0;
  for (const auto& p : w.Groom()->hairMesh.verts) sum += p.x + 2.0 * p.y + 3.0 * p.z;
  return N(v) + " " + N(e) + " " + N(l) + " " + N(f) + " " + F(static_cast<float>(sum)) + " mask " +
         N(w.Groom()->deleteMask.isize);
}
// The smoothed point counts of the first strand and the groom's largest point count.
std::string Smoothed(World& w) {
  return N(static_cast<long long>(w.Groom()->L卍毛[0].smoothed.Lv.size())) + " " +
         N(w.Groom()->maxPoints);
}
}  // namespace

TEST(KeptData, SettingsThatSizeAllocations) {
  std::string nine, limit, steps100, stepsHuge;
  RunTable({
      {"\"ip毛发数\" 9: the reference build", "done",
       [&](World& w) {
         Planned(w);
         w.s.SetInt("bp删除相近毛", 1);
         nine = Built(w);
         return std::string("done");
       }},
      {"\"ip毛发数\" 2147483647 with 9 strands: the mask holds 9 flags", "done",
       [&](World& w) {
         Planned(w);
         w.s.SetInt("ip毛发数", 2147483647);
         w.s.SetInt("bp删除相近毛", 1);
         limit = Built(w);
         return std::string("done");
       },
       "★ ip毛发数=2147483647 多于毛数 9"},
      {"\"ip曲点分段数\" 100: the reference smoothing", "401 500",
       [&](World& w) {
         w.s.SetInt("ip曲点分段数", 100);
         w.s.SetInt("ip面毛段fac", 1000);
         Planned(w);
         steps100 = Smoothed(w);
         return steps100;
       }},
      {"\"ip曲点分段数\" 100000000 with smoothing: held to 100 samples a span", "401 500",
       [&](World& w) {
         w.s.SetInt("ip曲点分段数", 100000000);
         w.s.SetInt("ip面毛段fac", 1000);
         Planned(w);
         w.s.SetInt("bp毛段小于分段", 1);
         凸毛发点数面数2(w.s.scalp, w.s.hair, w.s.psys, 0);
         stepsHuge = Smoothed(w);
         return stepsHuge;
       },
       "★ ip曲点分段数=100000000 超过上限 100"},
  });
  EXPECT_EQ(limit.substr(0, limit.find(" mask")), nine.substr(0, nine.find(" mask")));
  EXPECT_EQ(limit.substr(limit.find(" mask")), " mask 9");
  EXPECT_EQ(stepsHuge, steps100);
}
