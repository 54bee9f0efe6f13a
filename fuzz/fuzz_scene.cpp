// Fuzz target: scenes, view layers, bases, objects, parents, selection and show/hide, with the
// host deleting objects and bases, re-parenting and adding objects between calls.
//
// World: one file of 1-3 scenes with 1-2 view layers each, 0-24 objects with bases in random
// layers (and the legacy base lists), random parents, flags, users and custom properties, a
// window showing one of the layers, and a few more contexts (bare, without file). Then a
// sequence of scene, parent, selection, property and context exports; deleted objects stay
// around as dangling addresses that the sequence may pass on, as a stale script layer would.
#include <algorithm>
#include <string>
#include <vector>

#include "builders/context_builders.h"
#include "builders/property_builders.h"
#include "builders/scene_builders.h"
#include "fuzz/fuzz_common.h"

namespace {

struct SceneWorld {
  ContextBuilder b;
  HostArena& arena = b.arena;
  PropBuilder props{arena};
  std::vector<Scene*> scenes;
  std::vector<ViewLayer*> layers;
  std::vector<Object*> live;
  std::vector<Object*> freed;
  std::vector<bContext*> contexts;
  bContext* withoutFile = nullptr;
  int names = 0;

  explicit SceneWorld(FuzzInput& in) {
    scenes.push_back(b.scene);
    layers.push_back(b.layer);
    if (in.Bool()) layers.push_back(b.AddLayer("Second", b.scene, short(in.Byte() % 4)));
    const int more = in.Pick(3);
    for (int i = 0; i < more; ++i) {
      Scene* s = AddSceneWithLayer(b, "More", in.Bool() ? "ViewLayer" : "Other");
      scenes.push_back(s);
      for (auto* l = static_cast<ViewLayer*>(s->view_layers.first); l; l = l->next)
        layers.push_back(l);
    }
    if (in.Bool()) SetName(b.window->view_layer_name, in.Bool() ? "Second" : "Missing");
    if (in.Byte() % 4 == 0) {
      // The boundary tables' family: A parents B and C, B parents D.
      const FamilyABCD f = AddFamilyABCD(b);
      live = {f.A, f.B, f.C, f.D};
    }
    const int objects = in.Pick(25);
    for (int i = 0; i < objects; ++i) AddOne(in);
    for (Scene* s : scenes) SceneProperty(in, s);
    contexts = {b.C, nullptr, NewContext(arena)};
    withoutFile = NewContext(arena);
    withoutFile->wm = b.C->wm;
    withoutFile->data.scene = PickFrom(in, scenes);
    contexts.push_back(withoutFile);
  }

  void AddOne(FuzzInput& in) {
    const std::string name = "O" + std::to_string(names++);
    Object* ob = b.AddObject(name.c_str(), in.Byte() % 8 ? OB_MESH : short(in.Byte()),
                             PickFrom(in, layers), in.Byte() % 8 != 0);
    const int extra = in.Pick(3);
    for (int k = 0; k < extra; ++k) AddBase(arena, PickFrom(in, layers), ob, short(in.Byte()));
    if (in.Byte() % 4 == 0) AddSceneBase(arena, PickFrom(in, scenes), ob, short(in.Byte()));
    ob->id.us = in.Byte() % 8 ? 1 : in.Range(-1, 3);
    ob->mode = in.Byte() % 8 ? 0 : in.Int();
    ob->restrictflag = char(in.Byte() % 4 ? in.Byte() & 7 : in.Byte());
    ob->flag = short(in.Byte());
    for (auto* l : layers)
      for (auto* base = static_cast<Base*>(l->object_bases.first); base; base = base->next)
        if (base->object == ob) base->flag = short(in.Byte());
    if (in.Bool()) {
      PropGroup& g = props.Root(ob->id);
      const char* names[] = {"ip隐显o", "ip仌"};
      for (const char* n : names) switch (in.Byte() % 4) {
          case 0:
            g.Int(n, in.Int());
            break;
          case 1:
            g.Float(n, in.Float());
            break;
          case 2:
            g.String(n, "text");
            break;
          default:
            break;
        }
    }
    if (!live.empty() && in.Byte() % 3) Reparent(in, ob, PickFrom(in, live));
    live.push_back(ob);
  }

  // Gives ob a new parent; now and then one that closes a loop (a damaged file).
  void Reparent(FuzzInput& in, Object* ob, Object* parent) {
    if (in.Byte() % 8) {
      // The walk is bounded: an earlier step may have closed a loop above parent.
      size_t steps = 0;
      for (Object* p = parent; p && steps <= live.size(); p = p->parent, ++steps)
        if (p == ob) return;
    }
    SetParent(ob, parent);
  }

  void SceneProperty(FuzzInput& in, Scene* s) {
    switch (in.Byte() % 5) {
      case 0:
        props.Root(s->id).Int("ip属性检测s", in.Int());
        break;
      case 1:
        props.Root(s->id).Float("ip属性检测s", in.Float());
        break;
      case 2:
        props.Root(s->id).String("ip属性检测s", "");
        break;
      case 3:
        props.Root(s->id).Group("ip属性检测s");
        break;
      default:
        break;
    }
  }

  void Delete(FuzzInput& in) {
    if (live.empty()) return;
    const size_t i = size_t(in.Pick(int(live.size())));
    Object* ob = live[i];
    live.erase(live.begin() + long(i));
    DeleteObject(b, ob);
    freed.push_back(ob);
  }

  // A base leaves one view layer (the object stays in the file).
  void DropBase(FuzzInput& in) {
    ViewLayer* l = PickFrom(in, layers);
    auto* base = static_cast<Base*>(l->object_bases.first);
    for (int k = in.Pick(8); base && k > 0; --k) base = base->next;
    if (!base) return;
    ListRemove(l->object_bases, base);
    arena.Free(base);
  }

  // Any object the script layer may hold: live, null, or freed, for the exports that promise
  // not to read an object their file no longer lists (with no file known, a passed address is
  // taken as live, so a freed one is passed only then).
  Object* AnyObject(FuzzInput& in, bool freedAllowed, const bContext* C) {
    const int pick = in.Byte() % 16;
    if (pick == 0) return nullptr;
    const bool fileKnown = (C && C->data.main) || CachedFile();
    if (pick == 1 && freedAllowed && fileKnown && !freed.empty()) return PickFrom(in, freed);
    return live.empty() ? nullptr : PickFrom(in, live);
  }
};

// Reads every element of a returned list, as the script layer does.
void ReadList(const 卍Lo* list) {
  if (!list || !list->first) return;
  volatile uintptr_t sum = 0;
  for (Object** p = list->first; p < list->last; ++p) sum = sum + reinterpret_cast<uintptr_t>(*p);
}

void Play(FuzzInput& in, SceneWorld& w) {
  PlayOnContexts(in, "scene", 96, 36, w.contexts, [&](int op, bContext* C) {
    switch (op) {
      case 3: {
        卍Lo result{};
        ViewLayer* layer = PickFrom(in, w.layers);
        ViewLayer* none = nullptr;
        ReadList(selected_objects(&result, C,
                                  in.Byte() % 4 == 0 ? nullptr
                                  : in.Bool()        ? &layer
                                                     : &none));
        break;
      }
      case 4:
        凸刷新窗口(C);
        break;
      case 5:
        LinkO(C, w.AnyObject(in, true, C), nullptr);
        break;
      case 6:
        UnlinkO(C, nullptr);
        break;
      case 7:
        凸无效(w.AnyObject(in, true, nullptr));
        break;
      case 8:
        Θ(w.AnyObject(in, true, C), C, in.Byte(), in.Byte(), in.Byte(), in.Byte(), in.Byte());
        break;
      case 9:
        隐显o属性(w.AnyObject(in, true, C), C, in.Range(-1, 2), in.Byte(), in.Byte());
        break;
      case 10:
        隐显o(w.AnyObject(in, true, C), C, in.Int(), in.Byte(), in.Byte());
        break;
      case 11:
        凷Base(C, in.Byte());
        break;
      case 12:
        凷o(C);
        break;
      case 13:
        重凷o(C);
        break;
      case 14:
        Δ检查重填MobaceG(w.AnyObject(in, true, C), C);
        break;
      case 15:
        ΔΔ灬父子层级SLIB();
        break;
      case 16:
        凸PTMoLpareBaseG(in.Bool() ? Mo父LpareG巜() : &w);
        break;
      case 17: {
        卍Lo result{};
        ReadList(LoPushChild(&result, w.AnyObject(in, true, nullptr), in.Byte()));
        break;
      }
      case 18: {
        int32_t counts[2] = {-5, -5};
        显子数(w.AnyObject(in, true, C), C, in.Byte(), in.Byte() % 8 ? counts : nullptr);
        break;
      }
      case 19:
        iΔ有无效物pare(w.AnyObject(in, true, nullptr));
        break;
      case 20:
        i凷空o(C, w.AnyObject(in, true, C));
        break;
      case 21:
        i凷空1场o(PickFrom(in, w.scenes), w.AnyObject(in, true, nullptr));
        break;
      case 22:
        十十1o(w.AnyObject(in, true, C), C);
        break;
      case 23:
        链1o(w.AnyObject(in, true, C), C);
        break;
      case 24:
        一一1o(w.AnyObject(in, true, nullptr), in.Byte() % 8 ? PickFrom(in, w.scenes) : nullptr);
        break;
      case 25:
        i属性检测(C);
        break;
      case 26:
        i1属性(C);
        break;
      case 27:
        i〇属性(C);
        break;
      case 28: {
        // A name record and a property group: an object's, a scene's or none.
        const char* names[] = {"ip隐显o", "ip仌", "ip属性检测s", "", "missing"};
        const char* name = names[in.Pick(5)];
        const void* record[1] = {in.Byte() % 8 ? name : nullptr};
        Object* ob = w.AnyObject(in, false, C);
        IDProperty** group = in.Bool() && ob ? &ob->id.properties
                             : in.Bool()     ? &PickFrom(in, w.scenes)->id.properties
                                             : nullptr;
        卩属性(in.Byte() % 8 ? record : nullptr, group);
        break;
      }
      case 29:
        iΔ打印次数();
        丌仌(in.Byte());
        卩泄漏();
        break;
      case 30:
        开1网页(in.Bool() ? "https://example.org" : in.Bool() ? "-x" : nullptr);
        break;
      case 31:
        w.Delete(in);
        break;
      case 32:
        w.DropBase(in);
        break;
      case 33:
        w.AddOne(in);
        break;
      case 34:
        if (!w.live.empty()) {
          Object* ob = PickFrom(in, w.live);
          w.Reparent(in, ob, in.Byte() % 4 ? PickFrom(in, w.live) : nullptr);
        }
        break;
      default: {
        // The host switches the shown scene or changes an object's flags.
        if (in.Bool()) w.b.SwitchScene(PickFrom(in, w.scenes));
        if (!w.live.empty()) {
          Object* ob = PickFrom(in, w.live);
          ob->restrictflag = char(in.Byte());
          ob->id.us = in.Range(-1, 2);
        }
      }
    }
  });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunInput<SceneWorld>(data, size, Play);
}
