#include "host/object/BL_object.h"

#include "foundation/string/KTR_string.h"

namespace {
// The validity lines are filed under the property source, where the test first lived.
constexpr const char* kValiditySourceFile = "host\\属性\\BL_属性.cpp";
constexpr const char* kInvalidTitle = "\"★★无效物\"◆";
}  // namespace

uint8_t IsValidObject(const Object* ob) {
  if (!ob) {
    print("★★ o= %d\n", 0);
    return 0;
  }
  const int32_t users = ob->id.us;
  const int16_t type = ob->type;
  const int32_t mode = ob->mode;
  const signed char restrict = static_cast<signed char>(ob->restrictflag);
  const bool noUsers = users < 1;
  const bool badType = 30 < type;
  const bool badMode = 100 < mode;
  const bool badRestrict = 20 < restrict;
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
