/*
 * Keeps tables of the host's objects between calls: the base of an object per scene, the child
 * list of each parent, and objects by name. A full build fills the bases first, then the child
 * lists, then links each list to the entry for its owner one level up, so that a walk can follow
 * the links through the whole tree. The exports either build everything, add or remove one object,
 * or test a list and rebuild when it holds a deleted object. Kept addresses are looked up in the
 * file before they are read. Links point at lists inside the parent table, so a list must be
 * unlinked before its key is erased.
 */
#include "host/object/BL_object_parent.h"

#include <algorithm>
#include <cstring>

#include "foundation/KTR_define.h"
#include "foundation/string/KTR_string.h"
#include "host/blender/blenkernel/context_MY.h"
#include "host/blender/blenkernel/scene0.h"
#include "host/object/BL_object.h"
#include "host/属性/BL_属性.h"

namespace {
卍ObjectTables gObjectTables;
}  // namespace

卍ObjectTables& ObjectTablesG() { return gObjectTables; }

namespace {
// The key of the table of objects by name: the name without its type prefix, read within the
// name array.
std::u16string NameKey(const Object* ob) {
  // Skips the two-letter type prefix, so "OBCube" gives the key "Cube". strnlen stops at the end
  // of the array should the terminator be missing.
  const char* name = ob->id.name + 2;
  return Utf8ToUtf16(std::string(name, strnlen(name, sizeof ob->id.name - 2)).c_str());
}

// Scenes of the cached file in list order.
template <class F>
void ForEachScene(F&& f) {
  // Walks the cached Main and not that of a context, so callers refresh the cache first; with none
  // cached, f is not called. The next scene is read after f returns, so f must not remove the
  // scene.
  if (!ContextCacheG().main) return;
  for (auto* scene = static_cast<Scene*>(ContextCacheG().main->scenes.first); scene;
       scene = static_cast<Scene*>(scene->id.next))
    f(scene);
}

template <class F>
void ForEachBase(ViewLayer* layer, F&& f) {
  if (!layer) return;
  for (auto* base = static_cast<Base*>(layer->object_bases.first); base; base = base->next) f(base);
}

// The layer the base table reads: the window's layer for the cached scene, else the default.
ViewLayer* TableLayer(Scene* scene) {
  // The cached layer belongs to the cached scene alone, so any other scene must use its own
  // default layer.
  if (scene == ContextCacheG().scene && ContextCacheG().viewLayer) return ContextCacheG().viewLayer;
  return BKE_view_layer_default_viewMY(scene);
}

void SetName(Object* ob, int line, const char* function) {
  if (!ob) return;
  if (!ObjectName(ob, nullptr, nullptr, function, line, __FILE__)) return;
  // Overwrites: when two objects share a key, the one named last is found.
  gObjectTables.objectsByName[NameKey(ob)] = ob;
}

// Uses find and not operator[], which would insert the key it is asked about.
bool KeyExists(Object* ob) {
  return gObjectTables.Mo父Lpare.find(ob) != gObjectTables.Mo父Lpare.end();
}

// Stale tables may link lists in a ring; a walk deeper than the number of lists has met one.
std::size_t MaxDepth() { return gObjectTables.Mo父Lpare.size() + 1; }

// Removes ob's key; entries elsewhere that linked its list are unlinked first.
void EraseParentKey(Object* ob) {
  auto it = gObjectTables.Mo父Lpare.find(ob);
  if (it == gObjectTables.Mo父Lpare.end()) return;
  // Only addresses are compared here. Without this pass, a parent's entry would keep pointing at
  // the list that the erase below destroys.
  for (auto& [key, list] : gObjectTables.Mo父Lpare)
    for (卍Parent& entry : list)
      if (entry.ψLpare == &it->second) entry.ψLpare = nullptr;
  gObjectTables.Mo父Lpare.erase(it);
}

void ClearParentTable() { gObjectTables.Mo父Lpare.clear(); }

// Takes a deleted object out of the parent table without reading it: every entry that lists it
// and its own list.
void ForgetObject(Object* ob) {
  // Erasing entries moves them within their vector but leaves the list object in place, so links
  // to the lists stay valid.
  for (auto& [key, list] : gObjectTables.Mo父Lpare)
    list.erase(std::remove_if(list.begin(), list.end(),
                              [ob](const 卍Parent& entry) { return entry.oSelf == ob; }),
               list.end());
  EraseParentKey(ob);
}

void HasInvalidChildAt(const L卍Parent& list, uint8_t& flag, std::size_t depth) {
  // Stops a walk through a ring of links. With two lists linked to each other MaxDepth() is 3, so
  // depths 0 to 3 are visited and depth 4 returns.
  if (flag || depth > MaxDepth()) return;
  for (const 卍Parent& entry : list) {
    if (!entry.oSelf) continue;
    // The entry is tested before its link is followed, and the first invalid object ends the whole
    // search through flag.
    if (!IsKeptObjectValid(entry.oSelf)) {
      flag = 1;
      return;
    }
    if (entry.ψLpare) HasInvalidChildAt(*entry.ψLpare, flag, depth + 1);
    if (flag) return;
  }
}

void ApplyToTreeAt(Object* ob, Scene* scene, const L卍Parent& list, ObjectOperation operation,
                   std::size_t depth) {
  if (list.empty() || depth > MaxDepth()) return;
  // The first entry stands for the list: if its object now has another parent, the list is out of
  // date and the whole branch is skipped. ob itself is only compared, not read.
  const Object* first = list.front().oSelf;
  if (!first || !ObjectInFile(first) || first->parent != ob) return;
  for (const 卍Parent& entry : list) {
    if (!entry.oSelf || !ObjectInFile(entry.oSelf)) continue;
    // The object is handled before its own children. The operation must not change the parent
    // table, since the loop runs over one of its lists.
    operation(entry.oSelf, scene);
    if (entry.ψLpare) ApplyToTreeAt(entry.oSelf, scene, *entry.ψLpare, operation, depth + 1);
  }
}

void PushChildren(const L卍Parent& list, bool recursive, std::vector<Object*>& out,
                  std::size_t depth) {
  if (depth > MaxDepth()) return;
  for (const 卍Parent& entry : list) {
    // Each child comes directly before its own descendants: if A has B and D, and B has C, a
    // recursive call gives B, C, D and a flat one B, D. The addresses are passed on without being
    // read or checked against the file.
    out.push_back(entry.oSelf);
    if (recursive && entry.ψLpare) PushChildren(*entry.ψLpare, true, out, depth + 1);
  }
}

// The objects whose lists b十1子α is filling, outermost first (kept in the tables). A child
// among them closes a loop of parents (Blender refuses one, a damaged file or another add-on may
// not): it is listed but not descended into again.
struct FillingScope {
  // The pairing with the destructor removes ob again however b十1子α is left; scopes close in
  // reverse order, so pop_back takes the right one.
  explicit FillingScope(const Object* ob) { gObjectTables.filling.push_back(ob); }
  ~FillingScope() { gObjectTables.filling.pop_back(); }
  FillingScope(const FillingScope&) = delete;
  FillingScope& operator=(const FillingScope&) = delete;
};

bool Filling(const Object* ob) {
  const std::vector<const Object*>& f = gObjectTables.filling;
  return std::find(f.begin(), f.end(), ob) != f.end();
}

void NullContext(const char* function) { print(" 》》%s ,★ C 二二 ψ0\n", function); }
}  // namespace

// Reads base1 and its object, so both must be live. With a null base the members keep their
// defaults, and callers test entry.base before they store the entry.
卍Parent::卍Parent(Base* base1) {
  if (!base1) {
    ReportAssertion("", "◆", "base1 二二 ψ0", 67, "卍Parent::卍Parent", __FILE__);
    return;
  }
  oSelf = base1->object;
  oP = oSelf ? oSelf->parent : nullptr;
  base = base1;
}

void ResetParentTables() {
  gObjectTables.Mobace.clear();
  gObjectTables.Mo父Lpare.clear();
  gObjectTables.objectsByName.clear();
  gObjectTables.LoChild.clear();
}

const char* ObjectName(const Object* ob, char* narrow, char16_t* wide, const char* function,
                       int line, const char* file) {
  if (!ob) {
    print("★★o=ψ0");
    PrintPropTrace(function, line, file);
    return nullptr;
  }
  // The name array holds at most 63 bytes after the prefix; a copy keeps the conversion inside it.
  char name[sizeof ob->id.name - 1] = {};
  // The buffer is one byte longer than what is copied and starts zeroed, so the text is terminated
  // even when the source fills its array.
  std::memcpy(name, ob->id.name + 2, sizeof ob->id.name - 2);
  return ToAnsi(name, narrow, wide);
}

Base* FindBase(Object* ob, Scene* scene) {
  // Finds the first base of ob in the default view layer of a scene; other layers of that scene
  // are not searched.
  auto firstBaseOf = [ob](Scene* sce) -> Base* {
    ViewLayer* layer = BKE_view_layer_default_viewMY(sce);
    if (!layer) return nullptr;
    for (auto* base = static_cast<Base*>(layer->object_bases.first); base; base = base->next)
      if (base->object == ob) return base;
    return nullptr;
  };
  if (scene)
    if (Base* base = firstBaseOf(scene)) return base;
  // Without a cached context the search ends with the given scene.
  if (!ContextCacheG().C) return nullptr;
  // ForEachScene walks the cached Main, so it is brought into line with the context before the
  // other scenes are searched.
  if (ContextCacheG().main != ContextCacheG().C->data.main)
    ContextCacheG().main = ContextCacheG().C->data.main;
  Base* found = nullptr;
  ForEachScene([&](Scene* sce) {
    // The given scene has been searched already. The walk cannot be broken off, so once a base is
    // found the remaining scenes are passed over.
    if (!found && sce != scene) found = firstBaseOf(sce);
  });
  return found;
}

// Returns the table slot itself, so a caller can also assign to it. Missing tables and slots are
// created on the way, and an object without a base keeps a null slot that is looked up again at
// the next call.
Base*& BaseRef(Object* ob, Scene* scene) {
  Base*& slot = gObjectTables.Mobace[scene][ob];
  // A base that the file no longer lists is dropped without being read. When no file is known the
  // kept base cannot be confirmed either, so it is searched for anew.
  if (slot && !BaseInFile(slot)) slot = nullptr;
  if (!slot) slot = FindBase(ob, scene);
  return slot;
}

// Null means that ob has no key, which differs from an empty list. The pointer is valid until the
// key is erased or the table is cleared.
L卍Parent* ChildList(Object* ob) {
  auto it = gObjectTables.Mo父Lpare.find(ob);
  return it == gObjectTables.Mo父Lpare.end() ? nullptr : &it->second;
}

// The result is a shared vector that the next call overwrites, so a caller that goes on to call it
// again must take a copy. Children come in the base order of the scene's default view layer, and a
// null parent yields the objects that have none.
std::vector<Object*>& Qo父罒子(const Object* parent, Scene* scene) {
  gObjectTables.LoChild.clear();
  if (!scene) {
    ReportAssertion("", "◆", "scene 二二 ψ0", 230, "Qo父罒子", __FILE__);
    return gObjectTables.LoChild;
  }
  ForEachBase(BKE_view_layer_default_viewMY(scene), [&](Base* base) {
    if (base->object && base->object->parent == parent)
      gObjectTables.LoChild.push_back(base->object);
  });
  return gObjectTables.LoChild;
}

// Fills the list of ob and, by recursion, those of its descendants, and returns 1 if ob has
// children. Without children it returns 0 and neither creates nor changes a key. It sets no links
// between the lists; Δ向上链接1层 does that.
uint8_t b十1子α(Object* ob, Scene* scene) {
  // A copy, because the recursion below calls Qo父罒子 again and clears the shared vector.
  const std::vector<Object*> children = Qo父罒子(ob, scene);
  if (children.empty()) return 0;
  SetName(ob, 258, "b十1子α");
  // The table is a std::map, so this reference holds while the recursion inserts further keys.
  L卍Parent& list = gObjectTables.Mo父Lpare[ob];
  list.clear();
  list.reserve(children.size());
  BaseRef(ob, scene);
  const FillingScope filling(ob);
  for (Object* child : children) {
    卍Parent entry(BaseRef(child, scene));
    if (entry.base) list.push_back(entry);
    // If A is the parent of B and B the parent of A, filling A reaches B, whose child A is still
    // being filled: A is listed under B and the recursion stops there.
    if (Filling(child)) {
      print("★ 父级成环 ,o=%s\n", ObjectName(child, nullptr, nullptr, "b十1子α", 265, __FILE__));
      continue;
    }
    b十1子α(child, scene);
  }
  return 1;
}

// Makes the entry for ob in its parent's list point at list, adding the entry if it is missing. A
// null list removes the link. Nothing happens for an object without a parent, so the top of a tree
// needs no special case.
void Δ向上链接1层(Object* ob, Scene* scene, L卍Parent* list) {
  if (!ob) return;
  Object* g = ob->parent;
  if (!g) return;
  // Asked before operator[] on the next line creates the key, after which the answer would always
  // be yes.
  const bool wasKey = KeyExists(g);
  L卍Parent& parentList = gObjectTables.Mo父Lpare[g];
  bool found = false;
  for (卍Parent& entry : parentList)
    if (entry.oSelf == ob) {
      if (entry.ψLpare != list) entry.ψLpare = list;
      found = true;
      break;
    }
  if (!found) {
    卍Parent entry(BaseRef(ob, scene));
    entry.ψLpare = list;
    // An object without a base in any searched scene is not listed.
    if (entry.base) parentList.push_back(entry);
  }
  if (!wasKey) SetName(ob, 316, "Δ向上链接1层");
}

// Lists ob under its parent and links the parent's list one level higher. For a chain G, P, O a
// call with O puts O in P's list and makes P's entry in G's list point to that list. It returns 1
// only when the base of ob was already in the table; otherwise the base is looked up, ob is
// refilled and the result is 0.
uint8_t bΔ向下上层追加链接(Object* ob, Scene* scene) {
  if (!scene) {
    ReportAssertion("", "◆", "scene 二二 ψ0", 426, "bΔ向下上层追加链接", __FILE__);
    return 0;
  }
  if (!ob || !ob->parent) return 0;
  Base*& slot = gObjectTables.Mobace[scene][ob];
  if (slot && !BaseInFile(slot)) slot = nullptr;
  if (slot) {
    卍Parent entry(slot);
    Object* p = ob->parent;
    auto it = gObjectTables.Mo父Lpare.find(p);
    if (it == gObjectTables.Mo父Lpare.end()) {
      it = gObjectTables.Mo父Lpare.emplace(p, L卍Parent{entry}).first;
    } else {
      bool listed = false;
      // Checked against the whole list so that repeated calls do not list ob twice.
      for (const 卍Parent& e : it->second) listed = listed || e == entry;
      if (!listed) it->second.push_back(entry);
    }
    Δ向上链接1层(p, scene, &it->second);
    return 1;
  }
  slot = FindBase(ob, scene);
  // RefillObject calls back here when ob has a list. If no base was found, the second call arrives
  // with the slot still null, meets ob in refilling and returns, which ends the recursion. The
  // previous value is put back below because refills can nest.
  if (gObjectTables.refilling == ob) return 0;
  Object* outer = gObjectTables.refilling;
  gObjectTables.refilling = ob;
  RefillObject(ob, scene);
  gObjectTables.refilling = outer;
  return 0;
}

// With force each child is appended without a check for duplicates, which suits a scene whose
// table has just been created.
void CollectParents(Scene* scene, bool force) {
  ForEachBase(BKE_view_layer_default_viewMY(scene), [&](Base* base) {
    Object* ob = base->object;
    if (!ob || !ob->parent) return;
    // Runs before the skip below, so the base is cached even for a child whose entry is not added
    // here.
    卍Parent entry(BaseRef(ob, scene));
    Object* p = ob->parent;
    const bool wasKey = KeyExists(p);
    // Tested per child: without force, a parent that had no key gets its first child here, and the
    // later children find the key and are skipped. BuildParentTable appends those in its next
    // pass.
    if (!force && wasKey) return;
    L卍Parent& list = gObjectTables.Mo父Lpare[p];
    if (entry.base) list.push_back(entry);
  });
}

void RefillObject(Object* ob, Scene* scene) {
  if (!ob) return;
  // emplace succeeds only when the scene had no base table, so the scene's children are collected
  // once and not at every refill.
  if (gObjectTables.Mobace.emplace(scene, MoBase{}).second) CollectParents(scene, true);
  if (KeyExists(ob)) {
    bΔ向下上层追加链接(ob, scene);
    return;
  }
  // A result of 1 means that the key of ob now exists, so ChildList gives a list and not null
  // here.
  if (b十1子α(ob, scene)) Δ向上链接1层(ob, scene, ChildList(ob));
}

void HasInvalidChild(const L卍Parent& list, uint8_t& flag) { HasInvalidChildAt(list, flag, 0); }

void ApplyToTree(Object* ob, Scene* scene, const L卍Parent& list, ObjectOperation operation) {
  ApplyToTreeAt(ob, scene, list, operation, 0);
}

// --- the dump ---------------------------------------------------------------------------------

namespace {
// Names in one dump line need buffers of their own; an address the file no longer lists is not
// read.
struct NameBuffers {
  char narrow[3][512];
  char16_t wide[512];
};

const char* DumpName(const Object* ob, NameBuffers& b, int slot) {
  if (!ob || !ObjectInFile(ob)) return "(null)";
  const char* name = ObjectName(ob, b.narrow[slot], b.wide, "PTMoLpareBase2_", -1, nullptr);
  return name ? name : "(null)";
}

// The base must be listed before its object pointer is read. Slot 2 is kept for this name, so it
// does not overwrite the two other names on the same line.
const char* DumpBaseName(const Base* base, NameBuffers& b) {
  if (!base || !BaseInFile(base)) return "(null)";
  return DumpName(base->object, b, 2);
}

// Shortens an address for %d: 0x7FF612345678 prints as 305419896, its low half 0x12345678. An
// address with the top bit of that half set prints as a negative number.
int32_t Low32(const void* p) {
  return static_cast<int32_t>(static_cast<uint32_t>(reinterpret_cast<uintptr_t>(p)));
}

// The lines of the first three levels of a dump: an entry, then the size of its child list.
struct DumpLevel {
  const char* entry;
  const char* size;
};
constexpr DumpLevel kDumpLevels[] = {
    {"  --pare第一层.oSelf= (%s) · pare第一层.oP= [%s] · pare第一层.base= (%s) · "
     "pare第一层.ψLpare= %d\n",
     "  --pare第一层.ψLpare->size()= %lld\n"},
    {"   ---里面的,pare第二层.oSelf= (%s) · pare第二层.oP= [%s] · pare第二层.base= (%s) "
     "·pare.ψLpare= %d\n",
     "   ---pare第二层.ψLpare->size()= %lld\n"},
    {"\t----里面的 pare第三层.oSelf= (%s) · pare第三层.oP= [%s] · pare第三层.base= (%s) "
     "· pare第三层.ψLpare= %d\n",
     "\t ----pare第三层.ψLpare->size()= %lld\n"},
};
constexpr int kDumpDepth = sizeof kDumpLevels / sizeof kDumpLevels[0];

// Dumps the entries of list at depth, with their child lists below them; the fourth level shows
// its entries only.
void DumpList(const L卍Parent& list, NameBuffers& b, int depth) {
  for (const 卍Parent& e : list) {
    // Depth 3 has no row in kDumpLevels and must be handled before the table is indexed. As links
    // are not followed from here, a ring of lists ends here too.
    if (depth == kDumpDepth) {
      print(
          "\t  -----里面的 pare第四层.oSelf= (%s) · pare第四层.base= (%s) · pare第四层.ψLpare= "
          "%d\n",
          DumpName(e.oSelf, b, 0), DumpBaseName(e.base, b), Low32(e.ψLpare));
      continue;
    }
    const DumpLevel& level = kDumpLevels[depth];
    print(level.entry, DumpName(e.oSelf, b, 0), DumpName(e.oP, b, 1), DumpBaseName(e.base, b),
          Low32(e.ψLpare));
    if (!e.ψLpare) continue;
    print(level.size, static_cast<long long>(e.ψLpare->size()));
    DumpList(*e.ψLpare, b, depth + 1);
  }
}
}  // namespace

// Every parent is dumped from its own key, so a list deeper in a tree appears again under its
// owner. Names need a known file; without one they print as "(null)".
void PTMoLpareBase2_(const std::map<Object*, L卍Parent>& table) {
  NameBuffers b;
  print("---------PTMoLpareBaseG------------%d--------------------\n",
        static_cast<int>(table.size()));
  for (const auto& [parent, list] : table) {
    print("o父= %s · it.second.size()= %d\n", DumpName(parent, b, 0),
          static_cast<int>(list.size()));
    DumpList(list, b, 0);
  }
}

// --- exports ----------------------------------------------------------------------------------

namespace {
// With rebuild, all scenes start from empty tables and later finds overwrite earlier ones; without
// it, only missing bases and names are added. For two objects sharing a name, a rebuild keeps the
// last one walked and an update keeps the one already there.
void BuildBaseTables(bContext* C, bool rebuild) {
  if (rebuild) {
    gObjectTables.Mobace.clear();
    gObjectTables.objectsByName.clear();
  }
  iDiffScene(C);
  ForEachScene([&](Scene* scene) {
    ForEachBase(TableLayer(scene), [&](Base* base) {
      Object* ob = base->object;
      const char* name = ObjectName(ob, nullptr, nullptr, "凷Base", 734, __FILE__);
      // Placed after ObjectName so that a base without an object still leaves its trace line.
      if (!ob) return;
      MoBase& bases = gObjectTables.Mobace[scene];
      if (rebuild)
        bases[ob] = base;
      else
        bases.emplace(ob, base);
      if (!name) return;
      std::u16string key = NameKey(ob);
      if (rebuild)
        gObjectTables.objectsByName[key] = ob;
      else
        gObjectTables.objectsByName.emplace(key, ob);
    });
  });
  SetMain(C);
}

void CacheSceneWindowLayer(bContext* C) {
  // A context without a scene or a window leaves the cached one in place; the layer is then
  // derived from whatever is cached, so it must come last.
  if (Scene* scene = CTX_data_scene(C)) ContextCacheG().scene = scene;
  if (wmWindow* window = CTX_wm_window(C)) ContextCacheG().window = window;
  ContextCacheG().viewLayer = view_layer巜C(ContextCacheG().window, ContextCacheG().scene);
}

void BuildParentTable(bContext* C) {
  // Reached from the repair exports too: without a context there is no file to build from.
  if (!C) return NullContext("凷o");
  // The lists hold addresses of one file, so they are dropped when iDiffMain gives 1, before any
  // of them is used.
  if (iDiffMain(C) == 1) ClearParentTable();
  if (gObjectTables.Mo父Lpare.empty()) BuildBaseTables(C, true);
  CacheSceneWindowLayer(C);
  // This pass gives each parent without a list one that holds its first child. The pass below adds
  // the other children and links the lists.
  ForEachScene([](Scene* scene) { CollectParents(scene, false); });
  // The walks cannot be broken off from inside, so the flag turns the remaining calls into no-ops
  // once an object's base was not in the table.
  bool stop = false;
  ForEachScene([&](Scene* scene) {
    if (stop) return;
    ForEachBase(BKE_view_layer_default_viewMY(scene), [&](Base* base) {
      if (stop || !base->object || !base->object->parent) return;
      if (!bΔ向下上层追加链接(base->object, scene)) stop = true;
    });
  });
}

void RebuildParentTable(bContext* C) {
  // Clearing the lists first removes the links together with their targets, and makes
  // BuildParentTable start from nothing.
  ClearParentTable();
  BuildBaseTables(C, true);
  BuildParentTable(C);
}

void AddObjectTree(Object* ob, bContext* C) {
  if (!ob) return;
  // With no lists at all, everything is built and not just the tree of ob.
  if (gObjectTables.Mo父Lpare.empty()) {
    BuildParentTable(C);
    return;
  }
  if (!PassedObjectInFile(ob)) return;
  if (Scene* scene = CTX_data_scene(C)) ContextCacheG().scene = scene;
  // b十1子α inserts ob's key whenever it finds children, so the insert below never adds one and
  // ob is always listed under its parent without a child list of its own.
  if (b十1子α(ob, ContextCacheG().scene) == 1 &&
      gObjectTables.Mo父Lpare.emplace(ob, L卍Parent{}).second) {
    bΔ向下上层追加链接(ob, ContextCacheG().scene);
    return;
  }
  Δ向上链接1层(ob, ContextCacheG().scene, nullptr);
}

// The invalid-child flag of ob's child list (0 for no object); an object without a list of its
// own is handed to add instead and has none.
template <class Add>
uint8_t InvalidChildFlag(Object* ob, Add add) {
  uint8_t flag = 0;
  if (!ob) return flag;
  // A deleted object is itself the invalid entry: it is not read, and the caller repairs.
  if (!PassedObjectInFile(ob)) return uint8_t{1};
  // An object that is missing from the table is not an error: add takes it in and the flag stays
  // 0.
  if (L卍Parent* list = ChildList(ob))
    HasInvalidChild(*list, flag);
  else
    add();
  return flag;
}
}  // namespace

SL_API void 凷Base(bContext* C, sl_byte rebuild) {
  SafeCallV(__func__, [&] {
    if (!C) return NullContext("凷Base");
    HostLiveScope live(C);
    BuildBaseTables(C, rebuild != 0);
  });
}

SL_API void 凷o(bContext* C) {
  SafeCallV(__func__, [&] {
    if (!C) return NullContext("凷o");
    HostLiveScope live(C);
    BuildParentTable(C);
  });
}

SL_API void 重凷o(bContext* C) {
  SafeCallV(__func__, [&] {
    if (!C) return NullContext("重凷o");
    HostLiveScope live(C);
    RebuildParentTable(C);
  });
}

SL_API void Δ检查重填MobaceG(Object* ob, bContext* C) {
  SafeCallV(__func__, [&] {
    if (!C) return NullContext("Δ检查重填MobaceG");
    HostLiveScope live(C);
    MoBase& bases = gObjectTables.Mobace[CTX_data_scene(C)];
    // A rebuild clears the outer table and with it the one bases refers to, so bases must not be
    // used after this call.
    if (bases.find(ob) == bases.end()) BuildBaseTables(C, true);
  });
}

// Empties the child lists, bases and names without reading an object. The next i凷空o finds the
// parent table empty and builds everything again.
SL_API void ΔΔ灬父子层级SLIB(void) {
  SafeCallV(__func__, [] {
    print("ΔΔ灬父子层级SLIB\t size=%lld  \n",
          static_cast<long long>(gObjectTables.Mo父Lpare.size()));
    gObjectTables.Mo父Lpare.clear();
    gObjectTables.Mobace.clear();
    gObjectTables.objectsByName.clear();
  });
}

// The address stays the same while the library is loaded, but its contents change with every
// build. 凸PTMoLpareBaseG accepts this pointer and no other.
SL_API void* Mo父LpareG巜(void) {
  return SafeCall(__func__, static_cast<void*>(nullptr),
                  [] { return static_cast<void*>(&gObjectTables.Mo父Lpare); });
}

SL_API void 凸PTMoLpareBaseG(void* table) {
  SafeCallV(__func__, [&] {
    // Only the library's own table can be read as one.
    if (table != static_cast<void*>(&gObjectTables.Mo父Lpare)) {
      print(" 》》%s ,★ 不是 Mo父LpareG\n", "凸PTMoLpareBaseG");
      return;
    }
    HostLiveScope live;
    PTMoLpareBase2_(gObjectTables.Mo父Lpare);
  });
}

// The list points into a vector that the next call clears, so the caller must use it before then.
// A null parent, or one without a child list, gives an empty list.
SL_API 卍Lo* LoPushChild(卍Lo* result, Object* parent, sl_byte recursive) {
  return SafeCall(__func__, result, [&] {
    if (!result) return result;
    gObjectTables.pushed.clear();
    if (L卍Parent* list = parent ? ChildList(parent) : nullptr)
      PushChildren(*list, recursive != 0, gObjectTables.pushed, 0);
    Object** data = gObjectTables.pushed.data();
    result->first = data;
    result->last = data ? data + gObjectTables.pushed.size() : nullptr;
    result->end = data ? data + gObjectTables.pushed.capacity() : nullptr;
    return result;
  });
}

// Writes two numbers: all children of parent, then those not hidden in the viewport, so three
// children with one hidden give 3 and 1 fewer, 2. An object with bases in two scenes is counted in
// both. parent is only compared, and counts must have room for two values.
SL_API void 显子数(Object* parent, bContext* C, sl_byte, int32_t* counts) {
  SafeCallV(__func__, [&] {
    if (!parent) return ReportAssertion("", "◆", "o父 二二 ψ0", 1059, "显子数", __FILE__);
    if (!C) return ReportAssertion("", "◆", "C 二二 ψ0", 1059, "显子数", __FILE__);
    if (!counts) return print(" 》》%s ,★ counts 二二 ψ0\n", "显子数");
    iDiffScene(C);
    if (wmWindow* window = CTX_wm_window(C)) ContextCacheG().window = window;
    // Set before the count, because TableLayer uses this layer for the cached scene.
    ContextCacheG().viewLayer = view_layer巜C(ContextCacheG().window, ContextCacheG().scene);
    counts[0] = counts[1] = 0;
    ForEachScene([&](Scene* scene) {
      ForEachBase(TableLayer(scene), [&](Base* base) {
        if (!base->object || base->object->parent != parent) return;
        counts[0] += 1;
        if (!(base->object->restrictflag & OB_RESTRICT_VIEWPORT)) counts[1] += 1;
      });
    });
  });
}

// Returns 1 when a deleted or implausible object is found below ob, and changes no table. The name
// is read only if ob may be read, while the list is found by address alone.
SL_API int32_t iΔ有无效物pare(Object* ob) {
  return SafeCall(__func__, int32_t{0}, [&] {
    HostLiveScope live;
    const char* name = !ob || PassedObjectInFile(ob)
                           ? ObjectName(ob, nullptr, nullptr, "iΔ有无效物pare", 758, __FILE__)
                           : nullptr;
    print("《《《\t%s ,o父要找=%s\n", "iΔ有无效物pare", name ? name : "(null)");
    if (gObjectTables.Mo父Lpare.empty()) return int32_t{0};
    uint8_t flag = 0;
    if (L卍Parent* list = ChildList(ob)) HasInvalidChild(*list, flag);
    return int32_t{flag};
  });
}

// Makes the parent table usable for ob. It returns 0 when there is no context or the table was
// empty and has been built, 2 when the list of ob is sound or ob has just been added, and -1 when
// everything was rebuilt because ob is null, deleted or has an invalid object below it.
SL_API int32_t i凷空o(bContext* C, Object* ob) {
  return SafeCall(__func__, int32_t{0}, [&] {
    if (!C) return int32_t{0};
    HostLiveScope live(C);
    if (gObjectTables.Mo父Lpare.empty()) {
      BuildParentTable(C);
      return int32_t{0};
    }
    const uint8_t flag = InvalidChildFlag(ob, [&] { AddObjectTree(ob, C); });
    if (ob && !flag) return int32_t{2};
    RebuildParentTable(C);
    return int32_t{-1};
  });
}

SL_API int32_t i凷空1场o(Scene* sce, Object* ob) {
  return SafeCall(__func__, int32_t{0}, [&] {
    if (!sce) return int32_t{0};
    HostLiveScope live;
    // A scene seen for the first time has its children collected at once, and ob is not looked at
    // in that case.
    if (gObjectTables.Mobace.emplace(sce, MoBase{}).second) {
      CollectParents(sce, true);
      return int32_t{0};
    }
    const uint8_t flag = InvalidChildFlag(ob, [&] { RefillObject(ob, sce); });
    if (ob && !flag) return int32_t{2};
    PrintLabelled("要RefillChild·◆", {{"b有无效物", int32_t{flag}}}, 809, __FILE__);
    CollectParents(sce, false);
    return int32_t{-1};
  });
}

SL_API void 十十1o(Object* ob, bContext* C) {
  SafeCallV(__func__, [&] {
    HostLiveScope live(C);
    AddObjectTree(ob, C);
  });
}

SL_API void 链1o(Object* ob, bContext* C) {
  SafeCallV(__func__, [&] {
    HostLiveScope live(C);
    // The listing check must come before ob->parent, which is the first read of ob.
    if (!ob || !PassedObjectInFile(ob) || !ob->parent) return;
    if (gObjectTables.Mo父Lpare.empty()) BuildParentTable(C);
    bΔ向下上层追加链接(ob, CTX_data_scene(C));
  });
}

// Takes ob out of the tables in one of two ways: a deleted object is removed by address from every
// list, while a live one is removed from the list of its present parent. A live object without a
// parent keeps its own list.
SL_API void 一一1o(Object* ob, Scene* sce) {
  SafeCallV(__func__, [&] {
    if (!ob || gObjectTables.Mo父Lpare.empty()) return;
    HostLiveScope live;
    if (!PassedObjectInFile(ob)) return ForgetObject(ob);
    if (!ob->parent) return;
    // The entry is matched on ob and its parent as they are now, so that a base the host has
    // dropped meanwhile does not keep ob listed.
    卍Parent entry(BaseRef(ob, sce));
    entry.oSelf = ob;
    entry.oP = ob->parent;
    if (L卍Parent* list = ChildList(ob->parent))
      for (auto it = list->begin(); it != list->end(); ++it)
        if (*it == entry) {
          list->erase(it);
          // The erase invalidates the iterator, so the loop must end here.
          break;
        }
    // Also clears links to ob's list that remain in other lists before that list is destroyed.
    EraseParentKey(ob);
  });
}
