// Test seams for the library's output: the console text it prints and the message boxes it
// would show. A capture never blocks.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "foundation/win/win.h"

struct ShownBox {
  std::string text;
  std::string caption;
};

// Collects every message box shown while it lives.
class BoxCapture {
 public:
  BoxCapture() {
    Boxes().clear();
    SetMessageBoxHook(&Hook);
  }
  ~BoxCapture() { SetMessageBoxHook(nullptr); }
  const std::vector<ShownBox>& boxes() const { return Boxes(); }
  // Number of boxes whose text contains `part`.
  int Count(const std::string& part) const {
    int n = 0;
    for (const auto& b : Boxes()) n += b.text.find(part) != std::string::npos;
    return n;
  }

 private:
  static std::vector<ShownBox>& Boxes() {
    static std::vector<ShownBox> boxes;
    return boxes;
  }
  static void Hook(const char* text, const char* caption) { Boxes().push_back({text, caption}); }
};

// Captures standard output between construction and Take().
class StdoutCapture {
 public:
  StdoutCapture() {
    std::fflush(stdout);
    testing::internal::CaptureStdout();
  }
  ~StdoutCapture() {
    if (!taken_) Take();
  }
  std::string Take() {
    std::fflush(stdout);
    taken_ = true;
    return testing::internal::GetCapturedStdout();
  }

 private:
  bool taken_ = false;
};
