// Segmentation of a dense groom into strips: the step of every hair build that emits the
// vertices, faces and texture records; and the build steps of a whole rebuild after the scalp
// searches.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <vector>

#include "builders/build_builders.h"
#include "builders/mesh_builders.h"
#include "builders/property_builders.h"
#include "exports.h"
#include "hair/凷.h"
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
    groom.L卍毛.Resize<&卍毛::samples>([](size_t) { return size_t{20}; });
    groom.L卍毛.Resize<&卍毛::pointSides>([](size_t) { return size_t{10}; });
    for (int i = 0; i < n; ++i) {
      卍毛& s = groom.L卍毛[static_cast<size_t>(i)];
      const float x = 0.001f * static_cast<float>(i);
      for (size_t k = 0; k < 20; ++k) {
        const float t = 0.05f * static_cast<float>(k);
        s.samples[k] = {x, 0.1f * t * t, t};
      }
      std::fill(s.pointSides.begin(), s.pointSides.end(), 卍Vector{1, 0, 0});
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

namespace {

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

}  // namespace

// The steps of a rebuild that follow the scalp searches, through the exports: plan, build, fill
// and UVs, on the generated groom of the whole-rebuild benchmark (20 keys per strand) with side
// directions set directly and no column weight, so that the nearest-face and weight searches
// stay out of the figures. Each step's time is a counter; maxRSS_MB is the process's peak (run
// one size per process for a clean figure).
// Arguments: strands, columns.
static void BM_HairBuildSteps(benchmark::State& state) {
  GroomScene scene(141, static_cast<int>(state.range(0)), 20, false);
  scene.settings->Remove(scene.settings->Find("sp权栋"));
  scene.settings->String("sp权栋", "");
  scene.SetInt("ip栋数", static_cast<int>(state.range(1)));
  state.counters["sceneRSS_MB"] = PeakRssMb();
  std::vector<std::pair<const char*, double>> times;
  auto timed = [&](const char* name, auto&& step) {
    const auto t0 = std::chrono::steady_clock::now();
    step();
    const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    for (auto& e : times)
      if (e.first == name) return void(e.second += s);
    times.emplace_back(name, s);
  };
  int32_t v = 0, e = 0, l = 0, f = 0;
  for (auto _ : state) {
    state.PauseTiming();
    ParticleSystem* psys = scene.psys;
    std::vector<int32_t> roots(size_t(scene.strands) * 5), tips(roots.size()), rings0(roots.size()),
        rings1(roots.size());
    int32_t* rings[2] = {rings0.data(), rings1.data()};
    凸灬G();
    SetMain(scene.b.C);
    凸凷L发0(psys, scene.scalp, scene.hair, 0);
    f凸创建粒子毛发1(psys, scene.scalp, scene.hair);
    卍毛列& strands = *ψ头发罒(psys)->activeStrands();
    strands.Resize<&卍毛::pointSides>([&](size_t i) { return strands[i].points.size(); });
    for (卍毛& s : strands) {
      std::fill(s.pointSides.begin(), s.pointSides.end(), 卍Vector{1, 0, 0});
      s.nearFace = 0;
    }
    scene.SetInt("ip毛点数Max", i凸毛点数Max(scene.scalp, psys, 0));
    state.counters["setupRSS_MB"] = PeakRssMb();
    state.ResumeTiming();
    timed("6_plan", [&] { 凸毛发点数面数2(scene.scalp, scene.hair, psys, 0); });
    std::fprintf(stderr, "after plan %.0f MB\n", PeakRssMb());
    timed("7_build", [&] {
      凸凸毛发构建点面4(nullptr, nullptr, psys, nullptr, nullptr, 1, roots.data(), tips.data(),
                        rings, &v, &e, &l, &f);
    });
    std::fprintf(stderr, "after build %.0f MB\n", PeakRssMb());
    {
      long pages = 0, res = 0;
      FILE* fp = std::fopen("/proc/self/statm", "r");
      if (fp && std::fscanf(fp, "%ld %ld", &pages, &res) == 2)
        state.counters["afterBuildRSS_MB"] = res * 4 / 1024.0;
      if (fp) std::fclose(fp);
    }
    timed("8_fill", [&] {
      SizeMesh(scene.b.arena, scene.HairMesh(), v, e, l, f, true);
      凸重属性网hair(psys, 1);
    });
    timed("9_uv", [&] { benchmark::DoNotOptimize(凸SetUVhair(psys)); });
    std::fprintf(stderr, "after uv %.0f MB\n", PeakRssMb());
  }
  for (const auto& t : times)
    state.counters[t.first] = benchmark::Counter(t.second, benchmark::Counter::kAvgIterations);
  state.counters["faces"] = f;
  state.counters["maxRSS_MB"] = PeakRssMb();
  凸灬G();
}
BENCHMARK(BM_HairBuildSteps)
    ->Args({10000, 1})
    ->Args({10000, 2})
    ->Args({100000, 1})
    ->Args({100000, 2})
    ->Iterations(1)
    ->Unit(benchmark::kMillisecond);
