#include "foundation/画画/画画.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/KTR_define.h"
#include "foundation/string/KTR_string.h"
#include "hair/凷.h"
#include "host/global/BL_global.h"
#include "host/view/view3d.h"

// --- storage ------------------------------------------------------------------------------------

namespace {
// The storage behind one list field: its points, or its polylines with their points.
struct 卍画存 {
  std::vector<卍Vector> points;
  std::vector<std::vector<卍Vector>> rows;
  std::vector<卍折线> lines;
};

std::unordered_map<const void*, std::unique_ptr<卍画存>>& Stores() {
  static std::unordered_map<const void*, std::unique_ptr<卍画存>> stores;
  return stores;
}

template <class T>
卍L画<T> View(std::vector<T>& v) {
  T* p = v.data();
  return {p, p + v.size(), p + v.capacity()};
}

// Makes `store` the storage of `field`; the field's previous storage goes last.
void Keep(void* field, std::unique_ptr<卍画存> store) { std::swap(Stores()[field], store); }

void SetLines(卍L折线& dst, std::unique_ptr<卍画存> s) {
  s->lines.reserve(s->rows.size());
  for (auto& row : s->rows) s->lines.push_back(View(row));
  dst = View(s->lines);
  Keep(&dst, std::move(s));
}
}  // namespace

void Assign画(卍折线& dst, const 卍Vector* src, std::size_t n) {
  auto s = std::make_unique<卍画存>();
  if (n) s->points.assign(src, src + n);
  dst = View(s->points);
  Keep(&dst, std::move(s));
}

void Assign画(卍L折线& dst, const 卍折线* src, std::size_t n) {
  auto s = std::make_unique<卍画存>();
  s->rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    const std::size_t k = src[i].size();
    s->rows.emplace_back(k ? src[i].first : nullptr, k ? src[i].first + k : nullptr);
  }
  SetLines(dst, std::move(s));
}

void AssignZero画(卍L折线& dst, std::size_t n, std::size_t k) {
  auto s = std::make_unique<卍画存>();
  s->rows.assign(n, std::vector<卍Vector>(k));
  SetLines(dst, std::move(s));
}

void Release画(void* field) {
  Stores().erase(field);
  std::memset(field, 0, sizeof(卍折线));
}

std::size_t Stored画() { return Stores().size(); }

namespace {
void AssignZero(卍折线& dst, std::size_t n) {
  const std::vector<卍Vector> zeros(n);
  Assign画(dst, zeros.data(), n);
}

template <class T>
void CopyIfAny(卍L画<T>& dst, const 卍L画<T>& src) {
  if (!src.empty()) Assign画(dst, src.first, src.size());
}
}  // namespace

// --- the library-lifetime lists ------------------------------------------------------------------

namespace {
constexpr 卍画头 kUndefined{nullptr, -1, -1};
constexpr float kCyan[4] = {0.0f, 1.0f, 1.0f, 1.0f};

// The list stored by 巜L段序L2一一绑彡画G: a byte copy of the caller's list, with its value.
int32_t i段序G = -1;
std::vector<unsigned char> L段序存G;
卍L画<unsigned char> L段序G{};
}  // namespace

卍点画 点画G{kUndefined, {}, {}, {kCyan[0], kCyan[1], kCyan[2], kCyan[3]}};
卍线画 线画G{kUndefined, {}, {kCyan[0], kCyan[1], kCyan[2], kCyan[3]}};
卍线画 乛画G{kUndefined, {}, {kCyan[0], kCyan[1], kCyan[2], kCyan[3]}};
卍厶画 厶画G{kUndefined, {}};
卍囗画 囗画G{kUndefined, {}};
卍厶画 厸画G{kUndefined, {}};
卍丷画 丷画G{{nullptr, -1, 0}, {}, {}};

uint8_t b画3dG = 0;
int32_t iSize线2dG = -1;

void ResetDrawLists() {
  for (void* field : {static_cast<void*>(&点画G.points), static_cast<void*>(&点画G.pointValues),
                      static_cast<void*>(&线画G.polylines), static_cast<void*>(&乛画G.polylines),
                      static_cast<void*>(&厶画G.polylines), static_cast<void*>(&囗画G.polylines),
                      static_cast<void*>(&厸画G.polylines), static_cast<void*>(&丷画G.points),
                      static_cast<void*>(&丷画G.polylines)})
    Release画(field);
  点画G.head = 线画G.head = 乛画G.head = 厶画G.head = 囗画G.head = 厸画G.head = kUndefined;
  丷画G.head = {nullptr, -1, 0};
  for (float* c : {点画G.colour, 线画G.colour, 乛画G.colour}) std::memcpy(c, kCyan, sizeof kCyan);
  b画3dG = 0;
  iSize线2dG = -1;
  i段序G = -1;
  L段序存G.clear();
  L段序G = {};
}

// --- projection ---------------------------------------------------------------------------------

namespace {
void ZeroPoint(float* out) {
  if (out[0] != 0.0f) out[0] = 0.0f;
  if (out[1] != 0.0f) out[1] = 0.0f;
}
}  // namespace

void 下上线画(const 卍线画& list, int32_t* count, float* coords, float* colour, int stride) {
  if (list.head.count >= 0 && !list.polylines.empty() && coords) {
    if (!cachedRegion || !cachedView3D) {
      print(" 》》%s ,★ regionG 二二 ψ0\n", stride == 4 ? "下上乛画" : "下上线画");
      return;
    }
    // Every polyline writes into its own block of `stride` points, so the points written per
    // polyline stop at the stride, and a polyline shorter than the first is padded with zeros.
    const std::size_t k = std::min(list.polylines[0].size(), static_cast<std::size_t>(stride));
    const std::size_t n =
        std::min(static_cast<std::size_t>(list.head.count), list.polylines.size());
    for (std::size_t p = 0; p < n; ++p) {
      const 卍折线& line = list.polylines[p];
      float* block = coords + 2 * static_cast<std::size_t>(stride) * p;
      const bool drawn = line.size() >= 2 && !(line[0] == line[1]);
      for (std::size_t j = 0; j < k; ++j) {
        float* out = block + 2 * j;
        if (drawn && j < line.size()) {
          const 卍Pixelf q = location_3d_to_region_2d(cachedRegion, cachedView3D, line[j]);
          out[0] = q.x;
          out[1] = q.y;
        } else {
          ZeroPoint(out);
        }
      }
    }
  }
  if (count) *count = list.head.count;
  if (colour) std::memcpy(colour, list.colour, sizeof list.colour);
}

// --- exports ------------------------------------------------------------------------------------

namespace {
template <class R, class F>
R* Get(const char* name, R* record, F&& copy) {
  return SafeCall(name, static_cast<R*>(nullptr), [&]() -> R* {
    if (!record) {
      print(" 》》%s ,★ record 二二 ψ0\n", name);
      return nullptr;
    }
    copy(*record);
    return record;
  });
}
}  // namespace

SL_API 卍点画* 巜画点(卍点画* record) {
  return Get(__func__, record, [](卍点画& r) {
    r.head.count = 点画G.head.count;
    std::memcpy(r.colour, 点画G.colour, sizeof r.colour);
    CopyIfAny(r.points, 点画G.points);
    CopyIfAny(r.pointValues, 点画G.pointValues);
  });
}

SL_API 卍线画* 巜画线(卍线画* record) {
  return Get(__func__, record, [](卍线画& r) {
    r.head.count = 线画G.head.count;
    std::memcpy(r.colour, 线画G.colour, sizeof r.colour);
    CopyIfAny(r.polylines, 线画G.polylines);
  });
}

SL_API 卍厶画* 巜画厶(卍厶画* record) {
  return Get(__func__, record, [](卍厶画& r) {
    r.head.count = 厶画G.head.count;
    CopyIfAny(r.polylines, 厶画G.polylines);
  });
}

SL_API 卍囗画* 巜画囗(卍囗画* record) {
  return Get(__func__, record, [](卍囗画& r) {
    r.head.count = 囗画G.head.count;
    CopyIfAny(r.polylines, 囗画G.polylines);
  });
}

SL_API sl_byte 〇画(sl_byte) { return b画3dG; }

SL_API void 凸画3d(sl_byte value) {
  if (b画3dG != value) b画3dG = value;
}

SL_API sl_byte 卩凸画〇(sl_byte points, sl_byte lines, sl_byte bentLines) {
  const 卍画头* head = points      ? &点画G.head
                       : lines     ? &线画G.head
                       : bentLines ? &乛画G.head
                                   : nullptr;
  return head && head->capacity <= 0 ? 1 : 0;
}

SL_API void py_定义画数2d(int32_t size) {
  iSize线2dG = size;
  print("《《《  %s ,iSize线2dG=%d\n", __func__, size);
}

SL_API void* 巜L段序L2一一绑彡画G(int32_t* value, void* list) {
  return SafeCall(__func__, static_cast<void*>(nullptr), [&]() -> void* {
    if (value) i段序G = *value;
    std::vector<unsigned char> copy;
    if (list) {
      const auto* src = static_cast<const 卍L画<unsigned char>*>(list);
      if (src->first && src->last > src->first) copy.assign(src->first, src->last);
    }
    L段序存G.swap(copy);
    L段序G = View(L段序存G);
    return &L段序G;
  });
}

SL_API void py_定义弓画数(int32_t*, int32_t*, int32_t*, int32_t n, void*, void*, int32_t m) {
  SafeCallV(__func__, [&] {
    gPrintCountdown = 5;
    if (n > 0 && 点画G.points.empty()) {
      const auto count = static_cast<std::size_t>(n);
      AssignZero(点画G.points, count);
      AssignZero(点画G.pointValues, count);
      点画G.head.capacity = n;
      AssignZero(丷画G.points, count);
      AssignZero画(丷画G.polylines, count, 2);
      丷画G.head.capacity = n;
    }
    if (m > 0) AssignZero画(厸画G.polylines, static_cast<std::size_t>(m), 5);
    厸画G.head.capacity = m;
  });
}

SL_API int32_t py_定义L弓画数(int32_t count, void*, void*, void*) {
  gPrintCountdown = 5;
  return count;
}

SL_API void 凸定义画圆数(int32_t) {}

SL_API void 〇画艹dr(void) {
  点画G.head.count = 线画G.head.count = 厸画G.head.count = 丷画G.head.count = -1;
}

SL_API void 〇画dr(sl_byte) { print("《 《 《 %s \n", __func__); }

SL_API void 下上画1丅一乛(int32_t i, int32_t*, float*, float*, int32_t* lineCounts,
                          float* lineCoords, float* lineColour, int32_t* bentCounts,
                          float* bentCoords, float* bentColour) {
  const char* name = __func__;
  SafeCallV(name, [&] {
    if (i < 0) {
      print(" 》》%s ,★ i= %d ＜ 0\n", name, i);
      return;
    }
    下上线画(线画G, lineCounts ? lineCounts + i : nullptr, lineCoords, lineColour);
    下上乛画(乛画G, bentCounts ? bentCounts + i : nullptr, bentCoords, bentColour);
  });
}

SL_API int32_t* 凸下上丷画(int32_t* out, void*) {
  if (out) *out = 丷画G.head.count;
  return out;
}

SL_API int32_t 凸画毛(ParticleSystem* psys, Object* scalp) {
  return SafeCall(__func__, 0, [&]() -> int32_t {
    const 卍头发* g = 头发罒凷(psys, scalp, nullptr, false);
    return g ? static_cast<int32_t>(g->L卍毛.size()) : 0;
  });
}

SL_API void py_定义画数(void*, void*, void*, int32_t) {}
SL_API void 下上字画(void*, void*, void*, int32_t) {}
SL_API void 下上线画2d(void*, void*, void*) {}

// One function under three names. GCC wants the aliases to repeat the nothrow it infers for the
// target; Clang reads nothrow as an exception specification the declarations lack.
#if defined(__clang__)
#define SL_ALIAS_OF_DRAW_BL __attribute__((alias("下上画bl")))
#else
#define SL_ALIAS_OF_DRAW_BL __attribute__((alias("下上画bl"), nothrow))
#endif
SL_API void 下上画bl(void*, void*, void*, void*) {}
SL_API void 下上圆画(void*, void*, void*, void*) SL_ALIAS_OF_DRAW_BL;
SL_API void 下上弓画(void*, void*, void*, void*) SL_ALIAS_OF_DRAW_BL;
