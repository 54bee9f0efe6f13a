// The pieces every bad-input table shares: the library put back as at load, a row of a table
// and the runner that gives each row a fresh world, and the texts rows compare.
//
// A table's world derives from RowWorld (or ContextWorld) and has a default constructor.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "builders/capture.h"
#include "builders/context_builders.h"
#include "builders/library_state.h"
#include "builders/property_builders.h"
#include "exports.h"
#include "foundation/win/win_shell.h"
#include "foundation/画画/画画.h"
#include "hair/凷.h"
#include "hair/数量.h"
#include "host/global/BL_global.h"
#include "host/mesh/BL_mesh属性.h"
#include "host/object/BL_object_parent.h"
#include "host/view/view3d.h"

namespace boundary {

// The library as freshly loaded: no cached context or 2D editors, no parent tables, no grooms,
// mesh caches or draw lists, no shell hook.
inline void ResetLibrary() {
  BoxCapture boxes;
  StdoutCapture out;
  ResetLibraryState();
  SetShellOpenHook(nullptr);
}

// Blender's object type of an empty (no data).
constexpr short kEmptyType = 0;

// What a row's call gave, as text.
inline std::string N(long long v) { return std::to_string(v); }
inline std::string F(float v) {
  if (!std::isfinite(v)) return "non-finite";
  char text[32];
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  return text;
}

// A byte copy of a host block, to tell whether an export changed it.
class Snapshot {
 public:
  Snapshot(const void* p, size_t n) : p_(static_cast<const char*>(p)), bytes_(p_, p_ + n) {}
  template <class T>
  explicit Snapshot(const T* p) : Snapshot(p, sizeof(T)) {}
  std::string State() const {
    return std::memcmp(p_, bytes_.data(), bytes_.size()) == 0 ? "untouched" : "changed";
  }

 private:
  const char* p_;
  std::vector<char> bytes_;
};

// What every row's world holds: the row's message-box capture, which the runner sets.
struct RowWorld {
  const BoxCapture* boxes = nullptr;
  // How many message boxes the row showed so far whose text holds part.
  int Boxes(const char* part = "") const { return boxes->Count(part); }
};

// A row's world on a full default context (file, scene, layer, window, screen with a 3D
// viewport), with room for more blocks.
struct ContextWorld : RowWorld {
  ContextBuilder ctx;
  HostArena& arena = ctx.arena;
  PropBuilder props{ctx.arena};

  // A bare bContext: no window manager, window, screen, file or scene.
  bContext* BareContext() { return NewContext(arena); }
};

// One row: the call as a failure names it, the text its run must give, and a text the call must
// print, when given. The run takes the row's world and any further fresh fixtures.
template <class World, class... More>
struct TableRow {
  std::string call;
  const char* expected;
  std::function<std::string(World&, More&...)> run;
  std::string console = {};
};

// Runs each row in a freshly reset library, with a fresh world (and further fixtures) made under
// the row's message-box capture and the call under a console capture, then resets the library
// before the world goes. Checks the row's result, its printed text and that no exception reached
// an export's guard.
template <class World, class... More>
void RunRows(const std::vector<TableRow<World, More...>>& rows) {
  for (const auto& row : rows) {
    ResetLibrary();
    std::string got, printed;
    int exceptions = 0;
    {
      BoxCapture boxes;
      World world;
      world.boxes = &boxes;
      std::tuple<More...> more;
      {
        StdoutCapture console;
        got = std::apply([&](More&... m) { return row.run(world, m...); }, more);
        printed = console.Take();
      }
      exceptions = boxes.Count("exception");
      ResetLibrary();
    }
    EXPECT_EQ(got, row.expected) << row.call;
    if (!row.console.empty()) {
      EXPECT_NE(printed.find(row.console), std::string::npos) << row.call << "\n" << printed;
    }
    EXPECT_EQ(exceptions, 0) << row.call << ": an exception reached the export guard";
  }
}

}  // namespace boundary
