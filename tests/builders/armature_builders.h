// Host-data builders for armatures: objects with a pose and pose channels, the rest-pose Bone
// records the channels point to, and edit bones linked to their Bone through EditBone.temp.
// Objects come at kObjectAllocSize, Bone and EditBone at their Blender sizes; bPose and
// bPoseChannel at their declared sizes, which end at the last field the library reads.
#pragma once
#include "builders/host_arena.h"

struct Vec3 {
  float x, y, z;
};

// A Bone with head and tail (bone space and armature space alike), roll, bone_mat the identity
// and arm_mat the identity with the position of the head.
Bone* NewBone(HostArena& arena, const char* name, Vec3 head, Vec3 tail, float roll = 0.0f);

// A pose channel of `bone` at the end of the pose's channel list.
bPoseChannel* AddPoseChannel(HostArena& arena, bPose* pose, Bone* bone);

// An armature object named "OB" + name with a pose of `bones` channels (each with its own Bone
// along +Z), and a base at the end of `layer` when one is given.
Object* AddArmature(HostArena& arena, ViewLayer* layer, const char* name, int bones);

// An edit bone with head, tail and roll; temp.bone = source.
EditBone* NewEditBone(HostArena& arena, const char* name, Vec3 head, Vec3 tail, float roll = 0.0f,
                      Bone* source = nullptr);
