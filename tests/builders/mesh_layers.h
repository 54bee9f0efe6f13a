// The mesh arrays of a test mesh as the host keeps them: the Mesh fields in Blender 2.93, the
// CustomData layers of vdata/edata/pdata/ldata in Blender 3.4 (whose Mesh fields stay null).
// Tests reach the arrays only through these, so one test serves both layouts.
//
// The lookups here are the builders' own (3.4: through CustomData.typemap, as Blender finds a
// layer), independent of the library's.
#pragma once
#include <cstdint>

#include "builders/host_arena.h"

// A zeroed Mesh of Blender's size with its CustomData emptied as Blender does (no layers, every
// typemap entry -1).
Mesh* NewEmptyMesh(HostArena& arena);

enum class MeshArray { kVerts, kEdges, kPolys, kLoops, kDeformVerts, kUVs };

// The array, or null when the mesh has none.
MVert* Verts(const Mesh* me);
MEdge* Edges(const Mesh* me);
MPoly* Polys(const Mesh* me);
MLoop* Loops(const Mesh* me);
MDeformVert* DeformVerts(const Mesh* me);
MLoopUV* UVs(const Mesh* me);  // the active UV map

// The address of the array's pointer (the Mesh field, or the 3.4 layer's data), or null when a
// 3.4 mesh has no such layer.
void** ArraySlot(Mesh* me, MeshArray which);

// Gives the mesh array `which` exactly n zeroed elements (3.4: adding the layer when missing,
// as Blender does: layers kept in type order, the layer list grown five entries at a time).
void* SetArray(HostArena& arena, Mesh* me, MeshArray which, int n);
// Takes the array away: the field becomes null (2.93), the layer is removed (3.4).
void RemoveArray(Mesh* me, MeshArray which);

// The int attribute "material_index" of the polygons (3.4), one zeroed entry per polygon; null
// in 2.93, whose material slot is MPoly.mat_nr.
int32_t* AddMaterialIndex(HostArena& arena, Mesh* me);
// A polygon's material slot as the host keeps it.
int MaterialOf(const Mesh* me, int poly);

// The vertex group list of a mesh object: Object.defbase (2.93) or Mesh.vertex_group_names.
ListBase& VertexGroupList(Object* ob);
