// The per-strand search passes on worker threads in the DLL: a groom of a few thousand strands
// (nearest faces, column weights, thinning) rebuilt with 1, 2 and 8 threads gives the same mesh.
#include <cstdio>
#include <cstdlib>

#include "builders/build_builders.h"
#include "wine/wine_check.h"

WINE_CASE(ThreadCountLeavesTheDenseRebuildAsItIs) {
#if defined(STRANDLOOM_HOST_BLENDER_34)
  std::printf("skipped: mesh writer, Blender 3.4 mesh layers not written yet\n");
  return;
#endif
  uint64_t hashes[3] = {};
  const char* counts[] = {"STRANDLOOM_THREADS=1", "STRANDLOOM_THREADS=2", "STRANDLOOM_THREADS=8"};
  for (int i = 0; i < 3; ++i) {
    _putenv(counts[i]);  // the DLL reads the variable from the same C runtime on every call
    // The DLL's context cache and grooms outlive the case: the scene is kept for the program's
    // life.
    GroomScene& scene = *new GroomScene(24, 3000, 8, true);
    const BuildScenarioResult r = RunBuildScenario(scene, &Export);
    WINE_CHECK(r.resolved && r.problem.empty());
    hashes[i] = r.hash;
  }
  _putenv("STRANDLOOM_THREADS=");
  WINE_CHECK(hashes[0] == hashes[1]);
  WINE_CHECK(hashes[0] == hashes[2]);
}
