/*
 * Builds the demo scene in host memory and then drives the library through one hair rebuild on it.
 * The library calls run in a fixed order, since later steps use what earlier ones returned or
 * stored: the point limit goes into the settings before the cards are built, and the card counts
 * size the mesh before it is filled. Each step is timed while its console output is diverted to
 * the log, and the figures gather in BuildResult.
 */
#include "tools/demo/pipeline.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>

#include "builders/context_builders.h"

namespace {
// A card of 4 columns, the most the options allow, has 5 vertices across its root.
constexpr int kMaxIndicesPerStrand = 5;
constexpr int kCountLimit = 1 << 28;

// The time includes switching the output to the log and back, flushes among them.
template <class F>
void Timed(BuildResult& r, ConsoleLog& log, const char* what, const char* exports, F&& f) {
  auto t0 = std::chrono::steady_clock::now();
  log.Begin();
  f();
  log.End();
  auto t1 = std::chrono::steady_clock::now();
  r.steps.push_back({what, exports, std::chrono::duration<double, std::milli>(t1 - t0).count()});
}

// Returns a reference into the live property, so assigning to it changes the setting. A missing
// name yields a shared dummy reset to 0, and a write to that reaches no setting.
int& IntSetting(const PropGroup* settings, const char* name) {
  static int none = 0;
  IDProperty* p = settings->Find(name);
  return p ? p->data.val : (none = 0);
}
}  // namespace

std::unique_ptr<DemoScene> BuildScene(const DemoOptions& o) {
  auto s = std::make_unique<DemoScene>();
  s->scalp = MakeScalp();
  GroomParams g;
  g.count = o.strands;
  g.keys = o.keys;
  g.seed = o.seed;
  s->strands = GrowStrands(s->scalp, g);
  s->scalpObject = AddScalpObject(s->arena, s->scalp, "hairline").ob;
  s->psys = AddHairSystem(s->arena, s->scalpObject, s->strands);
  s->hairObject = AddHairObject(s->arena).ob;
  HairSettings hs;
  hs.strands = o.strands;
  hs.columns = o.columns;
  hs.tube = o.tube;
  hs.thinning = o.thinning;
  s->settings = &AddHairSettings(s->props, s->hairObject, hs);
  s->file = NewMain(s->arena);
  ListAppend(s->file->objects, s->scalpObject);
  ListAppend(s->file->objects, s->hairObject);
  s->C = NewContext(s->arena);
  s->C->data.main = s->file;
  return s;
}

// If the file can't be opened, fd_ stays negative and Begin does nothing, so output goes where it
// went before.
ConsoleLog::ConsoleLog(const std::string& path) {
  fd_ = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
}

ConsoleLog::~ConsoleLog() {
  End();
  if (fd_ >= 0) ::close(fd_);
}

// A second Begin before End is ignored, which keeps the saved descriptors pointing at the original
// output. Flushing first sends text already buffered to that output and not to the log.
void ConsoleLog::Begin() {
  if (fd_ < 0 || savedOut_ >= 0) return;
  std::fflush(stdout);
  std::fflush(stderr);
  savedOut_ = ::dup(1);
  savedErr_ = ::dup(2);
  ::dup2(fd_, 1);
  ::dup2(fd_, 2);
}

// With the saved copies closed, End has nothing to restore. Even after the destructor closes fd_,
// descriptors 1 and 2 still refer to the log.
void ConsoleLog::Hold() {
  Begin();
  if (savedOut_ < 0) return;
  ::close(savedOut_);
  ::close(savedErr_);
  savedOut_ = savedErr_ = -1;
}

// The flush has to come before the descriptors are restored, or text buffered during the step
// would miss the log.
void ConsoleLog::End() {
  if (savedOut_ < 0) return;
  std::fflush(stdout);
  std::fflush(stderr);
  ::dup2(savedOut_, 1);
  ::dup2(savedErr_, 2);
  ::close(savedOut_);
  ::close(savedErr_);
  savedOut_ = savedErr_ = -1;
}

bool RunHairBuild(const HairExports& x, DemoScene& s, const DemoOptions& o, ConsoleLog& log,
                  BuildResult& r, std::string& error) {
  ParticleSystem* psys = s.psys;
  Object* scalp = s.scalpObject;
  Object* hair = s.hairObject;
  const int n = o.strands;

  SetRebuildFlags(*s.settings, true);
  Timed(r, log, "groom", "SetMain, 凸凷L发0", [&] {
    x.SetMain(s.C);
    x.凸凷L发0(psys, scalp, hair, 0);
  });
  Timed(r, log, "lengths", "f凸创建粒子毛发1",
        [&] { r.longest = x.f凸创建粒子毛发1(psys, scalp, hair); });
  Timed(r, log, "root faces", "凸集最近头皮面ξlast3", [&] {
    x.凸集最近头皮面ξlast3(psys, scalp, hair, 0, n, IntSetting(s.settings, "ip面毛段fac"), 0.3f, 1);
  });
  Timed(r, log, "weights", "凸毛发权seg, 凸毛发权栋数, 凸毛发权三角形", [&] {
    x.凸毛发权seg(scalp, hair, psys, 2);
    x.凸毛发权栋数(scalp, hair, psys, 2);
    x.凸毛发权三角形(scalp, hair, psys, 2);
  });
  Timed(r, log, "plan", "i凸毛点数Max, 凸毛发点数面数2", [&] {
    r.maxKeys = x.i凸毛点数Max(scalp, psys, 0);
    x.凸毛发点数面数2(scalp, hair, psys, 0);
  });
  // The most points a strand can get, which the build sizes its work by.
  int& maxPoints = IntSetting(s.settings, "ip毛点数Max");
  // This writes through the reference into the settings: with maxKeys 10 and a segment setting of
  // 6, 10 is stored.
  maxPoints = std::max(r.maxKeys, IntSetting(s.settings, "ip面毛段fac"));

  // The -1 marks an unused slot, which the count of kept strands relies on. 2000 strands get 10000
  // slots per array.
  std::vector<int32_t> roots(static_cast<size_t>(n) * kMaxIndicesPerStrand, -1);
  std::vector<int32_t> tips(roots.size(), -1), ring0(roots.size(), -1), ring1(roots.size(), -1);
  int32_t* rings[2] = {ring0.data(), ring1.data()};
  // Starting at -1 makes a call that sets no counts fail the check below.
  int32_t v = -1, e = -1, l = -1, f = -1;
  Timed(r, log, "cards", "凸凸毛发构建点面4", [&] {
    x.凸凸毛发构建点面4(nullptr, nullptr, psys, nullptr, nullptr, 1, roots.data(), tips.data(),
                        rings, &v, &e, &l, &f);
  });
  if (v < 0 || e < 0 || l < 0 || f < 0 || v > kCountLimit || e > kCountLimit || l > kCountLimit ||
      f > kCountLimit) {
    error = "the build returned no usable counts (vertices " + std::to_string(v) + ", edges " +
            std::to_string(e) + ", loops " + std::to_string(l) + ", faces " + std::to_string(f) +
            ")";
    return false;
  }
  r.vertices = v, r.edges = e, r.loops = l, r.faces = f;
  int rootEntries = 0;
  for (int32_t i : roots) rootEntries += i >= 0;
  // Each kept strand has columns + 1 root vertices: 3000 filled slots at 2 columns mean 1000
  // strands.
  r.kept = rootEntries / (o.columns + 1);

  auto* me = static_cast<Mesh*>(hair->data);
  Timed(r, log, "size mesh", "(script layer)", [&] { SizeMesh(s.arena, me, v, e, l, f); });
  Timed(r, log, "fill mesh", "凸重属性网hair", [&] { x.凸重属性网hair(psys, 1); });
  int uvResult = 0;
  Timed(r, log, "UVs", "凸SetUVhair", [&] { uvResult = x.凸SetUVhair(psys); });
  SetRebuildFlags(*s.settings, false);
  // With no faces there is nothing to map, so the UV result is ignored.
  if (f > 0 && uvResult != f) {
    error = "凸SetUVhair wrote UVs for " + std::to_string(uvResult) + " of " + std::to_string(f) +
            " faces";
    return false;
  }
  return true;
}
