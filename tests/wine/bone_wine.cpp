// Bone rolls, the edit-bone transform and chain straightening in the DLL: bit for bit the floats
// the Linux library computes for the same inputs.
#include "builders/armature_builders.h"
#include "exports.h"
#include "wine/wine_check.h"

namespace {
// Runs the DLL's bone functions, looked up by export name through Fn, on fixed inputs and compares
// the results with hexadecimal float literals. Such a literal names one exact float, so there is
// no tolerance and a last-bit rounding difference fails. A case returns early when an export is
// missing, since calling it would crash. Same compares with !=, so 0 equals -0 and a NaN never
// matches.
bool Same(const float* got, const float* expected, int n) {
  for (int i = 0; i < n; ++i)
    if (got[i] != expected[i]) return false;
  return true;
}
}  // namespace

WINE_CASE(BoneRollOfAMatrix) {
  auto* roll = Fn<float(float*, float*, float*)>("凸m3_Φ_roll");
  WINE_CHECK(roll != nullptr);
  if (!roll) return;
  float m[9] = {0.8f, 0.1f, -0.58f, -0.3f, 0.9f, 0.3f, 0.5f, 0.4f, 0.76f};
  float axis[3], out = 0;
  const float r = roll(m, axis, &out);
  // These are exactly -0.3f, 0.9f and 0.3f: the axis is the second row of m, not normalised.
  const float expectedAxis[3] = {-0x1.333334p-2f, 0x1.ccccccp-1f, 0x1.333334p-2f};
  WINE_CHECK(r == 0x1.9493p-1f);
  WINE_CHECK(out == r);
  WINE_CHECK(Same(axis, expectedAxis, 3));
}

WINE_CASE(EditBoneTransformByAScaledRotation) {
  auto* transform = Fn<void(float*, EditBone*)>("凸矩阵给ed骨");
  WINE_CHECK(transform != nullptr);
  if (!transform) return;
  HostArena arena;
  EditBone* eb = NewEditBone(arena, "B", {0.1f, 0.2f, 0.3f}, {0.4f, 1.2f, 0.5f}, -1.1f);
  eb->rad_head = 0.1f;
  float m4[16] = {0.0f, 1.5f, 0.2f, 0, -1.4f, 0.1f, 0.3f, 0, 0.2f, -0.3f, 1.6f, 0, 5, -1, 2, 1};
  transform(m4, eb);
  // Columns are stored one after another with the translation last, so head x is 0 * 0.1 - 1.4 *
  // 0.2 + 0.2 * 0.3 + 5 = 4.78.
  const float head[3] = {0x1.31eb86p+2f, -0x1.d70a3ep-1f, 0x1.47ae14p+1f};
  const float tail[3] = {0x1.b5c29p+1f, -0x1.b851e8p-2f, 0x1.9eb852p+1f};
  WINE_CHECK(Same(eb->head, head, 3));
  WINE_CHECK(Same(eb->tail, tail, 3));
  WINE_CHECK(eb->roll == -0x1.ab6e16p-1f);
  // The radius grows by the mean length of the three axes: (1.513 + 1.435 + 1.640) / 3 is about
  // 1.5296, so 0.1 becomes about 0.153.
  WINE_CHECK(eb->rad_head == 0x1.3940c2p-3f);
}

WINE_CASE(ChainStraighteningAndRolls) {
  auto* align3 = Fn<void(void*, void*, bPoseChannel*, bPoseChannel*, bPoseChannel*)>("凸3pb骨对齐");
  auto* world = Fn<void(bPoseChannel*)>("凸1pb骨对齐世界");
  auto* align3eb = Fn<void(EditBone*, EditBone*, EditBone*, const char*)>("凸3eb骨对齐roll");
  WINE_CHECK(align3 && world && align3eb);
  if (!align3 || !world || !align3eb) return;
  HostArena arena;
  const Vec3 joints[4] = {
      {0.1f, 0.2f, 0}, {1, 0.7f, 1.1f}, {2.2f, -0.4f, 0.9f}, {3.1f, 0.3f, -0.2f}};
  bPose* pose = arena.New<bPose>();
  bPoseChannel* p[3];
  EditBone* e[3];
  for (int i = 0; i < 3; ++i) {
    // Neighbouring bones share a joint, and both chains use the same joints, so one set of
    // expected positions serves both.
    p[i] = AddPoseChannel(arena, pose, NewBone(arena, "Bone", joints[i], joints[i + 1]));
    e[i] = NewEditBone(arena, "Bone", joints[i], joints[i + 1]);
  }
  align3(nullptr, nullptr, p[0], p[1], p[2]);
  const float knee[3] = {0x1.03fb5cp+0f, 0x1.09974p-3f, 0x1.0c53c2p+0f};
  const float ankle[3] = {0x1.179becp+1f, 0x1.5ccf26p-3f, 0x1.e7587cp-1f};
  WINE_CHECK(Same(p[1]->bone->arm_head, knee, 3));
  WINE_CHECK(Same(p[1]->bone->arm_tail, ankle, 3));
  // The first bone's tail must move along with the second bone's head, or the chain would come
  // apart.
  WINE_CHECK(Same(p[0]->bone->arm_tail, knee, 3));

  world(p[2]);
  // The second row is the bone's original direction (0.9, 0.7, -1.1) with y dropped and scaled to
  // length 1, about (0.633, 0, -0.774).
  const float basis[9] = {
      0, -1, 0, 0x1.4437bcp-1f, 0, -0x1.8c4424p-1f, 0x1.8c4424p-1f, 0x0p+0f, 0x1.4437bcp-1f};
  WINE_CHECK(Same(&p[2]->bone->bone_mat[0][0], basis, 9));

  align3eb(e[0], e[1], e[2], "X");
  WINE_CHECK(Same(e[1]->head, knee, 3));
  WINE_CHECK(e[0]->roll == 0x1.9899aep-1f);
  WINE_CHECK(e[1]->roll == 0x1.bdb79ap+0f);
  WINE_CHECK(e[2]->roll == 0x1.40a5ep+1f);
}
