/*
 * Generates strands on a dome, drives a hair rebuild over them through function pointers looked up
 * by name, and records the outcome for comparison. GroomScene holds the host data that the calls
 * share. RunBuildScenario takes the counts and the root list from the build call, sizes the hair
 * mesh to them and has it filled; only then do CheckMesh, MeshHash and HostBytes read it, since
 * they describe the arrays as finally written. FirstDifference compares two such results and names
 * the first mismatch.
 */
#include "builders/build_builders.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "exports.h"

void SizeMesh(HostArena& arena, Mesh* me, int verts, int edges, int loops, int polys, bool withUV) {
  me->totvert = verts;
  me->totedge = edges;
  me->totloop = loops;
  me->totpoly = polys;
  SetArray(arena, me, MeshArray::kVerts, verts);
  SetArray(arena, me, MeshArray::kEdges, edges);
  SetArray(arena, me, MeshArray::kLoops, loops);
  SetArray(arena, me, MeshArray::kPolys, polys);
  // UVs are stored per loop, so the layer takes the loop count; without one, an earlier layer is
  // removed so that it can't remain at an old length.
  if (withUV)
    SetArray(arena, me, MeshArray::kUVs, loops);
  else
    RemoveArray(me, MeshArray::kUVs);
}

namespace {

// Strand i of a grid of side k over the dome: root on the unit sphere, growing along the normal,
// bent along +x, of one of three lengths.
StrandKeys GridStrand(int i, int k, int keys, float shift) {
  // Roots sit at cell centres: with k = 2, x is -0.225 or 0.225. Both coordinates stay within 0.45
  // of zero, so x * x + y * y is below 0.405 and the square root is real.
  const float x = -0.45f + 0.9f * (float(i % k) + 0.5f) / float(k);
  const float y = -0.45f + 0.9f * (float(i / k) + 0.5f) / float(k);
  const float z = std::sqrt(1.0f - x * x - y * y);
  const float length = 0.2f * (1.0f + 0.25f * float(i % 3));
  StrandKeys s;
  for (int j = 0; j < keys; ++j) {
    // t runs from 0 at the root to 1 at the tip. It divides by keys - 1, so a strand needs at
    // least 2 keys.
    const float t = float(j) / float(keys - 1);
    const float d = length * t;
    // The bend grows with t squared, so it is zero at the root; shift moves all keys alike and
    // keeps a twin parallel to its original.
    s.push_back({x + d * x + 0.05f * t * t + shift, y + d * y, z + d * z});
  }
  return s;
}

template <class F>
F* Get(ExportLookup lookup, const char* name, bool& resolved) {
  void* p = lookup(name);
  // Once false, the flag stays false through later lookups, so one test after the last lookup
  // covers them all. The cast can't check the signature: F must match the export exactly.
  resolved = resolved && p;
  return reinterpret_cast<F*>(p);
}

void Fnv(uint64_t& h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  // The caller's h is carried from call to call, so the order of the calls is part of the hash.
  for (size_t i = 0; i < n; ++i) {
    h ^= p[i];
    h *= 1099511628211ull;
  }
}

// The u of the vertex in place j (left to right) of a cross-section of a c-column strip: each
// column count has its own band of the texture.
float ColumnU(int c, int j) {
  static const float u[5][5] = {{},
                                {0.005f, 0.101f},
                                {0.111f, 0.207f, 0.303f},
                                {0.313f, 0.409f, 0.505f, 0.601f},
                                {0.611f, 0.707f, 0.803f, 0.899f, 0.995f}};
  // Column counts outside 1 to 4 and places outside the cross-section give -1, which no band
  // contains.
  return c >= 1 && c <= 4 && j >= 0 && j <= c ? u[c][j] : -1;
}

// Checks the finished mesh; the first failure goes into r.problem.
void CheckMesh(const Mesh* me, const std::vector<int32_t>& roots, BuildScenarioResult& r) {
  // Strands from the root list: each strand's first cross-section is a run of consecutive
  // indices, and its vertices run up to the next strand's root.
  std::vector<int32_t> start, columns;
  for (size_t i = 0; i < roots.size(); ++i) {
    // A gap in the indices starts a new strand; each further consecutive index adds a column.
    // Roots 0, 1, 2, 9, 10 give starts 0 and 9 with 2 and 1 columns. The list must ascend, as the
    // binary search below relies on sorted starts.
    if (i == 0 || roots[i] != roots[i - 1] + 1) {
      start.push_back(roots[i]);
      columns.push_back(0);
    } else {
      ++columns.back();
    }
  }
  r.strands = int32_t(start.size());
  for (int32_t c : columns) r.columnKinds |= 1 << c;
  // Every failure lowers its flag, but only the first one writes the message.
  auto fail = [&](bool& flag, const std::string& what) {
    flag = false;
    if (r.problem.empty()) r.problem = what;
  };
  // The flags start true and are only lowered. After an early return the checks not reached still
  // read true, so problem has to be looked at too.
  r.indicesInRange = r.loopsContiguous = r.edgesJoinCorners = r.everyVertexUsed = r.uvInColumnBand =
      r.smooth = true;
  std::vector<bool> used(size_t(std::max(0, me->totvert)), false);
  int32_t s = 0;
  for (int p = 0; p < me->totpoly; ++p) {
    const MPoly& poly = Polys(me)[p];
    // This must hold before any loop is read: the polygon's range is then inside the loop array.
    // The return stops the walk because s could no longer be trusted as the next start.
    if (poly.loopstart != s || poly.totloop < 3 || s + poly.totloop > me->totloop) {
      fail(r.loopsContiguous, "polygon " + std::to_string(p) + " loops");
      return;
    }
    if (!(poly.flag & ME_SMOOTH)) fail(r.smooth, "polygon " + std::to_string(p) + " not smooth");
    for (int k = 0; k < poly.totloop; ++k) {
      const MLoop& l = Loops(me)[s + k];
      // The modulo closes the polygon: in a quad, corner 3 is followed by corner 0.
      const MLoop& next = Loops(me)[s + (k + 1) % poly.totloop];
      // Tested before l.v indexes used and l.e indexes the edges.
      if (l.v >= unsigned(me->totvert) || l.e >= unsigned(me->totedge)) {
        fail(r.indicesInRange, "loop " + std::to_string(s + k) + " index");
        return;
      }
      used[l.v] = true;
      const MEdge& e = Edges(me)[l.e];
      // An edge has no direction here, so either order of its two vertices is accepted.
      if (!((e.v1 == l.v && e.v2 == next.v) || (e.v2 == l.v && e.v1 == next.v)))
        fail(r.edgesJoinCorners, "loop " + std::to_string(s + k) + " edge");
      // Finds the last strand starting at or before the vertex: with starts 0 and 9, vertex 8
      // belongs to strand 0 and vertex 9 to strand 1. A vertex before the first start gives -1.
      const auto strand =
          std::upper_bound(start.begin(), start.end(), int32_t(l.v)) - start.begin() - 1;
      const float u = UVs(me) ? UVs(me)[s + k].uv[0] : -2;
      const int c = strand < 0 ? 0 : columns[size_t(strand)];
      // Each cross-section has c + 1 vertices, so the remainder is the place from the left: start
      // 9, 2 columns, vertex 13 gives 4 % 3 = 1 and u 0.207. The comparison is exact, and a
      // missing UV layer (-2) can't match even the -1 of ColumnU.
      if (strand < 0 || u != ColumnU(c, int(l.v - unsigned(start[size_t(strand)])) % (c + 1)))
        fail(r.uvInColumnBand, "loop " + std::to_string(s + k) + " u");
    }
    s += poly.totloop;
  }
  // Catches loops left over after the last polygon.
  if (s != me->totloop) fail(r.loopsContiguous, "loop total");
  if (std::find(used.begin(), used.end(), false) != used.end())
    fail(r.everyVertexUsed, "unused vertex");
}

// The raw bytes of every array of the mesh, then name, type and value of every member of the
// group.
std::string HostBytes(const Mesh* me, const IDProperty& group) {
  std::string bytes;
  auto add = [&bytes](const void* p, size_t n) {
    // A null array, such as a missing UV layer, adds nothing.
    if (p) bytes.append(static_cast<const char*>(p), n);
  };
  add(Verts(me), sizeof(MVert) * size_t(std::max(0, me->totvert)));
  add(Edges(me), sizeof(MEdge) * size_t(std::max(0, me->totedge)));
  add(Loops(me), sizeof(MLoop) * size_t(std::max(0, me->totloop)));
  add(Polys(me), sizeof(MPoly) * size_t(std::max(0, me->totpoly)));
  add(UVs(me), sizeof(MLoopUV) * size_t(std::max(0, me->totloop)));
  for (auto* p = static_cast<const IDProperty*>(group.data.group.first); p; p = p->next) {
    add(p->name, std::strlen(p->name) + 1);
    add(&p->type, sizeof p->type);
    // Only the bytes of data.val are taken; content that a member holds through a pointer is not
    // followed.
    add(&p->data.val, sizeof p->data.val);
  }
  return bytes;
}

}  // namespace

GroomScene::GroomScene(int cells, int strandCount, int keys, bool twin) {
  HostArena& arena = b.arena;
  scalp = b.AddObject("Scalp");
  scalp->data = DomeObject(arena, "Scalp", cells, cells, 1.0f, 1.0f).me;
  hair = b.AddObject("Hair");
  hair->data = NewMesh(arena, "Hair", {}, {});
  scalp->id.us = hair->id.us = 1;
  const int group = AddVertexGroup(arena, scalp, "Cols");
  PaintVertexGroup(arena, static_cast<Mesh*>(scalp->data), group,
                   [](int, const Vert3& p) { return p[0] + 0.5f; });

  // Finds the smallest square grid that holds the strands: 30 give k = 6, 3000 give k = 55.
  int k = 1;
  while (k * k < strandCount) ++k;
  std::vector<StrandKeys> keyed;
  for (int i = 0; i < strandCount; ++i) keyed.push_back(GridStrand(i, k, keys, 0));
  // Uses the same k as strand 0, so the roots differ by the shift alone. Being appended last, it
  // leaves the other strands' indices unchanged, and strands counts it: 30 become 31.
  if (twin) keyed.push_back(GridStrand(0, k, keys, 1e-4f));
  strands = int(keyed.size());
  psys = NewHairSystem(arena, NewHairSettings(arena, "Hair"), keyed);
  AddParticleSystem(scalp, psys);

  settings = &props.Group(hair->id, "pp毛发o");
  PropGroup& s = *settings;
  s.Int("ip毛发数", strands);
  // Keys minus one, but at least 2: 6 keys give 5, and 2 keys still give 2.
  s.Int("ip面毛段fac", std::max(2, keys - 1));
  s.Int("ip曲点分段数", 4);
  s.Int("ip分段增加", 0);
  s.Int("ip栋数", 2);
  s.Int("ip减栋数", 0);
  s.Int("ip毛点数Max", 0);
  s.String("sp权栋", "Cols");
  s.Float("fp最长毛", 0);
  s.Float("fp根宽", 0.004f);
  s.Float("fp中宽", 0.006f);
  s.Float("fp尾宽", 0.001f);
  s.Float("fp宽指数", 1.5f);
  s.Float("fp宽因子", 1.0f);
  s.Float("fp自动宽因子", 0.1f);
  s.Float("fp根延长", 0.002f);
  s.Float("fp弓因子", 0.3f);
  s.Float("fpUV缩放因子", 1.2f);
  s.Float("fp删除距离fac", 0.001f);
  s.Flag("bp删除相近毛", twin ? 1 : 0);
  s.Flag("bp三角形", 1);
  s.Flag("bp子级", 0);
  s.Flag("bp自动弓方向", 1);
  s.Flag("bp随机方向", 0);
  s.Flag("bp毛段小于分段", 0);
  for (const char* flag :
       {"bp毛数变了", "bp面点数变了", "bp毛seg数变了", "bptwisted", "bp更新权", "bp更新mat"})
    s.Flag(flag, 1);
}

void GroomScene::SetInt(const char* name, int value) {
  if (IDProperty* p = settings->Find(name))
    p->data.val = value;
  else
    settings->Int(name, value);
}

BuildScenarioResult RunBuildScenario(GroomScene& scene, ExportLookup lookup) {
  BuildScenarioResult r;
  bool ok = true;
  auto setMain = Get<int32_t(bContext*)>(lookup, "SetMain", ok);
  auto groom = Get<void(ParticleSystem*, Object*, Object*, sl_byte)>(lookup, "凸凷L发0", ok);
  auto lengths = Get<float(ParticleSystem*, Object*, Object*)>(lookup, "f凸创建粒子毛发1", ok);
  auto nearest =
      Get<void(ParticleSystem*, Object*, Object*, int32_t, int32_t, int32_t, float, sl_byte)>(
          lookup, "凸集最近头皮面ξlast3", ok);
  auto columnWeight =
      Get<int64_t(Object*, Object*, ParticleSystem*, int32_t)>(lookup, "凸毛发权栋数", ok);
  auto maxKeys = Get<int32_t(Object*, ParticleSystem*, sl_byte)>(lookup, "i凸毛点数Max", ok);
  auto plan = Get<void(Object*, Object*, ParticleSystem*, sl_byte)>(lookup, "凸毛发点数面数2", ok);
  auto build =
      Get<void(void*, void*, ParticleSystem*, void*, void*, sl_byte, int32_t*, int32_t*, int32_t**,
               int32_t*, int32_t*, int32_t*, int32_t*)>(lookup, "凸凸毛发构建点面4", ok);
  auto fill = Get<void(ParticleSystem*, sl_byte)>(lookup, "凸重属性网hair", ok);
  auto setUV = Get<int32_t(ParticleSystem*)>(lookup, "凸SetUVhair", ok);
  r.resolved = ok;
  // Leaves before the first call, so no null pointer is called and the counts keep their -1.
  if (!ok) return r;

  ParticleSystem* psys = scene.psys;
  setMain(scene.b.C);
  groom(psys, scene.scalp, scene.hair, 0);
  lengths(psys, scene.scalp, scene.hair);
  nearest(psys, scene.scalp, scene.hair, 0, scene.strands, 0, 0.2f, 1);
  columnWeight(scene.scalp, scene.hair, psys, 2);
  r.maxKeys = maxKeys(scene.scalp, psys, 0);
  // Replaces the 0 from the GroomScene constructor before plan runs.
  scene.SetInt("ip毛点数Max", r.maxKeys);
  plan(scene.scalp, scene.hair, psys, 0);

  // Five entries suffice for a strand's widest cross-section, 4 columns with 5 vertices. The -1
  // fill marks entries that build leaves alone.
  const size_t n = size_t(scene.strands) * 5;
  std::vector<int32_t> roots(n, -1), tips(n, -1), rings0(n, -1), rings1(n, -1);
  int32_t* rings[2] = {rings0.data(), rings1.data()};
  build(nullptr, nullptr, psys, nullptr, nullptr, 1, roots.data(), tips.data(), rings, &r.vertices,
        &r.edges, &r.loops, &r.faces);
  // Copied, not moved, because roots is still trimmed and checked below while the result keeps the
  // full list.
  r.roots = roots;
  r.tips = std::move(tips);
  r.rings0 = std::move(rings0);
  r.rings1 = std::move(rings1);
  // Cuts from the first -1 to the end, leaving the written front part: 93 of 155 entries if 31
  // strands have 2 columns each.
  roots.erase(std::find(roots.begin(), roots.end(), -1), roots.end());

  Mesh* me = scene.HairMesh();
  // The hair mesh starts empty, so its arrays and UV layer must exist at these lengths before fill
  // and setUV run.
  SizeMesh(scene.b.arena, me, r.vertices, r.edges, r.loops, r.faces, true);
  fill(psys, 1);
  r.setUV = setUV(psys);
  CheckMesh(me, roots, r);
  r.hash = MeshHash(me);
  r.hostBytes = HostBytes(me, *scene.settings->prop);
  return r;
}

GroomScene* NewThreadScene(bool emptied) {
  auto* scene = new GroomScene(kThreadSceneCells, kThreadSceneStrands, kThreadSceneKeys, true);
  if (!emptied) return scene;
  static_assert(kThreadSceneEmptied == 3);
  // The indices must stay below kThreadSceneStrands, and their number must equal the constant
  // asserted above.
  for (int k : {700, 1500, 2300}) {
    ParticleData& pa = scene->psys->particles[k];
    scene->b.arena.Free(pa.hair);
    pa.hair = nullptr;
    // The key count is cleared together with the pointer, so the particle doesn't claim keys it no
    // longer has.
    pa.totkey = 0;
  }
  return scene;
}

std::string FirstDifference(const BuildScenarioResult& a, const BuildScenarioResult& b) {
  const std::pair<const char*, std::pair<int64_t, int64_t>> counts[] = {
      {"resolved", {a.resolved, b.resolved}}, {"maxKeys", {a.maxKeys, b.maxKeys}},
      {"vertices", {a.vertices, b.vertices}}, {"edges", {a.edges, b.edges}},
      {"loops", {a.loops, b.loops}},          {"faces", {a.faces, b.faces}},
      {"setUV", {a.setUV, b.setUV}}};
  for (const auto& [name, v] : counts)
    if (v.first != v.second)
      return std::string(name) + ": " + std::to_string(v.first) + " vs " + std::to_string(v.second);
  struct List {
    const char* name;
    const std::vector<int32_t>&x, &y;
  };
  for (const List& l : {List{"roots", a.roots, b.roots}, List{"tips", a.tips, b.tips},
                        List{"rings0", a.rings0, b.rings0}, List{"rings1", a.rings1, b.rings1}}) {
    const auto at = std::mismatch(l.x.begin(), l.x.end(), l.y.begin(), l.y.end());
    // Both ends are tested because mismatch stops at the shorter list: 2 entries against the same
    // 2 plus a third report entry 2.
    if (at.first != l.x.end() || at.second != l.y.end())
      return std::string(l.name) + " from entry " + std::to_string(at.first - l.x.begin());
  }
  if (a.hostBytes != b.hostBytes) {
    const auto at = std::mismatch(a.hostBytes.begin(), a.hostBytes.end(), b.hostBytes.begin(),
                                  b.hostBytes.end());
    return "host bytes from byte " + std::to_string(at.first - a.hostBytes.begin()) + " of " +
           std::to_string(a.hostBytes.size()) + " / " + std::to_string(b.hostBytes.size());
  }
  // Comes last, for what the bytes leave out, such as totface.
  if (a.hash != b.hash) return "mesh hash";
  return "";
}

std::string FirstLineDifference(const std::string& a, const std::string& b) {
  size_t start = 0, line = 1;
  const auto at = std::mismatch(a.begin(), a.end(), b.begin(), b.end());
  if (at.first == a.end() && at.second == b.end()) return "";
  const size_t d = size_t(at.first - a.begin());
  // Counts the newlines before the first differing character. For "a\nb" and "a\nc" that character
  // is at 2, so line is 2 and start is 2. The texts agree up to there, so start fits both.
  for (size_t i = 0; i < d; ++i)
    if (a[i] == '\n') {
      ++line;
      start = i + 1;
    }
  auto lineOf = [start](const std::string& s) {
    // Without a further newline, substr clamps the huge length to the end of the text. A text that
    // stops at start shows as "(end)".
    return start < s.size() ? s.substr(start, s.find('\n', start) - start) : "(end)";
  };
  return "line " + std::to_string(line) + ": \"" + lineOf(a) + "\" vs \"" + lineOf(b) + "\"";
}

uint64_t MeshHash(const Mesh* me) {
  uint64_t h = 14695981039346656037ull;
  const int counts[] = {me->totvert, me->totedge, me->totloop, me->totpoly, me->totface};
  Fnv(h, counts, sizeof counts);
  // Hashes chosen fields, so other MVert members, such as the normal, don't affect the result.
  for (int i = 0; i < me->totvert; ++i) Fnv(h, Verts(me)[i].co, sizeof Verts(me)[i].co);
  for (int i = 0; i < me->totedge; ++i) {
    Fnv(h, &Edges(me)[i].v1, sizeof(unsigned));
    Fnv(h, &Edges(me)[i].v2, sizeof(unsigned));
  }
  for (int i = 0; i < me->totpoly; ++i) {
    const MPoly& p = Polys(me)[i];
    Fnv(h, &p.loopstart, sizeof p.loopstart);
    Fnv(h, &p.totloop, sizeof p.totloop);
    Fnv(h, &p.mat_nr, sizeof p.mat_nr);
    Fnv(h, &p.flag, sizeof p.flag);
  }
  for (int i = 0; i < me->totloop; ++i) Fnv(h, &Loops(me)[i], sizeof(MLoop));
  if (UVs(me))
    for (int i = 0; i < me->totloop; ++i) Fnv(h, UVs(me)[i].uv, sizeof UVs(me)[i].uv);
  return h;
}
