/*
 * Builds zeroed host structures in a HostArena, fills in the few fields that matter and links each
 * one into its owner's list. The free functions do the work, and ContextBuilder's constructor
 * chains them from the file down to the main region before storing the results in the context. Its
 * member functions call the same free functions, with the builder's own arena, file, layer and
 * screen as defaults. Pointers handed out stay valid as long as the arena that made them, so a
 * builder must outlive everything taken from it.
 */
#include "builders/context_builders.h"

bContext* NewContext(HostArena& arena) { return arena.New<bContext>(); }

Main* NewMain(HostArena& arena) { return arena.New<Main>(); }

Scene* AddScene(HostArena& arena, Main* main, const char* name) {
  auto* scene = arena.New<Scene>();
  SetIdName(scene->id, "SC", name);
  if (main) ListAppend(main->scenes, scene);
  return scene;
}

ViewLayer* AddViewLayer(HostArena& arena, Scene* scene, const char* name, short flag) {
  auto* layer = arena.New<ViewLayer>();
  SetName(layer->name, name);
  layer->flag = flag;
  if (scene) ListAppend(scene->view_layers, layer);
  return layer;
}

Object* AddObject(HostArena& arena, Main* main, const char* name, short type) {
  auto* ob = arena.New<Object>(kObjectAllocSize);
  SetIdName(ob->id, "OB", name);
  ob->type = type;
  // The block is already zeroed, so ones on the diagonal are enough for an identity matrix.
  for (int i = 0; i < 4; ++i) ob->obmat[i][i] = 1.0f;
  if (main) ListAppend(main->objects, ob);
  return ob;
}

namespace {
// The list links live in the Base, not in the object, so one object can have bases in several
// layers or scenes at once.
Base* NewBase(HostArena& arena, ListBase& list, Object* ob, short flag) {
  auto* base = arena.New<Base>();
  base->object = ob;
  base->flag = flag;
  ListAppend(list, base);
  return base;
}
}  // namespace

Base* AddBase(HostArena& arena, ViewLayer* layer, Object* ob, short flag) {
  return NewBase(arena, layer->object_bases, ob, flag);
}

Base* AddSceneBase(HostArena& arena, Scene* scene, Object* ob, short flag) {
  return NewBase(arena, scene->base, ob, flag);
}

wmWindowManager* NewWindowManager(HostArena& arena) {
  auto* wm = arena.New<wmWindowManager>();
  SetIdName(wm->id, "WM", "WinMan");
  return wm;
}

// The layer is stored as a name only; nothing checks that the scene has a layer called that.
wmWindow* AddWindow(HostArena& arena, wmWindowManager* wm, Scene* scene,
                    const char* viewLayerName) {
  auto* window = arena.New<wmWindow>();
  window->scene = scene;
  SetName(window->view_layer_name, viewLayerName);
  window->eventstate = arena.New<wmEvent>();
  if (wm) ListAppend(wm->windows, window);
  return window;
}

bScreen* NewScreen(HostArena& arena) {
  auto* screen = arena.New<bScreen>();
  SetIdName(screen->id, "SR", "Layout");
  return screen;
}

namespace {
// The block size depends on the type, so New<T> does not fit here; the cast relies on the larger
// space structures starting with the SpaceLink members.
SpaceLink* NewSpace(HostArena& arena, char spacetype) {
  std::size_t size = spacetype == SPACE_IMAGE  ? sizeof(SpaceImage)
                     : spacetype == SPACE_NODE ? sizeof(SpaceNode)
                                               : sizeof(SpaceLink);
  auto* space = static_cast<SpaceLink*>(arena.Block(size));
  space->spacetype = spacetype;
  return space;
}
}  // namespace

ScrArea* AddArea(HostArena& arena, bScreen* screen, char spacetype) {
  auto* area = arena.New<ScrArea>();
  // The type is written twice, here and in the space block; both must agree.
  area->spacetype = spacetype;
  ListAppend(area->spacedata, NewSpace(arena, spacetype));
  if (screen) ListAppend(screen->areabase, area);
  return area;
}

void SetIdentityViews(RegionView3D* rv3d) {
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) {
      float v = i == j ? 1.0f : 0.0f;
      rv3d->viewmat[i][j] = rv3d->viewinv[i][j] = rv3d->persmat[i][j] = rv3d->persinv[i][j] = v;
    }
}

ARegion* AddRegion(HostArena& arena, ScrArea* area, short regiontype, rcti winrct, bool view3d) {
  auto* region = arena.New<ARegion>();
  region->regiontype = regiontype;
  region->winrct = winrct;
  // Both ends of the rectangle count: xmin 0 and xmax 999 give a width of 1000.
  region->winx = static_cast<short>(winrct.xmax - winrct.xmin + 1);
  region->winy = static_cast<short>(winrct.ymax - winrct.ymin + 1);
  if (view3d) {
    auto* rv3d = arena.New<RegionView3D>();
    SetIdentityViews(rv3d);
    region->regiondata = rv3d;
  }
  if (area) ListAppend(area->regionbase, region);
  return region;
}

// The order matters, because each step takes pointers made by earlier ones. The layer and the
// window must use the same name, as that text is their only connection.
ContextBuilder::ContextBuilder() {
  C = NewContext(arena);
  main = NewMain(arena);
  // The :: is needed because the member function of the same name hides the free one.
  scene = ::AddScene(arena, main, "Scene");
  layer = AddViewLayer(arena, scene, "ViewLayer");
  wm = NewWindowManager(arena);
  window = AddWindow(arena, wm, scene, "ViewLayer");
  event = window->eventstate;
  screen = NewScreen(arena);
  window->screen = screen;
  area = ::AddArea(arena, screen, SPACE_VIEW3D);
  // The header comes first in the list, so code looking for the main region has to walk past it.
  // It is 26 pixels high (800 to 825) and sits directly above the main region.
  header = AddRegion(arena, area, kRegionTypeHeader, {0, 999, 800, 825});
  region = AddRegion(arena, area, RGN_TYPE_WINDOW, {0, 999, 0, 799}, true);
  rv3d = static_cast<RegionView3D*>(region->regiondata);
  C->wm.manager = wm;
  C->wm.window = window;
  C->wm.screen = screen;
  C->wm.area = area;
  C->wm.region = region;
  C->data.main = main;
  C->data.scene = scene;
}

Scene* ContextBuilder::AddScene(const char* name) { return ::AddScene(arena, main, name); }

ViewLayer* ContextBuilder::AddLayer(const char* name, Scene* sce, short flag) {
  return AddViewLayer(arena, sce ? sce : scene, name, flag);
}

Object* ContextBuilder::AddObject(const char* name, short type, ViewLayer* lay, bool addBase) {
  Object* ob = ::AddObject(arena, main, name, type);
  if (addBase) AddBase(arena, lay ? lay : layer, ob);
  return ob;
}

// The new area joins the screen, but the context keeps pointing at the default viewport.
ScrArea* ContextBuilder::AddArea(char spacetype, bool mainRegion) {
  ScrArea* a = ::AddArea(arena, screen, spacetype);
  if (mainRegion) AddRegion(arena, a, RGN_TYPE_WINDOW, {0, 999, 0, 799}, spacetype == SPACE_VIEW3D);
  return a;
}

void ContextBuilder::SetEventPosition(int x, int y) {
#if defined(STRANDLOOM_HOST_BLENDER_34)
  event->xy[0] = x;
  event->xy[1] = y;
#else
  event->x = x;
  event->y = y;
#endif
}

void ContextBuilder::SetMouse(int x, int y) {
  SetEventPosition(x, y);
  // With the default region at origin 0, mval equals the window position; if a test moves xmin to
  // 100, x = 150 gives mval[0] = 50.
  event->mval[0] = x - region->winrct.xmin;
  event->mval[1] = y - region->winrct.ymin;
}

// The window keeps its view layer name and the builder keeps its own scene member, so AddLayer
// without a scene still adds to the original one.
void ContextBuilder::SwitchScene(Scene* sce) {
  C->data.scene = sce;
  window->scene = sce;
}
