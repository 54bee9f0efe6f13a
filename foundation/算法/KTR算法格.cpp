#include "foundation/算法/KTR算法格.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <queue>
#include <utility>

namespace 算法 {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Relative and absolute slack of the bounds: a single-precision distance is within a few units
// in the last place (6e-8 each) of the exact one, far inside 1e-6.
constexpr double kSlack = 1e-6;
constexpr double kTiny = 1e-37;
// The fast K-nearest path keeps K + 1 candidates in a sorted list.
constexpr int kFastK = 32;

bool Finite(const 卍Vector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Candidate k at distance d, ordered by distance, then index.
using Found = std::pair<float, int>;

}  // namespace

void 卍点格::Build() {
  const int n = Count();
  const int leafCount = (n + kLeaf - 1) / kLeaf;
  leaves_ = 1;
  while (leaves_ < leafCount) leaves_ *= 2;
  nodes_.assign(static_cast<size_t>(2 * leaves_),
                Box{{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}, true});
  nonFinite_ = 0;
  for (int l = 0; l < leafCount; ++l) {
    Box& b = nodes_[static_cast<size_t>(leaves_ + l)];
    b.empty = false;
    bool infinite = false;
    for (int k = l * kLeaf; k < std::min(n, (l + 1) * kLeaf); ++k) {
      const 卍Vector& p = P_[static_cast<size_t>(k)];
      if (!Finite(p)) {
        ++nonFinite_;
        infinite = true;
        continue;
      }
      for (int a = 0; a < 3; ++a) {
        b.lo[a] = std::min(b.lo[a], p[a]);
        b.hi[a] = std::max(b.hi[a], p[a]);
      }
    }
    // A point that is not finite may lie anywhere (or nowhere) as the searches compare it.
    if (infinite)
      for (int a = 0; a < 3; ++a) {
        b.lo[a] = -kInf;
        b.hi[a] = kInf;
      }
  }
  for (int i = leaves_ - 1; i >= 1; --i) {
    const Box& l = nodes_[static_cast<size_t>(2 * i)];
    const Box& r = nodes_[static_cast<size_t>(2 * i + 1)];
    Box& b = nodes_[static_cast<size_t>(i)];
    b.empty = l.empty && r.empty;
    for (int a = 0; a < 3; ++a) {
      b.lo[a] = std::min(l.lo[a], r.lo[a]);
      b.hi[a] = std::max(l.hi[a], r.hi[a]);
    }
  }
}

卍格序列::卍格序列(const 卍点格& grid, const 卍Vector& R, float c, Mode mode)
    : grid_(grid), R_(R), Rd_{R.x, R.y, R.z}, c_(c), mode_(mode), prune_(Finite(R)), cap_(kInf) {}

double 卍格序列::LowerBound(const 卍点格::Box& b) const {
  double s = 0.0;
  for (int a = 0; a < 3; ++a) {
    const double gap = std::max(static_cast<double>(b.lo[a]) - Rd_[a], Rd_[a] - b.hi[a]);
    if (gap > 0) s += gap * gap;
  }
  // Squares this small may underflow in single precision: no bound.
  if (s < 1e-36) return 0.0;
  return std::sqrt(s) * (1.0 - kSlack);
}

bool 卍格序列::Skip(int node, float bound) const {
  const 卍点格::Box& b = grid_.Node(node);
  if (b.empty) return true;
  if (!prune_) return false;
  if (mode_ == kRejected) {
    // Only a box that certainly admits every point may be passed over.
    if (!(c_ > 0)) return true;
    const double inside = c_ * (1.0 - kSlack) - kTiny;
    for (int a = 0; a < 3; ++a)
      if (!(b.hi[a] - Rd_[a] <= inside && Rd_[a] - b.lo[a] <= inside)) return false;
    return true;
  }
  if (c_ > 0) {
    const double outside = c_ * (1.0 + kSlack) + kTiny;
    for (int a = 0; a < 3; ++a)
      if (b.lo[a] - Rd_[a] > outside || Rd_[a] - b.hi[a] > outside) return true;
  }
  return LowerBound(b) >= static_cast<double>(std::min(bound, cap_));
}

int 卍格序列::From(int node, float bound) const {
  const int leaves = grid_.Leaves();
  for (;;) {
    if (!Skip(node, bound)) {
      if (node >= leaves) {
        const int first = (node - leaves) * 卍点格::kLeaf;
        return first < grid_.Count() ? first : -1;
      }
      node *= 2;
      continue;
    }
    while (node & 1) node >>= 1;  // climb while a right child
    if (node == 0) return -1;
    ++node;
  }
}

int 卍格序列::Next(int k, float bound) const {
  const int j = k + 1;
  if (j >= grid_.Count()) return -1;
  if (j % 卍点格::kLeaf != 0) return j;
  return From(grid_.Leaves() + j / 卍点格::kLeaf, bound);
}

void 卍格序列::Smallest(int m, const 卍Bool* marks, std::vector<Found>& out) const {
  out.clear();
  if (!prune_ || m <= 0) return;
  using Entry = std::pair<double, int>;
  std::priority_queue<Entry, std::vector<Entry>, std::greater<Entry>> open;
  auto full = [&] { return static_cast<int>(out.size()) == m; };
  auto consider = [&](int node) {
    if (Skip(node, kInf)) return;
    const double lb = LowerBound(grid_.Node(node));
    if (full() && lb > out.back().first) return;
    open.push({lb, node});
  };
  consider(1);
  const int leaves = grid_.Leaves();
  int quiet = 0;
  while (!open.empty()) {
    const auto [lb, node] = open.top();
    open.pop();
    if (full() && lb > out.back().first) break;
    if (node < leaves) {
      consider(2 * node);
      consider(2 * node + 1);
      continue;
    }
    const int first = (node - leaves) * 卍点格::kLeaf;
    for (int k = first; k < std::min(grid_.Count(), first + 卍点格::kLeaf); ++k) {
      float d = 0.0f;
      if (bΔ排除点(k, c_, R_, nullptr, grid_.At(k), marks, d, &quiet) || std::isnan(d)) continue;
      const Found f{d, k};
      if (full() && !(f < out.back())) continue;
      if (full()) out.pop_back();
      out.insert(std::upper_bound(out.begin(), out.end(), f), f);
    }
  }
}

namespace {

// The nearest search passes over every candidate farther than an admitted one: it cannot be the
// nearest, whatever the order.
void CapNearest(卍格序列& seq, const 卍Bool* marks) {
  std::vector<Found> nearest;
  seq.Smallest(1, marks, nearest);
  if (!nearest.empty()) seq.Cap(std::nextafter(nearest[0].first, kInf));
}

// The sorted K-nearest result straight from the K + 1 nearest, when their distances all differ:
// the kept slots then hold exactly the K smallest, whatever the order of replacement, and the
// sort puts them in ascending order. False when two distances are equal (the slots decide).
bool DistinctNearest(const 卍格序列& seq, int K, const 卍Bool* marks, std::vector<int32_t>& index,
                     std::vector<float>& dist) {
  std::vector<Found> nearest;
  seq.Smallest(K + 1, marks, nearest);
  for (size_t i = 1; i < nearest.size(); ++i)
    if (!(nearest[i - 1].first < nearest[i].first)) return false;
  const size_t m = std::min(nearest.size(), static_cast<size_t>(K));
  index.resize(m);
  dist.resize(m);
  for (size_t i = 0; i < m; ++i) {
    dist[i] = nearest[i].first;
    index[i] = nearest[i].second;
  }
  return true;
}

}  // namespace

int ξ最短(const 卍点格& grid, const 卍Vector& R, float c, 卍距离结果* result, const 卍Bool* marks) {
  卍格序列 seq(grid, R, c);
  CapNearest(seq, marks);
  return NearestOver(
      R, seq, [&grid](int k) { return grid.At(k); }, [&grid](int k) { return grid.Given(k); },
      nullptr, c, result, marks);
}

int ξ最短重试(const 卍点格& grid, const 卍Vector& R, 卍寻找参数& p) {
  return NearestRetry(p, [&](float c, 卍距离结果* result, const 卍Bool* marks) {
    return ξ最短(grid, R, c, result, marks);
  });
}

int i最近K点(const 卍点格& grid, int K, const 卍Vector& R, std::vector<int32_t>& index,
             std::vector<float>& dist, float c, bool sort, const 卍Bool* marks,
             const std::vector<int32_t>* selfList, float A, float B, std::vector<int32_t>* nearList,
             std::vector<int32_t>* farList, int* printsLeft) {
  const int n = grid.Count();
  auto at = [&grid](int k) { return grid.At(k); };
  int ownPrints = kBoxRejectLines;
  if (!printsLeft) printsLeft = &ownPrints;
  if (A > 0 && nearList) {
    // The near lists take every admitted candidate, near or not.
    卍全部候选 all{n};
    return KNearestOver(K, R, all, at, nullptr, index, dist, c, sort, marks, selfList, A, B,
                        nearList, farList, n, printsLeft);
  }
  // The scan meets every candidate once, in order, and prints the box lines as it goes.
  if (K >= 2) PrintBoxRejections(grid, R, c, marks, n, printsLeft);
  卍格序列 seq(grid, R, c);
  if (K == 1) CapNearest(seq, marks);
  if (K >= 2 && K <= kFastK && sort && grid.AllFinite() && Finite(R) &&
      DistinctNearest(seq, K, marks, index, dist))
    return static_cast<int>(index.size());
  int quiet = 0;
  return KNearestOver(K, R, seq, at, nullptr, index, dist, c, sort, marks, selfList, A, B, nearList,
                      farList, n, &quiet);
}

int i框内点(const 卍点格& grid, float c, const 卍Vector& R, std::vector<int32_t>& index,
            std::vector<float>* dist, int max, const 卍Bool* marks, int* printsLeft) {
  const int n = grid.Count();
  if (max < 0) max = iBoxAutoMax(n);
  卍格序列 seq(grid, R, c);
  int quiet = 0;
  const int found = BoxOver(
      c, R, seq, [&grid](int k) { return grid.At(k); }, nullptr, index, dist, max, marks, n,
      &quiet);
  int ownPrints = kBoxRejectLines;
  if (!printsLeft) printsLeft = &ownPrints;
  // The scan stops at the candidate that fills the list.
  const int stop = found < max ? n : (found > 0 ? index.back() : 0);
  PrintBoxRejections(grid, R, c, marks, stop, printsLeft);
  return found;
}

void PrintBoxRejections(const 卍点格& grid, const 卍Vector& R, float c, const 卍Bool* marks,
                        int stop, int* printsLeft) {
  if (!(c > 0) || !printsLeft || *printsLeft <= 0) return;
  卍格序列 seq(grid, R, c, 卍格序列::kRejected);
  float d = 0.0f;
  for (int k = seq.First(kInf); k >= 0 && k<stop&& * printsLeft> 0; k = seq.Next(k, kInf))
    bΔ排除点(k, c, R, nullptr, grid.At(k), marks, d, printsLeft);
}

}  // namespace 算法
