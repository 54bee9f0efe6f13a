/*
 * Tests candidate points for the distance searches and supplies small helpers for weights, box
 * limits, sorting and self-exclusion. Both exclusion tests drop an excluded index first, then
 * share Measure, which moves the point, applies the box and only then computes a distance. A true
 * result means rejected, and dist then keeps its old value.
 */
#include "foundation/算法/算法卍.h"

#include <cmath>

#include "foundation/string/KTR_string.h"

namespace {

// The box line of an axis: candidate coordinate, R's coordinate, their difference, c, index.
void PrintBoxReject(int axis, float p, float r, float diff, float c, int i) {
  if (axis == 0)
    print("★ M[0]=%f , X=%f  ,距离=%f  ,冖检测距离=%f   ,ξΩ=%d  \n", p, r, diff, c, i);
  else if (axis == 1)
    print("★ M[1] =%f , Y=%f , 距离=%f ,, 冖检测距离=%f   ,ξΩ=%d  \n", p, r, diff, c, i);
  else
    print("★ M[2] =%f , Z=%f , 距离=%f , 冖检测距离=%f   ,ξΩ=%d  \n", p, r, diff, c, i);
}

// The first axis on which P and R differ by more than c, or -1.
int BoxAxis(float c, const 卍Vector& P, const 卍Vector& R) {
  // A NaN difference compares false, so such a point passes the box.
  for (int a = 0; a < 3; ++a)
    if (std::fabs(P[a] - R[a]) > c) return a;
  return -1;
}

// Steps 2 to 5 of the exclusion tests: transform, box, distance.
bool Measure(int i, float c, const 卍Vector& R, const 卍M4* M, const 卍Vector& cand, float& dist,
             int* printsLeft, bool quiet) {
  卍Vector P = M ? TransformPoint(*M, cand) : cand;
  // With c zero or negative there is no box, and the candidate is measured.
  if (c > 0) {
    int a = BoxAxis(c, P, R);
    if (a >= 0) {
      // A null printsLeft prints without limit; a spent budget silences the line but the candidate
      // is still rejected.
      if (!quiet && (!printsLeft || *printsLeft > 0)) {
        if (printsLeft) --*printsLeft;
        PrintBoxReject(a, P[a], R[a], std::fabs(P[a] - R[a]), c, i);
      }
      return true;
    }
  }
  dist = Length(P - R);
  return false;
}

}  // namespace

bool bΔ排除点(int i, float c, const 卍Vector& R, const 卍M4* M, const 卍Vector& cand,
              const 卍Bool* marks, float& dist, int* printsLeft) {
  if (marks && (*marks)[i] == 1) return true;
  return Measure(i, c, R, M, cand, dist, printsLeft, false);
}

bool bΔ排除点0(int i, float c, const 卍Vector& R, const 卍M4* M, const 卍Vector& cand, int skip,
               float& dist) {
  if (i == skip) return true;
  return Measure(i, c, R, M, cand, dist, nullptr, true);
}

int t权重1(float x, const std::vector<int>& table) {
  if (x > 1.0f) x = 1.0f;
  int n = static_cast<int>(table.size());
  // The 1.001 lets x = 1 reach the last entry despite rounding: with four entries w = 0.25025, and
  // the last bound is 1.001.
  float w = 1.001f / static_cast<float>(n);
  for (int i = 0; i < n; ++i)
    if (x <= w * static_cast<float>(i + 1)) return table[static_cast<size_t>(i)];
  ReportAssertion("★找不到权", "◆", "true", __LINE__, "t权重1", __FILE__, true);
  return n > 0 ? table[0] : 0;
}

int iBoxAutoMax(int n) {
  if (n <= 100) return n;
  // The limit is not monotonic: 999 gives 249, 1000 gives 25.
  if (n < 1000) return n / 4;
  if (n <= 9999) return n / 40;
  if (n <= 99999) return n / 400;
  return n / 1000;
}

namespace 算法 {

bool BoxRejectQuiet(float c, const 卍Vector& P, const 卍Vector& R) { return BoxAxis(c, P, R) >= 0; }

void SortByDistance(std::vector<int32_t>& index, std::vector<float>& dist) {
  for (int end = static_cast<int>(dist.size()) - 1; end > 0; --end) {
    int top = 0;
    for (int s = 1; s <= end; ++s)
      if (dist[static_cast<size_t>(s)] > dist[static_cast<size_t>(top)]) top = s;
    std::rotate(dist.begin() + top, dist.begin() + top + 1, dist.begin() + end + 1);
    std::rotate(index.begin() + top, index.begin() + top + 1, index.begin() + end + 1);
  }
}

void BuildSelf(SelfSet& self, const std::vector<int32_t>* selfList, int n) {
  if (!selfList || selfList->empty()) return;
  // A single entry needs only an index comparison, so marks stay untouched.
  if (selfList->size() == 1) {
    self.index = (*selfList)[0];
    return;
  }
  self.marks.Init(n, true);
  self.marks.巜(*selfList);
}

}  // namespace 算法
