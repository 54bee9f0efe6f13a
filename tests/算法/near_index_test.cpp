// The spatial index against the scans: every search over the index must give the scan's count,
// indices in order, distance bits, result record and console lines, on random and adversarial
// candidate sets (regular grids with many equal distances, duplicates, points on the box
// boundary, every candidate excluded, one candidate, none, coordinates that are not finite, a
// matrix that moves the candidates).
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <optional>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "builders/capture.h"
#include "builders/threads_env.h"
#include "foundation/算法/KTR算法格.h"

namespace {

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();

enum class Shape { kRandom, kGrid, kDuplicates, kLine, kNonFinite, kClustered };

struct Set {
  std::vector<卍Vector> L;
  bool moved = false;
  卍M4 M;
};

Set MakeSet(Shape shape, int n, std::mt19937& rng) {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::uniform_int_distribution<int> g(-4, 4);
  Set s;
  for (int i = 0; i < n; ++i) {
    switch (shape) {
      case Shape::kRandom:
        s.L.push_back({u(rng), u(rng), u(rng)});
        break;
      case Shape::kGrid:  // many equal distances, shuffled or in grid order
        s.L.push_back({0.25f * static_cast<float>(g(rng)), 0.25f * static_cast<float>(g(rng)),
                       0.25f * static_cast<float>(g(rng) / 3)});
        break;
      case Shape::kDuplicates:
        if (i > 0 && rng() % 2)
          s.L.push_back(s.L[rng() % s.L.size()]);
        else
          s.L.push_back({u(rng), u(rng), 0});
        break;
      case Shape::kLine:  // in list order along x: the shape of a mesh row
        s.L.push_back({0.01f * static_cast<float>(i), 0.1f * static_cast<float>(i % 7), 0});
        break;
      case Shape::kNonFinite: {
        卍Vector v{u(rng), u(rng), u(rng)};
        const unsigned r = rng() % 10;
        if (r == 0) v.x = kNaN;
        if (r == 1) v.y = kInf;
        if (r == 2) v.z = -kInf;
        s.L.push_back(v);
        break;
      }
      case Shape::kClustered: {
        const float cx = static_cast<float>(i / 40) * 0.5f;
        s.L.push_back({cx + 0.01f * u(rng), 0.01f * u(rng), 0});
        break;
      }
    }
  }
  if (rng() % 3 == 0) {
    s.moved = true;
    s.M[0][0] = 2.0f;
    s.M[0][1] = 0.5f;
    s.M[1][1] = 1.5f;
    s.M[2][2] = -1.0f;
    s.M[3][0] = 0.25f;
    s.M[3][1] = -0.5f;
    s.M[3][2] = 3.0f;
  }
  return s;
}

// Reference points: on candidates (distance 0), between grid points, at a box's distance from a
// candidate (the boundary), random, and now and then not finite.
卍Vector MakeQuery(const Set& s, std::mt19937& rng, float c) {
  std::uniform_real_distribution<float> u(-1.5f, 1.5f);
  const unsigned r = rng() % 8;
  auto moved = [&](size_t k) { return s.moved ? TransformPoint(s.M, s.L[k]) : s.L[k]; };
  if (!s.L.empty() && r < 2) return moved(rng() % s.L.size());
  if (!s.L.empty() && r == 2 && c > 0) {
    卍Vector p = moved(rng() % s.L.size());
    p[static_cast<int>(rng() % 3)] += rng() % 2 ? c : -c;
    return p;
  }
  if (r == 3) return {0.125f * static_cast<float>(rng() % 9) - 0.5f, 0.125f, 0};
  if (r == 4 && rng() % 16 == 0) return {kNaN, 0, 0};
  if (r == 4 && rng() % 16 == 1) return {kInf, 0, 0};
  return {u(rng), u(rng), u(rng)};
}

std::vector<uint32_t> Bits(const std::vector<float>& v) {
  std::vector<uint32_t> b;
  for (float x : v) b.push_back(std::bit_cast<uint32_t>(x));
  return b;
}

uint32_t Bits(float x) { return std::bit_cast<uint32_t>(x); }

卍Bool MakeMarks(int n, std::mt19937& rng, int kind) {
  卍Bool m("marks");
  m.Init(n, kind != 2);  // kind 2: every candidate excluded
  if (kind == 1)
    for (int k = 0; k < n; ++k) m[k] = rng() % 3 == 0;
  return m;
}

const float kChecks[] = {-1.0f, 0.0f, 0.05f, 0.25f, 0.5f, 1.0f, 10.0f, kInf, kNaN};

struct Outcome {
  int count;
  std::vector<int32_t> index;
  std::vector<uint32_t> dist;
  bool operator==(const Outcome&) const = default;
};

struct Case {
  Shape shape;
  int n;
};

const Case kCases[] = {{Shape::kRandom, 0},       {Shape::kRandom, 1}, {Shape::kRandom, 7},
                       {Shape::kRandom, 300},     {Shape::kGrid, 400}, {Shape::kGrid, 60},
                       {Shape::kDuplicates, 200}, {Shape::kLine, 500}, {Shape::kNonFinite, 150},
                       {Shape::kClustered, 400}};

constexpr int kQueries = 600;

// The candidates of a case, their index, and queries over them.
struct Scene {
  Set s;
  int n;
  const 卍M4* M;
  算法::卍点格 grid;
  Scene(const Case& cs, std::mt19937& rng)
      : s(MakeSet(cs.shape, cs.n, rng)),
        n(static_cast<int>(s.L.size())),
        M(s.moved ? &s.M : nullptr),
        grid(s.L, M) {
    if (rng() % 2) grid.AddFrames();  // frames change only the work
  }
  卍Vector operator()(int k) const { return s.L[static_cast<size_t>(k)]; }
};

struct Query {
  卍Vector R;
  float c;
  int count;  // K, or the maximum of a box collection
  bool sort;
  卍Bool marks;
  int hint;  // any candidate, or none (-1, or outside the list): it changes only the work
};

std::vector<Query> MakeQueries(const Scene& sc, std::mt19937& rng, const std::vector<int>& counts) {
  std::vector<Query> qs;
  for (int q = 0; q < kQueries; ++q) {
    const float c = kChecks[rng() % std::size(kChecks)];
    qs.push_back({MakeQuery(sc.s, rng, c), c, counts[rng() % counts.size()], rng() % 4 != 0,
                  MakeMarks(sc.n, rng, static_cast<int>(rng() % 4 == 0 ? rng() % 3 : 0)),
                  static_cast<int>(rng() % static_cast<unsigned>(sc.n + 3)) - 1});
  }
  return qs;
}

// Runs the queries through the scan and through the index (each search(query, budget) fills
// an outcome) and expects the same outcomes, console text and budget left.
template <class Scan, class Indexed>
void ExpectSame(const Case& cs, std::vector<Query>& qs, int budget, Scan&& scan,
                Indexed&& indexed) {
  auto batch = [&](auto&& search, int& left) {
    std::vector<Outcome> out;
    StdoutCapture capture;
    for (Query& q : qs) {
      Outcome o;
      std::vector<float> d;
      o.count = search(q, o.index, d, budget > 0 ? &left : nullptr);
      o.dist = Bits(d);
      out.push_back(o);
    }
    return std::pair{out, capture.Take()};
  };
  int leftScan = budget, leftIndexed = budget;
  const auto [ref, refOut] = batch(scan, leftScan);
  const auto [got, gotOut] = batch(indexed, leftIndexed);
  for (size_t q = 0; q < qs.size(); ++q)
    ASSERT_EQ(ref[q], got[q]) << "shape " << static_cast<int>(cs.shape) << " n " << cs.n
                              << " query " << q << " count " << qs[q].count << " c " << qs[q].c;
  EXPECT_EQ(refOut, gotOut);
  EXPECT_EQ(leftScan, leftIndexed);
}

}  // namespace

TEST(NearIndex, KNearestMatchesTheScanInSlotsBitsAndLines) {
  std::mt19937 rng(7);
  for (const Case& cs : kCases) {
    const Scene sc(cs, rng);
    std::vector<Query> qs = MakeQueries(sc, rng, {0, 1, 2, 3, 4, 5, 8, 31, 32, 33, 40});
    // A shared budget over the batch as a pass gives it, and each search's own.
    for (int budget : {3, 0})
      ExpectSame(
          cs, qs, budget,
          [&](Query& x, std::vector<int32_t>& index, std::vector<float>& d, int* left) {
            return 算法::i最近K点(x.count, x.R, sc.n, sc, sc.M, index, d, x.c, x.sort, &x.marks,
                                  nullptr, -1, -1, nullptr, nullptr, left);
          },
          [&](Query& x, std::vector<int32_t>& index, std::vector<float>& d, int* left) {
            return 算法::i最近K点(sc.grid, x.count, x.R, index, d, x.c, x.sort, &x.marks, nullptr,
                                  -1, -1, nullptr, nullptr, left, x.hint);
          });
  }
}

TEST(NearIndex, KNearestAsASetFindsTheScansCandidates) {
  // The found candidates with their distances, by index.
  auto bySet = [](std::vector<int32_t>& index, std::vector<float>& d) {
    std::vector<std::pair<int32_t, float>> found;
    for (size_t i = 0; i < index.size(); ++i) found.push_back({index[i], d[i]});
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first < b.first; });
    for (size_t i = 0; i < found.size(); ++i) std::tie(index[i], d[i]) = found[i];
  };
  std::mt19937 rng(19);
  for (const Case& cs : kCases) {
    const Scene sc(cs, rng);
    std::vector<Query> qs = MakeQueries(sc, rng, {0, 1, 2, 3, 4, 6, 31, 32, 33});
    for (int budget : {2, 0})
      ExpectSame(
          cs, qs, budget,
          [&](Query& x, std::vector<int32_t>& index, std::vector<float>& d, int* left) {
            const int n = 算法::i最近K点(x.count, x.R, sc.n, sc, sc.M, index, d, x.c, true,
                                         &x.marks, nullptr, -1, -1, nullptr, nullptr, left);
            bySet(index, d);
            return n;
          },
          [&](Query& x, std::vector<int32_t>& index, std::vector<float>& d, int* left) {
            const int n =
                算法::i最近K点集(sc.grid, x.count, x.R, index, d, x.c, &x.marks, left, x.hint);
            bySet(index, d);
            return n;
          });
  }
}

TEST(NearIndex, BoxCollectionMatchesTheScanAndItsLines) {
  std::mt19937 rng(13);
  for (const Case& cs : kCases) {
    const Scene sc(cs, rng);
    std::vector<Query> qs = MakeQueries(sc, rng, {-1, 0, 1, 3, 20, sc.n});
    for (int budget : {5, 0})
      ExpectSame(
          cs, qs, budget,
          [&](Query& x, std::vector<int32_t>& index, std::vector<float>& d, int* left) {
            return 算法::i框内点(x.c, x.R, sc.n, sc, sc.M, index, &d, x.count, &x.marks, left);
          },
          [&](Query& x, std::vector<int32_t>& index, std::vector<float>& d, int* left) {
            return 算法::i框内点(sc.grid, x.c, x.R, index, &d, x.count, &x.marks, left);
          });
  }
}

TEST(NearIndex, NearestAndRetryMatchTheScanWithTheirResultRecord) {
  std::mt19937 rng(11);
  for (const Case& cs : kCases) {
    const Scene sc(cs, rng);
    for (Query& x : MakeQueries(sc, rng, {0})) {
      卍寻找参数 a, b;
      a.checkDistance = b.checkDistance = x.c;
      a.bRetry = b.bRetry = x.sort;
      a.bResult = b.bResult = true;
      a.matrix = sc.M;
      if (rng() % 3 == 0) a.LB排除 = b.LB排除 = x.marks;
      const int ref = 算法::ξ最短重试(x.R, sc.n, sc, a);
      ASSERT_EQ(ref, 算法::ξ最短重试(sc.grid, x.R, b, x.hint))
          << "shape " << static_cast<int>(cs.shape);
      EXPECT_EQ(Bits(a.result.distance), Bits(b.result.distance));
      for (int i = 0; i < 3; ++i) EXPECT_EQ(Bits(a.result.offset[i]), Bits(b.result.offset[i]));
    }
  }
}

// Key points rising from a regular grid of candidates (equal distances everywhere between grid
// points), each search starting beside the previous one's answer, as the nearest scalp faces
// run: the point leaves the box (the retry), passes the box's corner reach and comes back.
TEST(NearIndex, RetryAlongRisingPointsMatchesTheScan) {
  std::vector<卍Vector> L;
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 12; ++x)
      L.push_back({0.1f * static_cast<float>(x), 0.1f * static_cast<float>(y),
                   0.001f * static_cast<float>((x * y) % 3)});
  算法::卍点格 grid(L);
  grid.AddFrames();
  auto at = [&L](int k) { return L[static_cast<size_t>(k)]; };
  std::mt19937 rng(5);
  for (float c : {0.01f, 0.05f, 0.1f}) {
    for (int root = 0; root < 300; ++root) {
      // Roots on grid points, on midpoints between two or four of them, and anywhere.
      const float x = 0.05f * static_cast<float>(rng() % 24),
                  y = 0.05f * static_cast<float>(rng() % 24);
      卍寻找参数 a, b;
      a.checkDistance = b.checkDistance = c;
      a.bRetry = b.bRetry = true;
      a.bResult = b.bResult = true;
      if (root % 4 == 0) {
        a.LB排除 = MakeMarks(static_cast<int>(L.size()), rng, 1);
        b.LB排除 = a.LB排除;
      }
      int hint = -1;
      for (int k = 0; k < 40; ++k) {
        const 卍Vector R{x + 0.0005f * static_cast<float>(k), y,
                         0.005f * static_cast<float>(k < 20 ? k : 40 - k)};
        const int ref = 算法::ξ最短重试(R, static_cast<int>(L.size()), at, a);
        const int got = 算法::ξ最短重试(grid, R, b, hint);
        ASSERT_EQ(ref, got) << "c " << c << " root " << root << " key " << k;
        ASSERT_EQ(Bits(a.result.distance), Bits(b.result.distance));
        for (int i = 0; i < 3; ++i) ASSERT_EQ(Bits(a.result.offset[i]), Bits(b.result.offset[i]));
        hint = got;
      }
    }
  }
}

// Strands rising from a curved scalp (face centres of a dome, mirror-symmetric, so points on
// its axes lie at equal distances from two or four centres), as the nearest scalp faces search
// them: most points lie well off the surface, where the nodes' own frames prune far more than
// their boxes, and the frames cover only the lower levels of a tree this size.
TEST(NearIndex, RetryAlongStrandsOverADomeMatchesTheScan) {
  constexpr int kCells = 60;
  std::vector<卍Vector> L;
  for (int y = 0; y < kCells; ++y)
    for (int x = 0; x < kCells; ++x) {
      const float u = -0.5f + (static_cast<float>(x) + 0.5f) / kCells;
      const float v = -0.5f + (static_cast<float>(y) + 0.5f) / kCells;
      L.push_back({u, v, std::sqrt(1.0f - u * u - v * v)});
    }
  算法::卍点格 grid(L);
  grid.AddFrames();
  auto at = [&L](int k) { return L[static_cast<size_t>(k)]; };
  std::mt19937 rng(23);
  for (int strand = 0; strand < 160; ++strand) {
    // Roots on centres, on the mirror axes, between centres, and anywhere.
    float x = -0.45f + 0.9f * static_cast<float>(rng() % 1000) / 1000.0f;
    float y = -0.45f + 0.9f * static_cast<float>(rng() % 1000) / 1000.0f;
    if (strand % 4 == 0) x = 0.0f;
    if (strand % 8 == 1) y = 0.0f;
    if (strand % 8 == 2) x = L[static_cast<size_t>(rng() % L.size())].x;
    const float z = std::sqrt(1.0f - x * x - y * y);
    const float length = 0.2f + 0.1f * static_cast<float>(strand % 3);
    const float bend = strand % 4 == 0 ? 0.0f : 0.05f;
    卍寻找参数 a, b;
    a.checkDistance = b.checkDistance = 0.02f;
    a.bRetry = b.bRetry = true;
    a.bResult = b.bResult = true;
    int hint = -1;
    for (int k = 1; k < 20; ++k) {
      const float t = static_cast<float>(k) / 19.0f, d = length * t;
      const 卍Vector R{x + d * x + bend * t * t, y + d * y, z + d * z};
      const int ref = 算法::ξ最短重试(R, static_cast<int>(L.size()), at, a);
      const int got = 算法::ξ最短重试(grid, R, b, hint);
      ASSERT_EQ(ref, got) << "strand " << strand << " key " << k;
      ASSERT_EQ(Bits(a.result.distance), Bits(b.result.distance));
      hint = got;
    }
  }
}

TEST(NearIndex, NearListsTakeTheScan) {
  std::mt19937 rng(17);
  const Set s = MakeSet(Shape::kGrid, 200, rng);
  const 算法::卍点格 grid(s.L);
  auto pos = [&](int k) { return s.L[static_cast<size_t>(k)]; };
  const std::vector<int32_t> self = {3, 9, 27};
  for (int q = 0; q < 200; ++q) {
    const 卍Vector R = MakeQuery(s, rng, 0.5f);
    std::vector<int32_t> ia, ib, na, nb, fa, fb;
    std::vector<float> da, db;
    StdoutCapture out;
    算法::i最近K点(4, R, 200, pos, nullptr, ia, da, 0.1f, true, nullptr, &self, 0.5f, 0.3f, &na,
                   &fa);
    const std::string refOut = out.Take();
    StdoutCapture out2;
    算法::i最近K点(grid, 4, R, ib, db, 0.1f, true, nullptr, &self, 0.5f, 0.3f, &nb, &fb);
    EXPECT_EQ(refOut, out2.Take());
    EXPECT_EQ(ia, ib);
    EXPECT_EQ(Bits(da), Bits(db));
    EXPECT_EQ(na, nb);
    EXPECT_EQ(fa, fb);
  }
}

TEST(NearIndex, AnIndexOverPointsThatAreNotFiniteStillFindsTheFiniteOnes) {
  std::vector<卍Vector> L(64, 卍Vector{kNaN, kNaN, kNaN});
  L[40] = {1, 1, 1};
  L[50] = {kInf, 0, 0};
  const 算法::卍点格 grid(L);
  EXPECT_FALSE(grid.AllFinite());
  std::vector<int32_t> index;
  std::vector<float> dist;
  EXPECT_EQ(算法::ξ最短(grid, {1, 1, 0}, -1), 40);
  StdoutCapture out;
  // NaN candidates pass the box (no comparison rejects them) and fill the first slots.
  EXPECT_EQ(算法::i最近K点(grid, 2, {1, 1, 0}, index, dist, 5.0f, true), 2);
  EXPECT_EQ(index, (std::vector<int32_t>{1, 0}));
  EXPECT_EQ(out.Take(), "★ M[0]=inf , X=1.000000  ,距离=inf  ,冖检测距离=5.000000   ,ξΩ=50  \n");
}

// Candidates for trees several levels deep: points on curved and flat sheets, grids with many
// equal distances (in grid order), duplicates, points that are not finite, one candidate and
// none, at sizes where squares underflow or overflow in single precision.
enum Sheet { kDome, kGridSheet, kDuplicated, kSomeNotFinite, kScattered };
struct DeepTable {
  Sheet sheet;
  int n;
  float scale;
};
const DeepTable kDeepTable[] = {
    {kDome, 3000, 1.0f},          {kDome, 3000, 1e-20f},      {kDome, 2000, 3e18f},
    {kGridSheet, 2500, 1.0f},     {kGridSheet, 1600, 1e-21f}, {kDuplicated, 3000, 1.0f},
    {kSomeNotFinite, 2000, 1.0f}, {kScattered, 4000, 1.0f},   {kScattered, 1, 1.0f},
    {kScattered, 0, 1.0f},        {kScattered, 3000, 2e19f}};

std::vector<卍Vector> DeepSheet(const DeepTable& t, std::mt19937& rng) {
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  std::vector<卍Vector> L;
  const int side = std::max(1, static_cast<int>(std::sqrt(static_cast<double>(t.n))));
  for (int i = 0; i < t.n; ++i) {
    卍Vector p;
    switch (t.sheet) {
      case kDome: {
        const float x = 0.9f * u(rng) * 0.6f, y = 0.9f * u(rng) * 0.6f;
        p = {x, y, std::sqrt(1.0f - x * x - y * y)};
        break;
      }
      case kGridSheet:
        p = {0.02f * static_cast<float>(i % side), 0.02f * static_cast<float>(i / side), 0.0f};
        break;
      case kDuplicated:
        p = i > 0 && rng() % 3 == 0 ? L[rng() % L.size()] : 卍Vector{u(rng), u(rng), 0.0f};
        break;
      case kSomeNotFinite:
        p = {u(rng), u(rng), 0.1f * u(rng)};
        if (rng() % 50 == 0) p[static_cast<int>(rng() % 3)] = rng() % 2 ? kNaN : kInf;
        break;
      case kScattered:
        p = {u(rng), u(rng), u(rng)};
        break;
    }
    L.push_back(p * t.scale);
  }
  return L;
}

// The nearest search over trees several levels deep, four candidates at a time in the leaves and
// ending once its reach lies inside the region of the subtree searched: strands of points
// rising off (and running along) the deep sheets, each search starting beside the previous
// answer as the nearest scalp faces run, against the scan in index and result record.
TEST(NearIndex, NearestOverDeepTreesMatchesTheScan) {
  std::mt19937 rng(29);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (const DeepTable& t : kDeepTable) {
    const std::vector<卍Vector> L = DeepSheet(t, rng);
    算法::卍点格 grid(L);
    if (rng() % 4 != 0) grid.AddFrames();
    auto at = [&L](int k) { return L[static_cast<size_t>(k)]; };
    for (int strand = 0; strand < 150; ++strand) {
      // From a candidate, a midpoint between two, or anywhere; rising off the sheet or running
      // along it.
      卍Vector root{u(rng), u(rng), u(rng)};
      if (!L.empty() && strand % 3 != 2) root = L[rng() % L.size()] * (1.0f / t.scale);
      if (!L.empty() && strand % 3 == 1)
        root = (root + L[rng() % L.size()] * (1.0f / t.scale)) * 0.5f;
      if (strand % 11 == 0) root.z += 5.0f;  // far off the sheet
      const 卍Vector step{0.01f * u(rng), 0.01f * u(rng), strand % 2 ? 0.02f : 0.002f};
      const float c = std::array{-1.0f, 0.05f, 0.02f, 0.3f}[static_cast<size_t>(strand % 4)];
      卍寻找参数 a, b;
      a.checkDistance = b.checkDistance = c * t.scale;
      a.bRetry = b.bRetry = strand % 5 != 0;
      a.bResult = b.bResult = true;
      if (strand % 7 == 0) a.LB排除 = b.LB排除 = MakeMarks(static_cast<int>(L.size()), rng, 1);
      int hint = -1;
      for (int k = 0; k < 20; ++k) {
        const 卍Vector R = (root + step * static_cast<float>(k)) * t.scale;
        const int ref = 算法::ξ最短重试(R, static_cast<int>(L.size()), at, a);
        const int got = 算法::ξ最短重试(grid, R, b, hint);
        ASSERT_EQ(ref, got) << "sheet " << t.sheet << " n " << t.n << " scale " << t.scale
                            << " strand " << strand << " key " << k;
        ASSERT_EQ(Bits(a.result.distance), Bits(b.result.distance));
        for (int i = 0; i < 3; ++i) ASSERT_EQ(Bits(a.result.offset[i]), Bits(b.result.offset[i]));
        hint = got;
      }
    }
  }
}

// The K-nearest searches over the deep sheets, ending once the m-th distance's reach lies inside
// the region searched and measuring the leaves four at a time: the m nearest as the straightforward
// form finds them (every admitted candidate after the given index, by distance, then index), and
// the sorted and unsorted searches and the set search against the scan, with its lines. Strands
// of reference points as the weight transfer and the thinning run them, each search beside the
// previous one's nearest; K from 1 to past the candidates admitted (few in a small box, none
// where every candidate is marked, and one candidate or none).
TEST(NearIndex, KNearestOverDeepTreesMatchesTheScan) {
  std::mt19937 rng(31);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  for (const DeepTable& t : kDeepTable) {
    const std::vector<卍Vector> L = DeepSheet(t, rng);
    const int n = static_cast<int>(L.size());
    算法::卍点格 grid(L);
    if (rng() % 3 == 0) grid.AddFrames();
    auto at = [&L](int k) { return L[static_cast<size_t>(k)]; };
    const int kCounts[] = {1, 2, 3, 4, 5, 8, 17, 31, 32, 33, 64};
    for (int strand = 0; strand < 60; ++strand) {
      卍Vector root{u(rng), u(rng), u(rng)};
      if (n > 0 && strand % 3 != 2) root = L[rng() % L.size()] * (1.0f / t.scale);
      if (n > 0 && strand % 3 == 1) root = (root + L[rng() % L.size()] * (1.0f / t.scale)) * 0.5f;
      if (strand % 13 == 0) root.z += 3.0f;
      const 卍Vector step{0.01f * u(rng), 0.01f * u(rng), strand % 2 ? 0.02f : 0.0f};
      const float c =
          std::array{-1.0f, 0.05f, 0.02f, 0.3f, 0.0f}[static_cast<size_t>(strand % 5)] * t.scale;
      const int K = kCounts[static_cast<size_t>(strand) % std::size(kCounts)];
      卍Bool marks = MakeMarks(n, rng, strand % 4 == 1 ? 1 : (strand % 17 == 3 ? 2 : 0));
      const 卍Bool* m = strand % 4 == 1 || strand % 17 == 3 ? &marks : nullptr;
      int hint = -1;
      for (int key = 0; key < 15; ++key) {
        const 卍Vector R = (root + step * static_cast<float>(key)) * t.scale;
        const int after = strand % 3 == 0 && n > 0 ? static_cast<int>(rng() % L.size()) : -1;
        // The straightforward form.
        int quiet = 0;
        std::vector<std::pair<float, int>> all;
        if (std::isfinite(R.x) && std::isfinite(R.y) && std::isfinite(R.z))
          for (int k = after + 1; k < n; ++k) {
            const 卍Vector& P = L[static_cast<size_t>(k)];
            float d = 0.0f;
            if (!std::isfinite(P.x) || !std::isfinite(P.y) || !std::isfinite(P.z) ||
                bΔ排除点(k, c, R, nullptr, P, m, d, &quiet) || std::isnan(d))
              continue;
            all.push_back({d, k});
          }
        std::sort(all.begin(), all.end());
        all.resize(std::min(all.size(), static_cast<size_t>(K)));
        const 算法::卍格序列 seq(grid, R, c);
        std::vector<std::pair<float, int>> got;
        seq.Smallest(K, m, got, hint, after);
        std::vector<std::pair<float, int>> room(static_cast<size_t>(K));
        int count = -1;
        seq.Smallest(K, m, room, count, hint, after);
        room.resize(static_cast<size_t>(count));
        const std::string where = "sheet " + std::to_string(t.sheet) + " n " + std::to_string(n) +
                                  " strand " + std::to_string(strand) + " key " +
                                  std::to_string(key);
        ASSERT_EQ(all.size(), got.size()) << where;
        for (size_t i = 0; i < all.size(); ++i) {
          ASSERT_EQ(all[i].second, got[i].second) << where << " rank " << i;
          ASSERT_EQ(Bits(all[i].first), Bits(got[i].first)) << where << " rank " << i;
        }
        ASSERT_EQ(got, room) << where;
        // The searches over the index against the scan, with a small budget of lines.
        for (const bool sort : {true, false}) {
          std::vector<int32_t> refIndex, gotIndex;
          std::vector<float> refDist, gotDist;
          // Lines on a strand's first search; the others quiet (the pass's workers).
          int refLeft = key == 0 ? 2 : 0, gotLeft = refLeft;
          std::optional<StdoutCapture> refOut, gotOut;
          if (key == 0) refOut.emplace();
          const int ref = 算法::i最近K点(K, R, n, at, nullptr, refIndex, refDist, c, sort, m,
                                         nullptr, -1, -1, nullptr, nullptr, &refLeft);
          const std::string refLines = key == 0 ? refOut->Take() : "";
          refOut.reset();
          if (key == 0) gotOut.emplace();
          const int cnt = 算法::i最近K点(grid, K, R, gotIndex, gotDist, c, sort, m, nullptr, -1, -1,
                                         nullptr, nullptr, &gotLeft, hint);
          ASSERT_EQ(refLines, key == 0 ? gotOut->Take() : "") << where;
          ASSERT_EQ(ref, cnt) << where;
          ASSERT_EQ(refIndex, gotIndex) << where;
          ASSERT_EQ(Bits(refDist), Bits(gotDist)) << where;
          ASSERT_EQ(refLeft, gotLeft) << where;
          if (!sort) continue;
          // The set search finds the same candidates with the same distances.
          std::vector<int32_t> setIndex;
          std::vector<float> setDist;
          int quiet = 0;
          ASSERT_EQ(算法::i最近K点集(grid, K, R, setIndex, setDist, c, m, &quiet, hint), ref);
          std::vector<std::pair<int32_t, uint32_t>> a, b;
          for (size_t i = 0; i < refIndex.size(); ++i) {
            a.push_back({refIndex[i], Bits(refDist[i])});
            b.push_back({setIndex[i], Bits(setDist[i])});
          }
          std::sort(a.begin(), a.end());
          std::sort(b.begin(), b.end());
          ASSERT_EQ(a, b) << where;
        }
        if (!got.empty()) hint = got[0].second;
      }
    }
  }
}

// The candidates at one position, on one thread and on several (the large builds look them up in
// groups side by side): the spatial tree holds exactly the earliest of each finite position,
// in its slots, every candidate's slot is its earliest's, and the later ones wait beside it in
// ascending order; −0 and +0 count as one coordinate.
TEST(NearIndex, EqualPositionsShareTheEarliestSlotAtEverySize) {
  std::mt19937 rng(37);
  std::uniform_int_distribution<int> g(-40, 40);
  for (const int n : {200, 60000, 130000})
    for (const char* threads : {"1", "4"}) {
      const ThreadsEnv env(threads);
      std::vector<卍Vector> L;
      for (int i = 0; i < n; ++i) {
        卍Vector p{0.5f * static_cast<float>(g(rng)), 0.5f * static_cast<float>(g(rng)),
                   0.25f * static_cast<float>(g(rng) % 3)};
        if (rng() % 7 == 0) p.x = -0.0f * p.x;  // ±0
        if (rng() % 500 == 0) p.y = rng() % 2 ? kNaN : kInf;
        L.push_back(p);
      }
      const 算法::卍点格 grid(L);
      std::map<std::array<float, 3>, std::vector<int>> at;  // −0 compares as +0
      for (int k = 0; k < n; ++k) {
        const 卍Vector& p = L[static_cast<size_t>(k)];
        if (std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
          at[{p.x + 0.0f, p.y + 0.0f, p.z + 0.0f}].push_back(k);
      }
      const 算法::卍点格::Tree& tree = grid.Spatial();
      ASSERT_EQ(static_cast<size_t>(tree.slots), at.size()) << n << " " << threads;
      for (const auto& [position, ks] : at) {
        const int slot = grid.SpatialSlot(ks[0]);
        ASSERT_GE(slot, 0);
        ASSERT_EQ(tree.At(slot), ks[0]);
        const std::vector<int> later(
            tree.same.begin() + tree.sameStart[static_cast<size_t>(slot)],
            tree.same.begin() + tree.sameStart[static_cast<size_t>(slot) + 1]);
        ASSERT_EQ(later, std::vector<int>(ks.begin() + 1, ks.end())) << n << " " << threads;
        for (const int k : ks) ASSERT_EQ(grid.SpatialSlot(k), slot);
      }
    }
}
