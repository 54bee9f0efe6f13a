// Fuzz target: the hair path, from the groom to the filled hair mesh, its UVs and materials, the
// root weights, the nearest scalp faces, thinning and selection.
//
// World: a file with a scalp object (no mesh, an empty mesh, a flat grid, a dome or random
// polygons over random, non-finite or huge coordinates) painted with vertex groups, a hair
// object with a mesh and the settings group "pp毛发o" whose members are each present, missing,
// of another kind or extreme, and a hair particle system of 0-200 strands of 0-30 keys
// (duplicates, non-finite, huge) with child caches and particle edit data. Then a sequence of
// every hair export, in the script layer's order or out of it; between calls the host sizes the
// hair mesh exactly or wrongly, changes or removes settings, reallocates the particles,
// exchanges the scalp's mesh and deletes the hair object.
#include <algorithm>
#include <string>
#include <vector>

#include "builders/build_builders.h"
#include "builders/context_builders.h"
#include "builders/mesh_builders.h"
#include "builders/particle_builders.h"
#include "builders/property_builders.h"
#include "builders/scene_builders.h"
#include "fuzz/fuzz_common.h"

namespace {

// A count setting: mostly small, sometimes anything an int holds.
int CountSetting(FuzzInput& in) { return in.Byte() % 4 ? in.Range(-2, 12) : in.Int(); }

const char* const kIntSettings[] = {"ip毛发数", "ip面毛段fac", "ip曲点分段数", "ip分段增加",
                                    "ip栋数",   "ip减栋数",    "ip毛点数Max",  "ip夹角精减fac"};
const char* const kFloatSettings[] = {"fp最长毛", "fp根宽",       "fp中宽",        "fp尾宽",
                                      "fp宽指数", "fp宽因子",     "fp自动宽因子",  "fp根延长",
                                      "fp弓因子", "fpUV缩放因子", "fp删除距离fac", "fp扭曲距离阈值",
                                      "fp节偏移"};
const char* const kFlagSettings[] = {
    "bp删除相近毛",   "bp三角形",   "bp子级",       "bp自动弓方向",   "bp随机方向",
    "bp毛段小于分段", "bp毛数变了", "bp面点数变了", "bp毛seg数变了",  "bptwisted",
    "bp更新权",       "bp更新mat",  "bpUV变了",     "bp切换子级",     "bp不同激活毛发",
    "bp换了头皮",     "bp夹角精减", "bp平滑Λ",      "bp修正与隔点线Λ"};
const char* const kStringSettings[] = {"sp权seg", "sp权栋", "sp权三角形", "sp权mat", "sp权remove"};
const char* const kGroups[] = {"Cols", "Seg", "Tri", ""};

// The shape of the groom scene every world starts from (the boundary tables' world by default).
struct SceneShape {
  int cells, strands, keys;
  bool twin;
  uint8_t random;  // which parts are then replaced by random ones
  explicit SceneShape(FuzzInput& in)
      : cells(in.Range(1, 8)),
        strands(in.Range(0, 60)),
        keys(in.Range(2, 12)),
        twin(in.Bool()),
        random(in.Byte()) {}
};

struct HairWorld {
  SceneShape shape;
  GroomScene s;
  ContextBuilder& b = s.b;
  HostArena& arena = b.arena;
  PropBuilder& props = s.props;
  Object* scalp = s.scalp;
  Object* hair = s.hair;
  ParticleSystem* psys = s.psys;
  PropGroup* settings = s.settings;
  std::vector<Object*> objects;  // what the exports may be given as scalp or hair
  bool lastChildren = false;     // the children choice of the last 凸凷L发0 for psys
  int32_t built[4] = {-1, -1, -1, -1};
  int preparations = 0;
  int nearestSearches = 0;  // nearest-face passes of op 18 played so far
  int fills = 0;            // hair-mesh fills of op 11 played so far

  explicit HairWorld(FuzzInput& in)
      : shape(in), s(shape.cells, shape.strands, shape.keys, shape.twin) {
    if (shape.random & 1) {
      scalp->data = ScalpMesh(in);
      scalp->defbase = {};
      for (int g = 0; g < 3; ++g)
        if (in.Bool() && scalp->data) Paint(in, AddVertexGroup(arena, scalp, kGroups[g]));
    }
    if (shape.random & 2) FillMatrix(in, scalp);
    if (shape.random & 4) {
      if (in.Byte() % 16 == 0) hair->type = OB_CURVE;
      if (in.Byte() % 16 == 0) hair->data = nullptr;
      settings->prop->data.group = {};
      settings->prop->len = 0;
      for (const char* name : kIntSettings) Setting(in, name, 'i');
      for (const char* name : kFloatSettings) Setting(in, name, 'f');
      for (const char* name : kFlagSettings) Setting(in, name, 'b');
      for (const char* name : kStringSettings) Setting(in, name, 's');
    }
    if (shape.random & 8) {
      ParticleSystem* fresh =
          NewHairSystem(arena, NewHairSettings(arena, "Hair", short(in.Pick(3))), Strands(in));
      psys->part = fresh->part;
      psys->particles = fresh->particles;
      psys->totpart = fresh->totpart;
    }
    if (shape.random & 16) Extras(in);
    objects = {scalp, hair, nullptr, b.AddObject("Other")};
  }

  static void FillMatrix(FuzzInput& in, Object* ob) {
    for (auto& row : ob->obmat)
      for (float& v : row) v = in.Byte() % 4 ? in.Coordinate() : in.Float();
  }

  Mesh* ScalpMesh(FuzzInput& in) {
    switch (in.Byte() % 6) {
      case 0:
        return nullptr;
      case 1:
        return NewMesh(arena, "Scalp", {}, {});
      case 2:
        return GridObject(arena, "Scalp", in.Range(1, 8), in.Range(1, 8), 2.0f).me;
      case 3:
        return DomeObject(arena, "Scalp", in.Range(1, 8), in.Range(1, 8), 1.0f, 1.0f).me;
      default: {
        std::vector<Vert3> verts(size_t(in.Range(1, 40)));
        for (auto& v : verts) v = {in.Coordinate(), in.Coordinate(), in.Coordinate()};
        PolyList polys(size_t(in.Pick(30)));
        for (auto& p : polys) {
          p.resize(size_t(in.Range(3, 5)));
          for (int& c : p) c = in.Pick(int(verts.size()));
        }
        return NewMesh(arena, "Scalp", verts, polys);
      }
    }
  }

  void Paint(FuzzInput& in, int group) {
    auto* me = static_cast<Mesh*>(scalp->data);
    std::vector<std::pair<int, float>> weights;
    for (int v = 0; v < me->totvert; ++v)
      if (in.Byte() % 4)
        weights.push_back({v, in.Byte() % 8 ? float(in.Byte()) / 255.0f : in.Float()});
    PaintVertexGroup(arena, me, group, weights);
  }

  // A setting: present with its own kind (ordinary or extreme), missing, or of another kind.
  void Setting(FuzzInput& in, const char* name, char kind) {
    const int pick = in.Byte() % 16;
    if (pick == 0) return;  // missing
    if (pick == 1) kind = "ifbs"[in.Pick(4)];
    switch (kind) {
      case 'i':
        settings->Int(name, CountSetting(in));
        break;
      case 'f':
        settings->Float(name, in.Byte() % 4 ? float(in.Byte()) / 64.0f : in.Float());
        break;
      case 'b':
        settings->Flag(name, in.Byte() % 8 ? in.Bool() : in.Int());
        break;
      default:
        settings->String(name, kGroups[in.Pick(4)]);
        break;
    }
  }

  static std::vector<StrandKeys> Strands(FuzzInput& in) {
    std::vector<StrandKeys> strands(size_t(in.Byte() % 8 ? in.Pick(24) : in.Pick(201)));
    const int usualKeys = in.Range(0, 30);
    for (auto& s : strands) {
      s.resize(size_t(in.Byte() % 4 ? usualKeys : in.Range(0, 30)));
      const Key3 root{in.Coordinate(), in.Coordinate(), in.Coordinate()};
      for (size_t k = 0; k < s.size(); ++k) {
        switch (in.Byte() % 8) {
          case 0:
            s[k] = root;
            break;  // duplicate points
          case 1:
            s[k] = {in.Float(), in.Float(), in.Float()};
            break;  // non-finite, huge
          default: {
            const float t = float(k) * 0.05f;
            s[k] = {root[0] + t * in.Coordinate(), root[1] + t * in.Coordinate(), root[2] + t};
          }
        }
      }
      if (in.Byte() % 16 == 0 && &s != &strands.front()) s = strands.front();  // duplicate strand
    }
    return strands;
  }

  // The child path cache and particle edit data.
  void Extras(FuzzInput& in) {
    if (in.Bool()) {
      std::vector<StrandKeys> paths = Strands(in);
      const int totchild = in.Byte() % 4 ? int(paths.size()) : in.Range(0, 300);
      SetChildCache(arena, psys, paths, totchild);
    }
    if (in.Byte() % 4 == 0) AddEditData(arena, psys);
  }

  // The host reallocates the particles: a new array (the old one freed with its keys).
  void Reallocate(FuzzInput& in) {
    ParticleData* old = psys->particles;
    const int oldCount = psys->totpart;
    ParticleSystem* fresh = NewHairSystem(arena, psys->part, Strands(in));
    for (int i = 0; i < oldCount; ++i) arena.Free(old[i].hair);
    arena.Free(old);
    psys->particles = fresh->particles;
    psys->totpart = fresh->totpart;
    if (psys->edit) {
      psys->edit = nullptr;
      if (in.Bool()) AddEditData(arena, psys);
    }
    if (in.Bool()) {
      psys->childcache = nullptr;
      psys->totchildcache = psys->totchild = 0;
      Extras(in);
    }
  }

  // Blender exchanges the scalp's mesh (edit mode, modifiers applied): a new Mesh, the old freed.
  void ExchangeScalpMesh(FuzzInput& in) {
    void* old = scalp->data;
    scalp->data = ScalpMesh(in);
    if (old) FreeMesh(static_cast<Mesh*>(old));
  }

  void FreeMesh(Mesh* me) {
    arena.Free(me->mvert);
    arena.Free(me->medge);
    arena.Free(me->mloop);
    arena.Free(me->mpoly);
    arena.Free(me);
  }

  // The user deletes the hair object; the script layer then works with a new one.
  void DeleteHair(FuzzInput& in) {
    if (!hair) return;
    std::replace(objects.begin(), objects.end(), hair, static_cast<Object*>(nullptr));
    DeleteObject(b, hair);
    hair = nullptr;
    if (in.Bool()) {
      hair = b.AddObject("Hair2");
      hair->id.us = 1;
      hair->data = NewMesh(arena, "Hair2", {}, {});
      settings = &props.Group(hair->id, "pp毛发o");
      for (const char* name : kIntSettings) Setting(in, name, 'i');
      for (const char* name : kFlagSettings) Setting(in, name, 'b');
      objects.push_back(hair);
    }
  }

  // The script layer grows the hair mesh to the counts of the last build, or wrongly.
  void SizeHairMesh(FuzzInput& in) {
    if (!hair || !hair->data || hair->type != OB_MESH) return;
    auto off = [&] { return in.Byte() % 4 ? 0 : in.Range(-2, 2); };
    auto count = [&](int32_t n) { return std::max(0, std::min(n, 1 << 20) + off()); };
    SizeMesh(arena, static_cast<Mesh*>(hair->data), count(built[0]), count(built[1]),
             count(built[2]), count(built[3]), in.Byte() % 4 != 0);
  }

  void ChangeSetting(FuzzInput& in) {
    if (!hair) return;
    const int family = in.Pick(4);
    const char* name = family == 0   ? kIntSettings[in.Pick(8)]
                       : family == 1 ? kFloatSettings[in.Pick(13)]
                       : family == 2 ? kFlagSettings[in.Pick(19)]
                                     : kStringSettings[in.Pick(5)];
    if (IDProperty* p = settings->Find(name)) {
      settings->Remove(p);  // freed by the host
      arena.Free(p);
    }
    if (in.Byte() % 4) Setting(in, name, "ifbs"[family]);
  }

  // The caller's strand-count array: sized from i凸多少毛卩 of the last children choice.
  int StrandCountCapacity() { return i凸多少毛卩(psys, lastChildren); }

  // "ip毛发数" as the script layer reads it to size the build's index arrays.
  int StrandSetting() {
    IDProperty* p = hair ? settings->Find("ip毛发数") : nullptr;
    return p && p->type == IDP_INT ? p->data.val : 0;
  }

  Object* AnyObject(FuzzInput& in) { return PickFrom(in, objects); }
};

void Play(FuzzInput& in, HairWorld& w) {
  ParticleSystem* other = w.arena.New<ParticleSystem>();  // a system the library never saw
  for (int step = 0; step < 64 && !in.Done(); ++step) {
    ParticleSystem* psys = in.Byte() % 16 ? w.psys : in.Bool() ? nullptr : other;
    const int op = in.Byte() % 40;
    Trace("hair", op);
    switch (op) {
      case 0:
        SetMain(in.Byte() % 8 ? w.b.C : nullptr);
        break;
      case 1: {
        // A call for another system (or none) records that system's choice, not this one's.
        const bool children = in.Bool();
        if (psys == w.psys) w.lastChildren = children;
        凸凷L发0(psys, w.AnyObject(in), w.hair, children);
        break;
      }
      case 2:
        b凸空头发G(psys);
        break;
      case 3:
        凸〇G(psys);
        break;
      case 4:
        in.Bool() ? 凸灬G() : 凸灬发();
        break;
      case 5: {
        std::vector<int32_t> counts(size_t(std::max(1, w.StrandCountCapacity())));
        凸毛点数(psys, counts.data());
        break;
      }
      case 6:
        i凸多少毛卩(psys, in.Byte());
        break;
      case 7: {
        const int32_t max = i凸毛点数Max(w.AnyObject(in), psys, in.Byte());
        if (w.hair && in.Bool()) {
          if (IDProperty* p = w.settings->Find("ip毛点数Max"))
            if (p->type == IDP_INT) p->data.val = max;
        }
        break;
      }
      case 8:
        凸毛发点数面数2(w.AnyObject(in), w.hair, psys, in.Byte());
        break;
      case 9: {
        ParticleData* pa = w.psys->totpart > 0 && in.Byte() % 8
                               ? &w.psys->particles[in.Pick(w.psys->totpart)]
                               : nullptr;
        std::vector<float> points(size_t(pa ? std::max(1, 3 * pa->totkey) : 1));
        冖凸1毛累长(pa, in.Bool() && pa ? points.data() : nullptr);
        break;
      }
      case 10: {
        const int n = std::max(0, w.StrandSetting());
        const size_t size = n <= (1 << 20) ? size_t(n) * 5 : 0;
        std::vector<int32_t> roots(size), tips(size), ring0(size), ring1(size);
        int32_t* rings[2] = {size ? ring0.data() : nullptr, size ? ring1.data() : nullptr};
        int32_t* const r = size ? roots.data() : nullptr;
        int32_t* const t = size ? tips.data() : nullptr;
        凸凸毛发构建点面4(nullptr, nullptr, psys, nullptr, nullptr, in.Byte(), r, t,
                          in.Byte() % 8 ? rings : nullptr, &w.built[0], &w.built[1], &w.built[2],
                          &w.built[3]);
        if (in.Byte() % 4) w.SizeHairMesh(in);
        break;
      }
      case 11: {
        // A fill derives the edges of the whole hair mesh again; after a few, more of them on
        // the same mesh only slow the fuzzer down (the byte is read every time).
        const uint8_t smooth = in.Byte();
        if (++w.fills > 4) break;
        凸重属性网hair(psys, smooth);
        break;
      }
      case 12:
        凸SetUVhair(psys);
        break;
      case 13:
        凸创建渐变材质(psys, 0, 0, in.Int());
        break;
      case 14:
        f凸创建粒子毛发1(psys, w.AnyObject(in), w.hair);
        break;
      case 15: {
        const int which = in.Pick(3);
        Object* scalp = w.AnyObject(in);
        const int32_t power = in.Int();
        if (which == 0) 凸毛发权seg(scalp, w.hair, psys, power);
        if (which == 1) 凸毛发权栋数(scalp, w.hair, psys, power);
        if (which == 2) 凸毛发权三角形(scalp, w.hair, psys, power);
        break;
      }
      case 16:
        i凸权重面ξ忽略(psys, in.Byte() % 8 ? kGroups[in.Pick(4)] : nullptr);
        break;
      case 17:
        凸写权wm(in.Bool() ? w.b.C : nullptr);
        break;
      case 18: {
        // Its bytes are read every time, the search runs a few times per input: each is a pass
        // over every key point, on the hair mesh itself a scalp of tens of thousands of faces,
        // and a run of them only slows the fuzzer down.
        Object* scalp = w.AnyObject(in);
        const int32_t ignored = in.Int(), count = in.Int(), segments = in.Int();
        const float check = in.Float();
        const uint8_t rebuild = in.Byte();
        if (++w.nearestSearches > 8) break;
        凸集最近头皮面ξlast3(psys, scalp, w.hair, ignored, count, segments, check, rebuild);
        break;
      }
      case 19:
        b凸L毛序L检测ξ面lastG是空0(psys);
        break;
      case 20:
        凸选择相近毛(psys, nullptr, in.Float());
        break;
      case 21:
        凸选择相近点(psys, w.AnyObject(in), in.Byte());
        break;
      case 22:
        凸重属性网(w.AnyObject(in), in.Byte(), in.Byte(), in.Byte(), in.Byte());
        break;
      case 23: {
        // The holder keeps its Mesh* in the fifth 8-byte word.
        void* holder[5] = {};
        Object* ob = w.AnyObject(in);
        holder[4] = ob && ob->type == OB_MESH ? ob->data : nullptr;
        int32_t outs[4];
        凸合并物体增加点数(in.Byte() % 8 ? holder : nullptr, in.Int(), &outs[0],
                           in.Bool() ? &outs[1] : nullptr, &outs[2], &outs[3]);
        break;
      }
      case 24:
        凸凵meshG();
        break;
      case 25:
        凸画毛(psys, w.AnyObject(in));
        break;
      case 26:
        凸乙ψL卍毛(nullptr);
        break;
      case 27: {
        // The script layer's rebuild, in its order (a few times per input: each is a whole
        // pass over the strands, and a run of them only slows the fuzzer down).
        if (++w.preparations > 4) break;
        if (psys == w.psys) w.lastChildren = false;
        凸凷L发0(psys, w.scalp, w.hair, 0);
        f凸创建粒子毛发1(psys, w.scalp, w.hair);
        凸集最近头皮面ξlast3(psys, w.scalp, w.hair, 0, w.psys->totpart, 0, 0.2f, 1);
        凸毛发权栋数(w.scalp, w.hair, psys, 2);
        i凸毛点数Max(w.scalp, psys, 0);
        凸毛发点数面数2(w.scalp, w.hair, psys, 0);
        break;
      }
      case 28:
        w.SizeHairMesh(in);
        break;
      case 29:
      case 30:
        w.ChangeSetting(in);
        break;
      case 31:
        w.Reallocate(in);
        break;
      case 32:
        w.ExchangeScalpMesh(in);
        break;
      case 33:
        w.DeleteHair(in);
        break;
      case 34:
        if (w.hair) w.hair->data = in.Bool() ? NewMesh(w.arena, "Hair", {}, {}) : nullptr;
        break;
      case 35:
        if (w.hair) w.hair->id.us = in.Range(-1, 2);
        break;
      default:
        // The script layer raises every changed flag before a rebuild.
        if (w.hair)
          for (const char* flag : {"bp毛数变了", "bp面点数变了", "bp毛seg数变了", "bptwisted",
                                   "bp更新权", "bp更新mat"})
            if (IDProperty* p = w.settings->Find(flag))
              if (p->type == IDP_INT) p->data.val = in.Byte() % 4 != 0;
    }
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return RunInput<HairWorld>(data, size, Play);
}
