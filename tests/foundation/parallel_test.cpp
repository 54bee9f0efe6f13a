#include "foundation/parallel/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "builders/threads_env.h"
#include "foundation/string/KTR_string.h"

namespace {

TEST(ParallelFor, ThreadCountFromEnvironment) {
  const int cores = [] {
    ThreadsEnv none(nullptr);
    return sl::ThreadCount();
  }();
  EXPECT_GE(cores, 1);
  struct Row {
    const char* value;
    int expected;
  };
  for (const Row& r : {Row{"1", 1}, Row{"8", 8}, Row{"256", 256}, Row{"0", cores},
                       Row{"257", cores}, Row{"-3", cores}, Row{"4x", cores}, Row{"", cores}}) {
    ThreadsEnv env(r.value);
    EXPECT_EQ(sl::ThreadCount(), r.expected) << "STRANDLOOM_THREADS=" << r.value;
  }
}

TEST(ParallelFor, CoversEveryItemOnceForAnyThreadCount) {
  for (const char* threads : {"1", "2", "8", "64"})
    for (int64_t count : {0, 1, 7, 1000, 100003})
      for (int64_t grain : {0, 1, 16, 5000}) {
        ThreadsEnv env(threads);
        std::vector<std::atomic<int>> hits(static_cast<size_t>(count));
        std::atomic<int> calls{0};
        sl::ParallelFor(count, grain, [&](int64_t b, int64_t e) {
          ASSERT_LT(b, e);
          calls.fetch_add(1);
          for (int64_t i = b; i < e; ++i) hits[static_cast<size_t>(i)].fetch_add(1);
        });
        for (int64_t i = 0; i < count; ++i) ASSERT_EQ(hits[static_cast<size_t>(i)].load(), 1) << i;
        if (count > 0 && (std::string(threads) == "1" || count <= std::max<int64_t>(grain, 1))) {
          EXPECT_EQ(calls.load(), 1) << "small ranges stay in one call on the calling thread";
        }
      }
}

// A report made on a worker thread (a strand's index outside its points, say) formats its text in
// buffers of its own: under ThreadSanitizer a shared conversion buffer fails here.
TEST(ParallelFor, ReportsFormattedOnWorkersShareNoBuffer) {
  ThreadsEnv env("8");
  std::vector<std::string> texts(4096);
  sl::ParallelFor(4096, 1, [&](int64_t b, int64_t e) {
    for (int64_t i = b; i < e; ++i) {
      const std::string function = "函数" + std::to_string(i);
      texts[static_cast<size_t>(i)] =
          FormatAssertion("", "◆", "true", static_cast<int>(i), function.c_str(), "f.cpp");
    }
  });
  for (int i = 0; i < 4096; ++i)
    ASSERT_NE(texts[static_cast<size_t>(i)].find("函数 : 函数" + std::to_string(i) + " \n"),
              std::string::npos)
        << texts[static_cast<size_t>(i)];
}

TEST(ParallelFor, ExceptionReachesTheCallerAfterTheJoin) {
  ThreadsEnv env("4");
  std::atomic<int> running{0};
  EXPECT_THROW(sl::ParallelFor(1000, 1,
                               [&](int64_t b, int64_t e) {
                                 running.fetch_add(1);
                                 if (b <= 500 && 500 < e) throw std::runtime_error("strand");
                                 running.fetch_sub(1);
                               }),
               std::runtime_error);
  EXPECT_EQ(running.load(), 1) << "every other chunk had finished when the call returned";
}

// A session's workers serve every loop of the calling thread while it lives: each loop covers
// its range once and has finished with it on return, whatever the thread count of the loop
// (more workers are started when a later loop wants them), a loop inside a body starts its own
// workers, an exception reaches the caller and the session goes on serving, and an inner session
// leaves the outer one in charge.
TEST(WorkerSession, LoopsShareTheWorkersAndFinishBeforeTheyReturn) {
  sl::WorkerSession session;
  for (const char* threads : {"2", "8", "3", "1", "16"})
    for (int64_t count : {1, 999, 100003}) {
      ThreadsEnv env(threads);
      std::vector<int> hits(static_cast<size_t>(count), 0);  // plain: a late writer would race
      sl::ParallelFor(count, 7, [&](int64_t b, int64_t e) {
        for (int64_t i = b; i < e; ++i) ++hits[static_cast<size_t>(i)];
      });
      for (int64_t i = 0; i < count; ++i) ASSERT_EQ(hits[static_cast<size_t>(i)], 1) << i;
    }
  ThreadsEnv env("4");
  std::atomic<int64_t> inner{0};
  sl::ParallelFor(64, 1, [&](int64_t b, int64_t e) {
    for (int64_t i = b; i < e; ++i)
      sl::ParallelFor(100, 10, [&](int64_t x, int64_t y) { inner.fetch_add(y - x); });
  });
  EXPECT_EQ(inner.load(), 6400);
  EXPECT_THROW(sl::ParallelFor(1000, 1,
                               [&](int64_t b, int64_t e) {
                                 if (b <= 500 && 500 < e) throw std::runtime_error("strand");
                               }),
               std::runtime_error);
  {
    sl::WorkerSession nested;
    std::atomic<int64_t> covered{0};
    sl::ParallelFor(5000, 3, [&](int64_t b, int64_t e) { covered.fetch_add(e - b); });
    EXPECT_EQ(covered.load(), 5000);
  }
  std::atomic<int64_t> after{0};
  sl::ParallelFor(5000, 3, [&](int64_t b, int64_t e) { after.fetch_add(e - b); });
  EXPECT_EQ(after.load(), 5000) << "the session serves loops after an exception and an inner one";
}

// The first worker of a session starts the others; a session that ends while it is still at it
// (a short call) waits for it, and every worker started is joined before the session is gone.
TEST(WorkerSession, EndsWhileItsWorkersAreStillStarting) {
  ThreadsEnv env("16");
  for (int round = 0; round < 50; ++round) {
    std::atomic<int64_t> covered{0};
    {
      sl::WorkerSession session;
      sl::ParallelFor(64, 1, [&](int64_t b, int64_t e) { covered.fetch_add(e - b); });
      if (round % 2)
        sl::ParallelFor(64, 1, [&](int64_t b, int64_t e) { covered.fetch_add(e - b); });
    }
    EXPECT_EQ(covered.load(), round % 2 ? 128 : 64) << round;
  }
}

}  // namespace
