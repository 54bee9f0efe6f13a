// The whole rebuild of a hair mesh as the script layer plays it, through the exported names of
// the built shared library only.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cinttypes>

#include "builders/build_builders.h"
#include "builders/capture.h"
#include "writer_skip.h"

namespace {

void* gLibrary = nullptr;
void* Lookup(const char* name) { return dlsym(gLibrary, name); }

TEST(BuildEndToEnd, ScalpAndGroomToAFinishedHairMesh) {
  SKIP_UNTIL_WRITER_USES_LAYERS();
  gLibrary = dlopen(STRANDLOOM_SO_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(gLibrary, nullptr) << dlerror();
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
}

}  // namespace
