// Nearest scalp faces, thinning of near strands, the selection exports and the face flip check.
#include "hair/距离.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "foundation/KTR_define.h"
#include "foundation/parallel/parallel.h"
#include "foundation/string/KTR_string.h"
#include "foundation/算法/KTR算法格.h"
#include "hair/凷.h"
#include "hair/权重.h"
#include "host/属性/BL_属性.h"
#include "host/粒子/BL_粒子卍.h"

namespace {

// The number of strands of the active list that a step over `count` strands may touch.
size_t StrandsToVisit(const std::vector<卍毛>* strands, int32_t count) {
  if (!strands || count <= 0) return 0;
  return std::min(strands->size(), static_cast<size_t>(count));
}

// --- nearest scalp face -----------------------------------------------------------------------

// Strands per chunk of the parallel nearest-face pass.
constexpr int64_t kStrandGrain = 16;

// Face centres, normals and vertex-face lists of the scalp cache, computed again when asked or
// when they are not current.
void 集头皮面(卍Mesh& scalp, bool rebuild) {
  const bool stale =
      !scalp.b已集面点 || static_cast<int>(scalp.faces.size()) != scalp.Arrays().totpoly;
  if (!rebuild && scalp.centresDone && !scalp.faces.empty() && !stale) return;
  if (rebuild || stale) scalp.b已集面点 = false;
  scalp.centresDone = scalp.normalsDone = false;
  scalp.ComputeFaceCentres(true, true);
  if (!scalp.faces.empty()) scalp.BuildVertexFaces();
}

// Side directions and root face of one strand; false when a point found no face. Each search
// starts beside the face found last; the first one beside the previous strand's root face
// (hint, which then becomes this strand's: neighbouring strands have neighbouring roots, while
// their tips may lie anywhere). Where a search starts changes only how soon it ends.
bool 集毛侧向(卍毛& s, const 算法::卍点格& centres, const std::vector<MeshFace>& faces,
              卍寻找参数& search, int& hint) {
  const sl::Slice<卍Vector>& points = s.points;
  const size_t n = std::min(points.size(), s.pointSides.size());
  int last = hint;
  for (size_t k = 1; k < n; ++k) {
    const int f = 算法::ξ最短重试(centres, points[k], search, last);
    last = f;
    if (k == 1) hint = f;
    if (f < 0) return false;
    卍Vector side = Cross(faces[static_cast<size_t>(f)].normal, points[k] - points[k - 1]);
    Normalize(side);
    s.pointSides[k] = side;
    if (k == 1) s.nearFace = f;
  }
  s.pointSides[0] = s.pointSides[1];
  return true;
}

// --- thinning ---------------------------------------------------------------------------------

// Spacing of the roots from the distances between consecutive roots among the first four (the
// three distances of four roots; the ones that exist for fewer).
float f根间距(const std::vector<卍Vector>& roots) {
  const size_t pairs = std::min<size_t>(3, roots.size() - 1);
  float sum = 0.0f;
  for (size_t i = 0; i < pairs; ++i) sum += Length(roots[i] - roots[i + 1]);
  return sum / static_cast<float>(pairs);
}

// Neighbour count for threshold D and spacing s: trunc(2 + (D / s)²), at most the candidate
// count (a larger K finds exactly the same neighbours).
int32_t i邻数(float D, float s, size_t candidates) {
  const float q = D / s;
  const double K = 2.0 + static_cast<double>(q * q);
  if (!(K < static_cast<double>(candidates))) return static_cast<int32_t>(candidates);
  return static_cast<int32_t>(K);
}

// Near strands found ahead of the greedy thinning pass, on worker threads: for every strand the
// K + 1 roots nearest to its root among the later strands (by distance, then index). The pass's
// own search for kept strand j sees the later strands and the strands it left out before j (the
// earlier kept ones are excluded). When no left-out strand is as near as the K + 1 found ahead,
// the search's K + 1 nearest are those, and unless their K-th and (K + 1)-th distance are equal
// its K near strands are the first K of them; otherwise the pass searches itself.
class 预找近毛 {
 public:
  预找近毛(const 算法::卍点格& grid, const std::vector<卍Vector>& roots, const 卍Bool& pointless,
           int32_t K, float check)
      : roots_(roots), K_(K), check_(check) {
    const size_t m = roots.size();
    if (K < 2 || K > kAheadMaxK || !grid.AllFinite()) return;
    const size_t stride = static_cast<size_t>(K) + 1;
    found_.resize(m * stride);
    count_.assign(m, -1);
    sl::ParallelFor(static_cast<int64_t>(m), kAheadGrain, [&](int64_t begin, int64_t end) {
      std::vector<std::pair<float, int>> near;
      for (int64_t j = begin; j < end; ++j) {
        if (pointless[static_cast<int32_t>(j)]) continue;
        const int hint = near.empty() ? -1 : near[0].second;
        算法::卍格序列(grid, roots[static_cast<size_t>(j)], check)
            .Smallest(K + 1, &pointless, near, hint, static_cast<int>(j));
        std::copy(near.begin(), near.end(), found_.begin() + j * static_cast<int64_t>(stride));
        count_[static_cast<size_t>(j)] = static_cast<int>(near.size());
      }
    });
    // Cells of the left-out strands: about the typical reach of the K + 1 nearest.
    std::vector<float> reach;
    for (size_t j = 0; j < m; ++j)
      if (count_[j] == K + 1) reach.push_back(found_[j * stride + static_cast<size_t>(K)].first);
    if (reach.empty()) return;
    std::nth_element(reach.begin(), reach.begin() + static_cast<int64_t>(reach.size() / 2),
                     reach.end());
    cell_ = static_cast<double>(reach[reach.size() / 2]);
    if (!std::isfinite(cell_)) cell_ = 0.0;  // no cell size from distances beyond a float
    for (const 卍Vector& r : roots)
      for (int a = 0; a < 3; ++a)
        if (!(std::fabs(r[a] / cell_) < 1e12)) cell_ = 0.0;  // cells could not be numbered
    if (cell_ > 0) nextLeftOut_.assign(m, -1);
  }

  // The near strands of kept strand j as its own search would find them (which strands, with
  // their distances), or false when the pass must search.
  bool Take(int32_t j, std::vector<int32_t>& index, std::vector<float>& dist) {
    if (!(cell_ > 0)) return false;
    const int q = count_[static_cast<size_t>(j)];
    if (q < 0) return false;
    const auto* ahead = &found_[static_cast<size_t>(j) * (static_cast<size_t>(K_) + 1)];
    near_.assign(ahead, ahead + q);
    // The left-out strands that come before the last of the K + 1 (all in the box when fewer
    // were found ahead) join them.
    if (leftOut_ > 0) {
      if (q < K_ + 1 && !(check_ > 0)) return false;
      const size_t found = near_.size();
      if (!AddLeftOut(j, q == K_ + 1 ? near_.back().first : -1.0f, near_)) return false;
      if (near_.size() > found) {
        std::sort(near_.begin(), near_.end());
        if (near_.size() > static_cast<size_t>(K_) + 1) near_.resize(static_cast<size_t>(K_) + 1);
      }
    }
    return 算法::KNearestFrom(near_, K_, false, index, dist);
  }

  // For every strand j and each strand l found ahead of it, test(j, l) (the pass's own question
  // of the pair), on worker threads; Below(j, l) then gives the answer back, −1 when l was not
  // found ahead of j.
  template <class Test>
  void TestPairs(Test&& test) {
    if (count_.empty()) return;
    const size_t stride = static_cast<size_t>(K_) + 1;
    below_.assign(count_.size() * stride, 0);
    sl::ParallelFor(static_cast<int64_t>(count_.size()), kAheadGrain,
                    [&](int64_t begin, int64_t end) {
                      for (auto j = static_cast<size_t>(begin); j < static_cast<size_t>(end); ++j)
                        for (size_t e = 0; e < static_cast<size_t>(std::max(count_[j], 0)); ++e)
                          below_[j * stride + e] =
                              test(static_cast<int32_t>(j), found_[j * stride + e].second) ? 1 : 0;
                    });
  }
  int Below(int32_t j, int32_t l) const {
    if (below_.empty()) return -1;
    const size_t stride = static_cast<size_t>(K_) + 1;
    const auto jj = static_cast<size_t>(j);
    for (size_t e = 0; e < static_cast<size_t>(std::max(count_[jj], 0)); ++e)
      if (found_[jj * stride + e].second == l) return below_[jj * stride + e];
    return -1;
  }

  // Strand j was left out: the searches of later strands see it.
  void LeftOut(int32_t j) {
    if (!(cell_ > 0)) return;
    if (2 * (used_ + 1) > cells_.size()) Grow();
    const 卍Vector& p = roots_[static_cast<size_t>(j)];
    const int64_t x = Cell(p.x), y = Cell(p.y), z = Cell(p.z);
    Cell3& c = cells_[Find(x, y, z)];
    if (!c.used) {
      c = Cell3{x, y, z, -1, true};
      ++used_;
    }
    nextLeftOut_[static_cast<size_t>(j)] = c.first;
    c.first = j;
    ++leftOut_;
  }

 private:
  static constexpr int32_t kAheadMaxK = 32;
  static constexpr int64_t kAheadGrain = 64;
  static constexpr int kMaxCellSpan = 6;

  // One slot of the cell table: a cell's coordinates and the last strand left out in it (the
  // others follow through nextLeftOut_); empty when !used.
  struct Cell3 {
    int64_t x, y, z;
    int32_t first;
    bool used;
  };

  int64_t Cell(double x) const { return static_cast<int64_t>(std::floor(x / cell_)); }
  // The cell of x, or false when x lies too far off (or is not a number) for cells to count it.
  bool CellOf(double x, int64_t& cell) const {
    const double q = std::floor(x / cell_);
    if (!(std::fabs(q) < 1e15)) return false;
    cell = static_cast<int64_t>(q);
    return true;
  }
  size_t Slot(int64_t x, int64_t y, int64_t z) const {
    uint64_t h = static_cast<uint64_t>(x) * 0x9E3779B97F4A7C15ull +
                 static_cast<uint64_t>(y) * 0xC2B2AE3D27D4EB4Full +
                 static_cast<uint64_t>(z) * 0x165667B19E3779F9ull;
    h = (h ^ (h >> 30)) * 0xBF58476D1CE4E5B9ull;
    h = (h ^ (h >> 27)) * 0x94D049BB133111EBull;
    return static_cast<size_t>(h ^ (h >> 31)) & (cells_.size() - 1);
  }

  // The slot of cell (x, y, z): its own, or the empty slot where it would go.
  size_t Find(int64_t x, int64_t y, int64_t z) const {
    size_t s = Slot(x, y, z);
    for (; cells_[s].used; s = (s + 1) & (cells_.size() - 1)) {
      const Cell3& e = cells_[s];
      if (e.x == x && e.y == y && e.z == z) break;
    }
    return s;
  }

  // Doubles the cell table (16 slots at first), keeping every cell with its list.
  void Grow() {
    std::vector<Cell3> old(std::max<size_t>(16, 2 * cells_.size()), Cell3{0, 0, 0, -1, false});
    old.swap(cells_);
    for (const Cell3& c : old)
      if (c.used) cells_[Find(c.x, c.y, c.z)] = c;
  }

  // Adds to near every left-out strand that j's search admits at most r from j's root (r < 0: at
  // any distance inside the check box). False when too many cells would have to be looked at.
  bool AddLeftOut(int32_t j, float r, std::vector<std::pair<float, int>>& near) const {
    const 卍Vector& R = roots_[static_cast<size_t>(j)];
    const double reach =
        (r >= 0 ? static_cast<double>(r) : static_cast<double>(check_)) * (1.0 + 1e-5) + 1e-30;
    int64_t lo[3], hi[3];
    for (int a = 0; a < 3; ++a) {
      // A reach of infinity (the nearest found lie farther apart than a float can say) spans
      // every cell.
      if (!CellOf(R[a] - reach, lo[a]) || !CellOf(R[a] + reach, hi[a])) return false;
      if (hi[a] - lo[a] > kMaxCellSpan) return false;
    }
    int quiet = 0;
    for (int64_t x = lo[0]; x <= hi[0]; ++x)
      for (int64_t y = lo[1]; y <= hi[1]; ++y)
        for (int64_t z = lo[2]; z <= hi[2]; ++z) {
          for (int32_t i = cells_[Find(x, y, z)].first; i >= 0;
               i = nextLeftOut_[static_cast<size_t>(i)]) {
            float d = 0.0f;
            if (i >= j ||
                bΔ排除点(i, check_, R, nullptr, roots_[static_cast<size_t>(i)], nullptr, d, &quiet))
              continue;
            if (r < 0 || d <= r) near.push_back({d, i});
          }
        }
    return true;
  }

  const std::vector<卍Vector>& roots_;
  int32_t K_;
  float check_;
  std::vector<std::pair<float, int>> found_;
  std::vector<int> count_;
  std::vector<uint8_t> below_;  // TestPairs' answers, beside found_
  double cell_ = 0.0;
  std::vector<Cell3> cells_;          // open-addressed table of the cells with left-out strands
  size_t used_ = 0;                   // its used slots
  std::vector<int32_t> nextLeftOut_;  // next strand left out in the same cell, -1 none
  std::vector<std::pair<float, int>> near_;  // scratch of Take
  int leftOut_ = 0;
};

// Clears the marks of strands that the protection group covers with a weight above 0.7, after
// the weight transfer into weightRemove when the group is named.
void 保护毛(卍头发& g, bool children, float check, size_t n) {
  IDProperty* settings = 毛发组(g.o发);
  if (!settings || !HasProp(属性名::sp权remove, &settings)) return;
  const char* group = StringProp(属性名::sp权remove, &settings, ΔTAG);
  if (group && *group) Δ权重到毛发(g, group, 2, children, check, k权remove);
  const 卍毛列& strands = *g.activeStrands();
  for (size_t m = 0; m < n; ++m)
    if (g.deleteMask[static_cast<int32_t>(m)] && strands[m].weightRemove > 0.7f)
      g.deleteMask[static_cast<int32_t>(m)] = 0;
}

// --- selection --------------------------------------------------------------------------------

// The first hair key of particle i, or null.
HairKey* 根键(ParticleSystem* psys, int32_t i) {
  const ParticleData* pd = 粒子(psys, i);
  return pd && i毛键数(*pd) > 0 ? pd->hair : nullptr;
}

// Edit point i of the particle edit data, or null (no edit data, or i outside its points).
PTCacheEditPoint* 编辑点(ParticleSystem* psys, int32_t i) {
  PTCacheEdit* edit = psys ? psys->edit : nullptr;
  if (!edit || !edit->points || i < 0 || i >= edit->totpoint) return nullptr;
  return &edit->points[i];
}

// Sets or clears bit 1 of key k of an edit point; indices outside its keys are passed over.
void 选键(PTCacheEditPoint& point, int32_t k, bool select) {
  if (!point.keys || k < 0 || k >= point.totkey) return;
  short& flag = point.keys[k].flag;
  flag = static_cast<short>(select ? (flag | 1) : (flag & ~1));
}

float f毛长(const ParticleData& pd) {
  const int32_t n = i毛键数(pd);
  float L = 0.0f;
  for (int32_t k = 1; k < n; ++k) L += Length(v毛键(pd, k) - v毛键(pd, k - 1));
  return L;
}

// Mean key spacing of a strand of length L over n keys; 0 for fewer than two keys.
float f键距(float L, int32_t n) { return n >= 2 ? L / static_cast<float>(n - 1) : 0.0f; }

// Selects the surplus keys of one strand whose key spacing is ratio times finer than the
// longest strand's.
void 选多余键(PTCacheEditPoint& point, int32_t n, float ratio) {
  for (int32_t v = 2; v <= 199; ++v) {
    if (!(static_cast<float>(v) < ratio && ratio < static_cast<float>(v + 1))) continue;
    int32_t kept = 0, last = -1;
    for (int32_t j = 0; j <= n - 2; ++j) {
      if (j % v != 0) {
        选键(point, j, true);
      } else {
        ++kept;
        last = j;
      }
    }
    if (n < 5) {
      选键(point, n - 2, false);
      选键(point, n - 3, false);
    } else if (last == n - 2) {
      选键(point, n - 2, true);
      --kept;
    } else if (last == n - 3 && ratio > 2.0f) {
      选键(point, n - 3, true);
      --kept;
    }
    if (kept < 2) 选键(point, n / 2, false);
    return;
  }
}

// --- face flip check --------------------------------------------------------------------------

// Whether most faces of a strand face away from the root face normal R (agree < disagree). Faces
// with fewer than four corners, or corners outside the vertex list, are not counted.
bool b毛面朝内(const 卍头发& g, const 卍毛& s, const 卍Vector& R) {
  int agree = 0, disagree = 0;
  const 卍网列& m = g.hairMesh;
  const int32_t verts = static_cast<int32_t>(m.verts.size());
  for (int32_t f : s.faceIds) {
    if (f < 0 || static_cast<size_t>(f) >= m.faceCount()) continue;
    if (m.FaceSize(static_cast<size_t>(f)) < 4) continue;
    const int32_t* face = m.corners.data() + m.FaceBegin(static_cast<size_t>(f));
    if (std::any_of(face, face + 4, [&](int32_t v) { return v < 0 || v >= verts; })) continue;
    auto at = [&](int c) { return m.verts[static_cast<size_t>(face[c])]; };
    const 卍Vector n = EdgeNormal(at(0), at(1), at(2), at(3));
    if (Dot(R, n) > 0) {
      ++agree;
    } else {
      ++disagree;
    }
  }
  return agree < disagree;
}

// Strips of fewer columns are listed by the flip check but never turned.
constexpr int32_t kTurnColumns = 3;

// Turns one strand round: reversed corners (and texture records) of its faces, centre vertices
// moved back across the bow.
void 翻转毛(卍头发& g, const 卍毛& s) {
  卍网列& m = g.hairMesh;
  const bool paired = m.uvs.size() == m.corners.size();
  for (int32_t f : s.faceIds) {
    if (f < 0 || static_cast<size_t>(f) >= m.faceCount()) continue;
    const auto begin = static_cast<ptrdiff_t>(m.FaceBegin(static_cast<size_t>(f)));
    const auto end = begin + m.FaceSize(static_cast<size_t>(f));
    std::reverse(m.corners.begin() + begin, m.corners.begin() + end);
    if (paired) std::reverse(m.uvs.begin() + begin, m.uvs.begin() + end);
  }
  const size_t samples = std::min(s.keyBows.size(), s.keyCentres.size());
  for (size_t k = 0; k < samples; ++k) {
    if (s.keyCentres[k].empty()) continue;
    const int32_t v = s.keyCentres[k][0];
    if (v < 0 || static_cast<size_t>(v) >= m.verts.size()) continue;
    m.verts[static_cast<size_t>(v)] += -2.0f * s.keyBows[k];
  }
}

// Whether the index was built over exactly these face centres (the same bits, in order).
bool SameCentres(const 算法::卍点格& index, const std::vector<MeshFace>& faces) {
  if (static_cast<size_t>(index.Count()) != faces.size()) return false;
  for (size_t f = 0; f < faces.size(); ++f)
    if (std::memcmp(&index.At(static_cast<int>(f)), &faces[f].centre, sizeof(卍Vector)) != 0)
      return false;
  return true;
}

}  // namespace

void Δ集最近头皮面(卍头发& groom, int32_t strandCount, float checkDistance, bool rebuild) {
  卍Mesh& scalp = groom.mesh头皮;
  集头皮面(scalp, rebuild);
  卍寻找参数 search;
  search.K = 1;
  search.checkDistance = checkDistance;
  search.bRetry = true;
  // No face is excluded: the searches run without marks (all-clear marks exclude nothing, and
  // each chunk would copy them).
  卍毛列* strands = groom.activeStrands();
  const size_t n = StrandsToVisit(strands, strandCount);
  const std::vector<MeshFace>& faces = scalp.faces;
  if (!groom.faceIndex || !SameCentres(*groom.faceIndex, faces)) {
    auto index = std::make_shared<算法::卍点格>(static_cast<int>(faces.size()), [&faces](int f) {
      return faces[static_cast<size_t>(f)].centre;
    });
    index->AddFrames();  // the key points rise off the scalp
    groom.faceIndex = std::move(index);
  }
  const 算法::卍点格& grid = *groom.faceIndex;
  // The strands searched get one side per point; the others keep theirs.
  if (strands)
    strands->Resize<&卍毛::pointSides>([&](size_t j) {
      const 卍毛& s = (*strands)[j];
      return j < n && s.points.size() > 1 ? s.points.size() : s.pointSides.size();
    });
  // Every strand writes only its own sides and face; the search prints nothing.
  sl::ParallelFor(static_cast<int64_t>(n), kStrandGrain, [&](int64_t begin, int64_t end) {
    卍寻找参数 local = search;
    int hint = -1;
    for (size_t j = static_cast<size_t>(begin); j < static_cast<size_t>(end); ++j) {
      卍毛& s = (*strands)[j];
      if (s.points.size() <= 1) continue;
      集毛侧向(s, grid, scalp.faces, local, hint);
    }
  });
}

float f删除检测距离(float longest, int32_t maxPoints, float D) {
  const float perPoint = maxPoints > 0 && longest > 0 ? longest / static_cast<float>(maxPoints) : 0;
  const float check = 5.0f * (perPoint + D);
  return std::isfinite(check) && check > 0 ? check : -1.0f;
}

// The running sum of the distances (none negative) never falls, so once sum / m is not below D
// the whole sum will not be either (nor when a distance is not a number): the rest is skipped.
bool b平均距离小于(std::span<const 卍Vector> a, std::span<const 卍Vector> b, size_t m, float D) {
  const float count = static_cast<float>(m);
  float sum = 0.0f;
  for (size_t i = 0; i < m; ++i) {
    sum += Length(a[i] - b[i]);
    if (!(sum / count < D)) return false;
  }
  return true;
}

卍Bool& LBΔ删除相近毛(卍头发& groom, bool children, int32_t n, float check, float D,
                      bool lookAhead) {
  n = std::max(n, 0);
  groom.deleteMask.ClearResize(n);
  卍毛列* strands = groom.activeStrands();
  const size_t m = StrandsToVisit(strands, n);
  卍Bool visited("LB排除点", static_cast<int32_t>(m), 0);
  if (m < 3 || !(D > 0)) return groom.deleteMask;
  std::vector<卍Vector> roots(m);
  for (size_t i = 0; i < m; ++i) {
    const sl::Slice<卍Vector>& points = (*strands)[i].points;
    if (points.empty()) {
      visited[static_cast<int32_t>(i)] = 1;  // a strand without points is nobody's neighbour
    } else {
      roots[i] = points[0];
    }
  }
  const float s = f根间距(roots);
  const int32_t K = i邻数(D, s, m);
  std::vector<int32_t> index;
  std::vector<float> dist;
  const 算法::卍点格 grid(roots);
  预找近毛 ahead(grid, roots, visited, lookAhead ? K : 0, check);
  // Whether kept strand j takes near strand l out: their mean distance over the points they
  // share is below D. Asked ahead, on worker threads, of the near strands found ahead.
  auto near = [&](int32_t jj, int32_t l) {
    const sl::Slice<卍Vector>& pj = (*strands)[static_cast<size_t>(jj)].points;
    const sl::Slice<卍Vector>& pl = (*strands)[static_cast<size_t>(l)].points;
    const size_t common =
        std::min<size_t>({static_cast<size_t>(std::max(0, std::min(groom.i毛点数(jj, children),
                                                                   groom.i毛点数(l, children)))),
                          pj.size(), pl.size()});
    return common > 0 && b平均距离小于(pj, pl, common, D);
  };
  ahead.TestPairs(near);
  // One search per kept strand: the whole pass prints the first box rejection only.
  int boxLines = kBoxRejectLines;
  for (size_t j = 0; j < m; ++j) {
    const int32_t jj = static_cast<int32_t>(j);
    if (groom.deleteMask[jj]) {
      ahead.LeftOut(jj);
      continue;
    }
    visited[jj] = 1;
    const sl::Slice<卍Vector>& pj = (*strands)[j].points;
    if (pj.empty()) continue;
    // Only which strands are near counts here, not their order.
    if (ahead.Take(jj, index, dist))
      算法::PrintBoxRejections(grid, roots[j], check, &visited, static_cast<int>(m), &boxLines);
    else
      算法::i最近K点集(grid, K, roots[j], index, dist, check, &visited, &boxLines,
                       index.empty() ? -1 : index[0]);
    for (int32_t l : index) {
      if (l < 0 || l == jj) continue;
      const int asked = ahead.Below(jj, l);
      if (asked >= 0 ? asked == 1 : near(jj, l)) groom.deleteMask[l] = 1;
    }
  }
  保护毛(groom, children, check, m);
  return groom.deleteMask;
}

namespace {

// The flip check over the strands that compare (all, or only those that can turn); 1 when one
// of them faces inwards.
uint8_t 翻转朝内毛(卍头发& groom, bool turnableOnly) {
  卍头发* g = &groom;
  卍毛列* strands = g->activeStrands();
  if (!strands) return 0;
  const std::vector<MeshFace>& scalpFaces = g->mesh头皮.faces;
  if (!g->mesh头皮.normalsDone) return 0;
  constexpr int64_t kFlipGrain = 512;  // strands per chunk (a few dozen faces each)
  // Every strand is tested on the faces as built (the tests only read), then the strands that
  // face inwards are turned round in strand order.
  std::vector<uint8_t> inwards(strands->size(), 0);
  sl::ParallelFor(
      static_cast<int64_t>(strands->size()), kFlipGrain, [&](int64_t begin, int64_t end) {
        for (auto i = static_cast<size_t>(begin); i < static_cast<size_t>(end); ++i) {
          const 卍毛& s = (*strands)[i];
          if (s.faceIds.empty() || s.nearFace < 0 ||
              static_cast<size_t>(s.nearFace) >= scalpFaces.size() ||
              (turnableOnly && s.columns < kTurnColumns))
            continue;
          inwards[i] = b毛面朝内(*g, s, scalpFaces[static_cast<size_t>(s.nearFace)].normal);
        }
      });
  uint8_t any = 0;
  for (size_t i = 0; i < strands->size(); ++i) {
    if (!inwards[i]) continue;
    any = 1;
    if ((*strands)[i].columns >= kTurnColumns) 翻转毛(*g, (*strands)[i]);
  }
  return any;
}

}  // namespace

uint8_t bΔ毛面是否要翻转(卍头发& groom) { return 翻转朝内毛(groom, false); }

void Δ翻转朝内毛(卍头发& groom) { 翻转朝内毛(groom, true); }

// --- exports ----------------------------------------------------------------------------------

SL_API void 凸集最近头皮面ξlast3(ParticleSystem* psys, Object* scalp, Object* hair,
                                 int32_t ignoredFaces, int32_t strandCount, int32_t faceSegFac,
                                 float checkDistance, sl_byte rebuild) {
  const char* name = __func__;
  SafeCallV(name, [&] {
    const char* scalpName = scalp ? ToAnsi(ConsoleName(scalp).c_str()) : "";
    print("『『『 %s ,o头皮=%s \n", name, scalpName ? scalpName : "");
    print("i忽略面数=\t%d\t ii毛=\t%d\t 冖检测距离=\t %f ,ip面毛段fac=%d\n", ignoredFaces,
          strandCount, static_cast<double>(checkDistance), faceSegFac);
    卍头发* g = 头发罒凷(psys, scalp, hair, false);
    sl::WorkerSession workers;
    if (g) Δ集最近头皮面(*g, strandCount, checkDistance, rebuild != 0);
  });
}

SL_API int32_t b凸L毛序L检测ξ面lastG是空0(ParticleSystem* psys) {
  return SafeCall(__func__, int32_t{1}, [&] {
    const 卍头发* g = ψ头发罒(psys);
    const 卍毛列* strands = g ? g->activeStrands() : nullptr;
    if (!strands || strands->empty()) return int32_t{1};
    return (*strands)[0].nearFace == -1 ? int32_t{1} : int32_t{0};
  });
}

SL_API void 凸选择相近毛(ParticleSystem* psys, void*, float distance) {
  const char* name = __func__;
  SafeCallV(name, [&] {
    print("『『『 %s\t   ,fp删除距离fac=%f\n", name, static_cast<double>(distance));
    // Without a positive distance nothing lies near anything (a box of size 0 or less would
    // admit every particle).
    if (!(distance > 0)) return;
    const int32_t n = i粒子数(psys);
    std::vector<卍Vector> roots(static_cast<size_t>(n));
    卍Bool selected("LB毛ξ排除寻找");
    卍Bool excluded("LB毛ξ排除寻找self");
    selected.ClearResize(n);
    excluded.ClearResize(n);
    for (int32_t i = 0; i < n; ++i) {
      if (const HairKey* key = 根键(psys, i)) {
        roots[static_cast<size_t>(i)] = AsVector(key->world_co);
      } else {
        excluded[i] = 1;  // a particle without hair keys has no root
      }
    }
    std::vector<int32_t> found;
    const 算法::卍点格 grid(roots);
    // One box collection per unselected particle: the whole pass prints the first rejection only.
    int boxLines = kBoxRejectLines;
    for (int32_t j = 0; j < n; ++j) {
      if (selected[j] || !根键(psys, j)) continue;
      excluded[j] = 1;
      算法::i框内点(grid, distance, roots[static_cast<size_t>(j)], found, nullptr, 20, &excluded,
                    &boxLines);
      excluded[j] = 0;
      for (int32_t a : found) {
        excluded[a] = 1;
        selected[a] = 1;
        HairKey* key = 根键(psys, a);
        key->editflag = static_cast<short>(key->editflag | 1);
      }
    }
  });
}

SL_API void 凸选择相近点(ParticleSystem* psys, Object* scalp, sl_byte longest) {
  SafeCallV(__func__, [&] {
    if (!头发罒凷(psys, scalp, nullptr, false)) return;
    print("头发.self->totpart=  %d  \n", psys->totpart);
    if (!psys->edit || !psys->edit->points) {
      print("★ psys->edit 二二 ψ0 (不在粒子编辑模式)\n");
      return;
    }
    const int32_t n = i粒子数(psys);
    std::vector<float> lengths(static_cast<size_t>(n));
    int32_t top = -1;
    for (int32_t i = 0; i < n; ++i) {
      const ParticleData& pd = *粒子(psys, i);
      if (HairKey* key = 根键(psys, i)) key->editflag = static_cast<short>(key->editflag | 1);
      lengths[static_cast<size_t>(i)] = f毛长(pd);
      if (top < 0 || lengths[static_cast<size_t>(i)] > lengths[static_cast<size_t>(top)]) top = i;
    }
    if (top < 0) return;
    const int32_t topKeys = i毛键数(*粒子(psys, top));
    if (longest) {
      if (PTCacheEditPoint* point = 编辑点(psys, top))
        for (int32_t k = 0; k < topKeys; ++k) 选键(*point, k, true);
      return;
    }
    const float a = f键距(lengths[static_cast<size_t>(top)], topKeys);
    for (int32_t i = 0; i < n; ++i) {
      const int32_t keys = i毛键数(*粒子(psys, i));
      const float spacing = f键距(lengths[static_cast<size_t>(i)], keys);
      if (HairKey* key = 根键(psys, i)) key->editflag = static_cast<short>(key->editflag & ~1);
      PTCacheEditPoint* point = 编辑点(psys, i);
      if (!point) continue;
      if (a > 0 && spacing > 0) 选多余键(*point, keys, a / spacing);
      point->flag = static_cast<short>(point->flag | 2);
    }
  });
}
