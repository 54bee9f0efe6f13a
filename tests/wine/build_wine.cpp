// The whole hair rebuild in the DLL: the same mesh arrays, byte for byte, as on Linux.
#include <cstdio>

#include "builders/build_builders.h"
#include "wine/wine_check.h"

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
