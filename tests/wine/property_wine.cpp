// Custom properties in the DLL: the scene flag exports and the member check give what the Linux
// library gives. Contexts are kept for the program's life, since the DLL caches their scene.
#include "builders/context_builders.h"
#include "builders/property_builders.h"
#include "exports.h"
#include "wine/wine_check.h"

namespace {
struct PropertyExports {
  int32_t (*check)(bContext*) = Fn<int32_t(bContext*)>("i属性检测");
  int32_t (*set1)(bContext*) = Fn<int32_t(bContext*)>("i1属性");
  int32_t (*set0)(bContext*) = Fn<int32_t(bContext*)>("i〇属性");
  int32_t (*has)(void*, IDProperty**) = Fn<int32_t(void*, IDProperty**)>("卩属性");
  bool Resolved() const { return check && set1 && set0 && has; }
};
}  // namespace

WINE_CASE(SceneFlagExports) {
  PropertyExports x;
  WINE_CHECK(x.Resolved());
  if (!x.Resolved()) return;
  ContextBuilder& b = *new ContextBuilder;
  PropBuilder& props = *new PropBuilder(b.arena);
  WINE_CHECK(x.check(nullptr) == -2);
  WINE_CHECK(x.set1(b.C) == -1);  // no flag yet: nothing written
  WINE_CHECK(b.scene->id.properties == nullptr);

  IDProperty* flag = props.Root(b.scene->id).Int("ip属性检测s", 0);
  WINE_CHECK(x.set1(b.C) == 1);
  WINE_CHECK(flag->data.val == 1);
  WINE_CHECK(x.check(b.C) == 1);
  WINE_CHECK(x.set0(b.C) == 1);
  WINE_CHECK(flag->data.val == 0);
  flag->data.val = -3;
  WINE_CHECK(x.set1(b.C) == -1);
  WINE_CHECK(flag->data.val == -3);
}

WINE_CASE(MemberCheckExport) {
  PropertyExports x;
  if (!x.Resolved()) return;
  HostArena& arena = *new HostArena;
  PropBuilder props(arena);
  Object* ob = arena.New<Object>(kObjectAllocSize);
  PropGroup& hair = props.Group(ob->id, "pp毛发o");
  hair.Int("abc", 1);
  hair.Int("ab", 2);
  const char* names[] = {"ab", "a", "abcd"};
  WINE_CHECK(x.has(&names[0], hair.Address()) == 1);
  WINE_CHECK(x.has(&names[1], hair.Address()) == 0);
  WINE_CHECK(x.has(&names[2], hair.Address()) == 0);
  WINE_CHECK(x.has(&names[0], &ob->id.properties) == 0);
  IDProperty* none = nullptr;
  WINE_CHECK(x.has(&names[0], &none) == 0);
}
