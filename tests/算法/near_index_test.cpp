// The spatial index against the scans: every search over the index must give the scan's count,
// indices in order, distance bits, result record and console lines, on random and adversarial
// candidate sets (regular grids with many equal distances, duplicates, points on the box
// boundary, every candidate excluded, one candidate, none, coordinates that are not finite, a
// matrix that moves the candidates).
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "builders/capture.h"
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

// Runs one batch of queries through `search` (reference or index) and returns the outcomes and
// the console text.
template <class Search>
std::pair<std::vector<Outcome>, std::string> Batch(int queries, Search&& search) {
  std::vector<Outcome> out;
  StdoutCapture capture;
  for (int q = 0; q < queries; ++q) out.push_back(search(q));
  return {out, capture.Take()};
}

struct Case {
  Shape shape;
  int n;
};

const Case kCases[] = {{Shape::kRandom, 0},       {Shape::kRandom, 1}, {Shape::kRandom, 7},
                       {Shape::kRandom, 300},     {Shape::kGrid, 400}, {Shape::kGrid, 60},
                       {Shape::kDuplicates, 200}, {Shape::kLine, 500}, {Shape::kNonFinite, 150},
                       {Shape::kClustered, 400}};

constexpr int kQueries = 600;

}  // namespace

TEST(NearIndex, KNearestMatchesTheScanInSlotsBitsAndLines) {
  std::mt19937 rng(7);
  for (const Case& cs : kCases) {
    const Set s = MakeSet(cs.shape, cs.n, rng);
    const int n = static_cast<int>(s.L.size());
    const 卍M4* M = s.moved ? &s.M : nullptr;
    const 算法::卍点格 grid(s.L, M);
    auto pos = [&](int k) { return s.L[static_cast<size_t>(k)]; };
    struct Query {
      卍Vector R;
      float c;
      int K;
      bool sort;
      卍Bool marks;
    };
    std::vector<Query> qs;
    for (int q = 0; q < kQueries; ++q) {
      const float c = kChecks[rng() % std::size(kChecks)];
      const int Ks[] = {0, 1, 2, 3, 4, 5, 8, 33, 40};
      qs.push_back({MakeQuery(s, rng, c), c, Ks[rng() % std::size(Ks)], rng() % 4 != 0,
                    MakeMarks(n, rng, static_cast<int>(rng() % 4 == 0 ? rng() % 3 : 0))});
    }
    // A shared budget over the batch as a pass gives it, and each search's own.
    for (bool shared : {true, false}) {
      int budgetRef = 3, budgetIx = 3;
      auto [ref, refOut] = Batch(kQueries, [&](int q) {
        Query& x = qs[static_cast<size_t>(q)];
        Outcome o;
        std::vector<float> d;
        o.count = 算法::i最近K点(x.K, x.R, n, pos, M, o.index, d, x.c, x.sort, &x.marks, nullptr,
                                 -1, -1, nullptr, nullptr, shared ? &budgetRef : nullptr);
        o.dist = Bits(d);
        return o;
      });
      auto [ix, ixOut] = Batch(kQueries, [&](int q) {
        Query& x = qs[static_cast<size_t>(q)];
        Outcome o;
        std::vector<float> d;
        o.count = 算法::i最近K点(grid, x.K, x.R, o.index, d, x.c, x.sort, &x.marks, nullptr, -1, -1,
                                 nullptr, nullptr, shared ? &budgetIx : nullptr);
        o.dist = Bits(d);
        return o;
      });
      for (int q = 0; q < kQueries; ++q)
        ASSERT_EQ(ref[static_cast<size_t>(q)], ix[static_cast<size_t>(q)])
            << "shape " << static_cast<int>(cs.shape) << " n " << n << " query " << q << " K "
            << qs[static_cast<size_t>(q)].K << " c " << qs[static_cast<size_t>(q)].c;
      EXPECT_EQ(refOut, ixOut);
      EXPECT_EQ(budgetRef, budgetIx);
    }
  }
}

TEST(NearIndex, NearestAndRetryMatchTheScanWithTheirResultRecord) {
  std::mt19937 rng(11);
  for (const Case& cs : kCases) {
    const Set s = MakeSet(cs.shape, cs.n, rng);
    const int n = static_cast<int>(s.L.size());
    const 卍M4* M = s.moved ? &s.M : nullptr;
    const 算法::卍点格 grid(s.L, M);
    auto pos = [&](int k) { return s.L[static_cast<size_t>(k)]; };
    for (int q = 0; q < kQueries; ++q) {
      const float c = kChecks[rng() % std::size(kChecks)];
      const 卍Vector R = MakeQuery(s, rng, c);
      卍寻找参数 a, b;
      a.checkDistance = b.checkDistance = c;
      a.bRetry = b.bRetry = rng() % 2;
      a.bResult = b.bResult = true;
      a.matrix = M;
      if (rng() % 3 == 0) a.LB排除 = b.LB排除 = MakeMarks(n, rng, static_cast<int>(rng() % 3));
      const int ref = 算法::ξ最短重试(R, n, pos, a);
      const int got = 算法::ξ最短重试(grid, R, b);
      ASSERT_EQ(ref, got) << "shape " << static_cast<int>(cs.shape) << " query " << q;
      EXPECT_EQ(Bits(a.result.distance), Bits(b.result.distance));
      for (int i = 0; i < 3; ++i) EXPECT_EQ(Bits(a.result.offset[i]), Bits(b.result.offset[i]));
    }
  }
}

TEST(NearIndex, BoxCollectionMatchesTheScanAndItsLines) {
  std::mt19937 rng(13);
  for (const Case& cs : kCases) {
    const Set s = MakeSet(cs.shape, cs.n, rng);
    const int n = static_cast<int>(s.L.size());
    const 卍M4* M = s.moved ? &s.M : nullptr;
    const 算法::卍点格 grid(s.L, M);
    auto pos = [&](int k) { return s.L[static_cast<size_t>(k)]; };
    struct Query {
      卍Vector R;
      float c;
      int max;
      卍Bool marks;
    };
    std::vector<Query> qs;
    for (int q = 0; q < kQueries; ++q) {
      const float c = kChecks[rng() % std::size(kChecks)];
      const int maxes[] = {-1, 0, 1, 3, 20, n};
      qs.push_back({MakeQuery(s, rng, c), c, maxes[rng() % std::size(maxes)],
                    MakeMarks(n, rng, static_cast<int>(rng() % 4 == 0 ? rng() % 3 : 0))});
    }
    int budgetRef = 5, budgetIx = 5;
    auto [ref, refOut] = Batch(kQueries, [&](int q) {
      Query& x = qs[static_cast<size_t>(q)];
      Outcome o;
      std::vector<float> d;
      o.count = 算法::i框内点(x.c, x.R, n, pos, M, o.index, &d, x.max, &x.marks,
                              q % 2 ? &budgetRef : nullptr);
      o.dist = Bits(d);
      return o;
    });
    auto [ix, ixOut] = Batch(kQueries, [&](int q) {
      Query& x = qs[static_cast<size_t>(q)];
      Outcome o;
      std::vector<float> d;
      o.count =
          算法::i框内点(grid, x.c, x.R, o.index, &d, x.max, &x.marks, q % 2 ? &budgetIx : nullptr);
      o.dist = Bits(d);
      return o;
    });
    for (int q = 0; q < kQueries; ++q)
      ASSERT_EQ(ref[static_cast<size_t>(q)], ix[static_cast<size_t>(q)])
          << "shape " << static_cast<int>(cs.shape) << " query " << q;
    EXPECT_EQ(refOut, ixOut);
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
