#include "foundation/算法/KTR算法格.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>

#include "foundation/parallel/parallel.h"

#if defined(__SSE2__) || defined(_M_X64)
#include <emmintrin.h>
#define SL_NEAR_LANES 1
#endif

namespace 算法 {

namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
// Relative and absolute slack of the bounds: a single-precision distance is within a few units
// in the last place (6e-8 each) of the exact one, far inside 1e-6.
constexpr double kSlack = 1e-6;
constexpr double kTiny = 1e-37;
// The fast K-nearest path keeps K + 1 candidates in a sorted list.
constexpr int kFastK = 32;
// The largest nodes of the spatial tree that get a frame of their own.
constexpr int kFramedSlots = 512;

bool Finite(const 卍Vector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Candidate k at distance d, ordered by distance, then index.
using Found = std::pair<float, int>;

}  // namespace

void 卍点格::BuildTree(Tree& tree) const {
  const int leafCount = (tree.slots + tree.leaf - 1) / tree.leaf;
  tree.leaves = 1;
  while (tree.leaves < leafCount) tree.leaves *= 2;
  tree.nodes.assign(static_cast<size_t>(2 * tree.leaves),
                    Box{{kInf, kInf, kInf}, {-kInf, -kInf, -kInf}, true});
  for (int l = 0; l < leafCount; ++l) {
    Box& b = tree.nodes[static_cast<size_t>(tree.leaves + l)];
    b.empty = false;
    bool infinite = false;
    for (int s = l * tree.leaf; s < std::min(tree.slots, (l + 1) * tree.leaf); ++s) {
      const 卍Vector& p = P_[static_cast<size_t>(tree.At(s))];
      if (!Finite(p)) {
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
  for (int i = tree.leaves - 1; i >= 1; --i) {
    const Box& l = tree.nodes[static_cast<size_t>(2 * i)];
    const Box& r = tree.nodes[static_cast<size_t>(2 * i + 1)];
    Box& b = tree.nodes[static_cast<size_t>(i)];
    b.empty = l.empty && r.empty;
    for (int a = 0; a < 3; ++a) {
      b.lo[a] = std::min(l.lo[a], r.lo[a]);
      b.hi[a] = std::max(l.hi[a], r.hi[a]);
    }
  }
}

void 卍点格::BuildCells(Tree& tree) {
  // A child's region is its parent's, bounded on the parent's longest side (the axis its split
  // took) by the sibling's box: the sibling's candidates lie at or beyond it, and the candidates
  // outside the parent at or beyond the parent's region.
  tree.cells.assign(tree.nodes.size(), Tree::Cell{{-kInf, -kInf, -kInf}, {kInf, kInf, kInf}});
  for (int i = 1; i < tree.leaves; ++i) {
    const Box& b = tree.nodes[static_cast<size_t>(i)];
    const Box& l = tree.nodes[static_cast<size_t>(2 * i)];
    const Box& r = tree.nodes[static_cast<size_t>(2 * i + 1)];
    const Tree::Cell& cell = tree.cells[static_cast<size_t>(i)];
    Tree::Cell& left = tree.cells[static_cast<size_t>(2 * i)];
    Tree::Cell& right = tree.cells[static_cast<size_t>(2 * i + 1)];
    left = right = cell;
    int axis = 0;
    for (int x = 1; x < 3; ++x)
      if (b.hi[x] - b.lo[x] > b.hi[axis] - b.lo[axis]) axis = x;
    if (!r.empty) left.hi[axis] = std::min(cell.hi[axis], r.lo[axis]);
    if (!l.empty) right.lo[axis] = std::max(cell.lo[axis], l.hi[axis]);
  }
}

void 卍点格::Build() {
  const int n = Count();
  ordered_.slots = n;
  BuildTree(ordered_);
  // The finite candidates as a k-d tree: every node's slots split at the middle, along the
  // longest side of their box (ties by index).
  // Candidates at one position measure alike: the tree holds the earliest, the others wait
  // beside it (a mesh with many coincident faces would otherwise put thousands of equal
  // distances before every search).
  std::vector<int>& of = spatial_.of;
  std::vector<int> repOf(static_cast<size_t>(n), -1);
  FindSame(repOf);
  of.clear();
  nonFinite_ = 0;
  for (int k = 0; k < n; ++k) {
    if (!Finite(P_[static_cast<size_t>(k)]))
      ++nonFinite_;
    else if (repOf[static_cast<size_t>(k)] < 0)
      of.push_back(k);
  }
  spatial_.slots = static_cast<int>(of.size());
  spatial_.leaves = 1;
  spatial_.leaf = kSpatialLeaf;
  while (spatial_.leaves * kSpatialLeaf < spatial_.slots) spatial_.leaves *= 2;
  Split(of, 1, 0, spatial_.leaves * kSpatialLeaf);
  BuildTree(spatial_);
  slotOf_.assign(static_cast<size_t>(n), -1);
  spatial_.at.resize(of.size());
  for (size_t s = 0; s < of.size(); ++s) {
    slotOf_[static_cast<size_t>(of[s])] = static_cast<int>(s);
    spatial_.at[s] = P_[static_cast<size_t>(of[s])];
  }
  const size_t leaf = static_cast<size_t>(spatial_.leaf);
  spatial_.lanes.assign(3 * leaf * ((of.size() + leaf - 1) / leaf),
                        std::numeric_limits<float>::quiet_NaN());
  for (size_t s = 0; s < of.size(); ++s)
    for (size_t a = 0; a < 3; ++a)
      spatial_.lanes[(s / leaf * 3 + a) * leaf + s % leaf] = spatial_.at[s][static_cast<int>(a)];
  BuildCells(spatial_);
  // The later candidates of each position, by slot, ascending (offsets, then the lists).
  spatial_.sameStart.assign(of.size() + 1, 0);
  for (int k = 0; k < n; ++k)
    if (const int r = repOf[static_cast<size_t>(k)]; r >= 0) {
      const int slot = slotOf_[static_cast<size_t>(r)];
      slotOf_[static_cast<size_t>(k)] = slot;
      ++spatial_.sameStart[static_cast<size_t>(slot) + 1];
    }
  for (size_t s = 0; s < of.size(); ++s) spatial_.sameStart[s + 1] += spatial_.sameStart[s];
  spatial_.same.assign(static_cast<size_t>(spatial_.sameStart.back()), 0);
  std::vector<int> fill(spatial_.sameStart.begin(), spatial_.sameStart.end() - 1);
  for (int k = 0; k < n; ++k)
    if (repOf[static_cast<size_t>(k)] >= 0)
      spatial_
          .same[static_cast<size_t>(fill[static_cast<size_t>(slotOf_[static_cast<size_t>(k)])]++)] =
          k;
}

namespace {

uint64_t PositionHash(const 卍Vector& p) {
  auto key = [](float v) {  // equal floats, equal keys (−0 as +0)
    return std::bit_cast<uint32_t>(v == 0.0f ? 0.0f : v);
  };
  const uint32_t kx = key(p.x), ky = key(p.y), kz = key(p.z);
  uint64_t h =
      (kx * 0x9E3779B97F4A7C15ull) ^ (ky * 0xC2B2AE3D27D4EB4Full) ^ (kz * 0x165667B19E3779F9ull);
  return h ^ (h >> 29);
}

// Above this many candidates the positions are looked up in groups side by side.
constexpr int kGroupedSame = 50000;
constexpr int kSameGroups = 64;
constexpr int kSamePiece = 4096;

}  // namespace

void 卍点格::FindSame(std::vector<int>& repOf) const {
  const int n = Count();
  // Candidate k into an open table of positions (−1: empty): the first candidate at a position
  // stays in it, and a later one at the same position takes it as its earliest.
  auto place = [&](int k, int* table, size_t cap) {
    const 卍Vector& p = P_[static_cast<size_t>(k)];
    for (size_t i = PositionHash(p) & (cap - 1);; i = (i + 1) & (cap - 1)) {
      const int r = table[i];
      if (r < 0) {
        table[i] = k;
        return;
      }
      const 卍Vector& q = P_[static_cast<size_t>(r)];
      if (q.x == p.x && q.y == p.y && q.z == p.z) {
        repOf[static_cast<size_t>(k)] = r;
        return;
      }
    }
  };
  auto capOf = [](size_t count) {
    size_t cap = 16;
    while (cap < 2 * count) cap *= 2;
    return cap;
  };
  if (n < kGroupedSame || sl::ThreadCount() == 1) {
    std::vector<int> table(capOf(static_cast<size_t>(n)), -1);
    for (int k = 0; k < n; ++k)
      if (Finite(P_[static_cast<size_t>(k)])) place(k, table.data(), table.size());
    return;
  }
  // The same in groups by the top bits of the position's hash (equal positions, one group), each
  // group's candidates in ascending order in a table of its own: the same earliest candidates.
  const int pieces = std::min(64, (n + kSamePiece - 1) / kSamePiece);
  auto pieceStart = [&](int c) { return static_cast<int>(static_cast<int64_t>(n) * c / pieces); };
  constexpr uint8_t kNone = 0xff;
  std::vector<uint8_t> groupOf(static_cast<size_t>(n));
  std::vector<int> at(static_cast<size_t>(pieces) * kSameGroups, 0);
  sl::ParallelFor(pieces, 1, [&](int64_t begin, int64_t end) {
    for (int c = static_cast<int>(begin); c < static_cast<int>(end); ++c)
      for (int k = pieceStart(c); k < pieceStart(c + 1); ++k) {
        const 卍Vector& p = P_[static_cast<size_t>(k)];
        const uint8_t g = Finite(p) ? static_cast<uint8_t>(PositionHash(p) >> 58) : kNone;
        groupOf[static_cast<size_t>(k)] = g;
        if (g != kNone) ++at[static_cast<size_t>(c) * kSameGroups + g];
      }
  });
  std::array<int, kSameGroups + 1> groupStart{};
  std::array<size_t, kSameGroups + 1> tableStart{};
  for (int g = 0, total = 0; g < kSameGroups; ++g) {
    groupStart[static_cast<size_t>(g)] = total;
    for (int c = 0; c < pieces; ++c) {
      int& slot = at[static_cast<size_t>(c) * kSameGroups + static_cast<size_t>(g)];
      const int count = slot;
      slot = total;
      total += count;
    }
    groupStart[static_cast<size_t>(g) + 1] = total;
    tableStart[static_cast<size_t>(g) + 1] =
        tableStart[static_cast<size_t>(g)] +
        capOf(static_cast<size_t>(total - groupStart[static_cast<size_t>(g)]));
  }
  std::vector<int> members(static_cast<size_t>(groupStart[kSameGroups]));
  sl::ParallelFor(pieces, 1, [&](int64_t begin, int64_t end) {
    for (int c = static_cast<int>(begin); c < static_cast<int>(end); ++c)
      for (int k = pieceStart(c); k < pieceStart(c + 1); ++k)
        if (const uint8_t g = groupOf[static_cast<size_t>(k)]; g != kNone)
          members[static_cast<size_t>(at[static_cast<size_t>(c) * kSameGroups + g]++)] = k;
  });
  std::vector<int> tables(tableStart[kSameGroups], -1);
  sl::ParallelFor(kSameGroups, 1, [&](int64_t begin, int64_t end) {
    for (size_t g = static_cast<size_t>(begin); g < static_cast<size_t>(end); ++g)
      for (int j = groupStart[g]; j < groupStart[g + 1]; ++j)
        place(members[static_cast<size_t>(j)], tables.data() + tableStart[g],
              tableStart[g + 1] - tableStart[g]);
  });
}

namespace {

// Eigenvectors of the symmetric 3 x 3 matrix a (cyclic Jacobi rotations) as the rows of v: an
// orthonormal frame whatever the matrix (degenerate or not).
void Eigenvectors(double a[3][3], double v[3][3]) {
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) v[i][j] = i == j ? 1.0 : 0.0;
  for (int sweep = 0; sweep < 12; ++sweep) {
    const double off = std::fabs(a[0][1]) + std::fabs(a[0][2]) + std::fabs(a[1][2]);
    const double diag = std::fabs(a[0][0]) + std::fabs(a[1][1]) + std::fabs(a[2][2]);
    if (!(off > 1e-15 * diag)) break;
    for (int p = 0; p < 2; ++p)
      for (int q = p + 1; q < 3; ++q) {
        if (a[p][q] == 0.0) continue;
        const double theta = (a[q][q] - a[p][p]) / (2.0 * a[p][q]);
        const double t =
            (theta >= 0 ? 1.0 : -1.0) / (std::fabs(theta) + std::sqrt(theta * theta + 1));
        const double c = 1.0 / std::sqrt(t * t + 1), s = t * c;
        for (int k = 0; k < 3; ++k) {  // a = J^T a J
          const double akp = a[k][p], akq = a[k][q];
          a[k][p] = c * akp - s * akq;
          a[k][q] = s * akp + c * akq;
        }
        for (int k = 0; k < 3; ++k) {
          const double apk = a[p][k], aqk = a[q][k];
          a[p][k] = c * apk - s * aqk;
          a[q][k] = s * apk + c * aqk;
        }
        for (int k = 0; k < 3; ++k) {  // rows of v: the axes
          const double vp = v[p][k], vq = v[q][k];
          v[p][k] = c * vp - s * vq;
          v[q][k] = s * vp + c * vq;
        }
      }
  }
}

}  // namespace

void 卍点格::BuildFrames(Tree& tree) const {
  tree.frames.assign(tree.nodes.size() / 2, FramePair{});
  // Every node's frame from its own points, side by side.
  sl::ParallelFor(2 * tree.leaves - 1, 64, [&](int64_t begin, int64_t end) {
    for (int64_t i = begin; i < end; ++i) {
      const int node = static_cast<int>(i) + 1;
      const Frame f = FrameOf(tree, node);
      FramePair& pair = tree.frames[static_cast<size_t>(node / 2)];
      const int side = node % 2;
      for (int a = 0; a < 3; ++a) {
        pair.origin[a][side] = f.origin[a];
        pair.lo[a][side] = f.lo[a];
        pair.hi[a][side] = f.hi[a];
        for (int b = 0; b < 3; ++b) pair.axis[a][b][side] = f.axis[a][b];
      }
      pair.reach[side] = f.reach;
      pair.valid[side] = f.valid;
    }
  });
}

卍点格::Frame 卍点格::FrameOf(const Tree& tree, int node) const {
  Frame f{};
  f.valid = false;
  if (tree.nodes[static_cast<size_t>(node)].empty) return f;
  int depth = 0;
  while ((node >> (depth + 1)) != 0) ++depth;
  const int width = (tree.leaves * tree.leaf) >> depth;
  // Above a few hundred points a node's box is mostly passed over whole or opened anyway.
  if (width > kFramedSlots) return f;
  const int first = (node - (1 << depth)) * width;
  const int last = std::min(tree.slots, first + width);
  if (first >= last) return f;
  double mean[3] = {0, 0, 0};
  for (int s = first; s < last; ++s)
    for (int a = 0; a < 3; ++a) mean[a] += tree.at[static_cast<size_t>(s)][a];
  for (double& m : mean) m /= static_cast<double>(last - first);
  double cov[3][3] = {};
  for (int s = first; s < last; ++s) {
    const 卍Vector& p = tree.at[static_cast<size_t>(s)];
    const double d[3] = {p.x - mean[0], p.y - mean[1], p.z - mean[2]};
    for (int i = 0; i < 3; ++i)
      for (int j = 0; j < 3; ++j) cov[i][j] += d[i] * d[j];
  }
  Eigenvectors(cov, f.axis);
  double reach = 0;
  for (int a = 0; a < 3; ++a) {
    f.origin[a] = mean[a];
    f.lo[a] = std::numeric_limits<double>::infinity();
    f.hi[a] = -std::numeric_limits<double>::infinity();
  }
  for (int s = first; s < last; ++s) {
    const 卍Vector& p = tree.at[static_cast<size_t>(s)];
    const double d[3] = {p.x - mean[0], p.y - mean[1], p.z - mean[2]};
    reach = std::max(reach, std::fabs(d[0]) + std::fabs(d[1]) + std::fabs(d[2]));
    for (int a = 0; a < 3; ++a) {
      const double l = f.axis[a][0] * d[0] + f.axis[a][1] * d[1] + f.axis[a][2] * d[2];
      f.lo[a] = std::min(f.lo[a], l);
      f.hi[a] = std::max(f.hi[a], l);
    }
  }
  f.reach = reach;
  bool finite = std::isfinite(f.reach);
  for (int a = 0; a < 3; ++a)
    finite = finite && std::isfinite(f.origin[a]) && std::isfinite(f.lo[a]) &&
             std::isfinite(f.hi[a]) && std::isfinite(f.axis[a][0]) && std::isfinite(f.axis[a][1]) &&
             std::isfinite(f.axis[a][2]);
  f.valid = finite;
  return f;
}

void 卍点格::Split(std::vector<int>& of, int node, int lo, int hi) const {
  // The candidates with their positions side by side, so that the partitions move whole
  // records instead of following indices.
  std::vector<Placed> items(of.size());
  for (size_t s = 0; s < of.size(); ++s) {
    const 卍Vector& p = P_[static_cast<size_t>(of[s])];
    items[s] = {{p.x, p.y, p.z}, of[s]};
  }
  SplitPlaced(items, node, lo, hi);
  for (size_t s = 0; s < of.size(); ++s) of[s] = items[s].k;
}

void 卍点格::SplitPlaced(std::vector<Placed>& items, int node, int lo, int hi) const {
  // Node by node, a level at a time: a node's candidates are only its parent's half, so the
  // nodes of one level split side by side, each exactly as a depth-first recursion would. Once
  // a level has a few nodes per thread, each task splits whole subtrees (every node from its
  // parent's half, as the level-by-level split gives it): one parallel loop for all the lower
  // levels instead of one per level.
  const int subtrees = 4 * sl::ThreadCount();
  int first = node, count = 1, width = hi - lo;
  for (; first < spatial_.leaves && count < subtrees; first *= 2, count *= 2, width /= 2) {
    sl::ParallelFor(count, 1, [&](int64_t begin, int64_t end) {
      for (int64_t i = begin; i < end; ++i) {
        const int at = lo + static_cast<int>(i) * width;
        SplitNode(items, first + static_cast<int>(i), at, at + width);
      }
    });
  }
  if (first >= spatial_.leaves) return;
  sl::ParallelFor(count, 1, [&](int64_t begin, int64_t end) {
    for (int64_t i = begin; i < end; ++i) {
      const int at = lo + static_cast<int>(i) * width;
      SplitSubtree(items, first + static_cast<int>(i), at, at + width);
    }
  });
}

void 卍点格::SplitSubtree(std::vector<Placed>& items, int node, int lo, int hi) const {
  if (node >= spatial_.leaves || std::min(hi, static_cast<int>(items.size())) - lo <= kSpatialLeaf)
    return;
  SplitNode(items, node, lo, hi);
  SplitSubtree(items, 2 * node, lo, (lo + hi) / 2);
  SplitSubtree(items, 2 * node + 1, (lo + hi) / 2, hi);
}

void 卍点格::SplitNode(std::vector<Placed>& items, int node, int lo, int hi) const {
  const int a = lo, b = std::min(hi, static_cast<int>(items.size()));
  if (b - a <= kSpatialLeaf || node >= spatial_.leaves) return;
  const int mid = (lo + hi) / 2;
  if (mid >= b) return;
  float low[3] = {kInf, kInf, kInf}, high[3] = {-kInf, -kInf, -kInf};
  for (int s = a; s < b; ++s)
    for (int x = 0; x < 3; ++x) {
      low[x] = std::min(low[x], items[static_cast<size_t>(s)].p[x]);
      high[x] = std::max(high[x], items[static_cast<size_t>(s)].p[x]);
    }
  int axis = 0;
  for (int x = 1; x < 3; ++x)
    if (high[x] - low[x] > high[axis] - low[axis]) axis = x;
  // The same order on each axis, with the axis fixed in the comparison.
  auto select = [&]<int kAxis>() {
    std::nth_element(items.begin() + a, items.begin() + mid, items.begin() + b,
                     [](const Placed& i, const Placed& j) {
                       const float pi = i.p[kAxis], pj = j.p[kAxis];
                       return pi < pj || (pi == pj && i.k < j.k);
                     });
  };
  if (axis == 0)
    select.template operator()<0>();
  else if (axis == 1)
    select.template operator()<1>();
  else
    select.template operator()<2>();
}

卍格序列::卍格序列(const 卍点格& grid, const 卍Vector& R, float c, Mode mode)
    : grid_(grid),
      R_(R),
      Rd_{R.x, R.y, R.z},
      c_(c),
      mode_(mode),
      prune_(Finite(R)),
      outside_(c > 0 ? c * (1.0 + kSlack) + kTiny : std::numeric_limits<double>::infinity()) {}

double 卍格序列::LowerBoundSq(const 卍点格::Box& b) const {
  double s = 0.0;
  for (int a = 0; a < 3; ++a) {
    const double gap = std::max(static_cast<double>(b.lo[a]) - Rd_[a], Rd_[a] - b.hi[a]);
    if (gap > 0) s += gap * gap;
  }
  // Squares this small may underflow in single precision: no bound.
  if (s < 1e-36) return 0.0;
  return s * ((1.0 - kSlack) * (1.0 - kSlack));
}

inline double 卍格序列::NearSq(const 卍点格::Box& b) const {
  if (b.empty) return -1.0;
  double s = 0.0;
#pragma GCC unroll 3
  for (int a = 0; a < 3; ++a) {
    const double gap = std::max(static_cast<double>(b.lo[a]) - Rd_[a], Rd_[a] - b.hi[a]);
    if (gap > outside_) return -1.0;
    if (gap > 0) s += gap * gap;
  }
  if (s < 1e-36) return 0.0;
  return s * ((1.0 - kSlack) * (1.0 - kSlack));
}

namespace {

// Two doubles, one per node of a pair: the same operations as on one, on both at once.
using Two = double __attribute__((vector_size(16)));
using TwoBits = int64_t __attribute__((vector_size(16)));

Two Load(const double (&v)[2]) {
  Two t;
  std::memcpy(&t, v, sizeof t);
  return t;
}

Two Abs(Two v) { return reinterpret_cast<Two>(reinterpret_cast<TwoBits>(v) & 0x7fffffffffffffff); }

}  // namespace

inline void 卍格序列::FrameSq(const 卍点格::FramePair& f, double sq[2]) const {
  const Two d[3] = {Rd_[0] - Load(f.origin[0]), Rd_[1] - Load(f.origin[1]),
                    Rd_[2] - Load(f.origin[2])};
  const Two zero = {0.0, 0.0};
  Two s = zero;
#pragma GCC unroll 3
  for (int a = 0; a < 3; ++a) {
    const Two l = Load(f.axis[a][0]) * d[0] + Load(f.axis[a][1]) * d[1] + Load(f.axis[a][2]) * d[2];
    const Two below = Load(f.lo[a]) - l, above = l - Load(f.hi[a]);
    const Two gap = below < above ? above : below;
    s += gap > 0 ? gap * gap : zero;
  }
  // The products round by at most E = 1e-13 M (M = reach + |d|₁, for R as for the points), and
  // √s ≤ M: (√s − E)² ≥ s − 2 E M.
  const Two M = Load(f.reach) + Abs(d[0]) + Abs(d[1]) + Abs(d[2]);
  const Two rest = s - 2e-13 * M * M;
  const Two out = rest >= 1e-36 ? rest * ((1.0 - kSlack) * (1.0 - kSlack)) : zero;
  std::memcpy(sq, &out, sizeof out);
}

namespace {

// Whether a squared lower bound reaches the bound: every distance is then at least bound.
bool Reaches(double lowerSq, float bound) {
  return bound <= 0 || lowerSq >= static_cast<double>(bound) * bound;
}

}  // namespace

bool 卍格序列::Skip(const 卍点格::Tree& tree, int node, float bound) const {
  const 卍点格::Box& b = tree.nodes[static_cast<size_t>(node)];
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
  return bound != kInf && Reaches(LowerBoundSq(b), bound);
}

int 卍格序列::From(int node, float bound) const {
  const 卍点格::Tree& tree = grid_.Ordered();
  const int leaves = tree.leaves;
  for (;;) {
    if (!Skip(tree, node, bound)) {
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
  return From(grid_.Ordered().leaves + j / 卍点格::kLeaf, bound);
}

template <卍格序列::Bounds kBounds, class Beyond>
inline void 卍格序列::ChildrenSq(int p, Beyond& beyond, double sq[2]) const {
  const 卍点格::Tree& tree = grid_.Spatial();
  const 卍点格::Box* boxes = tree.nodes.data() + 2 * static_cast<size_t>(p);
  if constexpr (kBounds == kBoxes) {
    sq[0] = NearSq(boxes[0]);
    sq[1] = NearSq(boxes[1]);
  } else {
    // The box's bound, tightened by the node's frame when the box alone does not drop it.
    const 卍点格::FramePair& f = tree.frames[static_cast<size_t>(p)];
    double frame[2] = {0.0, 0.0};
    if (f.valid[0] || f.valid[1]) FrameSq(f, frame);
    for (int side = 0; side < 2; ++side) {
      if (kBounds == kFramesAlone && f.valid[side]) {
        sq[side] = frame[side];
        continue;
      }
      const double box = NearSq(boxes[side]);
      sq[side] = box < 0 || !f.valid[side] || beyond(box) ? box : std::max(box, frame[side]);
    }
  }
}

template <class Beyond, class Leaf, class Reach>
void 卍格序列::Walk(int hint, bool framed, Beyond&& beyond, Leaf&& leaf, Reach&& reach) const {
  if (!framed || grid_.Spatial().frames.empty()) return WalkWith<kBoxes>(hint, beyond, leaf, reach);
  if (c_ > 0) return WalkWith<kFramedBoxes>(hint, beyond, leaf, reach);
  WalkWith<kFramesAlone>(hint, beyond, leaf, reach);
}

inline bool 卍格序列::Inside(int node, double r) const {
  const 卍点格::Tree::Cell& cell = grid_.Spatial().cells[static_cast<size_t>(node)];
  bool inside = true;
#pragma GCC unroll 3
  for (int a = 0; a < 3; ++a) inside = inside && Rd_[a] - cell.lo[a] > r && cell.hi[a] - Rd_[a] > r;
  return inside;
}

template <卍格序列::Bounds kBounds, class Beyond, class Leaf, class Reach>
void 卍格序列::WalkWith(int hint, Beyond& beyond, Leaf& leaf, Reach& reach) const {
  const 卍点格::Tree& tree = grid_.Spatial();
  // Depth first, the nearer child first, passing over the nodes beyond(lower bound) drops.
  // At most two entries per level wait on the stack.
  struct Waiting {
    double lowerSq;
    int node;
  };
  Waiting stack[2 * 32 + 2];
  int top = 0;
  auto descend = [&](int start) {
    double pair[2];
    ChildrenSq<kBounds>(start / 2, beyond, pair);
    const double startSq = pair[start % 2];
    if (startSq < 0) return;
    stack[top++] = {startSq, start};
    while (top > 0) {
      --top;
      const int node = stack[top].node;
      if (beyond(stack[top].lowerSq)) continue;
      if (node < tree.leaves) {
        double sq[2];
        ChildrenSq<kBounds>(node, beyond, sq);
        // The farther child waits below the nearer (the left one first at equal bounds).
        const int farther = sq[0] <= sq[1] ? 1 : 0;
        if (sq[farther] >= 0 && !beyond(sq[farther]))
          stack[top++] = {sq[farther], 2 * node + farther};
        if (sq[1 - farther] >= 0 && !beyond(sq[1 - farther]))
          stack[top++] = {sq[1 - farther], 2 * node + 1 - farther};
        continue;
      }
      const int first = (node - tree.leaves) * tree.leaf;
      leaf(first, std::min(tree.slots, first + tree.leaf));
    }
  };
  // From the hint's leaf upwards, the subtrees beside the path: the whole tree, the near part
  // first, until the reach lies inside the region of the subtree searched.
  const int slot = hint >= 0 && hint < grid_.Count() ? grid_.SpatialSlot(hint) : -1;
  if (slot < 0) return descend(1);
  int node = tree.leaves + slot / tree.leaf;
  if constexpr (kBounds == kFramesAlone) {
    // Without a check box the hint's leaf, which holds the hint, is never dropped before a
    // candidate is found: it is visited without its bound.
    const int first = (node - tree.leaves) * tree.leaf;
    leaf(first, std::min(tree.slots, first + tree.leaf));
  } else {
    descend(node);
  }
  for (; node > 1 && !Inside(node, reach()); node >>= 1) descend(node ^ 1);
}

namespace {

// The next float above v >= 0 (infinity stays).
float Up(float v) { return v < kInf ? std::bit_cast<float>(std::bit_cast<uint32_t>(v) + 1) : v; }

// A bound of the sums of squares whose single-precision root rounds to d or below: they lie
// below the square of the float after d (the sum rounded up).
float LimitOf(float d) {
  const double above = Up(d);
  return Up(static_cast<float>(above * above));
}

#ifdef SL_NEAR_LANES
// The sums of squares of the differences to R of count candidates (x[i], y[i], z[i]), four at a
// time by the scans' operations in their order, into sums (room for count rounded up to four);
// with box, a candidate the box test of half-size c rejects gives not a number. The position
// arrays have room for a multiple of four, not a number past count. Gives the least sum (not a
// number is passed over; infinity for none).
float SumsOfSquares(const float* x, const float* y, const float* z, int count, const 卍Vector& R,
                    float c, bool box, float* sums) {
  const __m128 rx = _mm_set1_ps(R.x), ry = _mm_set1_ps(R.y), rz = _mm_set1_ps(R.z);
  const __m128 half = _mm_set1_ps(c), sign = _mm_set1_ps(-0.0f);
  const __m128 nan = _mm_set1_ps(std::numeric_limits<float>::quiet_NaN());
  __m128 least = _mm_set1_ps(kInf);
  for (int i = 0; i < count; i += 4) {
    const __m128 dx = _mm_sub_ps(_mm_loadu_ps(x + i), rx);
    const __m128 dy = _mm_sub_ps(_mm_loadu_ps(y + i), ry);
    const __m128 dz = _mm_sub_ps(_mm_loadu_ps(z + i), rz);
    __m128 sq = _mm_add_ps(_mm_add_ps(_mm_mul_ps(dx, dx), _mm_mul_ps(dy, dy)), _mm_mul_ps(dz, dz));
    if (box) {
      const __m128 out = _mm_or_ps(_mm_or_ps(_mm_cmpgt_ps(_mm_andnot_ps(sign, dx), half),
                                             _mm_cmpgt_ps(_mm_andnot_ps(sign, dy), half)),
                                   _mm_cmpgt_ps(_mm_andnot_ps(sign, dz), half));
      sq = _mm_or_ps(_mm_andnot_ps(out, sq), _mm_and_ps(out, nan));
    }
    _mm_store_ps(sums + i, sq);
    least = _mm_min_ps(sq, least);  // not a number leaves least as it is
  }
  least = _mm_min_ps(least, _mm_shuffle_ps(least, least, _MM_SHUFFLE(1, 0, 3, 2)));
  least = _mm_min_ps(least, _mm_shuffle_ps(least, least, _MM_SHUFFLE(2, 3, 0, 1)));
  return _mm_cvtss_f32(least);
}
#else
// The box test and distance of the scans without the exclusion step: false when the box
// rejects P or its distance is not a number.
bool Measure(float c, const 卍Vector& P, const 卍Vector& R, float& d) {
  if (c > 0 && BoxRejectQuiet(c, P, R)) return false;
  d = Length(P - R);
  return !std::isnan(d);
}
#endif

}  // namespace

namespace {

// A sorted list in room of fixed size that the K-nearest walk fills as it fills a vector: it
// never holds more than the m it is asked for, and the room has at least m entries.
class FixedFound {
 public:
  explicit FixedFound(std::span<Found> room) : room_(room) {}
  void clear() { n_ = 0; }
  size_t size() const { return n_; }
  Found& back() { return room_[n_ - 1]; }
  void pop_back() { --n_; }
  Found* begin() { return room_.data(); }
  Found* end() { return room_.data() + n_; }
  void insert(Found* at, const Found& f) {
    std::copy_backward(at, end(), end() + 1);
    *at = f;
    ++n_;
  }

 private:
  std::span<Found> room_;
  size_t n_ = 0;
};

}  // namespace

void 卍格序列::Smallest(int m, const 卍Bool* marks, std::vector<Found>& out, int hint,
                        int after) const {
  SmallestInto(m, marks, out, hint, after);
}

void 卍格序列::Smallest(int m, const 卍Bool* marks, std::span<Found> out, int& count, int hint,
                        int after) const {
  FixedFound list(out.first(std::min(out.size(), static_cast<size_t>(std::max(m, 0)))));
  SmallestInto(static_cast<int>(std::min(out.size(), static_cast<size_t>(std::max(m, 0)))), marks,
               list, hint, after);
  count = static_cast<int>(list.size());
}

template <class Out>
void 卍格序列::SmallestInto(int m, const 卍Bool* marks, Out& out, int hint, int after) const {
  out.clear();
  if (!prune_ || m <= 0) return;
  const 卍点格::Tree& tree = grid_.Spatial();
  const bool box = c_ > 0;
  auto full = [&] { return static_cast<int>(out.size()) == m; };
  // A node is dropped once the m found are all nearer than anything in it (equal distances are
  // still visited, for the earlier index).
  auto beyond = [&](double lowerSq) {
    if (!full()) return false;
    const double worst = out.back().first;
    return lowerSq > worst * worst;
  };
  // A candidate farther than this from R on some axis measures farther than the m-th found (or
  // is rejected by the box), as in the nearest search; no limit while fewer are found.
  auto reach = [&] {
    const double r = full() ? out.back().first * (1.0 + 10 * kSlack) + 1e-18
                            : std::numeric_limits<double>::infinity();
    return box ? std::min(r, outside_) : r;
  };
  // The candidates of slot s, all at distance d from R, in ascending order: once one is not
  // kept, no later one is.
  auto offer = [&](int s, float d) {
    const int* more = tree.same.data() + tree.sameStart[static_cast<size_t>(s)];
    const int* end = tree.same.data() + tree.sameStart[static_cast<size_t>(s) + 1];
    for (int k = tree.At(s);; k = *more++) {
      if (k > after && !(marks && (*marks)[k] == 1)) {
        const Found f{d, k};
        if (full()) {
          if (!(f < out.back())) break;
          out.pop_back();
        }
        out.insert(std::upper_bound(out.begin(), out.end(), f), f);
      }
      if (more == end) break;
    }
  };
#ifdef SL_NEAR_LANES
  // Four at a time: the sums of squares of the leaf's slots (a candidate the box rejects as not
  // a number), then the distance and the slot's candidates only where the sum may root to the
  // m-th distance found or below.
  auto visit = [&](int first, int last) {
    const int count = last - first;
    const float* x = tree.lanes.data() + 3 * static_cast<size_t>(first);
    alignas(16) float sums[卍点格::kSpatialLeaf];
    SumsOfSquares(x, x + tree.leaf, x + 2 * tree.leaf, count, R_, c_, box, sums);
    float limit = full() ? LimitOf(out.back().first) : kInf;
    for (int i = 0; i < count; i += 4) {
      int lanes = _mm_movemask_ps(_mm_cmple_ps(_mm_load_ps(sums + i), _mm_set1_ps(limit)));
      for (; lanes != 0; lanes &= lanes - 1) {
        const int at = i + std::countr_zero(static_cast<unsigned>(lanes));
        if (at >= count) break;
        if (!(sums[at] <= limit)) continue;  // the list has filled or moved since
        offer(first + at, std::sqrt(sums[at]));
        if (full()) limit = LimitOf(out.back().first);
      }
    }
  };
#else
  auto visit = [&](int first, int last) {
    for (int s = first; s < last; ++s) {
      const 卍Vector& P = tree.at[static_cast<size_t>(s)];
      // A candidate certainly farther than the m found is not measured.
      double sq = 0.0;
      for (int a = 0; a < 3; ++a) sq += (P[a] - Rd_[a]) * (P[a] - Rd_[a]);
      if (beyond(sq * ((1.0 - kSlack) * (1.0 - kSlack)))) continue;
      float d = 0.0f;
      if (Measure(c_, P, R_, d)) offer(s, d);
    }
  };
#endif
  Walk(hint, false, beyond, visit, reach);
}

namespace {

// The nearest of count candidates to R as the scans measure them (the box test of half-size c
// on the differences when box, then the single-precision length with the same operations in
// the same order; not a number never wins), ties to the earlier index: the candidates' positions
// x[i], y[i], z[i], indices k[i], into best and bestD (best −1: none found yet). The position
// arrays have room for a multiple of four, not a number past count.
void NearestAmong(const float* x, const float* y, const float* z, const int* k, int count,
                  const 卍Vector& R, float c, bool box, int& best, float& bestD) {
#ifdef SL_NEAR_LANES
  // Four at a time, by the sums of squares (SumsOfSquares, LimitOf): first the sums and their
  // least; then only the sums up to the limit of the least and of the distance found are rooted
  // and compared one by one.
  constexpr int kRoom = 64;
  alignas(16) float sums[kRoom];
  for (int from = 0; from < count; from += kRoom) {
    const int n = std::min(kRoom, count - from);
    const float least = SumsOfSquares(x + from, y + from, z + from, n, R, c, box, sums);
    float limit = LimitOf(std::sqrt(least));
    if (best >= 0) limit = std::min(limit, LimitOf(bestD));
    if (least > limit) continue;  // none of them reaches the one found
    const __m128 bar = _mm_set1_ps(limit);
    for (int i = 0; i < n; i += 4) {
      int lanes = _mm_movemask_ps(_mm_cmple_ps(_mm_load_ps(sums + i), bar));
      for (; lanes != 0; lanes &= lanes - 1) {
        const int lane = std::countr_zero(static_cast<unsigned>(lanes));
        if (i + lane >= n) break;
        const int at = k[from + i + lane];
        const float dk = std::sqrt(sums[i + lane]);
        if (best < 0 || dk < bestD || (dk == bestD && at < best)) {
          best = at;
          bestD = dk;
        }
      }
    }
  }
#else
  for (int i = 0; i < count; ++i) {
    const 卍Vector P{x[i], y[i], z[i]};
    if (box && BoxRejectQuiet(c, P, R)) continue;
    const float d = Length(P - R);
    if (std::isnan(d)) continue;
    if (best < 0 || d < bestD || (d == bestD && k[i] < best)) {
      best = k[i];
      bestD = d;
    }
  }
#endif
}

}  // namespace

int 卍格序列::Nearest(const 卍Bool* marks, int hint, float& dist) const {
  int best = -1;
  float bestD = 0.0f;
  dist = bestD;
  if (!prune_) return best;
  const 卍点格::Tree& tree = grid_.Spatial();
  const bool box = c_ > 0;
  double far = std::numeric_limits<double>::infinity();
  // A node is dropped once the candidate found is nearer than anything in it (equal distances
  // are still visited, for the earlier index).
  auto beyond = [&](double lowerSq) {
    return best >= 0 && lowerSq > static_cast<double>(bestD) * bestD;
  };
  // A candidate that lies farther from R than this on some axis measures farther than the one
  // found, or is rejected by the box: the single-precision difference on that axis alone
  // (above 1e-18, so its square does not underflow) rounds to within a few parts in 1e8.
  auto reach = [&] {
    const double r =
        best >= 0 ? bestD * (1.0 + 10 * kSlack) + 1e-18 : std::numeric_limits<double>::infinity();
    return box ? std::min(r, outside_) : r;
  };
  if (!marks) {
    auto visit = [&](int first, int last) {
      const float* x = tree.lanes.data() + 3 * static_cast<size_t>(first);
      NearestAmong(x, x + tree.leaf, x + 2 * tree.leaf, tree.of.data() + first, last - first, R_,
                   c_, box, best, bestD);
    };
    Walk(hint, true, beyond, visit, reach);
    dist = bestD;
    return best;
  }
  auto visit = [&](int first, int last) {
    for (int s = first; s < last; ++s) {
      const 卍Vector& P = tree.at[static_cast<size_t>(s)];
      // A candidate certainly farther than the one found is not measured: the square of its
      // distance, from the same differences, is exact to a few parts in 1e8.
      if (best >= 0) {
        const double dx = P.x - R_.x, dy = P.y - R_.y, dz = P.z - R_.z;
        if (dx * dx + dy * dy + dz * dz > far) continue;
      }
      // The earliest unmarked candidate at the slot's position.
      int k = tree.At(s);
      if ((*marks)[k] == 1) {
        k = -1;
        for (int i = tree.sameStart[static_cast<size_t>(s)];
             i < tree.sameStart[static_cast<size_t>(s) + 1]; ++i)
          if ((*marks)[tree.same[static_cast<size_t>(i)]] != 1) {
            k = tree.same[static_cast<size_t>(i)];
            break;
          }
        if (k < 0) continue;
      }
      // The box test and distance of the scans (bΔ排除点).
      if (box && BoxRejectQuiet(c_, P, R_)) continue;
      const float d = Length(P - R_);
      if (std::isnan(d)) continue;
      if (best < 0 || d < bestD || (d == bestD && k < best)) {
        best = k;
        bestD = d;
        far = static_cast<double>(d) * d * (1.0 + 10 * kSlack);
      }
    }
  };
  Walk(hint, true, beyond, visit, reach);
  dist = bestD;
  return best;
}

bool KNearestFrom(std::span<const std::pair<float, int>> nearest, int K, bool ordered,
                  std::vector<int32_t>& index, std::vector<float>& dist) {
  const size_t m = std::min(nearest.size(), static_cast<size_t>(K));
  for (size_t i = ordered ? 1 : m; i < nearest.size(); ++i)
    if (!(nearest[i - 1].first < nearest[i].first)) return false;
  index.resize(m);
  dist.resize(m);
  for (size_t i = 0; i < m; ++i) {
    dist[i] = nearest[i].first;
    index[i] = nearest[i].second;
  }
  return true;
}

namespace {

// KNearestFrom over the K + 1 nearest of the sequence's reference point.
bool FromNearest(const 卍格序列& seq, int K, const 卍Bool* marks, int hint, bool ordered,
                 std::vector<int32_t>& index, std::vector<float>& dist) {
  // The usual few nearest in room on the stack; many in a list of their own.
  constexpr int kRoom = 32;
  if (K + 1 <= kRoom) {
    Found room[kRoom];
    int count = 0;
    seq.Smallest(K + 1, marks, std::span<Found>(room, kRoom), count, hint);
    return KNearestFrom(std::span<const Found>(room, static_cast<size_t>(count)), K, ordered, index,
                        dist);
  }
  std::vector<Found> nearest;
  nearest.reserve(static_cast<size_t>(K) + 1);  // one allocation, not one per doubling
  seq.Smallest(K + 1, marks, nearest, hint);
  return KNearestFrom(nearest, K, ordered, index, dist);
}

// Whether the K-nearest search may be answered from the nearest candidates.
bool Answerable(const 卍点格& grid, int K, const 卍Vector& R) {
  return K >= 2 && K <= kFastK && grid.AllFinite() && Finite(R);
}

}  // namespace

int ξ最短(const 卍点格& grid, const 卍Vector& R, float c, 卍距离结果* result, const 卍Bool* marks,
          int hint) {
  卍格序列 seq(grid, R, c);
  auto at = [&grid](int k) { return grid.At(k); };
  auto given = [&grid](int k) { return grid.Given(k); };
  if (!Finite(R)) return NearestOver(R, seq, at, given, nullptr, c, result, marks);
  // The nearest finite candidate (the earliest of equal ones) is the only one the scan can
  // settle on: the others are farther, come later at the same distance, or measure as infinity
  // or not a number, which never compare below the scan's start.
  float d = 0.0f;
  const int k = seq.Nearest(marks, hint, d);
  卍候选列表 only{&k, k >= 0 ? 1 : 0};
  return NearestOver(R, only, at, given, nullptr, c, result, marks);
}

int ξ最短重试(const 卍点格& grid, const 卍Vector& R, 卍寻找参数& p, int hint) {
  const float c = p.checkDistance;
  if (c > 0 && p.bRetry && Finite(R)) {
    // One walk without the box finds the nearest candidate k of all. When k lies in the box,
    // it is the nearest in the box too (the box search's answer, no retry). When it lies
    // farther than any point of the box can (√3 c, with rounding), the box holds no candidate
    // and the retry gives k. Otherwise the box is searched as the scan does.
    const 卍Bool* marks = p.LB排除.bInit ? &p.LB排除 : nullptr;
    卍距离结果* result = p.bResult ? &p.result : nullptr;
    float d = 0.0f;
    const int k = 卍格序列(grid, R, -1.0f).Nearest(marks, hint, d);
    if (k >= 0 && d < 1000000.0f) {
      auto at = [&grid](int i) { return grid.At(i); };
      auto given = [&grid](int i) { return grid.Given(i); };
      卍候选列表 only{&k, 1};
      if (!BoxRejectQuiet(c, grid.At(k), R))
        return NearestOver(R, only, at, given, nullptr, c, result, marks);
      if (static_cast<double>(d) > static_cast<double>(c) * (std::sqrt(3.0) * (1.0 + kSlack)))
        return NearestOver(R, only, at, given, nullptr, -1.0f, result, marks);
      const int inBox = ξ最短(grid, R, c, result, marks, k);
      return inBox >= 0 ? inBox : NearestOver(R, only, at, given, nullptr, -1.0f, result, marks);
    }
  }
  return NearestRetry(p, [&](float c, 卍距离结果* result, const 卍Bool* marks) {
    return ξ最短(grid, R, c, result, marks, hint);
  });
}

int i最近K点(const 卍点格& grid, int K, const 卍Vector& R, std::vector<int32_t>& index,
             std::vector<float>& dist, float c, bool sort, const 卍Bool* marks,
             const std::vector<int32_t>* selfList, float A, float B, std::vector<int32_t>* nearList,
             std::vector<int32_t>* farList, int* printsLeft, int hint) {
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
  int quiet = 0;
  if (K == 1 && Finite(R)) {
    float d = 0.0f;
    const int k = seq.Nearest(marks, hint, d);
    卍候选列表 only{&k, k >= 0 ? 1 : 0};
    return KNearestOver(K, R, only, at, nullptr, index, dist, c, sort, marks, selfList, A, B,
                        nearList, farList, n, &quiet);
  }
  if (sort && Answerable(grid, K, R) && FromNearest(seq, K, marks, hint, true, index, dist))
    return static_cast<int>(index.size());
  return KNearestOver(K, R, seq, at, nullptr, index, dist, c, sort, marks, selfList, A, B, nearList,
                      farList, n, &quiet);
}

int i最近K点集(const 卍点格& grid, int K, const 卍Vector& R, std::vector<int32_t>& index,
               std::vector<float>& dist, float c, const 卍Bool* marks, int* printsLeft, int hint) {
  int ownPrints = kBoxRejectLines;
  if (!printsLeft) printsLeft = &ownPrints;
  if (K >= 2) PrintBoxRejections(grid, R, c, marks, grid.Count(), printsLeft);
  卍格序列 seq(grid, R, c);
  int quiet = 0;
  if (Answerable(grid, K, R)) {
    if (FromNearest(seq, K, marks, hint, false, index, dist)) return static_cast<int>(index.size());
    // Equal distances at the border of the K: the ordered answer is not to be had from the
    // nearest either, the slots decide.
    auto at = [&grid](int k) { return grid.At(k); };
    return KNearestOver(K, R, seq, at, nullptr, index, dist, c, true, marks, nullptr, 0.0f, 0.0f,
                        nullptr, nullptr, grid.Count(), &quiet);
  }
  return i最近K点(grid, K, R, index, dist, c, true, marks, nullptr, 0.0f, 0.0f, nullptr, nullptr,
                  &quiet, hint);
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
