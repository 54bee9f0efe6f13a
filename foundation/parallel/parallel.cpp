#include "foundation/parallel/parallel.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace sl {

int ThreadCount() {
  if (const char* env = std::getenv("STRANDLOOM_THREADS")) {
    char* end = nullptr;
    const long n = std::strtol(env, &end, 10);
    if (end != env && *end == '\0' && n >= 1 && n <= 256) return static_cast<int>(n);
  }
  const unsigned hw = std::thread::hardware_concurrency();
  return hw == 0 ? 1 : static_cast<int>(std::min(hw, 256u));
}

void ParallelFor(int64_t count, int64_t grain, const std::function<void(int64_t, int64_t)>& body) {
  if (count <= 0) return;
  if (grain < 1) grain = 1;
  const int64_t chunks = (count + grain - 1) / grain;
  const int64_t threads = std::min<int64_t>(ThreadCount(), chunks);
  if (threads <= 1) {
    body(0, count);
    return;
  }
  // More chunks than threads evens out strands of unequal cost; each chunk still holds at least
  // `grain` items.
  const int64_t parts = std::min<int64_t>(chunks, threads * 8);
  const int64_t size = (count + parts - 1) / parts;
  std::atomic<int64_t> next{0};
  std::atomic<bool> failed{false};
  std::exception_ptr error;
  std::mutex errorLock;
  auto work = [&] {
    for (;;) {
      if (failed.load(std::memory_order_relaxed)) return;
      const int64_t begin = next.fetch_add(size, std::memory_order_relaxed);
      if (begin >= count) return;
      try {
        body(begin, std::min(count, begin + size));
      } catch (...) {
        std::lock_guard<std::mutex> hold(errorLock);
        if (!error) error = std::current_exception();
        failed.store(true, std::memory_order_relaxed);
      }
    }
  };
  std::vector<std::thread> workers;
  workers.reserve(static_cast<size_t>(threads - 1));
  try {
    for (int64_t i = 1; i < threads; ++i) workers.emplace_back(work);
  } catch (...) {
    // No more threads to be had: the ones started and the calling thread finish the range.
  }
  work();
  for (auto& t : workers) t.join();
  if (error) std::rethrow_exception(error);
}

}  // namespace sl
