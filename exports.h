// strandloom64: the export table.
//
// This header is the manual for the script layer's authors. Every function below is exported
// unmangled under its UTF-8 name; look it up by that name (ctypes: getattr(lib, "name"),
// Windows: GetProcAddress with the UTF-8 bytes). Calls arrive on Blender's main thread, one at a
// time. No export throws: on bad input it reports (a console line, and for assertion reports a
// message box) and returns the neutral value named in its comment.
//
// Kinds: host addresses are Blender 2.93 structures passed as raw pointers; flags are single
// bytes (0 false, anything else true); counts, indices and modes are 32-bit ints; geometry is
// 32-bit floats. Output arrays belong to the caller, who sizes them from counts an earlier
// export returned.
//
// Calling order: call SetMain (or iDiffMain / iDiffScene) with the current context before any
// export that projects between the viewport and 3D space; call 凸凷L发0 for a particle system
// before any other hair export on it (except b凸空头发G, 凸灬G, 凸灬发); size the draw lists
// with the define exports before the get exports.
//
// A declaration marked SL_PENDING is declared for the script layer but not yet built into this
// release; it is absent from the library's export table.
#pragma once
#include <stdint.h>

#ifdef __cplusplus
#define SL_EXTERN_C extern "C"
#else
#define SL_EXTERN_C
#endif

#if defined(STRANDLOOM_BUILD)
#if defined(_WIN32)
#define SL_API SL_EXTERN_C __declspec(dllexport)
#else
#define SL_API SL_EXTERN_C __attribute__((visibility("default")))
#endif
#else
#define SL_API SL_EXTERN_C
#endif
#define SL_PENDING

typedef uint8_t sl_byte;

struct bContext;
struct Main;
struct Scene;
struct ViewLayer;
struct Base;
struct Object;
struct ParticleSystem;
struct ParticleData;
struct IDProperty;
struct Bone;
struct bPoseChannel;
struct EditBone;
struct 卍点画;
struct 卍线画;
struct 卍厶画;
struct 卍囗画;

// Object list record, returned by value: {first, one past the last, end of storage} of Object*.
// The storage belongs to the library; read the elements between `first` and `last`.
struct 卍Lo {
  struct Object** first;
  struct Object** last;
  struct Object** end;
};

// ---------------------------------------------------------------------------------------------
// Diagnostics
// ---------------------------------------------------------------------------------------------

// 1 while the print countdown is above 0 (always, once loaded), else 0.
SL_API int32_t iΔ打印次数(void);
// Stores the flag in a library-wide switch byte that nothing reads.
SL_API void 丌仌(sl_byte flag);
// Does nothing.
SL_API void 卩泄漏(void);

// ---------------------------------------------------------------------------------------------
// Custom properties
// ---------------------------------------------------------------------------------------------

// Value of the scene property "ip属性检测s" of C's scene: −1 when missing or negative, −2 for a
// null C.
SL_PENDING SL_API int32_t i属性检测(struct bContext* C);
// Sets "ip属性检测s" of the scene to 1 and returns 1 (−1 missing property, −2 null C).
SL_PENDING SL_API int32_t i1属性(struct bContext* C);
// Sets "ip属性检测s" of the scene to 0 and returns 1 (−1 missing property, −2 null C).
SL_PENDING SL_API int32_t i〇属性(struct bContext* C);
// nameRecord: address of a record whose first member is a pointer to the UTF-8 name;
// group: address of an IDProperty* group pointer. 1 when the group holds a member of that name,
// else 0 (also 0 for a null group, with a console line).
SL_PENDING SL_API int32_t 卩属性(void* nameRecord, struct IDProperty** group);

// ---------------------------------------------------------------------------------------------
// Context cache
// ---------------------------------------------------------------------------------------------

// The context cache. C is the current bContext; the cache keeps Blender's pointers (file, scene,
// window, view layer, the first 3D viewport's main region and its RegionView3D) until a later
// call replaces them, so call one of these again after Blender frees or swaps any of them.
// A null C is reported (assertion box) and gives 0 with the cache unchanged.
//
// Caches file, scene, window and view layer of C (each kept when C has none, or no layer of the
// window's name) and searches the screen for the 3D viewport. 1 when a viewport region is cached
// (found now or still cached from before), 0 none.
SL_API int32_t SetMain(struct bContext* C);
// 0 when C and its file are the cached ones; else takes file, scene, window and view layer from
// C (nulls included), searches the viewport and returns 1.
SL_API int32_t iDiffMain(struct bContext* C);
// For the cached context: 0 when its scene is unchanged (or null), 1 after taking the new scene,
// window, file, view layer and viewport. For another context: −1 after caching it, or 0 when it
// has no window (it is then not taken as the cached context).
SL_API int32_t iDiffScene(struct bContext* C);
// Searches C's screen for the first 3D viewport's main region and caches it with its
// RegionView3D. The search runs when force is non-zero, when nothing is cached or when C is not
// the cached context. 1 when a region is cached at the end (an older one counts), 0 none.
SL_API int32_t b凷rv3d(struct bContext* C, sl_byte force);

// ---------------------------------------------------------------------------------------------
// Object and scene utilities
// ---------------------------------------------------------------------------------------------

// Fills *result with the objects whose base is selected in the view layer *layer (when layer
// and *layer are given) or else the layer the context's window shows, in base order, and returns
// result; that layer becomes the cached one. The list's storage belongs to the library and stays
// valid until the next call of this export. A null C gives an empty list.
SL_API struct 卍Lo* selected_objects(struct 卍Lo* result, struct bContext* C,
                                     struct ViewLayer** layer);
// Asks the main region of the context screen's first 3D viewport to redraw. Null C: nothing.
SL_API void 凸刷新窗口(struct bContext* C);
// Tags the 3D viewport for redraw (with a null base, C's scene is also entered in the base
// table). Links nothing. A null ob is reported and nothing else happens.
SL_API void LinkO(struct bContext* C, struct Object* ob, struct Base* base);
// Takes the first base off the scene's legacy base list (Scene.base; not freed) and tags the 3D
// viewport for redraw. `ignored` is not read.
SL_API void UnlinkO(struct bContext* C, void* ignored);
// 0 when ob passes the validity test; 1 (with a report) when it fails, is null, or is no longer
// among the cached file's objects (then it is not read).
SL_API sl_byte 凸无效(struct Object* ob);
// Selects ob (self = 1), or clears its viewport/select restrictions (unrestrict), or with alt
// only where it is hidden in renders; tree applies the same to every descendant in the parent
// table, self alone also to the first level of children. redraw tags the 3D viewport. Objects
// without a base in C's scene are left unchanged.
SL_API void Θ(struct Object* ob, struct bContext* C, sl_byte tree, sl_byte self, sl_byte unrestrict,
              sl_byte alt, sl_byte redraw);
// Property-based show (show == 1) or hide of ob ("ip隐显o", marking "ip仌") when self is set,
// and of its descendants in the parent table when tree is set.
SL_PENDING SL_API void 隐显o属性(struct Object* ob, struct bContext* C, int32_t show, sl_byte tree,
                                 sl_byte self);
// Returns at once.
SL_API void 隐显o(struct Object* ob, struct bContext* C, int32_t show, sl_byte tree, sl_byte self);
// Opens the zero-terminated UTF-8 target (a web address or a path) with the desktop's default
// handler (Windows: the shell's "open" verb; elsewhere xdg-open, given the target as its only
// argument, never through a shell). Returns the shell's result (above 32) on success; on failure
// reports and returns null.
SL_API void* 开1网页(const char* target);

// ---------------------------------------------------------------------------------------------
// Parent hierarchy
// ---------------------------------------------------------------------------------------------
// The library keeps three tables built from the scenes' view layers: each scene's objects with
// their bases, each parent's children, and the objects by name. They go stale when the user
// adds, deletes or re-parents objects; repair them with i凷空o, i凷空1场o, 十十1o, 链1o, 一一1o or
// 重凷o, or empty them with ΔΔ灬父子层级SLIB. Objects or bases that the cached file no longer
// lists are never read or written. A null C changes nothing (a console line).

// Fills the base and name tables from every scene of C's file (emptied first when rebuild).
SL_API void 凷Base(struct bContext* C, sl_byte rebuild);
// Builds the parent -> children table of C's file (from scratch when the file or context is new).
SL_API void 凷o(struct bContext* C);
// Empties and rebuilds both tables.
SL_API void 重凷o(struct bContext* C);
// Rebuilds the base table when ob is missing from C's scene's entries.
SL_API void Δ检查重填MobaceG(struct Object* ob, struct bContext* C);
// Prints the parent table's size and empties the tables.
SL_API void ΔΔ灬父子层级SLIB(void);
// Address of the parent table, to pass to 凸PTMoLpareBaseG.
SL_API void* Mo父LpareG巜(void);
// Prints the parent table, four levels deep. Only the address from Mo父LpareG巜 is accepted;
// any other prints a line and nothing else.
SL_API void 凸PTMoLpareBaseG(void* table);
// Fills *result with parent's children in table order (with recursive, each followed by all its
// descendants, depth first) and returns result. Empty for a null parent or one not in the table.
// The storage belongs to the library and stays valid until the next call of this export.
SL_API struct 卍Lo* LoPushChild(struct 卍Lo* result, struct Object* parent, sl_byte recursive);
// counts: caller's int32_t[2]; receives the number of children of parent in every scene's view
// layer (once per scene) and of those not hidden in viewports. Null parent or C is reported,
// null counts prints a line; nothing is written then.
SL_API void 显子数(struct Object* parent, struct bContext* C, sl_byte ignored, int32_t* counts);
// 1 when ob's subtree in the parent table holds an invalid or deleted object, else 0 (also 0
// when the table is empty or ob is not in it).
SL_API int32_t iΔ有无效物pare(struct Object* ob);
// Checks ob's subtree and repairs the tables: 2 when ob's entries are valid, −1 after a rebuild
// (invalid entry found, or no ob), 0 when the tables were empty and have been built, or C is null.
SL_API int32_t i凷空o(struct bContext* C, struct Object* ob);
// The same for one scene: 2 valid, −1 after recollecting the scene, 0 for a scene seen for the
// first time (collected now) or a null scene.
SL_API int32_t i凷空1场o(struct Scene* sce, struct Object* ob);
// Enters ob's children in the table and lists ob under its parent. Null ob: nothing.
SL_API void 十十1o(struct Object* ob, struct bContext* C);
// Lists ob under its parent and links that list one level up (the first call for an object not
// yet in the base table only finds its base). Objects without parent: nothing.
SL_API void 链1o(struct Object* ob, struct bContext* C);
// Removes ob from its parent's list and drops ob's own list.
SL_API void 一一1o(struct Object* ob, struct Scene* sce);

// ---------------------------------------------------------------------------------------------
// Viewport projection (call SetMain first)
// ---------------------------------------------------------------------------------------------

// depth[3]: a 3D point giving the depth. Writes the 3D point under the cursor to location[3],
// the view's up axis to up[3] and the cursor to mouse[2]; any output may be null. Nothing written
// when no viewport is cached.
SL_PENDING SL_API void region_2d_to_location_3d(struct bContext* C, float* depth, float* location,
                                                float* up, int32_t* mouse);
// Writes the view direction under the cursor to direction[3].
SL_PENDING SL_API void region_2d_to_vector_3d(struct bContext* C, float* direction);
// mouse[2] or null (then the cursor); writes the ray origin to origin[3] and the inverse view
// matrix to viewinv[16] (may be null).
SL_PENDING SL_API void Δ鼠镜位(struct bContext* C, int32_t* mouse, float* origin, float* viewinv,
                               float clamp);
// Copies Object.obmat into m[16].
SL_PENDING SL_API void o_f16(struct Object* ob, float* m);
// Finds the UV image editor's main region.
SL_PENDING SL_API void Δ载入v2dUVLIB(struct bContext* C, sl_byte force);
// Finds the add-on's node editor's main region.
SL_PENDING SL_API void 凸凷v2d节点LIB(struct bContext* C, sl_byte force);

// ---------------------------------------------------------------------------------------------
// Grooms and strands
// ---------------------------------------------------------------------------------------------

// Finds or creates the groom of psys on the scalp and hair objects; reads child strands when
// children is set.
SL_PENDING SL_API void 凸凷L发0(struct ParticleSystem* psys, struct Object* scalp,
                                struct Object* hair, sl_byte children);
SL_PENDING SL_API int32_t b凸空头发G(struct ParticleSystem* psys);
SL_PENDING SL_API void 凸〇G(struct ParticleSystem* psys);
SL_PENDING SL_API void 凸灬G(void);
SL_PENDING SL_API void 凸灬发(void);
SL_PENDING SL_API void 凸乙ψL卍毛(void* ignored);
SL_PENDING SL_API void 凸毛点数(struct ParticleSystem* psys, int32_t* counts);
SL_PENDING SL_API int32_t i凸多少毛卩(struct ParticleSystem* psys, sl_byte children);
SL_PENDING SL_API int32_t i凸毛点数Max(struct Object* scalp, struct ParticleSystem* psys,
                                       sl_byte writeMax);
SL_PENDING SL_API void 凸毛发点数面数2(struct Object* scalp, struct Object* hair,
                                       struct ParticleSystem* psys, sl_byte flag);
SL_PENDING SL_API float 冖凸1毛累长(struct ParticleData* pa, float* points);
// The hair build. Reads only psys (third) and the sixth to thirteenth arguments.
SL_PENDING SL_API void 凸凸毛发构建点面4(void* ignored1, void* ignored2,
                                         struct ParticleSystem* psys, void* ignored4,
                                         void* ignored5, sl_byte flipCheck, int32_t* roots,
                                         int32_t* tips, int32_t** rings, int32_t* vertexCount,
                                         int32_t* edgeCount, int32_t* loopCount,
                                         int32_t* faceCount);
SL_PENDING SL_API float f凸创建粒子毛发1(struct ParticleSystem* psys, struct Object* scalp,
                                         struct Object* hair);

// ---------------------------------------------------------------------------------------------
// Weights, UVs, material
// ---------------------------------------------------------------------------------------------

SL_PENDING SL_API int64_t 凸毛发权seg(struct Object* scalp, struct Object* hair,
                                      struct ParticleSystem* psys, int32_t mode);
SL_PENDING SL_API int64_t 凸毛发权栋数(struct Object* scalp, struct Object* hair,
                                       struct ParticleSystem* psys, int32_t mode);
SL_PENDING SL_API int64_t 凸毛发权三角形(struct Object* scalp, struct Object* hair,
                                         struct ParticleSystem* psys, int32_t mode);
SL_PENDING SL_API int32_t i凸权重面ξ忽略(struct ParticleSystem* psys, const char* groupName);
SL_PENDING SL_API int32_t 凸SetUVhair(struct ParticleSystem* psys);
SL_PENDING SL_API void 凸创建渐变材质(struct ParticleSystem* psys, int64_t ignored1,
                                      int64_t ignored2, int32_t count);
SL_PENDING SL_API int32_t 凸写权wm(struct bContext* C);

// ---------------------------------------------------------------------------------------------
// Nearest scalp face and thinning
// ---------------------------------------------------------------------------------------------

SL_PENDING SL_API void 凸集最近头皮面ξlast3(struct ParticleSystem* psys, struct Object* scalp,
                                            struct Object* hair, int32_t a, int32_t b, int32_t c,
                                            float f, sl_byte flag);
SL_PENDING SL_API int32_t b凸L毛序L检测ξ面lastG是空0(struct ParticleSystem* psys);
SL_PENDING SL_API void 凸选择相近毛(struct ParticleSystem* psys, void* ignored, float distance);
SL_PENDING SL_API void 凸选择相近点(struct ParticleSystem* psys, struct Object* scalp,
                                    sl_byte flag);

// ---------------------------------------------------------------------------------------------
// Mesh editing
// ---------------------------------------------------------------------------------------------

SL_PENDING SL_API void 凸重属性网hair(struct ParticleSystem* psys, sl_byte smooth);
SL_PENDING SL_API void 凸重属性网(struct Object* ob, sl_byte a, sl_byte b, sl_byte c, sl_byte d);
SL_PENDING SL_API int32_t 凸合并物体增加点数(void* meshHolder, int32_t copies, int32_t* out1,
                                             int32_t* out2, int32_t* out3, int32_t* out4);
SL_PENDING SL_API void 凸凵meshG(void);

// ---------------------------------------------------------------------------------------------
// Overlay drawing
// ---------------------------------------------------------------------------------------------

SL_PENDING SL_API struct 卍点画* 巜画点(struct 卍点画* record);
SL_PENDING SL_API struct 卍线画* 巜画线(struct 卍线画* record);
SL_PENDING SL_API struct 卍厶画* 巜画厶(struct 卍厶画* record);
SL_PENDING SL_API struct 卍囗画* 巜画囗(struct 卍囗画* record);
SL_PENDING SL_API sl_byte 〇画(sl_byte ignored);
SL_PENDING SL_API void 凸画3d(sl_byte value);
SL_PENDING SL_API sl_byte 卩凸画〇(sl_byte points, sl_byte lines, sl_byte bentLines);
SL_PENDING SL_API void py_定义画数2d(int32_t size);
SL_PENDING SL_API void* 巜L段序L2一一绑彡画G(int32_t* value, void* list);
SL_PENDING SL_API void py_定义弓画数(int32_t* a, int32_t* b, int32_t* c, int32_t n, void* ignored1,
                                     void* ignored2, int32_t m);
SL_PENDING SL_API int32_t py_定义L弓画数(int32_t count, void* ignored1, void* ignored2,
                                         void* ignored3);
SL_PENDING SL_API void 凸定义画圆数(int32_t count);
SL_PENDING SL_API void 〇画艹dr(void);
SL_PENDING SL_API void 〇画dr(sl_byte ignored);
SL_PENDING SL_API void 下上画1丅一乛(int32_t i, int32_t* pointCounts, float* pointCoords,
                                     float* pointColour, int32_t* lineCounts, float* lineCoords,
                                     float* lineColour, int32_t* bentCounts, float* bentCoords,
                                     float* bentColour);
SL_PENDING SL_API int32_t* 凸下上丷画(int32_t* out, void* ignored);
SL_PENDING SL_API int32_t 凸画毛(struct ParticleSystem* psys, struct Object* scalp);
SL_PENDING SL_API void py_定义画数(void* a, void* b, void* c, int32_t n);
SL_PENDING SL_API void 下上字画(void* a, void* b, void* c, int32_t n);
SL_PENDING SL_API void 下上线画2d(void* a, void* b, void* c);
// One function under three names.
SL_PENDING SL_API void 下上画bl(void* a, void* b, void* c, void* d);
SL_PENDING SL_API void 下上圆画(void* a, void* b, void* c, void* d);
SL_PENDING SL_API void 下上弓画(void* a, void* b, void* c, void* d);

// ---------------------------------------------------------------------------------------------
// Armature tools
// ---------------------------------------------------------------------------------------------

SL_PENDING SL_API void 凸骨数(struct Scene* sce, int32_t* counts);
SL_PENDING SL_API int32_t i凸检测骷属性(void* p);
SL_PENDING SL_API float* 凸m3_axis丶roll(float* m3, float* axis, float* roll);
SL_PENDING SL_API float 凸m3_Φ_roll(float* m3, float* axis, float* roll);
SL_PENDING SL_API struct Bone* 凸应用pb骨roll(float* m3, struct Bone* bone);
SL_PENDING SL_API float f凸计算pb骨roll(struct bPoseChannel* pchan);
SL_PENDING SL_API void 凸得pb骨bone_mat(struct bPoseChannel* pchan, float* m9);
SL_PENDING SL_API void 凸逆矩阵(void* ignored);
SL_PENDING SL_API void 凸矩阵给ed骨(float* m4, struct EditBone* ebone);
SL_PENDING SL_API void 凸1pb骨对齐世界(struct bPoseChannel* pchan);
SL_PENDING SL_API void 凸2pb骨对齐地面(struct bPoseChannel* a, struct bPoseChannel* b);
SL_PENDING SL_API void 凸3pb骨对齐(void* ignored1, void* ignored2, struct bPoseChannel* a,
                                   struct bPoseChannel* b, struct bPoseChannel* c);
SL_PENDING SL_API void 凸2eb骨roll(struct EditBone* a, struct EditBone* b, const char* mode,
                                   sl_byte flag);
SL_PENDING SL_API void 凸2eb骨roll2(struct EditBone** a, struct EditBone** b, float* v1, float* v2,
                                    const char* mode);
SL_PENDING SL_API void 凸3eb骨对齐roll(struct EditBone* a, struct EditBone* b, struct EditBone* c,
                                       const char* mode);
