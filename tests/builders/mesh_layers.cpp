/*
 * Hides where a mesh keeps its arrays, so that the builders and tests can be written once for both
 * host layouts. One branch stores them as typed CustomData layers, the other as plain pointers in
 * Mesh; both define the same functions, and the typed accessors at the end rest on ArraySlot
 * alone. In the layered branch each typemap must match the layer order, so it is rebuilt after
 * every insertion or removal. Replacing or removing an array leaves its old block to the arena.
 */
#include "builders/mesh_layers.h"

#include <cstring>

Mesh* NewEmptyMesh(HostArena& arena) {
  Mesh* me = arena.New<Mesh>(kMeshAllocSize);
#if defined(STRANDLOOM_HOST_BLENDER_34)
  // Minus one means that a type has no layer. Left at zero, the map would claim a layer at index
  // 0, and Active would read through a null layers pointer.
  for (CustomData* d : {&me->vdata, &me->edata, &me->fdata, &me->pdata, &me->ldata})
    for (int& t : d->typemap) t = -1;
#endif
  return me;
}

#if defined(STRANDLOOM_HOST_BLENDER_34)
namespace {

constexpr int kLayerGrow = 5;  // Blender's CUSTOMDATA_GROW

// Describes where one kind of array lives. The pointers to members let the same code work on any
// of the mesh's CustomData blocks.
struct LayerKind {
  CustomData Mesh::*data;
  int type;
  std::size_t elementSize;
  int Mesh::*count;
};

LayerKind KindOf(MeshArray which) {
  switch (which) {
    case MeshArray::kVerts:
      return {&Mesh::vdata, CD_MVERT, sizeof(MVert), &Mesh::totvert};
    case MeshArray::kEdges:
      return {&Mesh::edata, CD_MEDGE, sizeof(MEdge), &Mesh::totedge};
    case MeshArray::kPolys:
      return {&Mesh::pdata, CD_MPOLY, sizeof(MPoly), &Mesh::totpoly};
    case MeshArray::kLoops:
      return {&Mesh::ldata, CD_MLOOP, sizeof(MLoop), &Mesh::totloop};
    case MeshArray::kDeformVerts:
      // Deform verts share vdata with the vertices, as UVs share ldata with the loops; only the
      // type tells them apart.
      return {&Mesh::vdata, CD_MDEFORMVERT, sizeof(MDeformVert), &Mesh::totvert};
    case MeshArray::kUVs:
      return {&Mesh::ldata, CD_MLOOPUV, sizeof(MLoopUV), &Mesh::totloop};
  }
  return {};
}

// Maps each type to its first layer: later layers of the same type find the entry taken. Layers of
// types A, A, B give A = 0 and B = 2.
void RebuildTypemap(CustomData& d) {
  for (int& t : d.typemap) t = -1;
  for (int i = 0; i < d.totlayer; ++i)
    if (d.typemap[d.layers[i].type] == -1) d.typemap[d.layers[i].type] = i;
}

CustomDataLayer* Active(const CustomData& d, int type) {
  if (type < 0 || type >= CD_NUMTYPES || d.typemap[type] < 0) return nullptr;
  const int first = d.typemap[type];
  // The active number is relative to the type's first layer, not to the whole array.
  return &d.layers[first + d.layers[first].active];
}

// Inserts a layer so that the array stays sorted by type, after those of the same type. The
// returned pointer holds only until the next insertion or removal, which may move the layers.
CustomDataLayer* AddLayer(HostArena& arena, CustomData& d, int type, const char* name) {
  // Room is added five layers at a time: a count of 0 allocates 5 and a count of 5 allocates 10.
  // This also guarantees the free slot that the shift below needs.
  if (d.totlayer % kLayerGrow == 0) {
    auto* grown = static_cast<CustomDataLayer*>(
        arena.Block(sizeof(CustomDataLayer) * static_cast<std::size_t>(d.totlayer + kLayerGrow)));
    if (d.totlayer) std::memcpy(grown, d.layers, sizeof(CustomDataLayer) * d.totlayer);
    arena.Free(d.layers);
    d.layers = grown;
  }
  int at = d.totlayer;
  while (at > 0 && d.layers[at - 1].type > type) --at;
  std::memmove(&d.layers[at + 1], &d.layers[at], sizeof(CustomDataLayer) * (d.totlayer - at));
  CustomDataLayer& layer = d.layers[at];
  // After the shift this slot still holds the bytes of the layer that moved up, so it is cleared
  // before use.
  std::memset(&layer, 0, sizeof layer);
  layer.type = type;
  // Every layer of a type keeps the active one's position among them.
  if (at > 0 && d.layers[at - 1].type == type) layer.active = d.layers[at - 1].active;
  SetName(layer.name, name);
  ++d.totlayer;
  RebuildTypemap(d);
  return &layer;
}

}  // namespace

// Gives the address of the array pointer, so a caller can swap the array itself. Null means there
// is no such layer, whereas a layer without elements has a slot holding null.
void** ArraySlot(Mesh* me, MeshArray which) {
  LayerKind k = KindOf(which);
  CustomDataLayer* layer = Active(me->*k.data, k.type);
  return layer ? &layer->data : nullptr;
}

void* SetArray(HostArena& arena, Mesh* me, MeshArray which, int n) {
  LayerKind k = KindOf(which);
  CustomData& d = me->*k.data;
  CustomDataLayer* layer = Active(d, k.type);
  if (!layer) layer = AddLayer(arena, d, k.type, which == MeshArray::kUVs ? "UVMap" : "");
  // An existing layer is reused, so a second call replaces the array and does not add another
  // layer.
  layer->data = n > 0 ? arena.Block(k.elementSize * static_cast<std::size_t>(n)) : nullptr;
  return layer->data;
}

void RemoveArray(Mesh* me, MeshArray which) {
  LayerKind k = KindOf(which);
  CustomData& d = me->*k.data;
  CustomDataLayer* layer = Active(d, k.type);
  if (!layer) return;
  const int at = static_cast<int>(layer - d.layers);
  // Closes the gap: removing layer 1 of 4 moves the last two down by one.
  std::memmove(&d.layers[at], &d.layers[at + 1], sizeof(CustomDataLayer) * (d.totlayer - at - 1));
  --d.totlayer;
  RebuildTypemap(d);
}

// Adds a layer on each call, so call it once per mesh. The zeroed values put every polygon in
// material 0.
int32_t* AddMaterialIndex(HostArena& arena, Mesh* me) {
  CustomDataLayer* layer = AddLayer(arena, me->pdata, CD_PROP_INT32, "material_index");
  layer->data = me->totpoly > 0 ? arena.Block(sizeof(int32_t) * me->totpoly) : nullptr;
  return static_cast<int32_t*>(layer->data);
}

int MaterialOf(const Mesh* me, int poly) {
  const CustomData& d = me->pdata;
  // The type alone is not enough, since other integer layers may exist; without the named one,
  // every polygon counts as material 0.
  for (int i = 0; i < d.totlayer; ++i)
    if (d.layers[i].type == CD_PROP_INT32 && std::strcmp(d.layers[i].name, "material_index") == 0)
      return static_cast<const int32_t*>(d.layers[i].data)[poly];
  return 0;
}

// The groups belong to the mesh here, so the object's data must be a Mesh, and objects sharing it
// share their groups.
ListBase& VertexGroupList(Object* ob) { return static_cast<Mesh*>(ob->data)->vertex_group_names; }

#else  // the 2.93 layout

namespace {
void** Field(Mesh* me, MeshArray which) {
  switch (which) {
    case MeshArray::kVerts:
      return reinterpret_cast<void**>(&me->mvert);
    case MeshArray::kEdges:
      return reinterpret_cast<void**>(&me->medge);
    case MeshArray::kPolys:
      return reinterpret_cast<void**>(&me->mpoly);
    case MeshArray::kLoops:
      return reinterpret_cast<void**>(&me->mloop);
    case MeshArray::kDeformVerts:
      return reinterpret_cast<void**>(&me->dvert);
    case MeshArray::kUVs:
      return reinterpret_cast<void**>(&me->mloopuv);
  }
  return nullptr;
}
std::size_t ElementSize(MeshArray which) {
  switch (which) {
    case MeshArray::kVerts:
      return sizeof(MVert);
    case MeshArray::kEdges:
      return sizeof(MEdge);
    case MeshArray::kPolys:
      return sizeof(MPoly);
    case MeshArray::kLoops:
      return sizeof(MLoop);
    case MeshArray::kDeformVerts:
      return sizeof(MDeformVert);
    case MeshArray::kUVs:
      return sizeof(MLoopUV);
  }
  return 0;
}
}  // namespace

// In this layout the slot itself always exists for a valid kind; a missing array shows only as a
// null pointer in it.
void** ArraySlot(Mesh* me, MeshArray which) { return Field(me, which); }

void* SetArray(HostArena& arena, Mesh* me, MeshArray which, int n) {
  void* data = n > 0 ? arena.Block(ElementSize(which) * static_cast<std::size_t>(n)) : nullptr;
  *Field(me, which) = data;
  return data;
}

void RemoveArray(Mesh* me, MeshArray which) { *Field(me, which) = nullptr; }

// The material number is a field of each MPoly here, so there is no separate array and callers
// must expect null.
int32_t* AddMaterialIndex(HostArena&, Mesh*) { return nullptr; }

int MaterialOf(const Mesh* me, int poly) { return me->mpoly[poly].mat_nr; }

ListBase& VertexGroupList(Object* ob) { return ob->defbase; }

#endif

namespace {
template <class T>
T* Get(const Mesh* me, MeshArray which) {
  // The cast is needed because ArraySlot takes a mutable mesh; the accessors thus return writable
  // arrays even for a const one.
  void** slot = ArraySlot(const_cast<Mesh*>(me), which);
  return slot ? static_cast<T*>(*slot) : nullptr;
}
}  // namespace

MVert* Verts(const Mesh* me) { return Get<MVert>(me, MeshArray::kVerts); }
MEdge* Edges(const Mesh* me) { return Get<MEdge>(me, MeshArray::kEdges); }
MPoly* Polys(const Mesh* me) { return Get<MPoly>(me, MeshArray::kPolys); }
MLoop* Loops(const Mesh* me) { return Get<MLoop>(me, MeshArray::kLoops); }
MDeformVert* DeformVerts(const Mesh* me) { return Get<MDeformVert>(me, MeshArray::kDeformVerts); }
MLoopUV* UVs(const Mesh* me) { return Get<MLoopUV>(me, MeshArray::kUVs); }
