// Null host and output pointers in the DLL: the neutral results of the Linux library, for the
// exports whose bad-input path prints a line rather than showing a box.
#include <cstdint>

#include "builders/context_builders.h"
#include "exports.h"
#include "wine/wine_check.h"

WINE_CASE(NullPointersGiveNeutralResults) {
  auto flag = Fn<int32_t(bContext*)>("i属性检测");
  auto setFlag = Fn<int32_t(bContext*)>("i1属性");
  auto member = Fn<int32_t(void*, IDProperty**)>("卩属性");
  auto points = Fn<卍点画*(卍点画*)>("巜画点");
  auto lines = Fn<卍线画*(卍线画*)>("巜画线");
  auto pairCount = Fn<int32_t*(int32_t*, void*)>("凸下上丷画");
  auto weights = Fn<int32_t(bContext*)>("凸写权wm");
  auto location = Fn<void(bContext*, float*, float*, float*, int32_t*)>("region_2d_to_location_3d");
  WINE_CHECK(flag && setFlag && member && points && lines && pairCount && weights && location);
  if (!flag || !setFlag || !member || !points || !lines || !pairCount || !weights || !location)
    return;

  WINE_CHECK(flag(nullptr) == -2);
  WINE_CHECK(setFlag(nullptr) == -2);
  const char* name = "x";
  IDProperty* none = nullptr;
  WINE_CHECK(member(nullptr, nullptr) == 0);
  WINE_CHECK(member(&name, &none) == 0);
  WINE_CHECK(points(nullptr) == nullptr);
  WINE_CHECK(lines(nullptr) == nullptr);
  WINE_CHECK(pairCount(nullptr, nullptr) == nullptr);
  WINE_CHECK(weights(nullptr) == 1);

  // Without a depth nothing is written, whether or not a viewport is cached.
  ContextBuilder& b = *new ContextBuilder;  // the DLL may keep it cached: never freed
  float out[3] = {7, 7, 7};
  int32_t mouse[2] = {7, 7};
  location(b.C, nullptr, out, out, mouse);
  WINE_CHECK(out[0] == 7 && out[1] == 7 && out[2] == 7 && mouse[0] == 7 && mouse[1] == 7);
}
