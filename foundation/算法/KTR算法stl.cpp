/*
 * Lets callers search a plain vector with the templates of namespace 算法, which see the list only
 * as a candidate count and a function from index to position. Each overload wraps its vector that
 * way and passes its other arguments through unchanged.
 */
#include "foundation/算法/KTR算法stl.h"

namespace {

// Holds a reference and copies no list, so it must not outlive L; here it is a temporary that
// lasts for one search call.
struct ListPos {
  const std::vector<卍Vector>& L;
  卍Vector operator()(int k) const { return L[static_cast<size_t>(k)]; }
};

// The searches index with int, so a list must not hold more than 2147483647 points.
int Count(const std::vector<卍Vector>& L) { return static_cast<int>(L.size()); }

}  // namespace

int ξ最短(const 卍Vector& R, const std::vector<卍Vector>& L, const 卍M4* M, float c,
          卍距离结果* result, const 卍Bool* marks) {
  return 算法::ξ最短(R, Count(L), ListPos{L}, M, c, result, marks);
}

int ξ最短重试(const 卍Vector& R, const std::vector<卍Vector>& L, 卍寻找参数& p) {
  return 算法::ξ最短重试(R, Count(L), ListPos{L}, p);
}

int i最近K点(int K, const 卍Vector& R, const std::vector<卍Vector>& L, const 卍M4* M,
             std::vector<int32_t>& index, std::vector<float>& dist, float c, bool sort,
             const 卍Bool* marks, const std::vector<int32_t>* selfList, float A, float B,
             std::vector<int32_t>* nearList, std::vector<int32_t>* farList) {
  return 算法::i最近K点(K, R, Count(L), ListPos{L}, M, index, dist, c, sort, marks, selfList, A, B,
                        nearList, farList);
}

int i框内点(float c, const 卍Vector& R, const std::vector<卍Vector>& L, const 卍M4* M,
            std::vector<int32_t>& index, std::vector<float>* dist, int max, const 卍Bool* marks) {
  return 算法::i框内点(c, R, Count(L), ListPos{L}, M, index, dist, max, marks);
}
