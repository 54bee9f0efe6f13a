// The checked flag array: capacity rules, bulk operations and bound reports.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "builders/capture.h"
#include "foundation/STL/Bool卍.h"

namespace {
// Copies only the first isize flags, as ints so that a failed comparison prints numbers. An array
// without a buffer gives an empty vector.
std::vector<int> Flags(const 卍Bool& b) { return std::vector<int>(b.ψb, b.ψb + b.isize); }

// Checks the count, the last valid index and the allocated size together. The last index is always
// one below the count, so it is -1 for an empty array.
void ExpectShape(const 卍Bool& b, int isize, int capacity) {
  EXPECT_EQ(b.isize, isize);
  EXPECT_EQ(b.size一, isize - 1);
  EXPECT_EQ(b.capacity, capacity);
}
}  // namespace

TEST(Bool, FreshAndFilledArrays) {
  卍Bool fresh;
  EXPECT_EQ(fresh.ψb, nullptr);
  EXPECT_EQ(fresh.bInit, 0);
  EXPECT_EQ(fresh.name, nullptr);
  ExpectShape(fresh, 0, 0);

  卍Bool filled("f", 4, 1);
  ExpectShape(filled, 4, 4);
  EXPECT_EQ(filled.bInit, 1);
  EXPECT_STREQ(filled.name, "f");
  EXPECT_EQ(Flags(filled), (std::vector<int>{1, 1, 1, 1}));
}

TEST(Bool, InitFillsByTheClearFlagAndGrowsToExactlyTheCount) {
  卍Bool b("b");
  b.Init(5, true);
  ExpectShape(b, 5, 5);
  EXPECT_EQ(b.bInit, 1);
  EXPECT_EQ(Flags(b), (std::vector<int>{0, 0, 0, 0, 0}));
  // The flag asks for clearing, so false fills with ones.
  b.Init(5, false);
  EXPECT_EQ(Flags(b), (std::vector<int>{1, 1, 1, 1, 1}));
  b.Init(2, true);  // shrinking keeps the buffer
  ExpectShape(b, 2, 5);
  b.Init(7, false);
  ExpectShape(b, 7, 7);
}

TEST(Bool, ResizeKeepsSurvivorsZeroesNewElementsAndNeverShrinks) {
  卍Bool b("b", 3, 1);
  // Set to 0 by hand because the filling constructor leaves it at 1. The check after Resize then
  // shows that resizing does not touch it.
  b.bInit = 0;
  b.Resize(6);
  ExpectShape(b, 6, 6);
  EXPECT_EQ(Flags(b), (std::vector<int>{1, 1, 1, 0, 0, 0}));
  EXPECT_EQ(b.bInit, 0);
  uint8_t* buffer = b.ψb;
  b.Resize(2);
  ExpectShape(b, 2, 6);
  EXPECT_EQ(b.ψb, buffer);
  EXPECT_EQ(Flags(b), (std::vector<int>{1, 1}));
  // Growing inside the capacity zeroes the old bytes beyond the count.
  b.Resize(4);
  // Element 2 was 1 before the array shrank to two, so a stale byte would show up here.
  EXPECT_EQ(Flags(b), (std::vector<int>{1, 1, 0, 0}));
}

TEST(Bool, AssignmentGrowsToTheSourceCountAndThenReusesTheBuffer) {
  卍Bool ten("ten", 10, 1), four("four", 4, 0);
  ten[3] = 0;
  卍Bool b("mine");
  b = ten;
  ExpectShape(b, 10, 10);
  EXPECT_EQ(Flags(b), Flags(ten));
  EXPECT_EQ(b.bInit, 0);  // neither bInit nor the name travel
  EXPECT_STREQ(b.name, "mine");
  // The buffer already holds ten elements, so assigning four must keep both the address and the
  // capacity.
  uint8_t* buffer = b.ψb;
  b = four;
  ExpectShape(b, 4, 10);
  EXPECT_EQ(b.ψb, buffer);
  EXPECT_EQ(Flags(b), (std::vector<int>{0, 0, 0, 0}));
  卍Bool& same = b;
  b = same;  // self-assignment keeps the shape
  ExpectShape(b, 4, 10);
}

TEST(Bool, CopyHoldsExactlyTheSourceCountWithBInitButNoName) {
  卍Bool src("src", 6, 0);
  // Leaves three elements in a buffer of six, so that the copy shows whether it allocates by count
  // or by capacity.
  src.Resize(3);
  src[1] = 1;
  卍Bool copy(src);
  ExpectShape(copy, 3, 3);
  EXPECT_EQ(copy.bInit, 1);
  EXPECT_EQ(copy.name, nullptr);
  EXPECT_EQ(Flags(copy), (std::vector<int>{0, 1, 0}));

  卍Bool empty("e");
  // Marks an array without a buffer as initialised, to show that the flag is copied even when
  // there are no elements to copy.
  empty.bInit = 1;
  卍Bool emptyCopy(empty);
  EXPECT_EQ(emptyCopy.ψb, nullptr);
  EXPECT_EQ(emptyCopy.bInit, 1);
  ExpectShape(emptyCopy, 0, 0);
}

TEST(Bool, MarkListSetsIndicesInOrderAndReportsThoseAboveTheLast) {
  BoxCapture boxes;
  卍Bool b("b");
  b.Init(5, true);
  // The last index is 4, so 9 is reported and sets nothing. The -1 sets nothing either, and since
  // exactly one box is expected, it must pass without a report.
  b.巜({0, 2, 9, -1});
  EXPECT_EQ(Flags(b), (std::vector<int>{1, 0, 1, 0, 0}));
  ASSERT_EQ(boxes.boxes().size(), 1u);
  EXPECT_NE(boxes.boxes()[0].text.find("条件 : size一 ＜ Lξ[i] "), std::string::npos);
  EXPECT_NE(boxes.boxes()[0].text.find("函数 : 卍Bool::巜 "), std::string::npos);
}

TEST(Bool, ClearClearResizeAndEmpty) {
  卍Bool b("b", 4, 1);
  b.Clear();
  ExpectShape(b, 4, 4);
  EXPECT_EQ(Flags(b), (std::vector<int>{0, 0, 0, 0}));

  b.Init(4, false);
  // Reset so that the later check proves ClearResize sets it again.
  b.bInit = 0;
  b.ClearResize(6);
  ExpectShape(b, 6, 6);
  EXPECT_EQ(b.bInit, 1);
  EXPECT_EQ(Flags(b), (std::vector<int>(6, 0)));

  b.Empty();
  // The count drops to zero but the six bytes stay allocated for reuse.
  ExpectShape(b, 0, 6);
  EXPECT_EQ(b.bInit, 0);
  EXPECT_NE(b.ψb, nullptr);
}

TEST(Bool, OutOfRangeIndexPrintsItsMessageAndTouchesOnlyTheScratchByte) {
  struct Case {
    int index;
    std::string message;
  } cases[] = {
      {-1, "★★★卍Bool越界:ξ ＜ 0 ,ξ = -1 · name=marks\n"},
      {3, "★★★卍Bool越界:size一 ＜ ξ,ξ = 3\t ·isize= 3·size一= 2· name=marks\n"},
      {1000000, "★★★卍Bool越界:size一 ＜ ξ,ξ = 1000000\t ·isize= 3·size一= 2· name=marks\n"},
  };
  卍Bool b("marks", 3, 0);
  for (const Case& c : cases) {
    // A new capture for each case, because the message is compared as a whole and text from an
    // earlier access would break the match.
    StdoutCapture out;
    uint8_t& r = b[c.index];
    r = 1;  // writes land in the scratch byte, never next to the buffer
    EXPECT_EQ(out.Take(), c.message) << c.index;
    EXPECT_EQ(Flags(b), (std::vector<int>{0, 0, 0}));
    // A second access at the same bad index must not see the 1 written just before, otherwise
    // out-of-range reads would come back true.
    EXPECT_EQ(b[c.index], 0);  // the scratch byte reads false again
  }
  卍Bool unnamed;
  StdoutCapture out;
  // With no buffer the last index is -1, so even index 0 is out of range and must be caught before
  // the null pointer is used.
  EXPECT_EQ(unnamed[0], 0);
  EXPECT_EQ(out.Take(), "★★★卍Bool越界:size一 ＜ ξ,ξ = 0\t ·isize= 0·size一= -1· name=(null)\n");
}

TEST(Bool, NegativeCountsGiveAnEmptyArray) {
  // A negative count is treated as zero, and the buffer of three stays as it was.
  卍Bool b("b", 3, 1);
  b.Init(-4, true);
  ExpectShape(b, 0, 3);
  b.Resize(-1);
  ExpectShape(b, 0, 3);
  卍Bool filled("f", -2, 1);
  ExpectShape(filled, 0, 0);
}

TEST(Bool, FailedAllocationIsReportedAndLeavesTheArrayAsItWas) {
  BoxCapture boxes;
  卍Bool b("b", 2, 1);
  卍Bool big("big", 8, 1);
  // Installed only after b and big have their buffers. Each of the next four operations needs more
  // room than its target has (6, 7 and 8 against 2, and 8 against none), so each one reaches the
  // failing allocator.
  SetBoolRealloc([](void*, std::size_t) -> void* { return nullptr; });
  b.Init(6, true);
  b.Resize(7);
  b = big;
  卍Bool copy(big);
  // Cleared before the checks so that later tests do not inherit the failing allocator.
  SetBoolRealloc(nullptr);
  ExpectShape(b, 2, 2);
  EXPECT_EQ(Flags(b), (std::vector<int>{1, 1}));
  ExpectShape(copy, 0, 0);
  EXPECT_EQ(copy.ψb, nullptr);
  // In the order of the four calls above, since box i is compared with entry i.
  const char* functions[] = {"卍Bool::Init", "卍Bool::Resize",
                             "卍Bool::operator =", "卍Bool::卍Bool"};
  ASSERT_EQ(boxes.boxes().size(), 4u);
  for (int i = 0; i < 4; ++i) {
    // The closing space in both search texts ends the match there, so a longer name or condition
    // would not pass.
    EXPECT_NE(boxes.boxes()[i].text.find("条件 : ψb 二二 nullptr "), std::string::npos);
    EXPECT_NE(boxes.boxes()[i].text.find(std::string("函数 : ") + functions[i] + " "),
              std::string::npos);
  }
}

TEST(Bool, MoveTakesTheBufferAndTheName) {
  卍Bool src("src", 3, 1);
  // The address is noted before the move. Finding it again in the new array proves the buffer was
  // handed over, not copied.
  uint8_t* buffer = src.ψb;
  卍Bool moved(std::move(src));
  EXPECT_EQ(moved.ψb, buffer);
  EXPECT_STREQ(moved.name, "src");
  ExpectShape(moved, 3, 3);
  // The source must let go of the buffer, or both destructors would free the same memory.
  EXPECT_EQ(src.ψb, nullptr);
  ExpectShape(src, 0, 0);
}

TEST(Bool, TheIgnoredFacesGlobalStartsEmptyAndNamed) {
  EXPECT_STREQ(LB面序b忽略G.name, "LB面序b忽略G");
  // The global is shared by the whole test process, so this holds only while no earlier test has
  // initialised it.
  EXPECT_EQ(LB面序b忽略G.bInit, 0);
}
