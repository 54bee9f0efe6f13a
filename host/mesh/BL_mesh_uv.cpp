/*
 * Writes listed corner UVs into a mesh's active UV layer and returns the mesh's full polygon count
 * even when the list covers fewer polygons.
 */
#include "host/mesh/BL_mesh_uv.h"

#include "foundation/string/KTR_string.h"

int32_t SetUV(const LL卍UV& uvs, Mesh* me) {
  if (uvs.empty()) return 1;
  if (!me || !MeshActiveUVs(me)) {
    print("★ SetUV: 没有UV层 (mloopuv 二二 ψ0)\n");
    return 0;
  }
  WriteLoopUVs(me, static_cast<int>(uvs.size()), [&](int i, int k) -> const 卍Vector* {
    const auto& corners = uvs[static_cast<size_t>(i)];
    return k < static_cast<int>(corners.size()) ? &corners[static_cast<size_t>(k)] : nullptr;
  });
  return me->totpoly;
}
