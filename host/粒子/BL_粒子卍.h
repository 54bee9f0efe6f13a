// Reading a hair particle system in place: its particles, their hair keys and the child path
// cache. Every accessor checks the host's pointers and counts, so an index past a host array
// yields nothing instead of a read outside it.
#pragma once
#include <cstdint>

#include "foundation/数学/KTR_数学_v.h"
#include "host/blender/BL_DNA.h"

// ParticleSystem.totpart, or 0 when the system is null, has no particle array or a negative
// count.
int32_t i粒子数(const ParticleSystem* psys);

// Particle i, or null when i lies outside 0 ... i粒子数 - 1.
const ParticleData* 粒子(const ParticleSystem* psys, int32_t i);

// ParticleSettings.childtype, or 0 without settings.
int16_t i子类型(const ParticleSystem* psys);

// Whether the settings make child particles (ParticleSettings.childtype above 0).
inline bool b有子(const ParticleSystem* psys) { return i子类型(psys) > 0; }

// ParticleSystem.totchild, or 0 when null or negative.
int32_t i子数(const ParticleSystem* psys);

// The first key of child path i, or null when there is no cache, i lies outside
// 0 ... totchildcache - 1, or the path is missing.
const ParticleCacheKey* 子路径(const ParticleSystem* psys, int32_t i);

// Number of hair keys of a particle: totkey, or 0 without a key array.
int32_t i毛键数(const ParticleData& pd);

// HairKey.world_co of key k of a particle (k within 0 ... i毛键数 - 1).
卍Vector v毛键(const ParticleData& pd, int32_t k);
