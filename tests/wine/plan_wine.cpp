// The strand plan and the root weights in the DLL: the same counts and settings as on Linux.
#include <vector>

#include "builders/context_builders.h"
#include "builders/mesh_builders.h"
#include "builders/particle_builders.h"
#include "builders/property_builders.h"
#include "exports.h"
#include "wine/wine_check.h"

namespace {

struct PlanExports {
  void (*groom)(ParticleSystem*, Object*, Object*,
                sl_byte) = Fn<void(ParticleSystem*, Object*, Object*, sl_byte)>("凸凷L发0");
  void (*destroy)() = Fn<void()>("凸灬G");
  float (*lengths)(ParticleSystem*, Object*,
                   Object*) = Fn<float(ParticleSystem*, Object*, Object*)>("f凸创建粒子毛发1");
  int32_t (*maxKeys)(Object*, ParticleSystem*,
                     sl_byte) = Fn<int32_t(Object*, ParticleSystem*, sl_byte)>("i凸毛点数Max");
  void (*plan)(Object*, Object*, ParticleSystem*,
               sl_byte) = Fn<void(Object*, Object*, ParticleSystem*, sl_byte)>("凸毛发点数面数2");
  float (*hairLength)(ParticleData*, float*) = Fn<float(ParticleData*, float*)>("冖凸1毛累长");
  int64_t (*weightSeg)(Object*, Object*, ParticleSystem*, int32_t) =
      Fn<int64_t(Object*, Object*, ParticleSystem*, int32_t)>("凸毛发权seg");
  int32_t (*faceMarks)(ParticleSystem*,
                       const char*) = Fn<int32_t(ParticleSystem*, const char*)>("i凸权重面ξ忽略");
  int32_t (*setMain)(bContext*) = Fn<int32_t(bContext*)>("SetMain");
  bool Resolved() const {
    return groom && destroy && lengths && maxKeys && plan && hairLength && weightSeg && faceMarks &&
           setMain;
  }
};

// A 2 x 2 grid scalp with a hair object whose settings ask for 50 segments, and a groom of one
// 7-key strand and one 3-key strand. The DLL's context cache outlives every case, so the file
// that lists the hair object (and every other host block) is kept for the program's life, and
// SetMain points the cache at it.
struct Setup {
  ContextBuilder& b = *new ContextBuilder;
  HostArena& arena = b.arena;
  PropBuilder& props = *new PropBuilder(arena);
  MeshObject scalp = GridObject(arena, "Scalp", 2, 2);
  Object* hair = b.AddObject("Hair");
  ParticleSystem* psys = nullptr;
  IDProperty* segFac = nullptr;

  explicit Setup(const PlanExports& x) {
    scalp.ob->id.us = 1;
    ListAppend(b.main->objects,
               scalp.ob);  // the groom's objects are read while the file lists them
    hair->id.us = 1;
    hair->data = NewMesh(arena, "Hair", {}, {});
    x.setMain(b.C);
    PropGroup& s = props.Group(hair->id, "pp毛发o");
    segFac = s.Int("ip面毛段fac", 50);
    s.Int("ip曲点分段数", 4);
    s.Int("ip毛发数", 2);
    s.Int("ip栋数", 2);
    s.Float("fp最长毛", 0);
    s.String("sp权seg", "G");
    for (const char* flag : {"bp毛数变了", "bp毛seg数变了"}) s.Flag(flag, 1);
    s.Flag("bp毛段小于分段", 0);
    const int g = AddVertexGroup(arena, scalp.ob, "G");
    PaintVertexGroup(arena, scalp.me, g, {{4, 1.0f}, {1, 0.5f}, {0, 0.2f}});
    psys = NewHairSystem(
        arena, NewHairSettings(arena, "Hair"),
        {{{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}, {0, 0, 5}, {0, 0, 6}},
         {{1, 1, 0}, {1, 1, 1}, {1, 1, 3}}});
    AddParticleSystem(scalp.ob, psys);
    x.groom(psys, scalp.ob, hair, 0);
  }
};

}  // namespace

WINE_CASE(HairLengthOfOneParticle) {
  PlanExports x;
  WINE_CHECK(x.hairLength != nullptr);
  if (!x.hairLength) return;
  HostArena& arena = *new HostArena;
  ParticleSystem* psys =
      NewHairSystem(arena, NewHairSettings(arena, "Hair"), {{{0, 0, 0}, {0, 0, 1}, {0, 0, 3}}});
  std::vector<float> out(9, -1);
  WINE_CHECK(x.hairLength(&psys->particles[0], out.data()) == 3.0f);
  WINE_CHECK(out == (std::vector<float>{0, 0, 0, 0, 0, 1, 0, 0, 3}));
  WINE_CHECK(x.hairLength(nullptr, out.data()) == 0.0f);
}

WINE_CASE(PlanLimitsTheSegmentSetting) {
  PlanExports x;
  WINE_CHECK(x.Resolved());
  if (!x.Resolved()) return;
  Setup s(x);
  WINE_CHECK(x.lengths(s.psys, s.scalp.ob, s.hair) == 6.0f);
  WINE_CHECK(x.weightSeg(s.scalp.ob, s.hair, s.psys, 1) == 0);
  WINE_CHECK(x.maxKeys(s.scalp.ob, s.psys, 0) == 7);
  WINE_CHECK(s.segFac->data.val == 28);  // 7 keys, 4 samples per span
  x.plan(s.scalp.ob, s.hair, s.psys, 1);
  WINE_CHECK(x.maxKeys(s.scalp.ob, s.psys, 1) == 7);
  WINE_CHECK(s.segFac->data.val == 7);
  x.destroy();
}

WINE_CASE(FacesUnderAGroup) {
  PlanExports x;
  WINE_CHECK(x.Resolved());
  if (!x.Resolved()) return;
  Setup s(x);
  // Vertex 4 (four quads) and vertex 1 (two quads) are above 0.2; vertex 0 at 0.2 is not.
  WINE_CHECK(x.faceMarks(s.psys, "G") == 6);
  WINE_CHECK(x.faceMarks(s.psys, "") == -1);
  x.destroy();
}
