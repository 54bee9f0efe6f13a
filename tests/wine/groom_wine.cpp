// Grooms in the DLL: the counts and lengths of a small groom match the Linux library.
//
// The DLL's context cache outlives every case, so the file that lists the hair object is kept
// for the life of the program (never freed), and SetMain points the cache at it.
#include "builders/context_builders.h"
#include "builders/mesh_layers.h"
#include "builders/particle_builders.h"
#include "exports.h"
#include "wine/wine_check.h"

namespace {

struct GroomExports {
  void (*load)(ParticleSystem*, Object*, Object*,
               sl_byte) = Fn<void(ParticleSystem*, Object*, Object*, sl_byte)>("凸凷L发0");
  int32_t (*empty)(ParticleSystem*) = Fn<int32_t(ParticleSystem*)>("b凸空头发G");
  int32_t (*count)(ParticleSystem*, sl_byte) = Fn<int32_t(ParticleSystem*, sl_byte)>("i凸多少毛卩");
  void (*points)(ParticleSystem*, int32_t*) = Fn<void(ParticleSystem*, int32_t*)>("凸毛点数");
  float (*lengths)(ParticleSystem*, Object*,
                   Object*) = Fn<float(ParticleSystem*, Object*, Object*)>("f凸创建粒子毛发1");
  void (*reset)(ParticleSystem*) = Fn<void(ParticleSystem*)>("凸〇G");
  void (*clear)() = Fn<void()>("凸灬G");
  int32_t (*setMain)(bContext*) = Fn<int32_t(bContext*)>("SetMain");
  bool Resolved() const {
    return load && empty && count && points && lengths && reset && clear && setMain;
  }
};

Object* LiveMeshObject(ContextBuilder& b, const char* name) {
  Object* ob = b.AddObject(name);
  ob->id.us = 1;
  auto* me = NewEmptyMesh(b.arena);
  SetIdName(me->id, "ME", name);
  ob->data = me;
  return ob;
}

}  // namespace

WINE_CASE(GroomCountsAndLengthsOfASmallGroom) {
  GroomExports x;
  WINE_CHECK(x.Resolved());
  if (!x.Resolved()) return;
  ContextBuilder& b = *new ContextBuilder;
  Object* scalp = LiveMeshObject(b, "Scalp");
  Object* hair = LiveMeshObject(b, "Hair");
  WINE_CHECK(x.setMain(b.C) == 1);
  ParticleSystem* psys = NewHairSystem(
      b.arena, NewHairSettings(b.arena, "Hair", 1),
      {{{0, 0, 0}, {0, 0, 1}, {0, 1, 1}, {1, 1, 1}, {1, 1, 3}}, {{2, 0, 0}, {2, 0, 0.5f}}},
      {1, 2, 3});
  AddParticleSystem(scalp, psys);
  SetChildCache(b.arena, psys,
                {{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}}, {{1, 0, 0}, {1, 0, 2}, {1, 0, 4}}}, 3);

  x.clear();
  WINE_CHECK(x.empty(psys) == 1);
  x.load(psys, scalp, hair, 0);
  WINE_CHECK(x.empty(psys) == 0);
  WINE_CHECK(x.count(psys, 0) == 2);
  WINE_CHECK(x.count(psys, 1) == 3);
  int32_t out[4] = {-7, -7, -7, -7};
  x.points(psys, out);
  WINE_CHECK(out[0] == 5 && out[1] == 2 && out[2] == -7);
  WINE_CHECK(x.lengths(psys, scalp, hair) == 5.0f);

  x.load(psys, scalp, hair, 1);
  int32_t children[4] = {-7, -7, -7, -7};
  x.points(psys, children);
  WINE_CHECK(children[0] == 3 && children[1] == 3 && children[2] == 0 && children[3] == -7);

  x.reset(psys);
  x.load(psys, scalp, hair, 0);  // a reset groom stays registered; a new one is appended
  WINE_CHECK(x.empty(psys) == 0);
  x.clear();
  WINE_CHECK(x.empty(psys) == 1);
}
