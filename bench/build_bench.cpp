// The whole rebuild of a hair mesh, step by step, as the script layer runs it on every slider
// change: generated grooms of 20 keys per strand over a dome scalp of 141 x 141 quads (19881
// faces), cards of one or two columns, with the near-strand thinning on and off.
//
// A case is BM_HairRebuild/<strands>/<columns>/<thinning> (every round on a fresh groom: the
// first build after a file is loaded) or BM_HairRebuildKept/... (every round on the groom of the
// round before: a build after a slider change). It plays the sequence up to three
// times (fewer once a case has spent a minute) and reports the fastest round: each step's
// seconds as a counter, their sum as the case's time (total_s), and the process's peak resident
// size (maxRSS_MB) beside the resident size of the scene alone before the first round
// (scene_MB), and the heap allocations of that round (allocs; operator new calls inside the
// steps, the builders' sizing of the hair mesh in the fill among them). Run one case per process
// for a clean memory figure (scripts/bench.sh does).
//
// Environment:
//   STRANDLOOM_BENCH_STRANDS=<file>  writes the case's strands there first (see WriteStrands),
//                                    for the Blender comparison of scripts/bench.sh
//   STRANDLOOM_BENCH_ROUNDS=<n>      rounds per case (default 3)
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "allocations.h"
#include "builders/build_builders.h"
#include "exports.h"

namespace {

using Clock = std::chrono::steady_clock;

double PeakRssMb() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_maxrss) / 1024.0;
}

// Resident size now, from /proc/self/statm (0 where it cannot be read).
double RssMb() {
  long pages = 0, resident = 0;
  if (FILE* f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2) resident = 0;
    std::fclose(f);
  }
  return static_cast<double>(resident) * 4096.0 / (1024.0 * 1024.0);
}

int EnvInt(const char* name, int fallback) {
  const char* v = std::getenv(name);
  return v && std::atoi(v) > 0 ? std::atoi(v) : fallback;
}

// The strands of the particle system, root to tip, as the library reads them (HairKey.world_co):
// a text line "strandloom-strands 1 <strands> <points>\n", then <strands> little-endian int32 key
// counts, then <points> x 3 little-endian float32 coordinates.
bool WriteStrands(const ParticleSystem* psys, const char* path) {
  std::vector<int32_t> counts;
  std::vector<float> co;
  for (int i = 0; i < psys->totpart; ++i) {
    const ParticleData& pa = psys->particles[i];
    counts.push_back(pa.totkey);
    for (int k = 0; k < pa.totkey; ++k)
      co.insert(co.end(), pa.hair[k].world_co, pa.hair[k].world_co + 3);
  }
  FILE* f = std::fopen(path, "wb");
  if (!f) return false;
  std::fprintf(f, "strandloom-strands 1 %zu %zu\n", counts.size(), co.size() / 3);
  bool ok = std::fwrite(counts.data(), sizeof(int32_t), counts.size(), f) == counts.size() &&
            std::fwrite(co.data(), sizeof(float), co.size(), f) == co.size();
  return std::fclose(f) == 0 && ok;
}

// One round's time per step.
class Steps {
 public:
  template <class F>
  void Run(const char* name, F&& step) {
    const uint64_t a0 = HeapAllocations();
    const auto t0 = Clock::now();
    step();
    const auto t1 = Clock::now();
    allocations_ += HeapAllocations() - a0;
    times_.emplace_back(name, std::chrono::duration<double>(t1 - t0).count());
  }
  double Total() const {
    double total = 0;
    for (const auto& e : times_) total += e.second;
    return total;
  }
  void Report(benchmark::State& state) const {
    for (const auto& e : times_) state.counters[e.first] = e.second;
    state.counters["total_s"] = Total();
    state.counters["allocs"] = static_cast<double>(allocations_);
  }

 private:
  std::vector<std::pair<const char*, double>> times_;
  uint64_t allocations_ = 0;
};

// Gives every strand the column weight that picks `columns` columns (a fraction in the middle of
// its band of the weight table).
void PaintColumns(GroomScene& scene, int columns) {
  const float weight = (float(columns) - 0.5f) / 4.0f;
  PaintVertexGroup(scene.b.arena, static_cast<Mesh*>(scene.scalp->data), 0,
                   [weight](int, const Vert3&) { return weight; });
}

// Hands the hair mesh's arrays back to the arena, as Blender frees them when the script layer
// sizes the mesh anew, so that rounds do not pile up meshes.
void FreeHairMesh(GroomScene& scene) {
  Mesh* me = scene.HairMesh();
  for (void* p :
       {static_cast<void*>(me->mvert), static_cast<void*>(me->medge), static_cast<void*>(me->mloop),
        static_cast<void*>(me->mpoly), static_cast<void*>(me->mloopuv)})
    if (p) scene.b.arena.Free(p);
  SizeMesh(scene.b.arena, me, 0, 0, 0, 0, false);
}

// One rebuild; with kept the groom of the round before stays (as the add-on keeps it between
// builds), otherwise the registry is emptied first (the first build after loading a file).
Steps Rebuild(GroomScene& scene, int32_t counts[4], bool kept) {
  Steps steps;
  ParticleSystem* psys = scene.psys;
  std::vector<int32_t> roots(size_t(scene.strands) * 5), tips(roots.size()), rings0(roots.size()),
      rings1(roots.size());
  int32_t* rings[2] = {rings0.data(), rings1.data()};
  int32_t &v = counts[0], &e = counts[1], &l = counts[2], &f = counts[3];
  if (!kept) 凸灬G();
  FreeHairMesh(scene);
  SetMain(scene.b.C);
  steps.Run("1_groom", [&] { 凸凷L发0(psys, scene.scalp, scene.hair, 0); });
  steps.Run("2_lengths", [&] { f凸创建粒子毛发1(psys, scene.scalp, scene.hair); });
  steps.Run("3_nearest", [&] {
    凸集最近头皮面ξlast3(psys, scene.scalp, scene.hair, 0, scene.strands, 0, 0.02f, 1);
  });
  steps.Run("4_weights", [&] { 凸毛发权栋数(scene.scalp, scene.hair, psys, 2); });
  steps.Run("5_maxKeys", [&] { scene.SetInt("ip毛点数Max", i凸毛点数Max(scene.scalp, psys, 0)); });
  steps.Run("6_plan", [&] { 凸毛发点数面数2(scene.scalp, scene.hair, psys, 0); });
  steps.Run("7_build", [&] {
    凸凸毛发构建点面4(nullptr, nullptr, psys, nullptr, nullptr, 1, roots.data(), tips.data(), rings,
                      &v, &e, &l, &f);
  });
  steps.Run("8_fill", [&] {
    SizeMesh(scene.b.arena, scene.HairMesh(), v, e, l, f, true);
    凸重属性网hair(psys, 1);
  });
  steps.Run("9_uv", [&] { benchmark::DoNotOptimize(凸SetUVhair(psys)); });
  return steps;
}

void HairRebuild(benchmark::State& state, bool kept) {
  const int strands = static_cast<int>(state.range(0));
  const int columns = static_cast<int>(state.range(1));
  const bool thinning = state.range(2) != 0;
  GroomScene scene(141, strands, 20, thinning);
  PaintColumns(scene, columns);
  if (const char* path = std::getenv("STRANDLOOM_BENCH_STRANDS"); path && *path)
    if (!WriteStrands(scene.psys, path)) state.SkipWithError("cannot write the strands file");
  const double sceneMb = RssMb();
  const int rounds = EnvInt("STRANDLOOM_BENCH_ROUNDS", 3);
  int32_t counts[4] = {};
  if (kept) Rebuild(scene, counts, false);  // the groom the measured rounds keep
  for (auto _ : state) {
    Steps best;
    double spent = 0;
    int done = 0;
    while (done < rounds && (done == 0 || spent < 60.0)) {
      Steps steps = Rebuild(scene, counts, kept);
      spent += steps.Total();
      if (done++ == 0 || steps.Total() < best.Total()) best = steps;
    }
    state.SetIterationTime(best.Total());
    best.Report(state);
    state.counters["rounds"] = done;
  }
  state.counters["vertices"] = counts[0];
  state.counters["faces"] = counts[3];
  state.counters["scene_MB"] = sceneMb;
  state.counters["maxRSS_MB"] = PeakRssMb();
}

}  // namespace

// Arguments: strands, columns, thinning.
static void HairRebuildCases(benchmark::internal::Benchmark* b) {
  b->ArgsProduct({{1000, 10000, 100000}, {1, 2}, {0, 1}})
      ->Iterations(1)
      ->UseManualTime()
      ->Unit(benchmark::kMillisecond);
}
static void BM_HairRebuild(benchmark::State& state) { HairRebuild(state, false); }
BENCHMARK(BM_HairRebuild)->Apply(HairRebuildCases);
// The same sequence on the groom of the round before (a rebuild after a slider change: the add-on
// keeps the groom between builds): what the groom keeps (its face index, its whole-scalp weight
// search, its hair mesh) is used again where its inputs are unchanged.
static void BM_HairRebuildKept(benchmark::State& state) { HairRebuild(state, true); }
BENCHMARK(BM_HairRebuildKept)->Apply(HairRebuildCases);
