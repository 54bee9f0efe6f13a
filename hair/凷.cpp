#include "hair/凷.h"

#include <map>

#include "foundation/string/KTR_string.h"
#include "host/global/BL_global.h"
#include "host/object/BL_object.h"

std::vector<卍头发> L卍头发G;
卍发 g卍发;

namespace {

// Grooms still registered when the library unloads are destroyed like any other.
struct 卍头发G终 {
  ~卍头发G终() { 凵头发G(); }
} g头发G终;

constexpr size_t kNone = static_cast<size_t>(-1);

// Index of the first groom of psys, or kNone.
size_t ξ头发(const ParticleSystem* psys) {
  for (size_t k = 0; k < L卍头发G.size(); ++k)
    if (L卍头发G[k].psys == psys) return k;
  return kNone;
}

// Whether o is still one of the file's objects.
bool bMain有物(const Main* main, const Object* o) {
  for (const ID* id = static_cast<const ID*>(main->objects.first); id;
       id = static_cast<const ID*>(id->next))
    if (id == &o->id) return true;
  return false;
}

// Whether a kept object of a groom may be read in this call: listed in the cached file, or,
// while no file is cached, the very address the caller passes to this export.
bool b可读(const Object* kept, const Object* passed) {
  return ContextCacheG().main ? bMain有物(ContextCacheG().main, kept) : kept == passed;
}

// The registry's side of a groom's objects in this call.
enum class 头发态 { kUsable, kUnusable, kUnknown };

// Without a cached file a kept object the caller does not pass again cannot be told from freed
// memory: it is not read, and the groom waits for SetMain.
头发态 e头发态(const 卍头发& g, const Object* scalp, const Object* hair) {
  const bool hairKnown = !g.o发 || ContextCacheG().main || g.o发 == hair;
  const bool scalpKnown = !g.mesh头皮.object || ContextCacheG().main || g.mesh头皮.object == scalp;
  if (!hairKnown || !scalpKnown) {
    print("★★ 无 Main (先 SetMain): 头发的 o发 / o头皮 无从核对, 不读 ,psys= %p\n",
          static_cast<const void*>(g.psys));
    return 头发态::kUnknown;
  }
  return b头发物可用(g.o发, hair) && b头皮可用(g, scalp) ? 头发态::kUsable : 头发态::kUnusable;
}

// The children choice of the last 凸凷L发0 of each particle system, which the caller sizes the
// counts of 凸毛点数 by; it outlasts the groom, which measuring may switch to the other strands
// and other exports may make again. Keys only, never read.
std::map<const ParticleSystem*, bool> g子选;

}  // namespace

bool b头发物可用(Object* o, const Object* passed) {
  if (o && !b可读(o, passed)) {
    print("★★ o发 不在 Main ,o= %p\n", static_cast<void*>(o));
    return false;
  }
  return IsValidObject(o) != 0;
}

bool b头皮可用(const 卍发& g, const Object* passed) {
  const 卍Mesh& scalp = g.mesh头皮;
  if (!scalp.object) return true;
  if (!b可读(scalp.object, passed)) {
    print("★★ o头皮 不在 Main ,o= %p\n", static_cast<void*>(scalp.object));
    return false;
  }
  if (scalp.object->data != scalp.mesh) {
    print("★★ o头皮->data 不是 mesh头皮 ,o= %p\n", static_cast<void*>(scalp.object));
    return false;
  }
  return true;
}

void 记子选(const ParticleSystem* psys, bool children) { g子选[psys] = children; }

bool b子选(const ParticleSystem* psys) {
  const auto it = g子选.find(psys);
  return it != g子选.end() && it->second;
}

void 忘子选() { g子选.clear(); }

卍头发* 头发罒凷(ParticleSystem* psys, Object* scalp, Object* hair, bool children) {
  if (!psys) {
    ReportAssertion("", "◆", "psys 二二 ψ0", __LINE__, "头发罒凷", __FILE__, true);
    return nullptr;
  }
  const size_t k = ξ头发(psys);
  if (k != kNone) {
    switch (e头发态(L卍头发G[k], scalp, hair)) {
      case 头发态::kUsable:
        return &L卍头发G[k];
      case 头发态::kUnknown:
        return nullptr;
      case 头发态::kUnusable:
        凵头发(k);
        break;
    }
  }
  卍头发& g = L卍头发G.emplace_back();
  g.乙(psys, scalp, hair, children);
  g.状态发.Init(hair);
  g.乙父或子();
  return &g;
}

卍头发* ψ头发罒(ParticleSystem* psys) {
  if (!psys) {
    ReportAssertion("", "◆", "psys 二二 ψ0", 37, "ψ头发罒", __FILE__, true);
    return nullptr;
  }
  if (L卍头发G.empty()) {
    ReportAssertion("", "◆", "L卍头发G.empty()", 38, "ψ头发罒", __FILE__, true);
    return nullptr;
  }
  const size_t k = ξ头发(psys);
  if (k == kNone) {
    ReportAssertion("!!粒子不在 L卍头发G", "◆", "true", 49, "ψ头发罒", __FILE__, true);
    return nullptr;
  }
  switch (e头发态(L卍头发G[k], nullptr, nullptr)) {
    case 头发态::kUsable:
      return &L卍头发G[k];
    case 头发态::kUnknown:
      return nullptr;
    case 头发态::kUnusable:
      break;
  }
  凵头发(k);
  return nullptr;
}

void 凵头发(size_t k) {
  if (k >= L卍头发G.size()) return;
  L卍头发G[k].Reset();
  if (L卍头发G.size() == 1) {
    L卍头发G.clear();
    return;
  }
  if (k + 1 != L卍头发G.size()) L卍头发G[k] = std::move(L卍头发G.back());
  L卍头发G.pop_back();
}

void 凵头发G() {
  for (卍头发& g : L卍头发G) g.Reset();
  L卍头发G.clear();
}
