// The face flip check on a groom whose build lists are set up by hand: strips over a flat scalp
// facing +Z, each face a quad whose corner order gives it +Z or -Z.
#include <random>

#include "builders/threads_env.h"
#include "hair/groom_fixture.h"
#include "hair/距离.h"

namespace {

// Corners of a unit quad at x offset ox: counter-clockwise seen from +Z.
const std::vector<卍Vector> kQuadUp = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

using Face = std::vector<int32_t>;

struct StripFace {
  bool up;  // faces +Z (the scalp's normal) when set
};

}  // namespace

class FaceFlipTest : public GroomTest {
 protected:
  void SetUp() override {
    GroomTest::SetUp();
    MeshObject grid = GridObject(arena, "Scalp", 1, 1, 2.0f);
    grid.ob->id.us = 1;
    scalp = grid.ob;
  }

  // A groom of `strands` strands with their root face found; no faces yet.
  卍头发& Groom(int strands) {
    std::vector<StrandKeys> keys(static_cast<size_t>(strands), {{0, 0, 0}, {0.1f, 0, 1}});
    ParticleSystem* psys = NewSystem(keys);
    卍头发* g = GroomTest::Groom(psys);
    Quiet([&] { 凸集最近头皮面ξlast3(psys, scalp, hair, 0, strands, 0, 5.0f, 0); });
    return *g;
  }

  // Appends one face per entry to strand s: four fresh vertices, corner UVs (corner, 0.25 corner).
  void AddFaces(卍头发& g, int s, const std::vector<StripFace>& faces, int columns) {
    卍毛& strand = g.L卍毛[static_cast<size_t>(s)];
    卍网列& m = g.hairMesh;
    strand.columns = columns;
    if (m.faceStart.empty()) m.faceStart.push_back(0);
    strand.faceIds = {static_cast<int32_t>(m.faceCount()), static_cast<int32_t>(faces.size())};
    for (const StripFace& f : faces) {
      const int32_t base = static_cast<int32_t>(m.verts.size());
      for (const 卍Vector& c : kQuadUp) m.verts.push_back(c);
      std::vector<int32_t> face = {base, base + 1, base + 2, base + 3};
      if (!f.up) std::reverse(face.begin(), face.end());
      for (int32_t v : face) {
        m.corners.push_back(v);
        m.uvs.push_back({static_cast<float>(v), 0.25f * static_cast<float>(v)});
      }
      m.faceStart.push_back(static_cast<int32_t>(m.corners.size()));
    }
  }

  static Face FaceAt(const 卍头发& g, size_t f) {
    const 卍网列& m = g.hairMesh;
    return Face(m.corners.begin() + m.FaceBegin(f),
                m.corners.begin() + m.FaceBegin(f) + m.FaceSize(f));
  }

  uint8_t Check(卍头发& g) {
    BoxCapture boxes;
    StdoutCapture out;
    return bΔ毛面是否要翻转(g);
  }
};

TEST_F(FaceFlipTest, AStripFacingIntoTheScalpIsTurnedWithItsTextureAndBow) {
  卍头发& g = Groom(2);
  AddFaces(g, 0, {{true}}, 3);
  AddFaces(g, 1, {{false}, {false}}, 3);
  g.L卍毛.Assign<&卍毛::keyBows>(1, std::vector<卍Vector>{{0, 0, 0.5f}, {0, 0, -0.25f}});
  卍毛& s = g.L卍毛[1];
  s.keyCentres = {4, 2, 3};  // inner vertices 5, 6 and 9, 10
  const Face first = FaceAt(g, 0);
  const 卍网列 before = g.hairMesh;
  EXPECT_EQ(Check(g), 1);
  EXPECT_EQ(FaceAt(g, 0), first);
  for (size_t f : {1, 2}) {
    const size_t c0 = static_cast<size_t>(before.FaceBegin(f));
    const Face reversed(
        before.corners.rbegin() + static_cast<ptrdiff_t>(before.corners.size() - c0 - 4),
        before.corners.rbegin() + static_cast<ptrdiff_t>(before.corners.size() - c0));
    EXPECT_EQ(FaceAt(g, f), reversed);
    for (size_t c = 0; c < 4; ++c) {  // every corner keeps its own texture coordinate
      const float v = static_cast<float>(g.hairMesh.corners[c0 + c]);
      EXPECT_EQ(g.hairMesh.uvs[c0 + c], (LoopUV{v, 0.25f * v})) << f << " " << c;
    }
  }
  for (size_t v = 0; v < g.hairMesh.verts.size(); ++v) {
    卍Vector want = before.verts[v];
    if (v == 5) want.z -= 1.0f;
    if (v == 9) want.z += 0.5f;
    EXPECT_EQ(g.hairMesh.verts[v], want) << v;
  }
}

TEST_F(FaceFlipTest, NarrowStripsAreListedButLeftAlone) {
  卍头发& g = Groom(1);
  AddFaces(g, 0, {{false}}, 2);
  g.L卍毛.Assign<&卍毛::keyBows>(0, std::vector<卍Vector>{{0, 0, 1}});
  g.L卍毛[0].keyCentres = {0, 1, 2};
  const 卍网列 before = g.hairMesh;
  EXPECT_EQ(Check(g), 1);
  EXPECT_EQ(g.hairMesh.corners, before.corners);
  EXPECT_EQ(g.hairMesh.verts, before.verts);
  EXPECT_EQ(g.hairMesh.uvs, before.uvs);
}

TEST_F(FaceFlipTest, StrandsThatAreNeverTurned) {
  struct Case {
    const char* what;
    std::vector<StripFace> faces;
    int nearFace;  // -2: as found
  } cases[] = {
      {"as many faces agree as disagree", {{true}, {false}}, -2},
      {"all faces agree", {{true}, {true}}, -2},
      {"no root face", {{false}}, -1},
      {"root face past the scalp", {{false}}, 7},
      {"no faces", {}, -2},
  };
  for (const Case& c : cases) {
    Quiet([] { 凵头发G(); });
    卍头发& g = Groom(1);
    AddFaces(g, 0, c.faces, 3);
    if (c.nearFace != -2) g.L卍毛[0].nearFace = c.nearFace;
    const auto corners = g.hairMesh.corners;
    EXPECT_EQ(Check(g), 0) << c.what;
    EXPECT_EQ(g.hairMesh.corners, corners) << c.what;
  }
}

// Faces without corner UVs turn all the same; there is nothing to turn with them.
TEST_F(FaceFlipTest, FacesWithoutTextureRecordsTurnAlone) {
  卍头发& g = Groom(1);
  AddFaces(g, 0, {{false}}, 4);
  g.hairMesh.uvs.clear();
  EXPECT_EQ(Check(g), 1);
  EXPECT_EQ(FaceAt(g, 0), (Face{0, 1, 2, 3}));
  EXPECT_TRUE(g.hairMesh.uvs.empty());
}

TEST_F(FaceFlipTest, BrokenListsAreNotFollowed) {
  卍头发& g = Groom(1);
  AddFaces(g, 0, {{false}, {false}}, 3);
  卍毛& s = g.L卍毛[0];
  s.faceIds.count = 99;         // past the face list
  g.hairMesh.corners[6] = 500;  // a corner past the vertices
  g.L卍毛.Assign<&卍毛::keyBows>(0, std::vector<卍Vector>(3, {0, 0, 1}));
  s.keyCentres = {-5, 2, 3};  // negative, and one sample short
  EXPECT_EQ(Check(g), 1);
  EXPECT_EQ(FaceAt(g, 0), (Face{0, 1, 2, 3}));
}

TEST_F(FaceFlipTest, AGroomWithoutActiveStrandsTurnsNothing) {
  卍头发& g = Groom(1);
  AddFaces(g, 0, {{false}}, 3);
  g.active = 卍激活毛::kNone;
  EXPECT_EQ(Check(g), 0);
  EXPECT_EQ(FaceAt(g, 0), (Face{3, 2, 1, 0}));
}

// Strands enough for the check to run on worker threads, facing in and out at random, one to
// four columns wide (strips of one or two columns are not turned): the same faces, texture
// records, vertices and answer for every thread count as on the calling thread alone, and the
// same turns from the hair build's form of the check.
TEST_F(FaceFlipTest, TheSameTurnsForAnyThreadCount) {
  constexpr int kStrands = 3000;
  卍头发& g = Groom(kStrands);
  std::mt19937 rng(3);
  for (int s = 0; s < kStrands; ++s) {
    std::vector<StripFace> faces(1 + rng() % 4);
    for (StripFace& f : faces) f.up = rng() % 3 == 0;
    const int columns = 1 + static_cast<int>(rng() % 4);
    const auto first = static_cast<int32_t>(g.hairMesh.verts.size());
    AddFaces(g, s, faces, columns);
    卍毛& strand = g.L卍毛[static_cast<size_t>(s)];
    // One inner vertex per face: the second of the face's four vertices.
    strand.keyCentres = {first, static_cast<int32_t>(faces.size()), 3};
    std::vector<卍Vector> bows;
    for (size_t k = 0; k < faces.size(); ++k) bows.push_back({0, 0, 0.5f + float(k)});
    g.L卍毛.Assign<&卍毛::keyBows>(static_cast<size_t>(s), bows);
  }
  const 卍网列 start = g.hairMesh;
  std::vector<卍网列> turned;
  std::vector<uint8_t> answers;
  for (const char* threads : {"1", "2", "8"}) {
    ThreadsEnv env(threads);
    g.hairMesh = start;
    answers.push_back(Check(g));
    turned.push_back(g.hairMesh);
  }
  EXPECT_EQ(answers[0], 1);
  EXPECT_NE(turned[0].corners, start.corners);
  // The build's form, which compares only the strips that can turn, turns the same ones.
  for (const char* threads : {"1", "8"}) {
    ThreadsEnv env(threads);
    g.hairMesh = start;
    Quiet([&] { Δ翻转朝内毛(g); });
    turned.push_back(g.hairMesh);
  }
  for (size_t i = 1; i < turned.size(); ++i) {
    if (i < answers.size()) {
      EXPECT_EQ(answers[i], answers[0]);
    }
    EXPECT_EQ(turned[i].corners, turned[0].corners) << i;
    EXPECT_EQ(turned[i].uvs, turned[0].uvs) << i;
    EXPECT_EQ(turned[i].verts, turned[0].verts) << i;
  }
}
