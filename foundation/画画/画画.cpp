/*
 * Fills the overlay draw lists and hands copies to the script layer, with one global, gDraw,
 * holding both the library's records and the vectors that the raw pointers in them refer to. A
 * fill of points or polylines builds a 卍画存, writes a View of it into the field, then has Keep file
 * it under the field's address and drop its predecessor. The define exports fill the library's own
 * records with zero points; the get exports use those records as the source and the caller's
 * record as the target.
 */
#include "foundation/画画/画画.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>
#include <vector>

#include "foundation/KTR_define.h"
#include "foundation/string/KTR_string.h"

// --- storage ------------------------------------------------------------------------------------

namespace {
// The storage behind one list field: its points, or its polylines with their points.
struct 卍画存 {
  std::vector<卍Vector> points;
  // Owns the points that the entries of lines point into, so a row must not change size once lines
  // has been built.
  std::vector<std::vector<卍Vector>> rows;
  std::vector<卍折线> lines;
};

constexpr 卍画头 kUndefined{nullptr, -1, -1};
constexpr float kCyan[4] = {0.0f, 1.0f, 1.0f, 1.0f};

// The initialisers follow the field order of 卍画集. The 丷画 header starts with count 0, while the
// other headers start with −1 in both numbers.
constexpr 卍画集 DrawListsAtLoad() {
  return {{kUndefined, {}, {}, {kCyan[0], kCyan[1], kCyan[2], kCyan[3]}},
          {kUndefined, {}, {kCyan[0], kCyan[1], kCyan[2], kCyan[3]}},
          {kUndefined, {}, {kCyan[0], kCyan[1], kCyan[2], kCyan[3]}},
          {kUndefined, {}},
          {kUndefined, {}},
          {kUndefined, {}},
          {{nullptr, -1, 0}, {}, {}},
          0,
          -1,
          -1,
          {}};
}

// The overlay draw records with everything they own: the lists, the storage behind every list
// field the library wrote (keyed by the field's address) and the bytes of the stored list.
struct DrawRecords {
  卍画集 lists = DrawListsAtLoad();
  std::unordered_map<const void*, std::unique_ptr<卍画存>> stores;
  std::vector<unsigned char> L段序存;
};

DrawRecords gDraw;

// The pointers survive a move of the unique_ptr that owns v, but not a reallocation of v, so v
// must have its final size by now.
template <class T>
卍L画<T> View(std::vector<T>& v) {
  T* p = v.data();
  return {p, p + v.size(), p + v.capacity()};
}

// Makes `store` the storage of `field`; the field's previous storage goes last.
void Keep(void* field, std::unique_ptr<卍画存> store) { std::swap(gDraw.stores[field], store); }

// Expects finished rows. dst is switched to the new storage before Keep frees the old, so the
// field does not point at freed memory in between.
void SetLines(卍L折线& dst, std::unique_ptr<卍画存> s) {
  s->lines.reserve(s->rows.size());
  for (auto& row : s->rows) s->lines.push_back(View(row));
  dst = View(s->lines);
  Keep(&dst, std::move(s));
}
}  // namespace

void Assign画(卍折线& dst, const 卍Vector* src, std::size_t n) {
  auto s = std::make_unique<卍画存>();
  // Copying before Keep runs is what lets src lie in the storage that is about to be released.
  if (n) s->points.assign(src, src + n);
  dst = View(s->points);
  Keep(&dst, std::move(s));
}

void Assign画(卍L折线& dst, const 卍折线* src, std::size_t n) {
  auto s = std::make_unique<卍画存>();
  s->rows.reserve(n);
  for (std::size_t i = 0; i < n; ++i) {
    // size() is 0 for a null first or a last not beyond it, so such a polyline becomes an empty
    // row and its pointers are not read.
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
  // Erasing an address that has no entry does nothing, so a field the library never filled is
  // simply zeroed.
  gDraw.stores.erase(field);
  std::memset(field, 0, sizeof(卍折线));
}

std::size_t Stored画() { return gDraw.stores.size(); }

namespace {
void AssignZero(卍折线& dst, std::size_t n) {
  const std::vector<卍Vector> zeros(n);
  Assign画(dst, zeros.data(), n);
}

// An empty source leaves dst as it was, together with any storage it already had.
template <class T>
void CopyIfAny(卍L画<T>& dst, const 卍L画<T>& src) {
  if (!src.empty()) Assign画(dst, src.first, src.size());
}
}  // namespace

// --- the library-lifetime lists ------------------------------------------------------------------

卍画集& DrawListsG() { return gDraw.lists; }

void ResetDrawLists() {
  卍画集& d = gDraw.lists;
  // These fields have their storage in gDraw.stores and must be released by address; the
  // assignment below would only overwrite their pointers. L段序 is not among them because its bytes
  // live in L段序存.
  for (void* field : {static_cast<void*>(&d.点画.points), static_cast<void*>(&d.点画.pointValues),
                      static_cast<void*>(&d.线画.polylines), static_cast<void*>(&d.乛画.polylines),
                      static_cast<void*>(&d.厶画.polylines), static_cast<void*>(&d.囗画.polylines),
                      static_cast<void*>(&d.厸画.polylines), static_cast<void*>(&d.丷画.points),
                      static_cast<void*>(&d.丷画.polylines)})
    Release画(field);
  d = DrawListsAtLoad();
  gDraw.L段序存.clear();
}

// --- exports ------------------------------------------------------------------------------------

namespace {
// Shared body of the get exports. They pass their own __func__, since inside a lambda that name
// would be the lambda's operator(). A null record is reported and gives null.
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
    // Only count is taken from the header; the caller's name and capacity stay as they are.
    r.head.count = DrawListsG().点画.head.count;
    std::memcpy(r.colour, DrawListsG().点画.colour, sizeof r.colour);
    CopyIfAny(r.points, DrawListsG().点画.points);
    CopyIfAny(r.pointValues, DrawListsG().点画.pointValues);
  });
}

SL_API 卍线画* 巜画线(卍线画* record) {
  return Get(__func__, record, [](卍线画& r) {
    r.head.count = DrawListsG().线画.head.count;
    std::memcpy(r.colour, DrawListsG().线画.colour, sizeof r.colour);
    CopyIfAny(r.polylines, DrawListsG().线画.polylines);
  });
}

SL_API 卍厶画* 巜画厶(卍厶画* record) {
  return Get(__func__, record, [](卍厶画& r) {
    r.head.count = DrawListsG().厶画.head.count;
    CopyIfAny(r.polylines, DrawListsG().厶画.polylines);
  });
}

SL_API 卍囗画* 巜画囗(卍囗画* record) {
  return Get(__func__, record, [](卍囗画& r) {
    r.head.count = DrawListsG().囗画.head.count;
    CopyIfAny(r.polylines, DrawListsG().囗画.polylines);
  });
}

SL_API sl_byte 〇画(sl_byte) { return DrawListsG().b画3d; }

SL_API void 凸画3d(sl_byte value) {
  if (DrawListsG().b画3d != value) DrawListsG().b画3d = value;
}

// Tells whether the chosen list is still undefined. The first nonzero flag wins, in the order
// points, lines, bent lines: with capacity −1 the answer is 1, with 100 it is 0, and with no flag
// set it is 0.
SL_API sl_byte 卩凸画〇(sl_byte points, sl_byte lines, sl_byte bentLines) {
  const 卍画头* head = points      ? &DrawListsG().点画.head
                       : lines     ? &DrawListsG().线画.head
                       : bentLines ? &DrawListsG().乛画.head
                                   : nullptr;
  return head && head->capacity <= 0 ? 1 : 0;
}

SL_API void py_定义画数2d(int32_t size) {
  DrawListsG().iSize线2d = size;
  print("《《《  %s ,iSize线2dG=%d\n", __func__, size);
}

// A null value keeps the stored number, whereas a null list empties the stored list. Sizes are in
// bytes, so a list of three 4-byte elements is kept as 12 bytes.
SL_API void* 巜L段序L2一一绑彡画G(int32_t* value, void* list) {
  return SafeCall(__func__, static_cast<void*>(nullptr), [&]() -> void* {
    if (value) DrawListsG().i段序 = *value;
    std::vector<unsigned char> copy;
    if (list) {
      const auto* src = static_cast<const 卍L画<unsigned char>*>(list);
      if (src->first && src->last > src->first) copy.assign(src->first, src->last);
    }
    // The caller's bytes are already in copy, so list may be the stored list that an earlier call
    // returned. The old bytes are freed on return, after the view has been replaced.
    gDraw.L段序存.swap(copy);
    DrawListsG().L段序 = View(gDraw.L段序存);
    return &DrawListsG().L段序;
  });
}

// For n = 3 and m = 2 on fresh lists this gives 3 points, 3 point values, 3 two-point lines and 2
// polylines of five points.
SL_API void py_定义弓画数(int32_t*, int32_t*, int32_t*, int32_t n, void*, void*, int32_t m) {
  SafeCallV(__func__, [&] {
    DiagnosticsG().printCountdown = 5;
    卍画集& d = DrawListsG();
    // The point lists are sized once: a later call with another n leaves them and their capacities
    // alone until ResetDrawLists, while the 厸画 polylines are rebuilt by each call with a positive
    // m.
    if (n > 0 && d.点画.points.empty()) {
      const auto count = static_cast<std::size_t>(n);
      AssignZero(d.点画.points, count);
      AssignZero(d.点画.pointValues, count);
      d.点画.head.capacity = n;
      AssignZero(d.丷画.points, count);
      AssignZero画(d.丷画.polylines, count, 2);
      d.丷画.head.capacity = n;
    }
    if (m > 0) AssignZero画(d.厸画.polylines, static_cast<std::size_t>(m), 5);
    d.厸画.head.capacity = m;
  });
}

SL_API int32_t py_定义L弓画数(int32_t count, void*, void*, void*) {
  DiagnosticsG().printCountdown = 5;
  return count;
}

SL_API void 凸定义画圆数(int32_t) {}

// Only these four counts change; capacities and storage remain.
SL_API void 〇画艹dr(void) {
  卍画集& d = DrawListsG();
  d.点画.head.count = d.线画.head.count = d.厸画.head.count = d.丷画.head.count = -1;
}

SL_API void 〇画dr(sl_byte) { print("《 《 《 %s \n", __func__); }

SL_API int32_t* 凸下上丷画(int32_t* out, void*) {
  if (out) *out = DrawListsG().丷画.head.count;
  return out;
}

SL_API void py_定义画数(void*, void*, void*, int32_t) {}
SL_API void 下上字画(void*, void*, void*, int32_t) {}
SL_API void 下上线画2d(void*, void*, void*) {}

// One function under three names: the linker exports it as 下上圆画 and 下上弓画 as well
// (cmake/export_aliases.cmake).
SL_API void 下上画bl(void*, void*, void*, void*) {}
