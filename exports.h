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
// export that projects between the viewport and 3D space, and before a hair rebuild; call
// 凸凷L发0 for a particle system before any other hair export on it (except b凸空头发G, 凸灬G,
// 凸灬发); size the draw lists with the define exports before the get exports.
//
// Kept host data: objects and bases that the library keeps between calls (a groom's hair and
// scalp objects, the parent tables' entries) may be deleted by the user meanwhile. They are read
// only when the cached file (SetMain), or the file of the context an export is given, still
// lists them. Without a file they cannot be checked and are not read at all: the export says so
// once on the console ("★★ 无 Main (先 SetMain)") and treats them as unknown (see each family).
// An address passed to an export is read when that file lists it, or when no file is known.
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

// The scene flag "ip属性检测s" (an integer custom property of the scene). Each of the three takes
// the current context C, makes C's scene (data.scene) the cached scene, and looks the property up
// there. −2 for a null C; −1 when the scene, the property, or a non-negative value is missing
// (a missing property prints its lookup lines; nothing is written).
// i属性检测: the flag's value.
SL_API int32_t i属性检测(struct bContext* C);
// i1属性: sets the flag to 1 and returns 1.
SL_API int32_t i1属性(struct bContext* C);
// i〇属性: sets the flag to 0 and returns 1.
SL_API int32_t i〇属性(struct bContext* C);
// nameRecord: address of a record whose first member is a pointer to the zero-terminated UTF-8
// name; group: address of an IDProperty* that holds a group (e.g. &id.properties).
// 1 when the group holds a member of exactly that name, else 0; 0 also for a null group (with a
// console line), a null record or name, or a holder that is not a group.
SL_API int32_t 卩属性(void* nameRecord, struct IDProperty** group);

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
// without a base in C's scene are left unchanged; an ob that C's file no longer lists is not
// read (the tables are repaired instead).
SL_API void Θ(struct Object* ob, struct bContext* C, sl_byte tree, sl_byte self, sl_byte unrestrict,
              sl_byte alt, sl_byte redraw);
// Property-based show (show == 1) or hide of ob ("ip隐显o", marking "ip仌") when self is set,
// and of its descendants in the parent table when tree is set (an ob that C's file no longer
// lists is not read, as for Θ).
SL_API void 隐显o属性(struct Object* ob, struct bContext* C, int32_t show, sl_byte tree,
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
// 重凷o, or empty them with ΔΔ灬父子层级SLIB. Objects or bases that the file no longer lists are
// never read or written; without a file (no SetMain, no context given) every kept entry counts
// as invalid, so the checks below report it and repair. An object passed to these exports that
// the file no longer lists is not read either. A loop of parents (from a damaged file or another
// add-on; Blender refuses one) is listed once and not followed ("★ 父级成环"). A null C changes
// nothing (a console line).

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
// (invalid entry found, ob itself deleted, or no ob), 0 when the tables were empty and have been
// built, or C is null.
SL_API int32_t i凷空o(struct bContext* C, struct Object* ob);
// The same for one scene: 2 valid, −1 after recollecting the scene (always, while no SetMain has
// cached the file: the kept entries cannot be checked then), 0 for a scene seen for the first
// time (collected now) or a null scene.
SL_API int32_t i凷空1场o(struct Scene* sce, struct Object* ob);
// Enters ob's children in the table and lists ob under its parent. Null or deleted ob: nothing.
SL_API void 十十1o(struct Object* ob, struct bContext* C);
// Lists ob under its parent and links that list one level up (the first call for an object not
// yet in the base table only finds its base). Objects without parent, deleted ones: nothing.
SL_API void 链1o(struct Object* ob, struct bContext* C);
// Removes ob from its parent's list and drops ob's own list. A deleted ob (the cached file no
// longer lists it) is taken out of every list without being read.
SL_API void 一一1o(struct Object* ob, struct Scene* sce);

// ---------------------------------------------------------------------------------------------
// Viewport projection (call SetMain first)
// ---------------------------------------------------------------------------------------------

// These work on the 3D viewport region and RegionView3D cached by SetMain, in single precision,
// with the cursor taken from the cached window's event state relative to the cached region.
// When no viewport (or no window event state) is cached they print a line and write nothing.
// A region of zero size gives non-finite numbers.
//
// depth[3]: a 3D point giving the depth. Writes the 3D point under the cursor to location[3]: in
// a perspective view where the cursor ray meets the plane through depth facing the view (the
// point of the ray nearest to depth when the ray runs parallel to that plane), in an orthographic
// view the point of the ray nearest to depth. Writes the view's up axis (column 1 of the inverse
// view matrix) to up[3] and the cursor in region pixels to mouse[2]. Any output may be null; a
// null depth writes nothing.
SL_API void region_2d_to_location_3d(struct bContext* C, float* depth, float* location, float* up,
                                     int32_t* mouse);
// Writes the unit view direction under the cursor to direction[3] (may be null), computed on C's
// own region; nothing when C's area is not a 3D viewport or its region has no view.
SL_API void region_2d_to_vector_3d(struct bContext* C, float* direction);
// mouse[2]: a position in region pixels, or null for the cursor. Writes the view ray's origin to
// origin[3] and the inverse view matrix to viewinv[16] (column 0 first; may be null). Nothing is
// written when origin is null. In an orthographic view a non-zero clamp pulls the origin back
// towards the viewer by at most clamp (a negative clamp pushes it forward by at most −clamp);
// camera views ignore it.
SL_API void Δ鼠镜位(struct bContext* C, int32_t* mouse, float* origin, float* viewinv, float clamp);
// Copies the sixteen floats of ob's world matrix (Object.obmat, column 0 first) into m[16]. A null
// ob or m is reported and nothing written.
SL_API void o_f16(struct Object* ob, float* m);
// Finds and keeps the main region of the first image editor in UV mode on C's screen (and its
// View2D). Searches when force is set or nothing is kept yet; a region already kept stays. A null
// screen is reported and the kept region stays.
SL_API void Δ载入v2dUVLIB(struct bContext* C, sl_byte force);
// The same for the add-on's node editor (a "qorvu_nodes" tree shown); also remembers every such
// editor's region and node tree.
SL_API void 凸凷v2d节点LIB(struct bContext* C, sl_byte force);

// ---------------------------------------------------------------------------------------------
// Grooms and strands
// ---------------------------------------------------------------------------------------------

// A groom is the library's working copy of one hair particle system, keyed by the
// ParticleSystem* alone: every later hair export finds it again by that pointer. Every lookup
// checks the groom's hair and scalp objects against the cached file. A groom whose hair object
// has left the file or fails the validity test, or whose scalp object has left the file or no
// longer holds the mesh it was read from, is dropped (with a console line) by the lookup and
// replaced by the next export that finds or creates grooms. While no file is cached the objects
// can be checked only where an export is given them again (凸凷L发0, f凸创建粒子毛发1, the
// weight exports, 凸集最近头皮面ξlast3); every other hair export then prints "★★ 无 Main (先
// SetMain)" and does nothing, and the groom stays as it was. Lookups that find no groom report it
// (message box) and the export does nothing.

// Finds or creates the groom of psys: a new groom reads the strands from the particles' hair
// keys, binds the scalp's topology cache and the hair object's changed flags (the bool
// properties of its "pp毛发o" group that exist now). An existing groom is kept as it is (scalp
// and hair are not looked at). children set: the child strands (from the child path cache) are
// read when not already current and become the active strands; children 0: the parents are
// active. Writes 0 into "bp切换子级". Null psys: reported, nothing happens.
SL_API void 凸凷L发0(struct ParticleSystem* psys, struct Object* scalp, struct Object* hair,
                     sl_byte children);
// 1 when there is no groom at all, 0 when psys has one, 2 otherwise (after the lookup's report).
SL_API int32_t b凸空头发G(struct ParticleSystem* psys);
// Empties the groom of psys in place (it stays registered, but psys no longer finds it; the
// next 凸凷L发0 creates a new groom). No groom: reported, nothing happens.
SL_API void 凸〇G(struct ParticleSystem* psys);
// Destroys every groom.
SL_API void 凸灬G(void);
// Resets the library's standalone particle-hair wrapper; grooms are not touched.
SL_API void 凸灬发(void);
// Does nothing.
SL_API void 凸乙ψL卍毛(void* ignored);
// counts[i] = number of points of active strand i. Size counts for i凸多少毛卩(psys, c) ints,
// with c = the children choice of the last 凸凷L发0 for psys (0 before any; the choice outlasts
// 凸〇G, 凸灬G and a dropped groom). Never more are written, in any order of calls: when the
// active strands have changed since (f凸创建粒子毛发1 in child mode, a groom made again by
// another export), only the first ones are. Size counts right before the call, with no host
// change between. No groom: nothing.
SL_API void 凸毛点数(struct ParticleSystem* psys, int32_t* counts);
// Number of strands: ParticleSystem.totchild when children is set and the particle settings make
// child particles, ParticleSystem.totpart otherwise (0 while the system has no particle array).
// 0 without a groom.
SL_API int32_t i凸多少毛卩(struct ParticleSystem* psys, sl_byte children);
// Keeps the segment count "ip面毛段fac" within what the strands of psys can give. ob serves the
// console trace only. When the hair count or the active system changed, counts the largest key
// count of the particles (the result); when the segment count changed and the strands have fewer
// keys than it, smooths them once per groom (setting "bp毛段小于分段"). writeMax set: writes the
// largest key count into "ip面毛段fac"; otherwise writes the largest point count when it is
// smaller. Only a count the groom has computed (above 0) is ever written. "ip曲点分段数" (curve
// samples per key span) is held to 100 here and in 凸毛发点数面数2, with a console line when cut:
// smoothing gives every strand (keys − 1) · samples + 1 points, and more than 100 per span show
// nowhere on a card. Returns the groom's largest key count (-1: no particle has keys; 0 before
// it was counted); 0 without a groom.
SL_API int32_t i凸毛点数Max(struct Object* ob, struct ParticleSystem* psys, sl_byte writeMax);
// Plans every strand of psys (sample count and positions, column count, tube flag: closed only
// when "bp三角形" is present and positive) when "bp毛数变了" or "bp面点数变了" is set; otherwise
// the previous plan stays. scalp and hair serve the console trace only. useSegWeight scales
// each strand's segment count by its "sp权seg" weight. Plans "ip毛发数" strands, never more than
// the groom has. No result; nothing happens without a groom.
SL_API void 凸毛发点数面数2(struct Object* scalp, struct Object* hair, struct ParticleSystem* psys,
                            sl_byte useSegWeight);
// Length of pa's hair over HairKey.world_co (0 for fewer than two keys, or a null pa). points:
// room for 3 floats per hair key (ParticleData.totkey), receives the key positions; may be null.
SL_API float 冖凸1毛累长(struct ParticleData* pa, float* points);
// The hair build of the groom of psys (reads only the third and the sixth to thirteenth
// arguments): thins the strands when "bp毛数变了" and "bp删除相近毛" are set, builds the strips of
// strands 0 … "ip毛发数" − 1 and keeps the vertex, face, corner-edge and edge lists on the groom
// for 凸重属性网hair and 凸SetUVhair. When only positions changed and the hair mesh has as many
// vertices, they are written into it (its active shape key when it has one). flipCheck set:
// strips facing into the scalp are turned round. roots, tips, rings[0] and rings[1] receive the
// root, tip and the two ring index lists: size each for "ip毛发数" · 5 ints (never more are
// written; a null array is skipped). An "ip毛发数" beyond the active strands builds them all
// and sizes no more than them (a console line). The four counts describe exactly the lists
// 凸重属性网hair copies: size the hair mesh to them. No groom: reported, nothing written.
SL_API void 凸凸毛发构建点面4(void* ignored1, void* ignored2, struct ParticleSystem* psys,
                              void* ignored4, void* ignored5, sl_byte flipCheck, int32_t* roots,
                              int32_t* tips, int32_t** rings, int32_t* vertexCount,
                              int32_t* edgeCount, int32_t* loopCount, int32_t* faceCount);
// Measures every strand (finding or creating the groom of psys): the child strands, read again
// from the child path cache, when the hair object's "bp子级" is set and the particle settings
// make child particles; otherwise the parents over their hair keys. Returns the longest length,
// -1 when there is no strand (and for a null psys), and stores it in "fp最长毛" when that
// property exists and holds a value above -999.
SL_API float f凸创建粒子毛发1(struct ParticleSystem* psys, struct Object* scalp,
                              struct Object* hair);

// ---------------------------------------------------------------------------------------------
// Weights, UVs, material
// ---------------------------------------------------------------------------------------------

// Root weights: each samples the scalp vertex group named by a setting of the hair object's
// "pp毛发o" ("sp权seg" -> the segment weight, "sp权栋" -> the column weight, "sp权三角形" -> the
// third weight) at the root of every strand, interpolating over the four nearest scalp vertices
// by inverse distance raised to power; a vertex outside the group counts -100000. The groom of
// psys is found or created on scalp and hair. Nothing changes when the setting is empty or the
// group does not exist. Always 0. The groom keeps a copy of the last search's scalp points, roots
// and neighbours (no host address), so that a later sampling of the same roots over the same
// scalp, the plan's included, does not search again; it goes with the groom.
SL_API int64_t 凸毛发权seg(struct Object* scalp, struct Object* hair, struct ParticleSystem* psys,
                           int32_t power);
SL_API int64_t 凸毛发权栋数(struct Object* scalp, struct Object* hair, struct ParticleSystem* psys,
                            int32_t power);
SL_API int64_t 凸毛发权三角形(struct Object* scalp, struct Object* hair,
                              struct ParticleSystem* psys, int32_t power);
// Marks, in the library's ignored-faces flags (one per scalp polygon), every polygon that uses a
// scalp vertex weighted above 0.2 in the UTF-8 group groupName. Returns the number of marks (a
// polygon reached from several vertices counts each time); -1 for a null or empty name or
// without a groom.
SL_API int32_t i凸权重面ξ忽略(struct ParticleSystem* psys, const char* groupName);
// Writes the last build's per-corner texture coordinates into the active UV layer of the hair
// mesh (after 凸重属性网hair of the same build). Returns 1 when there are none (nothing written),
// 0 without a groom or without a UV layer, otherwise the mesh's totpoly.
SL_API int32_t 凸SetUVhair(struct ParticleSystem* psys);
// Gives the hair mesh's polygons of each of the first count active strands that strand's
// material slot (strands without a slot, -1, are passed over); polygons past the mesh's count
// are skipped. No strands: a console line and nothing written. Blender 3.4 keeps the slots in
// the face attribute "material_index", which the script layer creates: without it, one console
// line and nothing written.
SL_API void 凸创建渐变材质(struct ParticleSystem* psys, int64_t ignored1, int64_t ignored2,
                           int32_t count);
// Hands the library's vertex-group weight table to the script layer through the window
// manager's group property "CMs组名ωL序ωL2ξf权" (of C's wm.manager), one record array per group
// name, created and sized by the script layer. No export fills the table yet, so this returns 1
// and writes nothing (C may then be null). With a filled table: the writer's result, 0 for a
// null C or window manager (reported).
SL_API int32_t 凸写权wm(struct bContext* C);

// ---------------------------------------------------------------------------------------------
// Nearest scalp face and thinning
// ---------------------------------------------------------------------------------------------

// Gives strands 0 ... strandCount - 1 of the groom of psys (found or created for scalp and hair,
// parent strands) their nearest scalp face and side directions: for every key point from the
// second on, the scalp face whose centre is nearest (world space), searched inside a box of half
// size checkDistance around the point and, when the box holds no centre, over all faces. The
// second point's face becomes the strand's root face. rebuild recomputes the scalp's face
// centres and normals first (also done when they are not current). ignoredFaces and faceSegFac
// are only printed. A strandCount beyond the strands stops at the last strand; a null psys or a
// scalp without faces changes nothing (reported). The groom keeps the spatial index of the face
// centres (a copy of them, no host address) for the next pass over the same centres; it goes
// with the groom.
SL_API void 凸集最近头皮面ξlast3(struct ParticleSystem* psys, struct Object* scalp,
                                 struct Object* hair, int32_t ignoredFaces, int32_t strandCount,
                                 int32_t faceSegFac, float checkDistance, sl_byte rebuild);
// 1 when the nearest scalp faces of psys's groom are missing (no groom, no active strands, or the
// first strand has no root face), 0 when they are there.
SL_API int32_t b凸L毛序L检测ξ面lastG是空0(struct ParticleSystem* psys);
// Selects (bit 1 of the first HairKey.editflag) the roots of the particles that lie within
// distance, along every axis, of the root of an earlier unselected particle: the first of each
// close group stays unselected. At most 20 neighbours per particle. The pointer is not read. A
// distance of 0 or less selects nothing; particles without hair keys are passed over.
SL_API void 凸选择相近毛(struct ParticleSystem* psys, void* ignored, float distance);
// Particle edit mode (psys->edit filled by the host): with longest set, selects every key of the
// longest strand; otherwise selects the surplus keys of strands whose keys lie 2 or more times
// closer together than the longest strand's (every second key at a ratio between 2 and 3, two of
// three between 3 and 4, ...), deselects the roots and asks the host to recalculate each edit
// point (bit 2 of PTCacheEditPoint.flag). Without edit data it prints a line and changes nothing;
// strands of fewer than two keys or of zero length are left unselected.
SL_API void 凸选择相近点(struct ParticleSystem* psys, struct Object* scalp, sl_byte longest);

// ---------------------------------------------------------------------------------------------
// Mesh editing
// ---------------------------------------------------------------------------------------------

// Fills the hair object's mesh with the groom's vertex, face, corner-edge and edge lists of the
// last 凸凸毛发构建点面4 (no UVs: 凸SetUVhair). Size the mesh first to exactly the counts that
// build returned (totvert, totedge, totloop, totpoly and their arrays); afterwards totface is 0
// and the legacy tessellation references are null. smooth set: bit 0 of every MPoly.flag is set.
// No groom, a hair object without a mesh, or a mesh whose counts are not the build's: reported,
// nothing written.
SL_API void 凸重属性网hair(struct ParticleSystem* psys, sl_byte smooth);
// Writes the library's global mesh cache back into its bound mesh (never bound by an export, so
// this writes nothing) with edge rebuild, UVs and materials as asked, then smooth set: bit 0 of
// every MPoly.flag of ob's mesh is set. A null ob with smooth set is reported.
SL_API void 凸重属性网(struct Object* ob, sl_byte rebuildEdges, sl_byte writeUV,
                       sl_byte writeMaterials, sl_byte smooth);
// How much a mesh must grow to hold `copies` copies of its geometry: the Mesh* is read from the
// fifth 8-byte word of meshHolder; each non-null output receives its count times (copies - 1)
// (clamped to the 32-bit range). Returns the polygon figure; 0 for a null holder or mesh.
SL_API int32_t 凸合并物体增加点数(void* meshHolder, int32_t copies, int32_t* addVerts,
                                  int32_t* addEdges, int32_t* addLoops, int32_t* addPolys);
// Releases the library's mesh-editing caches; no host data is touched.
SL_API void 凸凵meshG(void);

// ---------------------------------------------------------------------------------------------
// Overlay drawing
// ---------------------------------------------------------------------------------------------

// Records (foundation/画画/画画.h): a 16-byte header {name (null), int32 capacity, int32 count
// (−1: nothing to draw)}, then lists of three pointers {first, one past the last, end of storage}
// and colours of four floats. 卍点画 (80 bytes): points, pointValues, colour. 卍线画 (56 bytes):
// polylines (lists of points), colour. 卍厶画 and 卍囗画 (40 bytes): polylines.
//
// Get exports: pass the address of a record you keep across calls (all zero bytes at first). The
// library copies the list's count, colour and lists into it and returns the same address (null
// for a null record). The storage behind the record's lists belongs to the library: read it
// through the first/last pointers, never free it. It stays valid until the next get export on the
// same record, which replaces it (an empty list in the library leaves the record's list as it
// was), or until the library unloads.
SL_API struct 卍点画* 巜画点(struct 卍点画* record);
SL_API struct 卍线画* 巜画线(struct 卍线画* record);
SL_API struct 卍厶画* 巜画厶(struct 卍厶画* record);
SL_API struct 卍囗画* 巜画囗(struct 卍囗画* record);
// The 3D-drawing flag (0 at load).
SL_API sl_byte 〇画(sl_byte ignored);
// Sets the 3D-drawing flag.
SL_API void 凸画3d(sl_byte value);
// The first set flag picks the point, line or bent-line list: 1 when that list has nothing
// defined (capacity 0 or less), else 0; 0 when no flag is set.
SL_API sl_byte 卩凸画〇(sl_byte points, sl_byte lines, sl_byte bentLines);
// Stores the 2D line size.
SL_API void py_定义画数2d(int32_t size);
// Stores *value (unless null) and a byte copy of the list at `list` (three pointers {first,
// last, end}; null or empty stores an empty list). Returns the address of the stored list, a
// three-pointer record that stays valid until the next call.
SL_API void* 巜L段序L2一一绑彡画G(int32_t* value, void* list);
// Sizes the lists: when n > 0 and the point list has no points yet, the point list and the
// point-and-line list get n zero points (and the latter n two-point zero polylines); the
// triangle buffer gets capacity m and, when m > 0, m five-point zero polylines. a, b, c are not
// read. Resets the print countdown.
SL_API void py_定义弓画数(int32_t* a, int32_t* b, int32_t* c, int32_t n, void* ignored1,
                          void* ignored2, int32_t m);
// Resets the print countdown; returns count.
SL_API int32_t py_定义L弓画数(int32_t count, void* ignored1, void* ignored2, void* ignored3);
// Accepted; no visible effect.
SL_API void 凸定义画圆数(int32_t count);
// Marks the point, line, triangle-buffer and point-and-line lists as having nothing to draw.
SL_API void 〇画艹dr(void);
// Prints a trace line only.
SL_API void 〇画dr(sl_byte ignored);
// Projects the line list and the bent-line list into region pixels for 2D drawing. For each
// list: when it has something to draw, polyline p is written at coords + 2·p (lines) or
// coords + 4·p (bent lines) points, two floats (x, y) per point, so size coords for count · 2 or
// count · 4 points; a polyline whose first two points coincide is written as zeros. Then the
// list's count (−1: nothing) goes to lineCounts[i] / bentCounts[i] and its colour (four floats)
// to lineColour / bentColour. The point arguments are not read. Needs a cached viewport to write
// coordinates (without one a line is printed and that list writes nothing); a negative i writes
// nothing. Any pointer may be null.
SL_API void 下上画1丅一乛(int32_t i, int32_t* pointCounts, float* pointCoords, float* pointColour,
                          int32_t* lineCounts, float* lineCoords, float* lineColour,
                          int32_t* bentCounts, float* bentCoords, float* bentColour);
// Writes the point-and-line list's count to *out and returns out.
SL_API int32_t* 凸下上丷画(int32_t* out, void* ignored);
// Finds or creates the groom of psys on the scalp (as 凸凷L发0 without a hair object or child
// strands) and returns its number of parent strands; adds nothing to the draw lists. A null psys
// is reported and gives 0.
SL_API int32_t 凸画毛(struct ParticleSystem* psys, struct Object* scalp);
// Accept their arguments and do nothing.
SL_API void py_定义画数(void* a, void* b, void* c, int32_t n);
SL_API void 下上字画(void* a, void* b, void* c, int32_t n);
SL_API void 下上线画2d(void* a, void* b, void* c);
// One function under three names (the three addresses are equal); does nothing.
SL_API void 下上画bl(void* a, void* b, void* c, void* d);
SL_API void 下上圆画(void* a, void* b, void* c, void* d);
SL_API void 下上弓画(void* a, void* b, void* c, void* d);

// ---------------------------------------------------------------------------------------------
// Armature tools
// ---------------------------------------------------------------------------------------------

// Rolls are in radians. A 3x3 matrix is 9 floats, three axis rows (X, Y along the bone, Z); a
// 4x4 matrix is 16 floats, three axis rows and the position row, each of 4 floats. The text mode
// selects the X mode only when it is exactly "X" (null or anything else: the other way round).
// A null or incomplete host record (null bone, pose channel without a bone, edit bone without
// its Bone in EditBone.temp, armature without a pose) or a null matrix or output pointer is
// reported and nothing is written. Axes that are collinear print "!!! 两向量成一直线 X|Y|Z".

// Counts the armatures of the scene's default view layer and their largest pose-channel count.
// counts: 2 ints (out): armatures + 1, largest bone count + 10 (9 without armatures).
SL_API void 凸骨数(struct Scene* sce, int32_t* counts);
// Always 0.
SL_API int32_t i凸检测骷属性(void* p);
// Roll of the bone matrix m3 into *roll; its Y axis into axis (3 floats) when axis is not null.
// Returns roll.
SL_API float* 凸m3_axis丶roll(float* m3, float* axis, float* roll);
// The same, returning the roll (0 for a null m3); roll may be null.
SL_API float 凸m3_Φ_roll(float* m3, float* axis, float* roll);
// Sets bone->roll to the roll of m3. Returns bone.
SL_API struct Bone* 凸应用pb骨roll(float* m3, struct Bone* bone);
// Roll of the channel's Bone.bone_mat; 0 on bad input.
SL_API float f凸计算pb骨roll(struct bPoseChannel* pchan);
// Copies the channel's Bone.bone_mat into m9 (9 floats, out).
SL_API void 凸得pb骨bone_mat(struct bPoseChannel* pchan, float* m9);
// Does nothing.
SL_API void 凸逆矩阵(void* ignored);
// Transforms the edit bone by m4 (16 floats): head and tail as points, roll following the
// rotation, radii, distance and widths scaled by the mean axis length.
SL_API void 凸矩阵给ed骨(float* m4, struct EditBone* ebone);
// Bone.bone_mat = the basis with X = (0, -1, 0) and Y along the bone (identity when the bone
// points along -Y).
SL_API void 凸1pb骨对齐世界(struct bPoseChannel* pchan);
// Moves the joint of the two-bone chain a, b (a's arm_tail, b's arm_head) into the vertical plane
// through a's arm_head and b's arm_tail. Collinear axes: nothing changes.
SL_API void 凸2pb骨对齐地面(struct bPoseChannel* a, struct bPoseChannel* b);
// Moves the middle bone b of the chain a, b, c (and the joints) into the plane through a's
// arm_head, c's arm_tail and b's centre. Collinear axes (a straight chain): nothing changes.
SL_API void 凸3pb骨对齐(void* ignored1, void* ignored2, struct bPoseChannel* a,
                        struct bPoseChannel* b, struct bPoseChannel* c);
// Rolls edit bones a and b so their X axes lie in the plane through each bone's direction (the Y
// axis of Bone.arm_mat of EditBone.temp) and the line from a's head to b's tail. flag non-zero
// keeps a's roll.
SL_API void 凸2eb骨roll(struct EditBone* a, struct EditBone* b, const char* mode, sl_byte flag);
// The same for the edit bones *a and *b with the directions v1 and v2 (3 floats each).
SL_API void 凸2eb骨roll2(struct EditBone** a, struct EditBone** b, float* v1, float* v2,
                         const char* mode);
// Straightens the edit-bone chain a, b, c as 凸3pb骨对齐 does (heads and tails), then rolls a, b
// and then b, c towards their chain planes.
SL_API void 凸3eb骨对齐roll(struct EditBone* a, struct EditBone* b, struct EditBone* c,
                            const char* mode);
