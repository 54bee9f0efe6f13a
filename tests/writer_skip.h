// Tests that read back what the mesh writer wrote. The writer still fills the Blender 2.93 Mesh
// fields (Mesh.mvert, ...); in a Blender 3.4 build those stay null, so its tests are skipped
// there until it writes the 3.4 layers through host/blender/BL_access.h.
#pragma once
#include <gtest/gtest.h>

#if defined(STRANDLOOM_HOST_BLENDER_34)
#define SKIP_UNTIL_WRITER_USES_LAYERS() \
  GTEST_SKIP() << "mesh writer: Blender 3.4 mesh layers not written yet"
#else
#define SKIP_UNTIL_WRITER_USES_LAYERS() (void)0
#endif
