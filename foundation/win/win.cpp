/*
 * Routes a notice to the first taker in a fixed order: an active output capture, then the
 * installed hook, then the platform. Null text is replaced before any of them sees it. The tick
 * count is independent of that path and differs only in its clock source.
 */
#include "foundation/win/win.h"

#include <cstdio>
#include <string>

#include "foundation/parallel/ordered_output.h"
#include "foundation/string/KTR_string.h"

#if defined(_WIN32)
#include <windows.h>
#else
#include <time.h>
#endif

namespace {
MessageBoxHook gMessageBoxHook = nullptr;
}

void SetMessageBoxHook(MessageBoxHook hook) { gMessageBoxHook = hook; }

void ShowMessageBox(const char* text, const char* caption) {
  if (!text) text = "";
  if (!caption) caption = "";
  if (sl::OutputCapture* capture = sl::ActiveCapture()) {
    capture->AddBox(text, caption);
    return;
  }
  if (gMessageBoxHook) {
    gMessageBoxHook(text, caption);
    return;
  }
#if defined(_WIN32)
  std::u16string wText = Utf8ToUtf16(text), wCaption = Utf8ToUtf16(caption);
  MessageBoxW(nullptr, reinterpret_cast<const wchar_t*>(wText.c_str()),
              reinterpret_cast<const wchar_t*>(wCaption.c_str()), MB_OK);
#else
  std::fprintf(stderr, "[%s]\n%s\n", caption, text);
  std::fflush(stderr);
#endif
}

uint32_t TickCount() {
#if defined(_WIN32)
  return static_cast<uint32_t>(GetTickCount());
#else
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  // Worked in 64 bits so that only the final cast wraps: 4294967.296 s is 4294967296 ms and
  // becomes 0.
  return static_cast<uint32_t>(static_cast<uint64_t>(ts.tv_sec) * 1000u +
                               static_cast<uint64_t>(ts.tv_nsec) / 1000000u);
#endif
}
