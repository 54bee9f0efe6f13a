// Console lines and message boxes of work done on worker threads, held back and given out later
// in the order a single thread would have produced them.
//
// While an OutputCapture is active on a thread, print() and ShowMessageBox() on that thread add
// to it instead of reaching the console or the screen. The caller keeps one capture per item (or
// per run of consecutive items) and replays them in item order after the parallel loop, so the
// output is the same for every thread count.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace sl {

class OutputCapture {
 public:
  // Held output in the order it was produced.
  bool empty() const { return events_.empty(); }
  // Gives the held output out on the calling thread (console text to standard output, boxes to
  // ShowMessageBox) and empties the capture.
  void Replay();

  // Called by print() and ShowMessageBox() while the capture is active.
  void AddText(const std::string& text);
  void AddBox(const char* text, const char* caption);

 private:
  struct Event {
    bool box = false;
    std::string text, caption;
  };
  std::vector<Event> events_;
};

// The capture active on the calling thread, or null.
OutputCapture* ActiveCapture();

// Makes capture the calling thread's active capture for the scope's lifetime (the previous one
// comes back at its end).
class CaptureScope {
 public:
  explicit CaptureScope(OutputCapture& capture);
  ~CaptureScope();
  CaptureScope(const CaptureScope&) = delete;
  CaptureScope& operator=(const CaptureScope&) = delete;

 private:
  OutputCapture* previous_;
};

// sl::ParallelFor with the console lines and reports of every chunk held back and given out in
// item order after the loop (also when a body throws: what was held is given out, then the
// exception goes on). One chunk, or one thread, runs on the calling thread without holding.
void ParallelForInOrder(int64_t count, int64_t grain,
                        const std::function<void(int64_t, int64_t)>& body);

}  // namespace sl
