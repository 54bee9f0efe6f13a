// Near-point search over a list of vectors (see 算法卍.h for the rules every search follows).
#pragma once
#include "foundation/算法/算法卍.h"

// Index of the nearest admitted candidate (the first on ties), or -1. With a result record:
// the distance (1000000 when nothing was found) and R minus the untransformed candidate (zero
// when nothing was found).
int ξ最短(const 卍Vector& R, const std::vector<卍Vector>& L, const 卍M4* M, float c,
          卍距离结果* result = nullptr, const 卍Bool* marks = nullptr);

// ξ最短 with the parameters' matrix, box, result and marks; when nothing was found and bRetry is
// set, once more without the box.
int ξ最短重试(const 卍Vector& R, const std::vector<卍Vector>& L, 卍寻找参数& p);

// The K nearest admitted candidates into index and dist (sorted ascending with sort); returns
// their number. With A > 0, a near list and a self list, the candidates met after the first K
// are also sorted into the near list (not self, closer than A) and the far list (self, farther
// than B), and the box grows to at least 1.5 B.
int i最近K点(int K, const 卍Vector& R, const std::vector<卍Vector>& L, const 卍M4* M,
             std::vector<int32_t>& index, std::vector<float>& dist, float c, bool sort,
             const 卍Bool* marks = nullptr, const std::vector<int32_t>* selfList = nullptr,
             float A = 0.0f, float B = 0.0f, std::vector<int32_t>* nearList = nullptr,
             std::vector<int32_t>* farList = nullptr);

// The first admitted candidates in list order (not the nearest), at most max (-1 or any
// negative: automatic, from the candidate count); returns their number.
int i框内点(float c, const 卍Vector& R, const std::vector<卍Vector>& L, const 卍M4* M,
            std::vector<int32_t>& index, std::vector<float>* dist, int max,
            const 卍Bool* marks = nullptr);
