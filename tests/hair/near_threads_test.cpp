// The per-strand search passes (nearest faces, root weights, thinning with its protection group)
// give the same bytes and the same console text whatever the thread count, and the nearest faces
// found through the index are the scan's.
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <random>
#include <string>

#include "foundation/算法/KTR算法stl.h"
#include "hair/groom_fixture.h"
#include "hair/距离.h"

namespace {

// Everything the passes write, as bits.
struct Outcome {
  std::string text;
  std::vector<uint32_t> bits;
  bool operator==(const Outcome&) const = default;
};

void Push(std::vector<uint32_t>& bits, float x) { bits.push_back(std::bit_cast<uint32_t>(x)); }

class ScopedThreads {
 public:
  explicit ScopedThreads(int n) { setenv("STRANDLOOM_THREADS", std::to_string(n).c_str(), 1); }
  ~ScopedThreads() { unsetenv("STRANDLOOM_THREADS"); }
};

}  // namespace

class NearThreadsTest : public GroomTest {
 protected:
  static constexpr int kStrands = 900;
  static constexpr float kCheck = 0.08f;

  void SetUp() override {
    GroomTest::SetUp();
    MeshObject dome = DomeObject(arena, "Scalp", 14, 14);
    dome.ob->id.us = 1;
    SetTranslation(dome.ob, 0.5f, -0.25f, 2.0f);
    scalp = dome.ob;
    const int seg = AddVertexGroup(arena, scalp, "Seg");
    PaintVertexGroup(arena, dome.me, seg, [](int i, const Vert3&) { return (i % 5) * 0.25f; });
    const int protect = AddVertexGroup(arena, scalp, "Protect");
    PaintVertexGroup(arena, dome.me, protect,
                     [](int, const Vert3& p) { return p[0] > 0.2f ? 0.9f : -1.0f; });
    settings->String(属性名::sp权seg, "Seg");
    settings->String(属性名::sp权栋, "Protect");
    settings->String("sp权remove", "Protect");
    // Roots in shuffled order: on scalp vertices and between them (equal distances to several
    // vertices and face centres), at random, and in identical pairs.
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> u(-0.45f, 0.45f);
    std::vector<StrandKeys> strands;
    for (int i = 0; i < kStrands; ++i) {
      float x = u(rng), y = u(rng);
      if (i % 3 == 0) {
        x = -0.5f + static_cast<float>(rng() % 29) / 28.0f;
        y = -0.5f + static_cast<float>(rng() % 29) / 28.0f;
      }
      if (i % 7 == 6) {
        strands.push_back(strands.back());
        continue;
      }
      const float z = std::sqrt(1.0f - x * x - y * y);
      StrandKeys s;
      for (int k = 0; k < 6; ++k) {
        const float r = 1.0f + 0.02f * static_cast<float>(k);
        s.push_back({x * r + 0.5f + 0.003f * static_cast<float>(k), y * r - 0.25f, z * r + 2.0f});
      }
      strands.push_back(s);
    }
    std::shuffle(strands.begin(), strands.end(), rng);
    psys = NewSystem(strands);
  }

  Outcome RunPasses(int threads) {
    ScopedThreads env(threads);
    Quiet([] { 凵头发G(); });
    Groom(psys);
    Outcome o;
    BoxCapture boxes;
    StdoutCapture out;
    凸集最近头皮面ξlast3(psys, scalp, hair, 0, kStrands, 0, kCheck, 1);
    凸毛发权seg(scalp, hair, psys, 2);
    凸毛发权栋数(scalp, hair, psys, 1);
    卍头发& g = L卍头发G[0];
    LBΔ删除相近毛(g, false, kStrands, 0.3f, 0.01f);
    o.text = out.Take();
    for (const 卍毛& s : g.L卍毛) {
      o.bits.push_back(static_cast<uint32_t>(s.nearFace));
      for (const 卍Vector& v : s.pointSides)
        for (int a = 0; a < 3; ++a) Push(o.bits, v[a]);
      Push(o.bits, s.weightSeg);
      Push(o.bits, s.weightStrip);
      Push(o.bits, s.weightRemove);
    }
    for (int i = 0; i < g.deleteMask.isize; ++i) o.bits.push_back(g.deleteMask[i]);
    return o;
  }

  ParticleSystem* psys = nullptr;
};

TEST_F(NearThreadsTest, OneTwoAndEightThreadsGiveTheSameBytesAndLines) {
  const Outcome one = RunPasses(1);
  // The thinning pass and its protection weights print one box line each.
  size_t lines = 0;
  for (size_t at = one.text.find("★ M["); at != std::string::npos;
       at = one.text.find("★ M[", at + 1))
    ++lines;
  EXPECT_EQ(lines, 2u) << one.text.substr(0, 800);
  int marked = 0;
  for (int i = 0; i < L卍头发G[0].deleteMask.isize; ++i) marked += L卍头发G[0].deleteMask[i];
  EXPECT_GT(marked, 0);
  for (int threads : {2, 8}) EXPECT_EQ(RunPasses(threads), one) << threads << " threads";
}

TEST_F(NearThreadsTest, NearestFacesAreTheScans) {
  RunPasses(8);
  const 卍头发& g = L卍头发G[0];
  std::vector<卍Vector> centres;
  for (const MeshFace& f : g.mesh头皮.faces) centres.push_back(f.centre);
  卍寻找参数 search;
  search.checkDistance = kCheck;
  search.bRetry = true;
  int retried = 0;
  for (const 卍毛& s : g.L卍毛) {
    const sl::Slice<卍Vector>& p = s.points;
    ASSERT_EQ(s.pointSides.size(), p.size());
    for (size_t k = 1; k < p.size(); ++k) {
      const int f = ξ最短重试(p[k], centres, search);
      retried += ξ最短(p[k], centres, nullptr, kCheck) < 0;
      卍Vector side = Cross(g.mesh头皮.faces[static_cast<size_t>(f)].normal, p[k] - p[k - 1]);
      Normalize(side);
      if (k == 1) {
        EXPECT_EQ(s.nearFace, f);
      }
      for (int a = 0; a < 3; ++a)
        EXPECT_EQ(std::bit_cast<uint32_t>(s.pointSides[k][a]), std::bit_cast<uint32_t>(side[a]));
    }
  }
  EXPECT_GT(retried, 0);  // some points lie farther than the box from every centre
}

// The near strands found ahead on worker threads leave the thinning as the plain pass makes it:
// the same marks and the same console text, on grids with twins (equal distances everywhere),
// random roots, crowds of identical roots, with and without a box.
TEST_F(GroomTest, ThinningWithNearStrandsFoundAheadMarksAsThePlainPass) {
  std::mt19937 rng(23);
  std::uniform_real_distribution<float> u(-1.0f, 1.0f);
  int marked = 0;
  for (int round = 0; round < 24; ++round) {
    std::vector<StrandKeys> strands;
    const int n = 300 + static_cast<int>(rng() % 900);
    for (int i = 0; i < n; ++i) {
      float x = u(rng), y = u(rng);
      if (round % 3 == 0) {
        x = 0.05f * static_cast<float>(i % 30);
        y = 0.05f * static_cast<float>(i / 30);
      }
      if (round % 3 == 2 && rng() % 4 == 0) x = y = 0.5f;
      StrandKeys s;
      for (int k = 0; k < 4; ++k)
        s.push_back({x + 0.002f * static_cast<float>(k * static_cast<int>(rng() % 3)), y,
                     static_cast<float>(k)});
      if (!strands.empty() && rng() % 6 == 0) s = strands[rng() % strands.size()];
      strands.push_back(s);
    }
    if (round % 2) std::shuffle(strands.begin(), strands.end(), rng);
    Quiet([] { 凵头发G(); });
    卍头发* g = Groom(NewSystem(strands));
    ASSERT_NE(g, nullptr);
    const float Ds[] = {0.01f, 0.03f, 0.08f};
    const float checks[] = {0.3f, -1.0f, 0.06f, 2.0f};
    const float D = Ds[round % 3], check = checks[(round / 3) % 4];
    std::string text[2];
    std::vector<int> marks[2];
    for (int ahead = 0; ahead < 2; ++ahead) {
      BoxCapture boxes;
      StdoutCapture out;
      const 卍Bool& mask = LBΔ删除相近毛(*g, false, n, check, D, ahead == 1);
      text[ahead] = out.Take();
      for (int i = 0; i < mask.isize; ++i) marks[ahead].push_back(mask.ψb[i]);
    }
    EXPECT_EQ(marks[0], marks[1]) << "round " << round;
    EXPECT_EQ(text[0], text[1]) << "round " << round;
    for (int v : marks[1]) marked += v;
  }
  EXPECT_GT(marked, 100);
}

// Roots so far apart that the distances between them are beyond a float (infinity): the
// look-ahead's cells take no size from them, or a strand whose nearest lie that far spans every
// cell, and the pass then searches itself; either way the marks and text are the plain pass's.
// Twins (the same strand twice) are left out, so the later searches must see them.
TEST_F(GroomTest, ThinningLookAheadWithDistancesBeyondAFloat) {
  struct Case {
    const char* what;
    std::vector<float> xs;  // root x of each pair of twins
  };
  const Case cases[] = {
      {"every pair beyond a float from the next", {-3e38f, 3e38f, -3e38f, 3e38f, -3e38f, 3e38f}},
      {"pairs 1e37 apart, two beyond a float",
       {0.0f, 1e37f, 2e37f, 3e37f, 4e37f, 5e37f, 6e37f, 7e37f, -3e38f, 3e38f}},
  };
  for (const Case& c : cases) {
    std::vector<StrandKeys> strands;
    for (size_t i = 0; i < c.xs.size(); ++i) {
      const float y = static_cast<float>(i);
      const StrandKeys s = {{c.xs[i], y, 0}, {c.xs[i], y, 1}, {c.xs[i], y, 2}};
      strands.push_back(s);
      strands.push_back(s);
    }
    Quiet([] { 凵头发G(); });
    卍头发* g = Groom(NewSystem(strands));
    ASSERT_NE(g, nullptr) << c.what;
    const int n = static_cast<int>(strands.size());
    std::string text[2];
    std::vector<int> marks[2];
    for (int ahead = 0; ahead < 2; ++ahead) {
      BoxCapture boxes;
      StdoutCapture out;
      const 卍Bool& mask = LBΔ删除相近毛(*g, false, n, -1.0f, 0.5f, ahead == 1);
      text[ahead] = out.Take();
      for (int i = 0; i < mask.isize; ++i) marks[ahead].push_back(mask.ψb[i]);
    }
    EXPECT_EQ(marks[0], marks[1]) << c.what;
    EXPECT_EQ(text[0], text[1]) << c.what;
    int marked = 0;
    for (int v : marks[1]) marked += v;
    EXPECT_EQ(marked, static_cast<int>(c.xs.size())) << c.what;  // one of each pair
  }
}
