// Hair exports: the groom registry, strand counts and strand lengths.
#include <algorithm>
#include <cstring>
#include <string>

#include "foundation/KTR_define.h"
#include "foundation/parallel/parallel.h"
#include "foundation/string/KTR_string.h"
#include "hair/凷.h"
#include "host/属性/BL_属性.h"
#include "host/粒子/BL_粒子卍.h"

namespace {

// The strand count the script layer sizes its arrays by: the child count when children is
// asked for and the settings make child particles, the particle count otherwise (0 while the
// system has no particle array: no strand can be read then).
int32_t i毛数(const 卍头发& g, bool children) {
  if (!children || !b有子(g.psys)) return i粒子数(g.psys);
  return i子数(g.psys);
}

// A flag setting is on when it holds a positive value; a missing one reads -999 and is off.
bool b设(int32_t v) { return v > 0; }

void Print粒子设置(const ParticleSystem* psys) {
  if (!psys || !psys->part) {
    print("★★ psys->part 二二 ψ0\n");
    return;
  }
  const ParticleSettings& part = *psys->part;
  const std::string name(part.id.name, strnlen(part.id.name, sizeof part.id.name));
  print(
      "ParticleSettings name=\t%s\t, type= %d , PART_EMITTER= %d  PART_HAIR= %d   PART_FLUID= %d  "
      "\n",
      name.c_str(), part.type, PART_EMITTER, PART_HAIR, PART_FLUID);
}

// Runs measure(i) for strands i = 0 … n − 1 over worker threads (a measurement prints nothing;
// the caller sizes what the strands keep first, so the workers allocate nothing).
template <class Measure>
void ForEachStrand(size_t n, Measure&& measure) {
  constexpr int64_t kGrain = 2048;
  sl::ParallelFor(static_cast<int64_t>(n), kGrain, [&](int64_t begin, int64_t end) {
    for (auto i = static_cast<size_t>(begin); i < static_cast<size_t>(end); ++i) measure(i);
  });
}

// Measures the child strands read again from the child cache.
void 量子毛(卍头发& g, ParticleSystem* psys) {
  g.b凷子(psys, true);
  g.乙父或子();
  卍毛列& strands = g.L卍毛子;
  const size_t n = std::min(static_cast<size_t>(i子数(psys)), strands.size());
  strands.Resize<&卍毛::rawPoints>([&](size_t i) {
    return i < n ? strands[i].points.size() : strands[i].rawPoints.size();
  });
  ForEachStrand(n, [&](size_t i) {
    卍毛& s = strands[i];
    std::copy(s.points.begin(), s.points.end(), s.rawPoints.begin());
    s.length = f折线长(s.rawPoints);
  });
}

// Measures the parent strands from the particles' hair keys.
void 量父毛(卍头发& g, ParticleSystem* psys) {
  print("头发.self->totpart=\t%d\t\n", psys->totpart);
  卍毛列& strands = g.L卍毛;
  const size_t n = std::min(static_cast<size_t>(i粒子数(psys)), strands.size());
  strands.Resize<&卍毛::rawPoints>([&](size_t k) {
    return k < n ? static_cast<size_t>(i毛键数(*粒子(psys, static_cast<int32_t>(k))))
                 : strands[k].rawPoints.size();
  });
  ForEachStrand(n, [&](size_t k) {
    const ParticleData& pd = *粒子(psys, static_cast<int32_t>(k));
    卍毛& s = strands[k];
    for (size_t j = 0; j < s.rawPoints.size(); ++j)
      s.rawPoints[j] = v毛键(pd, static_cast<int32_t>(j));
    s.length = f折线长(s.rawPoints);
  });
}

float f最长(const std::vector<卍毛>& strands, size_t n) {
  float longest = -1.0f;
  for (size_t i = 0; i < std::min(n, strands.size()); ++i)
    longest = std::max(longest, strands[i].length);
  return longest;
}

}  // namespace

SL_API void 凸凷L发0(ParticleSystem* psys, Object* scalp, Object* hair, sl_byte children) {
  SafeCallV(__func__, [&] {
    sl::WorkerSession workers;
    if (psys) 记子选(psys, children != 0);
    卍头发* g = 头发罒凷(psys, scalp, hair, children != 0);
    if (!g) return;
    if (children) {
      g->b凷子(psys, false);
      g->状态发.b子 = true;
    } else {
      g->状态发.b子 = false;
    }
    g->乙父或子();
    g->状态发.bp切换子级.Set(0);
  });
}

SL_API int32_t b凸空头发G(ParticleSystem* psys) {
  return SafeCall(__func__, int32_t{2}, [&] {
    if (L卍头发G.empty()) return int32_t{1};
    const 卍头发* g = ψ头发罒(psys);
    return g && g->psys ? int32_t{0} : int32_t{2};
  });
}

SL_API void 凸〇G(ParticleSystem* psys) {
  SafeCallV(__func__, [&] {
    if (卍头发* g = ψ头发罒(psys)) g->Reset();
  });
}

SL_API void 凸灬G(void) {
  SafeCallV(__func__, [] { 凵头发G(); });
}

SL_API void 凸灬发(void) {
  SafeCallV(__func__, [] { g卍发.Reset卍发(); });
}

SL_API void 凸乙ψL卍毛(void*) {}

SL_API void 凸毛点数(ParticleSystem* psys, int32_t* counts) {
  SafeCallV(__func__, [&] {
    const 卍头发* g = ψ头发罒(psys);
    if (!g || !counts) return;
    const 卍毛列* strands = g->activeStrands();
    if (!strands) return;
    // The caller sized counts by the last 凸凷L发0's children choice; the active strands may be
    // the others since (a measurement in child mode, a groom made again by another export).
    const size_t n = std::min(strands->size(), static_cast<size_t>(i毛数(*g, b子选(psys))));
    for (size_t i = 0; i < n; ++i) counts[i] = static_cast<int32_t>((*strands)[i].points.size());
  });
}

SL_API int32_t i凸多少毛卩(ParticleSystem* psys, sl_byte children) {
  return SafeCall(__func__, int32_t{0}, [&] {
    const 卍头发* g = ψ头发罒(psys);
    if (!g) return int32_t{0};
    if (children && b有子(g->psys) && g->L卍毛子.empty()) print("!!!! ψ头发->L卍毛子 \n");
    return i毛数(*g, children != 0);
  });
}

SL_API float f凸创建粒子毛发1(ParticleSystem* psys, Object* scalp, Object* hair) {
  return SafeCall(__func__, -1.0f, [&] {
    sl::WorkerSession workers;
    Print粒子设置(psys);
    卍头发* g = 头发罒凷(psys, scalp, hair, false);
    if (!g) return -1.0f;
    IDProperty* group = 毛发组(g->o发);
    const bool childMode = b设(IntProp(属性名::bp子级, &group, ΔTAG)) && b有子(psys);
    float longest = -1.0f;
    if (childMode) {
      量子毛(*g, psys);
      longest = f最长(g->L卍毛子, static_cast<size_t>(i子数(psys)));
    } else {
      量父毛(*g, psys);
      longest = f最长(g->L卍毛, static_cast<size_t>(i粒子数(psys)));
    }
    print(" 』』%s\t,f最长毛=%f\n", "f凸创建粒子毛发1", static_cast<double>(longest));
    group = 毛发组(g->o发);
    const FloatCell stored = FloatPropCell(属性名::fp最长毛, &group, ΔTAG);
    if (stored && stored.Get() > -999.0f) stored.Set(longest);
    return longest;
  });
}
