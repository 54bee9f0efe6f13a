// Near-point search over the vertices of a mesh cache: candidate k is the cache's point k, at
// its current host position (the active shape key row when there is one). The rules are those
// of the vector family (KTR算法stl.h).
#pragma once
#include "foundation/算法/算法卍.h"
#include "host/mesh/BL_mesh卍.h"

// Exclusion test of point i of the mesh.
bool bΔ排除点(int i, float c, const 卍Vector& R, const 卍M4* M, const MeshArrays& a,
              const MeshPoint& point, const 卍Bool* marks, float& dist, int* printsLeft = nullptr);
bool bΔ排除点0(int i, float c, const 卍Vector& R, const 卍M4* M, const MeshArrays& a,
               const MeshPoint& point, int skip, float& dist);

int ξ最短(const 卍Vector& R, const 卍Mesh& mesh, const 卍M4* M, float c,
          卍距离结果* result = nullptr, const 卍Bool* marks = nullptr);

int i最近K点(int K, const 卍Vector& R, const 卍Mesh& mesh, const 卍M4* M,
             std::vector<int32_t>& index, std::vector<float>& dist, float c, bool sort,
             const 卍Bool* marks = nullptr, const std::vector<int32_t>* selfList = nullptr,
             float A = 0.0f, float B = 0.0f, std::vector<int32_t>* nearList = nullptr,
             std::vector<int32_t>* farList = nullptr);
