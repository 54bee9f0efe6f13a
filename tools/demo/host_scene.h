// The demo's Blender data, in the 2.93 layout: the scalp object with its hair particle system
// and vertex group, and the hair object whose mesh receives the cards. Built with the project's
// host-data builders, every block at exactly the size Blender gives it, so a sanitizer run
// catches any access past a host array.
#pragma once
#include <vector>

#include "builders/mesh_builders.h"
#include "tools/demo/groom.h"

// The scalp as a mesh object in use (one user), with the vertex group `group` painted with the
// scalp's hairline weights (vertices of weight 0 carry no entry).
MeshObject AddScalpObject(HostArena& arena, const ScalpGeometry& scalp, const char* group);

// The hair object in use, with an empty mesh.
MeshObject AddHairObject(HostArena& arena);

// A hair particle system holding one particle per strand, one hair key per strand key, added to
// the scalp object's particle systems.
ParticleSystem* AddHairSystem(HostArena& arena, Object* scalp, const std::vector<Strand>& strands);

// What the script layer does through Blender before filling a mesh: the mesh's vertex, edge,
// loop and polygon arrays and its active UV layer, allocated at exactly these counts.
void SizeMesh(HostArena& arena, Mesh* me, int verts, int edges, int loops, int polys);
