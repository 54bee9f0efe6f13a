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
#include <vector>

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

// Writes the lists into me: counts, MVert.co, MEdge.v1/v2, MPoly.loopstart/totloop (and mat_nr
// when materials is given), MLoop.v/e, the UVs through SetUV when uvs is given, and drops the
// legacy tessellation references (mface, mtface, tface, mcol, texcomesh; totface 0). With
// deriveEdges the edges are derived from the faces first. Nothing else of the mesh is touched.
// Returns false, writing nothing, when me is null, a count of me differs from its list's, or an
// index in the lists is out of range (reported).
bool 重属性网(Mesh* me, const std::vector<卍Vector>& verts, const LL序& faces, LL序& cornerEdges,
              std::vector<EdgePair>& edges, const LL卍UV* uvs,
              const std::vector<int16_t>* materials, bool deriveEdges);

// Drops the legacy tessellation references of me (mface, mtface, tface, mcol, texcomesh) and
// sets totface to 0: the host rebuilds them from the polygons written.
void DropTessellation(Mesh& me);

// Writes positions only: into the data of ob's active shape key when its mesh has a key,
// otherwise into MVert.co. Writes at most as many rows as the target holds.
void L丅_co(const std::vector<卍Vector>& verts, Object* ob);

// Sets the smooth-shading bit (bit 0 of MPoly.flag) on every polygon of me; other bits stay.
void 置平滑(Mesh* me);

// The library's global mesh cache (no export binds it to a mesh).
卍Mesh& 卍MeshG();
