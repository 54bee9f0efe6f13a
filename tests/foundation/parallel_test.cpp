#include "foundation/parallel/parallel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "builders/threads_env.h"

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

}  // namespace
