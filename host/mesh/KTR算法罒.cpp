/*
 * Connects the point searches to the mesh cache by turning a cached point into a position and
 * forwarding the other arguments unchanged. The single-point tests use a MeshArrays supplied by
 * the caller, while the whole-mesh searches build a PointPos, which takes its own snapshot and is
 * then called with point numbers.
 */
#include "host/mesh/KTR算法罒.h"

namespace {

// Positions are resolved once per search: the host cannot change its arrays during a call.
struct PointPos {
  const 卍Mesh& mesh;
  // Initialised from mesh, so it must stay declared after it: members are initialised in
  // declaration order, and PointPos{mesh} supplies only the first.
  MeshArrays a = mesh.Arrays();
  卍Vector operator()(int k) const { return a.Position(mesh.points[static_cast<size_t>(k)].index); }
};

int Count(const 卍Mesh& mesh) { return static_cast<int>(mesh.points.size()); }

}  // namespace

bool bΔ排除点(int i, float c, const 卍Vector& R, const 卍M4* M, const MeshArrays& a,
              const MeshPoint& point, const 卍Bool* marks, float& dist, int* printsLeft) {
  return bΔ排除点(i, c, R, M, a.Position(point.index), marks, dist, printsLeft);
}

bool bΔ排除点0(int i, float c, const 卍Vector& R, const 卍M4* M, const MeshArrays& a,
               const MeshPoint& point, int skip, float& dist) {
  return bΔ排除点0(i, c, R, M, a.Position(point.index), skip, dist);
}

int ξ最短(const 卍Vector& R, const 卍Mesh& mesh, const 卍M4* M, float c, 卍距离结果* result,
          const 卍Bool* marks) {
  return 算法::ξ最短(R, Count(mesh), PointPos{mesh}, M, c, result, marks);
}

int i最近K点(int K, const 卍Vector& R, const 卍Mesh& mesh, const 卍M4* M,
             std::vector<int32_t>& index, std::vector<float>& dist, float c, bool sort,
             const 卍Bool* marks, const std::vector<int32_t>* selfList, float A, float B,
             std::vector<int32_t>* nearList, std::vector<int32_t>* farList) {
  return 算法::i最近K点(K, R, Count(mesh), PointPos{mesh}, M, index, dist, c, sort, marks, selfList,
                        A, B, nearList, farList);
}
