// What the three fuzz targets share: the reader that turns the fuzzer's bytes into choices, the
// library put back as at load between inputs, and the runner of one input.
//
// Each target is a small interpreter: the first bytes build a random Blender world with the
// host-data builders (every block at Blender's size, so AddressSanitizer catches any access past
// one), the rest play a sequence of export calls on it, with the host freeing and reallocating
// data between calls as Blender would. An input that runs out of bytes reads zeros.
#pragma once
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "builders/library_state.h"
#include "exports.h"
#include "foundation/win/win.h"
#include "foundation/win/win_shell.h"

class FuzzInput {
 public:
  FuzzInput(const uint8_t* data, size_t size) : p_(data), n_(size) {}

  bool Done() const { return i_ >= n_; }
  uint8_t Byte() { return i_ < n_ ? p_[i_++] : 0; }
  uint16_t U16() { return uint16_t(Byte() | Byte() << 8); }
  uint32_t U32() { return uint32_t(U16()) | uint32_t(U16()) << 16; }
  bool Bool() { return Byte() & 1; }
  // A value in [0, n) (0 for n <= 0).
  int Pick(int n) { return n > 0 ? int(U16() % unsigned(n)) : 0; }
  int Range(int lo, int hi) { return lo + Pick(hi - lo + 1); }

  // A 32-bit int, mostly small, sometimes extreme.
  int32_t Int() {
    switch (Byte() % 8) {
      case 0:
        return 0;
      case 1:
        return -1;
      case 2:
        return std::numeric_limits<int32_t>::max();
      case 3:
        return std::numeric_limits<int32_t>::min();
      case 4:
        return int32_t(U32());
      default:
        return int32_t(Byte() % 64) - 8;
    }
  }

  // A float, mostly ordinary, sometimes zero, tiny, huge or non-finite.
  float Float() {
    switch (Byte() % 16) {
      case 0:
        return 0.0f;
      case 1:
        return -0.0f;
      case 2:
        return std::numeric_limits<float>::infinity();
      case 3:
        return -std::numeric_limits<float>::infinity();
      case 4:
        return std::numeric_limits<float>::quiet_NaN();
      case 5:
        return std::numeric_limits<float>::max();
      case 6:
        return std::numeric_limits<float>::denorm_min();
      case 7:
        return 1e30f;
      case 8: {
        const uint32_t bits = U32();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        return f;
      }
      default:
        return float(int(U16()) - 32768) / 4096.0f;
    }
  }
  // A float that is ordinary most of the time.
  float Coordinate() { return Byte() % 8 == 0 ? Float() : float(int(U16()) - 32768) / 8192.0f; }

  void Floats(float* dst, int n) {
    for (int i = 0; i < n; ++i) dst[i] = Float();
  }

 private:
  const uint8_t* p_;
  size_t n_;
  size_t i_ = 0;
};

// Console lines and message boxes would only slow the fuzzer down: they go nowhere unless
// STRANDLOOM_FUZZ_VERBOSE is set.
inline void QuietLibrary() {
  if (std::getenv("STRANDLOOM_FUZZ_VERBOSE") != nullptr) return;
  if (std::freopen("/dev/null", "w", stdout) == nullptr) std::abort();
  SetMessageBoxHook([](const char*, const char*) {});
}

// With STRANDLOOM_FUZZ_TRACE set, every step of a sequence is named on standard error, to read
// what a crashing input played.
inline void Trace(const char* target, int op) {
  static const bool on = std::getenv("STRANDLOOM_FUZZ_TRACE") != nullptr;
  if (on) std::fprintf(stderr, "%s: op %d\n", target, op);
}

// The library as freshly loaded, with a shell hook that opens nothing.
inline void ResetLibrary() {
  ResetLibraryState();
  SetShellOpenHook([](const char*) -> intptr_t { return 42; });
}

// The file the library's context cache holds (null when none), the one thing the interpreters
// ask of the library's state: whether a freed address may be passed.
inline const Main* CachedFile() { return ContextCacheG().main; }

// The three exports that fill the context cache (which = 0, 1, 2), a step of every sequence that
// works with a context.
inline void FillContextCache(int which, bContext* C) {
  if (which == 0)
    SetMain(C);
  else if (which == 1)
    iDiffMain(C);
  else
    iDiffScene(C);
}

// Pointers the interpreters pick from: the world's own blocks, null, and blocks already freed.
template <class T>
T* PickFrom(FuzzInput& in, const std::vector<T*>& list) {
  return list.empty() ? nullptr : list[size_t(in.Pick(int(list.size())))];
}

// A sequence that works with a context: up to `steps` steps while bytes remain, each on a
// context picked from `contexts` and one of `ops` operations, named in the trace. Operations 0
// to 2 fill the context cache; the others are played by `play(op, C)`.
template <class Play>
void PlayOnContexts(FuzzInput& in, const char* target, int steps, int ops,
                    const std::vector<bContext*>& contexts, Play play) {
  for (int step = 0; step < steps && !in.Done(); ++step) {
    bContext* C = PickFrom(in, contexts);
    const int op = in.Byte() % ops;
    Trace(target, op);
    if (op < 3)
      FillContextCache(op, C);
    else
      play(op, C);
  }
}

// One input: a fresh library, the world its first bytes build, the sequence the rest plays,
// and the library put back before the world's blocks go.
template <class World>
int RunInput(const uint8_t* data, size_t size, void (*play)(FuzzInput&, World&)) {
  FuzzInput in(data, size);
  ResetLibrary();
  {
    World world(in);
    play(in, world);
    ResetLibrary();
  }
  return 0;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  QuietLibrary();
  return 0;
}
