// Scalp cache analyses and the exhaustive near-point searches over a dense scalp.
#include <benchmark/benchmark.h>

#include "builders/mesh_builders.h"
#include "foundation/算法/KTR算法stl.h"
#include "host/mesh/KTR算法罒.h"

// An n x n scalp cap with its cache bound.
struct BoundDome {
  HostArena arena;
  MeshObject m;
  卍Mesh c;
  explicit BoundDome(int n) : m(DomeObject(arena, "Scalp", n, n)) { c.乙(m.ob, false); }
};

static void BM_FaceCentres(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  BoundDome d(n);
  卍Mesh& c = d.c;
  for (auto _ : state) {
    c.centresDone = c.normalsDone = false;
    c.ComputeFaceCentres(true, true);
    benchmark::DoNotOptimize(c.faces.data());
  }
  state.SetItemsProcessed(state.iterations() * n * n);
}
BENCHMARK(BM_FaceCentres)->Arg(50)->Arg(100);

// Four nearest scalp vertices of one strand root, as the weight transfer asks per strand.
static void BM_KNearestMeshPoints(benchmark::State& state) {
  int n = static_cast<int>(state.range(0));
  BoundDome d(n);
  const 卍M4& M = AsM4(&d.m.ob->obmat[0][0]);
  std::vector<int32_t> idx;
  std::vector<float> dist;
  卍Vector R{0.1f, 0.2f, 0.95f};
  for (auto _ : state) benchmark::DoNotOptimize(i最近K点(4, R, d.c, &M, idx, dist, -1, true));
  state.SetItemsProcessed(state.iterations() * (n + 1) * (n + 1));
}
BENCHMARK(BM_KNearestMeshPoints)->Arg(50)->Arg(100);

// Box collection around one point of a 100k-point list.
static void BM_BoxCollection(benchmark::State& state) {
  std::vector<卍Vector> L;
  for (int i = 0; i < 100000; ++i)
    L.push_back({static_cast<float>(i % 317) * 0.01f, static_cast<float>(i % 211) * 0.01f, 0});
  std::vector<int32_t> idx;
  std::vector<float> dist;
  for (auto _ : state)
    benchmark::DoNotOptimize(i框内点(0.05f, {1, 1, 0}, L, nullptr, idx, &dist, -1));
  state.SetItemsProcessed(state.iterations() * 100000);
}
BENCHMARK(BM_BoxCollection);
