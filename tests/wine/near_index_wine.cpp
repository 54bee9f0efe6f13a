// The spatial index against the scans in the Windows build: the same counts, indices and
// distance bits on random candidates, on a grid with many equal distances and among points that
// are not finite (the full differential tests, console lines included, run in the Linux builds).
#include <bit>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "foundation/算法/KTR算法格.h"
#include "wine/wine_check.h"

namespace {

bool SameLists(const std::vector<int32_t>& ia, const std::vector<float>& da,
               const std::vector<int32_t>& ib, const std::vector<float>& db) {
  if (ia != ib || da.size() != db.size()) return false;
  for (size_t i = 0; i < da.size(); ++i)
    if (std::bit_cast<uint32_t>(da[i]) != std::bit_cast<uint32_t>(db[i])) return false;
  return true;
}

}  // namespace

WINE_CASE(TheIndexAnswersAsTheScans) {
  std::mt19937 rng(3);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  const float checks[] = {-1.0f, 0.05f, 0.3f, 1.0f};
  const int Ks[] = {1, 2, 3, 4, 9};
  int mismatches = 0;
  for (int shape = 0; shape < 3; ++shape) {
    std::vector<卍Vector> L;
    for (int i = 0; i < 400; ++i) {
      if (shape == 1) {
        L.push_back(
            {0.25f * static_cast<float>(rng() % 9), 0.25f * static_cast<float>(rng() % 9), 0});
      } else {
        L.push_back({u(rng), u(rng), u(rng)});
        if (shape == 2 && i % 9 == 0) L.back().y = std::numeric_limits<float>::quiet_NaN();
      }
    }
    const 算法::卍点格 grid(L);
    auto pos = [&L](int k) { return L[static_cast<size_t>(k)]; };
    卍Bool marks("marks");
    marks.Init(400, true);
    for (int k = 0; k < 400; k += 7) marks[k] = 1;
    for (int q = 0; q < 2000; ++q) {
      const 卍Vector R = q % 3 == 0 ? L[rng() % L.size()] : 卍Vector{u(rng), u(rng), u(rng)};
      const float c = checks[rng() % 4];
      const int K = Ks[rng() % 5];
      const 卍Bool* m = q % 2 ? &marks : nullptr;
      int quietA = 0, quietB = 0;
      std::vector<int32_t> ia, ib;
      std::vector<float> da, db;
      算法::i最近K点(K, R, 400, pos, nullptr, ia, da, c, true, m, nullptr, -1, -1, nullptr, nullptr,
                     &quietA);
      算法::i最近K点(grid, K, R, ib, db, c, true, m, nullptr, -1, -1, nullptr, nullptr, &quietB);
      mismatches += !SameLists(ia, da, ib, db);
      算法::i框内点(c, R, 400, pos, nullptr, ia, &da, 20, m, &quietA);
      算法::i框内点(grid, c, R, ib, &db, 20, m, &quietB);
      mismatches += !SameLists(ia, da, ib, db);
      mismatches +=
          算法::ξ最短(R, 400, pos, nullptr, c, nullptr, m) != 算法::ξ最短(grid, R, c, nullptr, m);
    }
  }
  WINE_CHECK(mismatches == 0);
}

// Strands rising off a dome of 4 096 centres, as the nearest scalp faces search them (a tree
// several levels deep, frames, the leaves measured four at a time): the retry search's answers
// and distance bits are the scan's.
WINE_CASE(TheNearestAlongStrandsOverADomeIsTheScans) {
  std::vector<卍Vector> L;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const float u = -0.5f + (static_cast<float>(x) + 0.5f) / 64.0f;
      const float v = -0.5f + (static_cast<float>(y) + 0.5f) / 64.0f;
      L.push_back({u, v, std::sqrt(1.0f - u * u - v * v)});
    }
  算法::卍点格 grid(L);
  grid.AddFrames();
  auto pos = [&L](int k) { return L[static_cast<size_t>(k)]; };
  std::mt19937 rng(9);
  int mismatches = 0;
  for (int strand = 0; strand < 200; ++strand) {
    const float x = -0.45f + 0.9f * static_cast<float>(rng() % 1000) / 1000.0f;
    const float y =
        strand % 4 == 0 ? 0.0f : -0.45f + 0.9f * static_cast<float>(rng() % 1000) / 1000.0f;
    const float z = std::sqrt(1.0f - x * x - y * y);
    卍寻找参数 a, b;
    a.checkDistance = b.checkDistance = strand % 2 ? 0.05f : -1.0f;
    a.bRetry = b.bRetry = true;
    a.bResult = b.bResult = true;
    int hint = -1;
    for (int k = 1; k < 20; ++k) {
      const float s = 1.0f + 0.01f * static_cast<float>(k);
      const 卍Vector R{x * s + 0.002f * static_cast<float>(k * (strand % 3)), y * s, z * s};
      const int ref = 算法::ξ最短重试(R, static_cast<int>(L.size()), pos, a);
      const int got = 算法::ξ最短重试(grid, R, b, hint);
      mismatches += ref != got || std::bit_cast<uint32_t>(a.result.distance) !=
                                      std::bit_cast<uint32_t>(b.result.distance);
      hint = got;
    }
  }
  WINE_CHECK(mismatches == 0);
}
