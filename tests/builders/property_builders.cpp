/*
 * Builds trees of IDProperty blocks in arena memory and reads float values back from them. Members
 * are made through Add, which links the block and raises the parent's count, and the typed methods
 * then fill in the value. Groups are reached through PropGroup views, which Root and Group store
 * in one deque shared by the whole tree. Appending to a deque leaves references to its elements
 * valid, so a view stays usable while more groups are made.
 */
#include "builders/property_builders.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

// UTF-16 → UTF-8 on its own, so that the Windows test program (which links no library code)
// can use the builders.
std::string PropGroup::U8(const char16_t* name) {
  std::string out;
  for (const char16_t* w = name; *w; ++w) {
    uint32_t c = *w;
    // Joins a surrogate pair into one code point: D83D DE00 gives 0x10000 + 0xF400 + 0x200 =
    // 0x1F600. Looking at w[1] stays within the string, since *w is not the terminator. A
    // surrogate without its partner is encoded as it stands.
    if (c >= 0xD800 && c < 0xDC00 && w[1] >= 0xDC00 && w[1] < 0xE000)
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(*++w) - 0xDC00);
    // The number of bytes after the lead byte. U+6BDB needs two: the lead is E0 | 6 = E6, then the
    // two lower groups of six bits give AF and 9B.
    int extra = c < 0x80 ? 0 : c < 0x800 ? 1 : c < 0x10000 ? 2 : 3;
    static const unsigned char kLead[] = {0x00, 0xC0, 0xE0, 0xF0};
    out.push_back(static_cast<char>(kLead[extra] | (c >> (6 * extra))));
    for (int k = extra - 1; k >= 0; --k)
      out.push_back(static_cast<char>(0x80 | ((c >> (6 * k)) & 0x3F)));
  }
  return out;
}

IDProperty* PropGroup::Add(const char* name, char type) {
  auto* p = arena_.New<IDProperty>();
  p->type = type;
  SetName(p->name, name);
  ListAppend(prop->data.group, p);
  ++prop->len;  // Blender counts a group's members in len
  return p;
}

IDProperty* PropGroup::Raw(const char* name, char type) { return Add(name, type); }

IDProperty* PropGroup::Int(const char* name, int value) {
  IDProperty* p = Add(name, IDP_INT);
  p->data.val = value;
  return p;
}

IDProperty* PropGroup::Float(const char* name, float value) {
  IDProperty* p = Add(name, IDP_FLOAT);
  SetPropFloat(p, value);
  return p;
}

IDProperty* PropGroup::Double(const char* name, double value) {
  IDProperty* p = Add(name, IDP_DOUBLE);
  // The copy starts from the address of data as a whole because eight bytes do not fit in the int
  // val alone.
  std::memcpy(reinterpret_cast<char*>(&p->data) + offsetof(IDPropertyData, val), &value,
              sizeof value);  // val and val2 together, as the host keeps a double
  return p;
}

IDProperty* PropGroup::String(const char* name, const char* text) {
  IDProperty* p = Add(name, IDP_STRING);
  p->subtype = IDP_STRING_SUB_UTF8;
  p->data.pointer = arena_.Text(text);
  p->len = p->totallen = static_cast<int>(std::strlen(text)) + 1;
  return p;
}

PropGroup& PropGroup::Group(const char* name) {
  IDProperty* existing = Find(name);
  if (existing && existing->type == IDP_GROUP) {
    // A group can exist without a view, for example when Raw made it. The loop then finds nothing
    // and a view is created below for the existing property, without adding a member.
    for (PropGroup& g : groups_)
      if (g.prop == existing) return g;
  } else {
    existing = Add(name, IDP_GROUP);
  }
  return groups_.emplace_back(arena_, existing, groups_);
}

IDProperty* PropGroup::FloatArray(const char* name, std::initializer_list<float> values) {
  IDProperty* p = Add(name, IDP_ARRAY);
  p->subtype = IDP_FLOAT;
  p->len = p->totallen = static_cast<int>(values.size());
  float* storage = arena_.Array<float>(p->len);
  // An empty list may leave storage null, and memcpy must not be given a null pointer even for
  // zero bytes.
  if (storage) std::memcpy(storage, values.begin(), values.size() * sizeof(float));
  p->data.pointer = storage;
  return p;
}

IDProperty* PropGroup::RecordArray(const char* name, std::vector<int> recordSizes) {
  IDProperty* p = Add(name, IDP_IDPARRAY);
  p->len = p->totallen = static_cast<int>(recordSizes.size());
  auto* records = arena_.Array<IDProperty>(p->len);
  for (int i = 0; i < p->len; ++i) {
    // Records lie side by side in one block and are found by index, so they are neither linked nor
    // named.
    records[i].type = IDP_ARRAY;
    records[i].subtype = IDP_FLOAT;
    records[i].len = records[i].totallen = recordSizes[static_cast<size_t>(i)];
    records[i].data.pointer = arena_.Array<float>(records[i].len);
  }
  p->data.pointer = records;
  return p;
}

IDProperty* PropGroup::Find(const char* name) const {
  for (auto* m = static_cast<IDProperty*>(prop->data.group.first); m; m = m->next)
    if (std::strcmp(m->name, name) == 0) return m;
  return nullptr;
}

void PropGroup::Remove(IDProperty* member) {
  ListBase& list = prop->data.group;
  // A missing neighbour means the member was at that end of the list, so first or last has to move
  // as well. The member must belong to this group, otherwise len no longer matches the list.
  if (member->prev) member->prev->next = member->next;
  if (member->next) member->next->prev = member->prev;
  if (list.first == member) list.first = member->next;
  if (list.last == member) list.last = member->prev;
  member->next = member->prev = nullptr;
  --prop->len;
}

PropGroup& PropBuilder::Root(ID& id) {
  // Views are matched by the property's address, so the nested groups in the same deque cannot be
  // mistaken for the root. An ID whose properties were made elsewhere gets a new view on them.
  for (PropGroup& g : groups_)
    if (g.prop == id.properties) return g;
  if (!id.properties) {
    id.properties = arena_.New<IDProperty>();
    id.properties->type = IDP_GROUP;
  }
  return groups_.emplace_back(arena_, id.properties, groups_);
}

float PropFloat(const IDProperty* p) {
  float f;
  // Moves the bits without converting the number: 1.0f is held in val as 0x3F800000, which reads
  // as 1065353216 when taken as an int.
  std::memcpy(&f, &p->data.val, sizeof f);
  return f;
}

void SetPropFloat(IDProperty* p, float value) { std::memcpy(&p->data.val, &value, sizeof value); }

std::vector<float> RecordFloats(const IDProperty* array, int i) {
  const auto* r = static_cast<const IDProperty*>(array->data.pointer) + i;
  const auto* f = static_cast<const float*>(r->data.pointer);
  return f ? std::vector<float>(f, f + r->len) : std::vector<float>();
}
