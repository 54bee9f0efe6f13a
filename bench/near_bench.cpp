// Nearest scalp faces, root weights and the thinning of near strands on dense grooms: one search
// per key point over the scalp's faces, per root over the scalp's vertices, per kept strand over
// the roots, each pass over one spatial index.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "builders/context_builders.h"
#include "builders/mesh_builders.h"
#include "builders/mesh_layers.h"
#include "builders/particle_builders.h"
#include "builders/property_builders.h"
#include "exports.h"
#include "foundation/parallel/parallel.h"
#include "foundation/算法/KTR算法格.h"
#include "hair/凷.h"
#include "hair/距离.h"
#include "host/global/BL_global.h"

namespace {

// n strands of 20 keys rising from a square grid of roots on a dome scalp of about
// faces x faces quads (radius 1, 1 across); every tenth strand has a twin beside it. Combed
// strands lean over the scalp instead: their tips lie 0.3 across from their roots.
struct NearGroom {
  HostArena arena;
  PropBuilder props{arena};
  Object* scalp;
  Object* hair;
  ParticleSystem* psys;
  PropGroup* settings;
  NearGroom(int n, int faces, bool combed = false) {
    MeshObject dome = DomeObject(arena, "Scalp", faces, faces);
    scalp = dome.ob;
    PaintVertexGroup(arena, dome.me, AddVertexGroup(arena, scalp, "G"),
                     [](int, const Vert3& p) { return p[0] + 0.5f; });
    hair = NewMeshObject(arena, "Hair", {}, {}).ob;
    scalp->id.us = hair->id.us = 1;
    settings = &props.Group(hair->id, "pp毛发o");
    settings->String("sp权remove", "");
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    std::vector<StrandKeys> strands(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      const int at = i % 10 == 9 ? i - 1 : i;
      const float x = -0.45f + 0.9f * static_cast<float>(at % side) / static_cast<float>(side);
      const float y = -0.45f + 0.9f * static_cast<float>(at / side) / static_cast<float>(side);
      const float z = std::sqrt(1.0f - x * x - y * y);
      for (int k = 0; k < 20; ++k) {
        const float t = static_cast<float>(k) / 19.0f;
        const float s = combed ? 1.0f + 0.02f * t : 1.0f + 0.01f * static_cast<float>(k);
        const float dx = combed ? 0.3f * t : 0.0f;
        strands[static_cast<size_t>(i)].push_back({x * s + dx, y * s, z * s});
      }
    }
    psys = NewHairSystem(arena, NewHairSettings(arena, "Hair"), strands);
    CacheFileOf(arena, {scalp, hair});
    凸凷L发0(psys, scalp, hair, 0);
  }
  ~NearGroom() {
    凵头发G();
    ResetContextCache();
  }
  卍头发& groom() { return L卍头发G[0]; }
};

}  // namespace

static void BM_NearestScalpFaces(benchmark::State& state) {
  NearGroom d(static_cast<int>(state.range(0)), 141);
  for (auto _ : state)
    凸集最近头皮面ξlast3(d.psys, d.scalp, d.hair, 0, d.psys->totpart, 0, 0.05f, 0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NearestScalpFaces)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_NearestCombedStrands(benchmark::State& state) {
  NearGroom d(static_cast<int>(state.range(0)), 141, true);
  for (auto _ : state)
    凸集最近头皮面ξlast3(d.psys, d.scalp, d.hair, 0, d.psys->totpart, 0, 0.05f, 0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NearestCombedStrands)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The same over a scalp whose faces all lie at one point (a collapsed mesh): every search meets
// all 19 881 centres at one distance, and the earliest must win.
static void BM_NearestCoincidentFaces(benchmark::State& state) {
  NearGroom d(static_cast<int>(state.range(0)), 141);
  Mesh* me = static_cast<Mesh*>(d.scalp->data);
  for (int v = 0; v < me->totvert; ++v) {
    float* co = Verts(me)[v].co;
    co[0] = co[1] = 0.0f;
    co[2] = 1.0f;
  }
  凸集最近头皮面ξlast3(d.psys, d.scalp, d.hair, 0, d.psys->totpart, 0, 0.05f, 1);
  for (auto _ : state)
    凸集最近头皮面ξlast3(d.psys, d.scalp, d.hair, 0, d.psys->totpart, 0, 0.05f, 0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_NearestCoincidentFaces)->Arg(1000)->Unit(benchmark::kMillisecond);

// Root weights over the same dense scalp (19 881 faces, 20 164 vertices) through the export.
static void BM_RootWeightsDenseScalp(benchmark::State& state) {
  NearGroom d(static_cast<int>(state.range(0)), 141);
  d.settings->String("sp权seg", "G");
  for (auto _ : state) 凸毛发权seg(d.scalp, d.hair, d.psys, 2);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RootWeightsDenseScalp)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_Thinning(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  NearGroom d(n, 10);
  const float D = 0.002f;
  const float check = f删除检测距离(0.2f, 20, D);
  for (auto _ : state) benchmark::DoNotOptimize(LBΔ删除相近毛(d.groom(), false, n, check, D).ψb);
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Thinning)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

// The spatial index alone over n points of a dome as the rebuild builds them (the strands'
// roots, every tenth a twin of the one before; the scalp's points), one build per iteration.
static void BM_NearIndexBuild(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
  std::vector<卍Vector> points;
  for (int i = 0; i < n; ++i) {
    const int at = i % 10 == 9 ? i - 1 : i;
    const float x = -0.45f + 0.9f * static_cast<float>(at % side) / static_cast<float>(side);
    const float y = -0.45f + 0.9f * static_cast<float>(at / side) / static_cast<float>(side);
    points.push_back({x, y, std::sqrt(1.0f - x * x - y * y)});
  }
  sl::WorkerSession workers;  // as inside an export
  for (auto _ : state) {
    const 算法::卍点格 grid(points);
    benchmark::DoNotOptimize(grid.Spatial().leaves);
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_NearIndexBuild)->Arg(20000)->Arg(100000)->Unit(benchmark::kMillisecond);
