/*
 * Loads the library with the dynamic loader and fills a table of typed function pointers from its
 * symbols. Those pointers are valid only while the SharedLibrary stays open.
 */
#include "tools/demo/library.h"

#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>

SharedLibrary::~SharedLibrary() { Close(); }

void SharedLibrary::Close() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
}

bool SharedLibrary::Open(const std::string& path, std::string& error) {
  // Releases a previous handle first, so reopening does not leak it.
  Close();
  path_ = path;
  // RTLD_NOW makes unresolved functions fail here rather than at their first call.
  handle_ = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) {
    const char* why = dlerror();
    error = why ? why : ("cannot load " + path);
    return false;
  }
  return true;
}

void* SharedLibrary::Symbol(const char* name) const {
  return handle_ ? dlsym(handle_, name) : nullptr;
}

std::vector<std::string> HairExports::Resolve(const SharedLibrary& lib) {
  std::vector<std::string> missing;
// The :: picks the global declaration for the type, while the bare name is the member being set.
#define DEMO_LOOKUP(name)                                        \
  name = reinterpret_cast<decltype(&::name)>(lib.Symbol(#name)); \
  if (!name) missing.push_back(#name);
  DEMO_HAIR_EXPORTS(DEMO_LOOKUP)
#undef DEMO_LOOKUP
  return missing;
}

std::vector<std::string> DefaultLibraryPaths() {
  std::vector<std::string> paths;
  std::error_code ec;
  auto exe = std::filesystem::read_symlink("/proc/self/exe", ec);
  if (!ec) {
    auto dir = exe.parent_path();
    // For /b/bin/demo this tries /b first, then /b/bin.
    paths.push_back((dir.parent_path() / "libstrandloom64.so").string());
    paths.push_back((dir / "libstrandloom64.so").string());
  }
#ifdef STRANDLOOM_DEFAULT_LIBRARY
  paths.push_back(STRANDLOOM_DEFAULT_LIBRARY);
#endif
  return paths;
}
