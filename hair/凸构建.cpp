// Hair exports: the hair mesh build, the fill of the hair object's mesh, its UVs and material
// slots.
#include <algorithm>
#include <climits>

#include "foundation/KTR_define.h"
#include "foundation/parallel/parallel.h"
#include "foundation/string/KTR_string.h"
#include "hair/凷.h"
#include "hair/分段.h"
#include "hair/权重.h"
#include "hair/条边.h"
#include "hair/距离.h"
#include "host/blender/BL_access.h"
#include "host/mesh/BL_mesh.h"
#include "host/属性/BL_属性.h"

namespace {

// The settings of one build, read from the hair object's group once.
struct 卍构建设置 {
  int32_t N = 0;          // "ip毛发数"
  int32_t maxPoints = 0;  // "ip毛点数Max"
  float longest = 0;      // "fp最长毛"
  bool thin = false;      // "bp删除相近毛"
  float D = 0;            // "fp删除距离fac"
  bool children = false;  // "bp子级" with child particles in the settings
};

卍构建设置 读构建设置(const 卍头发& g) {
  IDProperty* pp = 毛发组(g.o发);
  卍构建设置 s;
  s.N = IntProp(属性名::ip毛发数, &pp, ΔTAG);
  s.maxPoints = IntProp(属性名::ip毛点数Max, &pp, ΔTAG);
  s.longest = FloatProp(属性名::fp最长毛, &pp, ΔTAG);
  s.thin = IntProp(属性名::bp删除相近毛, &pp, ΔTAG) > 0;
  s.D = FloatProp(属性名::fp删除距离fac, &pp, ΔTAG);
  const bool child = IntProp(属性名::bp子级, &pp, ΔTAG) > 0;
  s.children = child && g.psys && g.psys->part && g.psys->part->childtype > 0;
  // Read as the script layer keeps them; they act through the plan and the segmentation.
  StringProp(属性名::sp权mat, &pp, ΔTAG);
  IntProp(属性名::bp三角形, &pp, ΔTAG);
  IntProp(属性名::bp随机方向, &pp, ΔTAG);
  return s;
}

// The changed flags of the groom as they are now (each read walks the settings group once).
struct 卍构建标志 {
  bool hairCount, layout, segments, twisted, material, uvBound;
};

卍构建标志 读构建标志(const 卍状态发& f) {
  return {f.bp毛数变了 != 0, f.bp面点数变了 != 0, f.bp毛seg数变了 != 0,
          f.bptwisted != 0,  f.bp更新mat != 0,    f.bpUV变了.bound()};
}

int32_t i数(size_t n) { return static_cast<int32_t>(std::min<size_t>(n, INT_MAX)); }

// The strands a build of N can reach: N held to the active strands, said when cut.
int32_t i可建毛数(const 卍头发& g, int32_t N) {
  const 卍毛列* strands = g.activeStrands();
  const size_t have = strands ? strands->size() : 0;
  if (static_cast<size_t>(N) <= have) return N;
  print("★ ip毛发数=%d 多于毛数 %lld ,按 %lld\n", N, static_cast<long long>(have),
        static_cast<long long>(have));
  return i数(have);
}

// Writes the new positions into the existing hair mesh when it has exactly as many vertices.
void 原地更新(卍头发& g, int32_t vertexCount) {
  const Object* scalp = g.mesh头皮.object;
  if (scalp == g.o发) return;
  const Mesh* me = 物网(g.o发);
  if (me && me->totvert == vertexCount) {
    L丅_co(g.hairMesh.verts, g.o发);
    return;
  }
  print(
      "ΧΧ新旧毛网点不同 ψ头发->o发=\t %s ,Ι新点序丅.size()=%d, mesh旧毛->totvert=%d, "
      "ψ头发->mesh头皮.o=  %s \n",
      ConsoleName(g.o发).c_str(), vertexCount, me ? me->totvert : -1, ConsoleName(scalp).c_str());
}

// list (empty) takes the memory of old, which is left empty.
template <class T>
void Recycle(sl::BulkVector<T>& list, sl::BulkVector<T>& old) {
  list.swap(old);
  list.clear();
}

// Copies list into the caller's array, never more than limit entries; a null array is skipped.
void 写序(const std::vector<int32_t>& list, int32_t* out, size_t limit) {
  if (!out) return;
  std::copy_n(list.begin(), std::min(list.size(), limit), out);
}

// Takes the new faces as the groom's hair faces (texture records with them), runs the flip check
// when asked, and writes the edges from the strips' layout (the faces are the segmentation's,
// turned round or not).
void 换面(卍头发& g, 卍分段L& out, bool flipCheck) {
  卍网列& m = g.hairMesh;
  m.SetStride(kStripFaceCorners);
  m.corners = std::move(out.corners);
  m.uvs = std::move(out.uvs);
  if (flipCheck) Δ翻转朝内毛(g);
  写条边(m, out.strips);
}

// The edges of the hair faces, derived again when the fill gave them back after writing them:
// they follow from the corners alone, so the numbering is the one the build reported.
void 有边(卍网列& m) {
  if (m.cornerEdges.size() != m.corners.size()) DeriveEdges(m);
}

// With the kept faces, the texture records that belong to them stay: the previous build's when
// they were kept (not emptied for this build) and there are faces, otherwise this build's.
void 留纹理(卍头发& g, 卍分段L& out, bool uvEmptied) {
  卍网列& m = g.hairMesh;
  if (uvEmptied || m.uvs.empty() || m.faceCount() == 0) m.uvs = std::move(out.uvs);
}

}  // namespace

SL_API void 凸凸毛发构建点面4(void* /*ignored1*/, void* /*ignored2*/, ParticleSystem* psys,
                              void* /*ignored4*/, void* /*ignored5*/, sl_byte flipCheck,
                              int32_t* roots, int32_t* tips, int32_t** rings, int32_t* vertexCount,
                              int32_t* edgeCount, int32_t* loopCount, int32_t* faceCount) {
  SafeCallV(__func__, [&] {
    sl::WorkerSession workers;
    print("《《《 凸凸毛发构建点面4\n");
    卍头发* g = ψ头发罒(psys);
    if (!g) return;
    const 卍构建设置 s = 读构建设置(*g);
    const 卍构建标志 f = 读构建标志(g->状态发);
    const int32_t N = std::max(0, s.N);

    // The mask holds a flag per strand that can be built: a larger "ip毛发数" sizes nothing.
    const int32_t masked = i可建毛数(*g, N);
    g->deleteMask.Init(masked, true);
    if (f.hairCount && s.thin)
      LBΔ删除相近毛(*g, s.children, masked, f删除检测距离(s.longest, s.maxPoints, s.D), s.D);

    // The segmentation sizes its lists exactly from the plan, whatever "ip毛点数Max" holds. The
    // arrays of the groom's last build that this one replaces (its vertices; its corners and
    // texture records when the faces are made anew) lend it their memory: it is mapped already,
    // and neither freeing the old arrays nor the first writes to fresh ones cost a page fault.
    卍网列& m = g->hairMesh;
    const size_t previousVerts = m.verts.size(), previousFaces = m.faceCount();
    const bool newFaces = f.hairCount || f.layout || flipCheck;
    卍分段L out;
    Recycle(out.points, m.verts);
    if (newFaces) {
      Recycle(out.corners, m.corners);
      Recycle(out.uvs, m.uvs);
    }
    try {
      Δfor分段(*g, N, s.maxPoints, s.children, f.hairCount, f.layout, f.segments, out);
    } catch (...) {
      m.Release();  // no half of the last build stays behind
      throw;
    }

    const int32_t vertices = i数(out.points.size());
    m.verts = std::move(out.points);
    if (!f.layout || f.twisted || f.material) 原地更新(*g, vertices);

    // Every strand adds at most five indices to each list: N · 5 entries is the caller's size.
    const size_t limit = static_cast<size_t>(N) * 5;
    写序(out.roots, roots, limit);
    写序(out.tips, tips, limit);
    if (rings) {
      写序(out.rings0, rings[0], limit);
      写序(out.rings1, rings[1], limit);
    }

    // The kept faces, edges and texture records are reused only while they still describe the
    // new vertices: same face count, same vertex count.
    const bool kept = previousFaces == out.faceCount() && previousVerts == m.verts.size();
    if (newFaces || !kept)
      换面(*g, out, flipCheck != 0);
    else
      留纹理(*g, out, f.layout || f.uvBound);
    有边(m);

    if (vertexCount) *vertexCount = vertices;
    if (edgeCount) *edgeCount = i数(m.edges.size());
    if (loopCount) *loopCount = i数(m.corners.size());
    if (faceCount) *faceCount = i数(m.faceCount());
    print("《 《 《 凸凸毛发构建点面4 完\n");
  });
}

SL_API void 凸重属性网hair(ParticleSystem* psys, sl_byte smooth) {
  SafeCallV(__func__, [&] {
    sl::WorkerSession workers;
    卍头发* g = ψ头发罒(psys);
    if (!g) return;
    Mesh* me = 物网(g->o发);
    if (!me) {
      ReportAssertion("", "◆", "ψ头发->o发 网 二二 ψ0", __LINE__, __func__, __FILE__, true);
      return;
    }
    卍网列& m = g->hairMesh;
    有边(m);
    if (!重属性网(me, m)) return;
    // The host mesh holds the edges now; the groom keeps only what they are derived from, so
    // they are not held twice while the script layer goes on to the UVs.
    m.ReleaseEdges();
    if (smooth) 置平滑(me);
  });
}

SL_API int32_t 凸SetUVhair(ParticleSystem* psys) {
  return SafeCall(__func__, 0, [&]() -> int32_t {
    const 卍头发* g = ψ头发罒(psys);
    if (!g) return 0;
    return SetUV(g->hairMesh, 物网(g->o发));
  });
}

SL_API void 凸创建渐变材质(ParticleSystem* psys, int64_t /*ignored1*/, int64_t /*ignored2*/,
                           int32_t strandCount) {
  SafeCallV(__func__, [&] {
    卍头发* g = ψ头发罒(psys);
    if (!g) return;
    const 卍毛列* strands = g->activeStrands();
    if (!strands || strands->empty()) {
      print("!!!毛序i材质ξG.empty  \n");
      return;
    }
    Mesh* me = 物网(g->o发);
    const PolyMaterials slots(me);
    // The polygons' slots as the host keeps them (MPoly.mat_nr, or 3.4's "material_index").
    const bool polys = me && (me->totpoly > 0 ? MeshPolys(me) != nullptr : me->mpoly != nullptr);
    const size_t n = std::min(strands->size(), static_cast<size_t>(std::max(0, strandCount)));
    for (size_t i = 0; i < n; ++i) {
      const 卍毛& s = (*strands)[i];
      if (s.materialIndex == -1 || s.faceIds.empty()) continue;
      // Only a strand with a slot to give needs the polygons: without any the mesh is not asked.
      if (!polys) {
        ReportAssertion("", "◆", "ψ头发->o发 网 二二 ψ0", __LINE__, __func__, __FILE__, true);
        return;
      }
      // 3.4 keeps the slots only once the script layer has created the attribute.
      if (me->totpoly > 0 && !slots.Present()) {
        print("★ 创建渐变材质: 网格没有material_index属性 (material_index 二二 ψ0)\n");
        return;
      }
      for (int32_t face : s.faceIds)
        if (face >= 0 && face < me->totpoly) slots.Set(face, static_cast<int16_t>(s.materialIndex));
    }
  });
}
