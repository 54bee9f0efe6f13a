// Per-corner texture coordinates written into a mesh's active UV layer.
#pragma once
#include <cstdint>
#include <vector>

#include "foundation/数学/KTR_数学_v.h"
#include "host/blender/BL_access.h"

// The texture coordinates of one corner (MLoopUV.uv).
struct LoopUV {
  float u;
  float v;
  bool operator==(const LoopUV&) const = default;
};

// One entry per polygon, each one vector per corner in loop order: (u, v, unused).
using LL卍UV = std::vector<std::vector<卍Vector>>;

// Writes uvs into me's active UV layer (MLoopUV.uv only; the flags stay). Returns 1 for an
// empty list (nothing written), 0 when me is null or has no active UV layer (nothing written),
// otherwise Mesh.totpoly. Polygons and corners missing from the list, and loops past the mesh's
// loop array, are left as they are.
int32_t SetUV(const LL卍UV& uvs, Mesh* me);

inline void SetLoopUV(MLoopUV& uv, const 卍Vector& v) {
  uv.uv[0] = v.x;
  uv.uv[1] = v.y;
}
inline void SetLoopUV(MLoopUV& uv, const LoopUV& v) {
  uv.uv[0] = v.u;
  uv.uv[1] = v.v;
}

// The write of polygons [begin, end) of me, corner k of polygon i taken from uvOf(i, k) (null
// for a corner it does not have); me's UV layer and polygons must be present.
template <class UVOf>
void WriteLoopUVRange(Mesh* me, int begin, int end, UVOf&& uvOf) {
  MLoopUV* layer = MeshActiveUVs(me);
  const MPoly* polys = MeshPolys(me);
  for (int i = begin; i < end; ++i) {
    const MPoly& p = polys[i];
    for (int k = 0; k < p.totloop; ++k) {
      int loop = p.loopstart + k;
      if (loop < 0 || loop >= me->totloop) break;
      const auto* uv = uvOf(i, k);
      if (!uv) break;
      SetLoopUV(layer[loop], *uv);
    }
  }
}

// The same write with polygon i's corner k taken from uvOf(i, k); shared by the list form and
// the mesh cache. uvOf returns null for a corner it does not have.
template <class UVOf>
void WriteLoopUVs(Mesh* me, int polyCount, UVOf&& uvOf) {
  int totpoly = me->totpoly < polyCount ? me->totpoly : polyCount;
  if (!MeshActiveUVs(me) || !MeshPolys(me)) return;
  WriteLoopUVRange(me, 0, totpoly, uvOf);
}
