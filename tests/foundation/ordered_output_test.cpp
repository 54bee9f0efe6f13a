/*
 * Checks that console text and message boxes made under a CaptureScope stay in its OutputCapture
 * until Replay. Each ParallelFor chunk fills its own capture, and replaying these by index
 * restores the one-thread order. Scopes can nest, with output going to the innermost one.
 */
#include "foundation/parallel/ordered_output.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "builders/capture.h"
#include "builders/threads_env.h"
#include "foundation/parallel/parallel.h"
#include "foundation/string/KTR_string.h"
#include "foundation/win/win.h"

namespace {

// Lines and boxes made on worker threads come out in item order, exactly as one thread prints
// them, for every thread count; nothing reaches the console while it is held.
TEST(OrderedOutput, HeldOutputReplaysInItemOrder) {
  auto run = [](const char* threads) {
    ThreadsEnv env(threads);
    const int64_t n = 2000;
    std::vector<sl::OutputCapture> held(static_cast<size_t>(n));
    BoxCapture boxes;
    StdoutCapture out;
    sl::ParallelFor(n, 16, [&](int64_t begin, int64_t end) {
      // The chunk's first item picks the slot, so no two chunks share one whatever the split.
      // Slots where no chunk begins stay empty and replay nothing.
      sl::CaptureScope scope(held[static_cast<size_t>(begin)]);
      for (int64_t i = begin; i < end; ++i) {
        print("item %d", static_cast<int>(i));
        if (i % 100 == 3) ShowMessageBox(std::to_string(i).c_str(), "box");
        print("\n");
      }
    });
    const std::string during = out.Take();
    StdoutCapture after;
    for (sl::OutputCapture& h : held) h.Replay();
    std::string text = after.Take();
    // Boxes are added to the text so that one comparison covers both.
    for (const ShownBox& b : boxes.boxes()) text += "[" + b.caption + " " + b.text + "]";
    return std::make_pair(during, text);
  };
  const auto one = run("1");
  EXPECT_EQ(one.first, "");
  EXPECT_EQ(one.second.substr(0, 14), "item 0\nitem 1\n");
  EXPECT_NE(one.second.find("item 1999\n[box 3][box 103]"), std::string::npos);
  for (const char* threads : {"2", "8"}) EXPECT_EQ(run(threads), one) << threads;
}

TEST(OrderedOutput, ScopesNestAndEndWithTheirScope) {
  sl::OutputCapture outer, inner;
  StdoutCapture out;
  {
    sl::CaptureScope a(outer);
    print("a");
    {
      sl::CaptureScope b(inner);
      print("b");
    }
    print("c");
  }
  print("d");
  // Only d was printed directly, so it comes first; replaying inner before outer then gives b and
  // ac.
  inner.Replay();
  outer.Replay();
  EXPECT_EQ(out.Take(), "dbac");
  EXPECT_TRUE(outer.empty());
}

}  // namespace
