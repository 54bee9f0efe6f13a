#include "hair/hair卍.h"

#include <algorithm>
#include <cstring>

#include "foundation/KTR_define.h"
#include "foundation/parallel/ordered_output.h"
#include "foundation/parallel/parallel.h"
#include "foundation/string/KTR_string.h"
#include "host/属性/BL_属性.h"
#include "host/粒子/BL_粒子卍.h"

namespace {

// The changed flags in binding order, with their property names.
struct 状态名 {
  卍状态引用 卍状态发::*flag;
  const char16_t* name;
};
constexpr 状态名 k状态名[] = {
    {&卍状态发::bp毛数变了, 属性名::bp毛数变了},
    {&卍状态发::bp面点数变了, 属性名::bp面点数变了},
    {&卍状态发::bp毛seg数变了, 属性名::bp毛seg数变了},
    {&卍状态发::bp毛段小于分段, 属性名::bp毛段小于分段},
    {&卍状态发::bptwisted, 属性名::bptwisted},
    {&卍状态发::bp更新权, 属性名::bp更新权},
    {&卍状态发::bp更新mat, 属性名::bp更新mat},
    {&卍状态发::bpUV变了, 属性名::bpUV变了},
    {&卍状态发::bp换了头皮, 属性名::bp换了头皮},
    {&卍状态发::bp切换子级, 属性名::bp切换子级},
    {&卍状态发::bp不同激活毛发, 属性名::bp不同激活毛发},
};

// Reports about strands that cannot be read are boxed only for the first strand of a load, so
// that a system of thousands of particles without hair keys shows one box, not thousands; the
// rest are counted and summed up in one console line.
struct 读毛报告 {
  int32_t count = 0;
  bool Show() { return count++ == 0; }
  void Summary(const char* what) const {
    if (count > 1) print("★ %d 条毛读不到 (%s)\n", count, what);
  }
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Changed flags
// ---------------------------------------------------------------------------------------------

IDProperty* 毛发组(Object* hair) {
  return hair ? GroupProp(属性名::pp毛发o, &hair->id.properties, ΔTAG) : nullptr;
}

int32_t* 卍状态引用::Find() const {
  if (!name_ || !hair_) return nullptr;
  IDProperty* group = 毛发组(hair_);
  if (!group || !HasProp(name_, &group)) return nullptr;
  return IntPropCell(name_, &group, ΔTAG);
}

卍状态引用::operator int32_t() const {
  const int32_t* v = Find();
  return v ? *v : 0;
}

void 卍状态引用::Set(int32_t v) const {
  int32_t* cell = Find();
  if (cell && *cell != v) *cell = v;
}

void 卍状态发::Init(Object* hair) {
  if (ready) return;
  IDProperty* group = 毛发组(hair);
  if (hair)
    for (const 状态名& f : k状态名) {
      const bool always = f.flag == &卍状态发::bp切换子级;
      if (always || (group && HasProp(f.name, &group))) (this->*f.flag).Bind(hair, f.name);
    }
  ready = true;
}

void 卍状态发::Clear() {
  for (const 状态名& f : k状态名) (this->*f.flag).Unbind();
  ready = false;
  b子 = false;
}

// ---------------------------------------------------------------------------------------------
// Strands
// ---------------------------------------------------------------------------------------------

namespace {

// Strand s's key positions point(0) … point(n − 1), into the slice its list gave it (n entries).
// A single point says now, as its length table would, that it is too short to resample.
template <class Point>
void 乙点在(卍毛& s, int32_t n, Point&& point) {
  const size_t m = std::min(s.points.size(), static_cast<size_t>(std::max(n, 0)));
  for (size_t k = 0; k < m; ++k) s.points[k] = point(static_cast<int32_t>(k));
  if (n == 1) Print短线(1);
}

void 乙毛(卍毛& s, const ParticleData& pd, bool show) {
  if (!pd.hair) {
    if (show) ReportAssertion("", "◆", "pd.hair 二二 ψ0", 62, "卍毛::乙", __FILE__, true);
    return;
  }
  const int32_t n = i毛键数(pd);
  s.ii点 = n;
  s.keys = {pd.hair, n};
  乙点在(s, n, [&](int32_t k) { return v毛键(pd, k); });
}

void 乙子毛(卍毛& s, const ParticleCacheKey* pck, bool show) {
  if (!pck) {
    if (show) ReportAssertion("", "◆", "pck 二二 ψ0", 50, "卍毛::乙", __FILE__, true);
    return;
  }
  const int32_t n = pck->segments >= 0 ? pck->segments + 1 : 0;
  s.ii点 = n;
  乙点在(s, n, [&](int32_t k) { return AsVector(pck[k].co); });
}

// Strands per chunk of the parallel loads.
constexpr int64_t kLoadGrain = 2048;

// Sizes an empty strand list to n strands. A large list's storage comes fresh from the system,
// and the first write to each of its pages costs a page fault: the workers take those first
// (zero bytes over the raw storage, side by side), then the calling thread constructs the
// strands in memory that is already there.
void 毛列留位(std::vector<卍毛>& strands, size_t n) {
  strands.reserve(n);
  constexpr size_t kChunk = size_t{1} << 20;  // bytes per worker task
  const size_t bytes = n * sizeof(卍毛);
  if (bytes >= 4 * kChunk) {
    auto* raw = reinterpret_cast<unsigned char*>(strands.data());
    const auto chunks = static_cast<int64_t>((bytes + kChunk - 1) / kChunk);
    sl::ParallelFor(chunks, 1, [&](int64_t begin, int64_t end) {
      for (int64_t c = begin; c < end; ++c) {
        const size_t at = static_cast<size_t>(c) * kChunk;
        std::memset(raw + at, 0, std::min(kChunk, bytes - at));
      }
    });
  }
  strands.resize(n);
}

// Loads strands 0 … n − 1 of strands with load(i, show) over worker threads, console lines and
// reports in strand order. points(i) is the number of points strand i will get, or −1 when it
// cannot be read (it keeps the points it has): only the first such strand shows its report in a
// box, the others make none (a report not shown has no effect, and only one strand of the load
// then formats one, which goes through shared buffers). The calling thread sizes every strand's
// key positions first (one array for the list), so the workers allocate nothing.
template <class Points, class Load>
void 乙毛列(卍毛列& strands, int32_t n, const char* what, Points&& points, Load&& load) {
  读毛报告 missing;
  int32_t first = -1;
  std::vector<int32_t> counts(static_cast<size_t>(std::max(n, 0)));
  for (int32_t i = 0; i < n; ++i) {
    const int32_t m = points(i);
    if (m < 0 && missing.Show()) first = i;
    counts[static_cast<size_t>(i)] = m;
  }
  strands.Resize<&卍毛::points>([&](size_t i) {
    const int32_t m = i < counts.size() ? counts[i] : -1;
    return m >= 0 ? static_cast<size_t>(m) : strands[i].points.size();
  });
  sl::ParallelForInOrder(n, kLoadGrain, [&](int64_t begin, int64_t end) {
    for (auto i = static_cast<int32_t>(begin); i < static_cast<int32_t>(end); ++i)
      load(i, i == first);
  });
  missing.Summary(what);
}

}  // namespace

卍Vector& 卍毛::operator[](int32_t i) {
  static 卍Vector dummy;
  dummy = {};
  if (points.empty()) {
    ReportAssertion("[]", "◆", "点在.Lv.empty()", 75, "卍毛::operator []", __FILE__, true);
    return dummy;
  }
  if (i >= 0 && i < ii点 && static_cast<size_t>(i) < points.size())
    return points[static_cast<size_t>(i)];
  ReportAssertion("[]", "◆", i < 0 ? "ξ ＜ 0" : "ii点 ＜二 ξ", 75, "卍毛::operator []", __FILE__,
                  true);
  return dummy;
}

void 卍毛列::clear() {
  std::vector<卍毛>::clear();
  for (sl::FlatSlices<卍Vector>* store :
       {&points_, &rawPoints_, &pointSides_, &samples_, &keySides_, &keyBows_})
    store->Release();
}

float f折线长(std::span<const 卍Vector> points) {
  float length = 0.0f;
  for (size_t j = 1; j < points.size(); ++j) length += Length(points[j] - points[j - 1]);
  return length;
}

// ---------------------------------------------------------------------------------------------
// Particle-system side
// ---------------------------------------------------------------------------------------------

void 卍发::乙(ParticleSystem* ps, Object* scalp, Object* hair) {
  if (!ps) {
    ReportAssertion("", "◆", "psys 二二 ψ0", 139, "卍发::乙", __FILE__, true);
    return;
  }
  if (loaded) {
    print("已经init = %d\n", static_cast<int>(loaded));
    return;
  }
  psys = ps;
  mesh头皮.乙(scalp, false);
  if (!o发) o发 = hair;
  particleCount = i粒子数(ps);
  if (ps->totpart > 0 && !ps->particles)
    print("★ psys->particles 二二 ψ0 ,totpart=%d\n", ps->totpart);
  if (L卍毛.empty()) 毛列留位(L卍毛, static_cast<size_t>(particleCount));
  L卍毛.resize(static_cast<size_t>(particleCount));
  乙毛列(
      L卍毛, particleCount, "pd.hair 二二 ψ0",
      [&](int32_t i) { return 粒子(ps, i)->hair ? i毛键数(*粒子(ps, i)) : -1; },
      [&](int32_t i, bool show) { 乙毛(L卍毛[static_cast<size_t>(i)], *粒子(ps, i), show); });
  loaded = true;
}

void 卍发::Reset卍发() {
  print("<<<～～～～～～卍发～～～～～～～～\n");
  loaded = false;
  particleCount = 0;
  maxKeys = 0;
  psys = nullptr;
  mesh头皮 = 卍Mesh{};
  L卍毛.clear();
  print(">>～～～～～～卍发～～～～～～～～\n");
}

// ---------------------------------------------------------------------------------------------
// Groom
// ---------------------------------------------------------------------------------------------

卍毛列* 卍头发::activeStrands() {
  switch (active) {
    case 卍激活毛::kParents:
      return &L卍毛;
    case 卍激活毛::kChildren:
      return &L卍毛子;
    default:
      return nullptr;
  }
}

const 卍毛列* 卍头发::activeStrands() const {
  return const_cast<卍头发*>(this)->activeStrands();
}

void 卍头发::乙(ParticleSystem* ps, Object* scalp, Object* hair, bool children) {
  o发 = hair;
  卍发::乙(ps, scalp, hair);
  卍发::乙(ps, scalp, hair);
  if (!children || !b凷子(ps, false)) 状态发.b子 = false;
}

bool 卍头发::b凷子(ParticleSystem* ps, bool force) {
  if (状态发.b子 && !force) return false;
  if (!ps || !ps->childcache) return false;
  childCount = ps->totchild;
  const int32_t n = i子数(ps);
  if (L卍毛子.empty()) 毛列留位(L卍毛子, static_cast<size_t>(n));
  L卍毛子.resize(static_cast<size_t>(n));
  if (n > ps->totchildcache)
    print("★ childcache 短于 totchild ,totchildcache=%d ,totchild=%d\n", ps->totchildcache, n);
  乙毛列(
      L卍毛子, n, "pck 二二 ψ0",
      [&](int32_t i) {
        if (i >= ps->totchildcache) return 0;
        const ParticleCacheKey* path = 子路径(ps, i);
        return !path ? -1 : path->segments >= 0 ? path->segments + 1 : 0;
      },
      [&](int32_t i, bool show) {
        卍毛& s = L卍毛子[static_cast<size_t>(i)];
        if (i >= ps->totchildcache)
          s = 卍毛{};
        else
          乙子毛(s, 子路径(ps, i), show);
      });
  状态发.b子 = true;
  return true;
}

void 卍头发::乙父或子() { active = 状态发.b子 ? 卍激活毛::kChildren : 卍激活毛::kParents; }

void 卍头发::Reset() {
  Reset卍发();
  print("<<<～～～～～～卍头发～～～～～～～～\n");
  childCount = 0;
  L卍毛子.clear();
  active = 卍激活毛::kNone;
  hairMesh.Release();
  plan = 卍计划{};
  rootNeighbours = 卍根邻居{};
  faceIndex.reset();
  deleteMask.Empty();
  triangleFlags.Empty();
  maxPoints = 0;
  状态发.Clear();
  print(">>～～～～～～卍头发～～～～～～～～\n");
}

int32_t 卍头发::i毛点数(int32_t index, bool children) const {
  const 卍毛列* list = children && b有子(psys) ? &L卍毛子 : activeStrands();
  if (!list || index < 0 || static_cast<size_t>(index) >= list->size()) return 0;
  return static_cast<int32_t>((*list)[static_cast<size_t>(index)].points.size());
}
