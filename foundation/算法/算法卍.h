// Near-point search with exclusion: the nearest point, the K nearest points and the points in a
// box around a reference point, over a list of candidates.
//
// Every search here is a scan in list order. A candidate is skipped when its exclusion
// mark is 1, moved by the optional matrix before it is measured, and (when the check distance c
// is above 0) rejected as soon as one coordinate differs from the reference point's by more than
// c. The reference point is never transformed.
//
// The algorithms are written once over a candidate source: a count n and posOf(k), the
// untransformed position of candidate k. The vector-list family (KTR算法stl.h) and the mesh
// vertex family (host/mesh/KTR算法罒.h) only differ in posOf. The selection loops run over a
// candidate sequence (below): the scans hand them every candidate, the spatial index of
// KTR算法格.h only those that can change the result, so both give the same answers. A pass
// that runs many searches over the same candidates uses the index.
#pragma once
#include <algorithm>
#include <cstdint>
#include <limits>
#include <vector>

#include "foundation/STL/Bool卍.h"
#include "foundation/数学/KTR_数学_m.h"
#include "foundation/数学/KTR_数学_v.h"

// Result record of a nearest search: the distance and R minus the untransformed candidate.
struct 卍距离结果 {
  float distance = 0.0f;
  卍Vector offset{};
};

// Parameters of the nearest-face search.
struct 卍寻找参数 {
  int32_t K = 1;                 // count wanted
  float checkDistance = -1.0f;   // box half-size; 0 or less: no box
  bool bRetry = false;           // search again without the box when nothing was found
  bool bResult = false;          // fill result
  const 卍M4* matrix = nullptr;  // moves every candidate before it is measured
  卍距离结果 result;             // nearest distance and offset
  卍Bool LB排除{"LB排除"};       // exclusion marks, used only when their bInit is set
  std::vector<int32_t> Lξ;       // result indices (room for K)
  std::vector<float> Lf距离;     // result distances (room for K)
};

// Box rejections printed per search. The K-nearest search and the box collection test every
// candidate, so printing each rejection would print a line per candidate for every call (a line
// per pair of strands in the thinning pass); each search prints its first rejection only. A
// caller that runs many searches in one pass can hand the K-nearest search or the box collection
// one budget for all of them (printsLeft).
inline constexpr int kBoxRejectLines = 1;

// Exclusion test of candidate i at position cand: true = rejected; otherwise dist is its
// distance to R. A box rejection prints its line while *printsLeft is above 0 (and counts it
// down); a null printsLeft prints every rejection.
bool bΔ排除点(int i, float c, const 卍Vector& R, const 卍M4* M, const 卍Vector& cand,
              const 卍Bool* marks, float& dist, int* printsLeft = nullptr);
// The same with one index to skip instead of marks; prints nothing.
bool bΔ排除点0(int i, float c, const 卍Vector& R, const 卍M4* M, const 卍Vector& cand, int skip,
               float& dist);

// Entry of the table picked by the fraction x (clamped to at most 1): the smallest i with
// x <= (1.001 / n) * (i + 1). Reports "★找不到权" and gives entry 0 when none qualifies (0 for an
// empty table).
int t权重1(float x, const std::vector<int>& table);

// The automatic maximum of a box collection over n candidates.
int iBoxAutoMax(int n);

namespace 算法 {

// Box test and distance without the exclusion step and without printing.
bool BoxRejectQuiet(float c, const 卍Vector& P, const 卍Vector& R);

// The scans: every candidate in list order. A candidate sequence gives the candidates a search
// visits, in ascending index order: First(bound) and Next(k, bound) return the next one (or -1
// at the end) and may pass over candidates that the search would reject by its box or whose
// distance cannot be below bound. The spatial index (KTR算法格.h) supplies a sequence that does.
struct 卍全部候选 {
  int n;
  int First(float) const { return n > 0 ? 0 : -1; }
  int Next(int k, float) const { return k + 1 < n ? k + 1 : -1; }
};

// A sequence over a few candidates, ascending.
struct 卍候选列表 {
  const int* k;
  int n;
  int First(float) const { return n > 0 ? k[0] : -1; }
  int Next(int at, float) const {
    for (int i = 0; i + 1 < n; ++i)
      if (k[i] == at) return k[i + 1];
    return -1;
  }
};

// ξ最短 over a candidate sequence; the result's offset is R minus offsetOf(index).
template <class Seq, class PosOf, class OffsetOf>
int NearestOver(const 卍Vector& R, Seq& seq, PosOf&& posOf, OffsetOf&& offsetOf, const 卍M4* M,
                float c, 卍距离结果* result, const 卍Bool* marks) {
  float best = 1000000.0f;
  int index = -1;
  for (int k = seq.First(best); k >= 0; k = seq.Next(k, best)) {
    if (marks && (*marks)[k] == 1) continue;
    卍Vector cand = posOf(k);
    卍Vector P = M ? TransformPoint(*M, cand) : cand;
    float d;
    if (c > 0) {
      if (BoxRejectQuiet(c, P, R)) continue;
      d = Length(P - R);
    } else {
      d = Length(R - P);
    }
    if (d < best) {
      best = d;
      index = k;
    }
  }
  if (result) {
    result->distance = best;
    result->offset = index >= 0 ? R - offsetOf(index) : 卍Vector{};
  }
  return index;
}

template <class PosOf>
int ξ最短(const 卍Vector& R, int n, PosOf&& posOf, const 卍M4* M, float c, 卍距离结果* result,
          const 卍Bool* marks) {
  卍全部候选 all{n};
  return NearestOver(R, all, posOf, posOf, M, c, result, marks);
}

// The nearest search of the parameters (marks only when initialised, the result only when
// asked for), once more without the box when nothing was found and bRetry is set. nearest(c,
// result, marks) runs one search.
template <class Nearest>
int NearestRetry(卍寻找参数& p, Nearest&& nearest) {
  const 卍Bool* marks = p.LB排除.bInit ? &p.LB排除 : nullptr;
  卍距离结果* result = p.bResult ? &p.result : nullptr;
  int index = nearest(p.checkDistance, result, marks);
  if (index < 0 && p.bRetry) index = nearest(-1.0f, result, marks);
  return index;
}

template <class PosOf>
int ξ最短重试(const 卍Vector& R, int n, PosOf&& posOf, 卍寻找参数& p) {
  return NearestRetry(p, [&](float c, 卍距离结果* result, const 卍Bool* marks) {
    return ξ最短(R, n, posOf, p.matrix, c, result, marks);
  });
}

// Slot of the largest distance among all slots but skip (the earlier slot on ties), and it.
inline int LargestSlot(const std::vector<float>& dist, int skip, float& largest) {
  int slot = -1;
  largest = -1.0f;
  for (int s = 0; s < static_cast<int>(dist.size()); ++s)
    if (s != skip && dist[static_cast<size_t>(s)] > largest) {
      largest = dist[static_cast<size_t>(s)];
      slot = s;
    }
  return slot;
}

// Sorts both lists by distance, ascending: the first largest entry of the unsorted front part
// moves to its end, so equal distances end up in reverse slot order.
void SortByDistance(std::vector<int32_t>& index, std::vector<float>& dist);

// Self candidates of the near-list collection.
struct SelfSet {
  int index = -1;  // from a one-entry self list
  卍Bool marks{"LB自己"};
  bool Has(int k) const { return k == index || (marks.isize > 0 && marks[k] == 1); }
};
void BuildSelf(SelfSet& self, const std::vector<int32_t>* selfList, int n);

// The K-nearest search over a candidate sequence. The sequence is asked for candidates below the
// largest kept distance once K are kept (all candidates while near lists are collected).
template <class Seq, class PosOf>
int KNearestOver(int K, const 卍Vector& R, Seq& seq, PosOf&& posOf, const 卍M4* M,
                 std::vector<int32_t>& index, std::vector<float>& dist, float c, bool sort,
                 const 卍Bool* marks, const std::vector<int32_t>* selfList, float A, float B,
                 std::vector<int32_t>* nearList, std::vector<int32_t>* farList, int n,
                 int* printsLeft) {
  if (K <= 0) return 0;
  if (K == 1) {
    卍距离结果 r;
    int found = NearestOver(R, seq, posOf, posOf, M, c, &r, marks);
    index.assign(found >= 0 ? 1 : 0, found);
    dist.assign(found >= 0 ? 1 : 0, r.distance);
    return found >= 0 ? 1 : 0;
  }
  index.assign(static_cast<size_t>(K), -1);
  dist.assign(static_cast<size_t>(K), -1.0f);
  SelfSet self;
  BuildSelf(self, selfList, n);
  bool collect = false;
  if (A > 0 && nearList) {
    nearList->clear();
    if (farList) farList->clear();
    c = std::max(c, 1.5f * B);
    collect = selfList != nullptr;
  }
  int ownPrints = kBoxRejectLines;
  if (!printsLeft) printsLeft = &ownPrints;
  constexpr float kAny = std::numeric_limits<float>::infinity();
  float d = 0.0f;
  int stored = 0, k = seq.First(kAny);
  for (; k >= 0 && stored < K; k = seq.Next(k, kAny)) {
    if (bΔ排除点(k, c, R, M, posOf(k), marks, d, printsLeft)) continue;
    index[static_cast<size_t>(stored)] = k;
    dist[static_cast<size_t>(stored)] = d;
    ++stored;
  }
  if (stored < K) {
    index.resize(static_cast<size_t>(stored));
    dist.resize(static_cast<size_t>(stored));
  }
  float largest, second;
  int largestSlot = LargestSlot(dist, -1, largest);
  int secondSlot = LargestSlot(dist, largestSlot, second);
  for (; k >= 0; k = seq.Next(k, collect ? kAny : largest)) {
    if (bΔ排除点(k, c, R, M, posOf(k), marks, d, printsLeft)) continue;
    if (collect) {
      if (self.Has(k)) {
        if (d > B && farList) farList->push_back(k);
      } else if (d < A) {
        nearList->push_back(k);
      }
    }
    if (d < largest) {
      index[static_cast<size_t>(largestSlot)] = k;
      dist[static_cast<size_t>(largestSlot)] = d;
      if (d > second) {
        largest = d;
      } else {
        largest = second;
        largestSlot = secondSlot;
        secondSlot = LargestSlot(dist, largestSlot, second);
      }
    }
  }
  if (sort) SortByDistance(index, dist);
  return static_cast<int>(index.size());
}

template <class PosOf>
int i最近K点(int K, const 卍Vector& R, int n, PosOf&& posOf, const 卍M4* M,
             std::vector<int32_t>& index, std::vector<float>& dist, float c, bool sort,
             const 卍Bool* marks, const std::vector<int32_t>* selfList, float A, float B,
             std::vector<int32_t>* nearList, std::vector<int32_t>* farList,
             int* printsLeft = nullptr) {
  卍全部候选 all{n};
  return KNearestOver(K, R, all, posOf, M, index, dist, c, sort, marks, selfList, A, B, nearList,
                      farList, n, printsLeft);
}

// The box collection over a candidate sequence of n candidates.
template <class Seq, class PosOf>
int BoxOver(float c, const 卍Vector& R, Seq& seq, PosOf&& posOf, const 卍M4* M,
            std::vector<int32_t>& index, std::vector<float>* dist, int max, const 卍Bool* marks,
            int n, int* printsLeft) {
  if (max < 0) max = iBoxAutoMax(n);
  index.resize(static_cast<size_t>(max));
  if (dist) dist->resize(static_cast<size_t>(max));
  int ownPrints = kBoxRejectLines;
  if (!printsLeft) printsLeft = &ownPrints;
  constexpr float kAny = std::numeric_limits<float>::infinity();
  int found = 0;
  float d = 0.0f;
  for (int k = seq.First(kAny); k >= 0 && found < max; k = seq.Next(k, kAny)) {
    if (bΔ排除点(k, c, R, M, posOf(k), marks, d, printsLeft)) continue;
    index[static_cast<size_t>(found)] = k;
    if (dist) (*dist)[static_cast<size_t>(found)] = d;
    ++found;
  }
  index.resize(static_cast<size_t>(found));
  if (dist) dist->resize(static_cast<size_t>(found));
  return found;
}

template <class PosOf>
int i框内点(float c, const 卍Vector& R, int n, PosOf&& posOf, const 卍M4* M,
            std::vector<int32_t>& index, std::vector<float>* dist, int max, const 卍Bool* marks,
            int* printsLeft = nullptr) {
  卍全部候选 all{n};
  return BoxOver(c, R, all, posOf, M, index, dist, max, marks, n, printsLeft);
}

}  // namespace 算法
