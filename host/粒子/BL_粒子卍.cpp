/*
 * Reads particles, hair keys and child paths straight from the host's arrays, with counts that
 * fall to 0 when an array is missing.
 */
#include "host/粒子/BL_粒子卍.h"

int32_t i粒子数(const ParticleSystem* psys) {
  if (!psys || !psys->particles || psys->totpart < 0) return 0;
  return psys->totpart;
}

const ParticleData* 粒子(const ParticleSystem* psys, int32_t i) {
  // A null system or array counts 0, so this one range test also covers the dereference below.
  if (i < 0 || i >= i粒子数(psys)) return nullptr;
  return &psys->particles[i];
}

int16_t i子类型(const ParticleSystem* psys) {
  return psys && psys->part ? psys->part->childtype : int16_t{0};
}

int32_t i子数(const ParticleSystem* psys) {
  return psys && psys->totchild > 0 ? psys->totchild : 0;
}

const ParticleCacheKey* 子路径(const ParticleSystem* psys, int32_t i) {
  if (!psys || !psys->childcache || i < 0 || i >= psys->totchildcache) return nullptr;
  return psys->childcache[i];
}

int32_t i毛键数(const ParticleData& pd) { return pd.hair && pd.totkey > 0 ? pd.totkey : 0; }

卍Vector v毛键(const ParticleData& pd, int32_t k) { return AsVector(pd.hair[k].world_co); }
