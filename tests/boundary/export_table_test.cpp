// The built shared library, loaded as the script layer loads it, exports exactly the table.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <set>
#include <string>

namespace {
// A pending name must be absent from the library: once built with the flag still set, it fails the
// lookup test and also counts as a stray export.
struct ExportName {
  const char* name;
  bool pending;
};
const ExportName kExports[] = {
#include "export_names.inc"
};

std::set<std::string> DefinedDynamicFunctions(const char* path) {
  std::set<std::string> names;
  std::string cmd = std::string("nm -D --defined-only '") + path + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return names;
  char line[1024];
  while (std::fgets(line, sizeof line, p)) {
    char addr[64], kind[8], name[900];
    // Only type "T", global code symbols, is kept, so data and weak symbols stay out of the
    // comparison. Each width is one less than its buffer, leaving room for the terminator.
    if (std::sscanf(line, "%63s %7s %899s", addr, kind, name) == 3 && std::string(kind) == "T")
      names.insert(name);
  }
  pclose(p);
  return names;
}
}  // namespace

TEST(ExportTable, EveryBuiltNameResolvesByItsUtf8Name) {
  // RTLD_NOW binds every undefined function at load, so an unresolved one fails here and not at a
  // later call.
  void* lib = dlopen(STRANDLOOM_SO_PATH, RTLD_NOW | RTLD_LOCAL);
  ASSERT_NE(lib, nullptr) << dlerror();
  for (const auto& e : kExports) {
    void* sym = dlsym(lib, e.name);
    if (e.pending)
      EXPECT_EQ(sym, nullptr) << e.name << " is built but still marked pending";
    else
      EXPECT_NE(sym, nullptr) << e.name;
  }
  dlclose(lib);
}

TEST(ExportTable, NothingButTheTableIsExported) {
  std::set<std::string> expected;
  for (const auto& e : kExports)
    if (!e.pending) expected.insert(e.name);
  std::set<std::string> actual = DefinedDynamicFunctions(STRANDLOOM_SO_PATH);
  // An empty set also means popen or nm failed; stopping here avoids reporting every name as
  // missing.
  ASSERT_FALSE(actual.empty());
  for (const auto& name : actual) EXPECT_TRUE(expected.count(name)) << "stray export " << name;
  for (const auto& name : expected) EXPECT_TRUE(actual.count(name)) << "missing export " << name;
}
