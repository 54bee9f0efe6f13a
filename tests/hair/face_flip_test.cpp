// The face flip check on a groom whose build lists are set up by hand: strips over a flat scalp
// facing +Z, each face a quad whose corner order gives it +Z or -Z.
#include "hair/groom_fixture.h"
#include "hair/距离.h"

namespace {

// Corners of a unit quad at x offset ox: counter-clockwise seen from +Z.
const std::vector<卍Vector> kQuadUp = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};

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

  // Appends one face per entry to strand s: four fresh vertices, UV record (corner, 0.25 corner).
  void AddFaces(卍头发& g, int s, const std::vector<StripFace>& faces, int columns) {
    卍毛& strand = g.L卍毛[static_cast<size_t>(s)];
    strand.columns = columns;
    for (const StripFace& f : faces) {
      const int32_t base = static_cast<int32_t>(g.hairVerts.size());
      for (const 卍Vector& c : kQuadUp) g.hairVerts.push_back(c);
      std::vector<int32_t> face = {base, base + 1, base + 2, base + 3};
      if (!f.up) std::reverse(face.begin(), face.end());
      std::vector<卍Vector> uv;
      for (int32_t v : face)
        uv.push_back({static_cast<float>(v), 0.25f * static_cast<float>(v), 0});
      strand.faceIds.push_back(static_cast<int32_t>(g.hairFaces.size()));
      g.hairFaces.push_back(face);
      g.hairUVs.push_back(uv);
    }
  }

  uint8_t Check(卍头发& g) {
    BoxCapture boxes;
    StdoutCapture out;
    return bΔ毛面是否要翻转(g.psys);
  }
};

TEST_F(FaceFlipTest, AStripFacingIntoTheScalpIsTurnedWithItsTextureAndBow) {
  卍头发& g = Groom(2);
  AddFaces(g, 0, {{true}}, 3);
  AddFaces(g, 1, {{false}, {false}}, 3);
  卍毛& s = g.L卍毛[1];
  s.keyBows = {{0, 0, 0.5f}, {0, 0, -0.25f}};
  s.keyCentres = {{5, 6}, {9}};
  const auto facesBefore = g.hairFaces;
  const auto vertsBefore = g.hairVerts;
  EXPECT_EQ(Check(g), 1);
  EXPECT_EQ(g.hairFaces[0], facesBefore[0]);
  for (int f : {1, 2}) {
    std::vector<int32_t> reversed(facesBefore[f].rbegin(), facesBefore[f].rend());
    EXPECT_EQ(g.hairFaces[f], reversed);
    for (size_t c = 0; c < 4; ++c) {  // every corner keeps its own texture coordinate
      const float v = static_cast<float>(g.hairFaces[f][c]);
      EXPECT_EQ(g.hairUVs[f][c], (卍Vector{v, 0.25f * v, 0})) << f << " " << c;
    }
  }
  for (size_t v = 0; v < g.hairVerts.size(); ++v) {
    卍Vector want = vertsBefore[v];
    if (v == 5) want.z -= 1.0f;
    if (v == 9) want.z += 0.5f;
    EXPECT_EQ(g.hairVerts[v], want) << v;
  }
}

TEST_F(FaceFlipTest, NarrowStripsAreListedButLeftAlone) {
  卍头发& g = Groom(1);
  AddFaces(g, 0, {{false}}, 2);
  g.L卍毛[0].keyBows = {{0, 0, 1}};
  g.L卍毛[0].keyCentres = {{1}};
  const auto faces = g.hairFaces;
  const auto verts = g.hairVerts;
  const auto uvs = g.hairUVs;
  EXPECT_EQ(Check(g), 1);
  EXPECT_EQ(g.hairFaces, faces);
  EXPECT_EQ(g.hairVerts, verts);
  EXPECT_EQ(g.hairUVs, uvs);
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
    const auto faces = g.hairFaces;
    EXPECT_EQ(Check(g), 0) << c.what;
    EXPECT_EQ(g.hairFaces, faces) << c.what;
  }
}

TEST_F(FaceFlipTest, TextureRecordsOfThisBuildFollowTheirFaces) {
  // A build that kept the previous records appends its own after them.
  卍头发& g = Groom(1);
  const std::vector<卍Vector> old = {{9, 9, 0}, {8, 8, 0}, {7, 7, 0}, {6, 6, 0}};
  g.hairUVs.push_back(old);
  AddFaces(g, 0, {{false}}, 4);
  EXPECT_EQ(Check(g), 1);
  EXPECT_EQ(g.hairUVs[0], old);
  for (size_t c = 0; c < 4; ++c) {
    const float v = static_cast<float>(g.hairFaces[0][c]);
    EXPECT_EQ(g.hairUVs[1][c], (卍Vector{v, 0.25f * v, 0}));
  }
}

TEST_F(FaceFlipTest, BrokenListsAreNotFollowed) {
  卍头发& g = Groom(1);
  AddFaces(g, 0, {{false}, {false}}, 3);
  卍毛& s = g.L卍毛[0];
  s.faceIds.push_back(99);          // past the face list
  g.hairFaces[1] = {0, 1, 500, 2};  // a corner past the vertices
  s.keyBows = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
  s.keyCentres = {{}, {-4}};  // empty, negative, and one sample short
  EXPECT_EQ(Check(g), 1);
  EXPECT_EQ(g.hairFaces[0], (std::vector<int32_t>{0, 1, 2, 3}));
}

TEST_F(FaceFlipTest, NoGroomIsReportedAndTurnsNothing) {
  ParticleSystem* psys = NewSystem({{{0, 0, 0}, {0, 0, 1}}});
  BoxCapture boxes;
  EXPECT_EQ(bΔ毛面是否要翻转(psys), 0);
  EXPECT_EQ(boxes.boxes().size(), 1u);
}
