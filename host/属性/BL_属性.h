// Custom property access: lookup by name, typed accessors with their fallbacks, the table
// writer and the property exports. Names come from host/属性/BL_属性0.h.
//
// A group pointer is the address of an IDProperty* that holds a group: an ID's `properties`
// member, or a group found earlier (pass &pp). Every accessor takes a trace tag (ΔTAG: the
// caller's function, line and file) that serves only its messages; a negative line or a null
// file suppresses the trace part.
//
// Misses print a console line and give the fallbacks: null for groups and texts, −999 for
// numbers. Callers that write a number take its host cell (IntPropCell, FloatPropCell), which is
// null on a miss: nothing is written then, and no caller's value can change another's.
//
// The accessors take the kind from the accessor, not from IDProperty.type: IntProp and FloatProp
// read data.val of whatever member carries the name (FloatProp reads a double member, IDP_DOUBLE,
// as its value). Only where a pointer would be followed (a
// group's member list, a text, the records of a table) is the stored kind checked first, and a
// member of another kind counts as missing.
#pragma once
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "foundation/KTR_define.h"
#include "host/blender/BL_DNA.h"
#include "host/属性/BL_属性0.h"

// The member of *group named `name`, or null. A null group gives null silently; a miss prints
// the lookup lines. buffer, when given, holds 128 bytes and receives the UTF-8 name.
IDProperty* idp巜s_(const char16_t* name, IDProperty** group, char* buffer = nullptr,
                    const char* function = nullptr, int line = -1, const char* file = nullptr);
// The same lookup for a name already in UTF-8.
IDProperty* idp巜sU8(const char* name, IDProperty** group, const char* function = nullptr,
                     int line = -1, const char* file = nullptr);

// A member used as a whole (groups: the "pp" names), or null.
IDProperty* GroupProp(const char16_t* name, IDProperty** group, const char* function, int line,
                      const char* file);
// The member's 32-bit value ("ip" and "bp" names), or the integer fallback (−999).
int32_t IntProp(const char16_t* name, IDProperty** group, const char* function, int line,
                const char* file);
// The member's 32-bit value in the host, to write it; null on a miss. Prints what IntProp prints.
int32_t* IntPropCell(const char16_t* name, IDProperty** group, const char* function, int line,
                     const char* file);
// The host cell of a float setting. Blender stores a setting made as a plain Python float as a
// double (IDP_DOUBLE); that one is read as its value narrowed to float and written as a double.
// Every other kind is read and written as the float in data.val, as before.
class FloatCell {
 public:
  FloatCell() = default;
  explicit FloatCell(IDProperty* p) : p_(p) {}
  explicit operator bool() const { return p_ != nullptr; }
  float Get() const;
  void Set(float value) const;

 private:
  IDProperty* p_ = nullptr;
};
// The member's float ("fp" names), or the float fallback (−999).
float FloatProp(const char16_t* name, IDProperty** group, const char* function, int line,
                const char* file);
// The member's float in the host, to write it; empty on a miss. Prints what FloatProp prints.
FloatCell FloatPropCell(const char16_t* name, IDProperty** group, const char* function, int line,
                        const char* file);
// The member's text ("sp" names); null when missing, not a text, or empty.
const char* StringProp(const char16_t* name, IDProperty** group, const char* function, int line,
                       const char* file);
// 1 when *group has a member of that name, else 0.
int32_t HasProp(const char16_t* name, IDProperty** group);
int32_t HasPropU8(const char* name, IDProperty** group);

// The weight table: text key → float lists.
using MLL = std::map<std::string, std::vector<std::vector<float>>>;

// Writes the table into the group member named `target` of *holder (into *holder itself when
// target is null): member `key` is an array of records, and list i of the key goes into the
// float storage of record i. A missing key is passed over; a key with more lists than records,
// or a list longer than its record, stops the write. 1 when every key was visited, else 0.
int32_t 写MLLProp(const char16_t* target, const MLL& table, IDProperty** holder);

// Messages shared by the accessors: the lookup's miss line for a UTF-8 name, the trace line
// "------------函数:… ----行:… ----文件:…" (only when traced) ending in a line break, and the
// file name part of a trace (the text after the last backslash).
void PrintPropMiss(const char* name, const char* function, int line, const char* file);
void PrintPropTrace(const char* function, int line, const char* file);
const char* PropTraceFile(const char* path);

// The float stored in data.val: the host keeps a float property's value in the integer slot.
inline float& IDP_FloatRef(IDProperty* p) {
  void* slot = reinterpret_cast<char*>(p) + offsetof(IDProperty, data.val);
  return *static_cast<float*>(slot);
}
