/*
 * Builds hair particle data in arena memory, from the settings down to the single keys.
 * NewHairSystem copies the given strands into particles and their keys, and AddParticleSystem
 * links the result to an object. SetChildCache and AddEditData then extend a system that already
 * exists. AddEditData has to come after the hair keys are in place, because it takes its counts
 * from the particles and stores pointers into their keys.
 */
#include "builders/particle_builders.h"

ParticleSettings* NewHairSettings(HostArena& arena, const char* name, short childtype) {
  auto* part = arena.New<ParticleSettings>();
  SetIdName(part->id, "PA", name);
  part->id.us = 1;
  part->type = PART_HAIR;
  part->childtype = childtype;
  return part;
}

ParticleSystem* NewHairSystem(HostArena& arena, ParticleSettings* part,
                              const std::vector<StrandKeys>& strands, const Key3& origin) {
  auto* psys = arena.New<ParticleSystem>();
  psys->part = part;
  psys->totpart = static_cast<int>(strands.size());
  psys->particles = arena.Array<ParticleData>(psys->totpart);
  for (int i = 0; i < psys->totpart; ++i) {
    const StrandKeys& keys = strands[static_cast<size_t>(i)];
    ParticleData& pa = psys->particles[i];
    pa.totkey = static_cast<int>(keys.size());
    pa.hair = arena.Array<HairKey>(pa.totkey);
    for (int k = 0; k < pa.totkey; ++k) {
      HairKey& hk = pa.hair[k];
      for (int c = 0; c < 3; ++c) {
        hk.world_co[c] = keys[static_cast<size_t>(k)][static_cast<size_t>(c)];
        hk.co[c] = hk.world_co[c] - origin[static_cast<size_t>(c)];
      }
      // Times run evenly from 0 at the root to 100 at the tip, so five keys get 0, 25, 50, 75 and
      // 100. A lone key gets 0, which avoids dividing by zero.
      hk.time =
          pa.totkey > 1 ? 100.0f * static_cast<float>(k) / static_cast<float>(pa.totkey - 1) : 0.0f;
      hk.weight = 1.0f;
    }
  }
  return psys;
}

void AddParticleSystem(Object* ob, ParticleSystem* psys) { ListAppend(ob->particlesystem, psys); }

void SetChildCache(HostArena& arena, ParticleSystem* psys, const std::vector<StrandKeys>& paths,
                   int totchild) {
  psys->totchildcache = static_cast<int>(paths.size());
  psys->childcache = arena.Array<ParticleCacheKey*>(psys->totchildcache);
  for (int i = 0; i < psys->totchildcache; ++i) {
    const StrandKeys& keys = paths[static_cast<size_t>(i)];
    int n = static_cast<int>(keys.size());
    ParticleCacheKey* path = arena.Array<ParticleCacheKey>(n);
    for (int k = 0; k < n; ++k) {
      for (int c = 0; c < 3; ++c)
        path[k].co[c] = keys[static_cast<size_t>(k)][static_cast<size_t>(c)];
      // Three points make two segments with times 0, 0.5 and 1. Unlike HairKey.time, this scale
      // ends at 1.
      path[k].segments = n - 1;
      path[k].time = n > 1 ? static_cast<float>(k) / static_cast<float>(n - 1) : 0.0f;
    }
    psys->childcache[i] = path;
  }
  psys->totchild = totchild;
}

PTCacheEdit* AddEditData(HostArena& arena, ParticleSystem* psys) {
  auto* edit = arena.New<PTCacheEdit>();
  edit->psys = psys;
  edit->totpoint = psys->totpart;
  edit->points = arena.Array<PTCacheEditPoint>(edit->totpoint);
  for (int i = 0; i < edit->totpoint; ++i) {
    ParticleData& pa = psys->particles[i];
    PTCacheEditPoint& point = edit->points[i];
    point.totkey = pa.totkey;
    point.keys = arena.Array<PTCacheEditKey>(pa.totkey);
    for (int k = 0; k < pa.totkey; ++k) {
      // The edit key shares co and time with its hair key, so a change on either side shows on the
      // other. Only world_co is copied, and it keeps the value it had when the edit data was
      // built.
      point.keys[k].co = pa.hair[k].co;
      point.keys[k].time = &pa.hair[k].time;
      for (int c = 0; c < 3; ++c) point.keys[k].world_co[c] = pa.hair[k].world_co[c];
    }
  }
  psys->edit = edit;
  return edit;
}
