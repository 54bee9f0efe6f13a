#include "hair/凷.h"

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

}  // namespace

bool b头发可用(const 卍头发& g) { return b头发物可用(g.o发) && b头皮可用(g); }

bool b头发物可用(Object* o) {
  if (o && ContextCacheG().main && !bMain有物(ContextCacheG().main, o)) {
    print("★★ o发 不在 Main ,o= %p\n", static_cast<void*>(o));
    return false;
  }
  return IsValidObject(o) != 0;
}

bool b头皮可用(const 卍发& g) {
  const 卍Mesh& scalp = g.mesh头皮;
  if (!g.scalpInFile || !scalp.object || !ContextCacheG().main) return true;
  if (!bMain有物(ContextCacheG().main, scalp.object)) {
    print("★★ o头皮 不在 Main ,o= %p\n", static_cast<void*>(scalp.object));
    return false;
  }
  if (scalp.object->data != scalp.mesh) {
    print("★★ o头皮->data 不是 mesh头皮 ,o= %p\n", static_cast<void*>(scalp.object));
    return false;
  }
  return true;
}

卍头发* 头发罒凷(ParticleSystem* psys, Object* scalp, Object* hair, bool children) {
  if (!psys) {
    ReportAssertion("", "◆", "psys 二二 ψ0", __LINE__, "头发罒凷", __FILE__, true);
    return nullptr;
  }
  const size_t k = ξ头发(psys);
  if (k != kNone) {
    if (b头发可用(L卍头发G[k])) return &L卍头发G[k];
    凵头发(k);
  }
  卍头发& g = L卍头发G.emplace_back();
  g.乙(psys, scalp, hair, children);
  const Object* bound = g.mesh头皮.object;
  g.scalpInFile = bound && ContextCacheG().main && bMain有物(ContextCacheG().main, bound);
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
  if (b头发可用(L卍头发G[k])) return &L卍头发G[k];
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
