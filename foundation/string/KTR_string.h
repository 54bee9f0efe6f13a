// Debug output, labelled lines, text conversions and the assertion reporter.
//
// Texts from the host are UTF-8; the library's wide texts are UTF-16 (char16_t) on every
// platform. Console output is written as UTF-8 bytes on every platform.
#pragma once
#include <cstdint>
#include <initializer_list>
#include <string>

// Formats like printf and writes to standard output.
void print(const char* format, ...)
#if defined(__GNUC__)
    __attribute__((format(printf, 1, 2)))
#endif
    ;

// One value of a labelled line, printed by the rule of its kind: int and float clamped to
// −1000000 … 1000000 ("%d", "%f"), short as "short:%d", a byte as "%c", a text as "%s" (a null
// text prints "★★ s二二 NULL\n").
struct LabelValue {
  enum Kind { kInt, kFloat, kShort, kByte, kText } kind;
  union {
    int32_t i;
    float f;
    int16_t s;
    char c;
    const char* t;
  };
  LabelValue(int32_t v) : kind(kInt), i(v) {}
  LabelValue(float v) : kind(kFloat), f(v) {}
  LabelValue(double v) : kind(kFloat), f(static_cast<float>(v)) {}
  LabelValue(int16_t v) : kind(kShort), s(v) {}
  LabelValue(char v) : kind(kByte), c(v) {}
  LabelValue(signed char v) : kind(kByte), c(static_cast<char>(v)) {}
  LabelValue(unsigned char v) : kind(kByte), c(static_cast<char>(v)) {}
  LabelValue(const char* v) : kind(kText), t(v) {}
};
void PrintValue(const LabelValue& v);

struct Labelled {
  const char* label;
  LabelValue value;
};

// "title 〔 a =1〕 〔 b =2〕" then " ----------------行:%d" when line > 0, ",文件:%s" with the
// file's last path component when file is given, and "\n".
void PrintLabelled(const char* title, std::initializer_list<Labelled> pairs, int line = 0,
                   const char* file = nullptr);

// Text conversions. Each returns the converted text, or null on failure; the static buffers
// (512 bytes, or 512 units) are shared and a result is valid until the next conversion into
// the same buffer. Caller buffers must hold 512 bytes (narrow) or 512 units (wide) unless a
// size is given.
const char* ToAnsi(const char* utf8, char* narrow = nullptr, char16_t* wide = nullptr);
const char* ToAnsi2(const char* utf8);

// The file name of a source path: the text after its last '\\' or '/' (the whole text when it
// has neither). Trace tags and labelled lines show this name.
const char* LastPathComponent(const char* path);
const char* WideToAnsi(const char16_t* wide, char* narrow = nullptr);
const char* WideToUtf8(const char16_t* wide, char* narrow = nullptr, int narrowSize = 512);

// Plain UTF-8 <-> UTF-16 conversion (invalid input becomes U+FFFD).
std::u16string Utf8ToUtf16(const char* utf8);
std::string Utf16ToUtf8(const char16_t* wide);

// Assertion report: formats the five-line report text (at most 511 bytes) and, when show is set,
// shows it in a modal box captioned "assertion failure". Prints nothing. Never fails.
void ReportAssertion(const char* message, const char* name, const char* condition, int line,
                     const char* function, const char* file, bool show = true);
void ReportAssertionW(const char* message, const char16_t* name, const char* condition, int line,
                      const char* function, const char* file, bool show = true);
// The text ReportAssertion would show, for reports that need it elsewhere.
std::string FormatAssertion(const char* message, const char* name, const char* condition, int line,
                            const char* function, const char* file);

// The diagnostics state, one object from load to unload: the print countdown (5 at load; the
// define exports of the overlay lists set it to 5 again), the switch byte of 丌仌, and the
// conversion buffers that ToAnsi, ToAnsi2, WideToAnsi and WideToUtf8 use when the caller gives
// none (a result there is valid until the next conversion into the same buffer).
struct 卍诊断 {
  static constexpr int kBufferSize = 512;
  int32_t printCountdown = 5;
  uint8_t switchByte = 0;
  char narrow1[kBufferSize] = {};
  char narrow2[kBufferSize] = {};
  char16_t wide[kBufferSize] = {};
};

卍诊断& DiagnosticsG();
