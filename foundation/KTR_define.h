// Shared definitions of the library: the byte flag type, the export guard and trace tags.
#pragma once
#include <cstdint>

#include "exports.h"

// Trace tag of the calling site: function name, source line, source file.
#define ΔTAG __func__, __LINE__, __FILE__

// Reports an exception that reached an export boundary (never throws itself).
void ReportException(const char* function) noexcept;

// Runs an export body; an exception that escapes it is reported and the neutral value returned.
template <class R, class F>
R SafeCall(const char* function, R neutral, F&& body) noexcept {
  try {
    return body();
  } catch (...) {
    ReportException(function);
    return neutral;
  }
}

template <class F>
void SafeCallV(const char* function, F&& body) noexcept {
  try {
    body();
  } catch (...) {
    ReportException(function);
  }
}
