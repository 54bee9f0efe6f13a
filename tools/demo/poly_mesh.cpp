/*
 * Copies the host mesh's flat arrays into per-face lists, checking counts, pointers and index
 * ranges before the reads that depend on them. A failure can leave the output partly filled, so it
 * is usable only after a true result.
 */
#include "tools/demo/poly_mesh.h"

bool ReadHostMesh(const Mesh* me, const char* name, bool withUV, PolyMesh& out,
                  std::string& error) {
  out = PolyMesh{};
  out.name = name;
  if (!me) return error = "no mesh", false;
  if (me->totvert < 0 || me->totloop < 0 || me->totpoly < 0)
    return error = "negative counts", false;
  if ((me->totvert && !me->mvert) || (me->totloop && !me->mloop) || (me->totpoly && !me->mpoly))
    return error = "a counted array is missing", false;
  if (withUV && me->totloop && !me->mloopuv) return error = "no active UV layer", false;

  out.vertices.reserve(me->totvert);
  for (int i = 0; i < me->totvert; ++i)
    out.vertices.push_back({me->mvert[i].co[0], me->mvert[i].co[1], me->mvert[i].co[2]});
  out.faces.resize(me->totpoly);
  if (withUV) out.uvs.resize(me->totpoly);
  for (int j = 0; j < me->totpoly; ++j) {
    const MPoly& p = me->mpoly[j];
    // Subtracting avoids the overflow that loopstart + totloop could cause. With 10 loops, a quad
    // may start at 6 but not at 7.
    if (p.totloop < 3 || p.loopstart < 0 || p.loopstart > me->totloop - p.totloop)
      return error = "polygon " + std::to_string(j) + " has loops outside the loop array", false;
    for (int k = 0; k < p.totloop; ++k) {
      const int loop = p.loopstart + k;
      unsigned v = me->mloop[loop].v;
      // totvert is known to be non-negative here, so the unsigned comparison also catches huge
      // indices before the cast to int.
      if (v >= static_cast<unsigned>(me->totvert))
        return error = "loop " + std::to_string(loop) + " names vertex " + std::to_string(v) +
                       " of " + std::to_string(me->totvert),
               false;
      out.faces[j].push_back(static_cast<int>(v));
      if (withUV) out.uvs[j].push_back({me->mloopuv[loop].uv[0], me->mloopuv[loop].uv[1]});
    }
  }
  return true;
}
