// Viewport projection and overlay draw lists in the DLL: the same numbers, bit for bit, as the
// Linux library on the same known views, the record layouts, and the three-name placeholder.
//
// The DLL's context cache lives as long as the program, so the context here is never freed.
#include <cstring>

#include "builders/context_builders.h"
#include "builders/view_builders.h"
#include "exports.h"
#include "wine/wine_check.h"

namespace {
bool Same(const float* got, const float* want, int n) {
  return std::memcmp(got, want, sizeof(float) * static_cast<std::size_t>(n)) == 0;
}
}  // namespace

WINE_CASE(ViewProjectionMatchesLinux) {
  auto setMain = Fn<int32_t(bContext*)>("SetMain");
  auto location = Fn<void(bContext*, float*, float*, float*, int32_t*)>("region_2d_to_location_3d");
  auto vector = Fn<void(bContext*, float*)>("region_2d_to_vector_3d");
  auto mirror = Fn<void(bContext*, int32_t*, float*, float*, float)>("Δ鼠镜位");
  WINE_CHECK(setMain && location && vector && mirror);
  if (!setMain || !location || !vector || !mirror) return;

  ContextBuilder& b = *new ContextBuilder;
  SetRegionRect(b.region, {50, 249, 20, 119});
  SetView(b.rv3d, PerspectiveView({3, -4, 2}, {0, 0, 0.5}, {0, 0, 1}, 0.6, 0.45, 0.5, 80.0));
  WINE_CHECK(setMain(b.C) == 1);
  b.SetMouse(50 + 37, 20 + 81);
  float depth[3] = {0.7f, -0.4f, 0.2f}, loc[3], up[3], dir[3];
  int32_t mouse[2];
  location(b.C, depth, loc, up, mouse);
  vector(b.C, dir);
  const float wantLoc[3] = {-0x1.40efd8p+0f, -0x1.399498p+0f, 0x1.e8536ap+0f};
  const float wantUp[3] = {-0x1.6117d6p-3f, 0x1.d6ca72p-3f, 0x1.ea6836p-1f};
  const float wantDir[3] = {-0x1.acbde4p-1f, 0x1.17b5cp-1f, -0x1.2a469cp-6f};
  WINE_CHECK(mouse[0] == 37 && mouse[1] == 81);
  WINE_CHECK(Same(loc, wantLoc, 3));
  WINE_CHECK(Same(up, wantUp, 3));
  WINE_CHECK(Same(dir, wantDir, 3));

  SetView(b.rv3d, OrthographicView({3, -4, 2}, {0, 0, 0.5}, {0, 0, 1}, 5.0, 2.5, -30.0, 60.0));
  int32_t at[2] = {150, 75};
  float origin[3], viewinv[16];
  mirror(b.C, at, origin, viewinv, 0.5f);
  const float wantOrigin[3] = {-0x1.c6388p+1f, 0x1.1cbd82p+3f, -0x1.f0430ep-1f};
  WINE_CHECK(Same(origin, wantOrigin, 3));
  WINE_CHECK(viewinv[15] == 1.0f);
}

WINE_CASE(DrawListsLayoutAndAliases) {
  auto define =
      Fn<void(int32_t*, int32_t*, int32_t*, int32_t, void*, void*, int32_t)>("py_定义弓画数");
  auto getPoints = Fn<void*(void*)>("巜画点");
  auto empty = Fn<sl_byte(sl_byte, sl_byte, sl_byte)>("卩凸画〇");
  WINE_CHECK(define && getPoints && empty);
  if (!define || !getPoints || !empty) return;

  define(nullptr, nullptr, nullptr, 3, nullptr, nullptr, 2);
  WINE_CHECK(empty(1, 0, 0) == 0);
  // The point record as the script layer lays it out: header, two lists, colour; 80 bytes.
  alignas(8) unsigned char record[80] = {};
  WINE_CHECK(getPoints(record) == record);
  int32_t count;
  float* first;
  float* last;
  float* valuesFirst;
  float* valuesLast;
  float colour[4];
  std::memcpy(&count, record + 12, 4);
  std::memcpy(&first, record + 16, 8);
  std::memcpy(&last, record + 24, 8);
  std::memcpy(&valuesFirst, record + 40, 8);
  std::memcpy(&valuesLast, record + 48, 8);
  std::memcpy(colour, record + 64, 16);
  WINE_CHECK(count == -1);
  WINE_CHECK(last - first == 9);  // three points of three floats
  WINE_CHECK(valuesLast - valuesFirst == 9);
  WINE_CHECK(first && first[8] == 0.0f);
  WINE_CHECK(colour[0] == 0.0f && colour[1] == 1.0f && colour[2] == 1.0f && colour[3] == 1.0f);

  void* bl = Export("下上画bl");
  WINE_CHECK(bl != nullptr);
  WINE_CHECK(Export("下上圆画") == bl);
  WINE_CHECK(Export("下上弓画") == bl);
}
