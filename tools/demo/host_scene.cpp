/*
 * Turns the plain groom geometry into Blender structures allocated from a HostArena. The scalp
 * object comes first, since the hair system is attached to it; the hair object starts empty, and
 * SizeMesh gives a mesh its arrays before they are filled.
 */
#include "tools/demo/host_scene.h"

#include "builders/particle_builders.h"

MeshObject AddScalpObject(HostArena& arena, const ScalpGeometry& scalp, const char* group) {
  std::vector<Vert3> verts;
  for (V3 v : scalp.vertices) verts.push_back({v.x, v.y, v.z});
  MeshObject mo = NewMeshObject(arena, "Scalp", verts, scalp.faces);
  mo.ob->id.us = mo.me->id.us = 1;
  for (int j = 0; j < mo.me->totpoly; ++j) mo.me->mpoly[j].flag = ME_SMOOTH;
  std::vector<std::pair<int, float>> weights;
  // The index is kept with the weight because skipping zeros breaks the match between list
  // position and vertex number.
  for (size_t i = 0; i < scalp.hairline.size(); ++i)
    if (scalp.hairline[i] > 0) weights.emplace_back(static_cast<int>(i), scalp.hairline[i]);
  PaintVertexGroup(arena, mo.me, AddVertexGroup(arena, mo.ob, group), weights);
  return mo;
}

MeshObject AddHairObject(HostArena& arena) {
  MeshObject mo = NewMeshObject(arena, "Hair", {}, {});
  mo.ob->id.us = mo.me->id.us = 1;
  return mo;
}

ParticleSystem* AddHairSystem(HostArena& arena, Object* scalp, const std::vector<Strand>& strands) {
  // Sized up front so that particle i belongs to strand i.
  std::vector<StrandKeys> keys(strands.size());
  for (size_t i = 0; i < strands.size(); ++i)
    for (V3 k : strands[i].keys) keys[i].push_back({k.x, k.y, k.z});
  ParticleSystem* psys = NewHairSystem(arena, NewHairSettings(arena, "Hair"), keys);
  AddParticleSystem(scalp, psys);
  return psys;
}

// Replaces the array pointers without copying, so earlier contents are no longer reachable through
// the mesh. UVs are sized by loops because a vertex may need a different UV in each face.
void SizeMesh(HostArena& arena, Mesh* me, int verts, int edges, int loops, int polys) {
  me->mvert = arena.Array<MVert>(verts);
  me->medge = arena.Array<MEdge>(edges);
  me->mloop = arena.Array<MLoop>(loops);
  me->mloopuv = arena.Array<MLoopUV>(loops);
  me->mpoly = arena.Array<MPoly>(polys);
  me->totvert = verts;
  me->totedge = edges;
  me->totloop = loops;
  me->totpoly = polys;
}
