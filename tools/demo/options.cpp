/*
 * Turns the argument list into a DemoOptions, going left to right and stopping at the first error.
 * Each argument is split at an equals sign if it has one, checked against the known names, given
 * its value, and then converted by Number or Switch. Fields not named keep their defaults, and a
 * repeated option takes its last value.
 */
#include "tools/demo/options.h"

#include <charconv>
#include <cstring>
#include <limits>

namespace {
// The whole text must be a number within lo and hi, both included: "12x" and "+5" fail. The value
// is left alone on failure.
template <class T>
bool Number(const std::string& text, T lo, T hi, T& value) {
  T v{};
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi) return false;
  value = v;
  return true;
}

bool Switch(const std::string& text, bool& value) {
  if (text == "on") return value = true, true;
  if (text == "off") return value = false, true;
  return false;
}
}  // namespace

// The ranges and defaults here repeat those in ParseOptions and DemoOptions, so a change to one
// has to be made in both places.
const char* Usage() {
  return "usage: strandloom_demo [options]\n"
         "  --strands N         hair strands to grow, 1-100000 (2000)\n"
         "  --columns C         face columns across each card, 1-4 (2)\n"
         "  --tube on|off       close the cards into tubes (off)\n"
         "  --thinning on|off   leave out strands that run too close to others (on)\n"
         "  --seed S            seed of the sample groom, 0-4294967295 (1)\n"
         "  --keys K            hair keys per strand, 3-64 (10)\n"
         "  --size PX           picture size in pixels, 64-4096 (800)\n"
         "  --out DIR           output folder (.)\n"
         "  --library PATH      libstrandloom64.so to load (the build folder's)\n"
         "  --preview           skip the library: picture and OBJ of the raw strands\n"
         "  --help              this text\n";
}

bool ParseOptions(int argc, const char* const* argv, DemoOptions& o, std::string& error) {
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i] ? argv[i] : "";
    std::string value;
    bool inlineValue = false;
    // Only the first equals sign splits, so "--out=a=b" gives the folder "a=b".
    if (auto eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
      value = arg.substr(eq + 1);
      arg = arg.substr(0, eq);
      inlineValue = true;
    }
    if (arg == "--help" || arg == "-h" || arg == "--preview") {
      if (inlineValue) return error = arg + " takes no value", false;
      (arg == "--preview" ? o.preview : o.help) = true;
      continue;
    }
    static const char* const kValued[] = {"--strands",  "--columns", "--tube",
                                          "--thinning", "--seed",    "--keys",
                                          "--size",     "--out",     "--library"};
    bool known = false;
    // A name listed here also needs its own line below, or its value would be accepted and
    // dropped.
    for (const char* k : kValued) known = known || arg == k;
    if (!known) return error = "unknown option '" + arg + "'", false;
    // The next argument is taken even if it starts with a dash, so "--keys -5" fails on range and
    // not as a missing value.
    if (!inlineValue) {
      if (i + 1 >= argc || !argv[i + 1]) return error = arg + " needs a value", false;
      value = argv[++i];
    }
    bool ok = true;
    if (arg == "--strands") ok = Number(value, 1, 100000, o.strands);
    if (arg == "--columns") ok = Number(value, 1, 4, o.columns);
    if (arg == "--keys") ok = Number(value, 3, 64, o.keys);
    if (arg == "--size") ok = Number(value, 64, 4096, o.size);
    // The lower bound is 0u because Number deduces one type from both bounds and the field.
    if (arg == "--seed") ok = Number(value, 0u, std::numeric_limits<uint32_t>::max(), o.seed);
    if (arg == "--tube") ok = Switch(value, o.tube);
    if (arg == "--thinning") ok = Switch(value, o.thinning);
    if (arg == "--out") ok = !value.empty(), o.out = value;
    if (arg == "--library") ok = !value.empty(), o.library = value;
    if (!ok) return error = "bad value '" + value + "' for " + arg, false;
  }
  return true;
}
