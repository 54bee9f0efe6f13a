// The library as the script layer meets it: loaded with the platform loader and called only
// through exports looked up by their UTF-8 names. The function types come from the export
// table's declarations, so a changed declaration fails to compile here instead of mis-calling.
#pragma once
#include <string>
#include <vector>

#include "exports.h"

class SharedLibrary {
 public:
  SharedLibrary() = default;
  SharedLibrary(const SharedLibrary&) = delete;
  SharedLibrary& operator=(const SharedLibrary&) = delete;
  ~SharedLibrary();

  // Loads the file; false with a message in `error` when it cannot be loaded.
  bool Open(const std::string& path, std::string& error);
  // Unloads the library (its globals, the grooms among them, are destroyed).
  void Close();
  // Address of an export, or null when the library does not carry it.
  void* Symbol(const char* name) const;
  const std::string& Path() const { return path_; }

 private:
  void* handle_ = nullptr;
  std::string path_;
};

// The exports a hair rebuild calls, in calling order.
#define DEMO_HAIR_EXPORTS(X) \
  X(SetMain)                 \
  X(凸凷L发0)                \
  X(f凸创建粒子毛发1)        \
  X(凸集最近头皮面ξlast3)    \
  X(凸毛发权seg)             \
  X(凸毛发权栋数)            \
  X(凸毛发权三角形)          \
  X(i凸毛点数Max)            \
  X(凸毛发点数面数2)         \
  X(凸凸毛发构建点面4)       \
  X(凸重属性网hair)          \
  X(凸SetUVhair)

struct HairExports {
#define DEMO_MEMBER(name) decltype(&::name) name = nullptr;
  DEMO_HAIR_EXPORTS(DEMO_MEMBER)
#undef DEMO_MEMBER

  // Looks every export up; returns the names the library does not carry (empty when complete).
  std::vector<std::string> Resolve(const SharedLibrary& lib);
};

// Where the demo looks for the library when no path is given: beside the executable's folder
// (the build folder), then the path the build recorded.
std::vector<std::string> DefaultLibraryPaths();
