// Blender in-memory structures whose layout is the same in 2.93 and 3.4 (x86-64), declared
// once for both hosts; what moved between them is in BL_DNA.h (2.93) and BL_DNA_34.h (3.4).
// Include BL_DNA.h, which selects the set, rather than this header.
#pragma once
#include <cstddef>

// Describes Blender's own memory, so that a pointer received from the host can be read and written
// field by field. The fields in use have names and sit at fixed byte offsets; char arrays named
// _pad or _opaque fill the bytes between them. The forward declarations let the structs point to
// one another in any order. Lists run from a ListBase through next and prev, while mesh and
// particle data are plain arrays paired with a count. The static_asserts at the end compare
// offsets at compile time, so a wrong pad stops the build instead of corrupting host data.
struct ARegion;
struct Base;
struct Bone;
struct ChildParticle;
struct CustomData;
struct EditBone;
struct HairKey;
struct ID;
struct IDProperty;
struct IDPropertyData;
struct Key;
struct KeyBlock;
struct Library;
struct ListBase;
struct MCol;
struct MDeformVert;
struct MDeformWeight;
struct MEdge;
struct MFace;
struct MLoop;
struct MLoopUV;
struct MPoly;
struct MTFace;
struct MVert;
struct Main;
struct Mesh;
struct Object;
struct PTCacheEdit;
struct PTCacheEditKey;
struct PTCacheEditPoint;
struct PTCacheID;
struct ParticleCacheKey;
struct ParticleData;
struct ParticleSettings;
struct ParticleSystem;
struct Scene;
struct ScrArea;
struct SpaceLink;
struct TFace;
struct View2D;
struct ViewLayer;
struct WorkSpace;
struct WorkSpaceInstanceHook;
struct bContextStore;
struct bDeformGroup;
struct bNodeTree;
struct bPose;
struct bPoseChannel;
struct bScreen;
struct rcti;
struct wmEvent;
struct wmGizmoGroup;
struct wmTabletData;
struct wmWindow;
struct wmWindowManager;

// Holds the place of 152 bytes inside ARegion: v2d starts at 16, so winrct lands at 168. A
// different size here would shift the later fields of ARegion.
struct View2D {
  char _opaque[152];
};
struct wmTabletData {
  char _opaque[20];
};
struct PTCacheID {
  char _opaque[200];
};
// The size matters although no field is named: ParticleSystem.child points to an array of these,
// and child[3] lies 3 * 64 = 192 bytes in.
struct ChildParticle {
  char _opaque[64];
};
// An untyped doubly linked list. Cast first to the element type that the owning field holds, then
// follow next until it is null; an empty list has null in both pointers.
struct ListBase {
  void* first;
  void* last;
};
// The x pair comes before the y pair, so {0, 99, 0, 49} means x from 0 to 99 and y from 0 to 49,
// not two corner points.
struct rcti {
  int xmin;
  int xmax;
  int ymin;
  int ymax;
};
// The property's type decides which member counts: strings and arrays use pointer, groups use
// group, ints use val. A float is stored as the bits of val and a double as the eight bytes of val
// and val2 together, so copy the bits rather than convert the integers.
struct IDPropertyData {
  void* pointer;
  ListBase group;
  int val;
  int val2;
};
struct ViewLayer {
  ViewLayer* next;
  ViewLayer* prev;
  char name[64];
  short flag;
  char _pad0[6];
  ListBase object_bases;
};
struct MEdge {
  unsigned int v1;
  unsigned int v2;
  // Stores 0 to 255 for a crease of 0.0 to 1.0. Plain char is signed on the usual x86-64
  // compilers, so 255 reads as -1 unless it is cast to unsigned char first.
  char crease;
  char bweight;
  short flag;
};
// A polygon covers the loops loopstart to loopstart + totloop - 1: with loopstart 8 and totloop 4
// these are 8, 9, 10 and 11. Its vertices are reached through MLoop.v.
struct MPoly {
  int loopstart;
  int totloop;
  short mat_nr;  // 3.4 name mat_nr_legacy: not read by Blender, see "material_index"
  char flag;
  char _pad;
};
// One polygon corner, holding indices into the mesh's vertex and edge arrays. The edge e joins
// this corner to the next one, and the last corner's edge leads back to the first.
struct MLoop {
  unsigned int v;
  unsigned int e;
};
struct MLoopUV {
  float uv[2];
  int flag;
};
// dw holds totweight entries, one for each group the vertex belongs to. An entry's place in dw is
// not the group number; search for the wanted def_nr.
struct MDeformVert {
  MDeformWeight* dw;
  int totweight;
  int flag;
};
struct MDeformWeight {
  // Zero-based position in the object's list of bDeformGroup, so reordering that list changes what
  // the stored weights refer to.
  unsigned int def_nr;
  float weight;
};
struct bDeformGroup {
  bDeformGroup* next;
  bDeformGroup* prev;
  char name[64];
  char flag;
  char _pad0[7];
};
struct KeyBlock {
  KeyBlock* next;
  KeyBlock* prev;
  char _pad0[16];
  int totelem;
  char _pad1[4];
  // Untyped because the element depends on what the key belongs to; for a mesh it is totelem
  // positions of three floats each.
  void* data;
};
struct ParticleSystem {
  ParticleSystem* next;
  ParticleSystem* prev;
  ParticleSettings* part;
  ParticleData* particles;
  ChildParticle* child;
  PTCacheEdit* edit;
  char _pad0[8];
  // An array of pointers, one path per particle, each path being its own run of ParticleCacheKey.
  // childcache has the same shape for child paths.
  ParticleCacheKey** pathcache;
  ParticleCacheKey** childcache;
  char _pad1[248];
  int totpart;
  char _pad2[4];
  int totchild;
  char _pad3[4];
  // The number of paths in childcache. Use this and not totchild to bound a walk over childcache,
  // as the two counts are kept separately.
  int totchildcache;
  char _pad4[340];
};
// Elements of ParticleSystem.particles, so the last pad is needed for the step between them: 112 +
// 8 + 16 + 4 + 60 = 200 bytes.
struct ParticleData {
  char _pad0[112];
  HairKey* hair;
  char _pad1[16];
  int totkey;
  char _pad2[60];
};
struct HairKey {
  float co[3];
  float time;
  float weight;
  short editflag;
  char _pad0[2];
  float world_co[3];
};
struct ScrArea {
  ScrArea* next;
  ScrArea* prev;
  char _pad0[56];
  char spacetype;
  char _pad1[8];
  char do_refresh;
  char _pad2[22];
  ListBase spacedata;
  ListBase regionbase;
};
// The common head of every editor's data. Read spacetype here first, then cast to the specific
// struct, such as SpaceNode for SPACE_NODE.
struct SpaceLink {
  SpaceLink* next;
  SpaceLink* prev;
  ListBase regionbase;
  char spacetype;
};
struct ARegion {
  ARegion* next;
  ARegion* prev;
  View2D v2d;
  rcti winrct;
  rcti drawrct;
  short winx;
  short winy;
  char _pad0[2];
  short regiontype;
  char _pad1[8];
  short do_draw;
  char _pad2[158];
  // Its type depends on the editor and on regiontype, so check both before casting; it can be
  // null.
  void* regiondata;
};
struct SpaceNode {
  // Covers the next, prev and regionbase of SpaceLink, which puts spacetype at 32 in both structs.
  char _pad0[32];
  char spacetype;
  char _pad1[215];
  bNodeTree* nodetree;
  char tree_idname[64];
};
// The host's pose continues after chanbase. Use it through a pointer only: a copy by value would
// take just these 16 bytes.
struct bPose {
  ListBase chanbase;
};
struct bPoseChannel {
  bPoseChannel* next;
  bPoseChannel* prev;
  char _pad0[24];
  char name[64];
  char _pad1[16];
  Bone* bone;
};
struct PTCacheEditPoint {
  PTCacheEditKey* keys;
  int totkey;
  short flag;
  char _pad0[2];
};
// co, vel, rot and time point to values stored elsewhere, while world_co, ftime and length are
// held in the key itself. Writing through a pointer changes that other storage, and freeing or
// moving the storage leaves the pointer dangling.
struct PTCacheEditKey {
  float* co;
  float* vel;
  float* rot;
  float* time;
  float world_co[3];
  float ftime;
  float length;
  short flag;
  char _pad0[2];
};
struct ParticleCacheKey {
  float co[3];
  float vel[3];
  float rot[4];
  float col[3];
  float time;
  // Counts the pieces between keys, so a path of 4 segments has 5 keys.
  int segments;
};
// EditBone.temp, a pointer that editing code keeps in an edit bone for a while.
union EditBoneTemp {
  // All members share the same eight bytes. Writing i sets only four of them, so p must not be
  // read or tested for null afterwards.
  EditBone* ebone;
  Bone* bone;
  void* p;
  int i;
};

// Constants (enum and define values, the same in 2.93 and 3.4; 3.4 names in comments where they
// differ).
constexpr int OB_MESH = 1;
constexpr int OB_CURVE = 2;  // OB_CURVES_LEGACY
constexpr int OB_ARMATURE = 25;
constexpr int SPACE_VIEW3D = 1;
constexpr int SPACE_IMAGE = 6;
constexpr int SPACE_NODE = 16;
constexpr int RGN_TYPE_WINDOW = 0;
constexpr int SI_MODE_UV = 3;
// A whole value of the view's perspective setting, not a bit: compare with ==.
constexpr int RV3D_CAMOB = 2;
constexpr int PART_EMITTER = 0;
constexpr int PART_HAIR = 2;
constexpr int PART_FLUID = 3;
constexpr int BASE_SELECTED = 1;
// Bit 8, which does not fit in a char; keep base flags in a short or wider.
constexpr int BASE_HIDDEN = 256;
constexpr int OB_RESTRICT_VIEWPORT = 1;  // OB_HIDE_VIEWPORT
constexpr int OB_RESTRICT_SELECT = 2;    // OB_HIDE_SELECT
constexpr int OB_RESTRICT_RENDER = 4;    // OB_HIDE_RENDER
constexpr int ME_SMOOTH = 1;
// The RGN_ values are bits of ARegion.do_draw and can be set together, so test them with &.
constexpr int RGN_DRAW = 1;
constexpr int RGN_DRAWING = 8;
constexpr int RGN_DRAW_PARTIAL = 2;
constexpr int VIEW_LAYER_RENDER = 1;
// PEK_ bits belong to PTCacheEditKey.flag and PEP_ bits to PTCacheEditPoint.flag; the numbers
// overlap between the two.
constexpr int PEK_SELECT = 1;
constexpr int PEP_EDIT_RECALC = 2;
constexpr int IDP_STRING = 0;
constexpr int IDP_INT = 1;
constexpr int IDP_FLOAT = 2;
// The element type of an array is in the property's subtype, which uses these same IDP_ values.
constexpr int IDP_ARRAY = 5;
constexpr int IDP_GROUP = 6;
constexpr int IDP_ID = 7;
constexpr int IDP_DOUBLE = 8;
constexpr int IDP_IDPARRAY = 9;
// A subtype of IDP_STRING, not a type, although both are 0. Byte strings need not end in a null
// character, so rely on their length.
constexpr int IDP_STRING_SUB_UTF8 = 0;
constexpr int IDP_STRING_SUB_BYTE = 1;

// Layout checks of the structures above, for either host.
static_assert(sizeof(EditBoneTemp) == 8);
static_assert(offsetof(ListBase, first) == 0);
static_assert(offsetof(ListBase, last) == 8);
static_assert(offsetof(rcti, xmin) == 0);
static_assert(offsetof(rcti, xmax) == 4);
static_assert(offsetof(rcti, ymin) == 8);
static_assert(offsetof(rcti, ymax) == 12);
static_assert(offsetof(IDPropertyData, pointer) == 0);
static_assert(offsetof(IDPropertyData, group) == 8);
static_assert(offsetof(IDPropertyData, val) == 24);
static_assert(offsetof(IDPropertyData, val2) == 28);
static_assert(offsetof(ViewLayer, next) == 0);
static_assert(offsetof(ViewLayer, prev) == 8);
static_assert(offsetof(ViewLayer, name) == 16);
static_assert(offsetof(ViewLayer, flag) == 80);
static_assert(offsetof(ViewLayer, object_bases) == 88);
static_assert(offsetof(MEdge, v1) == 0);
static_assert(offsetof(MEdge, v2) == 4);
static_assert(offsetof(MEdge, crease) == 8);
static_assert(offsetof(MEdge, bweight) == 9);
static_assert(offsetof(MEdge, flag) == 10);
static_assert(offsetof(MPoly, loopstart) == 0);
static_assert(offsetof(MPoly, totloop) == 4);
static_assert(offsetof(MPoly, mat_nr) == 8);
static_assert(offsetof(MPoly, flag) == 10);
static_assert(offsetof(MPoly, _pad) == 11);
static_assert(offsetof(MLoop, v) == 0);
static_assert(offsetof(MLoop, e) == 4);
static_assert(offsetof(MLoopUV, uv) == 0);
static_assert(offsetof(MLoopUV, flag) == 8);
static_assert(offsetof(MDeformVert, dw) == 0);
static_assert(offsetof(MDeformVert, totweight) == 8);
static_assert(offsetof(MDeformVert, flag) == 12);
static_assert(offsetof(MDeformWeight, def_nr) == 0);
static_assert(offsetof(MDeformWeight, weight) == 4);
static_assert(offsetof(bDeformGroup, next) == 0);
static_assert(offsetof(bDeformGroup, prev) == 8);
static_assert(offsetof(bDeformGroup, name) == 16);
static_assert(offsetof(bDeformGroup, flag) == 80);
static_assert(offsetof(bDeformGroup, _pad0) == 81);
static_assert(offsetof(KeyBlock, next) == 0);
static_assert(offsetof(KeyBlock, prev) == 8);
static_assert(offsetof(KeyBlock, data) == 40);
static_assert(offsetof(KeyBlock, totelem) == 32);
static_assert(offsetof(ParticleSystem, next) == 0);
static_assert(offsetof(ParticleSystem, prev) == 8);
static_assert(offsetof(ParticleSystem, part) == 16);
static_assert(offsetof(ParticleSystem, particles) == 24);
static_assert(offsetof(ParticleSystem, child) == 32);
static_assert(offsetof(ParticleSystem, edit) == 40);
static_assert(offsetof(ParticleSystem, totpart) == 320);
static_assert(offsetof(ParticleSystem, totchild) == 328);
static_assert(offsetof(ParticleSystem, childcache) == 64);
static_assert(offsetof(ParticleSystem, totchildcache) == 336);
static_assert(offsetof(ParticleSystem, pathcache) == 56);
static_assert(offsetof(ParticleData, hair) == 112);
static_assert(offsetof(ParticleData, totkey) == 136);
static_assert(offsetof(HairKey, co) == 0);
static_assert(offsetof(HairKey, time) == 12);
static_assert(offsetof(HairKey, weight) == 16);
static_assert(offsetof(HairKey, editflag) == 20);
static_assert(offsetof(HairKey, world_co) == 24);
static_assert(offsetof(ScrArea, next) == 0);
static_assert(offsetof(ScrArea, prev) == 8);
static_assert(offsetof(ScrArea, spacedata) == 104);
static_assert(offsetof(ScrArea, spacetype) == 72);
static_assert(offsetof(ScrArea, regionbase) == 120);
static_assert(offsetof(ScrArea, do_refresh) == 81);
static_assert(offsetof(SpaceLink, next) == 0);
static_assert(offsetof(SpaceLink, prev) == 8);
static_assert(offsetof(SpaceLink, regionbase) == 16);
static_assert(offsetof(SpaceLink, spacetype) == 32);
static_assert(offsetof(ARegion, next) == 0);
static_assert(offsetof(ARegion, prev) == 8);
static_assert(offsetof(ARegion, v2d) == 16);
static_assert(offsetof(ARegion, winrct) == 168);
static_assert(offsetof(ARegion, drawrct) == 184);
static_assert(offsetof(ARegion, winx) == 200);
static_assert(offsetof(ARegion, winy) == 202);
static_assert(offsetof(ARegion, regiontype) == 206);
static_assert(offsetof(ARegion, do_draw) == 216);
static_assert(offsetof(ARegion, regiondata) == 376);
// Must equal the SpaceLink offset above, or the editor type read before the cast would come from
// another byte.
static_assert(offsetof(SpaceNode, spacetype) == 32);
static_assert(offsetof(SpaceNode, tree_idname) == 256);
static_assert(offsetof(SpaceNode, nodetree) == 248);
static_assert(offsetof(bPose, chanbase) == 0);
static_assert(offsetof(bPoseChannel, next) == 0);
static_assert(offsetof(bPoseChannel, prev) == 8);
static_assert(offsetof(bPoseChannel, name) == 40);
static_assert(offsetof(bPoseChannel, bone) == 120);
static_assert(offsetof(PTCacheEditPoint, keys) == 0);
static_assert(offsetof(PTCacheEditPoint, totkey) == 8);
static_assert(offsetof(PTCacheEditPoint, flag) == 12);
static_assert(offsetof(PTCacheEditKey, co) == 0);
static_assert(offsetof(PTCacheEditKey, vel) == 8);
static_assert(offsetof(PTCacheEditKey, rot) == 16);
static_assert(offsetof(PTCacheEditKey, time) == 24);
static_assert(offsetof(PTCacheEditKey, world_co) == 32);
static_assert(offsetof(PTCacheEditKey, ftime) == 44);
static_assert(offsetof(PTCacheEditKey, length) == 48);
static_assert(offsetof(PTCacheEditKey, flag) == 52);
static_assert(offsetof(ParticleCacheKey, co) == 0);
static_assert(offsetof(ParticleCacheKey, vel) == 12);
static_assert(offsetof(ParticleCacheKey, rot) == 24);
static_assert(offsetof(ParticleCacheKey, col) == 40);
static_assert(offsetof(ParticleCacheKey, time) == 52);
static_assert(offsetof(ParticleCacheKey, segments) == 56);
