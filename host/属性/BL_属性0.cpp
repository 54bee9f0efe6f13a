// Lookup of custom properties by name: the member walk every accessor rests on.
#include <cstring>
#include <string>

#include "foundation/KTR_define.h"
#include "foundation/string/KTR_string.h"
#include "host/属性/BL_属性.h"

namespace {
constexpr int kNameBuffer = 128;
constexpr std::size_t kHostName = sizeof(IDProperty::name);

// The members of a group; null for anything that is not a group, whose data.group means nothing.
IDProperty* FirstMember(const IDProperty* group) {
  if (group->type != IDP_GROUP) return nullptr;
  return static_cast<IDProperty*>(group->data.group.first);
}

// Whole-name byte comparison against the host's fixed-size name field.
bool SameName(const IDProperty* member, const char* name, std::size_t length) {
  // The first-byte test rejects cheaply. memcmp then covers length + 1 bytes, terminator included,
  // so "ip" cannot match a longer name that begins with it. Requiring length < kHostName keeps
  // that extra byte inside the host's field.
  return member->name[0] == name[0] && length < kHostName &&
         std::memcmp(member->name, name, length + 1) == 0;
}

IDProperty* FindMember(const IDProperty* group, const char* name) {
  // The length is measured once for the whole walk. If two members carry the same name, the one
  // nearer the head of the list wins.
  std::size_t length = std::strlen(name);
  for (IDProperty* m = FirstMember(group); m; m = m->next)
    if (SameName(m, name, length)) return m;
  return nullptr;
}

}  // namespace

const char* PropTraceFile(const char* path) { return LastPathComponent(path); }

void PrintPropTrace(const char* function, int line, const char* file) {
  if (line >= 0 && file)
    print("------------函数:%s ----行:%d----文件:%s", function ? function : "", line,
          PropTraceFile(file));
  // The line break is printed even without a trace, because the miss line before it does not end
  // its own line.
  print("\n");
}

void PrintPropMiss(const char* name, const char* function, int line, const char* file) {
  print("  》》idp巜s_1 ·★★★return ψ0\t要找的字= %s  \n", name ? name : "★★ s二二 NULL\n");
  PrintPropTrace(function, line, file);
}

IDProperty* idp巜sU8(const char* name, IDProperty** group, const char* function, int line,
                     const char* file) {
  if (!group || !*group) return nullptr;
  // A null name is not searched for, but it still counts as a miss and is printed as one.
  IDProperty* found = name ? FindMember(*group, name) : nullptr;
  if (!found) PrintPropMiss(name, function, line, file);
  return found;
}

IDProperty* idp巜s_(const char16_t* name, IDProperty** group, char* buffer, const char* function,
                    int line, const char* file) {
  if (!group || !*group) return nullptr;
  char local[kNameBuffer];
  // With a caller's buffer the converted name stays available after the return; the local one ends
  // with this call.
  const char* utf8 = WideToUtf8(name, buffer ? buffer : local, kNameBuffer);
  if (!utf8) {
    // Too long (or empty) to be a property name: report the miss under the full name.
    std::string full = Utf16ToUtf8(name);
    PrintPropMiss(full.c_str(), function, line, file);
    return nullptr;
  }
  return idp巜sU8(utf8, group, function, line, file);
}

IDProperty* GroupProp(const char16_t* name, IDProperty** group, const char* function, int line,
                      const char* file) {
  return idp巜s_(name, group, nullptr, function, line, file);
}

int32_t HasPropU8(const char* name, IDProperty** group) {
  if (!group || !*group) {
    print("★★★ 卩属性  idp 二二 ψ0 %d\t 要找的字= %s\n", 0, name ? name : "★★ s二二 NULL\n");
    return 0;
  }
  // FindMember is called directly rather than through idp巜sU8, so asking for an absent member
  // prints nothing.
  return name && FindMember(*group, name) ? 1 : 0;
}

int32_t HasProp(const char16_t* name, IDProperty** group) {
  char buffer[kNameBuffer];
  const char* utf8 = WideToUtf8(name, buffer, kNameBuffer);
  if (!group || !*group) {
    // The message converts the name again, since the 128-byte conversion above may have failed.
    std::string full = Utf16ToUtf8(name);
    print("★★★ wc 卩属性  idp 二二 ψ0 %d\t要找的字= %s\n", 0, full.c_str());
    return 0;
  }
  return utf8 ? HasPropU8(utf8, group) : 0;
}

SL_API int32_t 卩属性(void* nameRecord, IDProperty** group) {
  return SafeCall(__func__, 0, [&] {
    // The record's first field is read as a pointer to the UTF-8 name; a null record becomes a
    // null name and answers 0.
    const char* name = nameRecord ? *static_cast<const char* const*>(nameRecord) : nullptr;
    return HasPropU8(name, group);
  });
}
