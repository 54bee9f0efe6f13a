// The resampling plan and the root weights of dense grooms, which the script layer asks for on
// every rebuild.
#include <benchmark/benchmark.h>

#include "builders/context_builders.h"
#include "builders/mesh_builders.h"
#include "builders/particle_builders.h"
#include "builders/property_builders.h"
#include "exports.h"
#include "hair/凷.h"
#include "host/global/BL_global.h"

namespace {

// n strands of 10 keys each on a dome scalp of 11 x 11 vertices painted with one group, and a
// hair object whose settings ask for 20 segments.
struct DenseGroom {
  HostArena arena;
  PropBuilder props{arena};
  MeshObject scalp;
  Object* hair;
  ParticleSystem* psys;
  explicit DenseGroom(int n, bool smooth) {
    scalp = DomeObject(arena, "Scalp", 10, 10);
    hair = NewMeshObject(arena, "Hair", {}, {}).ob;
    scalp.ob->id.us = hair->id.us = 1;
    const int group = AddVertexGroup(arena, scalp.ob, "G");
    // The dome spans about -0.5 to 0.5 in x, so weights run from about 0 to 1 across it.
    PaintVertexGroup(arena, scalp.me, group, [](int, const Vert3& p) { return p[0] + 0.5f; });
    PropGroup& g = props.Group(hair->id, "pp毛发o");
    g.Int("ip面毛段fac", 20);
    g.Int("ip毛发数", n);
    g.Int("ip曲点分段数", 4);
    g.Int("ip栋数", 2);
    g.Int("ip减栋数", 0);
    g.Int("ip分段增加", 0);
    g.Float("fp最长毛", 0);
    g.String("sp权seg", "G");
    // The plan export recomputes only while a change flag is set; otherwise it would keep the
    // previous plan.
    g.Flag("bp毛数变了", 1);
    // With smoothing, 10 keys at 4 samples per span give (10 - 1) * 4 + 1 = 37 points.
    g.Flag("bp毛段小于分段", smooth ? 1 : 0);
    std::vector<StrandKeys> strands(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      // Roots repeat after 300 * 300 = 90000 strands: strand 90000 lands on strand 0's root.
      const float x = -0.4f + 0.8f * static_cast<float>(i % 300) / 300.0f;
      const float y = -0.4f + 0.8f * static_cast<float>(i / 300 % 300) / 300.0f;
      for (int k = 0; k < 10; ++k)
        strands[static_cast<size_t>(i)].push_back(
            {x, y + 0.01f * static_cast<float>(k * k), 1.0f + 0.1f * static_cast<float>(k)});
    }
    psys = NewHairSystem(arena, NewHairSettings(arena, "Hair"), strands);
    // Must precede the timed exports: with no cached file, the plan export does nothing.
    CacheFileOf(arena, {scalp.ob, hair});
    凸凷L发0(psys, scalp.ob, hair, 0);
    f凸创建粒子毛发1(psys, scalp.ob, hair);
  }
  // The body runs before the members are destroyed, so the grooms go while the arena still holds
  // their host objects.
  ~DenseGroom() {
    凵头发G();
    ResetContextCache();
  }
};

}  // namespace

static void BM_PlanStrands(benchmark::State& state) {
  DenseGroom d(static_cast<int>(state.range(0)), state.range(1) != 0);
  // The final 0 leaves the segment weights out of the plan, although the settings name a group.
  for (auto _ : state) 凸毛发点数面数2(d.scalp.ob, d.hair, d.psys, 0);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_PlanStrands)
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Args({100000, 0})
    ->Unit(benchmark::kMillisecond);

static void BM_RootWeights(benchmark::State& state) {
  DenseGroom d(static_cast<int>(state.range(0)), false);
  // The groom keeps the neighbours found for these roots, so passes after the first reuse them and
  // time mainly the interpolation.
  for (auto _ : state) 凸毛发权seg(d.scalp.ob, d.hair, d.psys, 2);
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_RootWeights)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond);
