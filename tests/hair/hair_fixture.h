// What the hair test fixtures share: a host arena with its property builder, the scalp and hair
// objects a test sets up, helpers to give a particle system its groom, and the context cache and
// groom registry emptied before and after every test.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "builders/capture.h"
#include "builders/context_builders.h"
#include "builders/mesh_builders.h"
#include "builders/particle_builders.h"
#include "builders/property_builders.h"
#include "exports.h"
#include "hair/凷.h"
#include "host/global/BL_global.h"

class HairTest : public testing::Test {
 protected:
  // Every object a test makes is listed in the fixture's file, which the context cache holds as
  // SetMain leaves it: the grooms' objects are checked against it on every lookup.
  void SetUp() override {
    ResetContextCache();
    Quiet([] {
      凵头发G();
      忘子选();
    });
    file = NewMain(arena);
    gNewObjectFile = file;
    ContextCacheG().main = file;
  }
  void TearDown() override {
    Quiet([] {
      凵头发G();
      忘子选();
    });
    gNewObjectFile = nullptr;
    ResetContextCache();
  }

  // Runs f with its console output and message boxes swallowed.
  template <class F>
  static void Quiet(F&& f) {
    BoxCapture boxes;
    StdoutCapture out;
    f();
  }

  // A hair particle system on the scalp with the given strands.
  ParticleSystem* NewSystem(const std::vector<StrandKeys>& strands, short childtype = 0,
                            const Key3& origin = {0.5f, -2.0f, 7.0f}) {
    ParticleSystem* psys =
        NewHairSystem(arena, NewHairSettings(arena, "Hair", childtype), strands, origin);
    AddParticleSystem(scalp, psys);
    return psys;
  }

  // 凸凷L发0 for psys on the fixture's objects, quietly; the groom it made.
  卍头发* Groom(ParticleSystem* psys, bool children = false) {
    Quiet([&] { 凸凷L发0(psys, scalp, hair, children); });
    for (auto& g : L卍头发G)
      if (g.psys == psys) return &g;
    return nullptr;
  }

  HostArena arena;
  PropBuilder props{arena};
  Main* file = nullptr;
  Object* scalp = nullptr;
  Object* hair = nullptr;
};
