// Bone rolls and chain straightening on the host's armature data: edit bones, pose channels and
// the rest-pose bones they point to.
#pragma once
#include "foundation/数学/KTR_数学.h"
#include "host/blender/BL_DNA.h"

// Number of pose channels of an armature object; a non-armature object or one without a pose is
// reported and counts 0.
int i骨数(Object* o);

// The roll of the edit bone matrix after transforming the bone by m (axes may carry a scale) and
// its head and tail by m's point transform; radii, distance and widths scale by the mean axis
// length.
void EditBoneTransform(const 卍M4& m, EditBone& ebone);

// Rolls a and b so that their X axes lie in the plane through their directions and the line
// from a's head to b's tail (X mode one way, otherwise the other); a keeps its roll with
// skipFirst.
void RollTowardsChainPlane(EditBone& a, EditBone& b, const 卍Vector& dirA, const 卍Vector& dirB,
                           bool xMode, bool skipFirst = false);

// The projections of p and q onto the plane z = 0 of the frame built from origin, axis x and a
// second direction y (z derived, y rebuilt, x kept). False for collinear axes (reported), when
// nothing is projected.
bool ProjectOntoChainPlane(const 卍Vector& origin, const 卍Vector& x, const 卍Vector& y,
                           卍Vector& p, 卍Vector* q = nullptr);

// True for the exact text "X".
bool IsXMode(const char* mode);
