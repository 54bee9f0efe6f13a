// The mesh writer: copies library-side geometry lists into a host mesh whose arrays the script
// layer has sized to the counts an earlier export returned, the edge derivation that turns faces
// into an edge list with per-corner edge indices, and the position-only update.
//
// The library never allocates or frees host mesh arrays. Before anything is written the writer
// checks that the host's counts are exactly the lists' counts (with their arrays present) and
// that every index in the lists names an entry of the lists it points into; a mesh that does
// not match is reported and left as it is, so a stale count never leads to a write past a host
// array or to a loop that names a vertex the mesh does not have.
#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "foundation/parallel/uninitialized.h"
#include "host/blender/BL_DNA.h"
#include "host/mesh/BL_mesh_uv.h"
#include "host/mesh/BL_mesh卍.h"

// One edge of a written mesh: its two vertex indices; state is 2 for every derived edge.
struct EdgePair {
  int32_t va = 0;
  int32_t vb = 0;
  uint8_t state = 0;
};

// Per face an ordered list of indices: the corners' vertices, or the corners' edges.
using LL序 = std::vector<std::vector<int32_t>>;

// One edge of a flat mesh: its two vertex indices, in the direction of the corner that made it.
struct 边对 {
  int32_t va;
  int32_t vb;
  bool operator==(const 边对&) const = default;
};

// A mesh as flat arrays that map one to one onto the host's: verts onto MVert.co, edges onto
// MEdge, the faces onto MPoly.loopstart/totloop, corners and cornerEdges onto MLoop.v and
// MLoop.e, and uvs (when not empty: one per corner) onto MLoopUV.uv. Faces are either of one
// size (stride > 0: face f owns corners f · stride … f · stride + stride − 1) or laid out by
// faceStart (stride 0: face f owns corners faceStart[f] up to faceStart[f + 1]; faceCount() + 1
// entries, or none for a mesh without faces).
struct 卍网列 {
  sl::BulkVector<卍Vector> verts;
  sl::BulkVector<边对> edges;
  int32_t stride = 0;
  std::vector<int32_t> faceStart;
  sl::BulkVector<int32_t> corners;
  sl::BulkVector<int32_t> cornerEdges;
  sl::BulkVector<LoopUV> uvs;

  size_t faceCount() const {
    if (stride > 0) return corners.size() / static_cast<size_t>(stride);
    return faceStart.empty() ? 0 : faceStart.size() - 1;
  }
  // First corner and number of corners of face f.
  int32_t FaceBegin(size_t f) const {
    return stride > 0 ? static_cast<int32_t>(f) * stride : faceStart[f];
  }
  int32_t FaceSize(size_t f) const { return stride > 0 ? stride : faceStart[f + 1] - faceStart[f]; }
  // Faces of `size` corners each (faceStart is dropped).
  void SetStride(int32_t size);
  // Empties every array and gives its memory back.
  void Release();
  // Empties edges and cornerEdges and gives their memory back (DeriveEdges makes them again).
  void ReleaseEdges();
};

// The Mesh of a mesh object, or null (null object, another type, or no data).
Mesh* 物网(Object* ob);

// Derives the edges of faces: edges are numbered in order of first appearance while faces and
// corners are walked in order, an edge keeps the direction (a, b) of the corner that created it
// (state 2), and cornerEdges[f][k] is the edge from corner k to corner k + 1 (mod n) of face f.
// cornerEdges and edges are replaced.
void DeriveEdges(const LL序& faces, LL序& cornerEdges, std::vector<EdgePair>& edges);
// The same result by a hash map from a vertex to its known neighbours: the form the fast path is
// checked against, and the one taken for vertex indices too sparse for a dense table.
void DeriveEdgesMap(const LL序& faces, LL序& cornerEdges, std::vector<EdgePair>& edges);
// The same derivation over the flat arrays of mesh: reads the faces and corners, replaces
// cornerEdges (one per corner) and edges. Runs of faces whose vertex ranges do not overlap are
// derived side by side and numbered as the single pass numbers them.
void DeriveEdges(卍网列& mesh);

// Writes the lists into me: counts, MVert.co, MEdge.v1/v2, MPoly.loopstart/totloop (and the
// material slots when materials is given: MPoly.mat_nr, or 3.4's "material_index", whose absence
// prints one line), MLoop.v/e, the UVs through SetUV when uvs is given, and drops the
// legacy tessellation references (mface, mtface, tface, mcol, texcomesh; totface 0). With
// deriveEdges the edges are derived from the faces first. Nothing else of the mesh is touched.
// Returns false, writing nothing, when me is null, a count of me differs from its list's, or an
// index in the lists is out of range (reported).
bool 重属性网(Mesh* me, const std::vector<卍Vector>& verts, const LL序& faces, LL序& cornerEdges,
              std::vector<EdgePair>& edges, const LL卍UV* uvs,
              const std::vector<int16_t>* materials, bool deriveEdges);

// The same write from flat arrays: counts, MVert.co, MEdge.v1/v2, MPoly.loopstart/totloop,
// MLoop.v/e (the uvs are not written: SetUV does that), and the tessellation references dropped.
// Returns false, writing nothing, when me is null, a count of me differs from its array's, the
// face offsets do not cover the corners in order, or an index is out of range (reported).
bool 重属性网(Mesh* me, const 卍网列& mesh);

// Drops the legacy tessellation references of me (mface, mtface, tface, mcol, texcomesh) and
// sets totface to 0: the host rebuilds them from the polygons written.
void DropTessellation(Mesh& me);

// Writes positions only: into the data of ob's active shape key when its mesh has a key,
// otherwise into MVert.co. Writes at most as many rows as the target holds.
void L丅_co(std::span<const 卍Vector> verts, Object* ob);

// Writes the per-corner uvs of mesh into me's active UV layer, polygon by polygon of me as
// SetUV does with one record per face; the same results and the same neutral values.
int32_t SetUV(const 卍网列& mesh, Mesh* me);

// Sets the smooth-shading bit (bit 0 of MPoly.flag) on every polygon of me; other bits stay.
void 置平滑(Mesh* me);

// The library's global mesh cache (no export binds it to a mesh).
卍Mesh& 卍MeshG();
