// The resampling plan of the strands and its exports.
#include "hair/数量.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

#include "foundation/KTR_define.h"
#include "foundation/parallel/ordered_output.h"
#include "foundation/parallel/parallel.h"
#include "foundation/string/KTR_string.h"
#include "foundation/数学/几何/KTR_数学线卍.h"
#include "foundation/数学/几何/KTR_数学贝兹3卍.h"
#include "foundation/算法/算法卍.h"
#include "hair/凷.h"
#include "hair/权重.h"
#include "host/属性/BL_属性.h"
#include "host/粒子/BL_粒子卍.h"

namespace {

constexpr int32_t kMinPlanSteps = 4;
// Samples per key span of the smoothing curve are held to this many. Smoothing gives every
// strand (keys − 1) · steps + 1 points, so a few digits too many in the field would take
// gigabytes and minutes; a hundred curve points between two hair keys is already far finer than
// the card segments sampled from the curve can show.
constexpr int32_t kMaxPlanSteps = 100;
constexpr int32_t kMinSegments = 2;
constexpr double kSegmentRounding = 0.3;

// "ip曲点分段数" raised to least and held to kMaxPlanSteps (said once per call when cut).
int32_t iPlanSteps(int32_t stored, int32_t least) {
  const int32_t steps = std::max(least, stored);
  if (steps <= kMaxPlanSteps) return steps;
  print("★ ip曲点分段数=%d 超过上限 %d ,按 %d\n", stored, kMaxPlanSteps, kMaxPlanSteps);
  return kMaxPlanSteps;
}

// Integer part of x, held inside the 32-bit range; 0 for a value that is not a number.
int32_t iTrunc(double x) {
  if (std::isnan(x)) return 0;
  if (x >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (x <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(x);
}

int32_t iClamp32(int64_t v) {
  return static_cast<int32_t>(std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The number of strands a step works on: count, limited to the strands that exist.
size_t iStrands(int32_t count, const 卍毛列* strands) {
  if (!strands || count <= 0) return 0;
  return std::min(static_cast<size_t>(count), strands->size());
}

int32_t iMaxKeys(const ParticleSystem* psys) {
  int32_t m = -1;
  const int32_t n = i粒子数(psys);
  for (int32_t i = 0; i < n; ++i) {
    const int32_t keys = i毛键数(*粒子(psys, i));
    if (keys > 0) m = std::max(m, keys);
  }
  return m;
}

int32_t iMaxChildPoints(const 卍头发& g, int32_t m) {
  const size_t n = iStrands(g.childCount, &g.L卍毛子);
  for (size_t i = 0; i < n; ++i) m = std::max(m, static_cast<int32_t>(g.L卍毛子[i].points.size()));
  return m;
}

// Strands per chunk of the parallel planning steps: placing samples is cheap per strand,
// smoothing is not.
constexpr int64_t kPlanGrain = 1024;
constexpr int64_t kSmoothGrain = 256;

void SmoothStrands(卍毛列* strands, size_t n, int32_t steps) {
  sl::ParallelForInOrder(static_cast<int64_t>(n), kSmoothGrain, [&](int64_t begin, int64_t end) {
    卍贝兹弓 arc("贝兹弓G");  // the working arc of this run of strands, named as the library's
    for (int64_t j = begin; j < end; ++j) 平滑毛((*strands)[static_cast<size_t>(j)], steps, arc);
  });
}

// The settings that the planning of a strand reads.
struct PlanSettings {
  int32_t segFac = 0;
  int32_t add = 0;
  int32_t columns = 0;
  int32_t reduce = 0;
  bool smooth = false;    // "bp毛段小于分段" > 0
  bool children = false;  // "bp子级" itself, not the child mode
  bool childMode = false;
  bool triangle = false;
  bool useSegWeight = false;
  float longest = 0;
};

// The points strand j's samples can be placed on: its smoothed curve's, or its key points'.
int32_t AvailablePoints(const 卍头发& g, size_t j, const PlanSettings& p) {
  return p.smooth ? static_cast<int32_t>((*g.activeStrands())[j].smoothed.Lv.size())
                  : g.i毛点数(static_cast<int32_t>(j), p.childMode);
}

// The sample count of strand j.
int32_t StrandSegments(const 卍头发& g, size_t j, const PlanSettings& p) {
  const 卍毛& s = (*g.activeStrands())[j];
  const float ratio = s.length / p.longest;
  return i限段数(i毛段数(ratio, p.segFac, s.weightSeg, p.useSegWeight, p.add),
                 AvailablePoints(g, j, p));
}

// Places the strand's samples (its slice is sized to segments) on its key points, its smoothed
// curve or a copy of its measured points; line is the working polyline of this run of strands.
void PlaceSamples(卍毛& s, int32_t segments, int32_t available, const PlanSettings& p,
                  卍点在线& line) {
  if (segments <= 0) return;
  if (!p.smooth && segments == available && s.rawPoints.size() == static_cast<size_t>(segments)) {
    std::copy(s.rawPoints.begin(), s.rawPoints.end(), s.samples.begin());
  } else if (p.smooth && !p.children) {
    点在线(s.smoothed, s.samples);
  } else {
    line.Lv.assign(s.points.begin(), s.points.end());
    line.b已集 = false;
    点在线(line, s.samples);
  }
}

void PlanStrand(卍头发& g, size_t j, const PlanSettings& p, 卍点在线& line) {
  卍毛& s = (*g.activeStrands())[j];
  PlaceSamples(s, static_cast<int32_t>(s.samples.size()), AvailablePoints(g, j, p), p, line);
  s.columns = i毛栋数(s.weightStrip, p.reduce, p.columns);
  g.triangleFlags[static_cast<int32_t>(j)] = p.triangle ? 1 : 0;
}

// Samples the weight groups that steer the plan, when the settings name them.
void PlanWeights(卍头发& g, IDProperty* settings, bool childMode) {
  // Each group read in turn, then both from one search per root.
  std::vector<组权槽> groups;
  auto read = [&](const char* name, int32_t slot) {
    if (!name || !*name) return;
    if (const int16_t group = g.mesh头皮.i集1组点权(name); group != -1)
      groups.push_back({group, slot});
  };
  read(StringProp(属性名::sp权seg, &settings, ΔTAG), k权seg);
  read(StringProp(属性名::sp权栋, &settings, ΔTAG), k权栋);
  Δ权重到毛发(g, groups, 2, childMode);
  g.plan.columnWeighted = HasProp(属性名::sp权栋, &settings);
}

// Writes v into the integer setting name (when it differs).
void SetIntSetting(const char16_t* name, IDProperty* settings, int32_t v) {
  int32_t* cell = IntPropCell(name, &settings, ΔTAG);
  if (cell && *cell != v) *cell = v;
}

int32_t 毛点数Max(Object* ob, ParticleSystem* psys, bool writeMax) {
  print("《《《 i凸毛点数Max ,o=%s\n", ConsoleName(ob).c_str());
  卍头发* g = ψ头发罒(psys);
  if (!g) return 0;
  IDProperty* settings = 毛发组(g->o发);
  const int32_t segFac = IntProp(属性名::ip面毛段fac, &settings, ΔTAG);
  // The smoothing takes at least one sample per span, and so does the point count it gives: a
  // stored "ip曲点分段数" below 1 (0, negative), not only a missing one (the −999 fallback), is
  // raised to 1. Deliberate: a count below 1 would smooth a strand into no points at all.
  const int32_t steps = iPlanSteps(IntProp(属性名::ip曲点分段数, &settings, ΔTAG), 1);
  const 卍状态发& f = g->状态发;
  int32_t m = -1;
  if (f.bp毛数变了 != 0 || f.bp不同激活毛发 != 0) {
    m = iMaxKeys(g->psys);
    g->maxKeys = m;
  }
  const bool childMode = IntProp(属性名::bp子级, &settings, ΔTAG) > 0 && b有子(g->psys);
  if (childMode) {
    if (f.bp毛数变了 != 0 || f.bp毛seg数变了 != 0 || f.bp不同激活毛发 != 0)
      g->maxPoints = iMaxChildPoints(*g, m);
  } else if (f.bp毛seg数变了 != 0) {
    if (!g->resampled && static_cast<uint32_t>(g->maxKeys) < static_cast<uint32_t>(segFac)) {
      SetIntSetting(属性名::bp毛段小于分段, settings, 1);
      卍毛列* strands = g->activeStrands();
      SmoothStrands(strands, iStrands(i粒子数(g->psys), strands), steps);
      g->resampled = true;
    }
    g->maxPoints = iClamp32(static_cast<int64_t>(g->maxKeys) * steps);
  }
  // Only a computed count goes into the setting: a groom that has not counted its keys or
  // points yet (or found none) leaves the artist's value alone.
  if (writeMax) {
    if (g->maxKeys > 0) SetIntSetting(属性名::ip面毛段fac, settings, g->maxKeys);
  } else if (g->maxPoints > 0 && g->maxPoints < segFac) {
    SetIntSetting(属性名::ip面毛段fac, settings, g->maxPoints);
  }
  return g->maxKeys;
}

PlanSettings ReadPlanSettings(IDProperty* settings, const ParticleSystem* psys) {
  PlanSettings p;
  p.children = IntProp(属性名::bp子级, &settings, ΔTAG) > 0;
  p.childMode = p.children && b有子(psys);
  p.segFac = IntProp(属性名::ip面毛段fac, &settings, ΔTAG);
  p.smooth = IntProp(属性名::bp毛段小于分段, &settings, ΔTAG) > 0;
  p.add = IntProp(属性名::ip分段增加, &settings, ΔTAG);
  p.columns = IntProp(属性名::ip栋数, &settings, ΔTAG);
  p.reduce = IntProp(属性名::ip减栋数, &settings, ΔTAG);
  // Set only when present and positive, like the other flags: a missing setting (−999) must not
  // close every strip into a tube.
  p.triangle = IntProp(属性名::bp三角形, &settings, ΔTAG) > 0;
  p.longest = FloatProp(属性名::fp最长毛, &settings, ΔTAG);
  PrintLabelled("凸毛发点数面数2",
                {{"ip面毛段fac", p.segFac},
                 {"ip分段增加", p.add},
                 {"ip栋数", p.columns},
                 {"ip减栋数", p.reduce},
                 {"fp最长毛", p.longest},
                 {"bp夹角精减", IntProp(属性名::bp夹角精减, &settings, ΔTAG)},
                 {"ip夹角精减fac", IntProp(属性名::ip夹角精减fac, &settings, ΔTAG)},
                 {"fp节偏移", FloatProp(属性名::fp节偏移, &settings, ΔTAG)}});
  return p;
}

void 毛发点数面数(Object* scalp, Object* hair, ParticleSystem* psys, bool useSegWeight) {
  print("《《《 凸毛发点数面数2 ,头皮=%s ,头发=%s\n", ConsoleName(scalp).c_str(),
        ConsoleName(hair).c_str());
  卍头发* g = ψ头发罒(psys);
  if (!g) return;
  const 卍状态发& f = g->状态发;
  PrintLabelled("凸毛发点数面数2", {{"bp毛数变了", static_cast<int32_t>(f.bp毛数变了)},
                                    {"bp面点数变了", static_cast<int32_t>(f.bp面点数变了)},
                                    {"b子", static_cast<int32_t>(f.b子)}});
  if (f.bp毛数变了 == 0 && f.bp面点数变了 == 0) return;
  IDProperty* settings = 毛发组(g->o发);
  PlanSettings p = ReadPlanSettings(settings, g->psys);
  p.useSegWeight = useSegWeight;
  const int32_t steps = iPlanSteps(IntProp(属性名::ip曲点分段数, &settings, ΔTAG), kMinPlanSteps);
  const int32_t wanted = IntProp(属性名::ip毛发数, &settings, ΔTAG);
  const size_t n = iStrands(wanted, g->activeStrands());
  g->triangleFlags.Resize(static_cast<int32_t>(n));
  PlanWeights(*g, settings, p.childMode);
  if (p.smooth) SmoothStrands(g->activeStrands(), n, steps);
  卍毛列& strands = *g->activeStrands();
  strands.Resize<&卍毛::samples>([&](size_t j) {
    return j < n ? static_cast<size_t>(std::max(StrandSegments(*g, j, p), 0))
                 : strands[j].samples.size();
  });
  sl::ParallelForInOrder(static_cast<int64_t>(n), kPlanGrain, [&](int64_t begin, int64_t end) {
    卍点在线 line;  // the working polyline of this run of strands
    for (int64_t j = begin; j < end; ++j) PlanStrand(*g, static_cast<size_t>(j), p, line);
  });
}

// Length of a particle's hair over HairKey.world_co; the key positions go to out when given.
float 毛累长(const ParticleData* pa, float* out) {
  if (!pa) return 0.0f;
  const int32_t keys = i毛键数(*pa);
  float total = 0.0f;
  卍Vector previous{};
  for (int32_t i = 0; i < keys; ++i) {
    const 卍Vector p = v毛键(*pa, i);
    if (out) {
      out[3 * i] = p.x;
      out[3 * i + 1] = p.y;
      out[3 * i + 2] = p.z;
    }
    if (i > 0) {
      const float segment = Length(p - previous);
      total += segment;
      print("f长=\t %f\t  冖累长=\t%f\t \n", segment, total);
    }
    previous = p;
  }
  return total;
}

}  // namespace

void 平滑毛(卍毛& strand, int32_t steps) { 平滑毛(strand, steps, 贝兹弓G()); }

void 平滑毛(卍毛& strand, int32_t steps, 卍贝兹弓& arc) {
  // A strand without keys has nothing to smooth (its load has reported it already).
  if (strand.points.empty()) {
    strand.smoothed = 卍点在线{};
    return;
  }
  std::vector<卍Vector> curve;
  贝兹3(steps, strand.points, curve, arc);
  if (curve.empty()) {
    strand.smoothed = 卍点在线{};
    return;
  }
  strand.smoothed.乙(curve);
  集一一段(strand.smoothed);
}

int32_t i毛段数(float ratio, int32_t segFac, float weightSeg, bool useSegWeight, int32_t add) {
  const float scaled = ratio * static_cast<float>(segFac);
  const int32_t base = useSegWeight
                           ? iTrunc(static_cast<double>(scaled * weightSeg) + kSegmentRounding)
                           : iTrunc(static_cast<double>(scaled));
  return iClamp32(static_cast<int64_t>(base) + add);
}

int32_t i限段数(int32_t segments, int32_t available) {
  return std::min(std::max(segments, kMinSegments), std::max(available, 0));
}

int32_t i毛栋数(float weightStrip, int32_t reduce, int32_t columns) {
  static const std::vector<int> kColumns{1, 2, 3, 4};
  // The setting passes as stored: a count outside 1-4 (also a missing one, −999) stops the strip
  // build at this strand. Only a count picked from the column weight is raised to 1.
  if (!(weightStrip > 0)) return columns;
  const int64_t c = static_cast<int64_t>(t权重1(weightStrip, kColumns)) + reduce;
  return iClamp32(std::max<int64_t>(c, 1));
}

SL_API int32_t i凸毛点数Max(Object* scalp, ParticleSystem* psys, sl_byte writeMax) {
  return SafeCall(__func__, int32_t{0}, [&] { return 毛点数Max(scalp, psys, writeMax != 0); });
}

SL_API void 凸毛发点数面数2(Object* scalp, Object* hair, ParticleSystem* psys,
                            sl_byte useSegWeight) {
  SafeCallV(__func__, [&] {
    sl::WorkerSession workers;
    毛发点数面数(scalp, hair, psys, useSegWeight != 0);
  });
}

SL_API float 冖凸1毛累长(ParticleData* pa, float* points) {
  return SafeCall(__func__, 0.0f, [&] { return 毛累长(pa, points); });
}
