// The whole rebuild of a hair mesh as the script layer plays it, through the exported names of
// the built shared library only.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cinttypes>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "builders/build_builders.h"
#include "builders/capture.h"

namespace {

void* gLibrary = nullptr;
void* Lookup(const char* name) { return dlsym(gLibrary, name); }

bool Load() {
  if (!gLibrary) gLibrary = dlopen(STRANDLOOM_SO_PATH, RTLD_NOW | RTLD_LOCAL);
  return gLibrary != nullptr;
}

// Sets STRANDLOOM_THREADS while it lives and puts back what was there.
class ThreadsVariable {
 public:
  ThreadsVariable() {
    if (const char* v = std::getenv(kName)) saved_ = v;
  }
  ~ThreadsVariable() {
    if (saved_.empty())
      unsetenv(kName);
    else
      setenv(kName, saved_.c_str(), 1);
  }
  void Set(const char* threads) { setenv(kName, threads, 1); }

 private:
  static constexpr const char* kName = "STRANDLOOM_THREADS";
  std::string saved_;
};

int Occurrences(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

TEST(BuildEndToEnd, ScalpAndGroomToAFinishedHairMesh) {
  ASSERT_TRUE(Load()) << dlerror();
  GroomScene scene(8, 30, 6, true);
  BuildScenarioResult r;
  {
    BoxCapture boxes;
    StdoutCapture out;
    r = RunBuildScenario(scene, &Lookup);
    EXPECT_TRUE(boxes.boxes().empty()) << boxes.boxes()[0].text;
  }
  ASSERT_TRUE(r.resolved);
  EXPECT_EQ(r.maxKeys, 6);
  EXPECT_EQ(r.strands, 30);           // the twin of strand 0 is left out
  EXPECT_EQ(r.columnKinds, 0b11110);  // strips of one to four columns
  EXPECT_GT(r.faces, 0);
  EXPECT_EQ(r.setUV, r.faces);
  EXPECT_TRUE(r.problem.empty()) << r.problem;
  EXPECT_TRUE(r.indicesInRange);
  EXPECT_TRUE(r.loopsContiguous);
  EXPECT_TRUE(r.edgesJoinCorners);
  EXPECT_TRUE(r.everyVertexUsed);
  EXPECT_TRUE(r.uvInColumnBand);
  EXPECT_TRUE(r.smooth);
  printf("mesh hash %016" PRIx64 " (%d vertices, %d edges, %d loops, %d faces)\n", r.hash,
         r.vertices, r.edges, r.loops, r.faces);
  EXPECT_EQ(r.hash, kGroomSceneHash);
  // The same arrays on every host layout and platform.
  for (int a = 0; a < kMeshArrayHashes; ++a)
    EXPECT_EQ(r.arrays[a], kGroomSceneArrays[a])
        << kMeshArrayNames[a] << ": 0x" << std::hex << r.arrays[a];
}

// A rebuild on the groom of the build before (the add-on keeps it between builds) reuses the
// memory of that build's hair mesh: a smaller build after a larger one and a larger after a
// smaller give exactly the bytes a fresh groom gives.
TEST(BuildEndToEnd, AKeptGroomRebuildsTheBytesOfAFreshOne) {
  ASSERT_TRUE(Load()) << dlerror();
  auto clearGrooms = reinterpret_cast<void (*)()>(Lookup("凸灬G"));
  ASSERT_NE(clearGrooms, nullptr);
  std::vector<std::unique_ptr<GroomScene>> scenes;  // all alive to the end (see below)
  auto fresh = [&](int strands) {
    scenes.emplace_back(std::make_unique<GroomScene>(8, 30, 6, true));
    scenes.back()->SetInt("ip毛发数", strands);
    clearGrooms();
    StdoutCapture out;
    return RunBuildScenario(*scenes.back(), &Lookup);
  };
  const BuildScenarioResult fewer = fresh(12);
  const BuildScenarioResult all = fresh(30);
  ASSERT_TRUE(all.resolved);
  EXPECT_EQ(all.hash, kGroomSceneHash);
  GroomScene& kept = *scenes.back();
  for (int strands : {12, 30, 12}) {
    kept.SetInt("ip毛发数", strands);
    StdoutCapture out;
    const BuildScenarioResult again = RunBuildScenario(kept, &Lookup);
    EXPECT_EQ(FirstDifference(strands == 12 ? fewer : all, again), "") << strands << " strands";
  }
}

// Every per-strand pass of the rebuild splits over worker threads on this groom: the thread count
// changes no byte of the results, no console line and no report.
TEST(BuildEndToEnd, SameBytesConsoleAndReportsForAnyThreadCount) {
  ASSERT_TRUE(Load()) << dlerror();
  auto clearGrooms = reinterpret_cast<void (*)()>(Lookup("凸灬G"));
  ASSERT_NE(clearGrooms, nullptr);
  ThreadsVariable threads;
  // Each run gets a scene of its own, all alive to the end, so that no run meets another's
  // addresses in the library's registries.
  std::vector<std::unique_ptr<GroomScene>> scenes;
  std::vector<BuildScenarioResult> results;
  std::vector<std::string> consoles, reports;
  const char* const counts[] = {"1", "2", "8"};
  for (const char* count : counts) {
    threads.Set(count);
    scenes.emplace_back(NewThreadScene(true));
    clearGrooms();
    // The shared library shows its reports on standard error (no box hook reaches into it).
    std::fflush(stderr);
    testing::internal::CaptureStderr();
    StdoutCapture out;
    results.push_back(RunBuildScenario(*scenes.back(), &Lookup));
    consoles.push_back(out.Take());
    reports.push_back(testing::internal::GetCapturedStderr());
    // The emptied strands give one report and one count line, nothing else.
    EXPECT_EQ(Occurrences(reports.back(), "[assertion failure]"), 1) << count << " threads";
    EXPECT_EQ(Occurrences(reports.back(), "pd.hair 二二 ψ0"), 1) << count << " threads";
    EXPECT_EQ(Occurrences(consoles.back(), "★ 3 条毛读不到"), 1) << count << " threads";
  }
  const BuildScenarioResult& one = results[0];
  ASSERT_TRUE(one.resolved);
  EXPECT_TRUE(one.problem.empty()) << one.problem;
  // The emptied strands and the twin are left out.
  EXPECT_EQ(one.strands, kThreadSceneStrands - kThreadSceneEmptied);
  EXPECT_EQ(one.columnKinds, 0b11110);
  printf("%d vertices, %d edges, %d loops, %d faces, %zu console bytes\n", one.vertices, one.edges,
         one.loops, one.faces, consoles[0].size());
  for (size_t i = 1; i < results.size(); ++i) {
    EXPECT_EQ(FirstDifference(one, results[i]), "") << counts[i] << " threads";
    EXPECT_EQ(FirstLineDifference(consoles[0], consoles[i]), "") << counts[i] << " threads";
    EXPECT_EQ(FirstLineDifference(reports[0], reports[i]), "") << counts[i] << " threads";
  }
}

}  // namespace
