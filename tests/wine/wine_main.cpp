// The Windows test program: loads strandloom64.dll by name, as the script layer does, resolves
// every built export by its UTF-8 name and runs the boundary cases against the DLL.
#include <windows.h>

#include <cstdio>

#include "wine/wine_check.h"

namespace {
struct ExportName {
  const char* name;
  bool pending;
};
const ExportName kExports[] = {
#include "export_names.inc"
};
}  // namespace

HMODULE gLibrary = nullptr;
int gPassed = 0;
int gFailed = 0;

void* Export(const char* name) { return reinterpret_cast<void*>(GetProcAddress(gLibrary, name)); }

void Check(bool ok, const char* what, const char* file, int line) {
  if (ok) {
    ++gPassed;
  } else {
    ++gFailed;
    std::printf("FAILED: %s (%s:%d)\n", what, file, line);
  }
}

int main() {
  gLibrary = LoadLibraryA("strandloom64.dll");
  if (!gLibrary) {
    std::printf("cannot load strandloom64.dll\n");
    return 1;
  }
  for (const auto& e : kExports) {
    bool found = Export(e.name) != nullptr;
    if (found == e.pending)
      std::printf("export %s: %s\n", e.name, found ? "built but pending" : "missing");
    WINE_CHECK(found != e.pending);
  }
  for (const WineCase* c = WineCase::First(); c; c = c->next) {
    int before = gFailed;
    c->run();
    std::printf("%s %s\n", gFailed == before ? "ok  " : "FAIL", c->name);
  }
  // Unload first: the library's own lines at unload come before the summary, which stays last.
  std::fflush(stdout);
  FreeLibrary(gLibrary);
  std::fflush(stdout);
  std::printf("%d passed, %d failed\n", gPassed, gFailed);
  return gFailed ? 1 : 0;
}
