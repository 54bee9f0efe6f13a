/*
 * Computes bone rolls and straightens two- and three-bone chains directly in the host's bone
 * records. Exports that take bone pointers check them first, and a null is reported and ends the
 * call early. The shared work lies in two steps: ProjectOntoChainPlane moves inner joints onto one
 * plane, and RollTowardsChainPlane derives rolls from a plane's normal. Where both are used the
 * joints move first, because the rolls depend on the directions that result. Pose channels only
 * lead to their rest-pose bone, whose fields are read or written, while edit bones are changed
 * themselves.
 */
#include "host/骨/BL_骨集.h"

#include <cstring>

#include "exports.h"
#include "foundation/KTR_define.h"
#include "foundation/string/KTR_string.h"
#include "host/blender/blenkernel/scene0.h"

namespace {
// Reports a missing host record; true when p is there.
bool Present(const void* p, const char* condition, const char* function, int line) {
  if (p != nullptr) return true;
  ReportAssertion("", "◆", condition, line, function, __FILE__);
  return false;
}

// The rest-pose bone of a pose channel, or null (reported).
Bone* ChannelBone(bPoseChannel* pchan, const char* function) {
  // The channel must be tested before its bone is read. The caller passes its own name so that the
  // report shows the export rather than this helper.
  if (!Present(pchan, "pchan 二二 ψ0", function, __LINE__)) return nullptr;
  if (!Present(pchan->bone, "pchan->bone 二二 ψ0", function, __LINE__)) return nullptr;
  return pchan->bone;
}

// The bone an edit bone was made from, or null (reported).
Bone* EditBoneSource(EditBone* ebone, const char* function) {
  if (!Present(ebone, "eb 二二 ψ0", function, __LINE__)) return nullptr;
  if (!Present(ebone->temp.bone, "eb->temp.bone 二二 ψ0", function, __LINE__)) return nullptr;
  return ebone->temp.bone;
}

卍Vector& V(float* p) { return AsVector(p); }

void SetRoll(float& roll, float value) {
  if (roll != value) roll = value;
}

// The frame of a chain plane: z derived (x × y), y rebuilt (z × x), x as given, at origin.
卍M4 ChainFrame(const 卍Vector& origin, const 卍Vector& x, const 卍Vector& y, bool* collinear) {
  const 卍Basis basis = m3巜XYZ(&x, &y, nullptr, 1, nullptr, nullptr, nullptr, collinear);
  卍M4 frame;
  for (int i = 0; i < 3; ++i) AsVector(frame[i]) = basis.m[i];
  AsVector(frame[3]) = origin;
  return frame;
}

// Takes p into the frame's coordinates, drops its height above the plane and brings it back. With
// an identity frame (2, 3, 5) becomes (2, 3, 0).
卍Vector Flatten(const 卍M4& frame, const 卍M4& inverse, const 卍Vector& p) {
  卍Vector local = TransformPoint(inverse, p);
  local.z = 0.0f;
  return TransformPoint(frame, local);
}
}  // namespace

bool IsXMode(const char* mode) { return mode != nullptr && std::strcmp(mode, "X") == 0; }

int i骨数(Object* o) {
  if (!Present(o, "o 二二 ψ0", "i骨数", __LINE__)) return 0;
  if (o->type != OB_ARMATURE) {
    ReportAssertion("", "◆", "o->type!=OB_ARMATURE", __LINE__, "i骨数", __FILE__);
    return 0;
  }
  if (!Present(o->pose, "o->pose 二二 ψ0", "i骨数", __LINE__)) return 0;
  int count = 0;
  // The channels are a linked list, so the number is found by walking it.
  for (auto* c = static_cast<bPoseChannel*>(o->pose->chanbase.first); c != nullptr; c = c->next)
    ++count;
  return count;
}

void EditBoneTransform(const 卍M4& m, EditBone& eb) {
  卍M3 rotation;
  float scale = 0.0f;
  for (int i = 0; i < 3; ++i) {
    rotation[i] = AsVector(m[i]);
    // Normalize returns the length it removes, so one pass leaves pure rotation axes and sums
    // their scales. Lengths 1, 2 and 3 give a mean of 2 after the division.
    scale += Normalize(rotation[i]);
  }
  scale /= 3.0f;
  // The bone's matrix must be built from the old head, tail and roll, before the lines below
  // overwrite them.
  const 卍M3 bone = BoneMatrix(Normalized(V(eb.tail) - V(eb.head)), eb.roll);
  const 卍M3 turned = rotation * bone;
  V(eb.head) = TransformPoint(m, V(eb.head));
  V(eb.tail) = TransformPoint(m, V(eb.tail));
  eb.roll = m3_axis丶roll(turned);
  eb.rad_head *= scale;
  eb.rad_tail *= scale;
  eb.dist *= scale;
  eb.xwidth *= scale;
  eb.zwidth *= scale;
}

void RollTowardsChainPlane(EditBone& a, EditBone& b, const 卍Vector& dirA, const 卍Vector& dirB,
                           bool xMode, bool skipFirst) {
  // The cross product is normal to the plane through a's head, b's tail and dirA. With a's head at
  // the origin, b's tail at (1, 0, 2) and dirA (0, 0, 1) it is (0, -1, 0); X mode uses that as z,
  // the other mode (0, 1, 0).
  const 卍Vector c = Normalized(Cross(V(b.tail) - V(a.head), dirA));
  const 卍Vector z = xMode ? c : -c;
  if (!skipFirst) SetRoll(a.roll, m3_axis丶roll(m3巜XYZ(nullptr, &dirA, &z, -1).m));
  // Both bones share the same z and differ only in direction, which is what lines their rolls up
  // with each other.
  SetRoll(b.roll, m3_axis丶roll(m3巜XYZ(nullptr, &dirB, &z, -1).m));
}

bool ProjectOntoChainPlane(const 卍Vector& origin, const 卍Vector& x, const 卍Vector& y,
                           卍Vector& p, 卍Vector* q) {
  bool collinear = false;
  const 卍M4 frame = ChainFrame(origin, x, y, &collinear);
  // Collinear axes span no plane. Leaving before the inversion keeps p and q as they were, so
  // callers can skip their writes.
  if (collinear) return false;
  const 卍M4 inverse = InvertAffine(frame);
  p = Flatten(frame, inverse, p);
  if (q != nullptr) *q = Flatten(frame, inverse, *q);
  return true;
}

// --- exports ----------------------------------------------------------------------------------

SL_API void 凸骨数(Scene* sce, int32_t* counts) {
  SafeCallV(__func__, [&] {
    if (!Present(sce, "sce 二二 ψ0", "凸骨数", __LINE__)) return;
    if (!Present(counts, "counts 二二 ψ0", "凸骨数", __LINE__)) return;
    int armatures = 0;
    // Starting at -1 makes "no armature" differ from "an armature with 0 bones": the second output
    // is 9 in the first case and 10 in the second.
    int most = -1;
    if (ViewLayer* layer = BKE_view_layer_default_viewMY(sce)) {
      for (auto* base = static_cast<Base*>(layer->object_bases.first); base != nullptr;
           base = base->next) {
        Object* o = base->object;
        if (o == nullptr || o->type != OB_ARMATURE) continue;
        ++armatures;
        const int bones = i骨数(o);
        if (bones > most) most = bones;
      }
    }
    // Both outputs carry a margin over what was found. Two armatures with 5 and 30 channels give 3
    // and 40.
    counts[0] = armatures + 1;
    counts[1] = most + 10;
    print("L2架数丶骨数__= [%d,%d]\n", counts[0], counts[1]);
  });
}

SL_API int32_t i凸检测骷属性(void*) {
  // No operation fills the skeleton property registry, so no record is ever found.
  return SafeCall(__func__, 0, [] { return 0; });
}

SL_API float* 凸m3_axis丶roll(float* m3, float* axis, float* roll) {
  // The caller's own roll pointer is returned on failure too, so the return value does not tell
  // whether *roll was written.
  return SafeCall(__func__, roll, [&]() -> float* {
    if (!Present(m3, "m3 二二 ψ0", "凸m3_axis丶roll", __LINE__)) return roll;
    if (!Present(roll, "roll 二二 ψ0", "凸m3_axis丶roll", __LINE__)) return roll;
    *roll = m3_axis丶roll(AsM3(m3), axis != nullptr ? &AsVector(axis) : nullptr);
    return roll;
  });
}

SL_API float 凸m3_Φ_roll(float* m3, float* axis, float* roll) {
  return SafeCall(__func__, 0.0f, [&] {
    if (!Present(m3, "m3 二二 ψ0", "凸m3_Φ_roll", __LINE__)) return 0.0f;
    const float r = m3_axis丶roll(AsM3(m3), axis != nullptr ? &AsVector(axis) : nullptr);
    // The roll output is optional here; the result also travels through the return value.
    if (roll != nullptr) *roll = r;
    return r;
  });
}

SL_API Bone* 凸应用pb骨roll(float* m3, Bone* bone) {
  return SafeCall(__func__, bone, [&] {
    if (!Present(m3, "m3 二二 ψ0", "凸应用pb骨roll", __LINE__)) return bone;
    if (!Present(bone, "bone 二二 ψ0", "凸应用pb骨roll", __LINE__)) return bone;
    // Only the roll field changes; bone_mat keeps its values.
    bone->roll = m3_axis丶roll(AsM3(m3));
    return bone;
  });
}

SL_API float f凸计算pb骨roll(bPoseChannel* pchan) {
  return SafeCall(__func__, 0.0f, [&] {
    Bone* bone = ChannelBone(pchan, "f凸计算pb骨roll");
    return bone != nullptr ? m3_axis丶roll(AsM3(&bone->bone_mat[0][0])) : 0.0f;
  });
}

SL_API void 凸得pb骨bone_mat(bPoseChannel* pchan, float* m9) {
  SafeCallV(__func__, [&] {
    Bone* bone = ChannelBone(pchan, "凸得pb骨bone_mat");
    if (bone == nullptr || !Present(m9, "m9 二二 ψ0", "凸得pb骨bone_mat", __LINE__)) return;
    // m9 needs room for the whole of bone_mat, since the size comes from the host's field.
    std::memcpy(m9, bone->bone_mat, sizeof bone->bone_mat);
  });
}

SL_API void 凸逆矩阵(void*) {}

SL_API void 凸矩阵给ed骨(float* m4, EditBone* ebone) {
  SafeCallV(__func__, [&] {
    if (!Present(m4, "m4 二二 ψ0", "凸矩阵给ed骨", __LINE__)) return;
    if (!Present(ebone, "eb 二二 ψ0", "凸矩阵给ed骨", __LINE__)) return;
    EditBoneTransform(AsM4(m4), *ebone);
  });
}

SL_API void 凸1pb骨对齐世界(bPoseChannel* pchan) {
  SafeCallV(__func__, [&] {
    Bone* bone = ChannelBone(pchan, "凸1pb骨对齐世界");
    if (bone == nullptr) return;
    const 卍Vector x{0, -1, 0};
    const 卍Vector d = V(bone->tail) - V(bone->head);
    // Builds the matrix from a fixed x direction along world -Y and the head-to-tail direction.
    // Only bone_mat is replaced; the bone's roll and end points stay.
    AsM3(&bone->bone_mat[0][0]) = m3巜XYZ(&x, &d, nullptr, 1).m;
  });
}

SL_API void 凸2pb骨对齐地面(bPoseChannel* a, bPoseChannel* b) {
  SafeCallV(__func__, [&] {
    Bone* A = ChannelBone(a, "凸2pb骨对齐地面");
    Bone* B = ChannelBone(b, "凸2pb骨对齐地面");
    if (A == nullptr || B == nullptr) return;
    // The origin lies at A's head in x and y but at the height of B's tail. With x level towards
    // B's tail and y upright, the plane is vertical: for A's head (0, 0, 2) and B's tail (1, 0,
    // 0), a joint at (0.5, 0.3, 1) moves to (0.5, 0, 1).
    const 卍Vector origin{A->arm_head[0], A->arm_head[1], B->arm_tail[2]};
    const 卍Vector x{B->arm_tail[0] - A->arm_head[0], B->arm_tail[1] - A->arm_head[1], 0};
    const 卍Vector y{0, 0, A->arm_head[2] - B->arm_tail[2]};
    卍Vector knee = V(B->arm_head);
    if (!ProjectOntoChainPlane(origin, x, y, knee)) return;
    // The joint belongs to both bones, so both ends get the same point and the chain stays
    // connected.
    V(A->arm_tail) = knee;
    V(B->arm_head) = knee;
  });
}

SL_API void 凸3pb骨对齐(void*, void*, bPoseChannel* a, bPoseChannel* b, bPoseChannel* c) {
  SafeCallV(__func__, [&] {
    Bone* A = ChannelBone(a, "凸3pb骨对齐");
    Bone* B = ChannelBone(b, "凸3pb骨对齐");
    Bone* C = ChannelBone(c, "凸3pb骨对齐");
    if (A == nullptr || B == nullptr || C == nullptr) return;
    const 卍Vector origin = V(A->arm_head);
    卍Vector p = V(B->arm_head), q = V(B->arm_tail);
    // The plane runs through A's head, C's tail and the middle of B. As B's middle already lies in
    // it, the two inner joints sit at equal distances on opposite sides and move towards it by the
    // same amount.
    if (!ProjectOntoChainPlane(origin, V(C->arm_tail) - origin, (p + q) / 2.0f - origin, p, &q))
      return;
    V(A->arm_tail) = p;
    V(B->arm_head) = p;
    V(B->arm_tail) = q;
    V(C->arm_head) = q;
  });
}

SL_API void 凸2eb骨roll(EditBone* a, EditBone* b, const char* mode, sl_byte flag) {
  SafeCallV(__func__, [&] {
    // Both source bones are looked up before anything changes, so one missing source leaves both
    // rolls alone. They supply only the directions; the positions come from the edit bones.
    Bone* boneA = EditBoneSource(a, "凸2eb骨roll");
    Bone* boneB = EditBoneSource(b, "凸2eb骨roll");
    if (boneA == nullptr || boneB == nullptr) return;
    RollTowardsChainPlane(*a, *b, V(boneA->arm_mat[1]), V(boneB->arm_mat[1]), IsXMode(mode),
                          flag != 0);
  });
}

SL_API void 凸2eb骨roll2(EditBone** a, EditBone** b, float* v1, float* v2, const char* mode) {
  SafeCallV(__func__, [&] {
    // The outer pointers are tested first, because the later tests dereference them.
    if (!Present(a, "ppa 二二 ψ0", "凸2eb骨roll2", __LINE__) ||
        !Present(b, "ppb 二二 ψ0", "凸2eb骨roll2", __LINE__) ||
        !Present(*a, "*ppa 二二 ψ0", "凸2eb骨roll2", __LINE__) ||
        !Present(*b, "*ppb 二二 ψ0", "凸2eb骨roll2", __LINE__) ||
        !Present(v1, "v1 二二 ψ0", "凸2eb骨roll2", __LINE__) ||
        !Present(v2, "v2 二二 ψ0", "凸2eb骨roll2", __LINE__))
      return;
    RollTowardsChainPlane(**a, **b, AsVector(v1), AsVector(v2), IsXMode(mode));
  });
}

SL_API void 凸3eb骨对齐roll(EditBone* a, EditBone* b, EditBone* c, const char* mode) {
  SafeCallV(__func__, [&] {
    if (!Present(a, "a 二二 ψ0", "凸3eb骨对齐roll", __LINE__) ||
        !Present(b, "b 二二 ψ0", "凸3eb骨对齐roll", __LINE__) ||
        !Present(c, "c 二二 ψ0", "凸3eb骨对齐roll", __LINE__))
      return;
    const 卍Vector origin = V(a->head);
    卍Vector p = V(b->head), q = V(b->tail);
    // A failed projection leaves the joints where they are, but the rolls below are still set from
    // the unmoved bones.
    if (ProjectOntoChainPlane(origin, V(c->tail) - origin, (p + q) / 2.0f - origin, p, &q)) {
      V(a->tail) = p;
      V(b->head) = p;
      V(b->tail) = q;
      V(c->head) = q;
    }
    const bool xMode = IsXMode(mode);
    // Read after the joints were written, so the direction is that of the straightened bone.
    const 卍Vector dirB = V(b->tail) - V(b->head);
    RollTowardsChainPlane(*a, *b, V(a->tail) - V(a->head), dirB, xMode);
    // This second call sets b's roll again, so b ends with the roll of the b–c pair and the first
    // call decides only a's.
    RollTowardsChainPlane(*b, *c, dirB, V(c->tail) - V(c->head), xMode);
  });
}
