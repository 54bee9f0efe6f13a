#include "foundation/parallel/ordered_output.h"

#include <cstdio>

#include "foundation/win/win.h"

namespace sl {

namespace {
thread_local OutputCapture* tActive = nullptr;
}

OutputCapture* ActiveCapture() { return tActive; }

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
