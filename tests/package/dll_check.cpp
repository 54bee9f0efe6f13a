// Loads strandloom64.dll from the path given, as an add-on loads it from its own folder, calls one
// export, and prints the DLL's version resource as Windows' file properties show it.
#include <windows.h>

#include <cstdint>
#include <cstdio>
#include <vector>

namespace {
// Loads the DLL named on the command line, calls one export and prints the version resource. main
// returns 2 for a wrong argument count and 1 when loading or finding the export fails; otherwise
// PrintVersion's result is the exit code. PrintVersion reads the file by its path, so it can run
// after the library is unloaded. PrintFixed splits two 32-bit halves into four numbers: a high
// half of 0x00010002 prints as 1.2.
void PrintFixed(const char* label, DWORD high, DWORD low) {
  std::printf("%s %u.%u.%u.%u\n", label, HIWORD(high), LOWORD(high), HIWORD(low), LOWORD(low));
}

int PrintVersion(const char* path) {
  DWORD ignored = 0;
  const DWORD size = GetFileVersionInfoSizeA(path, &ignored);
  std::vector<char> info(size);
  if (size == 0 || !GetFileVersionInfoA(path, 0, size, info.data())) {
    std::printf("no version resource (error %lu)\n", GetLastError());
    return 1;
  }
  void* value = nullptr;
  UINT length = 0;
  // value points into info and is not a copy, so info must outlive every use of it.
  if (!VerQueryValueA(info.data(), "\\", &value, &length) || length < sizeof(VS_FIXEDFILEINFO)) {
    std::printf("no fixed file info\n");
    return 1;
  }
  const auto* fixed = static_cast<const VS_FIXEDFILEINFO*>(value);
  PrintFixed("FILEVERSION", fixed->dwFileVersionMS, fixed->dwFileVersionLS);
  PrintFixed("PRODUCTVERSION", fixed->dwProductVersionMS, fixed->dwProductVersionLS);

  // A translation entry is two WORDs, language and code page, hence the 4-byte minimum. Only the
  // first entry is used.
  if (!VerQueryValueA(info.data(), "\\VarFileInfo\\Translation", &value, &length) || length < 4) {
    std::printf("no translation table\n");
    return 1;
  }
  const auto* translation = static_cast<const WORD*>(value);
  for (const char* key : {"FileVersion", "ProductVersion", "ProductName"}) {
    char query[96];
    // With 0x0409 and 0x04b0 the query becomes \StringFileInfo\040904b0\FileVersion.
    std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\%s", translation[0],
                  translation[1], key);
    // A missing string is only reported; the function still returns 0.
    if (VerQueryValueA(info.data(), query, &value, &length) && length > 0)
      std::printf("%s %s\n", key, static_cast<const char*>(value));
    else
      std::printf("%s missing\n", key);
  }
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::printf("usage: strandloom_dll_check PATH\\strandloom64.dll\n");
    return 2;
  }
  HMODULE library = LoadLibraryA(argv[1]);
  if (!library) {
    std::printf("cannot load %s (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  using PrintCount = int32_t (*)();
  auto printCount =
      reinterpret_cast<PrintCount>(reinterpret_cast<void*>(GetProcAddress(library, "iΔ打印次数")));
  if (!printCount) {
    std::printf("export iΔ打印次数 missing\n");
    return 1;
  }
  std::printf("print countdown %d\n", printCount());
  // Flushed first so that the line is not lost if unloading the DLL crashes the process.
  std::fflush(stdout);
  FreeLibrary(library);
  return PrintVersion(argv[1]);
}
