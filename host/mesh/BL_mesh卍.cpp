/*
 * Binds a cache to one mesh object, gathers its polygons into flat per-face ranges, and writes the
 * cached topology back into the host's arrays. Readers go through Arrays(), which pairs each host
 * pointer with its count, and through Loops(), which clips a polygon to the loop array. Binding
 * comes first and resets the done flags; gathering faces fills faceStart and faceVertices, on
 * which centres, vertex-to-face lists and write-back depend. Write-back compares cached sizes with
 * the host's counts before it changes the mesh.
 */
#include "host/mesh/BL_mesh卍.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <utility>

#include "foundation/parallel/parallel.h"
#include "foundation/string/KTR_string.h"
#include "foundation/数学/KTR_数学_m.h"
#include "host/blender/BL_access.h"
#include "host/mesh/BL_mesh.h"
#include "host/mesh/BL_mesh_shape卍.h"
#include "host/mesh/BL_mesh_uv.h"

namespace {

// Faces per chunk of the passes over the faces.
constexpr int64_t kFaceGrain = 1024;

卍Vector Vec(float x, float y, float z) { return {x, y, z}; }

}  // namespace

// --- host arrays ------------------------------------------------------------------------------

卍Vector MeshArrays::Position(int i) const {
  // A negative index, or one past both sources, yields the zero vector. Shape key rows take
  // precedence, and a vertex beyond the key's rows falls back to MVert.co.
  if (i < 0) return Vec(0, 0, 0);
  if (keyData && i < keyRows) {
    const float* row = keyData + 3 * static_cast<size_t>(i);
    return Vec(row[0], row[1], row[2]);
  }
  if (i < totvert) return Vec(mvert[i].co[0], mvert[i].co[1], mvert[i].co[2]);
  return Vec(0, 0, 0);
}

// Returns false for a polygon that owns no readable loop, and the caller then treats it as having
// no corners.
bool MeshArrays::Loops(int poly, int& start, int& n) const {
  if (poly < 0 || poly >= totpoly) return false;
  start = mpoly[poly].loopstart;
  n = mpoly[poly].totloop;
  if (start < 0 || n < 1 || start >= totloop) return false;
  // Written as a subtraction so that start + n cannot overflow. With totloop 10, start 8 and n 4,
  // n becomes 2.
  if (n > totloop - start) n = totloop - start;
  return true;
}

// Each count is copied only when its pointer is non-null, so a caller can bound its loops by the
// count alone. The pointers are borrowed from the host and fetched afresh on each call.
MeshArrays 卍Mesh::Arrays() const {
  MeshArrays a;
  if (!mesh) return a;
  if ((a.mvert = MeshVerts(mesh, "卍Mesh"))) a.totvert = mesh->totvert;
  if ((a.mpoly = MeshPolys(mesh, "卍Mesh"))) a.totpoly = mesh->totpoly;
  if ((a.mloop = MeshLoops(mesh, "卍Mesh"))) a.totloop = mesh->totloop;
  if (mesh->key) {
    KeyBlock* kb = ActiveKeyBlock(object);
    if (kb && kb->data && kb->totelem > 0) {
      a.keyData = static_cast<const float*>(kb->data);
      a.keyRows = kb->totelem;
    }
  }
  return a;
}

// --- binding and points -----------------------------------------------------------------------

void 卍Mesh::乙(Object* ob, bool force) {
  if (!ob) {
    ReportAssertion("", "◆", "o_ 二二 ψ0", 617, "卍Mesh::乙", "BL_mesh卍.cpp", true);
    return;
  }
  // Binding the same object again does nothing unless force is set; a caller that changed the mesh
  // behind the cache needs force.
  if (!force && ob == object) return;
  if (ob->type != OB_MESH || !ob->data) {
    print("★ 卍Mesh::乙: o->type != OB_MESH  type=%d\n", ob->type);
    return;
  }
  // object and mesh must be set before BuildPoints, which reads both through Arrays(). An object
  // refused above leaves the previous binding in place.
  object = ob;
  mesh = static_cast<Mesh*>(ob->data);
  name.assign(mesh->id.name, strnlen(mesh->id.name, sizeof mesh->id.name));
  b已集面点 = centresDone = normalsDone = false;
  BuildPoints(true);
}

// Without full, the points are rebuilt only when their number differs from the host's vertex
// count, and groupWeights is kept.
void 卍Mesh::BuildPoints(bool full) {
  int n = Arrays().totvert;
  if (full) groupWeights.clear();
  if (full || static_cast<int>(points.size()) != n) {
    // Positions follow the active key block; looking it up here reports a missing one once.
    if (mesh && mesh->key) getKeyBlock(object, object->shapenr - 1);
    points.resize(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) points[static_cast<size_t>(i)].index = i;
  }
}

// --- faces ------------------------------------------------------------------------------------

void 卍Mesh::集面点() {
  if (b已集面点) {
    print("!!!b已集面点= %d\n", 1);
    return;
  }
  MeshArrays a = Arrays();
  // Returning here leaves the done flag unset, so a later call tries again.
  if (a.totpoly < 1) {
    ReportAssertion("", "◆", "i四边面数总 ＜ 1", 601, "卍Mesh::集面点", "BL_mesh.cpp", true);
    return;
  }
  const auto nf = static_cast<size_t>(a.totpoly);
  faces.resize(nf);
  // The offsets, from every polygon's loops as clipped to the loop array. Corner edges and UVs
  // made for other offsets would hand corners entries that are not theirs: they are dropped.
  bool sameOffsets = faceStart.size() == nf + 1;
  faceStart.resize(nf + 1);
  faceStart[0] = 0;
  // A polygon without readable loops gets an empty range, which keeps face numbers equal to
  // polygon numbers. Loop counts 4, 3 and unreadable give offsets 0, 4, 7, 7.
  for (size_t i = 0; i < nf; ++i) {
    int start = 0, n = 0;
    const size_t next =
        faceStart[i] + (a.Loops(static_cast<int>(i), start, n) ? static_cast<size_t>(n) : 0);
    // The old offset has to be compared before the next line overwrites it.
    sameOffsets = sameOffsets && faceStart[i + 1] == next;
    faceStart[i + 1] = next;
  }
  if (!sameOffsets) {
    faceEdges.clear();
    faceUVs.clear();
  }
  faceVertices.resize(faceStart[nf]);
  // Every face from its own loops, side by side.
  sl::ParallelFor(a.totpoly, kFaceGrain, [&](int64_t begin, int64_t end) {
    // Each face writes only its own entry and its own slice of faceVertices, so the chunks need no
    // locking.
    for (auto i = static_cast<int>(begin); i < static_cast<int>(end); ++i) {
      faces[static_cast<size_t>(i)].poly = i;
      int start = 0, n = 0;
      if (!a.Loops(i, start, n)) continue;
      int32_t* corners = faceVertices.data() + faceStart[static_cast<size_t>(i)];
      for (int k = 0; k < n; ++k) corners[k] = static_cast<int32_t>(a.mloop[start + k].v);
    }
  });
  b已集面点 = true;
}

// Builds vertexFaces as one array sliced by vertexFaceStart. Triangles (0,1,2) and (0,2,3) over
// four points give starts 0, 2, 3, 5, 6 and faces 0, 1, 0, 0, 1, 1. A polygon that names a vertex
// twice is listed twice for it.
void 卍Mesh::BuildVertexFaces() {
  BuildPoints(false);
  MeshArrays a = Arrays();
  if (faces.empty() || static_cast<int>(faces.size()) != a.totpoly) 集面点();
  const size_t npoints = points.size();
  // Counted, then placed: every point's uses in polygon order, as the polygons name them.
  vertexFaceStart.assign(npoints + 1, 0);
  auto corners = [&](int m, auto&& use) {
    int start = 0, n = 0;
    if (!a.Loops(m, start, n)) return;
    for (int k = 0; k < n; ++k) {
      const auto v = static_cast<size_t>(a.mloop[start + k].v);
      // Both passes share this filter, so the second places exactly as many entries as the first
      // counted.
      if (v < npoints) use(v);
    }
  };
  // Counting one slot up lets the running sum below turn counts into start offsets in place.
  for (int m = 0; m < a.totpoly; ++m) corners(m, [&](size_t v) { ++vertexFaceStart[v + 1]; });
  for (size_t v = 0; v < npoints; ++v) vertexFaceStart[v + 1] += vertexFaceStart[v];
  vertexFaces.resize(static_cast<size_t>(vertexFaceStart[npoints]));
  // A separate write cursor per vertex, so vertexFaceStart itself stays intact.
  std::vector<int32_t> next(vertexFaceStart.begin(), vertexFaceStart.end() - 1);
  for (int m = 0; m < a.totpoly; ++m)
    corners(m, [&](size_t v) { vertexFaces[static_cast<size_t>(next[v]++)] = m; });
}

void 卍Mesh::ComputeFaceCentres(bool worldSpace, bool withNormals) {
  if (centresDone || normalsDone) return;
  集面点();
  if (!object) return;
  MeshArrays a = Arrays();
  const 卍M4& m = AsM4(&object->obmat[0][0]);
  // Every face from its own corners, side by side.
  sl::ParallelFor(static_cast<int64_t>(faces.size()), kFaceGrain, [&](int64_t begin, int64_t end) {
    // One buffer per chunk: threads do not share it, and its capacity is reused from face to face.
    std::vector<卍Vector> corners;
    for (auto i = static_cast<size_t>(begin); i < static_cast<size_t>(end); ++i) {
      MeshFace& f = faces[i];
      const std::span<const int32_t> vertices = FaceVertices(i);
      corners.clear();
      卍Vector sum{};
      for (int32_t v : vertices) {
        卍Vector p = a.Position(v);
        sum += p;
        corners.push_back(worldSpace ? TransformPoint(m, p) : p);
      }
      // The mean is taken in object space and transformed once. A face without corners skips the
      // division by zero.
      卍Vector c = vertices.empty() ? 卍Vector{} : sum / static_cast<float>(vertices.size());
      f.centre = worldSpace ? TransformPoint(m, c) : c;
      // Computed from the corners as stored above, so in world space the normal already reflects
      // the object's scale and rotation.
      if (withNormals) f.normal = PolygonNormal(corners.data(), static_cast<int>(corners.size()));
    }
  });
  centresDone = true;
  if (withNormals) normalsDone = true;
}

// --- writing back -----------------------------------------------------------------------------

namespace {

// The cached edges from the faces, numbered as the mesh writer numbers them; every face names
// its corner edges.
void RebuildEdges(卍Mesh& c) {
  // Faces (0,1,2) and (2,1,3) derive edges (0,1), (1,2), (2,0), (1,3), (3,2), with corner edges 0,
  // 1, 2 and 1, 3, 4.
  LL序 corners(c.faces.size()), cornerEdges;
  for (size_t f = 0; f < c.faces.size(); ++f) {
    const std::span<const int32_t> face = c.FaceVertices(f);
    corners[f].assign(face.begin(), face.end());
  }
  std::vector<EdgePair> derived;
  DeriveEdges(corners, cornerEdges, derived);
  c.edges.clear();
  c.edges.reserve(derived.size());
  for (const EdgePair& e : derived) c.edges.push_back({e.va, e.vb});
  // One edge per corner, beside the corners.
  c.faceEdges.resize(c.faceVertices.size());
  for (size_t f = 0; f < c.faces.size(); ++f)
    std::copy(cornerEdges[f].begin(), cornerEdges[f].end(), c.FaceEdges(f).begin());
}

}  // namespace

// Writes edges, polygons and loops, and optionally materials and UVs; of the points only their
// number is used, not coordinates. Rebuilding edges happens before the size check, so the cache's
// edges change even when the write is refused.
void 卍Mesh::WriteBack(bool rebuildEdges, bool writeUV, bool writeMaterials) {
  if (!mesh) return;
  if (rebuildEdges) RebuildEdges(*this);
  int64_t loops = 0;
  for (size_t f = 0; f < faces.size(); ++f) loops += static_cast<int64_t>(FaceVertices(f).size());
  // The host's arrays hold exactly its current counts: a cache larger than them is not written
  // (compared before narrowing, so no sum wraps round into range).
  MeshArrays a = Arrays();
  MEdge* medge = MeshEdges(mesh, "WriteBack");
  // With no edge array the limit is 0, so a cache holding any edge is refused before medge is
  // dereferenced.
  const int64_t hostEdges = medge ? mesh->totedge : 0;
  if (static_cast<int64_t>(points.size()) > a.totvert ||
      static_cast<int64_t>(edges.size()) > hostEdges || loops > a.totloop ||
      static_cast<int64_t>(faces.size()) > a.totpoly) {
    auto shown = [](int64_t n) { return static_cast<int32_t>(std::min<int64_t>(n, INT32_MAX)); };
    PrintLabelled("★ WriteBack: 网格的数组太小",
                  {{"totvert", shown(static_cast<int64_t>(points.size()))},
                   {"totedge", shown(static_cast<int64_t>(edges.size()))},
                   {"totloop", shown(loops)},
                   {"totpoly", shown(static_cast<int64_t>(faces.size()))},
                   {"me->totvert", mesh->totvert},
                   {"me->totedge", mesh->totedge},
                   {"me->totloop", mesh->totloop}},
                  __LINE__, __FILE__);
    return;
  }
  const int totvert = static_cast<int>(points.size()), totedge = static_cast<int>(edges.size());
  const int totloop = static_cast<int>(loops), totpoly = static_cast<int>(faces.size());
  // Counts may shrink here, but the arrays are not reallocated.
  mesh->totvert = totvert;
  mesh->totedge = totedge;
  mesh->totloop = totloop;
  mesh->totpoly = totpoly;
  for (int i = 0; i < totedge; ++i) {
    medge[i].v1 = static_cast<unsigned>(edges[static_cast<size_t>(i)].va);
    medge[i].v2 = static_cast<unsigned>(edges[static_cast<size_t>(i)].vb);
  }
  const PolyMaterials materials(mesh);
  if (writeMaterials && totpoly > 0 && !materials.Present())
    print("★ WriteBack: 没有 material_index 属性, 材质不写\n");
  // s is the running first loop: faces of 4 and 3 corners get loopstart 0 and 4, packed without
  // gaps in face order.
  int s = 0;
  for (int j = 0; j < totpoly; ++j) {
    const MeshFace& f = faces[static_cast<size_t>(j)];
    const std::span<const int32_t> vertices = FaceVertices(j);
    const std::span<const int32_t> cornerEdges = FaceEdges(j);
    MPoly& p = a.mpoly[j];
    int n = static_cast<int>(vertices.size());
    p.loopstart = s;
    p.totloop = n;
    for (int k = 0; k < n; ++k) {
      MLoop& l = a.mloop[s + k];
      l.v = static_cast<unsigned>(vertices[static_cast<size_t>(k)]);
      // A face with fewer cached edges than corners leaves MLoop.e of the remaining corners as it
      // was.
      if (k < static_cast<int>(cornerEdges.size()))
        l.e = static_cast<unsigned>(cornerEdges[static_cast<size_t>(k)]);
    }
    if (writeMaterials) materials.Set(j, f.material);
    s += n;
  }
  // Has to follow the polygon loop, because the UV write finds its loops through the loopstart and
  // totloop just stored.
  if (writeUV) SetUV();
  DropTessellation(*mesh);
}

void 卍Mesh::SetUV() {
  if (faces.empty() || !mesh) return;
  if (!MeshActiveUVs(mesh)) {
    print("★ SetUV: 没有UV层 (mloopuv 二二 ψ0)\n");
    return;
  }
  // Returning null ends the current polygon, so corners without a cached UV keep the host's
  // values.
  WriteLoopUVs(mesh, static_cast<int>(faces.size()), [&](int i, int k) -> const 卍Vector* {
    const std::span<const 卍Vector> uvs = FaceUVs(static_cast<size_t>(i));
    return k < static_cast<int>(uvs.size()) ? &uvs[static_cast<size_t>(k)] : nullptr;
  });
}
