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
// A parent's child list. It stays at one address while its parent is a key of Mo父LpareG.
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
extern std::map<Scene*, MoBase> MobaceG;
extern std::map<Object*, L卍Parent> Mo父LpareG;
extern std::map<std::u16string, Object*> objectsByName;
// Rewritten by Qo父罒子.
extern std::vector<Object*> LoChildG;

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
