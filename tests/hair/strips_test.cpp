// Strip segmentation: cross-section geometry, numbering, faces, texture records and the per-strand
// lists, on grooms whose plan is set up directly.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "builders/capture.h"
#include "builders/mesh_builders.h"
#include "builders/property_builders.h"
#include "builders/threads_env.h"
#include "hair/分段.h"
#include "hair/数量.h"
#include "数学/expect_math.h"

namespace {

using Face = std::vector<int32_t>;
using Record = std::vector<卍Vector>;  // one face's corner UVs as (u, v, 0)

std::vector<Face> Faces(const 卍分段L& out) {
  std::vector<Face> faces;
  for (size_t c = 0; c < out.corners.size(); c += kStripFaceCorners)
    faces.emplace_back(out.corners.begin() + c, out.corners.begin() + c + kStripFaceCorners);
  return faces;
}

std::vector<Record> Records(const 卍分段L& out) {
  std::vector<Record> records;
  for (size_t c = 0; c < out.uvs.size(); c += kStripFaceCorners) {
    Record& r = records.emplace_back();
    for (size_t k = 0; k < kStripFaceCorners; ++k)
      r.push_back({out.uvs[c + k].u, out.uvs[c + k].v, 0});
  }
  return records;
}

std::vector<int32_t> Ids(const 卍序段& range) { return {range.begin(), range.end()}; }

std::vector<std::vector<int32_t>> Centres(const 卍中点表& table) {
  std::vector<std::vector<int32_t>> out;
  for (size_t k = 0; k < table.size(); ++k) out.push_back(Ids(table[k]));
  return out;
}

class StripsTest : public testing::Test {
 protected:
  void SetUp() override {
    hair = NewMeshObject(arena, "Hair", {}, {}).ob;
    settings = &props.Group(hair->id, "pp毛发o");
    Set("fp根宽", 0.1f);
    Set("fp中宽", 0.1f);
    Set("fp尾宽", 0.1f);
    Set("fp宽指数", 1.0f);
    Set("fp宽因子", 1.0f);
    Set("fp自动宽因子", 0.0f);
    Set("fp根延长", 0.0f);
    Set("fp弓因子", 0.0f);
    Set("fpUV缩放因子", 1.0f);
    SetFlag("bp自动弓方向", 0);
    SetFlag("bp随机方向", 0);
    groom.o发 = hair;
    groom.active = 卍激活毛::kParents;
  }

  void Set(const char* name, float value) {
    if (IDProperty* p = settings->Find(name))
      SetPropFloat(p, value);
    else
      settings->Float(name, value);
  }
  void SetFlag(const char* name, int value) {
    if (IDProperty* p = settings->Find(name))
      p->data.val = value;
    else
      settings->Flag(name, value);
  }

  // A strand along +z from the origin with n samples one unit apart, side direction +x.
  卍毛& AddStrand(int32_t n, int32_t columns, bool closed = false) {
    groom.L卍毛.emplace_back();
    const size_t at = groom.L卍毛.size() - 1;
    std::vector<卍Vector> samples;
    for (int32_t i = 0; i < n; ++i) samples.push_back({0, 0, float(i)});
    groom.L卍毛.Assign<&卍毛::samples>(at, samples);
    groom.L卍毛.Assign<&卍毛::pointSides>(at, Same(std::max(n, 2), {1, 0, 0}));
    卍毛& s = groom.L卍毛[at];
    s.columns = columns;
    closedFlags.push_back(closed);
    return s;
  }
  卍毛& Strand(size_t i) { return groom.L卍毛[i]; }
  // Strand i's list M becomes values.
  template <卍毛列::PointList M>
  void Set(size_t i, const std::vector<卍Vector>& values) {
    groom.L卍毛.Assign<M>(i, values);
  }
  static std::vector<卍Vector> Same(int32_t n, 卍Vector v) {
    return std::vector<卍Vector>(static_cast<size_t>(std::max(n, 0)), v);
  }
  // Strand i's list M with one more entry at its end.
  template <卍毛列::PointList M>
  void Append(size_t i, 卍Vector v) {
    std::vector<卍Vector> values((Strand(i).*M).begin(), (Strand(i).*M).end());
    values.push_back(v);
    Set<M>(i, values);
  }

  // Runs a segmentation of every strand (changed flags as given), quietly; returns its output.
  卍分段L Build(bool changed = true, std::string* console = nullptr) {
    const int32_t N = int32_t(groom.L卍毛.size());
    groom.triangleFlags.Init(N, true);
    for (int32_t i = 0; i < N; ++i) groom.triangleFlags[i] = closedFlags[i];
    if (groom.deleteMask.isize != N) groom.deleteMask.Init(N, true);
    卍分段L out;
    BoxCapture boxes;
    StdoutCapture capture;
    built = seed ? Δfor分段(groom, N, 20, false, changed, false, false, out, *seed)
                 : Δfor分段(groom, N, 20, false, changed, false, false, out);
    if (console) *console = capture.Take();
    shownBoxes = int(boxes.boxes().size());
    records = Records(out);
    return out;
  }

  HostArena arena;
  PropBuilder props{arena};
  Object* hair = nullptr;
  PropGroup* settings = nullptr;
  卍头发 groom;
  std::vector<bool> closedFlags;
  int32_t built = 0;
  int shownBoxes = 0;
  std::vector<Record> records;   // the texture records of the last build
  std::optional<uint64_t> seed;  // of the random side directions, when given
};

// The first worked numbering example: one single-column strand of three samples.
TEST_F(StripsTest, SingleColumnStrandOfThreeSamples) {
  AddStrand(3, 1);
  const 卍分段L out = Build();
  EXPECT_EQ(out.points.size(), 6u);
  EXPECT_EQ(Faces(out), (std::vector<Face>{{0, 1, 3, 2}, {2, 3, 5, 4}}));
  EXPECT_EQ(out.roots, (std::vector<int32_t>{0, 1}));
  EXPECT_EQ(out.rings0, out.roots);
  EXPECT_EQ(out.rings1, (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(out.tips, (std::vector<int32_t>{4, 5}));
  EXPECT_EQ(Ids(Strand(0).faceIds), (std::vector<int32_t>{0, 1}));
  const std::vector<std::vector<卍Vector>> uvs = {
      {{0.005f, 0.995f, 0}, {0.101f, 0.995f, 0}, {0.101f, 0.5f, 0}, {0.005f, 0.5f, 0}},
      {{0.005f, 0.5f, 0}, {0.101f, 0.5f, 0}, {0.101f, 0.005f, 0}, {0.005f, 0.005f, 0}}};
  EXPECT_EQ(records, uvs);
  EXPECT_EQ(built, 1);
}

// The second worked example: a closed two-column strand of two samples.
TEST_F(StripsTest, ClosedTwoColumnStrandOfTwoSamples) {
  AddStrand(2, 2, true);
  const 卍分段L out = Build();
  EXPECT_EQ(out.points.size(), 6u);
  EXPECT_EQ(Faces(out), (std::vector<Face>{{0, 1, 4, 3}, {1, 2, 5, 4}, {2, 0, 3, 5}}));
  EXPECT_EQ(Centres(Strand(0).keyCentres), (std::vector<std::vector<int32_t>>{{1}, {4}}));
  EXPECT_EQ(Ids(Strand(0).faceIds), (std::vector<int32_t>{0, 1, 2}));
  ASSERT_EQ(records.size(), 3u);
  const float bands[3][2] = {{0.111f, 0.207f}, {0.207f, 0.303f}, {0.303f, 0.111f}};
  for (int f = 0; f < 3; ++f) {
    const auto& r = records[f];
    EXPECT_EQ(r[0], (卍Vector{bands[f][0], 0.995f, 0}));
    EXPECT_EQ(r[1], (卍Vector{bands[f][1], 0.995f, 0}));
    EXPECT_EQ(r[2], (卍Vector{bands[f][1], 0.005f, 0}));
    EXPECT_EQ(r[3], (卍Vector{bands[f][0], 0.005f, 0}));
  }
  EXPECT_EQ(out.tips, (std::vector<int32_t>{3, 4, 5}));
}

// Indices run on across strands; a strand left out by the delete mask takes none and keeps no
// faces of an earlier build.
TEST_F(StripsTest, IndicesRunOnAcrossStrandsAndSkipDeletedOnes) {
  AddStrand(3, 1);
  AddStrand(3, 1);
  const 卍分段L two = Build();
  EXPECT_EQ(two.roots, (std::vector<int32_t>{0, 1, 6, 7}));
  ASSERT_EQ(Faces(two).size(), 4u);
  EXPECT_EQ(Faces(two)[2], (Face{6, 7, 9, 8}));
  EXPECT_EQ(Ids(Strand(1).faceIds), (std::vector<int32_t>{2, 3}));

  AddStrand(3, 1);
  groom.deleteMask.Init(3, true);
  groom.deleteMask[1] = 1;
  const 卍分段L out = Build();
  EXPECT_EQ(out.roots, (std::vector<int32_t>{0, 1, 6, 7}));
  EXPECT_EQ(Faces(out)[2], (Face{6, 7, 9, 8}));
  EXPECT_TRUE(Strand(1).faceIds.empty());
  EXPECT_EQ(Ids(Strand(2).faceIds), (std::vector<int32_t>{2, 3}));
  EXPECT_EQ(records.size(), Faces(out).size());
  EXPECT_EQ(built, 2);
}

// A column count outside 1 … 4 ends the build at that strand; earlier strands stay.
TEST_F(StripsTest, ColumnCountOutsideTheRangeStopsTheBuild) {
  for (int32_t bad : {0, 5, -1}) {
    groom.L卍毛.clear();
    closedFlags.clear();
    AddStrand(3, 2);
    AddStrand(3, bad).faceIds = {7, 8};
    AddStrand(3, 1);
    std::string console;
    const 卍分段L out = Build(true, &console);
    const 卍分段数 counts = Δ分段数(groom, 3);
    EXPECT_EQ(out.points.size(), 9u) << bad;
    EXPECT_EQ(Faces(out).size(), 4u);
    EXPECT_EQ(out.tips, (std::vector<int32_t>{6, 7, 8}));
    EXPECT_EQ(records.size(), 4u);
    EXPECT_TRUE(Strand(2).faceIds.empty());
    EXPECT_EQ(built, 1);
    EXPECT_EQ(counts.vertices, 9u);
    EXPECT_EQ(counts.faces, 4u);
    EXPECT_EQ(counts.strands, 1);
    EXPECT_NE(console.find("分段到此为止"), std::string::npos);
  }
}

// Strands that take no indices in a build (at or after a stop, or past the strand count) keep no
// faces or inner vertices of an earlier build: the flip check and the material slots follow
// faceIds and keyCentres into this build's lists.
TEST_F(StripsTest, StrandsLeftOutAtOrAfterAStopKeepNoIndicesOfAnEarlierBuild) {
  AddStrand(3, 2);
  AddStrand(3, 2);
  AddStrand(3, 2);
  Build();
  ASSERT_EQ(Ids(Strand(2).faceIds), (std::vector<int32_t>{8, 9, 10, 11}));
  Append<&卍毛::samples>(0, {0, 0, 3});  // the first strand now has faces 0 … 5
  Strand(1).columns = 5;
  const 卍分段L out = Build();
  ASSERT_EQ(Faces(out).size(), 6u);
  for (size_t s : {1, 2}) {
    EXPECT_TRUE(Strand(s).faceIds.empty()) << s;
    EXPECT_TRUE(Strand(s).keyCentres.empty()) << s;
  }

  // Past the strand count of the build.
  Strand(1).columns = 2;
  Build();
  ASSERT_FALSE(Strand(2).faceIds.empty());
  卍分段L first;
  {
    StdoutCapture quiet;
    Δfor分段(groom, 1, 20, false, true, false, false, first);
  }
  EXPECT_EQ(Faces(first).size(), 6u);
  for (size_t s : {1, 2}) {
    EXPECT_TRUE(Strand(s).faceIds.empty()) << s;
    EXPECT_TRUE(Strand(s).keyCentres.empty()) << s;
  }
}

// Faces per segment by column count and closing flag; counts, index ranges, u bands per corner
// and the five-indices-per-strand bound of the caller's arrays, all column counts at once.
TEST_F(StripsTest, EveryColumnCountNumbersConsistently) {
  const float bands[4][5] = {{0.005f, 0.101f},
                             {0.111f, 0.207f, 0.303f},
                             {0.313f, 0.409f, 0.505f, 0.601f},
                             {0.611f, 0.707f, 0.803f, 0.899f, 0.995f}};
  struct Case {
    int32_t columns;
    bool closed;
    size_t facesPerSegment;
  };
  const std::vector<Case> cases = {{1, false, 1}, {1, true, 1}, {2, false, 2}, {2, true, 3},
                                   {3, false, 3}, {3, true, 4}, {4, false, 4}, {4, true, 5}};
  for (const Case& c : cases) AddStrand(4, c.columns, c.closed);
  const 卍分段L out = Build();
  const 卍分段数 counts = Δ分段数(groom, int32_t(cases.size()));
  ASSERT_EQ(out.points.size(), counts.vertices);
  ASSERT_EQ(Faces(out).size(), counts.faces);
  ASSERT_EQ(records.size(), Faces(out).size());
  EXPECT_LE(out.roots.size(), cases.size() * 5);
  for (const auto* list : {&out.roots, &out.tips, &out.rings0, &out.rings1})
    EXPECT_EQ(list->size(), counts.indices);

  int32_t base = 0;
  size_t face = 0, tip = 0;
  for (size_t s = 0; s < cases.size(); ++s) {
    const Case& c = cases[s];
    const 卍毛& strand = Strand(s);
    SCOPED_TRACE(testing::Message() << "columns " << c.columns << " closed " << c.closed);
    EXPECT_EQ(strand.faceIds.size(), 3 * c.facesPerSegment);
    if (c.columns >= 2) {
      ASSERT_EQ(strand.keyCentres.size(), 4u);
      for (int32_t C = 0; C < 4; ++C)
        for (int32_t j = 1; j < c.columns; ++j)
          EXPECT_EQ(strand.keyCentres[C][j - 1], base + C * (c.columns + 1) + j);
    }
    const int32_t end = base + 4 * (c.columns + 1);
    for (int32_t id : strand.faceIds) {
      ASSERT_EQ(id, int32_t(face));
      const Face corners = Faces(out)[face];
      const auto& uv = records[face];
      for (int k = 0; k < 4; ++k) {
        ASSERT_GE(corners[k], base);
        ASSERT_LT(corners[k], end);
        EXPECT_EQ(uv[k].x, bands[c.columns - 1][(corners[k] - base) % (c.columns + 1)]);
        EXPECT_EQ(uv[k].z, 0.0f);
      }
      ++face;
    }
    for (int32_t j = 0; j <= c.columns; ++j) {
      EXPECT_EQ(out.roots[tip], base + j);
      EXPECT_EQ(out.rings1[tip], base + c.columns + 1 + j);
      EXPECT_EQ(out.tips[tip++], end - c.columns - 1 + j);
    }
    base = end;
  }
  EXPECT_EQ(face, Faces(out).size());
}

// The texture v profile: linear with scale 1, warped toward root or tip otherwise, the ends fixed.
TEST_F(StripsTest, TextureVFollowsTheScaledProfile) {
  AddStrand(5, 1);
  Build();
  ASSERT_EQ(records.size(), 4u);
  const float expected[5] = {0.995f, 0.5f + 0.99f / 4, 0.5f, 0.5f - 0.99f / 4, 0.005f};
  for (int f = 0; f < 4; ++f) {
    EXPECT_FLOAT_EQ(records[f][0].y, expected[f]);
    EXPECT_FLOAT_EQ(records[f][3].y, expected[f + 1]);
  }

  Set("fpUV缩放因子", 2.0f);
  Build();
  // Sample 1: d = 1, O = 1·2 + 1·8 = 10; sample 3: d = 1, O = 1·2 + 1·8 = 10.
  const float step = 0.99f / 4;
  EXPECT_FLOAT_EQ(records[0][3].y, 0.5f + step * std::sqrt(10.0f / 2));
  EXPECT_FLOAT_EQ(records[2][3].y, 0.5f - step * std::sqrt(10.0f / 2));
  EXPECT_FLOAT_EQ(records[0][0].y, 0.995f);
  EXPECT_FLOAT_EQ(records[3][3].y, 0.005f);
}

// The root cross-section is pulled back along the root direction.
TEST_F(StripsTest, RootCrossSectionIsPulledBack) {
  Set("fp根延长", 0.05f);
  AddStrand(2, 1);
  const 卍分段L out = Build();
  ExpectNear(out.points[0], {0.1f, 0, -0.05f});
  ExpectNear(out.points[1], {-0.1f, 0, -0.05f});
  ExpectNear(out.points[2], {0.1f, 0, 1});
}

// The width profile from root through middle to tip, with the width factor and column weights.
TEST_F(StripsTest, WidthProfile) {
  Set("fp根宽", 0.3f);
  Set("fp中宽", 0.2f);
  Set("fp尾宽", 0.1f);
  AddStrand(5, 1);
  AddStrand(2, 1);
  const 卍分段L out = Build();
  const float widths[7] = {0.3f, 0.225f, 0.2f, 0.175f, 0.1f, 0.3f, 0.1f};
  for (int C = 0; C < 7; ++C) EXPECT_NEAR(out.points[2 * C].x, widths[C], 1e-6f) << C;

  // Exponent 2 keeps the width nearer the middle value; factor and column weights multiply.
  Set("fp宽指数", 2.0f);
  Set("fp宽因子", 2.0f);
  Set("fp自动宽因子", 0.5f);
  groom.plan.columnWeighted = true;  // the plan ran with a column-weight group
  groom.L卍毛.clear();
  closedFlags.clear();
  AddStrand(5, 2);
  const 卍分段L weighted = Build();
  EXPECT_NEAR(weighted.points[3].x, (0.2f + 0.05f * 0.25f) * 2.0f * 1.5f, 1e-6f);
  EXPECT_NEAR(weighted.points[6].x, 0.2f * 3.0f, 1e-6f);
}

// With no bow the inner vertices lie evenly between the edges, for every multi-column count.
TEST_F(StripsTest, UnbowedInnerVerticesAreEven) {
  for (int32_t c : {2, 3, 4}) AddStrand(3, c);
  const 卍分段L out = Build();
  size_t v = 0;
  for (int32_t c : {2, 3, 4}) {
    for (int C = 0; C < 3; ++C) {
      for (int j = 0; j <= c; ++j) {
        const float x = 0.1f - 0.2f * float(j) / float(c);
        ExpectNear(out.points[v++], {x, 0, float(C)}, 1e-6f);
      }
    }
  }
}

// A bow factor of 1 lifts the middle of a two-column strip by the half width along T × S;
// three and four columns keep their inner lines symmetric about the bowed middle.
TEST_F(StripsTest, BowLiftsTheMiddle) {
  Set("fp弓因子", 1.0f);
  AddStrand(3, 2);
  AddStrand(3, 3);
  AddStrand(3, 4);
  const 卍分段L out = Build();
  // T = +z, S = +x: T × S = +y.
  ExpectNear(out.points[1], {0, 0.1f, 0});
  ExpectNear(out.points[4], {0, 0.1f, 1});
  ExpectNear(Strand(0).keyBows[2], {0, 0.1f, 0});
  // Three columns: Q1, Q2 at k3 · |L − M| either side of M along S.
  const float d = std::sqrt(0.02f);
  const float k3 = f分段k3(1.0f);
  ExpectNear(out.points[9 + 1], {k3 * d, 0.1f, 0});
  ExpectNear(out.points[9 + 2], {-k3 * d, 0.1f, 0});
  // Four columns: Q1 = M + 2D·a4·S − 2D·b4·Î.
  float a4 = 0, b4 = 0;
  分段a4b4(1.0f, a4, b4);
  const size_t q = 9 + 12;
  ExpectNear(out.points[q + 1], {0.2f * a4, 0.1f - 0.2f * b4, 0});
  ExpectNear(out.points[q + 2], {0, 0.1f, 0});
  ExpectNear(out.points[q + 3], {-0.2f * a4, 0.1f - 0.2f * b4, 0});

  // A side along the strand has no bow direction: no lift.
  groom.L卍毛.clear();
  closedFlags.clear();
  AddStrand(3, 2);
  Set<&卍毛::pointSides>(0, Same(3, {0, 0, 1}));
  const 卍分段L along = Build();
  ExpectNear(along.points[4], {0, 0, 1});
  ExpectNear(Strand(0).keyBows[1], {0, 0, 0});
}

// The spread factor and the offset pair against their closed forms.
TEST(StripConstants, SpreadFactorAndOffsetPair) {
  for (float p : {0.0f, 0.25f, 1.0f, 3.0f, -0.5f}) {
    const double q = 1.0 + double(p) * p;
    EXPECT_NEAR(f分段k3(p), std::sqrt(q) * (std::sqrt(1 + 3 * q) - 1) / (3 * q), 1e-6) << p;
  }
  EXPECT_FLOAT_EQ(f分段k3(0.0f), 1.0f / 3.0f);
  // Below the threshold 1e-4 (compared as the decimal number, not as its float): the straight
  // pair. The float typed as 0.0001 lies just below 1e-4; the next float up does not.
  struct Row {
    float p;
    bool straight;
  };
  float a4 = 1, b4 = 1;
  for (const Row& r : {Row{0.0f, true}, Row{-1.0f, true}, Row{0.0001f, true},
                       Row{std::nextafter(0.0001f, 1.0f), false}}) {
    分段a4b4(r.p, a4, b4);
    EXPECT_EQ(a4 == 0.25f && b4 == 0.0f, r.straight) << r.p << ": " << a4 << ", " << b4;
  }
  for (float p : {0.5f, 1.0f, 2.0f}) {
    const double alpha = M_PI / 2 - std::atan(double(p));
    const double delta = (M_PI - (M_PI - 2 * alpha) / 2) / 2;
    const double h3 = double(p) / std::cos(alpha) / 4 / std::cos(std::fabs(alpha - delta));
    分段a4b4(p, a4, b4);
    EXPECT_NEAR(a4, h3 * std::cos(M_PI / 2 - delta), 1e-5) << p;
    EXPECT_NEAR(b4, h3 * std::sin(M_PI / 2 - delta), 1e-5) << p;
  }
}

// Automatic bow direction: a strand sagging toward +y while T × S points toward −y turns its
// bow round at every sample.
TEST_F(StripsTest, AutomaticBowDirectionFlipsTowardTheSag) {
  Set("fp弓因子", 1.0f);
  SetFlag("bp自动弓方向", 1);
  卍毛& s = AddStrand(3, 2);
  s.samples[1].y = 0.5f;  // sags toward +y
  Set<&卍毛::pointSides>(0, Same(3, {-1, 0, 0}));
  Build();
  for (int C = 0; C < 3; ++C) EXPECT_GT(Strand(0).keyBows[C].y, 0.0f) << C;

  // Without the automatic direction the bow keeps T × S.
  SetFlag("bp自动弓方向", 0);
  Build();
  for (int C = 0; C < 3; ++C) EXPECT_LT(Strand(0).keyBows[C].y, 0.0f) << C;
}

// Side directions come from the key points, resampled only when a changed flag is set or the
// kept list no longer has one entry per sample.
TEST_F(StripsTest, SideDirectionsAreResampledWhenChanged) {
  AddStrand(3, 1);
  Set<&卍毛::pointSides>(0, {{1, 0, 0}, {0, 1, 0}});
  Build(true);
  ASSERT_EQ(Strand(0).keySides.size(), 3u);
  ExpectNear(Strand(0).keySides[0], {1, 0, 0});
  ExpectNear(Strand(0).keySides[1], {0.5f, 0.5f, 0});
  ExpectNear(Strand(0).keySides[2], {0, 1, 0});

  Set<&卍毛::pointSides>(0, Same(2, {0, 0, 1}));
  const 卍分段L kept = Build(false);
  ExpectNear(Strand(0).keySides[1], {0.5f, 0.5f, 0});
  ExpectNear(kept.points[2], {0.05f, 0.05f, 1});

  // One more sample than the kept sides: resampled although no flag is set.
  Append<&卍毛::samples>(0, {0, 0, 3});
  Set<&卍毛::pointSides>(0, Same(3, {0, 1, 0}));
  const 卍分段L grown = Build(false);
  ASSERT_EQ(Strand(0).keySides.size(), 4u);
  // Equal sides: every entry takes the common side, so no cross-section collapses.
  for (const 卍Vector& side : Strand(0).keySides) ExpectNear(side, {0, 1, 0});
  ExpectNear(grown.points[2], {0, 0.1f, 1});
}

// Strands without side directions get zero width; one box for the first, one line for the rest.
TEST_F(StripsTest, MissingSideDirectionsReportOnce) {
  for (int i = 0; i < 4; ++i) {
    AddStrand(3, 1);
    Set<&卍毛::pointSides>(static_cast<size_t>(i), {});
  }
  std::string console;
  const 卍分段L out = Build(true, &console);
  EXPECT_EQ(out.points.size(), 24u);
  EXPECT_EQ(shownBoxes, 1);
  EXPECT_NE(console.find("4 条毛没有 pointSides"), std::string::npos);
  ExpectNear(out.points[2], {0, 0, 1});
  ExpectNear(out.points[3], {0, 0, 1});
}

// Random side directions: one per strand, across the root direction, never degenerate.
TEST_F(StripsTest, RandomSidesLieAcrossTheRootDirection) {
  SetFlag("bp随机方向", 1);
  for (int i = 0; i < 40; ++i) AddStrand(3, 1);
  const 卍分段L out = Build();
  for (size_t v = 0; v < out.points.size(); v += 2) {
    const 卍Vector W = out.points[v] - out.points[v + 1];
    EXPECT_NEAR(W.z, 0.0f, 1e-6f);
    EXPECT_NEAR(Length(W), 0.2f, 1e-5f);
    if (v % 6) ExpectNear(W, out.points[v - v % 6] - out.points[v - v % 6 + 1]);
  }
}

// Short strands add nothing; a single-column strand keeps no inner indices of an earlier build;
// no settings group means no build at all.
TEST_F(StripsTest, NeutralCases) {
  AddStrand(1, 1);
  卍毛& s = AddStrand(3, 1);
  s.keyCentres = {99, 3, 2};
  Set<&卍毛::keyBows>(1, {{1, 1, 1}});
  const 卍分段L out = Build();
  EXPECT_EQ(out.roots, (std::vector<int32_t>{0, 1}));
  EXPECT_TRUE(Strand(1).keyCentres.empty());
  EXPECT_TRUE(Strand(1).keyBows.empty());

  卍分段L none;
  groom.o发 = nullptr;
  StdoutCapture quiet;
  EXPECT_EQ(Δfor分段(groom, 2, 20, false, true, true, true, none), 0);
  EXPECT_TRUE(none.points.empty());
  groom.o发 = hair;
  // More strands asked for than the groom has, or none at all.
  EXPECT_EQ(Δ分段数(groom, 50).strands, 1);
  EXPECT_EQ(Δ分段数(groom, -999).strands, 0);
  groom.active = 卍激活毛::kNone;
  EXPECT_EQ(Δfor分段(groom, 2, -999, false, true, true, true, none), 0);
}

// Everything a segmentation gives: its lists, the per-strand fields it writes, its console text
// and its boxes.
struct Segmentation {
  std::vector<卍Vector> points;
  std::vector<int32_t> corners, roots, tips, rings0, rings1;
  std::vector<LoopUV> uvs;
  std::vector<std::vector<int32_t>> faceIds, centres;
  std::vector<std::vector<卍Vector>> sides, bows;
  std::string console;
  int boxes = 0;
  int32_t built = 0;
  bool operator==(const Segmentation&) const = default;
};

// Many strands of every kind, so that the segmentation splits them over worker threads: all
// column counts, tubes, strands left out by the mask or too short, strands without side
// directions (one box, one summary line), side lines that print, and a column count that stops
// the build near the end.
TEST_F(StripsTest, ResultsDoNotDependOnTheThreadCount) {
  Set("fp弓因子", 0.4f);
  SetFlag("bp自动弓方向", 1);
  const int32_t n = 3000;
  for (int32_t i = 0; i < n; ++i) {
    卍毛& s = AddStrand(2 + i % 7, 1 + i % 4, i % 3 == 0);
    for (size_t k = 0; k < s.samples.size(); ++k)
      s.samples[k] += {0.01f * float(i), 0.03f * float(k * k % 5), 0.002f * float(i % 11)};
    if (i % 97 == 5) Set<&卍毛::pointSides>(static_cast<size_t>(i), {});
    if (i % 211 == 7) Set<&卍毛::pointSides>(static_cast<size_t>(i), {{0, 1, 0}});  // prints
    if (i % 13 == 4) Set<&卍毛::samples>(static_cast<size_t>(i), {groom.L卍毛[i].samples[0]});
  }
  Strand(2900).columns = 6;
  auto run = [&](const char* threads) {
    ThreadsEnv env(threads);
    Segmentation r;
    groom.deleteMask.Init(n, true);
    for (int32_t i = 0; i < n; i += 17) groom.deleteMask[i] = 1;
    groom.L卍毛.Resize<&卍毛::keySides>([](size_t) { return size_t{0}; });
    const 卍分段L out = Build(true, &r.console);
    r.points.assign(out.points.begin(), out.points.end());
    r.corners.assign(out.corners.begin(), out.corners.end());
    r.uvs.assign(out.uvs.begin(), out.uvs.end());
    r.roots = out.roots;
    r.tips = out.tips;
    r.rings0 = out.rings0;
    r.rings1 = out.rings1;
    for (const 卍毛& s : groom.L卍毛) {
      r.faceIds.push_back(Ids(s.faceIds));
      for (const auto& c : Centres(s.keyCentres)) r.centres.push_back(c);
      r.sides.emplace_back(s.keySides.begin(), s.keySides.end());
      r.bows.emplace_back(s.keyBows.begin(), s.keyBows.end());
    }
    r.boxes = shownBoxes;
    r.built = built;
    return r;
  };
  const Segmentation one = run("1");
  EXPECT_EQ(one.boxes, 1);
  EXPECT_NE(one.console.find("条毛没有 pointSides"), std::string::npos);
  EXPECT_NE(one.console.find("ii弓点数"), std::string::npos);
  EXPECT_NE(one.console.find("毛 2900 的栋数 6 不在 1-4"), std::string::npos);
  for (const char* threads : {"2", "8"}) EXPECT_TRUE(run(threads) == one) << threads;

  // Random side directions draw per strand: the same seed gives the same strips on any number
  // of threads, another seed other strips.
  SetFlag("bp随机方向", 1);
  seed = 42;
  const Segmentation random = run("1");
  EXPECT_FALSE(random == one);
  for (const char* threads : {"2", "8"}) EXPECT_TRUE(run(threads) == random) << threads;
  seed = 43;
  EXPECT_FALSE(run("8").points == random.points);
}

}  // namespace
