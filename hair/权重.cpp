// Root weights of the strands and the faces under a vertex group, with their exports.
#include "hair/权重.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "foundation/KTR_define.h"
#include "foundation/STL/Bool卍.h"
#include "foundation/parallel/parallel.h"
#include "foundation/string/KTR_string.h"
#include "foundation/数学/KTR_数学_m.h"
#include "foundation/算法/KTR算法格.h"
#include "hair/凷.h"
#include "host/属性/BL_属性.h"
#include "host/粒子/BL_粒子卍.h"

namespace {

constexpr float kShareFloor = 1e-5f;
constexpr int32_t kMaxNeighbours = 4;
constexpr float kFaceGroupMin = 0.2f;
// Roots per chunk of the parallel weight pass.
constexpr int64_t kRootGrain = 64;

void EqualShares(std::vector<float>& w) {
  const float share = 1.0f / static_cast<float>(w.size());
  std::fill(w.begin(), w.end(), share);
}

float Sum(const std::vector<float>& w) {
  float s = 0.0f;
  for (float x : w) s += x;
  return s;
}

// Raises every share to power and renormalises; false when the sum is no usable divisor.
bool RaiseShares(std::vector<float>& w, int32_t power) {
  for (float& x : w) x = power == 2 ? x * x : fPow(x, static_cast<float>(power));
  const float sum = Sum(w);
  if (!(sum > 0.0f) || !std::isfinite(sum)) return false;
  for (float& x : w) x /= sum;
  return true;
}

// World positions of the scalp cache's points (through the scalp object's Object.obmat), taken
// once per call: the neighbour search of every strand then measures these instead of moving
// every vertex again.
std::vector<卍Vector> ScalpWorldPoints(const 卍Mesh& scalp) {
  const MeshArrays a = scalp.Arrays();
  std::vector<卍Vector> world;
  world.reserve(scalp.points.size());
  for (const MeshPoint& p : scalp.points) {
    const 卍Vector v = a.Position(p.index);
    world.push_back(scalp.object ? TransformPoint(AsM4(&scalp.object->obmat[0][0]), v) : v);
  }
  return world;
}

// Whether two lists hold the same bits.
template <class T>
bool SameBits(const std::vector<T>& a, const std::vector<T>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0);
}

// Every sampled root's k nearest scalp points and their shares, on worker threads, into found
// (see 卍根邻居). The searches run quietly; their box lines are replayed afterwards in root
// order under one budget for the whole pass.
void RootNeighbours(const 算法::卍点格& grid, int32_t k, int32_t power, float radius,
                    const std::vector<卍Vector>& roots, const std::vector<uint8_t>& sampled,
                    卍根邻居& found) {
  const auto K = static_cast<size_t>(std::max(k, 0));
  found.count.assign(roots.size(), 0);
  found.nearest.assign(roots.size() * K, -1);
  found.shares.assign(roots.size() * K, 0.0f);
  sl::ParallelFor(static_cast<int64_t>(roots.size()), kRootGrain, [&](int64_t begin, int64_t end) {
    std::vector<int32_t> nearest;
    std::vector<float> shares;
    int quiet = 0;
    for (size_t j = static_cast<size_t>(begin); j < static_cast<size_t>(end); ++j) {
      if (!sampled[j]) continue;
      // The search starts beside the previous root's nearest point.
      const int hint = nearest.empty() ? -1 : nearest[0];
      const int32_t n = 算法::i最近K点(grid, k, roots[j], nearest, shares, radius, true, nullptr,
                                       nullptr, 0.0f, 0.0f, nullptr, nullptr, &quiet, hint);
      shares.resize(std::min(static_cast<size_t>(std::max(n, 0)), K));
      距离份额(shares, power);
      found.count[j] = static_cast<int32_t>(shares.size());
      std::copy(nearest.begin(), nearest.begin() + static_cast<ptrdiff_t>(shares.size()),
                found.nearest.begin() + static_cast<ptrdiff_t>(j * K));
      std::copy(shares.begin(), shares.end(), found.shares.begin() + static_cast<ptrdiff_t>(j * K));
    }
  });
  int boxLines = kBoxRejectLines;
  if (k >= 2)
    for (size_t j = 0; j < roots.size() && boxLines > 0; ++j)
      if (sampled[j])
        算法::PrintBoxRejections(grid, roots[j], radius, nullptr, grid.Count(), &boxLines);
}

// The weights of groups at every sampled root (root j, group i at j · groups + i): the shares of
// its k nearest scalp points, one weighted sum per group. A search over the whole scalp (radius
// not positive: it prints nothing) whose inputs equal the groom's last one takes that one's
// results; the others search, and a whole-scalp search is kept for the next.
std::vector<float> RootWeights(卍头发& groom, const std::vector<组权槽>& groups, int32_t k,
                               int32_t power, float radius, const std::vector<卍Vector>& roots,
                               const std::vector<uint8_t>& sampled) {
  const 卍Mesh& scalp = groom.mesh头皮;
  std::vector<卍Vector> points = ScalpWorldPoints(scalp);
  卍根邻居& last = groom.rootNeighbours;
  const bool whole = !(radius > 0);
  卍根邻居 fresh;
  const bool again = whole && last.k == k && last.power == power &&
                     std::memcmp(&last.radius, &radius, sizeof radius) == 0 &&
                     SameBits(last.scalpPoints, points) && SameBits(last.roots, roots) &&
                     SameBits(last.sampled, sampled);
  if (!again) {
    const 算法::卍点格 grid(points);
    RootNeighbours(grid, k, power, radius, roots, sampled, fresh);
    if (whole) {
      fresh.k = k;
      fresh.power = power;
      fresh.radius = radius;
      fresh.scalpPoints = std::move(points);
      fresh.roots = roots;
      fresh.sampled = sampled;
      last = std::move(fresh);
    }
  }
  const 卍根邻居& found = whole ? last : fresh;
  const size_t G = groups.size();
  const auto K = static_cast<size_t>(std::max(k, 0));
  std::vector<float> weights(roots.size() * G, 0.0f);
  sl::ParallelFor(static_cast<int64_t>(roots.size()), kRootGrain, [&](int64_t begin, int64_t end) {
    for (auto j = static_cast<size_t>(begin); j < static_cast<size_t>(end); ++j)
      for (size_t i = 0; i < G; ++i) {
        float weight = 0.0f;
        for (size_t e = 0; e < static_cast<size_t>(found.count[j]); ++e)
          weight +=
              found.shares[j * K + e] *
              scalp.GroupWeight(groups[i].group, static_cast<size_t>(found.nearest[j * K + e]));
        weights[j * G + i] = weight;
      }
  });
  return weights;
}

// The groups read (none −1) at the roots of the groom's active strands, into their slots.
void 权重到毛发(卍头发& groom, const std::vector<组权槽>& groups, int32_t power, bool childMode,
                float radius) {
  卍Mesh& scalp = groom.mesh头皮;
  if (groups.empty()) return;
  卍毛列* strands = groom.activeStrands();
  if (!strands) return;
  const int32_t k = std::min(kMaxNeighbours, scalp.Arrays().totvert);
  const int32_t count = childMode ? i子数(groom.psys) : i粒子数(groom.psys);
  const size_t n = std::min(static_cast<size_t>(std::max(count, 0)), strands->size());
  // Roots of the strands with more than one point; the others keep their slots.
  std::vector<卍Vector> roots(n);
  std::vector<uint8_t> sampled(n, 0);
  for (size_t j = 0; j < n; ++j) {
    const sl::Slice<卍Vector>& points = (*strands)[j].points;
    if (points.size() <= 1) continue;
    roots[j] = points[0];
    sampled[j] = 1;
  }
  const std::vector<float> weights = RootWeights(groom, groups, k, power, radius, roots, sampled);
  for (size_t j = 0; j < n; ++j) {
    if (!sampled[j]) continue;
    for (size_t i = 0; i < groups.size(); ++i)
      if (float* field = 权槽((*strands)[j], groups[i].slot))
        *field = weights[j * groups.size() + i];
  }
}

}  // namespace

std::string ConsoleName(const Object* ob) {
  if (!ob) return "ψ0";
  const char* name = ob->id.name + 2;
  return std::string(name, strnlen(name, sizeof ob->id.name - 2));
}

float* 权槽(卍毛& strand, int32_t slot) {
  switch (slot) {
    case k权seg:
      return &strand.weightSeg;
    case k权栋:
      return &strand.weightStrip;
    case k权三角形:
      return &strand.weightTriangle;
    case k权remove:
      return &strand.weightRemove;
    default:
      return nullptr;
  }
}

void 距离份额(std::vector<float>& w, int32_t power) {
  const size_t n = w.size();
  if (n == 0) return;
  if (n == 1) {
    w[0] = 1.0f;
    return;
  }
  const float total = Sum(w);
  if (!(total > 0.0f) || !std::isfinite(total)) return EqualShares(w);
  for (float& x : w) x /= total;
  if (power != 1 && !RaiseShares(w, power)) return EqualShares(w);
  float T = 0.0f;
  for (float& x : w) {
    x = 1.0f / std::max(x, kShareFloor);
    T += x;
  }
  float m = 1e9f;
  for (float x : w) m = std::min(m, x);
  bool apart = false;
  for (float& x : w) {
    x -= m;
    apart = apart || x != 0.0f;
  }
  T -= m * static_cast<float>(n);
  if (!apart || !(T > 0.0f)) return EqualShares(w);
  for (float& x : w) x /= T;
}

void Δ权重到毛发(卍头发& groom, const char* groupName, int32_t power, bool childMode, float radius,
                 int32_t slot) {
  const int16_t g = groom.mesh头皮.i集1组点权(groupName);
  if (g == -1) return;
  权重到毛发(groom, {{g, slot}}, power, childMode, radius);
}

void Δ权重到毛发(卍头发& groom, const std::vector<组权槽>& groups, int32_t power, bool childMode) {
  权重到毛发(groom, groups, power, childMode, -1.0f);
}

namespace {

// The three weight exports: the group named by property in the settings of the groom's hair
// object, sampled into slot.
int64_t 毛发权(const char* function, const char16_t* property, int32_t slot, Object* scalp,
               Object* hair, ParticleSystem* psys, int32_t power) {
  卍头发* groom = 头发罒凷(psys, scalp, hair, false);
  if (!groom) return 0;
  IDProperty* settings = 毛发组(groom->o发);
  const char* group = StringProp(property, &settings, function, __LINE__, __FILE__);
  const bool childMode =
      IntProp(属性名::bp子级, &settings, function, __LINE__, __FILE__) > 0 && b有子(groom->psys);
  if (!group || !*group) return 0;
  sl::WorkerSession workers;
  Δ权重到毛发(*groom, group, power, childMode, -1.0f, slot);
  return 0;
}

}  // namespace

SL_API int64_t 凸毛发权seg(Object* scalp, Object* hair, ParticleSystem* psys, int32_t power) {
  const char* function = __func__;
  return SafeCall(function, int64_t{0}, [&] {
    return 毛发权(function, 属性名::sp权seg, k权seg, scalp, hair, psys, power);
  });
}

SL_API int64_t 凸毛发权栋数(Object* scalp, Object* hair, ParticleSystem* psys, int32_t power) {
  const char* function = __func__;
  return SafeCall(function, int64_t{0}, [&] {
    print("『『『 %s\t,头发.mesh头皮.o=%s,头发.o发=%s\n", function, ConsoleName(scalp).c_str(),
          ConsoleName(hair).c_str());
    return 毛发权(function, 属性名::sp权栋, k权栋, scalp, hair, psys, power);
  });
}

SL_API int64_t 凸毛发权三角形(Object* scalp, Object* hair, ParticleSystem* psys, int32_t power) {
  const char* function = __func__;
  return SafeCall(function, int64_t{0}, [&] {
    return 毛发权(function, 属性名::sp权三角形, k权三角形, scalp, hair, psys, power);
  });
}

SL_API int32_t i凸权重面ξ忽略(ParticleSystem* psys, const char* groupName) {
  return SafeCall(__func__, int32_t{-1}, [&] {
    if (!groupName || !*groupName) {
      print("!!! c组名忽略=ψ0 =%d\n", 0);
      return int32_t{-1};
    }
    卍头发* groom = ψ头发罒(psys);
    if (!groom) return int32_t{-1};
    卍Mesh& scalp = groom->mesh头皮;
    const int16_t g = scalp.i集1组点权(groupName);
    scalp.BuildVertexFaces();
    LB面序b忽略G.ClearResize(scalp.Arrays().totpoly);
    int32_t marks = 0;
    for (size_t v = 0; v < scalp.points.size(); ++v) {
      if (!(scalp.GroupWeight(g, v) > kFaceGroupMin)) continue;
      const int32_t* faces = scalp.FacesOf(v);
      for (int32_t i = 0; i < scalp.FaceUses(v); ++i) {
        LB面序b忽略G[faces[i]] = 1;
        ++marks;
      }
    }
    print("IN i忽略面数=  %d \n", marks);
    return marks;
  });
}
