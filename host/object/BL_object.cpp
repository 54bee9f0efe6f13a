/*
 * Answers whether an object address can still be read, and builds selection, hiding and redraw on
 * that answer. File() gathers the object and base addresses of one Main into sets, and the
 * membership tests compare addresses with them before a field is read. The state is one shared
 * record, kept by the outermost HostLiveScope and reused by nested ones, so an export opens its
 * scope before its first query. The tree exports then call i凷空o to bring the parent table up to
 * date, and run one operation over the object, its child list or the whole tree below it.
 */
#include "host/object/BL_object.h"

#include <optional>
#include <unordered_set>
#include <vector>

#include "foundation/KTR_define.h"
#include "foundation/string/KTR_string.h"
#include "foundation/win/win_shell.h"
#include "host/blender/BL_access.h"
#include "host/blender/blenkernel/context_MY.h"
#include "host/blender/blenkernel/scene0.h"
#include "host/object/BL_object_parent.h"
#include "host/属性/BL_属性.h"

namespace {
// The validity lines are filed under the property source, where the test first lived.
constexpr const char* kValiditySourceFile = "host\\属性\\BL_属性.cpp";
constexpr const char* kInvalidTitle = "\"★★无效物\"◆";
}  // namespace

// Reads straight from ob, so ob must be readable memory; null prints and gives 0 before any field
// is touched. The bounds themselves pass: users 1, type 30, mode 100 and flags 20 are accepted,
// while type 31 fails even when the other three are fine. For an address kept from an earlier
// call, IsKeptObjectValid makes the listing check first.
uint8_t IsValidObject(const Object* ob) {
  if (!ob) {
    print("★★ o= %d\n", 0);
    return 0;
  }
  const int32_t users = ob->id.us;
  const int16_t type = ob->type;
  const int32_t mode = ob->mode;
  const int32_t flags = ObjectRestrictFlags(*ob);
  const signed char restrict = static_cast<signed char>(flags);  // printed as 2.93's char
  const bool noUsers = users < 1;
  const bool badType = 30 < type;
  const bool badMode = 100 < mode;
  // Tested on the full value, not on the char copy made for printing: flags of 200 fail here,
  // although as a signed char they would be -56 and pass.
  const bool badRestrict = 20 < flags;
  if (!noUsers && !badType && !badMode && !badRestrict) return 1;
  PrintLabelled(
      kInvalidTitle,
      {{"o->id.us", users}, {"o->type", type}, {"o->mode", mode}, {"o->restrictflag", restrict}},
      600, kValiditySourceFile);
  PrintLabelled(kInvalidTitle,
                {{"o->id.us ＜ 1", int32_t{noUsers}},
                 {"30 ＜ o->type", int32_t{badType}},
                 {"100 ＜ o->mode", int32_t{badMode}},
                 {"20 ＜ o->restrictflag", int32_t{badRestrict}}},
                601, kValiditySourceFile);
  return 0;
}

// --- kept addresses ---------------------------------------------------------------------------

namespace {
// Plain address sets belonging to one Main. They are only compared with, so an address that the
// host has freed can be looked up without being read.
struct FileAddresses {
  const Main* main = nullptr;
  std::unordered_set<const void*> objects;
  std::unordered_set<const void*> bases;
};

// The validity test's view of the file, one object from load to unload: the open scopes, the
// addresses gathered for the current scope, and the file of the context the current export was
// given, when it was given one.
struct LiveFile {
  int scopes = 0;
  std::optional<FileAddresses> file;
  // Null while no context has supplied a Main; File() then falls back to the cached one.
  const Main* scopeMain = nullptr;
  bool toldNoFile = false;  // this scope has said that kept addresses cannot be checked
};
LiveFile gLive;

void AddBases(const ListBase& list, std::unordered_set<const void*>& into) {
  for (auto* base = static_cast<const Base*>(list.first); base; base = base->next)
    into.insert(base);
}

// The cached file's addresses, or null when no file is cached.
const FileAddresses* File() {
  // The Main of the current scope wins over the cached one. The sets are reused only inside a
  // scope and only for the same Main, so a nested scope with another Main causes a new gathering,
  // and another one after it closes. Objects that the host adds or removes while a scope is open
  // are not noticed until the sets are gathered again.
  const Main* main = gLive.scopeMain ? gLive.scopeMain : ContextCacheG().main;
  if (!main) return nullptr;
  if (gLive.scopes > 0 && gLive.file && gLive.file->main == main) return &*gLive.file;
  gLive.file.emplace();
  gLive.file->main = main;
  for (auto* id = static_cast<const ID*>(main->objects.first); id;
       id = static_cast<const ID*>(id->next))
    gLive.file->objects.insert(id);
  for (auto* scene = static_cast<const Scene*>(main->scenes.first); scene;
       scene = static_cast<const Scene*>(scene->id.next)) {
    // The legacy list of the scene and the lists of its view layers go into one set, because a
    // kept base may come from either.
    AddBases(scene->base, gLive.file->bases);
    for (auto* layer = static_cast<const ViewLayer*>(scene->view_layers.first); layer;
         layer = layer->next)
      AddBases(layer->object_bases, gLive.file->bases);
  }
  return &*gLive.file;
}

// The file to check kept addresses against; without one, says so once per scope.
const FileAddresses* KeptFile() {
  const FileAddresses* file = File();
  // Inside a scope the message appears once; outside one there is nothing to remember it by, so
  // each query without a file prints it.
  if (!file && !(gLive.scopes > 0 && gLive.toldNoFile)) {
    print("★★ 无 Main (先 SetMain): 留存的物体与基无从核对, 不读\n");
    gLive.toldNoFile = gLive.scopes > 0;
  }
  return file;
}
}  // namespace

// The Main of the enclosing scope is saved before the body can replace it, which lets scopes nest:
// the destructor puts it back.
HostLiveScope::HostLiveScope(const bContext* C) : outerMain_(gLive.scopeMain) {
  // Addresses gathered before the scope may belong to a file that has gone since.
  if (gLive.scopes++ == 0) {
    gLive.file.reset();
    gLive.toldNoFile = false;
  }
  // A context without a Main leaves the outer scope's Main in force, so a nested call without a
  // context still checks against the file of the export around it.
  if (const Main* main = CTX_data_main(C)) gLive.scopeMain = main;
}

HostLiveScope::~HostLiveScope() {
  gLive.scopeMain = outerMain_;
  // The sets go with the last scope, since the host may change the file before the next export
  // runs.
  if (--gLive.scopes == 0) gLive.file.reset();
}

bool ObjectInFile(const Object* ob) {
  if (!ob) return false;
  const FileAddresses* file = KeptFile();
  return file && file->objects.count(ob) > 0;
}

bool BaseInFile(const Base* base) {
  if (!base) return false;
  const FileAddresses* file = KeptFile();
  return file && file->bases.count(base) > 0;
}

namespace {
void NotInFile() { print("★★ o不在 Main.objects\n"); }
}  // namespace

bool PassedObjectInFile(const Object* ob) {
  if (!ob) return false;
  // Asks File() and not KeptFile(): having no file is an accepted case here, so it gives true
  // without the message about kept addresses.
  const FileAddresses* file = File();
  if (!file || file->objects.count(ob) > 0) return true;
  NotInFile();
  return false;
}

uint8_t IsKeptObjectValid(const Object* ob) {
  // Null goes to IsValidObject for its message and its 0; there is nothing to look up.
  if (!ob) return IsValidObject(ob);
  const FileAddresses* file = KeptFile();
  if (!file) return 0;
  if (file->objects.count(ob) == 0) {
    NotInFile();
    return 0;
  }
  return IsValidObject(ob);
}

// --- utilities --------------------------------------------------------------------------------

namespace {
constexpr short kRegionDrawing = RGN_DRAWING;
constexpr short kRegionClearOnTag = RGN_DRAW_PARTIAL | 4 | 32;

// A region that is being drawn is left as it is. Otherwise the partial-draw bit and the two
// literal bits are cleared, a full draw is asked for, and the rectangle is emptied so that no
// earlier partial area limits it.
void TagRegion(ARegion* region) {
  if (region->do_draw & kRegionDrawing) return;
  region->do_draw = static_cast<short>((region->do_draw & ~kRegionClearOnTag) | RGN_DRAW);
  region->drawrct = rcti{0, 0, 0, 0};
}
}  // namespace

void TagViewRedraw(const bContext* C, int spacetype, int regiontype) {
  const bScreen* screen = CTX_wm_screen(C);
  if (!screen) return;
  for (auto* area = static_cast<ScrArea*>(screen->areabase.first); area; area = area->next) {
    if (area->spacetype != spacetype) continue;
    for (auto* region = static_cast<ARegion*>(area->regionbase.first); region;
         region = region->next)
      if (region->regiontype == regiontype) {
        TagRegion(region);
        // Ends the whole walk, so one region is tagged per call. Editors of the type passed before
        // this one have been marked for refresh by then.
        return;
      }
    area->do_refresh = 1;
  }
}

void SelectObject(Object* ob, Scene* scene) {
  // An object that cannot be selected in the viewport is skipped before its base is looked up.
  if (!ob || (ob->restrictflag & OB_RESTRICT_SELECT)) return;
  Base* base = BaseRef(ob, scene);
  if (!base) return;
  base->flag = static_cast<short>(base->flag | BASE_SELECTED);
  // The object carries a copy of its base's flags, so it is updated together with the base and the
  // two stay equal.
  ob->base_flag = base->flag;
}

void UnrestrictObject(Object* ob, Scene* scene) {
  if (!ob) return;
  Base* base = BaseRef(ob, scene);
  // Without a base in any searched scene nothing changes, not even the restriction bits below.
  if (!base) return;
  // Only these two bits change; every other bit of the host's field stays (3.4 keeps more there).
  ob->restrictflag = static_cast<decltype(ob->restrictflag)>(
      ob->restrictflag & ~(OB_RESTRICT_VIEWPORT | OB_RESTRICT_SELECT));
  ob->flag = static_cast<short>(ob->flag | base->flag);
}

void UnrestrictRendered(Object* ob, Scene* scene) {
  if (ob && (ob->restrictflag & OB_RESTRICT_RENDER)) UnrestrictObject(ob, scene);
}

// --- exports ----------------------------------------------------------------------------------

namespace {

// Hands out pointers into storage, laid out as begin, end of the used part and end of the
// capacity. Nothing is copied, so the caller's list is valid until storage is next changed. Three
// elements in a capacity of four give last = first + 3 and end = first + 4.
卍Lo* FillList(卍Lo* result, std::vector<Object*>& storage) {
  Object** data = storage.data();
  result->first = data;
  result->last = data ? data + storage.size() : nullptr;
  result->end = data ? data + storage.capacity() : nullptr;
  return result;
}

// Expects unrestrict to be already false when alt is set, as Θ passes it; otherwise unrestrict
// would win over alt.
ObjectOperation TreeOperation(bool unrestrict, bool alt) {
  if (unrestrict) return UnrestrictObject;
  return alt ? UnrestrictRendered : SelectObject;
}
}  // namespace

SL_API 卍Lo* selected_objects(卍Lo* result, bContext* C, ViewLayer** layer) {
  return SafeCall(__func__, result, [&] {
    if (!result) return result;
    // Cleared before the context is checked, so a null context yields an empty list and not the
    // selection of the previous call.
    ObjectTablesG().selected.clear();
    if (!C) {
      print(" 》》%s ,★ C 二二 ψ0\n", "selected_objects");
      return FillList(result, ObjectTablesG().selected);
    }
    if (Main* main = CTX_data_main(C)) ContextCacheG().main = main;
    iDiffScene(C);
    if (wmWindow* window = CTX_wm_window(C)) ContextCacheG().window = window;
    // A layer given by the caller is taken as it is; otherwise it is derived from the cached
    // window and scene, which is why both are refreshed first. The choice is cached too, and the
    // base table reads it later.
    ViewLayer* chosen =
        layer && *layer ? *layer : view_layer巜C(ContextCacheG().window, ContextCacheG().scene);
    ContextCacheG().viewLayer = chosen;
    if (chosen)
      for (auto* base = static_cast<Base*>(chosen->object_bases.first); base; base = base->next)
        if ((base->flag & BASE_SELECTED) && base->object)
          ObjectTablesG().selected.push_back(base->object);
    return FillList(result, ObjectTablesG().selected);
  });
}

SL_API void 凸刷新窗口(bContext* C) {
  SafeCallV(__func__, [&] { TagViewRedraw(C, SPACE_VIEW3D, RGN_TYPE_WINDOW); });
}

SL_API void LinkO(bContext* C, Object* ob, Base* base) {
  SafeCallV(__func__, [&] {
    if (!ob) return ReportAssertion("", "◆", "o 二二 ψ0", 234, "LinkO", __FILE__);
    // emplace adds an empty base table for a scene that has none and leaves an existing one
    // untouched.
    if (!base)
      if (Scene* scene = CTX_data_scene(C)) ObjectTablesG().Mobace.emplace(scene, MoBase{});
    TagViewRedraw(C, SPACE_VIEW3D, RGN_TYPE_WINDOW);
  });
}

SL_API void UnlinkO(bContext* C, void*) {
  SafeCallV(__func__, [&] {
    if (Scene* scene = CTX_data_scene(C)) {
      ListBase& list = scene->base;
      if (auto* first = static_cast<Base*>(list.first)) {
        list.first = first->next;
        if (first->next)
          first->next->prev = nullptr;
        else
          list.last = nullptr;
      }
    }
    TagViewRedraw(C, SPACE_VIEW3D, RGN_TYPE_WINDOW);
  });
}

// The answer is inverted against IsValidObject: 1 means invalid. Null also ends as 1, after the
// message of the validity test.
SL_API sl_byte 凸无效(Object* ob) {
  return SafeCall(__func__, sl_byte{1}, [&] {
    // The caller's address is read only when the file, if one is known, still lists it.
    if ((!ob || PassedObjectInFile(ob)) && IsValidObject(ob)) return sl_byte{0};
    ReportAssertion("", "◆", "true", 623, "凸无效", __FILE__);
    return sl_byte{1};
  });
}

SL_API void Θ(Object* ob, bContext* C, sl_byte tree, sl_byte self, sl_byte unrestrict, sl_byte alt,
              sl_byte redraw) {
  SafeCallV(__func__, [&] {
    // Opened before the first check, so that the check below, i凷空o and the walk over the children
    // share one gathering of addresses.
    HostLiveScope live(C);
    // A deleted object is neither changed nor looked up; the tables are repaired instead.
    if (ob && !PassedObjectInFile(ob)) ob = nullptr;
    Scene* scene = CTX_data_scene(C);
    // alt overrides unrestrict. With unrestrict 1 and alt 0 objects are unrestricted; with alt 1,
    // whatever unrestrict is, only those hidden in renders are; with both 0 they are selected.
    const bool unrestrictOn = unrestrict && !alt;
    if (self == 1) {
      if (unrestrictOn)
        UnrestrictObject(ob, scene);
      else if (!alt)
        SelectObject(ob, scene);
      else
        UnrestrictRendered(ob, scene);
    }
    if (tree || self) {
      // Must run before ChildList: it may rebuild the parent table, which would leave a list
      // pointer taken earlier dangling.
      i凷空o(C, ob);
      if (L卍Parent* list = ob ? ChildList(ob) : nullptr) {
        print("Lpare父第一层旧_.size()= %lld\n", static_cast<long long>(list->size()));
        if (tree) {
          ApplyToTree(ob, scene, *list, TreeOperation(unrestrictOn, alt));
        } else {
          // Without tree, the first level below ob is handled and nothing deeper. Each entry is
          // looked up first because its object may have been deleted since the list was filled.
          for (const 卍Parent& entry : *list) {
            if (!entry.oSelf || !ObjectInFile(entry.oSelf)) continue;
            if (unrestrictOn)
              UnrestrictObject(entry.oSelf, scene);
            else
              SelectObject(entry.oSelf, scene);
          }
        }
      }
    }
    if (C && redraw) TagViewRedraw(C, SPACE_VIEW3D, RGN_TYPE_WINDOW);
  });
}

SL_API void 隐显o(Object*, bContext*, int32_t, sl_byte, sl_byte) {}

SL_API void* 开1网页(const char* target) {
  return SafeCall(__func__, static_cast<void*>(nullptr), [&]() -> void* {
    const intptr_t result = ShellOpen(target);
    // Windows shell calls report success with a value above 32 (HINSTANCE_ERROR): 33 is returned
    // as a pointer, while 32 or less is reported and gives null.
    if (result > 32) return reinterpret_cast<void*>(result);
    ReportAssertion("", "◆", "hRslt > (HINSTANCE)HINSTANCE_ERROR", 11, "开1网页", __FILE__);
    return nullptr;
  });
}

// --- property-based show and hide -------------------------------------------------------------

namespace {
// Sets "ip隐显o" to `hidden` unless it holds that already and marks the change in "ip仌"; when
// showing, only an "ip仌" the object has is marked.
void SetHiddenProp(Object* ob, int32_t hidden, const char* function, int readLine, int markLine) {
  if (!ob) return;
  IDProperty** props = &ob->id.properties;
  // A missing "ip隐显o" reads as the fallback −999, so it never holds `hidden` already.
  if (int32_t* value = IntPropCell(属性名::ip隐显o, props, function, readLine, __FILE__)) {
    // Leaving here keeps "ip仌" untouched when nothing changes, so that mark stands for a real
    // change.
    if (*value == hidden) return;
    *value = hidden;
  }
  if (hidden || HasProp(属性名::ip仌, props))
    if (int32_t* mark = IntPropCell(属性名::ip仌, props, function, markLine, __FILE__)) *mark = 1;
}
}  // namespace

void 显1o属性(Object* ob, Scene*) { SetHiddenProp(ob, 0, "显1o属性", 491, 494); }

void 隐1o属性(Object* ob, Scene*) { SetHiddenProp(ob, 1, "隐1o属性", 513, 516); }

SL_API void 隐显o属性(Object* ob, bContext* C, int32_t show, sl_byte tree, sl_byte self) {
  SafeCallV(__func__, [&] {
    HostLiveScope live(C);
    if (ob && !PassedObjectInFile(ob)) ob = nullptr;
    Scene* scene = CTX_data_scene(C);
    // Only 1 shows; every other value hides.
    const ObjectOperation operation = show == 1 ? 显1o属性 : 隐1o属性;
    // The tree walk starts at the children, so ob itself changes only through self.
    if (self) operation(ob, scene);
    if (!tree) return;
    i凷空o(C, ob);
    if (L卍Parent* list = ob ? ChildList(ob) : nullptr) ApplyToTree(ob, scene, *list, operation);
  });
}
