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
