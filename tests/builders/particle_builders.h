// Host-data builders for hair particle systems: settings, particles with their hair keys, the
// child path cache and the particle edit data, each block at exactly Blender's size.
#pragma once
#include <array>
#include <vector>

#include "builders/host_arena.h"

using Key3 = std::array<float, 3>;
using StrandKeys = std::vector<Key3>;

// Hair particle settings ("PA" ID) of type PART_HAIR with the given child type (0 = none).
ParticleSettings* NewHairSettings(HostArena& arena, const char* name, short childtype = 0);

// A particle system with one particle per entry of strands, each particle owning its own array
// of exactly strands[i].size() hair keys (null and totkey 0 for an empty entry). HairKey.world_co
// is the given point; HairKey.co is the point minus origin (the emitter's object space), so that
// a reader that takes co for world_co is caught whenever origin is not zero.
ParticleSystem* NewHairSystem(HostArena& arena, ParticleSettings* part,
                              const std::vector<StrandKeys>& strands, const Key3& origin = {});

// Appends psys to the object's particle system list.
void AddParticleSystem(Object* ob, ParticleSystem* psys);

// The child path cache: childcache holds exactly paths.size() pointers (totchildcache), path i
// is an array of exactly paths[i].size() ParticleCacheKey whose first key carries segments =
// size - 1 (as the host sets it on every key of a path). totchild is set separately so that a
// cache shorter than totchild can be built.
void SetChildCache(HostArena& arena, ParticleSystem* psys, const std::vector<StrandKeys>& paths,
                   int totchild);

// Particle edit data as the host builds it in particle edit mode: one PTCacheEditPoint per
// particle, one PTCacheEditKey per hair key with co pointing at that key's HairKey.co.
PTCacheEdit* AddEditData(HostArena& arena, ParticleSystem* psys);
