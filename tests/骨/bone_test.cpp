// Bone counts, rolls, the edit-bone transform, chain straightening and rolls towards a chain
// plane, on armature data built as Blender lays it out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "builders/armature_builders.h"
#include "builders/capture.h"
#include "builders/context_builders.h"
#include "exports.h"
#include "foundation/数学/KTR_数学.h"
#include "host/骨/BL_骨集.h"
#include "数学/expect_math.h"

namespace {
// Runs the armature exports on Blender structs built by hand and checks what they write back into
// bones, matrices and output arrays. Each test builds its data in an arena of its own, calls an
// export through raw pointers as a host would, then compares the result with a matrix or point
// derived separately. Rolls are mostly checked through the bone matrix they produce, because that
// also proves the axis and the sign. Message boxes and console lines are captured, since bad
// pointers and collinear vectors are reported that way.
constexpr float kPi = 3.14159265f;

卍Vector V(const float* p) { return AsVector(p); }

// The matrix of an edit bone from its head, tail and roll.
卍M3 EditBoneMatrix(const EditBone& eb) { return BoneMatrix(V(eb.tail) - V(eb.head), eb.roll); }

struct Chain {
  // Has to stay above pose, whose initialiser allocates from it; members are initialised in
  // declaration order.
  HostArena arena;
  bPose* pose = arena.New<bPose>();
  bPoseChannel* Add(Vec3 head, Vec3 tail) {
    return AddPoseChannel(arena, pose, NewBone(arena, "Bone", head, tail));
  }
};
}  // namespace

TEST(BoneCount, ArmaturesOfTheDefaultLayer) {
  HostArena arena;
  Scene* scene = AddScene(arena, nullptr, "Scene");
  ViewLayer* render = AddViewLayer(arena, scene, "Render", 1);  // not the default layer
  ViewLayer* layer = AddViewLayer(arena, scene, "ViewLayer");
  AddArmature(arena, render, "Ignored", 40);
  AddArmature(arena, layer, "Arm", 3);
  AddBase(arena, layer, AddObject(arena, nullptr, "Mesh", OB_MESH));
  AddArmature(arena, layer, "Leg", 7);
  int32_t counts[2] = {-5, -5};
  StdoutCapture out;
  凸骨数(scene, counts);
  EXPECT_EQ(out.Take(), "L2架数丶骨数__= [3,17]\n");
  EXPECT_EQ(counts[0], 3);
  // The first count is one more than the armatures found: two give 3, none gives 1. The second is
  // not a sum over bones, as 3 + 7 + 9 would be 19; 17 is the 7 of Leg plus 10, and the empty
  // scene below gives 9.
  EXPECT_EQ(counts[1], 17);

  Scene* empty = AddScene(arena, nullptr, "Empty");
  AddViewLayer(arena, empty, "ViewLayer");
  凸骨数(empty, counts);
  EXPECT_EQ(counts[0], 1);
  EXPECT_EQ(counts[1], 9);
}

TEST(BoneCount, ArmatureWithoutPoseAndWrongObjectsAreReported) {
  HostArena arena;
  BoxCapture boxes;
  Scene* scene = AddScene(arena, nullptr, "Scene");
  ViewLayer* layer = AddViewLayer(arena, scene, "ViewLayer");
  AddBase(arena, layer, AddObject(arena, nullptr, "Bare", OB_ARMATURE));
  int32_t counts[2] = {-5, -5};
  凸骨数(scene, counts);
  EXPECT_EQ(boxes.Count("o->pose 二二 ψ0"), 1);
  EXPECT_EQ(counts[0], 2);
  EXPECT_EQ(counts[1], 10);

  EXPECT_EQ(i骨数(AddObject(arena, nullptr, "Mesh", OB_MESH)), 0);
  EXPECT_EQ(boxes.Count("条件 : o->type!=OB_ARMATURE"), 1);
  // One of the two is the missing pose reported during the scene count, so that count gets its
  // bone numbers through i骨数.
  EXPECT_EQ(boxes.Count("函数 : i骨数"), 2);

  counts[0] = counts[1] = -5;
  凸骨数(nullptr, counts);
  凸骨数(scene, nullptr);
  EXPECT_EQ(counts[0], -5);
  // Two earlier boxes plus one for each null argument. Had the null output got as far as the bone
  // counting, the armature without a pose would have added a fifth.
  EXPECT_EQ(boxes.boxes().size(), 4u);
  EXPECT_EQ(i凸检测骷属性(scene), 0);
}

TEST(BoneRoll, ReadingTheIdentity) {
  卍M3 identity;
  float axis[3] = {9, 9, 9};
  float roll = 9;
  // The two exports differ in what they return: this one hands back the roll pointer, the next one
  // the roll itself, and that one accepts a null axis.
  EXPECT_EQ(凸m3_axis丶roll(&identity[0][0], axis, &roll), &roll);
  EXPECT_EQ(roll, 0.0f);
  EXPECT_EQ(V(axis), (卍Vector{0, 1, 0}));
  roll = 9;
  EXPECT_EQ(凸m3_Φ_roll(&identity[0][0], nullptr, &roll), 0.0f);
  EXPECT_EQ(roll, 0.0f);
}

TEST(BoneRoll, ApplyAndComputeGiveBackTheBuildingRoll) {
  Chain chain;
  bPoseChannel* pchan = chain.Add({0, 0, 0}, {0, 0, 1});
  卍M3 m = BoneMatrix({0, 0, 1}, 0.5f);
  EXPECT_EQ(凸应用pb骨roll(&m[0][0], pchan->bone), pchan->bone);
  EXPECT_FLOAT_EQ(pchan->bone->roll, 0.5f);

  // A sweep of directions (clear of −Y) and rolls through the pose-bone exports.
  const 卍Vector directions[] = {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}, {1, 2, 3}, {-2, -1, 0.5f}};
  for (const 卍Vector& d : directions) {
    for (int r = -6; r <= 6; ++r) {
      // The sweep stops 0.001 short of half a turn either way. At exactly plus or minus pi both
      // rolls describe the same matrix, so a correct answer could come back with the other sign.
      const float roll = r * (kPi - 1e-3f) / 6.0f;
      AsM3(&pchan->bone->bone_mat[0][0]) = BoneMatrix(d, roll);
      EXPECT_NEAR(f凸计算pb骨roll(pchan), roll, 1e-4f);
      float axis[3];
      float got = 0;
      EXPECT_NEAR(凸m3_Φ_roll(&pchan->bone->bone_mat[0][0], axis, &got), roll, 1e-4f);
      ExpectNear(V(axis), Normalized(d));
    }
  }
  float m9[9];
  凸得pb骨bone_mat(pchan, m9);
  EXPECT_EQ(std::memcmp(m9, pchan->bone->bone_mat, sizeof m9), 0);
}

TEST(BoneRoll, BadHostPointersAreReportedAndChangeNothing) {
  Chain chain;
  bPoseChannel* loose = chain.Add({0, 0, 0}, {0, 0, 1});
  loose->bone = nullptr;
  bPoseChannel* good = chain.Add({0, 0, 0}, {1, 1, 1});
  卍M3 m = BoneMatrix({0, 0, 1}, 0.5f);
  float m9[9] = {7, 7, 7, 7, 7, 7, 7, 7, 7};
  float roll = 7;
  BoxCapture boxes;
  EXPECT_EQ(f凸计算pb骨roll(nullptr), 0.0f);
  EXPECT_EQ(f凸计算pb骨roll(loose), 0.0f);
  凸得pb骨bone_mat(loose, m9);
  凸得pb骨bone_mat(good, nullptr);
  EXPECT_EQ(凸应用pb骨roll(nullptr, good->bone), good->bone);
  EXPECT_EQ(凸应用pb骨roll(&m[0][0], nullptr), nullptr);
  EXPECT_EQ(凸m3_axis丶roll(nullptr, nullptr, &roll), &roll);
  EXPECT_EQ(凸m3_axis丶roll(&m[0][0], nullptr, nullptr), nullptr);
  EXPECT_EQ(凸m3_Φ_roll(nullptr, nullptr, &roll), 0.0f);
  凸矩阵给ed骨(nullptr, nullptr);
  凸1pb骨对齐世界(loose);
  凸2pb骨对齐地面(good, loose);
  凸3pb骨对齐(nullptr, nullptr, good, nullptr, good);
  凸2eb骨roll(nullptr, nullptr, "X", 0);
  凸2eb骨roll2(nullptr, nullptr, nullptr, nullptr, "X");
  凸3eb骨对齐roll(nullptr, nullptr, nullptr, "X");
  凸逆矩阵(nullptr);
  // One box for each of the 17 calls above. Four of them get the pose bone without a bone, which
  // is the count on the next line.
  EXPECT_EQ(boxes.boxes().size(), 17u);
  EXPECT_EQ(boxes.Count("pchan->bone 二二 ψ0"), 4);
  EXPECT_EQ(roll, 7.0f);
  EXPECT_EQ(m9[0], 7.0f);
  // The good bone shared some calls with a bad one, so its unchanged roll and tail show that
  // arguments are checked before anything is written.
  EXPECT_EQ(good->bone->roll, 0.0f);
  EXPECT_EQ(V(good->bone->arm_tail), (卍Vector{1, 1, 1}));
}

TEST(EditBoneTransform, UniformScaleDoublesPositionsAndSizesAndKeepsTheRoll) {
  HostArena arena;
  EditBone* eb = NewEditBone(arena, "Bone", {1, 2, 3}, {1, 2, 5}, 0.3f);
  eb->rad_head = 0.1f;
  eb->rad_tail = 0.2f;
  eb->dist = 0.25f;
  eb->xwidth = 0.5f;
  eb->zwidth = 1.5f;
  卍M4 m;
  // Only the diagonal of the 3x3 part is set; the matrix starts as the identity, so there is no
  // translation and the sizes simply double.
  for (int i = 0; i < 3; ++i) m[i][i] = 2;
  凸矩阵给ed骨(&m[0][0], eb);
  ExpectNear(V(eb->head), {2, 4, 6});
  ExpectNear(V(eb->tail), {2, 4, 10});
  EXPECT_NEAR(eb->roll, 0.3f, 1e-6f);
  EXPECT_FLOAT_EQ(eb->rad_head, 0.2f);
  EXPECT_FLOAT_EQ(eb->rad_tail, 0.4f);
  EXPECT_FLOAT_EQ(eb->dist, 0.5f);
  EXPECT_FLOAT_EQ(eb->xwidth, 1.0f);
  EXPECT_FLOAT_EQ(eb->zwidth, 3.0f);
}

TEST(EditBoneTransform, RotationCarriesTheWholeBoneMatrix) {
  HostArena arena;
  EditBone* eb = NewEditBone(arena, "Bone", {0, 0, 0}, {0.3f, 1, 0.2f}, -1.1f);
  // Taken before the call, because the export changes the edit bone in place.
  const 卍M3 before = EditBoneMatrix(*eb);
  const 卍M3 rotation = AxisAngle(Normalized({1, -2, 0.5f}), 2.0f);
  卍M4 m;
  for (int i = 0; i < 3; ++i) AsVector(m[i]) = rotation[i];
  AsVector(m[3]) = {5, -1, 2};
  凸矩阵给ed骨(&m[0][0], eb);
  ExpectNear(V(eb->head), {5, -1, 2});
  // Comparing whole matrices covers direction and roll together; the roll number alone has no
  // simple expected value after a turn about a slanted axis.
  ExpectNear(EditBoneMatrix(*eb), rotation * before, 1e-5f);
}

TEST(AlignToWorld, BasisFromTheBoneAndMinusY) {
  Chain chain;
  bPoseChannel* up = chain.Add({1, 1, 1}, {1, 1, 3});
  凸1pb骨对齐世界(up);
  卍M3 expected;
  // The rows are the bone's axes: Y is the bone's direction, up; X is world -Y; Z is X cross Y,
  // which gives (-1, 0, 0).
  expected[0] = {0, -1, 0};
  expected[1] = {0, 0, 1};
  expected[2] = {-1, 0, 0};
  ExpectNear(AsM3(&up->bone->bone_mat[0][0]), expected);
  ExpectNear(V(up->bone->tail), {1, 1, 3});

  bPoseChannel* back = chain.Add({0, 0, 0}, {0, -2, 0});
  // The bone runs along -Y, so no third axis can be formed. The planted 5 shows that the matrix is
  // then reset to the identity and not left as it was.
  back->bone->bone_mat[0][1] = 5;
  StdoutCapture out;
  凸1pb骨对齐世界(back);
  EXPECT_EQ(out.Take(), "!!! 两向量成一直线 Z\n");
  EXPECT_EQ(AsM3(&back->bone->bone_mat[0][0]), 卍M3{});
}

TEST(Straighten, TwoBoneKneeMovesIntoTheVerticalPlane) {
  struct Case {
    Vec3 head, knee, tail;
    卍Vector expected;
  } cases[] = {
      // Already in the plane y = 0: unchanged.
      {{0, 0, 2}, {1, 0, 1.5f}, {2, 0, 0}, {1, 0, 1.5f}},
      // Out of the plane y = 0: only y changes.
      {{0, 0, 2}, {1, 1, 1}, {2, 0, 0}, {1, 0, 1}},
      // The plane x = y through the ends: the knee projects along (1, −1, 0).
      {{0, 0, 3}, {2, 0, 1}, {2, 2, 0}, {1, 1, 1}},
  };
  for (const Case& c : cases) {
    Chain chain;
    bPoseChannel* a = chain.Add(c.head, c.knee);
    bPoseChannel* b = chain.Add(c.knee, c.tail);
    凸2pb骨对齐地面(a, b);
    ExpectNear(V(a->bone->arm_tail), c.expected);
    // The joint is stored twice, as the tail of a and the head of b, and both copies must move
    // together while the outer ends stay put.
    ExpectNear(V(b->bone->arm_head), c.expected);
    ExpectNear(V(a->bone->arm_head), AsVector(&c.head.x));
    ExpectNear(V(b->bone->arm_tail), AsVector(&c.tail.x));
  }
}

TEST(Straighten, ThreeBoneMiddleMovesIntoThePlaneOfItsCentre) {
  Chain chain;
  bPoseChannel* a = chain.Add({0, 0, 0}, {1, 0.5f, 1});
  bPoseChannel* b = chain.Add({1, 0.5f, 1}, {2, -0.5f, 1});
  bPoseChannel* c = chain.Add({2, -0.5f, 1}, {3, 0, 0});
  // The middle bone's centre is (1.5, 0, 1), which with the ends (0, 0, 0) and (3, 0, 0) spans the
  // plane y = 0. Both joints drop onto it, from y = 0.5 and y = -0.5.
  凸3pb骨对齐(nullptr, nullptr, a, b, c);
  ExpectNear(V(a->bone->arm_tail), {1, 0, 1});
  ExpectNear(V(b->bone->arm_head), {1, 0, 1});
  ExpectNear(V(b->bone->arm_tail), {2, 0, 1});
  ExpectNear(V(c->bone->arm_head), {2, 0, 1});
  ExpectNear(V(a->bone->arm_head), {0, 0, 0});
  ExpectNear(V(c->bone->arm_tail), {3, 0, 0});
}

TEST(Straighten, CollinearFramesLeaveTheChain) {
  // Level two-bone chain (no vertical extent) and a straight three-bone chain.
  Chain chain;
  bPoseChannel* a = chain.Add({0, 0, 1}, {1, 1, 2});
  bPoseChannel* b = chain.Add({1, 1, 2}, {2, 0, 1});
  StdoutCapture out;
  凸2pb骨对齐地面(a, b);
  EXPECT_EQ(out.Take(), "!!! 两向量成一直线 Z\n");
  ExpectNear(V(a->bone->arm_tail), {1, 1, 2});
  ExpectNear(V(b->bone->arm_head), {1, 1, 2});

  bPoseChannel* c = chain.Add({0, 0, 0}, {1, 1, 1});
  bPoseChannel* d = chain.Add({1, 1, 1}, {2, 2, 2});
  bPoseChannel* e = chain.Add({2, 2, 2}, {3, 3, 3});
  StdoutCapture out3;
  凸3pb骨对齐(nullptr, nullptr, c, d, e);
  EXPECT_EQ(out3.Take(), "!!! 两向量成一直线 Z\n");
  ExpectNear(V(d->bone->arm_head), {1, 1, 1});
  ExpectNear(V(d->bone->arm_tail), {2, 2, 2});
}

TEST(ChainRoll, ZAxisFacesThePlaneNormalByMode) {
  struct Case {
    const char* mode;
    // Only the exact string X gives the positive side; lower case, a longer string, empty and null
    // all give the negative one.
    float sign;
  } cases[] = {{"X", 1}, {"x", -1}, {"XX", -1}, {"", -1}, {nullptr, -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode ? c.mode : "null");
    HostArena arena;
    EditBone* a = NewEditBone(arena, "A", {0, 0, 2}, {1, 0.5f, 1}, 0.9f);
    EditBone* b = NewEditBone(arena, "B", {1, 0.5f, 1}, {2, 0, 0}, -0.4f);
    卍Vector dirA = V(a->tail) - V(a->head), dirB = V(b->tail) - V(b->head);
    EditBone* pa = a;
    EditBone* pb = b;
    凸2eb骨roll2(&pa, &pb, &dirA.x, &dirB.x, c.mode);
    // Chain from a's head to b's tail is (2, 0, -2) and dirA is (1, 0.5, -1), so the cross product
    // is (1, 0, 1). Swapping the operands would turn every expected Z axis round.
    const 卍Vector normal = c.sign * Normalized(Cross(V(b->tail) - V(a->head), dirA));
    ExpectNear(EditBoneMatrix(*a)[2], normal, 1e-4f);
    // b's Z is the normal made perpendicular to b's direction.
    const 卍Vector y = Normalized(dirB);
    ExpectNear(EditBoneMatrix(*b)[2], Normalized(normal - Dot(normal, y) * y), 1e-4f);
  }
}

TEST(ChainRoll, DirectionsFromTheArmatureBonesAndSkippingTheFirst) {
  HostArena arena;
  Bone* boneA = NewBone(arena, "A", {0, 0, 2}, {1, 0, 1});
  Bone* boneB = NewBone(arena, "B", {1, 0, 1}, {2, 1, 0});
  // The armature matrices' Y rows give the directions, not the edit bones' heads and tails.
  const 卍Vector dir = Normalized({1, 0, -1});
  AsVector(boneA->arm_mat[1]) = dir;
  AsVector(boneB->arm_mat[1]) = dir;
  EditBone* a = NewEditBone(arena, "A", {0, 0, 2}, {1, 0.5f, 1}, 0.9f, boneA);
  EditBone* b = NewEditBone(arena, "B", {1, 0.5f, 1}, {2, 1, 0}, 0.9f, boneB);
  // The chain vector (2, 1, -2) still comes from the edit bones, from a's head to b's tail; only
  // the bone directions come from the armature matrices.
  const 卍Vector normal = Normalized(Cross({2, 1, -2}, dir));
  凸2eb骨roll(a, b, "X", 1);
  EXPECT_EQ(a->roll, 0.9f);
  ExpectNear(BoneMatrix(dir, b->roll)[2], normal);
  const float xRoll = b->roll;
  凸2eb骨roll(a, b, "other", 0);
  ExpectNear(BoneMatrix(dir, a->roll)[2], -normal);
  // The other mode turns the bone by half a turn, but the new roll may be wrapped to plus or minus
  // pi from the old one. The remainder maps both to 0.
  EXPECT_NEAR(std::remainder(b->roll - xRoll - kPi, 2 * kPi), 0.0f, 1e-5f);

  BoxCapture boxes;
  b->temp.bone = nullptr;
  凸2eb骨roll(a, b, "X", 0);
  EXPECT_EQ(boxes.Count("eb->temp.bone 二二 ψ0"), 1);
}

TEST(ChainRoll, ThreeEditBonesAreStraightenedThenRolled) {
  HostArena arena;
  EditBone* a = NewEditBone(arena, "A", {0, 0, 0}, {1, 0.5f, 1});
  EditBone* b = NewEditBone(arena, "B", {1, 0.5f, 1}, {2, -0.5f, 1});
  EditBone* c = NewEditBone(arena, "C", {2, -0.5f, 1}, {3, 0, 0});
  凸3eb骨对齐roll(a, b, c, "X");
  ExpectNear(V(a->tail), {1, 0, 1});
  ExpectNear(V(b->head), {1, 0, 1});
  ExpectNear(V(b->tail), {2, 0, 1});
  ExpectNear(V(c->head), {2, 0, 1});
  // Every bone now lies in the plane y = 0; each one's Z axis is that plane's normal, and b's
  // comes from the second pass (b, c).
  const 卍Vector normalAB = Normalized(Cross(V(b->tail) - V(a->head), V(a->tail) - V(a->head)));
  // With the straightened points both normals come to (0, -1, 0): (2, 0, 1) cross (1, 0, 1), and
  // (2, 0, -1) cross (1, 0, 0).
  const 卍Vector normalBC = Normalized(Cross(V(c->tail) - V(b->head), V(b->tail) - V(b->head)));
  ExpectNear(EditBoneMatrix(*a)[2], normalAB, 1e-4f);
  ExpectNear(EditBoneMatrix(*b)[2], normalBC, 1e-4f);
  ExpectNear(EditBoneMatrix(*c)[2], normalBC, 1e-4f);
}
