// Nearest scalp faces and side directions, driven through the exports as the script layer does:
// 凸凷L发0, then 凸集最近头皮面ξlast3 and the check b凸L毛序L检测ξ面lastG是空0.
#include "hair/groom_fixture.h"

namespace {

struct SideCase {
  const char* what;
  StrandKeys keys;
  int nearFace;
  卍Vector side;  // expected at every point
};

}  // namespace

class NearFaceTest : public GroomTest {
 protected:
  // The scalp: a flat 2 x 2 grid on z = 0 from -1 to 1, facing +Z. Face centres (±0.5, ±0.5, 0);
  // face (i, j) is j * 2 + i.
  void UseGrid() {
    MeshObject grid = GridObject(arena, "Scalp", 2, 2, 2.0f);
    grid.ob->id.us = 1;
    scalp = grid.ob;
  }

  // 凸集最近头皮面ξlast3 with the console text and boxes swallowed (or kept in *text).
  void Nearest(ParticleSystem* psys, int strandCount, float check, bool rebuild = false,
               std::string* text = nullptr) {
    BoxCapture boxes;
    StdoutCapture out;
    凸集最近头皮面ξlast3(psys, scalp, hair, 7, strandCount, 3, check, rebuild);
    if (text) *text = out.Take();
  }
};

TEST_F(NearFaceTest, SidesAreAcrossTheFaceNormalAndTheStrand) {
  UseGrid();
  const SideCase cases[] = {
      {"leaning rise over face 3",
       {{0.5f, 0.5f, 0}, {0.6f, 0.5f, 1}, {0.7f, 0.5f, 2}},
       3,
       {0, 1, 0}},
      {"lying along +X over face 2 then 3",
       {{-0.8f, 0.6f, 0.1f}, {-0.4f, 0.6f, 0.1f}, {0.6f, 0.6f, 0.1f}},
       2,
       {0, 1, 0}},
      {"lying along -Y over face 1", {{0.4f, -0.2f, 0.1f}, {0.4f, -0.6f, 0.1f}}, 1, {1, 0, 0}},
      {"straight up: degenerate", {{-0.5f, -0.5f, 0}, {-0.5f, -0.5f, 1}}, 0, {0, 0, 0}},
  };
  for (const SideCase& c : cases) {
    Quiet([] { 凵头发G(); });
    ParticleSystem* psys = NewSystem({c.keys});
    Groom(psys);
    Nearest(psys, 1, 5.0f);
    const 卍毛& s = L卍头发G[0].L卍毛[0];
    EXPECT_EQ(s.nearFace, c.nearFace) << c.what;
    ASSERT_EQ(s.pointSides.size(), c.keys.size()) << c.what;
    for (const 卍Vector& side : s.pointSides) {
      EXPECT_NEAR(side.x, c.side.x, 1e-6f) << c.what;
      EXPECT_NEAR(side.y, c.side.y, 1e-6f) << c.what;
      EXPECT_NEAR(side.z, c.side.z, 1e-6f) << c.what;
    }
  }
}

TEST_F(NearFaceTest, PrintsItsEntryLines) {
  UseGrid();
  ParticleSystem* psys = NewSystem({{{0.5f, 0.5f, 0}, {0.5f, 0.6f, 1}}});
  Groom(psys);
  std::string text;
  Nearest(psys, 1, 0.25f, false, &text);
  EXPECT_EQ(text.rfind("『『『 凸集最近头皮面ξlast3 ,o头皮=Scalp \n"
                       "i忽略面数=\t7\t ii毛=\t1\t 冖检测距离=\t 0.250000 ,ip面毛段fac=3\n",
                       0),
            0u)
      << text;
}

TEST_F(NearFaceTest, APointOutsideEveryBoxIsSearchedAgainWithoutIt) {
  UseGrid();
  ParticleSystem* psys = NewSystem({{{0.5f, -0.5f, 4}, {0.5f, -0.5f, 5}, {0.6f, -0.5f, 6}}});
  Groom(psys);
  Nearest(psys, 1, 0.1f);
  EXPECT_EQ(L卍头发G[0].L卍毛[0].nearFace, 1);
}

TEST_F(NearFaceTest, SingleKeyStrandsAndTheEmptyCheck) {
  UseGrid();
  ParticleSystem* psys = NewSystem({{{0.5f, 0.5f, 0}}, {{0.5f, 0.5f, 0}, {0.5f, 0.6f, 1}}});
  {
    BoxCapture boxes;
    EXPECT_EQ(b凸L毛序L检测ξ面lastG是空0(psys), 1);  // no groom yet
  }
  Groom(psys);
  EXPECT_EQ(b凸L毛序L检测ξ面lastG是空0(psys), 1);  // not searched yet
  Nearest(psys, 2, 5.0f);
  const 卍头发& g = L卍头发G[0];
  EXPECT_TRUE(g.L卍毛[0].pointSides.empty());
  EXPECT_EQ(g.L卍毛[0].nearFace, -1);
  EXPECT_EQ(g.L卍毛[1].nearFace, 3);
  EXPECT_EQ(b凸L毛序L检测ξ面lastG是空0(psys), 1);  // the first strand has no face

  Quiet([] { 凵头发G(); });
  ParticleSystem* other = NewSystem({{{0.5f, 0.5f, 0}, {0.5f, 0.6f, 1}}});
  Groom(other);
  Nearest(other, 1, 5.0f);
  EXPECT_EQ(b凸L毛序L检测ξ面lastG是空0(other), 0);
}

TEST_F(NearFaceTest, TheStrandCountIsBoundedByTheStrandsThatExist) {
  UseGrid();
  const StrandKeys up = {{0.5f, 0.5f, 0}, {0.5f, 0.6f, 1}};
  ParticleSystem* psys = NewSystem({up, up, up});
  Groom(psys);
  Nearest(psys, 2, 5.0f);
  EXPECT_EQ(L卍头发G[0].L卍毛[1].nearFace, 3);
  EXPECT_EQ(L卍头发G[0].L卍毛[2].nearFace, -1);  // past the count
  Nearest(psys, 1000, 5.0f);                     // past the list: stops at the last strand
  EXPECT_EQ(L卍头发G[0].L卍毛[2].nearFace, 3);
  Nearest(psys, -5, 5.0f);
}

TEST_F(NearFaceTest, RebuildTakesTheScalpWhereItIsNow) {
  UseGrid();
  ParticleSystem* psys = NewSystem({{{10.5f, 0.5f, 0}, {10.5f, 0.6f, 1}}});
  Groom(psys);
  Nearest(psys, 1, -1.0f);
  EXPECT_EQ(L卍头发G[0].L卍毛[0].nearFace, 3);
  const 算法::卍点格* index = L卍头发G[0].faceIndex.get();
  Nearest(psys, 1, -1.0f, true);  // the same centres again: the same index
  EXPECT_EQ(L卍头发G[0].faceIndex.get(), index);
  SetTranslation(scalp, 10.0f, 1.0f, 0.0f);  // faces now centred at (9.5 | 10.5, 0.5 | 1.5)
  Nearest(psys, 1, -1.0f);
  EXPECT_EQ(L卍头发G[0].L卍毛[0].nearFace, 3);  // centres kept while current
  Nearest(psys, 1, -1.0f, true);
  EXPECT_EQ(L卍头发G[0].L卍毛[0].nearFace, 1);  // an index over the moved centres
}

TEST_F(NearFaceTest, AScalpWithoutFacesGivesNoFaceAndKeepsTheStrands) {
  ParticleSystem* psys = NewSystem({{{0.5f, 0.5f, 0}, {0.5f, 0.6f, 1}, {0.5f, 0.7f, 2}}});
  Groom(psys);
  BoxCapture boxes;
  StdoutCapture out;
  凸集最近头皮面ξlast3(psys, scalp, hair, 0, 1, 0, 1.0f, 1);
  out.Take();
  EXPECT_EQ(boxes.Count("i四边面数总 ＜ 1"), 1);
  EXPECT_EQ(L卍头发G[0].L卍毛[0].nearFace, -1);
  EXPECT_EQ(b凸L毛序L检测ξ面lastG是空0(psys), 1);
}
