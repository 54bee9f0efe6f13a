// Blender 3.4 in-memory structures, x86-64, as the library reads and writes them in place:
// those whose layout differs from 2.93 (the others are in BL_DNA_common.h). Declared by hand from
// the measured layout, like the 2.93 set in BL_DNA.h: Blender's struct and field names, every
// field the library touches at its measured offset, skipped fields as padding. Every offset and
// size used is checked at compile time below. Included through BL_DNA.h.
//
// What 3.4 keeps elsewhere than 2.93, and how the library reaches it (host/blender/BL_access.h):
// - the Mesh fields mvert/medge/mpoly/mloop/dvert are still declared but null while Blender
//   runs; the arrays are CustomData layers of vdata/edata/pdata/ldata, found by layer type;
//   the UV maps are MLoopUV layers of ldata (Mesh.mloopuv is gone);
// - vertex group names are Mesh.vertex_group_names (Object.defbase is kept for file reading);
// - a polygon's material is the int attribute "material_index" of pdata;
// - IDProperty is 136 bytes, so the records of a property array are 136 bytes apart;
// - wmEvent keeps the position as xy[2] and the modifier keys as one bit set.
// Some fields kept their old DNA name in the file while 3.x renamed them in its headers;
// they are declared under the old name with the new one in a comment.
#pragma once
#include <cstddef>
#include <cstdint>

#include "host/blender/BL_DNA_common.h"

// Overlays for live Blender memory: a pointer from the host is cast to one of these structs and
// its fields are read or written in place, so a wrong byte count reaches the wrong field without
// any runtime error. From bContext the path runs through Main or Scene to Base, Object and
// Object.data, and for a mesh on to its CustomData tables, whose layers hold the element arrays.
// ListBase members chain records through the next and prev pointers at their start. The padding
// sizes carry the layout, and the static_asserts at the end stop the build when a counted gap, a
// field or an embedded struct changes size.
struct CustomDataLayer;

// Held as raw bytes because its contents are not accessed by field. A char array has alignment 1,
// so the compiler adds no gap in front of it: the padding before it in ID must place it exactly,
// 144 + 32 = 176.
struct ID_Runtime {
  char _opaque[16];
};
// The 208 bytes matter only for the total: 1248 + 208 = 1456, the size of Object. As with
// ID_Runtime, alignment gives no help in placing it.
struct Object_Runtime {
  char _opaque[208];
};
// One array of per-element data. Layers lie back to back in CustomData.layers, so the size of 112
// is the stride of that array, and the tail padding after data counts as much as the fields.
struct CustomDataLayer {
  int type;
  char _pad0[4];
  int flag;
  // In Blender this index counts from the first layer of the same type, not from the start of the
  // layers array. With the first UV layer at index 3 and active at 1, the active UV map is
  // layers[4].
  int active;
  int active_rnd;
  char _pad1[12];
  char name[64];
  // Untyped: the layer's type decides the element struct, and the owning CustomData decides the
  // count, such as totvert elements for a layer of Mesh.vdata.
  void* data;
  char _pad2[8];
};
struct CustomData {
  CustomDataLayer* layers;
  // Indexed by layer type, giving the index of the first layer of that type or −1 when there is
  // none, so test for a negative value before using it on layers. The length must equal
  // CD_NUMTYPES: 52 ints take 208 bytes and end at 216, and after 4 bytes of padding totlayer
  // falls at 220.
  int typemap[52];
  char _pad0[4];
  int totlayer;
  char _pad1[24];
};
// The header that Blender puts at the start of its data-blocks, which is why a pointer to an
// Object or Mesh can also be used as an ID pointer. It is embedded by value, so a change to its
// 192 bytes moves the later fields in the structs that contain it.
struct ID {
  void* next;
  void* prev;
  ID* newid;
  Library* lib;
  char _pad0[8];
  // The first two characters are Blender's type code, such as "OB" or "ME"; the name a user sees
  // starts at name + 2.
  char name[66];
  short flag;
  int tag;
  // Blender's user count. Code that adds or drops a reference to a data-block in place has to keep
  // it in step, since a block with no users is not saved with the file.
  int us;
  int icon_id;
  char _pad1[16];
  IDProperty* properties;
  char _pad2[32];
  ID_Runtime runtime;
};
// A node of the custom property tree. The type field tells which part of data is meaningful, so it
// must be read first.
struct IDProperty {
  IDProperty* next;
  IDProperty* prev;
  char type;
  char subtype;
  short flag;
  char name[64];
  char _pad0[4];
  // 32 bytes with several uses: a pointer at 88, the child list of a group at 96, and the plain
  // value at 112. A double or a 64-bit value spans both val and val2, so reading val alone gives
  // half of it.
  IDPropertyData data;
  // For arrays and strings this is the count in use, while totallen is the count allocated.
  // Growing len past totallen without reallocating would write beyond the buffer.
  int len;
  int totallen;
  void* ui_data;
};
struct Scene {
  ID id;
  char _pad0[48];
  ListBase base;
  char _pad1[5120];
  ListBase view_layers;
  char _pad2[1312];
};
// A view layer's entry for one object. Several entries can point to the same Object, one for each
// view layer that shows it, so flag holds state of the entry and not of the object itself.
struct Base {
  Base* next;
  Base* prev;
  Object* object;
  char _pad0[12];
  short flag;
  char _pad1[10];
};
struct Object {
  ID id;
  char _pad0[32];
  short type;
  char _pad1[78];
  Object* parent;
  char _pad2[56];
  bPose* pose;
  // The struct behind this pointer depends on type: a Mesh for a mesh object, a bArmature for an
  // armature. Check type before casting. It is null for an empty.
  void* data;
  char _pad3[88];
  ListBase defbase;  // read only when a file is loaded; see Mesh.vertex_group_names
  char _pad4[64];
  int mode;
  char _pad5[176];
  // Blender keeps the translation in obmat[3], with the three axes in rows 0 to 2. The offset 732
  // is 45 · 16 + 12, so the matrix is not on a 16-byte boundary when the object is, and aligned
  // SIMD loads must not be used on it.
  float obmat[4][4];  // 3.4 name object_to_world
  char _pad6[196];
  short flag;
  char _pad7[14];
  short base_flag;
  char _pad8[48];
  short restrictflag;  // 3.4 name visibility_flag, bits OB_HIDE_* (the OB_RESTRICT_* values)
  // Counts from 1 in Blender: the value 1 means the first block of the Key's list, so subtract 1
  // before using it as an index.
  short shapenr;
  char _pad9[50];
  ListBase particlesystem;
  char _pad10[120];
  Object_Runtime runtime;
};
// The four tot counts give the lengths of the layers in the four tables that follow: totvert for
// vdata, totedge for edata, totpoly for pdata and totloop for ldata. Each table is 248 bytes by
// value, which gives the steps 240, 488, 736 and 984.
struct Mesh {
  ID id;
  char _pad0[16];
  Key* key;
  char _pad1[8];
  int totvert;
  int totedge;
  int totpoly;
  int totloop;
  CustomData vdata;
  CustomData edata;
  CustomData pdata;
  CustomData ldata;
  ListBase vertex_group_names;
  // Counts from 1, with 0 for no active group, unlike the group index in a vertex weight, which
  // counts from 0.
  int vertex_group_active_index;
  char _pad2[28];
  Mesh* texcomesh;
  char _pad3[40];
  // Null while Blender runs: the arrays are layers of the CustomData above.
  MPoly* mpoly;
  // These pointers have the same size, so swapping two of them leaves sizeof(Mesh) unchanged; it
  // is the offsetof checks that catch such a change.
  MLoop* mloop;
  MVert* mvert;
  MEdge* medge;
  MDeformVert* dvert;
  MTFace* mtface;
  TFace* tface;
  MCol* mcol;
  MFace* mface;
  CustomData fdata;
  int totface;
  char _pad4[20];
  void* runtime;
};
// The 16 bytes are the stride of the vertex array. There is no room for a normal here, so normals
// have to come from elsewhere.
struct MVert {
  float co[3];
  char flag;  // 3.4 name flag_legacy (selection and hiding are attributes)
  char bweight;
  char _pad[2];
};
struct Key {
  ID id;
  char _pad0[8];
  // The reference block, from which relative shapes are measured. It is also an element of the
  // block list, so a walk over block meets it again.
  KeyBlock* refkey;
  char _pad1[40];
  ListBase block;
};
// Declared only as far as key, with the common ID inside the leading padding. Its size is not
// checked below, so use it through a pointer only: sizeof(Curve) must not serve for an allocation,
// a copy or an array step.
struct Curve {
  char _pad0[256];
  Key* key;
};
// Ends at childtype with no size check, so sizeof is just where the declaration stops. The
// odd-looking 24 bytes follow a 2-byte field: 240 + 2 + 24 = 266.
struct ParticleSettings {
  ID id;
  char _pad0[48];
  short type;
  char _pad1[24];
  short childtype;
};
struct wmWindowManager {
  ID id;
  char _pad0[16];
  ListBase windows;
};
// Linked from wmWindowManager.windows. The active view layer is held by name, not by pointer, so
// it has to be looked up in scene->view_layers by comparing names.
struct wmWindow {
  wmWindow* next;
  wmWindow* prev;
  char _pad0[24];
  Scene* scene;
  char _pad1[8];
  char view_layer_name[64];
  char _pad2[8];
  WorkSpaceInstanceHook* workspace_hook;
  char _pad3[48];
  bScreen* screen;
  char _pad4[32];
  wmEvent* eventstate;
};
struct bScreen {
  ID id;
  char _pad0[32];
  ListBase areabase;
  ListBase regionbase;
};
// In Blender persmat is the projection applied after viewmat, taking world space to clip space;
// viewinv and persinv are the inverses. They are stored separately, so writing one matrix does not
// update the others.
struct RegionView3D {
  char _pad0[64];
  float viewmat[4][4];
  float viewinv[4][4];
  float persmat[4][4];
  float persinv[4][4];
  char _pad1[552];
  // Tells whether the projection is perspective, while persp tells the view mode. A view through a
  // camera has its own persp value and can be either kind, so test is_persp when the projection
  // matters.
  char is_persp;
  char persp;
};
// Made of char members only, so its alignment here is 1 and its size 10549: fit for overlaying
// memory that Blender owns, not for creating one. Check spacetype before reading mode, since the
// editors share the start of this layout but not what follows.
struct SpaceImage {
  char _pad0[32];
  char spacetype;
  char _pad1[10515];
  char mode;
};
struct bNodeTree {
  ID id;
  char _pad0[24];
  char idname[64];
};
// Holds the rest pose twice: head, tail and bone_mat are relative to the parent bone, while the
// arm_ fields are in armature space. Blender derives the second set from the first, so changing
// one alone leaves the two in disagreement.
struct Bone {
  Bone* next;
  Bone* prev;
  char _pad0[32];
  char name[64];
  float roll;
  float head[3];
  float tail[3];
  float bone_mat[3][3];
  char _pad1[12];
  float arm_head[3];
  float arm_tail[3];
  float arm_mat[4][4];
  float arm_roll;
  char _pad2[144];
};
struct bArmature {
  char _pad0[200];
  ListBase bonebase;
  char _pad1[16];
  // A pointer to a list, unlike bonebase, which is the list itself. It is null outside edit mode,
  // so test it before walking the EditBone records.
  ListBase* edbo;
};
struct bContextPollMsgDyn_Params {
  void* get_fn;
  void* free_fn;
  void* user_data;
};
// The root from which the current window, area, scene and database are reached. The two unnamed
// structs lie at 8 and 112. Window, area and region can be null, for example when Blender runs
// without an interface.
struct bContext {
  int thread;
  char _pad0[4];
  struct {
    wmWindowManager* manager;
    wmWindow* window;
    WorkSpace* workspace;
    bScreen* screen;
    ScrArea* area;
    ARegion* region;
    ARegion* menu;
    wmGizmoGroup* gizmo_group;
    bContextStore* store;
    const char* operator_poll_msg;
    bContextPollMsgDyn_Params operator_poll_msg_dyn_params;
  } wm;
  struct {
    Main* main;
    Scene* scene;
    int recursion;
    bool py_init;
    char _pad0[3];
    void* py_context;
    void* py_context_orig;
  } data;
};
struct wmEvent {
  wmEvent* next;
  wmEvent* prev;
  short type;
  short val;
  // Window coordinates, whereas mval is relative to the region. Mixing the two shifts a position
  // by the region's corner.
  int xy[2];
  int mval[2];
  char _pad0[6];
  // Test single keys with &, not ==: Shift and Alt together give 1 + 4 = 5, which equals neither
  // constant.
  std::uint8_t modifier;  // KM_SHIFT | KM_CTRL | KM_ALT | KM_OSKEY
  char _pad1[5];
  wmTabletData tablet;
  char _pad2[12];
  void* customdata;
  char _pad3[4];
  int prev_xy[2];
  char _pad4[28];
};
struct PTCacheEdit {
  int flags;
  char _pad0[4];
  PTCacheEditPoint* points;
  // Embedded by value, 200 bytes, so psys falls at 16 + 200 = 216. A change to PTCacheID in the
  // common header moves the fields after it.
  PTCacheID pid;
  ParticleSystem* psys;
  ParticleSystem* psys_eval;
  char _pad1[40];
  ParticleCacheKey** pathcache;
  char _pad2[16];
  int totpoint;
  int totframes;
  int totcached;
  int edited;
};
// The edit-mode form of a bone. Unlike Bone, head and tail are in armature space here, and the
// hierarchy is given by parent pointers in one flat list, so removing a bone means dealing with
// the children that still point to it.
struct EditBone {
  EditBone* next;
  EditBone* prev;
  IDProperty* prop;
  EditBone* parent;
  char name[64];
  float roll;
  float head[3];
  float tail[3];
  int flag;
  char _pad0[8];
  float dist;
  char _pad1[4];
  float xwidth;
  float length;
  float zwidth;
  float rad_head;
  float rad_tail;
  char _pad2[2276];
  // The large gap before it is counted, not derived: 164 + 2276 = 2440, and the 8 bytes of temp
  // bring the stride to 2448.
  EditBoneTemp temp;
};
// The lists lie among those of other data-block types, which the padding skips; a ListBase takes
// 16 bytes, so objects at 1128 is followed directly by meshes at 1144.
struct Main {
  char _pad0[1096];
  ListBase scenes;
  char _pad1[16];
  ListBase objects;
  ListBase meshes;
  char _pad2[608];
};

// A plain literal equal to sizeof(Object). No check compares the two, so a layout change must
// update this value together with the size assert below; the same goes for kMeshAllocSize and
// Mesh.
constexpr std::size_t kObjectAllocSize = 1456;
constexpr std::size_t kMeshAllocSize = 1680;

// Constants of 3.4 alone (enum and define values).
constexpr int CD_MVERT = 0;
// The CD_ values are compared with CustomDataLayer.type and index CustomData.typemap, so they must
// match the running Blender exactly. A wrong one finds no layer, or finds one whose elements have
// another size.
constexpr int CD_MDEFORMVERT = 2;
constexpr int CD_MEDGE = 3;
constexpr int CD_PROP_INT32 = 11;
constexpr int CD_MLOOPUV = 16;
constexpr int CD_MPOLY = 25;
constexpr int CD_MLOOP = 26;
constexpr int CD_SHAPEKEY = 28;
constexpr int CD_PROP_FLOAT2 = 49;
constexpr int CD_PROP_BOOL = 50;
// One past the highest layer type, so valid indices into typemap are 0 to 51.
constexpr int CD_NUMTYPES = 52;
constexpr int KM_SHIFT = 1;
constexpr int KM_CTRL = 2;
constexpr int KM_ALT = 4;
constexpr int KM_OSKEY = 8;

// Layout checks (with those of BL_DNA_common.h, every row of the measured 3.4 table).
static_assert(sizeof(ListBase) == 16);
// Offsets and sizes are both needed: an offset check shows a gap miscounted before a field, while
// a size check also covers the padding after the last one, which matters for records that are
// allocated or stepped through.
static_assert(offsetof(ID, next) == 0);
static_assert(offsetof(ID, prev) == 8);
static_assert(offsetof(ID, newid) == 16);
static_assert(offsetof(ID, lib) == 24);
static_assert(offsetof(ID, name) == 40);
static_assert(offsetof(ID, flag) == 106);
static_assert(offsetof(ID, tag) == 108);
static_assert(offsetof(ID, us) == 112);
static_assert(offsetof(ID, icon_id) == 116);
static_assert(offsetof(ID, properties) == 136);
static_assert(sizeof(ID) == 192);
static_assert(offsetof(IDProperty, next) == 0);
static_assert(offsetof(IDProperty, prev) == 8);
static_assert(offsetof(IDProperty, type) == 16);
static_assert(offsetof(IDProperty, subtype) == 17);
static_assert(offsetof(IDProperty, flag) == 18);
static_assert(offsetof(IDProperty, name) == 20);
static_assert(offsetof(IDProperty, data) == 88);
// Same offset as data itself, which shows that pointer is its first member. The next three checks
// fix the inside of the 32 bytes, which the total size alone would not.
static_assert(offsetof(IDProperty, data.pointer) == 88);
static_assert(offsetof(IDProperty, data.group) == 96);
static_assert(offsetof(IDProperty, data.val) == 112);
static_assert(offsetof(IDProperty, data.val2) == 116);
static_assert(offsetof(IDProperty, len) == 120);
static_assert(offsetof(IDProperty, totallen) == 124);
static_assert(sizeof(IDProperty) == 136);
static_assert(sizeof(IDPropertyData) == 32);
static_assert(offsetof(Scene, id) == 0);
static_assert(offsetof(Scene, base) == 240);
static_assert(offsetof(Scene, view_layers) == 5376);
static_assert(sizeof(Scene) == 6704);
static_assert(offsetof(Base, next) == 0);
static_assert(offsetof(Base, prev) == 8);
static_assert(offsetof(Base, flag) == 36);
static_assert(offsetof(Base, object) == 16);
static_assert(sizeof(Base) == 48);
static_assert(offsetof(Object, id) == 0);
static_assert(offsetof(Object, type) == 224);
static_assert(offsetof(Object, parent) == 304);
static_assert(offsetof(Object, data) == 376);
static_assert(offsetof(Object, pose) == 368);
static_assert(offsetof(Object, defbase) == 472);
static_assert(offsetof(Object, restrictflag) == 1058);
static_assert(offsetof(Object, base_flag) == 1008);
static_assert(offsetof(Object, flag) == 992);
static_assert(offsetof(Object, mode) == 552);
static_assert(offsetof(Object, obmat) == 732);
static_assert(offsetof(Object, shapenr) == 1060);
static_assert(offsetof(Object, particlesystem) == 1112);
static_assert(sizeof(Object) == 1456);
static_assert(offsetof(Mesh, id) == 0);
static_assert(offsetof(Mesh, key) == 208);
static_assert(offsetof(Mesh, mvert) == 1344);
static_assert(offsetof(Mesh, medge) == 1352);
static_assert(offsetof(Mesh, mpoly) == 1328);
static_assert(offsetof(Mesh, mloop) == 1336);
static_assert(offsetof(Mesh, mface) == 1392);
static_assert(offsetof(Mesh, mtface) == 1368);
static_assert(offsetof(Mesh, tface) == 1376);
static_assert(offsetof(Mesh, mcol) == 1384);
static_assert(offsetof(Mesh, texcomesh) == 1280);
static_assert(offsetof(Mesh, dvert) == 1360);
static_assert(offsetof(Mesh, totvert) == 224);
static_assert(offsetof(Mesh, totedge) == 228);
static_assert(offsetof(Mesh, totface) == 1648);
static_assert(offsetof(Mesh, totpoly) == 232);
static_assert(offsetof(Mesh, totloop) == 236);
static_assert(offsetof(Mesh, vdata) == 240);
static_assert(offsetof(Mesh, edata) == 488);
static_assert(offsetof(Mesh, ldata) == 984);
static_assert(offsetof(Mesh, pdata) == 736);
static_assert(offsetof(Mesh, fdata) == 1400);
static_assert(sizeof(Mesh) == 1680);
static_assert(offsetof(MVert, co) == 0);
static_assert(offsetof(MVert, flag) == 12);
static_assert(offsetof(MVert, bweight) == 13);
static_assert(sizeof(MVert) == 16);
static_assert(sizeof(MEdge) == 12);
static_assert(sizeof(MPoly) == 12);
static_assert(sizeof(MLoop) == 8);
static_assert(sizeof(MLoopUV) == 12);
static_assert(sizeof(MDeformVert) == 16);
static_assert(sizeof(MDeformWeight) == 8);
static_assert(sizeof(bDeformGroup) == 88);
static_assert(offsetof(Key, id) == 0);
static_assert(offsetof(Key, refkey) == 200);
static_assert(offsetof(Key, block) == 248);
static_assert(offsetof(Curve, key) == 256);
static_assert(sizeof(ParticleSystem) == 680);
static_assert(offsetof(ParticleSettings, id) == 0);
static_assert(offsetof(ParticleSettings, type) == 240);
static_assert(offsetof(ParticleSettings, childtype) == 266);
static_assert(sizeof(ParticleData) == 200);
static_assert(sizeof(HairKey) == 36);
static_assert(sizeof(ChildParticle) == 64);
static_assert(offsetof(wmWindowManager, id) == 0);
static_assert(offsetof(wmWindowManager, windows) == 208);
static_assert(offsetof(wmWindow, next) == 0);
static_assert(offsetof(wmWindow, prev) == 8);
static_assert(offsetof(wmWindow, scene) == 40);
static_assert(offsetof(wmWindow, view_layer_name) == 56);
static_assert(offsetof(wmWindow, eventstate) == 224);
static_assert(offsetof(wmWindow, screen) == 184);
static_assert(offsetof(wmWindow, workspace_hook) == 128);
static_assert(offsetof(bScreen, id) == 0);
static_assert(offsetof(bScreen, areabase) == 224);
static_assert(offsetof(bScreen, regionbase) == 240);
static_assert(sizeof(View2D) == 152);
static_assert(offsetof(RegionView3D, viewmat) == 64);
static_assert(offsetof(RegionView3D, persmat) == 192);
static_assert(offsetof(RegionView3D, viewinv) == 128);
static_assert(offsetof(RegionView3D, persinv) == 256);
static_assert(offsetof(RegionView3D, is_persp) == 872);
static_assert(offsetof(RegionView3D, persp) == 873);
static_assert(offsetof(SpaceImage, spacetype) == 32);
static_assert(offsetof(SpaceImage, mode) == 10548);
static_assert(offsetof(bNodeTree, id) == 0);
static_assert(offsetof(bNodeTree, idname) == 216);
static_assert(offsetof(Bone, next) == 0);
static_assert(offsetof(Bone, prev) == 8);
static_assert(offsetof(Bone, name) == 48);
static_assert(offsetof(Bone, roll) == 112);
static_assert(offsetof(Bone, head) == 116);
static_assert(offsetof(Bone, tail) == 128);
static_assert(offsetof(Bone, bone_mat) == 140);
static_assert(offsetof(Bone, arm_head) == 188);
static_assert(offsetof(Bone, arm_tail) == 200);
static_assert(offsetof(Bone, arm_mat) == 212);
static_assert(offsetof(Bone, arm_roll) == 276);
static_assert(sizeof(Bone) == 424);
static_assert(offsetof(bArmature, bonebase) == 200);
static_assert(offsetof(bArmature, edbo) == 232);
static_assert(offsetof(bContext, thread) == 0);
static_assert(offsetof(bContext, wm.manager) == 8);
static_assert(offsetof(bContext, wm.window) == 16);
static_assert(offsetof(bContext, wm.workspace) == 24);
static_assert(offsetof(bContext, wm.screen) == 32);
static_assert(offsetof(bContext, wm.area) == 40);
static_assert(offsetof(bContext, wm.region) == 48);
static_assert(offsetof(bContext, wm.menu) == 56);
static_assert(offsetof(bContext, wm.gizmo_group) == 64);
static_assert(offsetof(bContext, wm.store) == 72);
static_assert(offsetof(bContext, wm.operator_poll_msg) == 80);
static_assert(offsetof(bContext, data.main) == 112);
static_assert(offsetof(bContext, data.scene) == 120);
static_assert(offsetof(bContext, data.recursion) == 128);
static_assert(offsetof(bContext, data.py_init) == 132);
static_assert(offsetof(bContext, data.py_context) == 136);
static_assert(offsetof(bContext, data.py_context_orig) == 144);
static_assert(sizeof(bContext) == 152);
static_assert(offsetof(wmEvent, next) == 0);
static_assert(offsetof(wmEvent, prev) == 8);
static_assert(offsetof(wmEvent, type) == 16);
static_assert(offsetof(wmEvent, val) == 18);
static_assert(offsetof(wmEvent, xy[0]) == 20);
static_assert(offsetof(wmEvent, xy[1]) == 24);
static_assert(offsetof(wmEvent, mval) == 28);
static_assert(offsetof(wmEvent, prev_xy[0]) == 92);
static_assert(offsetof(wmEvent, prev_xy[1]) == 96);
static_assert(offsetof(wmEvent, tablet) == 48);
static_assert(offsetof(wmEvent, customdata) == 80);
static_assert(sizeof(wmEvent) == 128);
static_assert(offsetof(PTCacheEdit, flags) == 0);
static_assert(offsetof(PTCacheEdit, points) == 8);
static_assert(offsetof(PTCacheEdit, pid) == 16);
static_assert(offsetof(PTCacheEdit, psys) == 216);
static_assert(offsetof(PTCacheEdit, pathcache) == 272);
static_assert(offsetof(PTCacheEdit, totpoint) == 296);
static_assert(offsetof(PTCacheEdit, totframes) == 300);
static_assert(offsetof(PTCacheEdit, totcached) == 304);
static_assert(offsetof(PTCacheEdit, edited) == 308);
static_assert(sizeof(PTCacheEdit) == 312);
static_assert(sizeof(PTCacheID) == 200);
static_assert(sizeof(PTCacheEditPoint) == 16);
static_assert(sizeof(PTCacheEditKey) == 56);
static_assert(sizeof(ParticleCacheKey) == 60);
static_assert(offsetof(EditBone, next) == 0);
static_assert(offsetof(EditBone, prev) == 8);
static_assert(offsetof(EditBone, prop) == 16);
static_assert(offsetof(EditBone, parent) == 24);
static_assert(offsetof(EditBone, name) == 32);
static_assert(offsetof(EditBone, roll) == 96);
static_assert(offsetof(EditBone, head) == 100);
static_assert(offsetof(EditBone, tail) == 112);
static_assert(offsetof(EditBone, flag) == 124);
static_assert(offsetof(EditBone, dist) == 136);
static_assert(offsetof(EditBone, xwidth) == 144);
static_assert(offsetof(EditBone, length) == 148);
static_assert(offsetof(EditBone, zwidth) == 152);
static_assert(offsetof(EditBone, rad_head) == 156);
static_assert(offsetof(EditBone, rad_tail) == 160);
static_assert(offsetof(EditBone, temp) == 2440);
static_assert(sizeof(EditBone) == 2448);
static_assert(offsetof(Main, scenes) == 1096);
static_assert(offsetof(Main, objects) == 1128);
static_assert(offsetof(Main, meshes) == 1144);
static_assert(sizeof(Main) == 1768);
static_assert(offsetof(CustomData, layers) == 0);
static_assert(offsetof(CustomData, typemap) == 8);
static_assert(offsetof(CustomData, totlayer) == 220);
static_assert(sizeof(CustomData) == 248);
static_assert(offsetof(CustomDataLayer, type) == 0);
static_assert(offsetof(CustomDataLayer, flag) == 8);
static_assert(offsetof(CustomDataLayer, active) == 12);
static_assert(offsetof(CustomDataLayer, active_rnd) == 16);
static_assert(offsetof(CustomDataLayer, name) == 32);
static_assert(offsetof(CustomDataLayer, data) == 96);
static_assert(sizeof(CustomDataLayer) == 112);
static_assert(offsetof(Mesh, vertex_group_names) == 1232);
static_assert(offsetof(Mesh, vertex_group_active_index) == 1248);
static_assert(offsetof(Mesh, runtime) == 1672);
static_assert(offsetof(ID, runtime) == 176);
static_assert(offsetof(IDProperty, ui_data) == 128);
static_assert(offsetof(Object, runtime) == 1248);
static_assert(offsetof(wmEvent, modifier) == 42);
static_assert(offsetof(wmEvent, xy) == 20);
static_assert(offsetof(wmEvent, prev_xy) == 92);
static_assert(offsetof(bContext, wm.operator_poll_msg_dyn_params) == 88);
static_assert(offsetof(PTCacheEdit, psys_eval) == 224);
