// 凸画毛: the parent-strand count of a particle system's groom, found or created.
#include "hair/groom_fixture.h"

namespace {
const std::vector<StrandKeys> kThreeStrands = {
    {{0, 0, 0}, {0, 0, 1}},
    {{1, 0, 0}, {1, 0, 1}, {1, 0, 2}},
    {{2, 0, 0}, {2, 0, 1}},
};
}  // namespace

TEST_F(GroomTest, DrawCountIsTheGroomsParentStrands) {
  ParticleSystem* psys = NewSystem(kThreeStrands);
  int32_t n = -1;
  Quiet([&] { n = 凸画毛(psys, scalp); });
  EXPECT_EQ(n, 3);
  ASSERT_EQ(L卍头发G.size(), 1u);
  EXPECT_EQ(L卍头发G[0].psys, psys);
  // An existing groom with a live hair object is the one counted, not rebuilt.
  卍头发* g = Groom(psys);
  ASSERT_NE(g, nullptr);
  Quiet([&] { n = 凸画毛(psys, scalp); });
  EXPECT_EQ(n, 3);
  EXPECT_EQ(L卍头发G.size(), 1u);
  EXPECT_EQ(L卍头发G[0].o发, hair);
}

TEST_F(GroomTest, DrawCountOfANullSystemIsReportedAndZero) {
  BoxCapture boxes;
  StdoutCapture quiet;
  EXPECT_EQ(凸画毛(nullptr, scalp), 0);
  EXPECT_EQ(boxes.Count("psys 二二 ψ0"), 1);
}
