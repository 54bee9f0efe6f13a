/*
 * Builds armature data in a HostArena. AddArmature makes the object and its pose, then passes each
 * NewBone result to AddPoseChannel, so channels stand in bone order. Edit bones are made apart
 * from this and point to a Bone only through temp.bone.
 */
#include "builders/armature_builders.h"

#include "builders/context_builders.h"

namespace {
void Set(float (&dst)[3], Vec3 v) {
  dst[0] = v.x;
  dst[1] = v.y;
  dst[2] = v.z;
}
}  // namespace

Bone* NewBone(HostArena& arena, const char* name, Vec3 head, Vec3 tail, float roll) {
  Bone* bone = arena.New<Bone>();
  SetName(bone->name, name);
  bone->roll = roll;
  Set(bone->head, head);
  Set(bone->tail, tail);
  Set(bone->arm_head, head);
  Set(bone->arm_tail, tail);
  for (int i = 0; i < 3; ++i) bone->bone_mat[i][i] = 1.0f;
  for (int i = 0; i < 4; ++i) bone->arm_mat[i][i] = 1.0f;
  // The translation sits in row 3; arm_mat[3][3] keeps the 1 set by the loop above.
  bone->arm_mat[3][0] = head.x;
  bone->arm_mat[3][1] = head.y;
  bone->arm_mat[3][2] = head.z;
  return bone;
}

bPoseChannel* AddPoseChannel(HostArena& arena, bPose* pose, Bone* bone) {
  auto* pchan = arena.New<bPoseChannel>();
  // A null bone is accepted: this test keeps its name from being read.
  SetName(pchan->name, bone != nullptr ? bone->name : "");
  pchan->bone = bone;
  ListAppend(pose->chanbase, pchan);
  return pchan;
}

Object* AddArmature(HostArena& arena, ViewLayer* layer, const char* name, int bones) {
  Object* ob = AddObject(arena, nullptr, name, OB_ARMATURE);
  ob->pose = arena.New<bPose>();
  for (int i = 0; i < bones; ++i) {
    // Bone i spans z = i to i + 1, so each tail meets the next head.
    const float z = static_cast<float>(i);
    AddPoseChannel(arena, ob->pose, NewBone(arena, "Bone", {0, 0, z}, {0, 0, z + 1}));
  }
  if (layer != nullptr) AddBase(arena, layer, ob);
  return ob;
}

EditBone* NewEditBone(HostArena& arena, const char* name, Vec3 head, Vec3 tail, float roll,
                      Bone* source) {
  auto* eb = arena.New<EditBone>();
  SetName(eb->name, name);
  Set(eb->head, head);
  Set(eb->tail, tail);
  eb->roll = roll;
  eb->temp.bone = source;
  return eb;
}
