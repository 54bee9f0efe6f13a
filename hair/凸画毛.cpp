// 凸画毛: the parent-strand count of a particle system's groom, for the script layer's overlay.
#include "foundation/KTR_define.h"
#include "hair/凷.h"

SL_API int32_t 凸画毛(ParticleSystem* psys, Object* scalp) {
  return SafeCall(__func__, 0, [&]() -> int32_t {
    const 卍头发* g = 头发罒凷(psys, scalp, nullptr, false);
    return g ? static_cast<int32_t>(g->L卍毛.size()) : 0;
  });
}
