#include "builders/build_builders.h"

void SizeMesh(HostArena& arena, Mesh* me, int verts, int edges, int loops, int polys, bool withUV) {
  me->totvert = verts;
  me->totedge = edges;
  me->totloop = loops;
  me->totpoly = polys;
  me->mvert = arena.Array<MVert>(verts);
  me->medge = arena.Array<MEdge>(edges);
  me->mloop = arena.Array<MLoop>(loops);
  me->mpoly = arena.Array<MPoly>(polys);
  me->mloopuv = withUV ? arena.Array<MLoopUV>(loops) : nullptr;
}
