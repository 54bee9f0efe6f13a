// Smoothing and resampling one strand, the per-strand work of a hair build (dense grooms have
// 100k strands): 贝兹3 through the keys, 集一一段, then 点在线 to the final sample count.
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "foundation/数学/几何/KTR_数学线卍.h"
#include "foundation/数学/几何/KTR_数学贝兹3卍.h"

namespace {
std::vector<卍Vector> Keys(int n) {
  std::vector<卍Vector> keys(n);
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i);
    keys[i] = {0.1f * std::sin(t), 0.1f * std::cos(1.3f * t), 0.25f * t};
  }
  return keys;
}

void BM_SmoothAndResampleStrand(benchmark::State& state) {
  const std::vector<卍Vector> keys = Keys(static_cast<int>(state.range(0)));
  const int steps = 4;
  std::vector<卍Vector> smooth;
  std::vector<卍Vector> samples;
  for (auto _ : state) {
    贝兹3(steps, keys, smooth);
    卍点在线 line;
    line.乙(smooth);
    集一一段(line);
    samples.assign(static_cast<size_t>(state.range(1)), 卍Vector{});
    点在线(line, samples);
    benchmark::DoNotOptimize(samples.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SmoothAndResampleStrand)->Args({5, 16})->Args({12, 40});
}  // namespace
