// The whole hair rebuild in the DLL: the same mesh arrays, byte for byte, as on Linux, for any
// thread count.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "builders/build_builders.h"
#include "wine/wine_check.h"

namespace {

// Sends standard output (the program's and the DLL's: they share one C runtime) to a file
// while it lives; Take() puts it back and returns what was written.
class ConsoleCapture {
 public:
  ConsoleCapture() {
    std::fflush(stdout);
    file_ = std::fopen("console_capture.tmp", "w+b");
    saved_ = _dup(_fileno(stdout));
    if (file_ && saved_ >= 0) _dup2(_fileno(file_), _fileno(stdout));
  }
  ~ConsoleCapture() { Take(); }
  std::string Take() {
    std::string text;
    if (!file_) return text;
    std::fflush(stdout);
    if (saved_ >= 0) {
      _dup2(saved_, _fileno(stdout));
      _close(saved_);
    }
    std::rewind(file_);
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, file_)) > 0;) text.append(buffer, n);
    std::fclose(file_);
    std::remove("console_capture.tmp");
    file_ = nullptr;
    return text;
  }

 private:
  FILE* file_ = nullptr;
  int saved_ = -1;
};

// Sets STRANDLOOM_THREADS in the C runtime's environment, which the DLL reads on every call.
void SetThreads(const char* count) {
  const std::string assignment = std::string("STRANDLOOM_THREADS=") + count;
  _putenv(assignment.c_str());
}

}  // namespace

WINE_CASE(HairRebuildGivesTheLinuxMesh) {
#if defined(STRANDLOOM_HOST_BLENDER_34)
  // The mesh writer still fills the 2.93 Mesh fields; skipped until it writes the 3.4 layers.
  std::printf("skipped: mesh writer, Blender 3.4 mesh layers not written yet\n");
  return;
#endif
  // The DLL's context cache and grooms outlive the case: the scene is kept for the program's life.
  GroomScene& scene = *new GroomScene(8, 30, 6, true);
  const BuildScenarioResult r = RunBuildScenario(scene, &Export);
  WINE_CHECK(r.resolved);
  WINE_CHECK(r.maxKeys == 6);
  WINE_CHECK(r.strands == 30);
  WINE_CHECK(r.columnKinds == 0b11110);
  WINE_CHECK(r.setUV == r.faces);
  WINE_CHECK(r.problem.empty());
  std::printf("mesh hash %016llx (%d vertices, %d edges, %d loops, %d faces)\n",
              static_cast<unsigned long long>(r.hash), r.vertices, r.edges, r.loops, r.faces);
  WINE_CHECK(r.hash == kGroomSceneHash);
}

WINE_CASE(HairRebuildSameForAnyThreadCount) {
#if defined(STRANDLOOM_HOST_BLENDER_34)
  std::printf("skipped: mesh writer, Blender 3.4 mesh layers not written yet\n");
  return;
#endif
  auto clearGrooms = Fn<void()>("凸灬G");
  WINE_CHECK(clearGrooms != nullptr);
  if (!clearGrooms) return;
  BuildScenarioResult results[3];
  std::string consoles[3];
  const char* counts[3] = {"1", "2", "8"};
  for (int i = 0; i < 3; ++i) {
    SetThreads(counts[i]);
    // Kept for the program's life, like the scene above; a scene per run, so that no run meets
    // another's addresses. No emptied strands: their reports would be modal boxes here.
    GroomScene& scene = *NewThreadScene(false);
    clearGrooms();
    ConsoleCapture out;
    results[i] = RunBuildScenario(scene, &Export);
    consoles[i] = out.Take();
  }
  _putenv("STRANDLOOM_THREADS=");
  WINE_CHECK(results[0].resolved);
  WINE_CHECK(results[0].problem.empty());
  WINE_CHECK(results[0].strands == kThreadSceneStrands);
  WINE_CHECK(!consoles[0].empty());
  for (int i = 1; i < 3; ++i) {
    const std::string bytes = FirstDifference(results[0], results[i]);
    const std::string lines = FirstLineDifference(consoles[0], consoles[i]);
    if (!bytes.empty() || !lines.empty())
      std::printf("%s threads: %s %s\n", counts[i], bytes.c_str(), lines.c_str());
    WINE_CHECK(bytes.empty());
    WINE_CHECK(lines.empty());
  }
}
