// Overlay draw lists: the state at load, sizing, the get exports' copies and their storage, and
// the projection of line and bent-line lists into region pixels.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "builders/capture.h"
#include "builders/context_builders.h"
#include "builders/view_builders.h"
#include "exports.h"
#include "foundation/string/KTR_string.h"
#include "foundation/画画/画画.h"
#include "host/global/BL_global.h"
#include "host/view/画画_view.h"

namespace {
// The draw lists are global state, so they are reset on both sides of a test: counts, colours or
// points left by one would change what the next one reads.
class DrawLists : public testing::Test {
 protected:
  void SetUp() override { ResetDrawLists(); }
  void TearDown() override { ResetDrawLists(); }
};

void ExpectCyan(const float* c) {
  EXPECT_EQ(c[0], 0.0f);
  EXPECT_EQ(c[1], 1.0f);
  EXPECT_EQ(c[2], 1.0f);
  EXPECT_EQ(c[3], 1.0f);
}

// The size checks are ASSERTs so that a list that is too short ends the helper before it is
// indexed. They leave only the helper, and the calling test goes on.
void ExpectZeroPolylines(const 卍L折线& lines, std::size_t n, std::size_t k) {
  ASSERT_EQ(lines.size(), n);
  for (std::size_t i = 0; i < n; ++i) {
    ASSERT_EQ(lines[i].size(), k);
    for (std::size_t j = 0; j < k; ++j) EXPECT_EQ(lines[i][j], 卍Vector{});
  }
}
}  // namespace

// The records start zeroed, so a capacity of 0 and a null name show fields the export left alone.
// A count of -1 means nothing to draw, and the empty library lists leave the record's lists null.
TEST_F(DrawLists, GetRightAfterLoadCopiesCountAndColourOnly) {
  卍点画 points{};
  卍线画 lines{};
  卍厶画 triangles{};
  卍囗画 quads{};
  EXPECT_EQ(巜画点(&points), &points);
  EXPECT_EQ(巜画线(&lines), &lines);
  EXPECT_EQ(巜画厶(&triangles), &triangles);
  EXPECT_EQ(巜画囗(&quads), &quads);
  for (const 卍画头* h : {&points.head, &lines.head, &triangles.head, &quads.head}) {
    EXPECT_EQ(h->count, -1);
    EXPECT_EQ(h->capacity, 0);  // never copied
    EXPECT_EQ(h->name, nullptr);
  }
  ExpectCyan(points.colour);
  ExpectCyan(lines.colour);
  EXPECT_TRUE(points.points.empty() && points.pointValues.empty() && lines.polylines.empty());
  EXPECT_EQ(points.points.first, nullptr);
  EXPECT_EQ(巜画点(nullptr), nullptr);
  // Starting from 7 proves that the 0 was written. After 〇画艹dr the same export gives -1 instead.
  int32_t out = 7;
  EXPECT_EQ(凸下上丷画(&out, nullptr), &out);
  EXPECT_EQ(out, 0);
}

TEST_F(DrawLists, DefineSizesThePointListOnceAndTheTriangleBufferEveryTime) {
  // Zeroed first, so that the 5 found afterwards can only come from the sizing call.
  DiagnosticsG().printCountdown = 0;
  // The fourth argument sizes 点画 and 丷画, the latter with two points per polyline. The seventh
  // sizes 厸画 with five points per polyline.
  py_定义弓画数(nullptr, nullptr, nullptr, 3, nullptr, nullptr, 2);
  EXPECT_EQ(DiagnosticsG().printCountdown, 5);
  EXPECT_EQ(DrawListsG().点画.head.capacity, 3);
  ASSERT_EQ(DrawListsG().点画.points.size(), 3u);
  ASSERT_EQ(DrawListsG().点画.pointValues.size(), 3u);
  EXPECT_EQ(DrawListsG().点画.points[2], 卍Vector{});
  EXPECT_EQ(DrawListsG().丷画.head.capacity, 3);
  EXPECT_EQ(DrawListsG().丷画.points.size(), 3u);
  ExpectZeroPolylines(DrawListsG().丷画.polylines, 3, 2);
  EXPECT_EQ(DrawListsG().厸画.head.capacity, 2);
  ExpectZeroPolylines(DrawListsG().厸画.polylines, 2, 5);
  EXPECT_EQ(DrawListsG().点画.head.count, -1);  // sizing never sets anything to draw

  // The points are no longer empty: n = 4 leaves them; m = 0 keeps the polylines.
  py_定义弓画数(nullptr, nullptr, nullptr, 4, nullptr, nullptr, 0);
  EXPECT_EQ(DrawListsG().点画.head.capacity, 3);
  EXPECT_EQ(DrawListsG().点画.points.size(), 3u);
  // Here capacity and list part ways: the capacity follows the argument to 0 while two polylines
  // remain. Don't take head.capacity for the number of polylines.
  EXPECT_EQ(DrawListsG().厸画.head.capacity, 0);
  ExpectZeroPolylines(DrawListsG().厸画.polylines, 2, 5);
  py_定义弓画数(nullptr, nullptr, nullptr, 0, nullptr, nullptr, 4);
  ExpectZeroPolylines(DrawListsG().厸画.polylines, 4, 5);

  DiagnosticsG().printCountdown = 0;
  EXPECT_EQ(py_定义L弓画数(17, nullptr, nullptr, nullptr), 17);
  EXPECT_EQ(DiagnosticsG().printCountdown, 5);
}

// The flags are tried in the order p, l, b, and the first one set picks the list to test. With {1,
// 1, 1} the points decide, so the answer turns from 1 to 0 once they are sized, though the other
// lists are still empty. With no flag set the answer is 0.
TEST_F(DrawLists, EmptyTestFollowsTheFirstSetFlag) {
  struct Case {
    sl_byte p, l, b, before, after;
  } cases[] = {{1, 0, 0, 1, 0}, {1, 1, 1, 1, 0}, {0, 1, 0, 1, 1}, {0, 0, 1, 1, 1}, {0, 0, 0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(卩凸画〇(c.p, c.l, c.b), c.before);
  py_定义弓画数(nullptr, nullptr, nullptr, 2, nullptr, nullptr, 0);
  for (const Case& c : cases) EXPECT_EQ(卩凸画〇(c.p, c.l, c.b), c.after);
}

TEST_F(DrawLists, GetCopiesAreTheRecordsOwnAndReplacedWithoutGrowth) {
  py_定义弓画数(nullptr, nullptr, nullptr, 3, nullptr, nullptr, 0);
  DrawListsG().点画.points[1] = {1, 2, 3};
  卍点画 record{};
  巜画点(&record);
  ASSERT_EQ(record.points.size(), 3u);
  EXPECT_NE(record.points.first, DrawListsG().点画.points.first);
  EXPECT_EQ(record.points[1], (卍Vector{1, 2, 3}));
  // Fifty more gets into one record must not raise the stored number: each copy has to take the
  // place of the one before, or a script that polls every frame would pile up storage.
  const std::size_t stored = Stored画();
  for (int i = 0; i < 50; ++i) 巜画点(&record);
  EXPECT_EQ(Stored画(), stored);

  // The copy outlives the library's own lists being released (the sanitizer build catches a
  // copy that still points into them).
  ResetDrawLists();
  EXPECT_EQ(record.points[1], (卍Vector{1, 2, 3}));
  EXPECT_EQ(record.pointValues.size(), 3u);

  // An empty list in the library leaves the record's list as it was; a list the script layer
  // pointed at its own memory is replaced, never freed.
  卍Vector own[2] = {{5, 5, 5}, {6, 6, 6}};
  // The three pointers are first element, end of the elements and end of the storage, so this list
  // is full with two points. The library's list is empty after the reset, and the next get leaves
  // these pointers in place.
  record.points = {own, own + 2, own + 2};
  巜画点(&record);
  EXPECT_EQ(record.points.first, own);
  py_定义弓画数(nullptr, nullptr, nullptr, 1, nullptr, nullptr, 0);
  巜画点(&record);
  EXPECT_EQ(record.points.size(), 1u);
  EXPECT_EQ(own[0], (卍Vector{5, 5, 5}));
}

TEST_F(DrawLists, PolylineCopiesAreDeep) {
  const 卍Vector a[2] = {{1, 0, 0}, {2, 0, 0}};
  const 卍Vector b[3] = {{3, 0, 0}, {4, 0, 0}, {5, 0, 0}};
  // The casts are needed only because 卍折线 holds non-const pointers. The storage end is null, since
  // the size comes from the first two pointers.
  std::vector<卍折线> src = {{const_cast<卍Vector*>(a), const_cast<卍Vector*>(a) + 2, nullptr},
                             {const_cast<卍Vector*>(b), const_cast<卍Vector*>(b) + 3, nullptr}};
  Assign画(DrawListsG().线画.polylines, src.data(), src.size());
  DrawListsG().线画.head.count = 2;
  卍线画 record{};
  巜画线(&record);
  EXPECT_EQ(record.head.count, 2);
  ASSERT_EQ(record.polylines.size(), 2u);
  // Copying the outer list alone would leave both sides sharing the inner points, so the inner
  // pointers are compared as well, first record against library, then library against source.
  EXPECT_NE(record.polylines[1].first, DrawListsG().线画.polylines[1].first);
  EXPECT_NE(DrawListsG().线画.polylines[1].first, b);
  EXPECT_EQ(record.polylines[1].size(), 3u);
  EXPECT_EQ(record.polylines[1][2], (卍Vector{5, 0, 0}));
  const std::size_t stored = Stored画();
  巜画线(&record);
  EXPECT_EQ(Stored画(), stored);
  // The same for triangles and quads.
  Assign画(DrawListsG().厶画.polylines, src.data(), 1);
  // Starting at src.data() + 1 takes the three-point row, which makes index 2 valid below. The
  // triangles take the two-point row.
  Assign画(DrawListsG().囗画.polylines, src.data() + 1, 1);
  卍厶画 tri{};
  卍囗画 quad{};
  巜画厶(&tri);
  巜画囗(&quad);
  ASSERT_EQ(tri.polylines.size(), 1u);
  ASSERT_EQ(quad.polylines.size(), 1u);
  EXPECT_EQ(tri.polylines[0][1], (卍Vector{2, 0, 0}));
  EXPECT_EQ(quad.polylines[0][2], (卍Vector{5, 0, 0}));
}

// The clear sets -1 in four of the lists, while 乛画 and 厶画 keep their 4. Code that relies on it to
// stop all drawing has to handle those two itself.
TEST_F(DrawLists, ClearMarksNothingToDraw) {
  DrawListsG().点画.head.count = DrawListsG().线画.head.count = DrawListsG().厸画.head.count =
      DrawListsG().丷画.head.count = 4;
  DrawListsG().乛画.head.count = DrawListsG().厶画.head.count = 4;
  〇画艹dr();
  卍点画 record{};
  巜画点(&record);
  EXPECT_EQ(record.head.count, -1);
  for (const 卍画头* h : {&DrawListsG().点画.head, &DrawListsG().线画.head, &DrawListsG().厸画.head,
                          &DrawListsG().丷画.head})
    EXPECT_EQ(h->count, -1);
  EXPECT_EQ(DrawListsG().乛画.head.count, 4);
  EXPECT_EQ(DrawListsG().厶画.head.count, 4);
  int32_t out = 0;
  凸下上丷画(&out, nullptr);
  EXPECT_EQ(out, -1);
  EXPECT_EQ(凸下上丷画(nullptr, nullptr), nullptr);
}

// Both results are the opposite of the argument passed, so neither is an echo of it.
TEST_F(DrawLists, StateExportsAndTraces) {
  EXPECT_EQ(〇画(1), 0);
  凸画3d(1);
  EXPECT_EQ(〇画(0), 1);
  StdoutCapture out;
  py_定义画数2d(12);
  〇画dr(1);
  EXPECT_EQ(out.Take(), "《《《  py_定义画数2d ,iSize线2dG=12\n《 《 《 〇画dr \n");
  EXPECT_EQ(DrawListsG().iSize线2d, 12);
}

TEST_F(DrawLists, StoredListIsACopyOfTheCallersBytes) {
  int32_t value = 9;
  int32_t items[3] = {4, 5, 6};
  卍L画<int32_t> list{items, items + 3, items + 3};
  auto* stored = static_cast<卍L画<int32_t>*>(巜L段序L2一一绑彡画G(&value, &list));
  ASSERT_NE(stored, nullptr);
  ASSERT_NE(stored->first, items);
  ASSERT_EQ(stored->size(), 3u);
  items[1] = 0;
  EXPECT_EQ((*stored)[1], 5);
  // A call with null arguments returns the same address but empties the list. A caller must
  // therefore read the result before the next call, as the pointer stays the same while the
  // contents go.
  EXPECT_EQ(巜L段序L2一一绑彡画G(nullptr, nullptr), stored);
  EXPECT_TRUE(stored->empty());
}

// Equal addresses under different exported names prove one shared function. 下上字画 is the
// counter-check that the lookup doesn't give the same address for every name.
TEST(DrawAliases, ThreeNamesResolveToOneFunction) {
  void* lib = dlopen(STRANDLOOM_SO_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  void* bl = dlsym(lib, "下上画bl");
  EXPECT_NE(bl, nullptr);
  EXPECT_EQ(dlsym(lib, "下上圆画"), bl);
  EXPECT_EQ(dlsym(lib, "下上弓画"), bl);
  EXPECT_NE(dlsym(lib, "下上字画"), bl);
  dlclose(lib);
}

// --- projection
// -----------------------------------------------------------------------------------

namespace {
// The perspective view straight down from (0, 0, 10) on a 200 × 100 region: (5, 2.5, 0) lands
// on pixel (150, 75), (−5, −2.5, 0) on (50, 25), the origin on (100, 50).
class DrawProjection : public DrawLists {
 protected:
  void SetUp() override {
    // The base reset and the cache reset come first, so that SetMain starts from empty state. The
    // rectangle's bounds are inclusive: 0 to 199 is 200 pixels wide.
    DrawLists::SetUp();
    ResetContextCache();
    SetRegionRect(b.region, {0, 199, 0, 99});
    SetView(b.rv3d, PerspectiveView({0, 0, 10}, {0, 0, 0}, {0, 1, 0}, 1.0, 0.5));
    StdoutCapture quiet;
    ASSERT_EQ(SetMain(b.C), 1);
  }
  // The cached region belongs to b, so the cache is cleared while b is still alive; otherwise the
  // next test could meet a pointer into freed memory.
  void TearDown() override {
    ResetContextCache();
    DrawLists::TearDown();
  }
  // Puts polylines into a list and marks `count` of them to draw.
  static void Fill(卍线画& list, std::vector<std::vector<卍Vector>>& rows, int count) {
    // These entries only point into rows. Assign画 copies the points, so rows need not outlive the
    // call. The count is set apart from the number of rows, which lets tests ask for fewer or more
    // than there are.
    std::vector<卍折线> lines;
    for (auto& r : rows) lines.push_back({r.data(), r.data() + r.size(), r.data() + r.size()});
    Assign画(list.polylines, lines.data(), lines.size());
    list.head.count = count;
  }
  // An output array of exactly n floats, filled with a marker (host-sized for the sanitizer).
  float* Out(int n, float marker = 7.0f) {
    float* p = b.arena.Array<float>(n);
    for (int i = 0; i < n; ++i) p[i] = marker;
    return p;
  }
  static void ExpectPixel(const float* p, float x, float y) {
    EXPECT_NEAR(p[0], x, 1e-3);
    EXPECT_NEAR(p[1], y, 1e-3);
  }

  ContextBuilder b;
};
}  // namespace

// The first argument picks the slot in the count arrays: with 2, slot 2 gets -1 and slot 0 keeps
// its 5. The markers of 7 show that no coordinate was touched.
TEST_F(DrawProjection, NothingToDrawWritesCountsAndColoursOnly) {
  int32_t lineCounts[3] = {5, 5, 5}, bentCounts[3] = {5, 5, 5};
  float* lineCoords = Out(4);
  float* bentCoords = Out(8);
  float lineColour[4], bentColour[4];
  下上画1丅一乛(2, nullptr, nullptr, nullptr, lineCounts, lineCoords, lineColour, bentCounts,
                bentCoords, bentColour);
  EXPECT_EQ(lineCounts[2], -1);
  EXPECT_EQ(bentCounts[2], -1);
  EXPECT_EQ(lineCounts[0], 5);
  ExpectCyan(lineColour);
  ExpectCyan(bentColour);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(lineCoords[i], 7.0f);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bentCoords[i], 7.0f);
}

TEST_F(DrawProjection, LinesProjectAtStrideTwo) {
  // Line 0 is drawn; line 1 has coinciding first points and gives zeros; line 2 is shorter than
  // line 0 (one point); line 3 lies beyond the count.
  std::vector<std::vector<卍Vector>> rows = {{{5, 2.5f, 0}, {-5, -2.5f, 0}},
                                             {{1, 1, 1}, {1, 1, 1}},
                                             {{5, 2.5f, 0}},
                                             {{0, 0, 0}, {5, 2.5f, 0}}};
  Fill(DrawListsG().线画, rows, 3);
  DrawListsG().线画.colour[0] = 0.25f;
  float* coords = Out(2 * 2 * 3);
  int32_t count = 0;
  float colour[4];
  下上线画(DrawListsG().线画, &count, coords, colour);
  EXPECT_EQ(count, 3);
  EXPECT_EQ(colour[0], 0.25f);
  ExpectPixel(coords + 0, 150, 75);
  ExpectPixel(coords + 2, 50, 25);
  for (int i = 4; i < 12; ++i) EXPECT_EQ(coords[i], 0.0f) << i;
}

TEST_F(DrawProjection, FirstPolylineLongerThanTheStrideWritesOnlyTheStride) {
  std::vector<std::vector<卍Vector>> rows = {
      {{5, 2.5f, 0}, {-5, -2.5f, 0}, {0, 0, 0}, {1, 1, 0}, {2, 2, 0}}, {{0, 0, 0}, {5, 2.5f, 0}}};
  Fill(DrawListsG().线画, rows, 2);
  float* coords = Out(2 * 2 * 2);  // exactly count · 2 points
  // Null is accepted for count and colour. The second line must start at float 4 even though the
  // first has five points; stepping by the first line's length would put it at float 10, outside
  // the buffer.
  下上线画(DrawListsG().线画, nullptr, coords, nullptr);
  ExpectPixel(coords + 0, 150, 75);
  ExpectPixel(coords + 2, 50, 25);
  ExpectPixel(coords + 4, 100, 50);
  ExpectPixel(coords + 6, 150, 75);
}

TEST_F(DrawProjection, BentLinesProjectAtStrideFourAndIndexTheCounts) {
  std::vector<std::vector<卍Vector>> rows = {
      {{5, 2.5f, 0}, {-5, -2.5f, 0}, {0, 0, 0}, {5, 2.5f, 0}},
      {{0, 0, 0}, {-5, -2.5f, 0}, {5, 2.5f, 0}}};  // one point short
  Fill(DrawListsG().乛画, rows, 5);                // more than there are polylines
  int32_t bentCounts[2] = {0, 0};
  float* coords = Out(2 * 4 * 2);
  float colour[4];
  下上画1丅一乛(1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, bentCounts, coords,
                colour);
  // The count is passed on as set, 5, though only two polylines exist and only their 16 floats are
  // written. A reader of the coordinates can't use it as the number of lines filled in.
  EXPECT_EQ(bentCounts[1], 5);
  EXPECT_EQ(bentCounts[0], 0);
  ExpectPixel(coords + 0, 150, 75);
  ExpectPixel(coords + 2, 50, 25);
  ExpectPixel(coords + 4, 100, 50);
  ExpectPixel(coords + 6, 150, 75);
  ExpectPixel(coords + 8, 100, 50);
  ExpectPixel(coords + 10, 50, 25);
  ExpectPixel(coords + 12, 150, 75);
  // Only the missing fourth point becomes zero here; the three present are still projected. In
  // 下上线画 a line that is too short gives zeros throughout.
  EXPECT_EQ(coords[14], 0.0f);
  EXPECT_EQ(coords[15], 0.0f);
}

TEST_F(DrawProjection, WithoutAViewportOrWithANegativeIndexNothingIsWritten) {
  std::vector<std::vector<卍Vector>> rows = {{{5, 2.5f, 0}, {-5, -2.5f, 0}}};
  Fill(DrawListsG().线画, rows, 1);
  int32_t counts[1] = {5};
  float* coords = Out(4);
  float colour[4] = {7, 7, 7, 7};
  StdoutCapture out;
  // The list holds a drawable line, so only the guards can stop the writing. The negative index is
  // caught in the outer function, the lost region in 下上线画, and both come before the count and
  // colour are written.
  下上画1丅一乛(-1, nullptr, nullptr, nullptr, counts, coords, colour, nullptr, nullptr, nullptr);
  ResetContextCache();
  下上画1丅一乛(0, nullptr, nullptr, nullptr, counts, coords, colour, nullptr, nullptr, nullptr);
  EXPECT_EQ(out.Take(),
            " 》》下上画1丅一乛 ,★ i= -1 ＜ 0\n"
            " 》》下上线画 ,★ regionG 二二 ψ0\n");
  EXPECT_EQ(counts[0], 5);
  EXPECT_EQ(colour[0], 7.0f);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(coords[i], 7.0f);
}
