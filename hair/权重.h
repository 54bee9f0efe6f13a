// Root weights of the strands: a scalp vertex group sampled at every strand's root by
// inverse-distance interpolation over the nearest scalp vertices, and the scalp faces that lie
// under a group.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "hair/hair卍.h"

// The four weight slots of a strand.
enum 卍权槽 : int32_t {
  k权seg = 0,     // weightSeg: scales the strand's segment count
  k权栋 = 1,      // weightStrip: picks the strand's column count
  k权三角形 = 2,  // weightTriangle
  k权remove = 3,  // weightRemove: protects the strand from thinning
};

// The field of slot on the strand, or null for a slot outside 0 ... 3.
float* 权槽(卍毛& strand, int32_t slot);

// Turns the distances of a root to its nearest vertices (ascending) into shares in place:
// normalised, raised to power, inverted (floored at 1e-5), the smallest inverse subtracted so
// that the farthest neighbour gets 0, and renormalised. One distance gives 1. Where the
// distances cannot tell the neighbours apart (all equal) every share is 1 / n.
void 距离份额(std::vector<float>& shares, int32_t power);

// Samples the vertex group groupName of the groom's scalp at the root (first key point) of
// every active strand with more than one point and stores the weight in slot (nothing stored
// for a slot outside 0 ... 3). The strand count is ParticleSystem.totchild in childMode, else
// totpart, limited to the active strands that exist. radius is the box half-size of the
// neighbour search; -1 searches the whole scalp. A vertex without an entry for the group counts
// -100000. Nothing happens when the group cannot be read. The roots are sampled on worker
// threads; of the box rejections the searches meet, the call prints only the first (in strand
// order), as the thinning's own search does.
void Δ权重到毛发(卍头发& groom, const char* groupName, int32_t power, bool childMode, float radius,
                 int32_t slot);
// Groups already read into the scalp cache (group indices from 卍Mesh::i集1组点权, none −1), each
// into its slot, over the whole scalp (radius −1) in one pass: exactly what one Δ权重到毛发 per
// group in the given order gives (a search without a box prints nothing), with one neighbour
// search per root for all of them.
struct 组权槽 {
  int16_t group;
  int32_t slot;
};
void Δ权重到毛发(卍头发& groom, const std::vector<组权槽>& groups, int32_t power, bool childMode);

// An object's name for the console: ID.name without its two-letter code, read within the name
// array; "ψ0" for a null object.
std::string ConsoleName(const Object* ob);
