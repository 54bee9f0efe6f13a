// Spatial index for the near-point searches of 算法卍.h: the nearest point, the K nearest points
// and the box collection over a fixed list of candidate positions, many queries per pass, with
// exactly the results, distances, tie rules and console lines of the scans.
//
// The index holds two trees of bounding boxes. The first is over the candidates in list order:
// leaf l holds candidates [8 l, 8 l + 8), every node the box of its leaves. A search walks the
// candidates in ascending index order, as the scan does, and passes over a whole subtree only
// when none of its candidates could change the search's state: every one lies outside the check
// box, or every distance is at least the bound the search gives (the largest kept distance of the
// K-nearest search). The bounds carry a margin for the rounding of the single-precision
// distance, so a candidate passed over never compares below the bound. The selection loops
// themselves are the scans' own (算法卍.h), so ties, slots and the order of equal distances come
// out as the scans leave them.
//
// The second is a k-d tree over the finite candidates, which finds the nearest ones first, by
// distance and then index. The nearest search settles on the first of them and runs the scan's
// loop over that one candidate; with the retry, one walk without the box mostly answers both
// stages (see ξ最短重试). Without marks it measures a leaf's candidates four at a time, by
// the scan's own operations, and it ends once every candidate that could still change its answer
// would lie inside the region of the subtree it has searched (Tree::cells): from the hint's leaf
// upwards, most searches stop a few levels above it. The sorted K-nearest search takes its answer
// straight from the K + 1 nearest when their distances all differ (the scan's kept slots then hold
// exactly the K nearest, in ascending order after its sort); where equal distances meet, the slots
// decide and the list-order walk runs. Box-rejection lines, which the scans print as they meet
// rejected candidates, are printed by a separate walk over the rejected candidates in the same
// order and under the same budget.
//
// A candidate with a coordinate that is not finite puts its leaf's box at infinity, so its leaf
// is always visited; a reference point that is not finite makes every search visit every
// candidate.
//
// Build the index once per pass over the positions as the searches measure them (the index
// moves them by the matrix itself, with the scans' TransformPoint) and drop it before the call
// returns: it copies the positions and does not follow later changes of the host data.
#pragma once
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "foundation/算法/算法卍.h"

namespace 算法 {

class 卍点格 {
 public:
  卍点格() = default;
  // Positions posOf(0 … n − 1), moved by M when given; an offset of a nearest-search result stays
  // R minus the unmoved position, as in the scans.
  template <class PosOf>
  卍点格(int n, PosOf&& posOf, const 卍M4* M = nullptr) {
    n = std::max(n, 0);
    P_.resize(static_cast<size_t>(n));
    if (M) given_.resize(static_cast<size_t>(n));
    for (int k = 0; k < n; ++k) {
      const 卍Vector v = posOf(k);
      P_[static_cast<size_t>(k)] = M ? TransformPoint(*M, v) : v;
      if (M) given_[static_cast<size_t>(k)] = v;
    }
    Build();
  }
  explicit 卍点格(const std::vector<卍Vector>& L, const 卍M4* M = nullptr)
      : 卍点格(
            static_cast<int>(L.size()), [&L](int k) { return L[static_cast<size_t>(k)]; }, M) {}

  // Gives the lower levels of the spatial tree their frames (see Frame), for a pass whose
  // nearest searches start well off the candidates' surface; without them the searches bound
  // the nodes by their boxes alone, with the same results.
  void AddFrames() { BuildFrames(spatial_); }

  int Count() const { return static_cast<int>(P_.size()); }
  // Candidate k as measured (moved) and as given.
  const 卍Vector& At(int k) const { return P_[static_cast<size_t>(k)]; }
  const 卍Vector& Given(int k) const {
    return given_.empty() ? P_[static_cast<size_t>(k)] : given_[static_cast<size_t>(k)];
  }
  // Whether every coordinate of every measured position is finite.
  bool AllFinite() const { return nonFinite_ == 0; }
  // The slot of candidate k in the spatial tree (of the earliest candidate at its position), −1
  // for a candidate that is not finite.
  int SpatialSlot(int k) const { return slotOf_[static_cast<size_t>(k)]; }

  struct Box {
    float lo[3], hi[3];
    bool empty;
  };
  static constexpr int kLeaf = 8;
  static constexpr int kSpatialLeaf = 32;
  // A tree of boxes over candidate slots, leaf slots per leaf (kLeaf in the list-order tree,
  // kSpatialLeaf in the spatial one). Nodes in heap order: 1 is the
  // root, node i has the children 2 i and 2 i + 1, the leaves are nodes leaves … 2 leaves − 1.
  // Slot s holds candidate s (the list-order tree) or candidate of[s] (the spatial tree).
  // A box in a frame of its own (the principal axes of its points): for points on a curved
  // surface far tighter than the axis-aligned box. axis rows are orthonormal; lo/hi are the
  // extents of axis · (p − origin); reach is the largest |p − origin|₁ (for the rounding).
  struct Frame {
    double origin[3], axis[3][3], lo[3], hi[3], reach;
    bool valid;
  };
  // The frames of two siblings (nodes 2 p and 2 p + 1) side by side, each value as [left, right],
  // so that a walk bounds both children of a node at once.
  struct alignas(16) FramePair {
    double origin[3][2], axis[3][3][2], lo[3][2], hi[3][2], reach[2];
    bool valid[2];
  };
  struct Tree {
    std::vector<Box> nodes;
    std::vector<FramePair> frames;  // the spatial tree's nodes in their own frames, by pair
    std::vector<int> of;
    std::vector<卍Vector> at;  // the spatial tree's positions by slot, for locality
    // The spatial tree's positions by leaf, as the nearest search reads them four at a time: per
    // leaf that holds any, its x, its y and its z coordinates, each leaf slots long (not a number
    // past the last slot).
    std::vector<float> lanes;
    // The region of each node of the spatial tree that no candidate outside the node enters: every
    // candidate of the spatial tree outside node i lies at or beyond cells[i].lo or .hi on some
    // axis (the bounds are the siblings' boxes along the path from the root; infinite where no
    // sibling bounds an axis). A search whose reach lies strictly inside the region of a node it
    // has searched is done.
    struct Cell {
      float lo[3], hi[3];
    };
    std::vector<Cell> cells;
    // The spatial tree holds each position once, as its earliest candidate; the later candidates
    // at the very same position (equal coordinates) of slot s, ascending, are
    // same[sameStart[s] … sameStart[s + 1]).
    std::vector<int> sameStart, same;
    int leaves = 1;
    int slots = 0;
    int leaf = kLeaf;
    int At(int s) const { return of.empty() ? s : of[static_cast<size_t>(s)]; }
  };
  // The candidates in list order, and the finite ones as a k-d tree (for the searches that look
  // for the nearest candidates first).
  const Tree& Ordered() const { return ordered_; }
  const Tree& Spatial() const { return spatial_; }

 private:
  void Build();
  void BuildTree(Tree& tree) const;
  // For each finite candidate at the position of an earlier one, the earliest (−1 for the
  // others).
  void FindSame(std::vector<int>& repOf) const;
  // A candidate and its position, as the k-d split moves them.
  struct Placed {
    float p[3];
    int k;
  };
  void Split(std::vector<int>& of, int node, int lo, int hi) const;
  void SplitPlaced(std::vector<Placed>& items, int node, int lo, int hi) const;
  void SplitNode(std::vector<Placed>& items, int node, int lo, int hi) const;
  void SplitSubtree(std::vector<Placed>& items, int node, int lo, int hi) const;
  void BuildFrames(Tree& tree) const;
  static void BuildCells(Tree& tree);
  Frame FrameOf(const Tree& tree, int node) const;
  std::vector<卍Vector> P_, given_;
  Tree ordered_, spatial_;
  std::vector<int> slotOf_;
  int nonFinite_ = 0;
};

// A candidate sequence (算法卍.h) over the index for one reference point R and check distance c.
// Mode kNearby passes over subtrees lying wholly outside the box or not below the bound; mode
// kRejected visits only subtrees that may hold a candidate the box rejects.
class 卍格序列 {
 public:
  enum Mode { kNearby, kRejected };
  卍格序列(const 卍点格& grid, const 卍Vector& R, float c, Mode mode = kNearby);
  int First(float bound) const { return From(1, bound); }
  int Next(int k, float bound) const;
  // The m admitted candidates nearest to R (by distance, then index), ascending, among those
  // with finite coordinates; distances that are not a number are left out. Empty when R is not
  // finite. The search starts beside the hint (a candidate likely to be near, say the previous
  // point's nearest, or −1); the hint changes only the work, never the result.
  // Candidates at or before index after are passed over, as if marked.
  void Smallest(int m, const 卍Bool* marks, std::vector<std::pair<float, int>>& out, int hint = -1,
                int after = -1) const;
  // The same into a list of fixed room (at least m entries), for searches that run once per
  // point and should not allocate: out holds the found ones, count says how many.
  void Smallest(int m, const 卍Bool* marks, std::span<std::pair<float, int>> out, int& count,
                int hint = -1, int after = -1) const;
  // Smallest(1, marks, …, hint) without the list: the candidate (−1 for none) and its distance.
  int Nearest(const 卍Bool* marks, int hint, float& dist) const;

 private:
  int From(int node, float bound) const;
  template <class Out>
  void SmallestInto(int m, const 卍Bool* marks, Out& out, int hint, int after) const;
  // The nearest-first walk over the spatial tree from the hint's leaf: leaf(first, last) gets the
  // slots of every leaf that beyond(lower bound of the square of its distances) keeps. With
  // framed, the bounds of the nodes' frames tighten the boxes' (worth it for reference points
  // well off the candidates' surface, as the nearest search's are).
  // reach() gives the largest distance from R at which a candidate may still change the search
  // (a box half-size or more away on an axis counts as beyond it, infinity for no limit): once it
  // lies inside the region of the subtree searched so far (Tree::cells), the walk ends.
  template <class Beyond, class Leaf, class Reach>
  void Walk(int hint, bool framed, Beyond&& beyond, Leaf&& leaf, Reach&& reach) const;
  // How Walk bounds a node: by its box; by its box, tightened by its frame; by its frame alone
  // where it has one (without a check box: the box's bound rarely adds to the frame's there).
  enum Bounds { kBoxes, kFramedBoxes, kFramesAlone };
  template <Bounds kBounds, class Beyond, class Leaf, class Reach>
  void WalkWith(int hint, Beyond& beyond, Leaf& leaf, Reach& reach) const;
  // Whether every point within r of R on every axis lies strictly inside the region of node.
  inline bool Inside(int node, double r) const;
  // The bounds of the children 2 p and 2 p + 1 of node p into sq, as Walk takes them.
  template <Bounds kBounds, class Beyond>
  inline void ChildrenSq(int p, Beyond& beyond, double sq[2]) const;
  bool Skip(const 卍点格::Tree& tree, int node, float bound) const;
  // A lower bound of the square of every distance the searches compute from R to a point of the
  // box.
  double LowerBoundSq(const 卍点格::Box& b) const;
  // LowerBoundSq of a box that may hold a candidate the box test admits, else −1 (the nearest-first
  // walk, with R finite).
  inline double NearSq(const 卍点格::Box& b) const;
  // LowerBoundSq of the points of both nodes of a pair from their frames (valid or not).
  inline void FrameSq(const 卍点格::FramePair& f, double sq[2]) const;
  const 卍点格& grid_;
  卍Vector R_;
  double Rd_[3];
  float c_;
  Mode mode_;
  bool prune_;      // false when R is not finite: every candidate is visited
  double outside_;  // a gap beyond this puts a box outside the check box
};

// The searches of 算法卍.h / KTR算法stl.h over the index, with the same results and console
// lines as the scans over the same candidates (the index's matrix standing for M).
// The nearest and K-nearest searches take a hint as Smallest does.
int ξ最短(const 卍点格& grid, const 卍Vector& R, float c, 卍距离结果* result = nullptr,
          const 卍Bool* marks = nullptr, int hint = -1);
int ξ最短重试(const 卍点格& grid, const 卍Vector& R, 卍寻找参数& p, int hint = -1);
int i最近K点(const 卍点格& grid, int K, const 卍Vector& R, std::vector<int32_t>& index,
             std::vector<float>& dist, float c, bool sort, const 卍Bool* marks = nullptr,
             const std::vector<int32_t>* selfList = nullptr, float A = 0.0f, float B = 0.0f,
             std::vector<int32_t>* nearList = nullptr, std::vector<int32_t>* farList = nullptr,
             int* printsLeft = nullptr, int hint = -1);
// The sorted K-nearest search for a caller that uses only which candidates were found: the same
// candidates, distances and console lines as the scan, in an order that may differ where equal
// distances meet (ascending by distance, then index, when they are answered from the nearest).
int i最近K点集(const 卍点格& grid, int K, const 卍Vector& R, std::vector<int32_t>& index,
               std::vector<float>& dist, float c, const 卍Bool* marks = nullptr,
               int* printsLeft = nullptr, int hint = -1);
int i框内点(const 卍点格& grid, float c, const 卍Vector& R, std::vector<int32_t>& index,
            std::vector<float>* dist, int max, const 卍Bool* marks = nullptr,
            int* printsLeft = nullptr);

// The sorted K-nearest answer from the K + 1 nearest admitted candidates (ascending by distance,
// then index; fewer when fewer were admitted). When the K-th and the (K + 1)-th distance differ,
// the scan's kept slots hold exactly the first K, whatever the order of replacement (it always
// keeps the K smallest distances); when besides all K differ, its sort puts them in this order.
// False when the slots decide: equal distances at the border of the K, or (ordered) anywhere
// among them. Unordered, only which candidates were found is the scan's.
bool KNearestFrom(std::span<const std::pair<float, int>> nearest, int K, bool ordered,
                  std::vector<int32_t>& index, std::vector<float>& dist);

// The box-rejection lines that a K-nearest scan for R would print (its candidates below stop),
// printed while *printsLeft is above 0 and counted down. A caller that runs its searches quietly
// (a zero budget) on worker threads replays them with this in strand order afterwards.
void PrintBoxRejections(const 卍点格& grid, const 卍Vector& R, float c, const 卍Bool* marks,
                        int stop, int* printsLeft);

}  // namespace 算法
