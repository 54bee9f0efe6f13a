// Smooth curves through points, polyline length tables and equal-spacing resampling.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "builders/capture.h"
#include "foundation/数学/几何/KTR_数学线卍.h"
#include "foundation/数学/几何/KTR_数学贝兹3卍.h"
#include "数学/expect_math.h"

namespace {
using Points = std::vector<卍Vector>;

void ExpectSamples(const Points& got, const Points& expected, float tolerance = 1e-5f) {
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    ExpectNear(got[i], expected[i], tolerance);
  }
}
}  // namespace

TEST(Bezier, StraightEvenRunGivesEvenSamples) {
  Points samples;
  贝兹3(3, {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, samples);
  ExpectSamples(samples, {{0, 0, 0},
                          {1 / 3.0f, 0, 0},
                          {2 / 3.0f, 0, 0},
                          {1, 0, 0},
                          {4 / 3.0f, 0, 0},
                          {5 / 3.0f, 0, 0},
                          {2, 0, 0}});
  // The handles at the middle node are a third of the neighbour distance.
  ExpectNear(贝兹弓G()[1].左偏, {-1 / 3.0f, 0, 0});
  ExpectNear(贝兹弓G()[1].右柄, {4 / 3.0f, 0, 0});
}

TEST(Bezier, FewPointsAndStepCounts) {
  Points samples;
  贝兹3(4, {{1, 2, 3}}, samples);
  ExpectSamples(samples, {{1, 2, 3}});
  贝兹3(4, {{0, 0, 0}, {0, 0, 4}}, samples);
  ExpectSamples(samples, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}, {0, 0, 4}});
  // Steps below one count as one: the samples are the points.
  贝兹3(0, {{0, 0, 0}, {0, 0, 4}, {0, 3, 4}}, samples);
  ExpectSamples(samples, {{0, 0, 0}, {0, 0, 4}, {0, 3, 4}});
}

TEST(Bezier, NoPointsIsReportedAndLeavesTheSamples) {
  BoxCapture boxes;
  Points samples{{9, 9, 9}};
  贝兹3(3, Points{}, samples);
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_EQ(boxes.Count("★the node number to this start link is less than 1"), 1);
  EXPECT_EQ(boxes.Count("条件 : ii网点数 ＜ 1"), 1);
  EXPECT_EQ(boxes.Count("函数 : 贝兹3"), 1);
  ExpectSamples(samples, {{9, 9, 9}});
}

TEST(Bezier, PassesThroughEveryPointWithSmoothJoins) {
  const Points zigzag{{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {3, 2, 1}, {3, 5, 1}};
  const int steps = 5;
  Points samples;
  贝兹3(steps, zigzag, samples);
  ASSERT_EQ(samples.size(), (zigzag.size() - 1) * steps + 1);
  for (size_t k = 0; k < zigzag.size(); ++k) ExpectNear(samples[k * steps], zigzag[k]);
  // Interior nodes: the two handles lie on one line through the node.
  卍贝兹弓& arc = 贝兹弓G();
  for (int k = 1; k + 1 < static_cast<int>(zigzag.size()); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(CosAngle(arc[k].左偏, arc[k].右偏), -1.0f, 1e-5f);
  }
  // End nodes mirror their offsets.
  ExpectNear(arc[0].左偏, -arc[0].右偏);
  ExpectNear(arc[4].右偏, -arc[4].左偏);
}

// A caller's own arc gives the library arc's samples bit for bit, whatever the arc held before:
// a fresh arc, and one that built a longer curve first, agree on every curve.
TEST(Bezier, OwnArcGivesTheSameSamplesWhateverItHeld) {
  const Points curves[] = {{{0, 0, 0}, {1, 0, 0}, {1, 2, 0}, {3, 2, 1}, {3, 5, 1}, {2, 7, 0}},
                           {{0, 0, 0}, {0.5f, 1, 0}, {2, 1, 3}},
                           {{1, 1, 1}, {1, 1, 1}, {2, 0, 1}, {4, 4, 4}},
                           {{0, 0, 0}, {0, 0, 4}},
                           {{5, 6, 7}}};
  卍贝兹弓 reused("reused");
  for (const Points& points : curves) {
    Points shared, fromReused, fromFresh;
    贝兹3(4, points, shared);
    贝兹3(4, points, fromReused, reused);
    卍贝兹弓 fresh("fresh");
    贝兹3(4, points, fromFresh, fresh);
    ASSERT_EQ(fromReused.size(), shared.size());
    ASSERT_EQ(fromFresh.size(), shared.size());
    for (size_t i = 0; i < shared.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(std::memcmp(&fromReused[i], &shared[i], sizeof(卍Vector)), 0);
      EXPECT_EQ(std::memcmp(&fromFresh[i], &shared[i], sizeof(卍Vector)), 0);
    }
  }
}

TEST(Bezier, HandleLengthFollowsTheTurn) {
  struct Case {
    Points points;
    float ratio;  // middle handle length over the neighbour distance
  } cases[] = {
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, 1 / 3.0f},
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, 0.31066f},
      {{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}, 0.0f},
  };
  for (const Case& c : cases) {
    Points samples;
    贝兹3(4, c.points, samples);
    EXPECT_NEAR(Length(贝兹弓G()[1].右偏), c.ratio, 1e-4f);
  }
}

TEST(Bezier, RepeatedPointFillsItsSpansStraight) {
  Points samples;
  贝兹3(2, {{0, 0, 0}, {1, 0, 0}, {1, 0, 0}, {2, 0, 0}}, samples);
  ExpectSamples(
      samples, {{0, 0, 0}, {0.5f, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1, 0, 0}, {1.5f, 0, 0}, {2, 0, 0}});
}

TEST(Bezier, ArcGrowsByTenAndKeepsItsCapacity) {
  卍贝兹弓 arc("测试弓");
  ASSERT_TRUE(arc.乙(Points(5)));
  EXPECT_EQ(arc.i容量, 15);
  EXPECT_EQ(arc.isize, 5);
  EXPECT_EQ(arc.size一, 4);
  EXPECT_EQ(arc[3].ξ, 3);
  EXPECT_EQ(arc[3].入比, 1.0f);
  ASSERT_TRUE(arc.乙(Points(2, 卍Vector{1, 1, 1})));
  EXPECT_EQ(arc.i容量, 15);
  EXPECT_EQ(arc.isize, 2);
  ASSERT_TRUE(arc.乙(Points(20)));
  EXPECT_EQ(arc.i容量, 30);
}

TEST(Bezier, NodeAccessOutOfRangeYieldsTheDummy) {
  卍贝兹弓 arc("测试弓");
  struct Case {
    int ξ;
    const char* message;
  } empty{0, "★★[]\t isize= 0,name=测试弓\n"};
  {
    StdoutCapture out;
    EXPECT_EQ(arc[empty.ξ].ξ, -1);
    EXPECT_EQ(out.Take(), empty.message);
  }
  ASSERT_TRUE(arc.乙(Points(3, 卍Vector{1, 2, 3})));
  const Case cases[] = {
      {-1, "★★★[]卍贝兹2次越界:ξ ＜ 0 ,ξ = -1 , name=测试弓\n"},
      {3, "★★★[]卍贝兹2次越界:size一 ＜ ξ,ξ = 3\t,isize= 3,size一= 2, name=测试弓\n"},
  };
  for (const Case& c : cases) {
    StdoutCapture out;
    卍贝兹点& node = arc[c.ξ];
    EXPECT_EQ(out.Take(), c.message);
    EXPECT_EQ(node.ξ, -1);
    EXPECT_EQ(node.点, (卍Vector{}));
    node.点 = {7, 7, 7};  // writing to the dummy harms no node
  }
  for (int i = 0; i < 3; ++i) EXPECT_EQ(arc[i].点, (卍Vector{1, 2, 3}));
}

TEST(Polyline, ResamplesAtEqualArcLength) {
  卍点在线 line;
  line.乙({{0, 0, 0}, {3, 0, 0}, {3, 7, 0}});
  Points samples(6);
  点在线(line, samples);
  EXPECT_TRUE(line.b已集);
  EXPECT_FLOAT_EQ(line.f总长, 10.0f);
  EXPECT_FLOAT_EQ(line.f间距, 2.0f);
  ExpectSamples(samples, {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {3, 3, 0}, {3, 5, 0}, {3, 7, 0}});
  EXPECT_EQ(samples.back(), (卍Vector{3, 7, 0}));
  // The tables: cumulative and segment lengths from index 1, backward segment vectors.
  EXPECT_EQ(line.L段, (std::vector<卍线段>{{}, {3, 3, {-3, 0, 0}}, {10, 7, {0, -7, 0}}}));
}

TEST(Polyline, SampleCountsAndReload) {
  卍点在线 line;
  line.乙({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}});
  // An empty vector takes the point count.
  Points samples;
  点在线(line, samples);
  ExpectSamples(samples, {{0, 0, 0}, {2, 0, 0}, {4, 0, 0}});
  // One sample is the last point and leaves no infinite spacing.
  Points one(1);
  点在线(line, one);
  ExpectSamples(one, {{4, 0, 0}});
  EXPECT_EQ(line.f间距, 0.0f);
  // Reload: the samples become the polyline first.
  Points reloaded{{0, 0, 0}, {0, 0, 1}, {0, 0, 1.5f}, {0, 0, 3}};
  点在线(line, reloaded, true);
  ExpectSamples(reloaded, {{0, 0, 0}, {0, 0, 1}, {0, 0, 2}, {0, 0, 3}});
  EXPECT_FLOAT_EQ(line.f总长, 3.0f);
}

TEST(Polyline, SuppliedSegmentVectorsAreUsedAndAShortListIsCompleted) {
  卍点在线 line;
  line.乙({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}});
  const Points segments{{0, -2, 0}};
  集一一段(line, &segments);
  ASSERT_EQ(line.L段.size(), 3u);
  EXPECT_EQ(line.L段[1].段向, (卍Vector{0, -2, 0}));
  EXPECT_EQ(line.L段[2].段向, (卍Vector{-1, 0, 0}));
  EXPECT_FLOAT_EQ(line.f总长, 3.0f);
}

TEST(Polyline, EmptyAndSinglePointLines) {
  BoxCapture boxes;
  卍点在线 line;
  Points samples(3);
  点在线(line, samples);
  集一一段(line);
  line.乙({});
  ASSERT_EQ(boxes.boxes().size(), 3u);
  EXPECT_NE(boxes.boxes()[0].text.find("★★未集段"), std::string::npos);
  EXPECT_NE(boxes.boxes()[0].text.find("条件 : Lv.empty()"), std::string::npos);
  EXPECT_NE(boxes.boxes()[0].text.find("函数 : 卍点在线::点在线"), std::string::npos);
  EXPECT_NE(boxes.boxes()[1].text.find("函数 : 卍点在线::集一一段"), std::string::npos);
  EXPECT_NE(boxes.boxes()[2].text.find("条件 : Lt.empty()"), std::string::npos);
  EXPECT_NE(boxes.boxes()[2].text.find("函数 : 卍点在线::乙"), std::string::npos);
  ExpectSamples(samples, Points(3));

  line.乙({{1, 2, 3}});
  StdoutCapture out;
  集一一段(line);
  EXPECT_EQ(out.Take(), "★★ ii弓点数 ＜ 2= 1\n");
  EXPECT_FALSE(line.b已集);
}

TEST(Polyline, SmoothingThenResamplingKeepsTheEnds) {
  // The order the hair code uses: smooth, measure, resample.
  Points smooth;
  贝兹3(4, {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {2, 1, 1}}, smooth);
  卍点在线 line;
  line.乙(smooth);
  集一一段(line);
  Points samples(9);
  点在线(line, samples);
  EXPECT_EQ(samples.front(), (卍Vector{0, 0, 0}));
  EXPECT_EQ(samples.back(), (卍Vector{2, 1, 1}));
  // Neighbouring samples are one spacing apart along the curve, so their chord is no longer.
  for (size_t i = 1; i < samples.size(); ++i) {
    const float chord = Length(samples[i] - samples[i - 1]);
    EXPECT_LE(chord, line.f间距 * 1.0001f) << i;
    EXPECT_GT(chord, line.f间距 * 0.85f) << i;
  }
}
