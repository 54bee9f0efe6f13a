// The demo's Blender data, in the 2.93 layout: the scalp object with its hair particle system
// and vertex group, the hair object with its settings group and mesh. Every block is allocated
// at exactly the size Blender gives it (HostArena), so a sanitizer run catches any access past
// a host array.
#pragma once
#include <cstdint>
#include <cstring>
#include <vector>

#include "builders/host_arena.h"
#include "host/blender/BL_DNA.h"
#include "tools/demo/groom.h"

// Custom properties, as Blender's IDP_New would make them.
IDProperty* NewGroupProperty(HostArena& arena, const char* name);
IDProperty* AddIntProperty(HostArena& arena, IDProperty* group, const char* name, int value);
IDProperty* AddFloatProperty(HostArena& arena, IDProperty* group, const char* name, float value);
IDProperty* AddStringProperty(HostArena& arena, IDProperty* group, const char* name,
                              const char* text);
// The member of a group by name, or null.
IDProperty* FindProperty(IDProperty* group, const char* name);
// A float property keeps its value in the bits of data.val.
inline float FloatValue(const IDProperty* p) {
  float f;
  std::memcpy(&f, &p->data.val, sizeof f);
  return f;
}
inline void SetFloatValue(IDProperty* p, float f) { std::memcpy(&p->data.val, &f, sizeof f); }

// A mesh object named `name` (ID names "OB<name>" and "ME<name>") with an empty mesh.
Object* NewMeshObject(HostArena& arena, const char* name);

// Fills the object's empty mesh with the scalp (vertices, derived edges, polygons, loops) and
// adds the vertex group `group` painted with the scalp's hairline weights.
void FillScalp(HostArena& arena, Object* ob, const ScalpGeometry& scalp, const char* group);

// A hair particle system holding one particle per strand, one hair key per strand key, added to
// the scalp object's particle systems.
ParticleSystem* AddHairSystem(HostArena& arena, Object* scalp, const std::vector<Strand>& strands);

// What the script layer does through Blender before filling a mesh: the mesh's vertex, edge,
// loop and polygon arrays and its active UV layer, allocated at exactly these counts.
void SizeMesh(HostArena& arena, Mesh* me, int verts, int edges, int loops, int polys);
