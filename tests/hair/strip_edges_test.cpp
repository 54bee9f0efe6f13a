// The edges of a hair build written from its strips' layout against the generic derivation on
// the same faces: random grooms through the segmentation, strips turned round or not.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

#include "builders/capture.h"
#include "builders/mesh_builders.h"
#include "builders/property_builders.h"
#include "builders/threads_env.h"
#include "hair/分段.h"
#include "hair/条边.h"

namespace {

class StripEdgesTest : public testing::Test {
 protected:
  void SetUp() override {
    hair = NewMeshObject(arena, "Hair", {}, {}).ob;
    PropGroup& settings = props.Group(hair->id, "pp毛发o");
    for (const char* name : {"fp根宽", "fp中宽", "fp尾宽", "fp宽指数", "fp宽因子", "fpUV缩放因子"})
      settings.Float(name, 0.1f);
    for (const char* name : {"fp自动宽因子", "fp根延长", "fp弓因子"}) settings.Float(name, 0.0f);
    settings.Flag("bp自动弓方向", 0);
    settings.Flag("bp随机方向", 0);
    groom.o发 = hair;
    groom.active = 卍激活毛::kParents;
  }

  struct Strand {
    int32_t samples, columns;
    bool closed, leftOut;
  };

  // Segments strands as given (a strand of columns outside 1 … 4 stops the build) into a mesh
  // whose faces have four corners; returns the layout the segmentation handed back.
  std::vector<卍条位> Build(const std::vector<Strand>& strands, 卍网列& m) {
    groom.L卍毛 = 卍毛列();
    const auto N = static_cast<int32_t>(strands.size());
    groom.triangleFlags.Init(N, true);
    groom.deleteMask.Init(N, true);
    for (int32_t i = 0; i < N; ++i) {
      const Strand& s = strands[static_cast<size_t>(i)];
      groom.L卍毛.emplace_back();
      std::vector<卍Vector> samples, sides;
      for (int32_t k = 0; k < s.samples; ++k) samples.push_back({0.01f * float(i), 0, float(k)});
      groom.L卍毛.Assign<&卍毛::samples>(static_cast<size_t>(i), samples);
      groom.L卍毛.Assign<&卍毛::pointSides>(static_cast<size_t>(i),
                                            std::vector<卍Vector>(2, {1, 0, 0}));
      groom.L卍毛[static_cast<size_t>(i)].columns = s.columns;
      groom.triangleFlags[i] = s.closed;
      groom.deleteMask[i] = s.leftOut;
    }
    卍分段L out;
    {
      BoxCapture boxes;
      StdoutCapture capture;
      Δfor分段(groom, N, 30, false, true, false, false, out, 7);
    }
    m = 卍网列{};
    m.SetStride(kStripFaceCorners);
    m.verts = std::move(out.points);
    m.corners = std::move(out.corners);
    return out.strips;
  }

  // Reverses the corners of every face of strand i, as the flip check turns a strip.
  void Turn(卍网列& m, size_t i) {
    for (int32_t f : groom.L卍毛[i].faceIds)
      std::reverse(m.corners.begin() + f * kStripFaceCorners,
                   m.corners.begin() + (f + 1) * kStripFaceCorners);
  }

  // The edges written from the layout are exactly the derived ones; whether the layout was used.
  static bool SameAsDerived(const 卍网列& m, std::span<const 卍条位> strips) {
    卍网列 derived = m, written = m;
    DeriveEdges(derived);
    const bool fromLayout = 写条边(written, strips);
    EXPECT_EQ(written.edges, derived.edges);
    EXPECT_EQ(written.cornerEdges, derived.cornerEdges);
    return fromLayout;
  }

  HostArena arena;
  PropBuilder props{arena};
  Object* hair = nullptr;
  卍头发 groom;
};

// Many random grooms: columns 1 … 4, open and closed, 0 … 30 samples, strands left out, now and
// then a strand that stops the build, and strands turned round at random (or none).
TEST_F(StripEdgesTest, RandomGroomsGiveTheDerivedEdgesTurnedOrNot) {
  std::mt19937 random(20261231);
  auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random); };
  for (int run = 0; run < 400; ++run) {
    std::vector<Strand> strands(static_cast<size_t>(pick(0, 40)));
    for (Strand& s : strands) {
      const int r = pick(0, 9);
      s.samples = r == 0 ? pick(0, 1) : pick(2, 30);
      s.columns = pick(1, 4);
      s.closed = pick(0, 1) == 1;
      s.leftOut = pick(0, 7) == 0;
    }
    if (!strands.empty() && pick(0, 4) == 0)
      strands[static_cast<size_t>(pick(0, int(strands.size()) - 1))].columns = pick(0, 1) ? 0 : 5;
    卍网列 m;
    const std::vector<卍条位> strips = Build(strands, m);
    const int flip = pick(0, 2);  // 0: none turned, 1: some, 2: every strand
    for (size_t i = 0; i < strands.size(); ++i)
      if (flip == 2 || (flip == 1 && pick(0, 1) == 1)) Turn(m, i);
    SCOPED_TRACE(testing::Message() << "run " << run << ", " << strands.size() << " strands");
    EXPECT_TRUE(SameAsDerived(m, strips));
  }
}

// Enough strips for several chunks on worker threads: the same edges on any thread count.
TEST_F(StripEdgesTest, ManyStripsOverWorkerThreads) {
  std::vector<Strand> strands;
  for (int i = 0; i < 3000; ++i)
    strands.push_back({2 + i % 29, 1 + i % 4, i % 3 == 0, i % 11 == 0});
  卍网列 m;
  const std::vector<卍条位> strips = Build(strands, m);
  for (size_t i = 0; i < strands.size(); i += 2) Turn(m, i);
  for (const char* threads : {"1", "8"}) {
    ThreadsEnv env(threads);
    EXPECT_TRUE(SameAsDerived(m, strips)) << threads << " threads";
  }
}

// Faces or a layout that do not match each other leave the edges to the derivation.
TEST_F(StripEdgesTest, FacesNotAsTheLayoutSaysAreDerived) {
  const std::vector<Strand> strands = {
      {5, 2, false, false}, {4, 3, true, false}, {6, 1, false, false}};
  卍网列 m;
  const std::vector<卍条位> strips = Build(strands, m);
  ASSERT_TRUE(SameAsDerived(m, strips));

  // Strip 0 (five samples, two columns) owns vertices 0 … 14 and faces 0 … 7: its face 5 turned
  // by a quarter, a corner of face 1 on strip 1's first vertex, a corner of face 6 on the root.
  auto changed = [&](auto&& change) {
    卍网列 c = m;
    change(c.corners);
    return c;
  };
  EXPECT_FALSE(
      SameAsDerived(changed([](auto& c) { std::rotate(&c[20], &c[21], &c[24]); }), strips));
  EXPECT_FALSE(SameAsDerived(changed([](auto& c) { c[4] = 15; }), strips));
  EXPECT_FALSE(SameAsDerived(changed([](auto& c) { c[24] = 0; }), strips));
  // A layout with a strip missing, out of order, or of another shape.
  std::vector<卍条位> fewer(strips.begin(), strips.end() - 1);
  EXPECT_FALSE(SameAsDerived(m, fewer));
  std::vector<卍条位> swapped = strips;
  std::swap(swapped[0], swapped[1]);
  EXPECT_FALSE(SameAsDerived(m, swapped));
  std::vector<卍条位> reshaped = strips;
  reshaped[1].closed = false;
  reshaped[2].samples = 5;
  EXPECT_FALSE(SameAsDerived(m, reshaped));
  // A corner past the last face, and faces laid out by offsets, are not the segmentation's.
  卍网列 extra = m;
  extra.corners.push_back(0);
  EXPECT_FALSE(SameAsDerived(extra, strips));
  卍网列 offsets = m;
  offsets.SetStride(0);
  for (size_t f = 0; f <= m.faceCount(); ++f)
    offsets.faceStart.push_back(static_cast<int32_t>(f) * kStripFaceCorners);
  EXPECT_FALSE(SameAsDerived(offsets, strips));
}

}  // namespace
