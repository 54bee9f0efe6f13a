/*
 * Redirects a thread's output into a capture and plays it back later. CaptureScope sets the
 * thread's active capture, AddText and AddBox queue events in it, and Replay emits them.
 * ParallelForInOrder gives each chunk its own capture and replays them by index once the loop has
 * ended.
 */
#include "foundation/parallel/ordered_output.h"

#include <cstdio>

#include "foundation/parallel/parallel.h"
#include "foundation/win/win.h"

namespace sl {

namespace {
thread_local OutputCapture* tActive = nullptr;
}

OutputCapture* ActiveCapture() { return tActive; }

// Remembering the previous capture lets scopes nest, provided they end in reverse order on the
// same thread.
CaptureScope::CaptureScope(OutputCapture& capture) : previous_(tActive) { tActive = &capture; }

CaptureScope::~CaptureScope() { tActive = previous_; }

void OutputCapture::AddText(const std::string& text) {
  // Consecutive console text joins into one event.
  if (!events_.empty() && !events_.back().box) {
    events_.back().text += text;
    return;
  }
  events_.push_back({false, text, {}});
}

void OutputCapture::AddBox(const char* text, const char* caption) {
  events_.push_back({true, text, caption});
}

void ParallelForInOrder(int64_t count, int64_t grain,
                        const std::function<void(int64_t, int64_t)>& body) {
  if (count <= 0) return;
  if (grain < 1) grain = 1;
  // 10 items with grain 6 make 2 chunks and are held; grain 10 makes 1 and prints directly.
  if (ThreadCount() <= 1 || (count + grain - 1) / grain < 2) {
    body(0, count);
    return;
  }
  // One slot per item; a chunk holds its output in the slot of its first item.
  std::vector<OutputCapture> held(static_cast<size_t>(count));
  auto replay = [&] {
    for (OutputCapture& h : held) h.Replay();
  };
  try {
    ParallelFor(count, grain, [&](int64_t begin, int64_t end) {
      CaptureScope scope(held[static_cast<size_t>(begin)]);
      body(begin, end);
    });
  } catch (...) {
    // ParallelFor rethrows after its workers have finished, so no capture is still being written.
    replay();
    throw;
  }
  replay();
}

void OutputCapture::Replay() {
  std::vector<Event> events;
  events.swap(events_);
  for (const Event& e : events) {
    if (e.box)
      ShowMessageBox(e.text.c_str(), e.caption.c_str());
    else
      std::fwrite(e.text.data(), 1, e.text.size(), stdout);
  }
}

}  // namespace sl
