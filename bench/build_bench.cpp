// The whole rebuild of a hair mesh, step by step, as the script layer runs it on every slider
// change: generated grooms of 20 keys per strand over a dome scalp of 141 x 141 quads (19881
// faces), with the near-strand thinning on and off. Each step's time is a counter (seconds per
// rebuild); maxRSS_MB is the process's peak resident size so far (run one size per process for
// a clean figure).
//
// The dense case runs for minutes (the nearest-face and thinning searches are exhaustive):
//   strandloom_bench --benchmark_filter=BM_HairRebuild/       1k and 10k strands
//   strandloom_bench --benchmark_filter=BM_HairRebuildDense   100k strands
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <vector>

#include "builders/build_builders.h"
#include "exports.h"

namespace {

using Clock = std::chrono::steady_clock;

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Times one step into its counter.
class Steps {
 public:
  template <class F>
  void Run(const char* name, F&& step) {
    const auto t0 = Clock::now();
    step();
    const double s = std::chrono::duration<double>(Clock::now() - t0).count();
    total_ += s;
    for (auto& e : times_)
      if (e.first == name) {
        e.second += s;
        return;
      }
    times_.emplace_back(name, s);
  }
  double total() const { return total_; }
  void Report(benchmark::State& state) const {
    for (const auto& e : times_)
      state.counters[e.first] = benchmark::Counter(e.second, benchmark::Counter::kAvgIterations);
  }

 private:
  std::vector<std::pair<const char*, double>> times_;
  double total_ = 0;
};

void HairRebuild(benchmark::State& state) {
  const int strands = static_cast<int>(state.range(0));
  const bool thinning = state.range(1) != 0;
  GroomScene scene(141, strands, 20, thinning);
  Steps steps;
  int32_t v = 0, e = 0, l = 0, f = 0;
  for (auto _ : state) {
    const double before = steps.total();
    ParticleSystem* psys = scene.psys;
    std::vector<int32_t> roots(size_t(scene.strands) * 5), tips(roots.size()), rings0(roots.size()),
        rings1(roots.size());
    int32_t* rings[2] = {rings0.data(), rings1.data()};
    凸灬G();
    SetMain(scene.b.C);
    steps.Run("1_groom", [&] { 凸凷L发0(psys, scene.scalp, scene.hair, 0); });
    steps.Run("2_lengths", [&] { f凸创建粒子毛发1(psys, scene.scalp, scene.hair); });
    steps.Run("3_nearest", [&] {
      凸集最近头皮面ξlast3(psys, scene.scalp, scene.hair, 0, scene.strands, 0, 0.02f, 1);
    });
    steps.Run("4_weights", [&] { 凸毛发权栋数(scene.scalp, scene.hair, psys, 2); });
    steps.Run("5_maxPoints",
              [&] { scene.SetInt("ip毛点数Max", i凸毛点数Max(scene.scalp, psys, 0)); });
    steps.Run("6_plan", [&] { 凸毛发点数面数2(scene.scalp, scene.hair, psys, 0); });
    steps.Run("7_build", [&] {
      凸凸毛发构建点面4(nullptr, nullptr, psys, nullptr, nullptr, 1, roots.data(), tips.data(),
                        rings, &v, &e, &l, &f);
    });
    steps.Run("8_fill", [&] {
      SizeMesh(scene.b.arena, scene.HairMesh(), v, e, l, f, true);
      凸重属性网hair(psys, 1);
    });
    steps.Run("9_uv", [&] { benchmark::DoNotOptimize(凸SetUVhair(psys)); });
    state.SetIterationTime(steps.total() - before);
  }
  steps.Report(state);
  state.counters["vertices"] = v;
  state.counters["faces"] = f;
  state.counters["maxRSS_MB"] = PeakRssMb();
}

}  // namespace

// Arguments: strands, thinning.
static void BM_HairRebuild(benchmark::State& state) { HairRebuild(state); }
BENCHMARK(BM_HairRebuild)
    ->Args({1000, 0})
    ->Args({1000, 1})
    ->Args({10000, 0})
    ->Args({10000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

static void BM_HairRebuildDense(benchmark::State& state) { HairRebuild(state); }
BENCHMARK(BM_HairRebuildDense)
    ->Args({100000, 0})
    ->Args({100000, 1})
    ->Iterations(1)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
