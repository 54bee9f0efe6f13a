// Host-data builders for custom properties, laid out as Blender 2.93 stores them: every
// IDProperty is its own 128-byte block; a group's members are linked in data.group; an int or
// flag keeps its value in data.val, a float its bits in data.val; a string's data.pointer holds
// len bytes including the terminator; an array of records (IDP_IDPARRAY) holds len consecutive
// IDProperty records in data.pointer, each a float array (IDP_ARRAY, subtype IDP_FLOAT) whose
// data.pointer holds exactly len floats. An ID's properties hang from ID.properties, a group
// named after nothing, as Blender creates it.
//
// Typical use:
//   HostArena arena;
//   PropBuilder props(arena);
//   PropGroup& g = props.Group(ob->id, "pp毛发o");   // Object.id.properties → "pp毛发o"
//   g.Int("ip毛发数", 100);
//   g.Float(属性名::fp根宽, 0.02f);                  // names from the table work too
//   g.Flag("bp子级", 1);
//   g.String("sp权seg", "Group");
//   PropGroup& inner = g.Group("pp内");               // nested group
#pragma once
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

#include "builders/host_arena.h"

// One group property and its members. Every add of a value appends a new member at the end of
// the list (no check for an existing name, so tests can build duplicates) and returns it for
// further poking; Group returns the existing group member of that name, or appends one.
class PropGroup {
 public:
  PropGroup(HostArena& arena, IDProperty* prop, std::deque<PropGroup>& groups)
      : arena_(arena), groups_(groups), prop(prop) {}

  IDProperty* Int(const char* name, int value);
  IDProperty* Flag(const char* name, int value) { return Int(name, value); }
  IDProperty* Float(const char* name, float value);
  IDProperty* Double(const char* name, double value);
  // A UTF-8 string; len = strlen + 1.
  IDProperty* String(const char* name, const char* text);
  // A nested group (empty until filled), or the one already made under that name.
  PropGroup& Group(const char* name);
  // A float array of exactly `values`.
  IDProperty* FloatArray(const char* name, std::initializer_list<float> values);
  // An array of len records, record i a zeroed float array of recordSizes[i] values: the storage
  // the weight-table writer fills.
  IDProperty* RecordArray(const char* name, std::vector<int> recordSizes);
  // A member of any type with zeroed data (for members the script layer retyped).
  IDProperty* Raw(const char* name, char type);

  // The same with names from the library's name table.
  IDProperty* Int(const char16_t* name, int value) { return Int(U8(name).c_str(), value); }
  IDProperty* Flag(const char16_t* name, int value) { return Int(U8(name).c_str(), value); }
  IDProperty* Float(const char16_t* name, float value) { return Float(U8(name).c_str(), value); }
  IDProperty* String(const char16_t* name, const char* text) {
    return String(U8(name).c_str(), text);
  }
  PropGroup& Group(const char16_t* name) { return Group(U8(name).c_str()); }

  // The first member of that name, or null; unlinks (Blender would free) a member.
  IDProperty* Find(const char* name) const;
  void Remove(IDProperty* member);

  // The address accessors take: &prop.
  IDProperty** Address() { return &prop; }

 private:
  static std::string U8(const char16_t* name);
  IDProperty* Add(const char* name, char type);

  HostArena& arena_;
  std::deque<PropGroup>& groups_;

 public:
  IDProperty* prop;
};

// Makes property groups on IDs and keeps the views on them alive (references stay valid).
class PropBuilder {
 public:
  explicit PropBuilder(HostArena& arena) : arena_(arena) {}
  PropBuilder(const PropBuilder&) = delete;
  PropBuilder& operator=(const PropBuilder&) = delete;

  // The ID's own property group (ID.properties), created when missing.
  PropGroup& Root(ID& id);
  // A group member of the ID's properties ("pp毛发o" on the hair object), found or made.
  PropGroup& Group(ID& id, const char* name) { return Root(id).Group(name); }
  PropGroup& Group(ID& id, const char16_t* name) { return Root(id).Group(name); }

 private:
  HostArena& arena_;
  std::deque<PropGroup> groups_;
};

// Values stored in host properties.
float PropFloat(const IDProperty* p);
void SetPropFloat(IDProperty* p, float value);
// The floats of record i of a record array.
std::vector<float> RecordFloats(const IDProperty* array, int i);
