// Command-line options of the demo.
#pragma once
#include <cstdint>
#include <string>

struct DemoOptions {
  int strands = 2000;
  int columns = 2;
  bool tube = false;
  bool thinning = true;
  uint32_t seed = 1;
  int keys = 10;
  int size = 800;
  std::string out = ".";
  std::string library;  // empty: the build folder's library
  bool preview = false;
  bool help = false;
};

// Parses argv[1..]; false with a message naming the bad option or value.
bool ParseOptions(int argc, const char* const* argv, DemoOptions& options, std::string& error);
const char* Usage();
