// Distances between strands and the scalp: the nearest scalp face of every key point (with the
// side directions the strips lie along), the thinning of strands that run too close to an earlier
// kept strand, and the check that turns round strips facing into the scalp.
//
// The hair build uses the last two:
//
//   const float check = f删除检测距离(longest, maxPoints, D);   // 5 · (longest / maxPoints + D)
//   LBΔ删除相近毛(groom, children, N, check, D);               // fills groom.deleteMask
//   ... segmentation, groom.hairMesh takes the faces ...
//   if (flipCheck) Δ翻转朝内毛(groom);
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/STL/Bool卍.h"
#include "hair/hair卍.h"

// Nearest scalp face and side directions of strands 0 … strandCount − 1 of the groom's active
// strands (never past the end of the list; a negative count does nothing).
//
// Reads: groom.mesh头皮 (face centres and normals, computed in world space first when rebuild is
// set, when they are not current or when the cache has no faces), each strand's 点在.
// Writes per strand with at least two points: pointSides (one unit vector per point, the zero
// vector where the face normal and the strand are parallel) and nearFace (the face nearest to
// the second point). A strand whose points find no face (an empty scalp) keeps what it had.
// checkDistance is the half-size of the search box; a point with no face centre inside the box
// is searched again without it.
void Δ集最近头皮面(卍头发& groom, int32_t strandCount, float checkDistance, bool rebuild);

// Marks in groom.deleteMask (resized to n ≥ 0 flags, all clear first) every strand among
// 0 … n − 1 of the active strands whose root is among the K nearest roots of an earlier kept
// strand and whose points stay, on average, closer than D to that strand's. Strands whose root
// weight in the scalp group named by "sp权remove" is above 0.7 are spared. Returns
// groom.deleteMask.
//
// Reads: the active strands (点在; only those that exist, n larger than the list marks nothing
// past it), the settings group "pp毛发o" of groom.o发 ("sp权remove"), the scalp cache's vertex
// group. Writes: groom.deleteMask, and each strand's weightRemove when the protection group is
// named. check is the box half-size of the root search (0 or less: no box); D ≤ 0, a NaN or a
// spacing estimate of 0 marks nothing. Fewer than three strands mark nothing.
//
// The near strands of every strand are looked for ahead, on worker threads; lookAhead false has
// every kept strand search in the pass itself (the plain form, with the same marks and lines).
卍Bool& LBΔ删除相近毛(卍头发& groom, bool children, int32_t n, float check, float D,
                      bool lookAhead = true);

// Whether the mean distance between the first m points (m > 0, at most either size) of two
// strands is below D: sum / m < D over the sum in single precision, point by point in order.
bool b平均距离小于(std::span<const 卍Vector> a, std::span<const 卍Vector> b, size_t m, float D);

// The check distance of the thinning: 5 · (longest / maxPoints + D) in single precision. A
// maxPoints of 0 or less (the setting missing or unset) leaves the longest-length term out, and
// a result that is not a positive finite number becomes −1 (no box: the search is exhaustive).
float f删除检测距离(float longest, int32_t maxPoints, float D);

// Turns round the strips that mostly face into the scalp: compares every face of a strand
// (groom.hairMesh through faceIds) with the normal of the strand's nearFace. For a strand to
// turn with 3 columns or more, its faces' corners are reversed (with their corner UVs in
// groom.hairMesh.uvs) and its centre vertices moved back across the bow. 1 when strands were
// listed for turning, 0 otherwise.
uint8_t bΔ毛面是否要翻转(卍头发& groom);
// The same turns without the answer: only the strands of 3 columns or more, the ones that can
// turn, are compared (the hair build's check).
void Δ翻转朝内毛(卍头发& groom);
