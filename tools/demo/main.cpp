// strandloom_demo: hair cards from a sample groom, built by the library exactly as the add-on's
// script layer builds them, written as hair.obj and pictured in hair.png.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tools/demo/obj_writer.h"
#include "tools/demo/pipeline.h"
#include "tools/demo/render.h"

namespace {
// Process exit codes. kBadOptions also covers an output folder or log file that cannot be used.
enum Exit { kOk = 0, kFailed = 1, kBadOptions = 2, kNoLibrary = 3, kMissingExport = 4 };

using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point t0) {
  return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

int Fail(int code, const std::string& message) {
  std::fprintf(stderr, "strandloom_demo: %s\n", message.c_str());
  return code;
}

// Counts lines that match the marker exactly; a log that cannot be opened counts as 0.
int CountReports(const std::string& logPath) {
  std::ifstream in(logPath);
  int count = 0;
  for (std::string line; std::getline(in, line);) count += line == "[assertion failure]";
  return count;
}

// The counts come from the host mesh, not from the options, so they show what was really built.
void PrintScene(const DemoScene& s, const DemoOptions& o) {
  const auto* me = static_cast<const Mesh*>(s.scalpObject->data);
  std::printf("  scalp        %d vertices, %d faces, vertex group \"hairline\"\n", me->totvert,
              me->totpoly);
  std::printf("  strands in   %d (%d keys each, seed %u)\n", o.strands, o.keys, o.seed);
}

// Works from the strands alone and writes groom.obj and groom.png, leaving the names hair.obj and
// hair.png to the full build.
int Preview(const DemoScene& s, const DemoOptions& o, const PolyMesh& scalp) {
  std::printf("strandloom demo: preview of the raw strands (no library)\n");
  PrintScene(s, o);
  auto t0 = Clock::now();
  Camera camera = ThreeQuarterCamera(o.size, o.size);
  PolyMesh ribbons = StrandRibbons(s.strands, camera.eye, 0.006f);
  PolyMesh head = HeadBelowScalp(s.scalp.head);
  std::string error;
  auto dir = std::filesystem::path(o.out);
  // The || skips the picture once the OBJ has failed, so error still describes the first failure.
  if (!WriteObj((dir / "groom.obj").string(), {&ribbons, &scalp}, error) ||
      !RenderPicture((dir / "groom.png").string(), {&scalp, &head}, &ribbons, o.size, error))
    return Fail(kFailed, error);
  std::printf("  ribbons      %zu vertices, %zu faces\n", ribbons.vertices.size(),
              ribbons.faces.size());
  std::printf("  wrote        %s, %s (%.0f ms)\n", (dir / "groom.obj").c_str(),
              (dir / "groom.png").c_str(), Ms(t0));
  return kOk;
}

// Returns an empty string on success, with lib left open, or the whole message on failure. Paths
// are tried in order and the first that loads wins.
std::string LoadLibrary(SharedLibrary& lib, const DemoOptions& o) {
  std::vector<std::string> paths =
      o.library.empty() ? DefaultLibraryPaths() : std::vector<std::string>{o.library};
  std::string error, all;
  for (const auto& p : paths) {
    // A path given by the user is tried even if no such file exists, so the loader's own message
    // is reported. Default paths that do not exist are skipped quietly.
    if (!o.library.empty() || std::filesystem::exists(p)) {
      if (lib.Open(p, error)) return "";
      all += "\n  " + error;
    }
  }
  // Nothing was collected, so no default path existed; list where the search went instead of an
  // empty reason.
  if (all.empty()) {
    all = " no libstrandloom64.so in:";
    for (const auto& p : paths) all += "\n  " + p;
    all += "\n  (build it with: cmake --build --preset linux --target strandloom64)";
  }
  return "cannot load the library:" + all;
}
}  // namespace

int main(int argc, char** argv) {
  DemoOptions o;
  std::string error;
  if (!ParseOptions(argc, argv, o, error))
    return Fail(kBadOptions, error + " (strandloom_demo --help lists the options)");
  // The comma operator prints the usage text and then yields kOk as the return value.
  if (o.help) return std::fputs(Usage(), stdout), kOk;
  std::error_code ec;
  std::filesystem::create_directories(o.out, ec);
  if (ec || !std::filesystem::is_directory(o.out))
    return Fail(kBadOptions, "cannot use '" + o.out + "' as the output folder");
  auto dir = std::filesystem::path(o.out);

  auto t0 = Clock::now();
  auto scene = BuildScene(o);
  double sceneMs = Ms(t0);
  PolyMesh scalp;
  // Read back from the host mesh rather than taken from the groom, and before the library runs, so
  // the pictures and OBJ files show the scalp as it was handed over.
  if (!ReadHostMesh(static_cast<Mesh*>(scene->scalpObject->data), "scalp", false, scalp, error))
    return Fail(kFailed, "scalp: " + error);
  // Leaves before any library is looked for, so a preview works without one.
  if (o.preview) return Preview(*scene, o, scalp);

  // Declared after scene, so it is destroyed first: the host data outlives the library that worked
  // on it.
  SharedLibrary lib;
  if (std::string why = LoadLibrary(lib, o); !why.empty()) return Fail(kNoLibrary, why);
  HairExports x;
  // Checked before anything is called, because a missing export leaves a null pointer in x. The
  // message names the first one and then lists them all.
  if (auto missing = x.Resolve(lib); !missing.empty()) {
    std::string names;
    for (const auto& m : missing) names += (names.empty() ? "" : ", ") + m;
    return Fail(kMissingExport, "the library " + lib.Path() + " does not carry the export " +
                                    missing.front() + " that the hair build needs (missing: " +
                                    names + "); the hair cards cannot be built with it yet");
  }

  std::string logPath = (dir / "library.log").string();
  ConsoleLog log(logPath);
  // Opened before the build so that an unwritable folder stops the run before the library does any
  // work.
  if (!log.Ok()) return Fail(kBadOptions, "cannot write " + logPath);
  BuildResult r;
  if (!RunHairBuild(x, *scene, o, log, r, error)) return Fail(kFailed, error);

  t0 = Clock::now();
  PolyMesh hair;
  // Reads the result out of the hair object's mesh, which RunHairBuild must have filled by now; a
  // mesh that cannot be read ends the run before any output file is written.
  if (!ReadHostMesh(static_cast<Mesh*>(scene->hairObject->data), "hair", true, hair, error))
    return Fail(kFailed, "hair mesh as the library filled it: " + error);
  std::string objPath = (dir / "hair.obj").string(), pngPath = (dir / "hair.png").string();
  if (!WriteObj(objPath, {&hair, &scalp}, error)) return Fail(kFailed, error);
  double objMs = Ms(t0);
  // The timer is restarted so that the picture's time leaves out the OBJ's.
  t0 = Clock::now();
  PolyMesh head = HeadBelowScalp(scene->scalp.head);
  if (!RenderPicture(pngPath, {&scalp, &head}, &hair, o.size, error)) return Fail(kFailed, error);
  double pngMs = Ms(t0);

  // The summary waits until both files are written, so a failed run does not print it.
  std::printf("strandloom demo: hair cards from a sample groom\n");
  std::printf("  library      %s\n", lib.Path().c_str());
  PrintScene(*scene, o);
  // Left out is the requested count minus the kept one: 2000 strands with 1800 kept gives 200.
  std::printf("  kept         %d after thinning (%s, %d left out)\n", r.kept,
              o.thinning ? "on" : "off", o.strands - r.kept);
  std::printf("  hair mesh    %d vertices, %d edges, %d loops, %d faces\n", r.vertices, r.edges,
              r.loops, r.faces);
  std::printf("  cards        %d columns, %s, longest strand %.3f, %d keys at most\n", o.columns,
              o.tube ? "tubes" : "ribbons", r.longest, r.maxKeys);
  std::printf("  time (ms)    %8.1f  sample scalp and groom\n", sceneMs);
  // One row per step recorded by RunHairBuild, in the order stored, between the scene time and the
  // output times.
  for (const Step& s : r.steps)
    std::printf("               %8.1f  %-11s %s\n", s.ms, s.what.c_str(), s.exports.c_str());
  std::printf("               %8.1f  hair.obj\n", objMs);
  std::printf("               %8.1f  hair.png\n", pngMs);
  std::printf("  wrote        %s\n               %s\n", objPath.c_str(), pngPath.c_str());
  // Counted at this point, so reports written while the library unloads are not in the number.
  std::printf("  library log  %s (%d reports)\n", logPath.c_str(), CountReports(logPath));
  // The library destroys its grooms when the process ends; that goes to the log as well.
  log.Hold();
  return kOk;
}
