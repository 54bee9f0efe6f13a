// The demo's own pieces: sample scalp and groom, their host data, settings, the mesh reader, OBJ
// writer, rasteriser and PNG output, options, the loader, and the rebuild sequence against stub
// exports.
#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tools/demo/obj_writer.h"
#include "tools/demo/pipeline.h"
#include "tools/demo/render.h"

namespace {
// Checks the demo piece by piece and then as a whole. Scalp, groom and settings are generated,
// turned into Blender structs and compared with their source; the mesh reader, OBJ writer,
// rasteriser, PNG output and option parser get small inputs plus broken ones they must refuse with
// an error text. The loader test opens the real library and compares the names it cannot resolve
// with the export list kept here. The rebuild test swaps the library for stubs that log their
// calls in global state, which has to be set up before each run.
struct ExportName {
  const char* name;
  // True for an export that the loader test expects to be absent from the built library.
  bool pending;
};
const ExportName kExports[] = {
#include "export_names.inc"
};

// The process id keeps test processes that run side by side from writing to the same file.
std::string TempPath(const char* name) {
  return (std::filesystem::temp_directory_path() /
          (std::string("strandloom_demo_test_") + std::to_string(::getpid()) + "_" + name))
      .string();
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

V3 Centre(const ScalpGeometry& s, const std::vector<int>& f) {
  V3 c{};
  for (int i : f) c = c + s.vertices[i];
  return c * (1.0f / f.size());
}
}  // namespace

TEST(SampleScalp, CapFacesOutwardWithTheHairlinePaintedAtItsEdge) {
  ScalpGeometry s = MakeScalp(40, 64);
  // One pole vertex comes first, then 40 rings of 64, so ring r counted from 0 starts at index 1 +
  // r * 64. The faces are 64 at the pole and 64 between each two neighbouring rings.
  ASSERT_EQ(s.vertices.size(), 1u + 40 * 64);
  ASSERT_EQ(s.faces.size(), 64u + 39 * 64);
  ASSERT_EQ(s.hairline.size(), s.vertices.size());
  for (const auto& f : s.faces) {
    // The cast turns a negative index into a huge one, so this single check covers both ends
    // before the indices are used below.
    for (int i : f) ASSERT_LT(static_cast<size_t>(i), s.vertices.size());
    V3 a = s.vertices[f[0]], b = s.vertices[f[1]], c = s.vertices[f[2]];
    // A positive product means the corners run anticlockwise seen from outside the head, so the
    // face normal points outward.
    EXPECT_GT(Dot(Cross(b - a, c - a), s.head.Normal(Centre(s, f))), 0);
  }
  for (V3 v : s.vertices) EXPECT_NEAR(s.head.Level(v), 1.0f, 1e-5f);
  // Along a meridian the weight rises from 0 at the pole to 1 on the last ring.
  EXPECT_EQ(s.hairline[0], 0.0f);
  for (int r = 1; r < 40; ++r) EXPECT_LE(s.hairline[1 + (r - 1) * 64], s.hairline[1 + r * 64]);
  EXPECT_EQ(s.hairline[1 + 39 * 64], 1.0f);
}

TEST(SampleScalp, HostMeshHasBlendersTopologyAndTheVertexGroup) {
  HostArena arena;
  ScalpGeometry s = MakeScalp(6, 8);
  MeshObject mo = AddScalpObject(arena, s, "hairline");
  Object* ob = mo.ob;
  Mesh* me = mo.me;
  EXPECT_EQ(ob->data, me);
  EXPECT_EQ(ob->id.us, 1);  // in use, or the library would take it for deleted
  ASSERT_EQ(me->totvert, static_cast<int>(s.vertices.size()));
  ASSERT_EQ(me->totpoly, static_cast<int>(s.faces.size()));
  EXPECT_EQ(me->totedge, me->totvert + me->totpoly - 1);  // a disc: V - E + F = 1
  int loop = 0;
  std::set<std::pair<unsigned, unsigned>> edges;
  // Each pair is stored smaller index first, so an edge listed twice, even with its ends swapped,
  // would make the set smaller than totedge.
  for (int j = 0; j < me->totedge; ++j) edges.insert(std::minmax(me->medge[j].v1, me->medge[j].v2));
  EXPECT_EQ(edges.size(), static_cast<size_t>(me->totedge));
  for (int j = 0; j < me->totpoly; ++j) {
    const MPoly& p = me->mpoly[j];
    ASSERT_EQ(p.loopstart, loop);
    for (int k = 0; k < p.totloop; ++k) {
      const MLoop& l = me->mloop[p.loopstart + k];
      const MLoop& next = me->mloop[p.loopstart + (k + 1) % p.totloop];
      EXPECT_EQ(l.v, static_cast<unsigned>(s.faces[j][k]));
      ASSERT_LT(l.e, static_cast<unsigned>(me->totedge));
      // A loop's edge must join its vertex to the next corner's, in either direction; the modulo
      // above takes the last corner back to the first.
      EXPECT_EQ(std::minmax(me->medge[l.e].v1, me->medge[l.e].v2), std::minmax(l.v, next.v));
    }
    loop += p.totloop;
  }
  EXPECT_EQ(me->totloop, loop);
  auto* dg = static_cast<bDeformGroup*>(ob->defbase.first);
  ASSERT_TRUE(dg);
  EXPECT_STREQ(dg->name, "hairline");
  EXPECT_EQ(dg->next, nullptr);
  for (int i = 0; i < me->totvert; ++i) {
    const MDeformVert& dv = me->dvert[i];
    // Vertices of weight 0 must have no group entry at all, not an entry holding 0.
    if (s.hairline[i] > 0) {
      ASSERT_EQ(dv.totweight, 1);
      EXPECT_EQ(dv.dw[0].def_nr, 0u);
      EXPECT_EQ(dv.dw[0].weight, s.hairline[i]);
    } else {
      EXPECT_EQ(dv.totweight, 0);
    }
  }
}

TEST(SampleGroom, SameSeedSameStrandsRootsOnTheScalpKeysOutsideTheHead) {
  ScalpGeometry s = MakeScalp();
  GroomParams p;
  p.count = 300;
  p.keys = 7;
  // Both runs have to come before the seed is changed, since they share p; c then shows that a
  // different seed moves at least one key.
  auto a = GrowStrands(s, p), b = GrowStrands(s, p);
  p.seed = 2;
  auto c = GrowStrands(s, p);
  ASSERT_EQ(a.size(), 300u);
  bool differs = false;
  int front = 0, back = 0;
  for (size_t i = 0; i < a.size(); ++i) {
    ASSERT_EQ(a[i].keys.size(), 7u);
    for (size_t k = 0; k < 7; ++k) {
      EXPECT_EQ(a[i].keys[k].x, b[i].keys[k].x);
      EXPECT_EQ(a[i].keys[k].z, b[i].keys[k].z);
      differs = differs || a[i].keys[k].x != c[i].keys[k].x;
      // Key 0 is the root and sits on the surface, so only the later keys have to clear the head
      // by 0.01 in level.
      if (k > 0) {
        EXPECT_GE(s.head.Level(a[i].keys[k]), 1.01f);
      }
    }
    // Roots lie on the faceted cap: on or just inside the ellipsoid.
    EXPECT_NEAR(s.head.Level(a[i].keys[0]), 1.0f, 0.01f);
    (a[i].keys[0].y < 0 ? front : back) += 1;
  }
  EXPECT_TRUE(differs);
  EXPECT_GT(front, 30);
  EXPECT_GT(back, 30);
  p.count = 0;
  EXPECT_TRUE(GrowStrands(s, p).empty());
}

TEST(SampleGroom, ParticleSystemCarriesEveryKeyInHairKeys) {
  HostArena arena;
  ScalpGeometry s = MakeScalp(4, 8);
  GroomParams p;
  p.count = 5;
  p.keys = 4;
  auto strands = GrowStrands(s, p);
  Object* scalp = AddScalpObject(arena, s, "hairline").ob;
  ParticleSystem* psys = AddHairSystem(arena, scalp, strands);
  EXPECT_EQ(scalp->particlesystem.first, psys);
  EXPECT_EQ(psys->part->type, PART_HAIR);
  EXPECT_EQ(psys->part->childtype, 0);
  ASSERT_EQ(psys->totpart, 5);
  for (int i = 0; i < 5; ++i) {
    ASSERT_EQ(psys->particles[i].totkey, 4);
    for (int k = 0; k < 4; ++k) {
      const HairKey& key = psys->particles[i].hair[k];
      EXPECT_EQ(key.world_co[0], strands[i].keys[k].x);
      EXPECT_EQ(key.world_co[1], strands[i].keys[k].y);
      EXPECT_EQ(key.world_co[2], strands[i].keys[k].z);
    }
  }
}

TEST(HairSettings, EveryMemberIsThereWithItsKindAndTheFlagsToggle) {
  HostArena arena;
  PropBuilder props(arena);
  Object* hair = AddHairObject(arena).ob;
  HairSettings hs;
  hs.strands = 123;
  hs.columns = 3;
  hs.tube = true;
  PropGroup& g = AddHairSettings(props, hair, hs);
  ASSERT_TRUE(hair->id.properties);
  EXPECT_EQ(hair->id.properties->data.group.first, g.prop);
  EXPECT_STREQ(g.prop->name, "pp毛发o");
  EXPECT_EQ(g.prop->type, IDP_GROUP);
  int members = 0;
  std::set<std::string> names;
  for (auto* p = static_cast<IDProperty*>(g.prop->data.group.first); p; p = p->next, ++members) {
    // The first letter of a member's name fixes its kind: f for float, s for string, anything else
    // for integer.
    const char kind = p->name[0] == 'f' ? IDP_FLOAT : p->name[0] == 's' ? IDP_STRING : IDP_INT;
    EXPECT_EQ(p->type, kind) << p->name;
    EXPECT_TRUE(names.insert(p->name).second) << p->name;
  }
  EXPECT_EQ(members, g.prop->len);
  // A fixed total, so adding or dropping a setting has to be matched here.
  EXPECT_EQ(members, 45);
  EXPECT_EQ(g.Find("ip毛发数")->data.val, 123);
  EXPECT_EQ(g.Find("ip栋数")->data.val, 3);
  EXPECT_EQ(g.Find("bp三角形")->data.val, 1);
  EXPECT_EQ(PropFloat(g.Find("fp删除距离fac")), hs.thinDistance);
  EXPECT_STREQ(static_cast<char*>(g.Find("sp权remove")->data.pointer), "hairline");
  EXPECT_STREQ(static_cast<char*>(g.Find("sp权栋")->data.pointer), "");
  SetRebuildFlags(g, true);
  EXPECT_EQ(g.Find("bp毛数变了")->data.val, 1);
  // Stays 0 while the others go up: the toggle must touch the rebuild flags only.
  EXPECT_EQ(g.Find("bptwisted")->data.val, 0);
  SetRebuildFlags(g, false);
  EXPECT_EQ(g.Find("bp面点数变了")->data.val, 0);
}

namespace {
// Two quads sharing an edge, with UVs: the fixture of the reader and writer tests.
Mesh* TwoQuads(HostArena& arena) {
  auto* me = arena.New<Mesh>(kMeshAllocSize);
  SizeMesh(arena, me, 6, 7, 8, 2);
  const float co[6][3] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}, {2, 0, 0}, {2, 1, 0}};
  for (int i = 0; i < 6; ++i) std::memcpy(me->mvert[i].co, co[i], sizeof co[i]);
  // The quads share the edge between vertices 1 and 2, and those two vertices get separate loops,
  // and so separate UVs, in each quad.
  const unsigned loops[8] = {0, 1, 2, 3, 1, 4, 5, 2};
  for (int i = 0; i < 8; ++i) {
    me->mloop[i].v = loops[i];
    me->mloopuv[i].uv[0] = i * 0.125f;
    me->mloopuv[i].uv[1] = 1 - i * 0.125f;
  }
  me->mpoly[0] = {0, 4, 0, 0, 0};
  me->mpoly[1] = {4, 4, 0, 0, 0};
  return me;
}
}  // namespace

TEST(HostMeshReader, ReadsPolygonsThroughLoopsAndRefusesBrokenArrays) {
  HostArena arena;
  PolyMesh m;
  std::string error;
  ASSERT_TRUE(ReadHostMesh(TwoQuads(arena), "quads", true, m, error)) << error;
  EXPECT_EQ(m.faces, (std::vector<std::vector<int>>{{0, 1, 2, 3}, {1, 4, 5, 2}}));
  EXPECT_EQ(m.uvs[1][0][0], 0.5f);

  struct Case {
    const char* what;
    void (*breakIt)(Mesh*);
    bool withUV;
  };
  // Each case breaks one rule of the arrays: a start of 6 plus 4 corners runs past the 8 loops,
  // and vertex 6 is one past the last of 6. The missing UV layer counts as an error only because
  // UVs are asked for.
  const Case cases[] = {
      {"loops past totloop", [](Mesh* me) { me->mpoly[1].loopstart = 6; }, false},
      {"negative loopstart", [](Mesh* me) { me->mpoly[0].loopstart = -1; }, false},
      {"vertex past totvert", [](Mesh* me) { me->mloop[5].v = 6; }, false},
      {"two-corner polygon", [](Mesh* me) { me->mpoly[1].totloop = 2; }, false},
      {"no UV layer", [](Mesh* me) { me->mloopuv = nullptr; }, true},
      {"missing loops", [](Mesh* me) { me->mloop = nullptr; }, false},
  };
  for (const Case& c : cases) {
    Mesh* me = TwoQuads(arena);
    c.breakIt(me);
    // Emptied first, so that the text of the case before cannot pass for this one's.
    error.clear();
    EXPECT_FALSE(ReadHostMesh(me, "quads", c.withUV, m, error)) << c.what;
    EXPECT_FALSE(error.empty()) << c.what;
  }
}

TEST(ObjWriter, WritesObjectsWithFileWideIndicesAndRefusesBadFaces) {
  PolyMesh a;
  a.name = "hair";
  a.vertices = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  a.faces = {{0, 1, 2, 3}};
  a.uvs = {{{{0, 1}}, {{1, 1}}, {{1, 0}}, {{0, 0.5f}}}};
  PolyMesh b;
  b.name = "scalp";
  b.vertices = {{0, 0, 1}, {1, 0, 1}, {0, 1, 1}};
  b.faces = {{0, 1, 2}};
  std::string path = TempPath("two.obj"), error;
  // OBJ indices start at 1 and run through the whole file: the scalp's face 0, 1, 2 follows four
  // hair vertices and is written as 5 6 7. Without UVs the slash part is left out.
  ASSERT_TRUE(WriteObj(path, {&a, &b}, error)) << error;
  EXPECT_EQ(ReadFile(path),
            "# strandloom demo\n"
            "o hair\n"
            "v 0.000000 0.000000 0.000000\nv 1.000000 0.000000 0.000000\n"
            "v 1.000000 1.000000 0.000000\nv 0.000000 1.000000 0.000000\n"
            "vt 0.000000 1.000000\nvt 1.000000 1.000000\nvt 1.000000 0.000000\n"
            "vt 0.000000 0.500000\n"
            "f 1/1 2/2 3/3 4/4\n"
            "o scalp\n"
            "v 0.000000 0.000000 1.000000\nv 1.000000 0.000000 1.000000\n"
            "v 0.000000 1.000000 1.000000\n"
            "f 5 6 7\n");
  std::remove(path.c_str());

  PolyMesh bad = b;
  // The scalp has three vertices, so 3 is the first index out of range.
  bad.faces = {{0, 1, 3}};
  EXPECT_FALSE(WriteObj(path, {&a, &bad}, error));
  EXPECT_NE(error.find("vertex 3"), std::string::npos);
  PolyMesh shortUV = a;
  shortUV.uvs[0].pop_back();
  EXPECT_FALSE(WriteObj(path, {&shortUV}, error));
  // This proves something only because the good file was removed above; all the refused writes use
  // the same path.
  EXPECT_FALSE(std::ifstream(path).good());  // nothing written for refused meshes
  EXPECT_FALSE(WriteObj("/nonexistent-dir/x.obj", {&a}, error));
}

TEST(Rasteriser, NearerTriangleWinsInEitherOrderAndOutsidePixelsKeepTheBackground) {
  const V3 red{1, 0, 0}, green{0, 1, 0}, bg{0.1f, 0.1f, 0.1f};
  // The hypotenuse runs along x + y = 32, so pixel (8, 8) is inside and (30, 30) outside. Near and
  // far triangles are wound in opposite directions, so neither winding may be culled.
  auto tri = [](float depth, V3 c, bool flip) {
    RasterVertex a{2, 2, depth, c}, b{30, 2, depth, c}, d{2, 30, depth, c};
    return flip ? std::array<RasterVertex, 3>{a, d, b} : std::array<RasterVertex, 3>{a, b, d};
  };
  for (bool nearFirst : {false, true}) {
    Raster r(32, 32, bg, bg);
    auto near = tri(2, green, true), far = tri(5, red, false);
    for (const auto& t : nearFirst ? std::array{near, far} : std::array{far, near})
      r.Triangle(t[0], t[1], t[2]);
    EXPECT_EQ(r.Pixel(8, 8).y, 1.0f) << nearFirst;
    EXPECT_EQ(r.Pixel(8, 8).x, 0.0f) << nearFirst;
    EXPECT_NEAR(r.Depth(8, 8), 2.0f, 1e-5f);
    EXPECT_EQ(r.Pixel(30, 30).x, bg.x);  // beyond the hypotenuse
  }
  Camera cam;
  cam.eye = {0, -5, 0};
  cam.target = {0, 0, 0};
  cam.width = cam.height = 100;
  float x, y, d;
  ASSERT_TRUE(cam.Project({0, 0, 0}, x, y, d));
  EXPECT_FLOAT_EQ(x, 50);
  EXPECT_FLOAT_EQ(y, 50);
  EXPECT_FLOAT_EQ(d, 5);
  ASSERT_TRUE(cam.Project({0, 0, 1}, x, y, d));
  EXPECT_LT(y, 50);  // up is up
  // The eye is at y = -5 looking towards +Y, so this point lies 1 behind it and has no projection.
  EXPECT_FALSE(cam.Project({0, -6, 0}, x, y, d));
}

TEST(PngOutput, RoundTripsPixelsAndRefusesAMismatchedBuffer) {
  std::vector<uint8_t> rgb = {255, 0, 0, 0, 255, 0, 0, 0, 255, 10, 20, 30, 40, 50, 60, 70, 80, 90};
  std::string path = TempPath("tiny.png"), error;
  ASSERT_TRUE(WritePng(path, 3, 2, rgb, error)) << error;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  ASSERT_TRUE(png_image_begin_read_from_file(&image, path.c_str()));
  // Has to be set after the header is read, which fills in the file's own format, and before the
  // size is computed from it.
  image.format = PNG_FORMAT_RGB;
  std::vector<uint8_t> back(PNG_IMAGE_SIZE(image));
  ASSERT_TRUE(png_image_finish_read(&image, nullptr, back.data(), 0, nullptr));
  EXPECT_EQ(image.width, 3u);
  EXPECT_EQ(image.height, 2u);
  EXPECT_EQ(back, rgb);
  std::remove(path.c_str());
  // 3 x 2 pixels need 18 bytes; the buffer now has 17.
  rgb.pop_back();
  EXPECT_FALSE(WritePng(path, 3, 2, rgb, error));
}

TEST(DemoOptions, ParsesEveryOptionAndNamesTheBadOne) {
  DemoOptions o;
  std::string error;
  // Mixes the two spellings, a separate value and one joined by an equals sign. The seed is the
  // largest 32-bit unsigned value, which a signed parser would refuse or wrap.
  const char* good[] = {"demo",       "--strands", "500",    "--columns=4", "--tube",   "on",
                        "--thinning", "off",       "--seed", "4294967295",  "--keys",   "3",
                        "--size",     "64",        "--out",  "x",           "--preview"};
  ASSERT_TRUE(ParseOptions(std::size(good), good, o, error)) << error;
  EXPECT_EQ(o.strands, 500);
  EXPECT_EQ(o.columns, 4);
  EXPECT_TRUE(o.tube);
  EXPECT_FALSE(o.thinning);
  EXPECT_EQ(o.seed, 4294967295u);
  EXPECT_EQ(o.keys, 3);
  EXPECT_EQ(o.out, "x");
  EXPECT_TRUE(o.preview);

  // Covers values out of range, numbers not written in plain digits, a word other than on or off,
  // a missing or empty value, an unknown option, a value given to a plain switch and an argument
  // without dashes.
  const std::vector<std::vector<const char*>> bad = {{"--strands", "0"},   {"--strands", "100001"},
                                                     {"--strands", "2e3"}, {"--columns", "0"},
                                                     {"--tube", "yes"},    {"--seed", "-1"},
                                                     {"--keys"},           {"--out="},
                                                     {"--colour", "red"},  {"--help=1"},
                                                     {"strands"}};
  for (const auto& args : bad) {
    std::vector<const char*> argv{"demo"};
    argv.insert(argv.end(), args.begin(), args.end());
    DemoOptions fresh;
    error.clear();
    EXPECT_FALSE(ParseOptions(static_cast<int>(argv.size()), argv.data(), fresh, error)) << args[0];
    // The message must name the option without its value, so the text is cut at the equals sign;
    // with no equals sign, find returns npos and the whole argument is kept.
    EXPECT_NE(error.find(std::string(args[0]).substr(0, std::string(args[0]).find('='))),
              std::string::npos)
        << error;
  }
}

TEST(Loader, FindsBuiltExportsByNameAndListsThePendingHairOnes) {
  SharedLibrary missing;
  std::string error;
  EXPECT_FALSE(missing.Open("/nonexistent/libstrandloom64.so", error));
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(missing.Symbol("iΔ打印次数"), nullptr);

  SharedLibrary lib;
  ASSERT_TRUE(lib.Open(STRANDLOOM_SO_PATH, error)) << error;
  // decltype takes the signature from the library's own declaration, so the cast follows it when
  // it changes.
  auto count = reinterpret_cast<decltype(&iΔ打印次数)>(lib.Symbol("iΔ打印次数"));
  ASSERT_TRUE(count);
  EXPECT_EQ(count(), 1);
  std::set<std::string> pending;
  for (const auto& e : kExports)
    if (e.pending) pending.insert(e.name);
  HairExports x;
  for (const auto& name : x.Resolve(lib)) EXPECT_TRUE(pending.count(name)) << name;
  std::vector<std::string> expected;
// Applied to the list of hair exports, this collects the pending ones in the list's own order, the
// order in which Resolve must report them.
#define DEMO_PENDING(name) \
  if (pending.count(#name)) expected.push_back(#name);
  DEMO_HAIR_EXPORTS(DEMO_PENDING)
#undef DEMO_PENDING
  EXPECT_EQ(x.Resolve(lib), expected);
}

// Stub exports standing in for the library, recording the rebuild as the library would see it.
namespace stub {
std::vector<std::string> calls;
PropGroup* settings = nullptr;
Mesh* hairMesh = nullptr;
int flagsSeen = 0, buildVerts = 6;
bool sizedExactly = false;

// Each stub calls this, so settings must point at the current scene first. Adding up the flag
// gives the number of calls only if the flag was 1 in every one of them.
void Note(const char* name) {
  calls.push_back(name);
  flagsSeen += settings->Find("bp毛数变了")->data.val;
}
int32_t Main(bContext*) { return Note("SetMain"), 0; }
void Groom(ParticleSystem*, Object*, Object*, sl_byte) { Note("凸凷L发0"); }
float Lengths(ParticleSystem*, Object*, Object*) { return Note("f凸创建粒子毛发1"), 1.5f; }
void Faces(ParticleSystem*, Object*, Object*, int32_t, int32_t n, int32_t, float, sl_byte) {
  // A wrong argument is logged under another name, which then breaks the comparison of the call
  // order.
  Note(n == 2 ? "凸集最近头皮面ξlast3" : "wrong strand count");
}
int64_t WeightSeg(Object*, Object*, ParticleSystem*, int32_t) { return Note("凸毛发权seg"), 0; }
int64_t WeightCols(Object*, Object*, ParticleSystem*, int32_t) { return Note("凸毛发权栋数"), 0; }
int64_t WeightTri(Object*, Object*, ParticleSystem*, int32_t) { return Note("凸毛发权三角形"), 0; }
int32_t MaxKeys(Object*, ParticleSystem*, sl_byte) { return Note("i凸毛点数Max"), 7; }
void Plan(Object*, Object*, ParticleSystem*, sl_byte) { Note("凸毛发点数面数2"); }
// One strand of one column and three samples survives thinning: 6 vertices, 2 quads.
void Build(void*, void*, ParticleSystem*, void*, void*, sl_byte, int32_t* roots, int32_t* tips,
           int32_t** rings, int32_t* v, int32_t* e, int32_t* l, int32_t* f) {
  Note("凸凸毛发构建点面4");
  // The three samples have two vertices each: 0 and 1 at the root, 2 and 3 in the middle, 4 and 5
  // at the tip.
  roots[0] = 0, roots[1] = 1, tips[0] = 4, tips[1] = 5;
  rings[0][0] = 0, rings[0][1] = 1, rings[1][0] = 2, rings[1][1] = 3;
  *v = buildVerts, *e = 7, *l = 8, *f = 2;
}
void Fill(ParticleSystem*, sl_byte) {
  Note("凸重属性网hair");
  // Records whether the mesh already had its exact sizes and arrays when the fill was called,
  // which checks the order of sizing and filling.
  sizedExactly = hairMesh->totvert == 6 && hairMesh->totedge == 7 && hairMesh->totloop == 8 &&
                 hairMesh->totpoly == 2 && hairMesh->mvert && hairMesh->mloopuv;
}
int32_t Uv(ParticleSystem*) { return Note("凸SetUVhair"), hairMesh->totpoly; }

HairExports Exports() {
  HairExports x;
  x.SetMain = Main, x.凸凷L发0 = Groom, x.f凸创建粒子毛发1 = Lengths,
  x.凸集最近头皮面ξlast3 = Faces;
  x.凸毛发权seg = WeightSeg, x.凸毛发权栋数 = WeightCols, x.凸毛发权三角形 = WeightTri;
  x.i凸毛点数Max = MaxKeys, x.凸毛发点数面数2 = Plan, x.凸凸毛发构建点面4 = Build;
  x.凸重属性网hair = Fill, x.凸SetUVhair = Uv;
  return x;
}
}  // namespace stub

TEST(HairRebuild, CallsTheExportsInTheScriptLayersOrderAndSizesTheMeshToTheCounts) {
  DemoOptions o;
  o.strands = 2;
  o.columns = 1;
  o.keys = 3;
  auto scene = BuildScene(o);
  // The stubs keep their state in globals, so whatever an earlier run left must be reset or
  // pointed at this scene.
  stub::calls.clear();
  stub::settings = scene->settings;
  stub::hairMesh = static_cast<Mesh*>(scene->hairObject->data);
  stub::flagsSeen = 0;
  ConsoleLog log(TempPath("rebuild.log"));
  BuildResult r;
  std::string error;
  ASSERT_TRUE(RunHairBuild(stub::Exports(), *scene, o, log, r, error)) << error;
  const std::vector<std::string> order = {
      "SetMain",         "凸凷L发0",          "f凸创建粒子毛发1", "凸集最近头皮面ξlast3",
      "凸毛发权seg",     "凸毛发权栋数",      "凸毛发权三角形",   "i凸毛点数Max",
      "凸毛发点数面数2", "凸凸毛发构建点面4", "凸重属性网hair",   "凸SetUVhair"};
  EXPECT_EQ(stub::calls, order);
  EXPECT_EQ(stub::flagsSeen, static_cast<int>(order.size()));   // raised throughout the rebuild
  EXPECT_EQ(scene->settings->Find("bp毛数变了")->data.val, 0);  // and cleared after
  // Twice the 7 that the stub returns as the key maximum.
  EXPECT_EQ(scene->settings->Find("ip毛点数Max")->data.val, 14);
  EXPECT_TRUE(stub::sizedExactly);
  EXPECT_EQ(r.kept, 1);
  EXPECT_EQ(r.vertices, 6);
  EXPECT_EQ(r.faces, 2);
  EXPECT_FLOAT_EQ(r.longest, 1.5f);

  // A build that writes no counts (no groom) stops before anything is sized.
  stub::buildVerts = -1;
  // A fresh scene is needed because the first one's mesh has been sized; only an untouched mesh
  // can show by its null vertex array that the failed build stopped in time.
  auto again = BuildScene(o);
  stub::settings = again->settings;
  stub::hairMesh = static_cast<Mesh*>(again->hairObject->data);
  EXPECT_FALSE(RunHairBuild(stub::Exports(), *again, o, log, r, error));
  EXPECT_NE(error.find("no usable counts"), std::string::npos);
  EXPECT_EQ(stub::hairMesh->mvert, nullptr);
  // Put back so that the global does not carry the failure into a later run.
  stub::buildVerts = 6;
}
