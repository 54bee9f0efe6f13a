// The downward object tables: which base each object has in each scene, which objects each
// parent has as children, and the objects by name. Blender keeps only Object.parent; the tables
// are built from the scenes' view layers and repaired on request by the script layer.
#pragma once
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/blender/BL_DNA.h"

struct 卍Parent;
// A parent's child list. It stays at one address while its parent is a key of the parent table.
using L卍Parent = std::vector<卍Parent>;

// One child entry.
struct 卍Parent {
  Object* oSelf = nullptr;      // the child
  Object* oP = nullptr;         // its parent when the entry was made
  Base* base = nullptr;         // its base in the scene the entry was made for
  L卍Parent* ψLpare = nullptr;  // the child's own list, when linked

  卍Parent() = default;
  // From a base: its object and that object's parent. A null base is reported; the entry then
  // holds nothing and is never stored.
  explicit 卍Parent(Base* base1);
  bool operator==(const 卍Parent& other) const { return oSelf == other.oSelf && oP == other.oP; }
};

using MoBase = std::map<Object*, Base*>;

// The object and parent tables, one object from load to unload, with the storage of the object
// lists that the list exports hand out (it stays with the library until the next such call).
struct 卍ObjectTables {
  std::map<Scene*, MoBase> Mobace;         // the base of each object in each scene
  std::map<Object*, L卍Parent> Mo父Lpare;  // the child list of each parent
  std::map<std::u16string, Object*> objectsByName;
  std::vector<Object*> LoChild;   // rewritten by Qo父罒子
  std::vector<Object*> selected;  // the list of selected_objects
  std::vector<Object*> pushed;    // the list of LoPushChild
  // Guards the refill that bΔ向下上层追加链接 starts for an object whose base cannot be found:
  // the refill comes back to it, and must not start again.
  Object* refilling = nullptr;
  // The objects whose child lists b十1子α is filling, outermost first: a child among them closes
  // a loop of parents, which is not followed.
  std::vector<const Object*> filling;
};

卍ObjectTables& ObjectTablesG();

// Empties every table without a trace (the state at load).
void ResetParentTables();

// The object's name without its type prefix, converted for the console into the given buffers
// (512 bytes, 512 units; null for the shared ones). Null for a null object, with a line.
const char* ObjectName(const Object* ob, char* narrow, char16_t* wide, const char* function,
                       int line, const char* file);
// The first base of ob in the scene's default view layer, else in the default layers of the
// file's other scenes; null when none.
Base* FindBase(Object* ob, Scene* scene);
// MobaceG[scene][ob], filled with FindBase when it holds no live base.
Base*& BaseRef(Object* ob, Scene* scene);

// Children of parent in the scene's default view layer, in base order (into LoChildG).
std::vector<Object*>& Qo父罒子(const Object* parent, Scene* scene);
uint8_t b十1子α(Object* ob, Scene* scene);
void Δ向上链接1层(Object* ob, Scene* scene, L卍Parent* list);
uint8_t bΔ向下上层追加链接(Object* ob, Scene* scene);
void CollectParents(Scene* scene, bool force);
void RefillObject(Object* ob, Scene* scene);
void HasInvalidChild(const L卍Parent& list, uint8_t& flag);
using ObjectOperation = void (*)(Object* ob, Scene* scene);
void ApplyToTree(Object* ob, Scene* scene, const L卍Parent& list, ObjectOperation operation);
void PTMoLpareBase2_(const std::map<Object*, L卍Parent>& table);
// The child list of ob, or null when ob is no key.
L卍Parent* ChildList(Object* ob);
