// The object tables and utilities in the DLL: the same lists, counts and flags as the Linux
// library. Contexts are kept (never freed) so that no later context reuses a cached address.
#include "builders/scene_builders.h"
#include "exports.h"
#include "wine/wine_check.h"

namespace {
ContextBuilder& KeptContext() { return *new ContextBuilder; }

using PushChild = 卍Lo*(卍Lo*, Object*, sl_byte);
}  // namespace

WINE_CASE(SceneWorkedHierarchy) {
  auto build = Fn<void(bContext*)>("凷o");
  auto push = Fn<PushChild>("LoPushChild");
  auto count = Fn<void(Object*, bContext*, sl_byte, int32_t*)>("显子数");
  auto check = Fn<int32_t(bContext*, Object*)>("i凷空o");
  auto empty = Fn<void()>("ΔΔ灬父子层级SLIB");
  WINE_CHECK(build && push && count && check && empty);
  if (!build || !push || !count || !check || !empty) return;
  // The hierarchy tables belong to the DLL and outlast a case, so they are emptied before this
  // scene is built.
  empty();
  ContextBuilder& b = KeptContext();
  FamilyABCD f = AddFamilyABCD(b);
  // Hiding C does not drop it from the child list below; the counts of 2 and 1 still add up to the
  // same three objects.
  f.C->restrictflag = OB_RESTRICT_VIEWPORT;
  build(b.C);
  卍Lo list{};
  WINE_CHECK(push(&list, f.A, 1) == &list);
  WINE_CHECK(list.last - list.first == 3);
  // The length is tested again so that a short list is not indexed.
  if (list.last - list.first == 3)
    WINE_CHECK(list.first[0] == f.B && list.first[1] == f.D && list.first[2] == f.C);
  // The same list is passed again: the call replaces its contents instead of appending, so three
  // entries become two. The flag 0 leaves out the deeper level.
  push(&list, f.A, 0);
  WINE_CHECK(list.last - list.first == 2);
  int32_t counts[2] = {-1, -1};
  count(f.A, b.C, 0, counts);
  WINE_CHECK(counts[0] == 2 && counts[1] == 1);
  WINE_CHECK(check(b.C, f.A) == 2);
  empty();
  // With the tables emptied the call finds no children and also clears the two entries left from
  // before.
  push(&list, f.A, 1);
  WINE_CHECK(list.first == list.last);
}

WINE_CASE(SceneSelectionAndRedraw) {
  auto selected = Fn<卍Lo*(卍Lo*, bContext*, ViewLayer**)>("selected_objects");
  auto select = Fn<void(Object*, bContext*, sl_byte, sl_byte, sl_byte, sl_byte, sl_byte)>("Θ");
  auto invalid = Fn<sl_byte(Object*)>("凸无效");
  auto empty = Fn<void()>("ΔΔ灬父子层级SLIB");
  WINE_CHECK(selected && select && invalid && empty);
  if (!selected || !select || !invalid || !empty) return;
  empty();
  ContextBuilder& b = KeptContext();
  FamilyABCD f = AddFamilyABCD(b);
  卍Lo list{};
  selected(&list, b.C, nullptr);
  WINE_CHECK(list.first == list.last);
  // The tables are empty and no build call precedes this, yet selecting A also selects B, C and D,
  // and the region is tagged for redraw.
  select(f.A, b.C, 1, 1, 0, 0, 1);
  WINE_CHECK(b.region->do_draw == RGN_DRAW);
  selected(&list, b.C, nullptr);
  WINE_CHECK(list.last - list.first == 4);
  WINE_CHECK((f.D->base_flag & BASE_SELECTED) != 0);
  WINE_CHECK(invalid(f.A) == 0);
  empty();
}
