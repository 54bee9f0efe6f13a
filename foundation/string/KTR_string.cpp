/*
 * Formats debug output, converts between UTF-8, UTF-16 and the console's encoding, and builds
 * assertion reports. Output goes through print, which writes to standard output or, inside a
 * parallel loop, to the thread's active capture. ToAnsi decodes UTF-8 to UTF-16 and hands that to
 * WideToAnsi, while FormatAssertion uses the same route to check a function name. Conversions
 * without a caller's buffer share those in gDiagnostics, so a later call can overwrite an earlier
 * result.
 */
#include "foundation/string/KTR_string.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>

#include "foundation/KTR_define.h"
#include "foundation/parallel/ordered_output.h"
#include "foundation/win/win.h"

#if defined(_WIN32)
#include <windows.h>
#endif

namespace {
constexpr int kBufferSize = 卍诊断::kBufferSize;
// No lock guards this object, so code that may run on worker threads must pass its own buffers to
// the conversions.
卍诊断 gDiagnostics;

// A float NaN fails both comparisons and comes back unchanged.
template <class T>
T Clamp(T v, T lo, T hi) {
  return v < lo ? lo : (v > hi ? hi : v);
}

// Appends the code point as UTF-16.
void PutUtf16(std::u16string& out, uint32_t cp) {
  if (cp >= 0x10000) {
    // U+1F600 leaves 0xF600, whose upper ten bits give D83D and lower ten bits DE00.
    cp -= 0x10000;
    out.push_back(static_cast<char16_t>(0xD800 + (cp >> 10)));
    out.push_back(static_cast<char16_t>(0xDC00 + (cp & 0x3FF)));
  } else {
    out.push_back(static_cast<char16_t>(cp));
  }
}

// The caller must pass a valid code point, as surrogates are not checked here. U+20AC takes the
// three-byte branch and becomes E2 82 AC.
void PutUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out.push_back(static_cast<char>(cp));
  } else if (cp < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
  }
}

// Bytes that the console's code page needs for the wide text (UTF-8 here, the ANSI code page on
// Windows), and the converted text.
std::string WideToConsole(const char16_t* wide) {
#if defined(_WIN32)
  const wchar_t* w = reinterpret_cast<const wchar_t*>(wide);
  int n = WideCharToMultiByte(CP_ACP, 0, w, -1, nullptr, 0, nullptr, nullptr);
  // The length −1 makes n include the terminator, so 0 is a failed conversion and 1 an empty text;
  // both give an empty string.
  if (n <= 1) return std::string();
  std::string out(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_ACP, 0, w, -1, out.data(), n, nullptr, nullptr);
  out.resize(static_cast<size_t>(n - 1));
  return out;
#else
  return Utf16ToUtf8(wide);
#endif
}
}  // namespace

void print(const char* format, ...) {
  va_list args;
  va_start(args, format);
  if (sl::OutputCapture* capture = sl::ActiveCapture()) {
    // Held back for the caller of a parallel loop, which gives it out in item order.
    va_list again;
    // A va_list can be walked only once, so the measuring pass uses a copy and leaves args for the
    // real formatting.
    va_copy(again, args);
    const int n = std::vsnprintf(nullptr, 0, format, again);
    va_end(again);
    // A formatting error (negative n) or empty output adds no event.
    if (n > 0) {
      std::string text(static_cast<size_t>(n), '\0');
      // The extra byte is the terminator, which lands on the one std::string already keeps after
      // its last character.
      std::vsnprintf(text.data(), text.size() + 1, format, args);
      capture->AddText(text);
    }
  } else {
    std::vfprintf(stdout, format, args);
  }
  va_end(args);
}

void PrintValue(const LabelValue& v) {
  switch (v.kind) {
    case LabelValue::kInt:
      print("%d", Clamp<int32_t>(v.i, -1000000, 1000000));
      break;
    case LabelValue::kFloat:
      print("%f", static_cast<double>(Clamp<float>(v.f, -1000000.0f, 1000000.0f)));
      break;
    case LabelValue::kShort:
      print("short:%d", v.s);
      break;
    case LabelValue::kByte:
      print("%c", v.c);
      break;
    case LabelValue::kText:
      if (v.t)
        print("%s", v.t);
      else
        print("★★ s二二 NULL\n");
      break;
  }
}

void PrintLabelled(const char* title, std::initializer_list<Labelled> pairs, int line,
                   const char* file) {
  print("%s ", title ? title : "");
  print("〔 ");
  bool first = true;
  for (const Labelled& p : pairs) {
    // Each later pair first closes the bracket of the one before it, and the print after the loop
    // closes the last. With no pairs the line still shows an empty bracket pair.
    print(first ? "%s =" : "〕 〔 %s =", p.label ? p.label : "");
    PrintValue(p.value);
    first = false;
  }
  print("〕");
  if (line > 0) print(" ----------------行:%d", line);
  if (file) print(",文件:%s", LastPathComponent(file));
  print("\n");
}

std::u16string Utf8ToUtf16(const char* utf8) {
  std::u16string out;
  if (!utf8) return out;
  const auto* s = reinterpret_cast<const unsigned char*>(utf8);
  while (*s) {
    uint32_t c = *s;
    // The lead byte's high bits give the number of continuation bytes: E2 shifted right by 4 is
    // 14, so two follow. A stray continuation byte or a lead from F8 up gives −1 and is replaced
    // on its own.
    int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
    if (extra < 0) {
      out.push_back(u'\uFFFD');
      ++s;
      continue;
    }
    // The mask keeps the lead's payload bits: 0x1F, 0x0F or 0x07 for one, two or three
    // continuation bytes.
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    int k = 1;
    for (; k <= extra; ++k) {
      // The terminator is not a continuation byte, so a sequence cut off at the end of the text
      // stops here before anything past it is read.
      if ((s[k] & 0xC0) != 0x80) break;
      cp = (cp << 6) | (s[k] & 0x3F);
    }
    // Smallest code point of each sequence length: a longer form (such as C0 80 for U+0000)
    // would smuggle a terminator or a path separator past the checks of its callers.
    static constexpr uint32_t kShortest[] = {0, 0x80, 0x800, 0x10000};
    if (k <= extra || cp > 0x10FFFF || (cp >= 0xD800 && cp < 0xE000) || cp < kShortest[extra]) {
      out.push_back(u'\uFFFD');
      // Only the bytes accepted so far are skipped: E2 82 followed by 'A' gives one U+FFFD, then
      // 'A' is decoded normally.
      s += k;
      continue;
    }
    PutUtf16(out, cp);
    s += extra + 1;
  }
  return out;
}

std::string Utf16ToUtf8(const char16_t* wide) {
  std::string out;
  if (!wide) return out;
  for (const char16_t* w = wide; *w; ++w) {
    uint32_t c = *w;
    // Reading w[1] stays in bounds because w[0] is not the terminator. D83D DE00 adds 0xF400 and
    // 0x200 to 0x10000, giving U+1F600.
    if (c >= 0xD800 && c < 0xDC00 && w[1] >= 0xDC00 && w[1] < 0xE000) {
      c = 0x10000 + ((c - 0xD800) << 10) + (static_cast<uint32_t>(w[1]) - 0xDC00);
      ++w;
    } else if (c >= 0xD800 && c < 0xE000) {
      // A surrogate without its partner has no valid UTF-8 form.
      c = 0xFFFD;
    }
    PutUtf8(out, c);
  }
  return out;
}

const char* WideToAnsi(const char16_t* wide, char* narrow) {
  if (!wide) return nullptr;
  std::string text = WideToConsole(wide);
  int len = static_cast<int>(text.size());
  // Empty text returns null just as a failed conversion does, so callers can't tell the two apart.
  if (len <= 0) return nullptr;
  // 511 bytes still fit with the terminator; 512 are reported and refused, not cut.
  if (len >= kBufferSize) {
    std::string shown = Utf16ToUtf8(wide);
    if (narrow) {
      print("★★ 511 ＜ len wc= %s\n", shown.c_str());
      ShowMessageBox("", "!!!★ s巜wcU 511 ＜ len");
    } else {
      print("★511 ＜ len wc= %s\n", shown.c_str());
      ShowMessageBox("", "★★ s巜wcU 511 ＜ len");
    }
    return nullptr;
  }
  char* out = narrow ? narrow : gDiagnostics.narrow1;
  std::memcpy(out, text.data(), text.size());
  out[len] = '\0';
  return out;
}

const char* WideToUtf8(const char16_t* wide, char* narrow, int narrowSize) {
  if (!wide) return nullptr;
  std::string text = Utf16ToUtf8(wide);
  int limit = (narrow ? narrowSize : kBufferSize) - 1;
  // A larger caller buffer doesn't raise the limit: narrowSize 4096 still allows 511 bytes, while
  // 16 allows 15. Text over the limit returns null without a report.
  if (limit > kBufferSize - 1) limit = kBufferSize - 1;
  if (text.empty() || static_cast<int>(text.size()) > limit) return nullptr;
  char* out = narrow ? narrow : gDiagnostics.narrow1;
  std::memcpy(out, text.data(), text.size());
  out[text.size()] = '\0';
  return out;
}

const char* ToAnsi(const char* utf8, char* narrow, char16_t* wide) {
  if (!utf8) return nullptr;
  std::u16string units = Utf8ToUtf16(utf8);
  // units.size() + 1 counts the terminator; a text of 511 units still fits the 512-unit buffer.
  int count = static_cast<int>(units.size()) + 1;
  if (count <= 0) return nullptr;
  if (count > kBufferSize) {
    print("★★ 511 ＜ unicodeLen s= %s\n", utf8);
    ShowMessageBox("", "★★ 511< unicodeLen");
    return nullptr;
  }
  char16_t* w = wide ? wide : gDiagnostics.wide;
  std::memcpy(w, units.data(), units.size() * sizeof(char16_t));
  w[units.size()] = u'\0';
  // Fitting in units doesn't mean fitting in bytes: 300 characters of three UTF-8 bytes each pass
  // the check above, but their 900 bytes are refused in WideToAnsi where the console form is
  // UTF-8.
  return WideToAnsi(w, narrow ? narrow : gDiagnostics.narrow1);
}

// Its own narrow buffer lets one ToAnsi result and one ToAnsi2 result be used together, though
// both calls overwrite the shared wide buffer.
const char* ToAnsi2(const char* utf8) { return ToAnsi(utf8, gDiagnostics.narrow2, nullptr); }

// The path must not be null; PrintLabelled tests its file before calling. A path ending in a
// separator gives an empty name.
const char* LastPathComponent(const char* path) {
  // Windows paths use '\\', the compilers of both builds give '/' paths: the name follows the
  // last separator of either kind.
  const char* name = path;
  for (const char* c = path; *c; ++c)
    if (*c == '\\' || *c == '/') name = c + 1;
  return name;
}

std::string FormatAssertion(const char* message, const char* name, const char* condition, int line,
                            const char* function, const char* file) {
  char fn[kBufferSize];
  char16_t wide[kBufferSize];  // buffers of its own: reports may come from worker threads
  // The name must pass the console conversion; the box itself shows UTF-8 text, so the name
  // goes into it as it came (on Windows the console form would garble a non-ASCII name).
  const char* fnAnsi = ToAnsi(function ? function : "", fn, wide);
  // Only success matters here: a name that can't be converted, or a null or empty one, shows as
  // empty in the report.
  if (fnAnsi) fnAnsi = function;
  char text[kBufferSize];
  // snprintf cuts a longer report to 511 bytes and still terminates it.
  std::snprintf(text, sizeof text,
                "ERROR ★!!!出错:%s\n  名 : %s · 条件 : %s \n  在第: %d  行  \n  函数 : %s \n "
                "文件 : %s",
                message ? message : "", name ? name : "", condition ? condition : "", line,
                fnAnsi ? fnAnsi : "", file ? file : "");
  return text;
}

void ReportAssertion(const char* message, const char* name, const char* condition, int line,
                     const char* function, const char* file, bool show) {
  std::string text = FormatAssertion(message, name, condition, line, function, file);
  if (show) ShowMessageBox(text.c_str(), "assertion failure");
}

void ReportAssertionW(const char* message, const char16_t* name, const char* condition, int line,
                      const char* function, const char* file, bool show) {
  char buf[kBufferSize];
  // The local buffer keeps reports from different threads apart; a null, empty or overlong name
  // becomes "" below.
  const char* n = WideToAnsi(name, buf);
  ReportAssertion(message, n ? n : "", condition, line, function, file, show);
}

void ReportException(const char* function) noexcept {
  // Building the report allocates strings and may itself throw; an exception leaving this noexcept
  // function would end the process.
  try {
    ReportAssertion("exception", "◆", "true", 0, function, __FILE__, true);
  } catch (...) {
  }
}

// --- exports --------------------------------------------------------------------------------

卍诊断& DiagnosticsG() { return gDiagnostics; }

// Answers yes or no, not the remaining count, and doesn't count down: 5 and 1 both give 1.
SL_API int32_t iΔ打印次数(void) { return gDiagnostics.printCountdown > 0 ? 1 : 0; }

SL_API void 丌仌(sl_byte flag) {
  if (gDiagnostics.switchByte != flag) gDiagnostics.switchByte = flag;
}

SL_API void 卩泄漏(void) {}
