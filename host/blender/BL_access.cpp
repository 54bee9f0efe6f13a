/*
 * Gives callers one set of functions for mesh arrays, material slots, vertex groups, restriction
 * bits and events, whichever host layout is built. STRANDLOOM_HOST_BLENDER_34 picks one of two
 * bodies at compile time. The 3.4 body scans CustomData layers through the Find functions, and the
 * 2.93 body reads struct fields. The pointers returned lead into host memory with nothing copied,
 * so fetch them again after the host changes or reallocates the mesh.
 */
#include "host/blender/BL_access.h"

#include <cstring>

#include "foundation/string/KTR_string.h"

namespace {

#if defined(STRANDLOOM_HOST_BLENDER_34)
// Bounds the name comparison to the array, so a name that fills it without a terminator is not
// read past its end.
constexpr int kLayerName = sizeof(CustomDataLayer::name);

bool LayersReadable(const CustomData& data) { return data.layers && data.totlayer > 0; }

// The array of the first layer of `type`, when the mesh has `count` > 0 elements.
template <class T>
T* LayerArray(const CustomData& data, int type, int count, const char* caller, const char* what) {
  // Checked before the lookup so that an empty mesh gives null without printing a missing layer.
  if (count <= 0) return nullptr;
  CustomDataLayer* layer = FindLayer(data, type);
  T* array = layer ? static_cast<T*>(layer->data) : nullptr;
  if (!array && caller) print("★ %s: 网格没有%s层 (%s 二二 ψ0)\n", caller, what, what);
  return array;
}
#else
template <class T>
T* FieldArray(T* field, int count) {
  // A count of zero gives null even if the field still holds a pointer, as LayerArray does for
  // 3.4.
  return count > 0 ? field : nullptr;
}
#endif

}  // namespace

#if defined(STRANDLOOM_HOST_BLENDER_34)

CustomDataLayer* FindLayer(const CustomData& data, int type, int n) {
  if (!LayersReadable(data)) return nullptr;
  // n drops only on a type match, because && skips n-- otherwise. With layer types A, B, B and n =
  // 1 for B, index 1 lowers n to 0 and index 2 is returned.
  for (int i = 0; i < data.totlayer; ++i)
    if (data.layers[i].type == type && n-- == 0) return &data.layers[i];
  return nullptr;
}

CustomDataLayer* FindActiveLayer(const CustomData& data, int type) {
  // A negative active, or one beyond the layers of this type, gives null and does not fall back to
  // the first layer.
  CustomDataLayer* first = FindLayer(data, type);
  // Every layer of a type holds the active one's position among the layers of that type.
  return first && first->active >= 0 ? FindLayer(data, type, first->active) : nullptr;
}

CustomDataLayer* FindNamedLayer(const CustomData& data, int type, const char* name) {
  if (!name || !LayersReadable(data)) return nullptr;
  for (int i = 0; i < data.totlayer; ++i) {
    CustomDataLayer& layer = data.layers[i];
    if (layer.type == type && strncmp(layer.name, name, kLayerName) == 0) return &layer;
  }
  return nullptr;
}

MVert* MeshVerts(const Mesh* me, const char* caller) {
  return me ? LayerArray<MVert>(me->vdata, CD_MVERT, me->totvert, caller, "CD_MVERT") : nullptr;
}
MEdge* MeshEdges(const Mesh* me, const char* caller) {
  return me ? LayerArray<MEdge>(me->edata, CD_MEDGE, me->totedge, caller, "CD_MEDGE") : nullptr;
}
MPoly* MeshPolys(const Mesh* me, const char* caller) {
  return me ? LayerArray<MPoly>(me->pdata, CD_MPOLY, me->totpoly, caller, "CD_MPOLY") : nullptr;
}
MLoop* MeshLoops(const Mesh* me, const char* caller) {
  return me ? LayerArray<MLoop>(me->ldata, CD_MLOOP, me->totloop, caller, "CD_MLOOP") : nullptr;
}
// Passes no caller name, since a mesh without weights is normal and should print nothing.
MDeformVert* MeshDeformVerts(const Mesh* me) {
  return me ? LayerArray<MDeformVert>(me->vdata, CD_MDEFORMVERT, me->totvert, nullptr, "")
            : nullptr;
}
MLoopUV* MeshActiveUVs(const Mesh* me, const char* caller) {
  if (!me) return nullptr;
  // A mesh can have several UV maps, so this looks for the active layer where LayerArray would
  // take the first.
  CustomDataLayer* layer = FindActiveLayer(me->ldata, CD_MLOOPUV);
  auto* uvs = layer ? static_cast<MLoopUV*>(layer->data) : nullptr;
  if (!uvs && caller) print("★ %s: 没有UV层 (CD_MLOOPUV 二二 ψ0)\n", caller);
  return uvs;
}

PolyMaterials::PolyMaterials(Mesh* me) {
  if (!me || me->totpoly <= 0) return;
  CustomDataLayer* layer = FindNamedLayer(me->pdata, CD_PROP_INT32, "material_index");
  index_ = layer ? static_cast<int32_t*>(layer->data) : nullptr;
  // count_ stays 0 unless the array was found, so the range checks in Get and Set also guard
  // against a null index_.
  if (index_) count_ = me->totpoly;
}

int16_t PolyMaterials::Get(int poly) const {
  return poly >= 0 && poly < count_ ? static_cast<int16_t>(index_[poly]) : int16_t{0};
}

// Can be const because it changes the host's array, not the object's own members.
void PolyMaterials::Set(int poly, int16_t slot) const {
  if (poly >= 0 && poly < count_) index_[poly] = slot;
}

const ListBase* VertexGroupNames(const Object* ob) {
  // The type is tested before the cast because data points to a different struct for each object
  // type.
  if (!ob || ob->type != OB_MESH || !ob->data) return nullptr;
  return &static_cast<const Mesh*>(ob->data)->vertex_group_names;
}

int ObjectRestrictFlags(const Object& ob) {
  // Bits 3 to 10, 8 + 16 + ... + 1024 = 0x7F8. A flag of 13 (8 + 4 + 1) comes out as 5: hidden in
  // viewport and render.
  constexpr int kRayVisibilityAndHoldout = 0x7F8;  // OB_HIDE_CAMERA ... OB_SHADOW_CATCHER
  return ob.restrictflag & ~kRayVisibilityAndHoldout;
}

int EventX(const wmEvent& e) { return e.xy[0]; }
int EventY(const wmEvent& e) { return e.xy[1]; }
// The host's KM_ bits have the same values as KeyModifier, so masking is enough; shift with alt
// gives 1 | 4 = 5.
int EventModifiers(const wmEvent& e) {
  return e.modifier & (KM_SHIFT | KM_CTRL | KM_ALT | KM_OSKEY);
}

#else  // the 2.93 layout

MVert* MeshVerts(const Mesh* me, const char*) {
  return me ? FieldArray(me->mvert, me->totvert) : nullptr;
}
MEdge* MeshEdges(const Mesh* me, const char*) {
  return me ? FieldArray(me->medge, me->totedge) : nullptr;
}
MPoly* MeshPolys(const Mesh* me, const char*) {
  return me ? FieldArray(me->mpoly, me->totpoly) : nullptr;
}
MLoop* MeshLoops(const Mesh* me, const char*) {
  return me ? FieldArray(me->mloop, me->totloop) : nullptr;
}
MDeformVert* MeshDeformVerts(const Mesh* me) {
  return me ? FieldArray(me->dvert, me->totvert) : nullptr;
}
MLoopUV* MeshActiveUVs(const Mesh* me, const char*) { return me ? me->mloopuv : nullptr; }

PolyMaterials::PolyMaterials(Mesh* me) {
  polys_ = MeshPolys(me);
  // A null mesh makes MeshPolys return null, so me is only dereferenced here when it is valid.
  if (polys_) count_ = me->totpoly;
}

int16_t PolyMaterials::Get(int poly) const {
  return poly >= 0 && poly < count_ ? polys_[poly].mat_nr : int16_t{0};
}

void PolyMaterials::Set(int poly, int16_t slot) const {
  if (poly >= 0 && poly < count_) polys_[poly].mat_nr = slot;
}

// The address of a list inside the object: with no groups it is still non-null, and its first is
// null.
const ListBase* VertexGroupNames(const Object* ob) { return ob ? &ob->defbase : nullptr; }

int ObjectRestrictFlags(const Object& ob) { return static_cast<signed char>(ob.restrictflag); }

int EventX(const wmEvent& e) { return e.x; }
int EventY(const wmEvent& e) { return e.y; }
// This layout has a separate field per key, where any nonzero value counts as pressed; ctrl with
// alt gives 2 | 4 = 6.
int EventModifiers(const wmEvent& e) {
  return (e.shift ? kModShift : 0) | (e.ctrl ? kModCtrl : 0) | (e.alt ? kModAlt : 0) |
         (e.oskey ? kModOSKey : 0);
}

#endif
