// Work split over worker threads inside one exported call.
//
// The library keeps no threads between calls: ParallelFor starts its workers, runs the range
// and joins them before it returns, so no thread of the library outlives the call that started
// it (the add-on may unload the library between calls). The calling thread takes a share of the
// work itself.
//
// Results must not depend on the thread count: a body writes only its own slice of the output
// (indices in [begin, end)), and anything that must come out in order (console lines, reports)
// is gathered per item and emitted by the caller after the loop.
#pragma once
#include <cstdint>
#include <functional>

namespace sl {

// Number of threads a parallel loop may use, calling thread included: STRANDLOOM_THREADS when
// it holds a whole number from 1 to 256 (1 = no worker threads), otherwise the machine's cores.
// Read on every call, so a test may change the variable between calls.
int ThreadCount();

// Runs body(begin, end) over consecutive chunks that cover [0, count) exactly once. Every chunk
// but the last holds at least `grain` items (grain below 1 counts as 1); a range of fewer than two
// chunks, or a thread count of 1, runs on the calling thread as one call body(0, count). The first
// exception thrown by a body is rethrown on the calling thread after every worker has been joined;
// the chunks not yet started are skipped.
void ParallelFor(int64_t count, int64_t grain, const std::function<void(int64_t, int64_t)>& body);

}  // namespace sl
