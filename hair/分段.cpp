#include "hair/分段.h"

#include <algorithm>
#include <cmath>

#include "foundation/string/KTR_string.h"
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

卍分段设置 Read分段设置(IDProperty* group) {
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
  s.stripWeighted = stripWeighted != 0;  // as of the last planning run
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

// A random side direction across the root direction R. A draw along R (or the zero draw) would
// give a strip of no width, so such draws are repeated (a few times at most).
卍Vector RandomSide(const 卍Vector& R) {
  卍Vector S;
  for (int tries = 0; tries < 8; ++tries) {
    S = Normalized(Cross(R, RandomVector(20000)));
    if (!IsZero(S)) break;
  }
  return S;
}

// One segmentation: the settings, the counters and the outputs it appends to.
class 卍分段 {
 public:
  卍分段(卍头发& groom, const 卍分段设置& s, bool resampleSides, 卍分段L& out)
      : groom_(groom), s_(s), resampleSides_(resampleSides), out_(out) {}

  void Strand(卍毛& strand, bool closed);
  // The summary of strands that had no side directions (the first one was reported in full).
  void ReportMissingSides() const;

 private:
  void Sides(卍毛& strand, size_t n);
  void CrossSection(卍毛& strand, int32_t C, float D, const 卍Vector& P, const 卍Vector& W);
  void Numbering(卍毛& strand, int32_t C, int32_t n, bool closed, float vCur, float vPrev);

  卍头发& groom_;
  const 卍分段设置& s_;
  bool resampleSides_;
  卍分段L& out_;
  卍点在线 sideLine_;
  int32_t e_ = -1;  // last vertex appended
  int32_t f_ = -1;  // last face written
  int32_t missingSides_ = 0;

  // Working frame of the current strand.
  卍Vector R_, T_, S_, v_;
  bool flip_ = false;
  int32_t c_ = 1;
};

// keySides: the side directions at the key points resampled to one per sample. The list is
// pre-filled with the first side, and the equal-spacing resampling then overwrites the entries
// it places: any entry it leaves unplaced keeps the first side, whatever the reason (every side
// equal, so the side polyline has no length, is only the commonest). That is deliberate: an
// unplaced entry gets a valid side of the strand rather than a zero one.
void 卍分段::Sides(卍毛& strand, size_t n) {
  if (!resampleSides_ && strand.keySides.size() == n) return;
  if (strand.pointSides.empty()) {
    strand.keySides.assign(n, 卍Vector{});
    if (missingSides_++ == 0) {
      sideLine_.Lv.clear();
      点在线(sideLine_, strand.keySides);  // reports the empty polyline
    }
    return;
  }
  strand.keySides.assign(n, strand.pointSides.front());
  sideLine_.Lv = strand.pointSides;
  sideLine_.b已集 = false;
  点在线(sideLine_, strand.keySides);
}

void 卍分段::ReportMissingSides() const {
  if (missingSides_ > 1)
    print("★ %d 条毛没有 pointSides (先集最近头皮面), 宽为 0\n", missingSides_);
}

void 卍分段::Strand(卍毛& strand, bool closed) {
  const std::vector<卍Vector>& samples = strand.samples;
  const int32_t n = static_cast<int32_t>(samples.size());
  c_ = strand.columns;
  const float half = std::max(1.0f, static_cast<float>(n - 1) / 2.0f);
  const float wm = s_.stripWeighted ? 1.0f + static_cast<float>(c_ - 1) * s_.autoWidthFactor : 1.0f;

  R_ = Normalized(samples[1] - samples[0]);
  T_ = R_;
  S_ = {};
  flip_ = false;
  v_ = {};
  if (s_.autoBow) {
    const int32_t m = n / 2 == 0 ? 1 : n / 2;
    v_ = samples[m] - (samples[0] + samples[n - 1]) * 0.5f;
  }
  if (s_.randomSide) S_ = RandomSide(R_);
  Sides(strand, static_cast<size_t>(n));
  if (c_ >= 2) {
    strand.keyBows.resize(n);
    strand.keyCentres.resize(n);  // the inner lists of an earlier build are reused
    for (std::vector<int32_t>& centres : strand.keyCentres) centres.resize(c_ - 1);
  } else {
    // A single-column strip has no inner vertices: no indices from an earlier build survive.
    strand.keyBows.clear();
    strand.keyCentres.clear();
  }
  strand.faceIds.clear();

  const float vstep = 0.99f / static_cast<float>(n - 1);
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
    const float D = HalfWidth(s_, C, n, half) * s_.widthFactor * wm;
    CrossSection(strand, C, D, P, D * S_);

    float vCur = 0.0f, vPrev = 0.0f;
    if (C == 0) {
      vLast = 0.995f;
    } else {
      vCur = C == n - 1 ? 0.005f : InnerV(s_.uvScale, C, n, half, vstep);
      vPrev = vLast;
      vLast = vCur;
    }
    Numbering(strand, C, n, closed, vCur, vPrev);
  }
}

void 卍分段::CrossSection(卍毛& strand, int32_t C, float D, const 卍Vector& P, const 卍Vector& W) {
  std::vector<卍Vector>& pts = out_.points;
  卍Vector L = P + W, Rt = P - W;
  if (C == 0) {
    L = L - s_.rootPullBack * R_;
    Rt = Rt - s_.rootPullBack * R_;
  }
  if (c_ == 1) {
    pts.push_back(L);
    pts.push_back(Rt);
    return;
  }
  卍Vector I = (D * s_.bow) * Normalized(Cross(T_, S_));
  if (C == 0 && s_.autoBow && !IsZero(v_) && Dot(v_, I) < 0.0f) flip_ = true;
  if (s_.autoBow && flip_) I = -I;
  const 卍Vector M = (L + Rt) * 0.5f + I;
  strand.keyBows[C] = I;
  pts.push_back(L);
  if (c_ == 2) {
    pts.push_back(M);
  } else if (c_ == 3) {
    const float d = Length(L - M);
    pts.push_back(M + (s_.k3 * d) * S_);
    pts.push_back(M - (s_.k3 * d) * S_);
  } else {
    const 卍Vector A = (2.0f * D * s_.a4) * S_;
    const 卍Vector B = (2.0f * D * s_.b4) * (-Normalized(I));
    pts.push_back(M + A + B);
    pts.push_back(M);
    pts.push_back(M - A + B);
  }
  pts.push_back(Rt);
}

void 卍分段::Numbering(卍毛& strand, int32_t C, int32_t n, bool closed, float vCur, float vPrev) {
  const int32_t c = c_;
  e_ += c + 1;
  const int32_t q0 = e_ - c;  // q_j = q0 + j
  const float* u = kU[c - 1];
  if (C == 0) {
    for (int32_t j = 0; j <= c; ++j) {
      out_.roots.push_back(q0 + j);
      out_.rings0.push_back(q0 + j);
      out_.rings1.push_back(q0 + j + c + 1);
    }
  } else {
    const int32_t p0 = q0 - (c + 1);
    const int32_t k = FacesPerSegment(c, closed);
    for (int32_t j = 0; j < k; ++j) {
      // Column face j, or the closing face from the right edge back to the left edge.
      const int32_t a = j < c ? j : c, b = j < c ? j + 1 : 0;
      out_.faces.push_back({p0 + a, p0 + b, q0 + b, q0 + a});
      groom_.hairUVs.push_back(
          {{u[a], vPrev, 0.0f}, {u[b], vPrev, 0.0f}, {u[b], vCur, 0.0f}, {u[a], vCur, 0.0f}});
      strand.faceIds.push_back(f_ + 1 + j);
    }
    f_ += k;
    if (C == n - 1)
      for (int32_t j = 0; j <= c; ++j) out_.tips.push_back(q0 + j);
  }
  if (c >= 2)
    for (int32_t j = 1; j < c; ++j) strand.keyCentres[C][j - 1] = q0 + j;
}

}  // namespace

void 卍分段L::Reserve(const 卍分段数& more) {
  points.reserve(points.size() + more.vertices);
  faces.reserve(faces.size() + more.faces);
  for (std::vector<int32_t>* list : {&roots, &tips, &rings0, &rings1})
    list->reserve(list->size() + more.indices);
}

卍分段数 Δ分段数(const 卍头发& groom, int32_t N) {
  卍分段数 counts;
  ForStrands(groom, N, [&](const 卍毛& strand, int32_t i, bool build) {
    if (!build) return;
    const size_t n = strand.samples.size(), c = static_cast<size_t>(strand.columns);
    counts.vertices += (c + 1) * n;
    counts.faces +=
        (n - 1) * static_cast<size_t>(FacesPerSegment(strand.columns, Closed(groom, i)));
    counts.indices += c + 1;
    ++counts.strands;
  });
  return counts;
}

int32_t Δfor分段(卍头发& groom, int32_t N, int32_t /*maxPoints*/, bool /*children*/,
                 bool hairCountChanged, bool layoutChanged, bool segCountChanged, 卍分段L& out) {
  IDProperty* group = 毛发组(groom.o发);
  if (group == nullptr) {
    print("★ Δfor分段: 毛发物体没有 \"pp毛发o\", 不分段\n");
    return 0;
  }
  const 卍分段设置 settings = Read分段设置(group);
  const 卍分段数 want = Δ分段数(groom, N);
  out.Reserve(want);
  groom.hairUVs.reserve(groom.hairUVs.size() + want.faces);

  卍分段 build(groom, settings, hairCountChanged || layoutChanged || segCountChanged, out);
  int32_t built = 0;
  const int32_t stop = ForStrands(groom, N, [&](卍毛& strand, int32_t i, bool take) {
    if (!take) {
      LeaveOut(strand);
      return;
    }
    build.Strand(strand, Closed(groom, i));
    ++built;
  });
  build.ReportMissingSides();
  std::vector<卍毛>* strands = groom.activeStrands();
  if (stop >= 0)
    print("★ 毛 %d 的栋数 %d 不在 1-4, 分段到此为止 (%d 条毛已分段)\n", stop,
          (*strands)[static_cast<size_t>(stop)].columns, built);
  // The strand that stopped the build, the ones after it and the ones past N take no indices.
  if (strands != nullptr) {
    const size_t first = stop >= 0 ? static_cast<size_t>(stop)
                                   : std::min(strands->size(), static_cast<size_t>(std::max(N, 0)));
    for (size_t i = first; i < strands->size(); ++i) LeaveOut((*strands)[i]);
  }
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
