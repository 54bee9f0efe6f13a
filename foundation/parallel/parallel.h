// Work split over worker threads inside one exported call.
//
// The library keeps no threads between calls: a parallel loop runs on workers that are joined
// before the exported call that started them returns, so no thread of the library outlives that
// call (the add-on may unload the library between calls). The calling thread takes a share of
// the work itself.
//
// Without a session, ParallelFor starts its workers, runs the range and joins them before it
// returns. An exported call that runs several loops opens a WorkerSession first: the session's
// first loop that wants workers starts them, every later loop of the call reuses them, and the
// session joins them when it ends (before the call returns).
//
// Results must not depend on the thread count: a body writes only its own slice of the output
// (indices in [begin, end)), and anything that must come out in order (console lines, reports)
// is gathered per item and emitted by the caller after the loop.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>

namespace sl {

// Number of threads a parallel loop may use, calling thread included: STRANDLOOM_THREADS when
// it holds a whole number from 1 to 256 (1 = no worker threads), otherwise the machine's cores.
// Read on every call, so a test may change the variable between calls.
int ThreadCount();

// Runs body(begin, end) over consecutive chunks that cover [0, count) exactly once. Every chunk
// but the last holds at least `grain` items (grain below 1 counts as 1); a range of fewer than two
// chunks, or a thread count of 1, runs on the calling thread as one call body(0, count). The first
// exception thrown by a body is rethrown on the calling thread after every worker has finished
// with the range; the chunks not yet started are skipped.
void ParallelFor(int64_t count, int64_t grain, const std::function<void(int64_t, int64_t)>& body);

// The worker threads of one exported call, shared by the parallel loops that the calling thread
// runs while the session lives (loops started inside a body, and loops of another thread, start
// their own workers as without a session). Workers are started on demand and joined by the
// destructor. Sessions nest: an inner session on the same thread leaves the outer one in charge.
class WorkerSession {
 public:
  WorkerSession();
  ~WorkerSession();
  WorkerSession(const WorkerSession&) = delete;
  WorkerSession& operator=(const WorkerSession&) = delete;

  class Pool;

 private:
  std::unique_ptr<Pool> pool_;  // null for an inner session
};

}  // namespace sl
