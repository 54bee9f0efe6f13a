// Host-data builders for contexts, files, scenes, view layers, bases, objects, window managers,
// windows, screens, areas, spaces and regions. Every block comes from a HostArena at its
// Blender size where the layout gives one (bContext, wmEvent, Main, Scene, Base, Object at
// kObjectAllocSize); the others at their declared size, which ends at the last field the
// library reads, so that the sanitizer build catches any read beyond it.
//
// Typical use:
//   ContextBuilder b;                       // a file with one scene and layer, one window and
//                                           // a screen with one 3D viewport
//   Object* ob = b.AddObject("Hair");       // in the file, with a base in the view layer
//   SetMain(b.C);
#pragma once
#include <initializer_list>

#include "builders/host_arena.h"
#include "host/global/BL_global.h"

// Blender's header region type; the library only looks for RGN_TYPE_WINDOW.
constexpr short kRegionTypeHeader = 1;

// --- free builders (each appends to its owner's list when the owner is given) -----------------

bContext* NewContext(HostArena& arena);
Main* NewMain(HostArena& arena);
// A file listing the objects, cached as SetMain leaves it (the hair exports read a groom's kept
// objects only when the cached file lists them). ResetContextCache forgets it again. Inline, so
// that programs which load the library at run time can include this header.
inline Main* CacheFileOf(HostArena& arena, std::initializer_list<Object*> objects) {
  Main* main = NewMain(arena);
  for (Object* ob : objects) ListAppend(main->objects, ob);
  ContextCacheG().main = main;
  return main;
}
// A scene named `name` ("SC" + name), appended to main->scenes when main is given.
Scene* AddScene(HostArena& arena, Main* main, const char* name);
ViewLayer* AddViewLayer(HostArena& arena, Scene* scene, const char* name, short flag = 0);
// An object of kObjectAllocSize bytes named "OB" + name, appended to main->objects when given.
Object* AddObject(HostArena& arena, Main* main, const char* name, short type = OB_MESH);
// A base of `ob` at the end of the layer's object_bases.
Base* AddBase(HostArena& arena, ViewLayer* layer, Object* ob, short flag = 0);
// A base of `ob` at the end of the scene's legacy base list.
Base* AddSceneBase(HostArena& arena, Scene* scene, Object* ob, short flag = 0);

wmWindowManager* NewWindowManager(HostArena& arena);
// A window showing `scene` and the view layer named `viewLayerName`, with an event state, at the
// end of wm->windows when wm is given.
wmWindow* AddWindow(HostArena& arena, wmWindowManager* wm, Scene* scene, const char* viewLayerName);
bScreen* NewScreen(HostArena& arena);
// An area of `spacetype` at the end of the screen's areas, with one space block headed by a
// SpaceLink of that type in spacedata (SpaceImage and SpaceNode blocks for their types).
ScrArea* AddArea(HostArena& arena, bScreen* screen, char spacetype);
// A region of `regiontype` at the end of the area's regions, with winrct and winx/winy
// (Blender's inclusive sizes: xmax - xmin + 1). With `view3d`, regiondata points at a new
// RegionView3D whose four matrices are the identity.
ARegion* AddRegion(HostArena& arena, ScrArea* area, short regiontype,
                   rcti winrct = {0, 999, 0, 799}, bool view3d = false);
// Sets all four matrices of a RegionView3D to the identity.
void SetIdentityViews(RegionView3D* rv3d);

// --- a full default context --------------------------------------------------------------------

// A context as the script layer passes it from a 3D viewport: a file (Main) with the scene
// "Scene" and its view layer "ViewLayer"; a window manager with one window that names that
// layer and whose event state holds the mouse; a screen with one 3D viewport area that has a
// header region and a main region (winrct 0..999 x 0..799) with a RegionView3D. The context's
// wm.area and wm.region are that area and main region. The builder owns every block.
class ContextBuilder {
 public:
  ContextBuilder();
  ContextBuilder(const ContextBuilder&) = delete;
  ContextBuilder& operator=(const ContextBuilder&) = delete;

  // Another scene in the file (with no view layer until one is added).
  Scene* AddScene(const char* name);
  // A view layer at the end of the scene's layers (the default scene when null).
  ViewLayer* AddLayer(const char* name, Scene* scene = nullptr, short flag = 0);
  // An object in the file, with a base at the end of the layer (the default layer when null;
  // no base when addBase is false).
  Object* AddObject(const char* name, short type = OB_MESH, ViewLayer* layer = nullptr,
                    bool addBase = true);
  // Another area at the end of the screen; with a main region (a RegionView3D for 3D viewports)
  // when mainRegion is set.
  ScrArea* AddArea(char spacetype, bool mainRegion = true);
  // Puts the mouse at window coordinates (x, y) in the event state; mval becomes the position
  // relative to the default main region.
  void SetMouse(int x, int y);
  // The event's window position alone (mval stays).
  void SetEventPosition(int x, int y);
  // Points the context (data.scene, window scene) at another scene.
  void SwitchScene(Scene* scene);

  HostArena arena;
  bContext* C;
  Main* main;
  Scene* scene;
  ViewLayer* layer;
  wmWindowManager* wm;
  wmWindow* window;
  wmEvent* event;
  bScreen* screen;
  ScrArea* area;
  ARegion* header;
  ARegion* region;
  RegionView3D* rv3d;
};
