// The mesh topology cache: per-vertex and per-polygon data derived from a host mesh.
//
// The cache never keeps an address into a host array. Points and faces name their host data by
// index (vertex, polygon, row of the active shape key block) and every read resolves that index
// against the mesh's current arrays and counts, so a cache that outlives a reallocation of those
// arrays reads the new ones, and an index past the host's current counts is never read.
#pragma once
#include <algorithm>
#include <cstdint>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "foundation/数学/KTR_数学_v.h"
#include "host/blender/BL_DNA.h"

// One vertex of the bound mesh.
struct MeshPoint {
  int32_t index = -1;  // the vertex index (also the row of the active key block)
};

// The weights of one vertex group as last read (see 卍Mesh::i集1组点权): group index (the
// position in the object's vertex group list, see VertexGroupNames) and one weight per vertex,
// -100000 where the vertex has no entry for the group.
struct GroupWeights {
  int32_t g = -1;
  std::vector<float> w;
};

// One polygon of the bound mesh (its corners are in the cache's flat lists, see
// 卍Mesh::FaceVertices).
struct MeshFace {
  int32_t poly = -1;     // the polygon index; -1 until collected
  卍Vector centre{};     // mean of the corner positions (world space when asked)
  卍Vector normal{};     // unit normal, the zero vector when degenerate
  int16_t material = 0;  // material slot written back by WriteBack
};

// A cached edge: its two vertex indices in the direction of the corner that created it.
struct MeshEdge {
  int32_t va;
  int32_t vb;
};

// The host arrays of a mesh as they are now: read fresh from the Mesh at the start of every
// analysis. A pointer is null when its count is 0 or the host has no array.
struct MeshArrays {
  MVert* mvert = nullptr;
  int totvert = 0;
  MPoly* mpoly = nullptr;
  int totpoly = 0;
  MLoop* mloop = nullptr;
  int totloop = 0;
  const float* keyData = nullptr;  // active shape key rows (three floats each), or null
  int keyRows = 0;

  // Object-space position of vertex i (the active key row when there is one); the zero vector
  // for an index outside the arrays.
  卍Vector Position(int i) const;
  // The host's vertex i or polygon i, or null for an index outside the arrays.
  MVert* Vertex(int i) const { return i >= 0 && i < totvert ? &mvert[i] : nullptr; }
  MPoly* Poly(int i) const { return i >= 0 && i < totpoly ? &mpoly[i] : nullptr; }
  // The polygon's loops [start, start + n) clipped to the loop array; false when none remain.
  bool Loops(int poly, int& start, int& n) const;
};

class 卍Mesh {
 public:
  std::string name;               // the bound Mesh's ID name (two-letter code included)
  bool b已集面点 = false;         // face vertex lists are collected
  bool centresDone = false;       // face centres are current
  bool normalsDone = false;       // face normals are current
  Mesh* mesh = nullptr;           // the bound mesh (the object's data)
  Object* object = nullptr;       // the bound object; null while unbound
  std::vector<MeshPoint> points;  // one per vertex, in vertex order
  std::vector<MeshFace> faces;    // one per polygon, in polygon order
  std::vector<MeshEdge> edges;    // filled by WriteBack's edge rebuild
  // The corners of face f in loop order: faceVertices[faceStart[f] … faceStart[f + 1]) (one
  // offset per collected polygon and one more; a polygon whose loops lie outside the loop array
  // has none). faceEdges (per corner, the cached edge to the next corner; filled by WriteBack's
  // edge rebuild) and faceUVs (per corner (u, v, unused)) share these offsets; they are empty
  // until filled and dropped when a collection changes the offsets.
  std::vector<size_t> faceStart;
  std::vector<int32_t> faceVertices, faceEdges;
  std::vector<卍Vector> faceUVs;
  // The polygons using point v, one entry per use, ascending:
  // vertexFaces[vertexFaceStart[v] … vertexFaceStart[v + 1]) (empty until BuildVertexFaces).
  std::vector<int32_t> vertexFaceStart, vertexFaces;
  std::vector<GroupWeights> groupWeights;  // the groups read, at most one table per group index

  // Binds to an object (its data must be a Mesh) and builds the points; a second bind to the
  // same object does nothing unless force is set. A null object is reported.
  void 乙(Object* ob, bool force);
  // Recreates the points when their count differs from the mesh's vertex count (or always with
  // full, which also forgets the groups read).
  void BuildPoints(bool full = false);
  // Collects every polygon's corner vertices (once per bind).
  void 集面点();
  // Face f's corners, its corner edges and its corner UVs: the part of face f's run of corners
  // that the list holds (empty for a face past the offsets).
  std::span<int32_t> FaceVertices(size_t f) { return Corners(faceVertices, f); }
  std::span<const int32_t> FaceVertices(size_t f) const { return Corners(faceVertices, f); }
  std::span<int32_t> FaceEdges(size_t f) { return Corners(faceEdges, f); }
  std::span<const int32_t> FaceEdges(size_t f) const { return Corners(faceEdges, f); }
  std::span<卍Vector> FaceUVs(size_t f) { return Corners(faceUVs, f); }
  std::span<const 卍Vector> FaceUVs(size_t f) const { return Corners(faceUVs, f); }
  // Fills the table of the polygons that use each point.
  void BuildVertexFaces();
  // The number of polygon uses of point v in that table, and their first entry.
  int32_t FaceUses(size_t v) const {
    return v + 1 < vertexFaceStart.size() ? vertexFaceStart[v + 1] - vertexFaceStart[v] : 0;
  }
  const int32_t* FacesOf(size_t v) const {
    return v + 1 < vertexFaceStart.size() ? vertexFaces.data() + vertexFaceStart[v] : nullptr;
  }
  // The weight of point v in group g as last read, or -100000 when the point has no entry for
  // the group (or the group was not read).
  float GroupWeight(int g, size_t v) const;
  // Centre and normal of every face, through Object.obmat when worldSpace is set.
  void ComputeFaceCentres(bool worldSpace, bool withNormals);
  // Reads the named vertex group into the points' weights; the group index, or -1.
  int16_t i集1组点权(const char* groupName);
  // Writes the cached topology back into the bound mesh (see the definition for the checks).
  void WriteBack(bool rebuildEdges, bool writeUV, bool writeMaterials);
  // Writes the faces' per-corner UVs into the bound mesh's active UV layer.
  void SetUV();

  // The bound mesh's arrays as they are now (all empty while unbound).
  MeshArrays Arrays() const;
  // Current object-space position of point i, read from the host (zero outside the arrays).
  卍Vector Position(int i) const { return Arrays().Position(i); }

 private:
  template <class List>
  auto Corners(List& list, size_t f) const
      -> std::span<std::remove_reference_t<decltype(list[0])>> {
    if (f + 1 >= faceStart.size()) return {};
    const size_t end = std::min(faceStart[f + 1], list.size());
    const size_t begin = std::min(faceStart[f], end);
    return {list.data() + begin, end - begin};
  }
};
