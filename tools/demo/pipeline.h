// The demo scene and the hair rebuild, called the way the add-on's script layer calls it.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "tools/demo/host_scene.h"
#include "tools/demo/library.h"
#include "tools/demo/options.h"
#include "tools/demo/settings.h"

struct DemoScene {
  HostArena arena;
  PropBuilder props{arena};
  ScalpGeometry scalp;
  std::vector<Strand> strands;
  Object* scalpObject = nullptr;
  Object* hairObject = nullptr;
  ParticleSystem* psys = nullptr;
  PropGroup* settings = nullptr;  // "pp毛发o"
  // The file listing both objects, and the context that hands it to SetMain.
  Main* file = nullptr;
  bContext* C = nullptr;
};

struct Step {
  std::string what, exports;
  double ms = 0;
};

struct BuildResult {
  std::vector<Step> steps;
  float longest = 0;
  int maxKeys = 0, kept = 0;
  int vertices = 0, edges = 0, loops = 0, faces = 0;
};

// Scalp object with its vertex group and hair particle system, and the hair object with its
// settings, all in host memory.
std::unique_ptr<DemoScene> BuildScene(const DemoOptions& options);

// Standard output and error of the library go to a log file while it is open.
class ConsoleLog {
 public:
  explicit ConsoleLog(const std::string& path);
  ~ConsoleLog();
  bool Ok() const { return fd_ >= 0; }
  void Begin();
  void End();
  // Sends the output to the log from now until the process ends.
  void Hold();

 private:
  int fd_ = -1, savedOut_ = -1, savedErr_ = -1;
};

// The full rebuild: groom, lengths, root faces, weights, plan, build with thinning, mesh sizing
// and filling, UVs. False with a message when the library hands back something unusable.
bool RunHairBuild(const HairExports& x, DemoScene& scene, const DemoOptions& options,
                  ConsoleLog& log, BuildResult& result, std::string& error);
