#include "hair/分段.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>

#include "foundation/parallel/ordered_output.h"
#include "foundation/parallel/parallel.h"
#include "foundation/string/KTR_string.h"
#include "foundation/win/win.h"
#include "foundation/数学/KTR_数学.h"
#include "hair/数量.h"
#include "host/属性/BL_属性.h"

namespace {

// Texture u of the vertices of a cross-section, left to right, per column count.
constexpr float kU[4][5] = {{0.005f, 0.101f},
                            {0.111f, 0.207f, 0.303f},
                            {0.313f, 0.409f, 0.505f, 0.601f},
                            {0.611f, 0.707f, 0.803f, 0.899f, 0.995f}};

float Sqrt(float x) { return std::sqrt(x); }

// The settings of one segmentation, read once per call.
struct 卍分段设置 {
  float rootWidth = 0, midWidth = 0, tipWidth = 0;
  float widthExponent = 0, widthFactor = 0, autoWidthFactor = 0;
  float rootPullBack = 0, bow = 0, uvScale = 0;
  bool autoBow = false, randomSide = false, stripWeighted = false;
  float k3 = 0, a4 = 0, b4 = 0;
};

// A flag property is on when it holds a positive value; a missing one (−999) is off.
bool Flag(const char16_t* name, IDProperty** group) {
  return IntProp(name, group, __func__, __LINE__, __FILE__) > 0;
}
float Float(const char16_t* name, IDProperty** group) {
  return FloatProp(name, group, __func__, __LINE__, __FILE__);
}

卍分段设置 Read分段设置(IDProperty* group, const 卍头发& groom) {
  namespace n = 属性名;
  卍分段设置 s;
  s.rootWidth = Float(n::fp根宽, &group);
  s.midWidth = Float(n::fp中宽, &group);
  s.tipWidth = Float(n::fp尾宽, &group);
  s.widthExponent = Float(n::fp宽指数, &group);
  s.widthFactor = Float(n::fp宽因子, &group);
  s.autoWidthFactor = Float(n::fp自动宽因子, &group);
  s.rootPullBack = Float(n::fp根延长, &group);
  s.bow = Float(n::fp弓因子, &group);
  s.autoBow = Flag(n::bp自动弓方向, &group);
  s.randomSide = Flag(n::bp随机方向, &group);
  s.uvScale = Float(n::fpUV缩放因子, &group);
  s.stripWeighted = groom.plan.columnWeighted;  // as of the groom's last planning run
  s.k3 = f分段k3(s.bow);
  分段a4b4(s.bow, s.a4, s.b4);
  return s;
}

enum class 毛态 { kSkip, kStop, kBuild };

// What strand i of the active strands does in a segmentation.
毛态 StrandState(const 卍头发& groom, const 卍毛& strand, int32_t i) {
  if (i < groom.deleteMask.isize && groom.deleteMask[i]) return 毛态::kSkip;
  if (strand.columns < 1 || strand.columns > 4) return 毛态::kStop;
  if (strand.samples.size() < 2) return 毛态::kSkip;
  return 毛态::kBuild;
}

bool Closed(const 卍头发& groom, int32_t i) {
  return i < groom.triangleFlags.isize && groom.triangleFlags[i] != 0;
}

// Faces per segment: one per column, and the closing face of a tube.
int32_t FacesPerSegment(int32_t columns, bool closed) {
  return columns == 1 ? 1 : columns + (closed ? 1 : 0);
}

// Visits strands 0 … N − 1 of the active strands up to the first stop, with whether each takes
// indices. Returns the index of the strand that stopped the build, or −1.
template <class Groom, class F>
int32_t ForStrands(Groom& groom, int32_t N, F&& visit) {
  auto* strands = groom.activeStrands();
  if (strands == nullptr || N <= 0) return -1;
  const int32_t count = static_cast<int32_t>(std::min<size_t>(strands->size(), size_t(N)));
  for (int32_t i = 0; i < count; ++i) {
    auto& strand = (*strands)[i];
    const 毛态 state = StrandState(groom, strand, i);
    if (state == 毛态::kStop) return i;
    visit(strand, i, state == 毛态::kBuild);
  }
  return -1;
}

// A strand that takes no indices in this build: no faces or inner vertices of an earlier build
// survive (the flip check and the material slots follow them into this build's lists).
void LeaveOut(卍毛& strand) {
  strand.faceIds.clear();
  strand.keyCentres.clear();
}

// Half width at sample C of n (half = (n − 1)/2, at least 1).
float HalfWidth(const 卍分段设置& s, int32_t C, int32_t n, float half) {
  if (C == 0) return s.rootWidth;
  if (C == n - 1) return s.tipWidth;
  const float x = static_cast<float>(C);
  if (x < half) {
    const float rootSlope = (s.rootWidth - s.midWidth) / half;
    const float d = half - x;
    return s.midWidth + rootSlope * d * fPow(d / half, s.widthExponent);
  }
  if (x == half) return s.midWidth;
  const float tailSlope = (s.tipWidth - s.midWidth) / half;
  const float d = x - half;
  return s.midWidth + tailSlope * d * fPow(d / half, s.widthExponent);
}

// Texture v of an inner sample C of n; vstep = 0.99 / (n − 1).
float InnerV(float scale, int32_t C, int32_t n, float half, float vstep) {
  const float x = static_cast<float>(C);
  const float cube = scale * scale * scale;
  if (x < half) {
    const float d = half - x;
    const float O = std::max(0.01f, d * scale + x * cube);
    return 0.5f + vstep * d * Sqrt(O / half);
  }
  if (x == half) return 0.5f;
  const float d = x - half;
  const float O = std::max(0.01f, d * scale + (static_cast<float>(n - 1) - x) * cube);
  return 0.5f - vstep * d * Sqrt(O / half);
}

bool IsZero(const 卍Vector& v) {
  return std::fabs(v.x) < kZeroLength && std::fabs(v.y) < kZeroLength &&
         std::fabs(v.z) < kZeroLength;
}

// The random draws of one strand: a small generator (SplitMix64) seeded from the call's seed and
// the strand's index, so that a strand's draws do not depend on the order strands are built in.
class 毛随机 {
 public:
  毛随机(uint64_t seed, int32_t strand)
      : state_(seed ^ (0x9E3779B97F4A7C15ull * (static_cast<uint64_t>(strand) + 1))) {}
  uint64_t Next() {
    uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
  }
  // Components each one of −1.0, −0.8, …, 1.0, as RandomVector gives them.
  卍Vector Vector() {
    卍Vector v;
    for (int i = 0; i < 3; ++i) {
      const int k = static_cast<int>(Next() % 11);
      v[i] = -1.0f + static_cast<float>(k) * 2.0f / 10.0f;
    }
    return v;
  }

 private:
  uint64_t state_;
};

// A random side direction across the root direction R. A draw along R (or the zero draw) would
// give a strip of no width, so such draws are repeated (a few times at most).
卍Vector RandomSide(const 卍Vector& R, 毛随机& random) {
  卍Vector S;
  for (int tries = 0; tries < 8; ++tries) {
    S = Normalized(Cross(R, random.Vector()));
    if (!IsZero(S)) break;
  }
  return S;
}

// Where one strand's strip goes in the lists of a build.
struct 毛位 {
  int32_t strand = 0;        // index in the active strands
  int32_t vertex = 0;        // its first vertex
  int32_t face = 0;          // its first face
  int32_t index = 0;         // its first entry of roots, tips, rings0, rings1
  bool closed = false;       // closed into a tube
  bool sides = false;        // its keySides are resampled
  bool reportSides = false;  // the first strand of the build without side directions
};

// The strands that take indices in a build, their places, and where the build stops.
struct 卍分段布局 {
  std::vector<毛位> strands;
  卍分段数 counts;
  int32_t stop = -1;         // the strand that stopped the build, or −1
  int32_t missingSides = 0;  // strands that had no side directions to resample
};

// Whether a strand's keySides are resampled in this build.
bool ResampleSides(const 卍毛& strand, bool resampleSides) {
  return resampleSides || strand.keySides.size() != strand.samples.size();
}

// With a strand list to leave out, the strands that take no indices go into it.
卍分段布局 Layout(const 卍头发& groom, int32_t N, bool resampleSides,
                  std::vector<int32_t>* leftOut = nullptr) {
  卍分段布局 layout;
  卍分段数& counts = layout.counts;
  layout.stop = ForStrands(groom, N, [&](const 卍毛& strand, int32_t i, bool build) {
    if (!build) {
      if (leftOut) leftOut->push_back(i);
      return;
    }
    const size_t n = strand.samples.size(), c = static_cast<size_t>(strand.columns);
    毛位 at;
    at.strand = i;
    at.vertex = static_cast<int32_t>(counts.vertices);
    at.face = static_cast<int32_t>(counts.faces);
    at.index = static_cast<int32_t>(counts.indices);
    at.closed = Closed(groom, i);
    at.sides = ResampleSides(strand, resampleSides);
    if (strand.pointSides.empty() && at.sides) at.reportSides = layout.missingSides++ == 0;
    layout.strands.push_back(at);
    counts.vertices += (c + 1) * n;
    counts.faces += (n - 1) * static_cast<size_t>(FacesPerSegment(strand.columns, at.closed));
    counts.indices += c + 1;
    ++counts.strands;
  });
  return layout;
}

// Builds strips into the slices that the layout gave them: one instance per run of strands on
// one thread.
class 卍分段 {
 public:
  卍分段(const 卍分段设置& s, 卍分段L& out, size_t vertex0, size_t corner0, size_t index0,
         uint64_t seed)
      : s_(s), out_(out), vertex0_(vertex0), corner0_(corner0), index0_(index0), seed_(seed) {}

  void Strand(卍毛& strand, const 毛位& at);

 private:
  void Sides(卍毛& strand, size_t n, const 毛位& at);
  void CrossSection(卍毛& strand, int32_t C, float D, const 卍Vector& P, const 卍Vector& W);
  void Numbering(int32_t C, int32_t n, bool closed, float vCur, float vPrev);
  // The half widths and texture v of the samples of a strand of n samples (the same for every
  // strand of n samples), made again when n differs from the last strand's.
  void Profile(int32_t n);

  const 卍分段设置& s_;
  卍分段L& out_;
  size_t vertex0_, corner0_, index0_;  // where this call's entries start in out_
  uint64_t seed_;                      // of the random side directions
  卍点在线 sideLine_;
  int32_t profileSamples_ = -1;  // the n of widths_ and vs_
  std::vector<float> widths_;    // HalfWidth of sample C
  std::vector<float> vs_;        // texture v of sample C (C ≥ 1)

  // Write positions of the current strand.
  卍Vector* point_ = nullptr;  // next vertex
  int32_t e_ = -1;             // last vertex numbered
  size_t corner_ = 0;          // next corner (and corner UV)
  size_t index_ = 0;           // next entry of roots, rings0, rings1 (tips: index_ − (c + 1))

  // Working frame of the current strand.
  卍Vector R_, T_, S_, v_;
  bool flip_ = false;
  int32_t c_ = 1;
};

// keySides: the side directions at the key points resampled to one per sample. When every
// resampled entry cannot be placed (all sides equal), the unplaced entries take the first side.
void 卍分段::Sides(卍毛& strand, size_t n, const 毛位& at) {
  if (!at.sides) return;
  const bool report = at.reportSides;
  const std::span<卍Vector> sides(strand.keySides.data(), std::min(n, strand.keySides.size()));
  if (strand.pointSides.empty()) {
    std::fill(sides.begin(), sides.end(), 卍Vector{});
    if (report) {
      sideLine_.Lv.clear();
      点在线(sideLine_, sides);  // reports the empty polyline
    }
    return;
  }
  std::fill(sides.begin(), sides.end(), strand.pointSides.front());
  sideLine_.Lv.assign(strand.pointSides.begin(), strand.pointSides.end());
  sideLine_.b已集 = false;
  点在线(sideLine_, sides);
}

void 卍分段::Strand(卍毛& strand, const 毛位& at) {
  const sl::Slice<卍Vector>& samples = strand.samples;
  const int32_t n = static_cast<int32_t>(samples.size());
  c_ = strand.columns;
  const float wm = s_.stripWeighted ? 1.0f + static_cast<float>(c_ - 1) * s_.autoWidthFactor : 1.0f;

  point_ = out_.points.data() + vertex0_ + static_cast<size_t>(at.vertex);
  e_ = at.vertex - 1;
  corner_ = corner0_ + static_cast<size_t>(at.face) * kStripFaceCorners;
  index_ = index0_ + static_cast<size_t>(at.index);

  R_ = Normalized(samples[1] - samples[0]);
  T_ = R_;
  S_ = {};
  flip_ = false;
  v_ = {};
  if (s_.autoBow) {
    const int32_t m = n / 2 == 0 ? 1 : n / 2;
    v_ = samples[m] - (samples[0] + samples[n - 1]) * 0.5f;
  }
  if (s_.randomSide) {
    毛随机 random(seed_, at.strand);
    S_ = RandomSide(R_, random);
  }
  Sides(strand, static_cast<size_t>(n), at);
  // The bows were sized for the build: n for c ≥ 2, none for a single column.
  if (c_ >= 2) {
    strand.keyCentres = {at.vertex, n, c_};
  } else {
    // A single-column strip has no inner vertices: no indices from an earlier build survive.
    strand.keyCentres.clear();
  }
  strand.faceIds = {at.face, (n - 1) * FacesPerSegment(c_, at.closed)};

  Profile(n);
  float vLast = 0.0f;
  for (int32_t C = 0; C < n; ++C) {
    const 卍Vector& P = samples[C];
    if (!s_.randomSide) {
      if (C < n - 1)
        S_ = strand.keySides[C];
      else
        T_ = P - samples[n - 2];
    } else if (C == 0) {
      if (n > 2) T_ = samples[1] - P;
    } else if (C < n - 1) {
      T_ = samples[C + 1] - samples[C - 1];
    } else {
      T_ = P - samples[n - 2];
    }
    const float D = widths_[static_cast<size_t>(C)] * s_.widthFactor * wm;
    CrossSection(strand, C, D, P, D * S_);

    float vCur = 0.0f, vPrev = 0.0f;
    if (C == 0) {
      vLast = 0.995f;
    } else {
      vCur = vs_[static_cast<size_t>(C)];
      vPrev = vLast;
      vLast = vCur;
    }
    Numbering(C, n, at.closed, vCur, vPrev);
  }
}

void 卍分段::Profile(int32_t n) {
  if (n == profileSamples_) return;
  profileSamples_ = n;
  const float half = std::max(1.0f, static_cast<float>(n - 1) / 2.0f);
  const float vstep = 0.99f / static_cast<float>(n - 1);
  widths_.resize(static_cast<size_t>(n));
  vs_.resize(static_cast<size_t>(n));
  for (int32_t C = 0; C < n; ++C) {
    widths_[static_cast<size_t>(C)] = HalfWidth(s_, C, n, half);
    vs_[static_cast<size_t>(C)] = C == 0       ? 0.0f
                                  : C == n - 1 ? 0.005f
                                               : InnerV(s_.uvScale, C, n, half, vstep);
  }
}

void 卍分段::CrossSection(卍毛& strand, int32_t C, float D, const 卍Vector& P, const 卍Vector& W) {
  卍Vector L = P + W, Rt = P - W;
  if (C == 0) {
    L = L - s_.rootPullBack * R_;
    Rt = Rt - s_.rootPullBack * R_;
  }
  if (c_ == 1) {
    *point_++ = L;
    *point_++ = Rt;
    return;
  }
  卍Vector I = (D * s_.bow) * Normalized(Cross(T_, S_));
  if (C == 0 && s_.autoBow && !IsZero(v_) && Dot(v_, I) < 0.0f) flip_ = true;
  if (s_.autoBow && flip_) I = -I;
  const 卍Vector M = (L + Rt) * 0.5f + I;
  strand.keyBows[C] = I;
  *point_++ = L;
  if (c_ == 2) {
    *point_++ = M;
  } else if (c_ == 3) {
    const float d = Length(L - M);
    *point_++ = M + (s_.k3 * d) * S_;
    *point_++ = M - (s_.k3 * d) * S_;
  } else {
    const 卍Vector A = (2.0f * D * s_.a4) * S_;
    const 卍Vector B = (2.0f * D * s_.b4) * (-Normalized(I));
    *point_++ = M + A + B;
    *point_++ = M;
    *point_++ = M - A + B;
  }
  *point_++ = Rt;
}

void 卍分段::Numbering(int32_t C, int32_t n, bool closed, float vCur, float vPrev) {
  const int32_t c = c_;
  e_ += c + 1;
  const int32_t q0 = e_ - c;  // q_j = q0 + j
  const float* u = kU[c - 1];
  if (C == 0) {
    for (int32_t j = 0; j <= c; ++j) {
      const size_t at = index_ + static_cast<size_t>(j);
      out_.roots[at] = q0 + j;
      out_.rings0[at] = q0 + j;
      out_.rings1[at] = q0 + j + c + 1;
    }
    return;
  }
  const int32_t p0 = q0 - (c + 1);
  const int32_t k = FacesPerSegment(c, closed);
  for (int32_t j = 0; j < k; ++j) {
    // Column face j, or the closing face from the right edge back to the left edge.
    const int32_t a = j < c ? j : c, b = j < c ? j + 1 : 0;
    int32_t* face = out_.corners.data() + corner_;
    LoopUV* uv = out_.uvs.data() + corner_;
    face[0] = p0 + a;
    face[1] = p0 + b;
    face[2] = q0 + b;
    face[3] = q0 + a;
    uv[0] = {u[a], vPrev};
    uv[1] = {u[b], vPrev};
    uv[2] = {u[b], vCur};
    uv[3] = {u[a], vCur};
    corner_ += kStripFaceCorners;
  }
  if (C == n - 1)
    for (int32_t j = 0; j <= c; ++j) out_.tips[index_ + static_cast<size_t>(j)] = q0 + j;
}

// Sizes the sample sides and bows of the strands a build makes: sides one per sample where they
// are resampled, bows one per sample for two columns or more and none for one; every other
// strand keeps its own.
void SizeSidesAndBows(卍毛列& strands, const 卍分段布局& layout) {
  constexpr size_t kKeep = SIZE_MAX;
  std::vector<size_t> sides(strands.size(), kKeep), bows(strands.size(), kKeep);
  for (const 毛位& at : layout.strands) {
    const auto i = static_cast<size_t>(at.strand);
    const 卍毛& s = strands[i];
    if (at.sides) sides[i] = s.samples.size();
    bows[i] = s.columns >= 2 ? s.samples.size() : 0;
  }
  strands.Resize<&卍毛::keySides>(
      [&](size_t i) { return sides[i] != kKeep ? sides[i] : strands[i].keySides.size(); });
  strands.Resize<&卍毛::keyBows>(
      [&](size_t i) { return bows[i] != kKeep ? bows[i] : strands[i].keyBows.size(); });
}

// Strands per chunk of the parallel segmentation.
constexpr int64_t kStrandGrain = 256;

}  // namespace

卍分段数 Δ分段数(const 卍头发& groom, int32_t N) { return Layout(groom, N, false).counts; }

int32_t Δfor分段(卍头发& groom, int32_t N, int32_t maxPoints, bool children, bool hairCountChanged,
                 bool layoutChanged, bool segCountChanged, 卍分段L& out) {
  return Δfor分段(groom, N, maxPoints, children, hairCountChanged, layoutChanged, segCountChanged,
                  out, TickCount());
}

int32_t Δfor分段(卍头发& groom, int32_t N, int32_t /*maxPoints*/, bool /*children*/,
                 bool hairCountChanged, bool layoutChanged, bool segCountChanged, 卍分段L& out,
                 uint64_t randomSeed) {
  IDProperty* group = 毛发组(groom.o发);
  if (group == nullptr) {
    print("★ Δfor分段: 毛发物体没有 \"pp毛发o\", 不分段\n");
    return 0;
  }
  const 卍分段设置 settings = Read分段设置(group, groom);
  const bool resampleSides = hairCountChanged || layoutChanged || segCountChanged;
  // The strands that take no indices are left out here; the others get their slices.
  std::vector<int32_t> leftOut;
  const 卍分段布局 layout = Layout(groom, N, resampleSides, &leftOut);
  卍毛列* list = groom.activeStrands();
  if (list == nullptr) return 0;
  for (int32_t i : leftOut) LeaveOut((*list)[static_cast<size_t>(i)]);
  SizeSidesAndBows(*list, layout);
  const size_t vertex0 = out.points.size(), corner0 = out.corners.size(), index0 = out.roots.size();
  const 卍分段数& want = layout.counts;
  out.points.resize(vertex0 + want.vertices);
  out.corners.resize(corner0 + want.faces * kStripFaceCorners);
  out.uvs.resize(out.corners.size());
  for (std::vector<int32_t>* list : {&out.roots, &out.tips, &out.rings0, &out.rings1})
    list->resize(index0 + want.indices);
  const auto face0 = static_cast<int32_t>(corner0 / kStripFaceCorners);
  out.strips.reserve(out.strips.size() + layout.strands.size());
  for (const 毛位& at : layout.strands) {
    const 卍毛& s = (*list)[static_cast<size_t>(at.strand)];
    out.strips.push_back({at.vertex, face0 + at.face, static_cast<int32_t>(s.samples.size()),
                          s.columns, at.closed && s.columns >= 2});
  }

  卍毛列& strands = *list;
  const auto count = static_cast<int64_t>(layout.strands.size());
  sl::ParallelForInOrder(count, kStrandGrain, [&](int64_t begin, int64_t end) {
    卍分段 build(settings, out, vertex0, corner0, index0, randomSeed);
    for (int64_t k = begin; k < end; ++k) {
      const 毛位& at = layout.strands[static_cast<size_t>(k)];
      build.Strand(strands[static_cast<size_t>(at.strand)], at);
    }
  });
  if (layout.missingSides > 1)
    print("★ %d 条毛没有 pointSides (先集最近头皮面), 宽为 0\n", layout.missingSides);
  const int32_t built = layout.counts.strands;
  if (layout.stop >= 0)
    print("★ 毛 %d 的栋数 %d 不在 1-4, 分段到此为止 (%d 条毛已分段)\n", layout.stop,
          strands[static_cast<size_t>(layout.stop)].columns, built);
  // The strand that stopped the build, the ones after it and the ones past N take no indices.
  const size_t first = layout.stop >= 0
                           ? static_cast<size_t>(layout.stop)
                           : std::min(strands.size(), static_cast<size_t>(std::max(N, 0)));
  for (size_t i = first; i < strands.size(); ++i) LeaveOut(strands[i]);
  return built;
}

float f分段k3(float p) {
  const float theta = fAtan(p);
  const float s = 1.0f / fCos(theta);
  const float t = fTan(theta);
  const float a = 4.0f * s * s - (1.0f + t * t);
  std::vector<double> roots;
  解二次(a, 2.0, -1.0, roots);
  const double x = roots[0] > 0.0 && roots[0] < 1.0 ? roots[0] : roots[1];
  return s * static_cast<float>(x);
}

void 分段a4b4(float p, float& a4, float& b4) {
  // The threshold is the decimal 1e-4: the float an artist gets for 0.0001 lies just below it.
  if (static_cast<double>(p) < 1e-4) {
    a4 = 0.25f;
    b4 = 0.0f;
    return;
  }
  constexpr float kPi = 3.1415927f, kHalfPi = 1.5707964f;
  const float alpha = kHalfPi - fAtan(p);
  const float beta = kPi - 2.0f * alpha;
  const float gamma = beta / 2.0f;
  const float delta = (kPi - gamma) / 2.0f;
  const float epsilon = std::fabs(alpha - delta);
  const float zeta = kHalfPi - delta;
  const float h1 = p / fCos(alpha) / 2.0f;
  const float h2 = h1 / 2.0f;
  const float h3 = h2 / fCos(epsilon);
  a4 = h3 * fCos(zeta);
  b4 = h3 * fSin(zeta);
}
