// Grooms of dense particle hair: reading the strands when a groom is created, and measuring
// them, which the script layer asks for on every rebuild.
#include <benchmark/benchmark.h>

#include "builders/mesh_builders.h"
#include "builders/particle_builders.h"
#include "builders/property_builders.h"
#include "exports.h"
#include "hair/凷.h"

namespace {

// n strands of 10 keys each on a small scalp, and a hair object with its settings.
struct DenseGroom {
  HostArena arena;
  PropBuilder props{arena};
  Object* scalp;
  Object* hair;
  ParticleSystem* psys;
  explicit DenseGroom(int n) {
    scalp = DomeObject(arena, "Scalp", 10, 10).ob;
    hair = NewMeshObject(arena, "Hair", {}, {}).ob;
    scalp->id.us = hair->id.us = 1;
    PropGroup& g = props.Group(hair->id, "pp毛发o");
    g.Flag("bp子级", 0);
    g.Float("fp最长毛", 0);
    std::vector<StrandKeys> strands(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i)
      for (int k = 0; k < 10; ++k)
        strands[static_cast<size_t>(i)].push_back({0.001f * static_cast<float>(i),
                                                   0.01f * static_cast<float>(k * k),
                                                   0.1f * static_cast<float>(k)});
    psys = NewHairSystem(arena, NewHairSettings(arena, "Hair"), strands);
  }
};

}  // namespace

static void BM_GroomCreate(benchmark::State& state) {
  DenseGroom d(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    凸凷L发0(d.psys, d.scalp, d.hair, 0);
    benchmark::DoNotOptimize(L卍头发G.data());
    state.PauseTiming();
    凵头发G();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_GroomCreate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);

static void BM_StrandLengths(benchmark::State& state) {
  DenseGroom d(static_cast<int>(state.range(0)));
  凸凷L发0(d.psys, d.scalp, d.hair, 0);
  for (auto _ : state) benchmark::DoNotOptimize(f凸创建粒子毛发1(d.psys, d.scalp, d.hair));
  state.SetItemsProcessed(state.iterations() * state.range(0));
  凵头发G();
}
BENCHMARK(BM_StrandLengths)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
