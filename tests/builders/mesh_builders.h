// Host-data builders for meshes and mesh objects: vertices, edges, polygons, loops, a UV layer,
// vertex groups with their deform weights, and shape keys.
//
// Every block comes from a HostArena at exactly the size Blender allocates for it: objects at
// kObjectAllocSize, meshes at kMeshAllocSize, and every array exactly as long as its count, so
// the sanitizer build catches a read or write past any of them.
#pragma once
#include <array>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

#include "builders/host_arena.h"
#include "builders/mesh_layers.h"

using Vert3 = std::array<float, 3>;
using PolyList = std::vector<std::vector<int>>;

struct MeshObject {
  Object* ob = nullptr;
  Mesh* me = nullptr;
};

// A mesh with these vertices and polygons (corners in winding order). Edges are derived from
// the polygons (consecutive corners, numbered in order of first appearance) and every loop
// names its vertex and the edge to the next corner.
Mesh* NewMesh(HostArena& arena, const char* name, const std::vector<Vert3>& verts,
              const PolyList& polys);

// An object of the given type and data ("OB" + name), world matrix the identity.
Object* NewObject(HostArena& arena, const char* name, short type, void* data);
// While set, every object NewObject makes is also listed in this file's Main.objects, as the
// host lists every object it hands out (the hair tests give their objects a file this way).
extern Main* gNewObjectFile;

// A mesh object around a new mesh of the same name.
MeshObject NewMeshObject(HostArena& arena, const char* name, const std::vector<Vert3>& verts,
                         const PolyList& polys);

// The unit quad (0,0,0) (1,0,0) (1,1,0) (0,1,0), one polygon 0 1 2 3, facing +Z.
MeshObject QuadObject(HostArena& arena, const char* name = "Quad");
// A cube of the given half size around the origin: 8 vertices, 6 outward-facing quads.
MeshObject CubeObject(HostArena& arena, const char* name = "Cube", float half = 1.0f);
// A flat nx x ny grid of quads on z = 0, size x size, centred on the origin. Vertex (i, j) is
// j * (nx + 1) + i; polygon (i, j) is j * nx + i, facing +Z.
MeshObject GridObject(HostArena& arena, const char* name, int nx, int ny, float size = 2.0f);
// The same grid lifted onto a sphere of the given radius around (0, 0, 0) (a scalp cap):
// z = sqrt(radius^2 - x^2 - y^2), so every polygon faces outwards. size must stay below
// 2 * radius / sqrt(2).
MeshObject DomeObject(HostArena& arena, const char* name, int nx, int ny, float radius = 1.0f,
                      float size = 1.0f);

// World matrix helpers (Object.obmat, four axis rows, the last the translation).
void SetIdentity(Object* ob);
void SetTranslation(Object* ob, float x, float y, float z);
// Rotation about X by the angle (radians), keeping the translation.
void SetRotationX(Object* ob, float radians);

// The active UV layer: one MLoopUV per loop, all zero.
MLoopUV* AddUVLayer(HostArena& arena, Mesh* me);

// Appends a vertex group to ob's list; returns its index.
int AddVertexGroup(HostArena& arena, Object* ob, const char* name);
// Gives the vertices their weight in the group (replacing an existing entry); creates the deform
// verts when the mesh has none. Each vertex's weight array is reallocated to exactly its count.
void PaintVertexGroup(HostArena& arena, Mesh* me, int group,
                      const std::vector<std::pair<int, float>>& weights);
// Paints every vertex with weightOf(index, position); a negative result leaves it out.
void PaintVertexGroup(HostArena& arena, Mesh* me, int group,
                      const std::function<float(int, const Vert3&)>& weightOf);

// Shape keys on the mesh: one block per name, each holding a copy of the vertex positions; the
// first is the basis (Key.refkey) and the active one (Object.shapenr = 1).
Key* AddShapeKeys(HostArena& arena, Object* ob, Mesh* me, std::initializer_list<const char*> names);
// Block number index of the mesh's key, or null.
KeyBlock* ShapeKeyBlock(Mesh* me, int index);

// A curve object whose Curve carries the key (null for none).
Object* NewCurveObject(HostArena& arena, const char* name, Key* key);

// Stands in for the host reallocating a mesh's vertex array to n vertices: the old array is
// freed, the new one keeps the common prefix. Mesh.totvert becomes n.
void ReallocVerts(HostArena& arena, Mesh* me, int n);
