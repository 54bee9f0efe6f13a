// The one way in to host data that differs between the Blender layouts the library is built for
// (see BL_DNA.h). Everything else of the host is read through the declared structures directly.
//
// Mesh arrays: Blender 2.93 keeps them in Mesh.mvert/medge/mpoly/mloop/dvert and the active UV
// map in Mesh.mloopuv. Blender 3.4 leaves those fields null while it runs and keeps the arrays
// as CustomData layers (vdata, edata, pdata, ldata), found by layer type; the UV map is the
// active MLoopUV layer of ldata. Every accessor returns null when the mesh is null, its count is
// not positive or the host has no such array; an array returned holds the mesh's current count
// of elements. With a caller name, a missing 3.4 layer of a non-empty mesh prints one line.
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/blender/BL_DNA.h"

MVert* MeshVerts(const Mesh* me, const char* caller = nullptr);
MEdge* MeshEdges(const Mesh* me, const char* caller = nullptr);
MPoly* MeshPolys(const Mesh* me, const char* caller = nullptr);
MLoop* MeshLoops(const Mesh* me, const char* caller = nullptr);
// Vertex weights (one MDeformVert per vertex); null when no vertex has a weight yet.
MDeformVert* MeshDeformVerts(const Mesh* me);
// The active UV map, one MLoopUV per loop.
MLoopUV* MeshActiveUVs(const Mesh* me, const char* caller = nullptr);

// The material slot of every polygon: MPoly.mat_nr in 2.93; in 3.4 the int attribute
// "material_index" of pdata, which the script layer creates before a build. Without it (3.4)
// Present() is false, Set does nothing and Get gives 0; the caller reports that once.
class PolyMaterials {
 public:
  explicit PolyMaterials(Mesh* me);
  bool Present() const { return count_ > 0; }
  int16_t Get(int poly) const;
  void Set(int poly, int16_t slot) const;

 private:
  MPoly* polys_ = nullptr;    // 2.93
  int32_t* index_ = nullptr;  // 3.4
  int count_ = 0;
};

// The vertex groups of a mesh object as a list of bDeformGroup (the position is the group
// index): Object.defbase in 2.93, the object's Mesh.vertex_group_names in 3.4. Null when ob is
// null or (3.4) has no mesh data.
const ListBase* VertexGroupNames(const Object* ob);

// An object's restriction bits as 2.93 keeps them in Object.restrictflag (a signed char). 3.4's
// visibility_flag (a short, declared under the old name) also holds the Cycles ray visibility,
// holdout and shadow catcher bits (8 ... 1024), which are left out here.
int ObjectRestrictFlags(const Object& ob);

// The records of a property array (IDP_IDPARRAY) are whole IDProperty structs, 128 bytes apart
// in 2.93 and 136 in 3.4.
constexpr std::size_t kIDPropertyRecordStride = sizeof(IDProperty);

// The window position of an event, and its modifier keys as KeyModifier bits.
enum KeyModifier : int { kModShift = 1, kModCtrl = 2, kModAlt = 4, kModOSKey = 8 };
int EventX(const wmEvent& e);
int EventY(const wmEvent& e);
int EventModifiers(const wmEvent& e);

#if defined(STRANDLOOM_HOST_BLENDER_34)
// The n-th layer of the given type in data (n = 0 the first), or null.
CustomDataLayer* FindLayer(const CustomData& data, int type, int n = 0);
// The active layer of the given type, or null.
CustomDataLayer* FindActiveLayer(const CustomData& data, int type);
// The first layer of the given type and name, or null.
CustomDataLayer* FindNamedLayer(const CustomData& data, int type, const char* name);
#endif
