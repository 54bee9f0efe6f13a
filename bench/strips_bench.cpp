// Segmentation of a dense groom into strips: the step of every hair build that emits the
// vertices, faces and texture records.
#include <benchmark/benchmark.h>

#include "builders/mesh_builders.h"
#include "builders/property_builders.h"
#include "hair/分段.h"

namespace {

// n planned strands of 20 samples and the given column count, with a hair object's settings.
struct PlannedGroom {
  HostArena arena;
  PropBuilder props{arena};
  卍头发 groom;
  PlannedGroom(int n, int columns, float bow) {
    Object* hair = NewMeshObject(arena, "Hair", {}, {}).ob;
    PropGroup& g = props.Group(hair->id, "pp毛发o");
    for (const char* name : {"fp根宽", "fp中宽", "fp尾宽"}) g.Float(name, 0.01f);
    g.Float("fp宽指数", 1.5f);
    g.Float("fp宽因子", 1.0f);
    g.Float("fp自动宽因子", 0.0f);
    g.Float("fp根延长", 0.002f);
    g.Float("fp弓因子", bow);
    g.Float("fpUV缩放因子", 1.0f);
    g.Flag("bp自动弓方向", 1);
    g.Flag("bp随机方向", 0);
    groom.o发 = hair;
    groom.active = 卍激活毛::kParents;
    groom.L卍毛.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) {
      卍毛& s = groom.L卍毛[static_cast<size_t>(i)];
      const float x = 0.001f * static_cast<float>(i);
      for (int k = 0; k < 20; ++k) {
        const float t = 0.05f * static_cast<float>(k);
        s.samples.push_back({x, 0.1f * t * t, t});
      }
      s.pointSides.assign(10, {1, 0, 0});
      s.columns = columns;
    }
    groom.triangleFlags.Init(n, true);
    groom.deleteMask.Init(n, true);
  }
};

}  // namespace

// Arguments: strands, columns.
static void BM_Segmentation(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  PlannedGroom p(n, static_cast<int>(state.range(1)), 0.5f);
  for (auto _ : state) {
    卍分段L out;
    benchmark::DoNotOptimize(Δfor分段(p.groom, n, 20, false, true, true, true, out));
    benchmark::DoNotOptimize(out.points.data());
  }
  state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_Segmentation)
    ->Args({1000, 2})
    ->Args({10000, 2})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Args({100000, 4})
    ->Unit(benchmark::kMillisecond);
