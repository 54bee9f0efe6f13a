// Nearest scalp faces and the two selections in the DLL: the same faces found and the same host
// flags set as by the Linux library.
#include "builders/context_builders.h"
#include "builders/mesh_builders.h"
#include "builders/particle_builders.h"
#include "exports.h"
#include "wine/wine_check.h"

namespace {

// Every pointer is looked up by name when the struct is constructed, and a name that is not found
// leaves null. Callers therefore test Resolved() before the first call.
struct NearExports {
  void (*load)(ParticleSystem*, Object*, Object*,
               sl_byte) = Fn<void(ParticleSystem*, Object*, Object*, sl_byte)>("凸凷L发0");
  void (*nearest)(ParticleSystem*, Object*, Object*, int32_t, int32_t, int32_t, float, sl_byte) =
      Fn<void(ParticleSystem*, Object*, Object*, int32_t, int32_t, int32_t, float, sl_byte)>(
          "凸集最近头皮面ξlast3");
  int32_t (*missing)(ParticleSystem*) = Fn<int32_t(ParticleSystem*)>("b凸L毛序L检测ξ面lastG是空0");
  void (*selectHairs)(ParticleSystem*, void*,
                      float) = Fn<void(ParticleSystem*, void*, float)>("凸选择相近毛");
  void (*selectPoints)(ParticleSystem*, Object*,
                       sl_byte) = Fn<void(ParticleSystem*, Object*, sl_byte)>("凸选择相近点");
  void (*clear)() = Fn<void()>("凸灬G");
  int32_t (*setMain)(bContext*) = Fn<int32_t(bContext*)>("SetMain");
  bool Resolved() const {
    return load && nearest && missing && selectHairs && selectPoints && clear && setMain;
  }
};

// A strand of `keys` points along +Z from (x, 0, 0), `step` apart.
StrandKeys Line(float x, int keys, float step) {
  // Line(1, 9, 2) gives nine points at x = 1 with z = 0, 2, 4 and so on up to 16.
  StrandKeys s;
  for (int k = 0; k < keys; ++k) s.push_back({x, 0, step * static_cast<float>(k)});
  return s;
}

}  // namespace

WINE_CASE(NearestScalpFacesAndTheEmptyCheck) {
  NearExports x;
  WINE_CHECK(x.Resolved());
  if (!x.Resolved()) return;
  ContextBuilder& b = *new ContextBuilder;  // the DLL's context cache keeps the file
  Object* hair = b.AddObject("Hair");
  hair->id.us = 1;
  auto* me = NewEmptyMesh(b.arena);
  SetIdName(me->id, "ME", "Hair");
  hair->data = me;
  MeshObject scalp = GridObject(b.arena, "Scalp", 2, 2, 2.0f);
  scalp.ob->id.us = 1;
  ListAppend(b.main->objects, scalp.ob);  // the groom's objects are read while the file lists them
  WINE_CHECK(x.setMain(b.C) == 1);
  ParticleSystem* psys =
      NewHairSystem(b.arena, NewHairSettings(b.arena, "Hair"),
                    {{{0.5f, 0.5f, 0}}, {{0.5f, -0.5f, 4}, {0.5f, -0.5f, 5}, {0.6f, -0.5f, 6}}});
  AddParticleSystem(scalp.ob, psys);
  // This groom has one strand of two keys, so its check can drop to 0 after a search, while the
  // single-key strand in psys holds that one at 1.
  ParticleSystem* other = NewHairSystem(b.arena, NewHairSettings(b.arena, "Other"),
                                        {{{0.5f, 0.5f, 0}, {0.6f, 0.5f, 1}}});
  AddParticleSystem(scalp.ob, other);

  // Grooms stay in the DLL between cases, so the case starts from none and clears its own at the
  // end.
  x.clear();
  x.load(psys, scalp.ob, hair, 0);
  x.load(other, scalp.ob, hair, 0);
  // Loading alone finds no faces: both grooms report 1 until the searches below have run.
  WINE_CHECK(x.missing(psys) == 1);
  WINE_CHECK(x.missing(other) == 1);
  x.nearest(psys, scalp.ob, hair, 0, 100, 0, 0.1f, 1);  // the box misses: retried without it
  x.nearest(other, scalp.ob, hair, 0, 1, 0, 5.0f, 0);
  WINE_CHECK(x.missing(psys) == 1);  // its first strand has a single key
  WINE_CHECK(x.missing(other) == 0);
  x.clear();
}

WINE_CASE(NearParticlesAndSurplusKeysAreSelected) {
  NearExports x;
  // Returns without a failed check, because the case above already reports an export that does not
  // resolve.
  if (!x.Resolved()) return;
  HostArena& arena = *new HostArena;
  MeshObject scalp = GridObject(arena, "Scalp", 1, 1, 2.0f);
  scalp.ob->id.us = 1;
  ParticleSystem* psys =
      NewHairSystem(arena, NewHairSettings(arena, "Hair"),
                    {Line(0, 5, 5.5f), Line(0.05f, 14, 1), Line(1, 9, 2), Line(1.2f, 3, 1)});
  AddParticleSystem(scalp.ob, psys);
  // The roots at x = 0 and 0.05 are closer than 0.1, and the later of the two is flagged. Those at
  // 1 and 1.2 are 0.2 apart, so neither is.
  x.selectHairs(psys, nullptr, 0.1f);
  const short roots[] = {0, 1, 0, 0};
  for (int i = 0; i < 4; ++i) WINE_CHECK(psys->particles[i].hair[0].editflag == roots[i]);

  // The key flags tested below live in psys->edit, so the edit data has to exist before
  // selectPoints is called.
  AddEditData(arena, psys);
  x.clear();
  x.selectPoints(psys, scalp.ob, 0);
  // Four keys stay unselected on each of these strands, both ends among them: keys 0, 5, 10 and 13
  // of 14, and keys 0, 2, 4 and 8 of 9.
  const int selected1[] = {0, 1, 1, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1, 0};
  const int selected2[] = {0, 1, 0, 1, 0, 1, 1, 1, 0};
  for (int k = 0; k < 14; ++k) WINE_CHECK((psys->edit->points[1].keys[k].flag & 1) == selected1[k]);
  for (int k = 0; k < 9; ++k) WINE_CHECK((psys->edit->points[2].keys[k].flag & 1) == selected2[k]);
  // Bit 2 is set on the point of every strand, including the short ones. The root mark that
  // selectHairs left on strand 1 is gone by now.
  for (int i = 0; i < 4; ++i) {
    WINE_CHECK((psys->edit->points[i].flag & 2) == 2);
    WINE_CHECK((psys->particles[i].hair[0].editflag & 1) == 0);
  }
  // With 1 as the last argument all five keys of strand 0 end up selected, root and tip included.
  x.selectPoints(psys, scalp.ob, 1);
  for (int k = 0; k < 5; ++k) WINE_CHECK((psys->edit->points[0].keys[k].flag & 1) == 1);
  x.clear();
}
