// Host-data builders for the hair build: the script layer's side of the fill exchange, generated
// grooms over a dome scalp, and the whole rebuild sequence played through exported names only.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "builders/context_builders.h"
#include "builders/mesh_builders.h"
#include "builders/particle_builders.h"
#include "builders/property_builders.h"

// Stands in for the script layer growing a mesh through the host to exactly these counts: new
// zeroed vertex, edge, loop and polygon arrays of exactly that length (and a new UV layer of
// `loops` entries when withUV is set); the count fields are set, the old arrays are left to the
// arena.
void SizeMesh(HostArena& arena, Mesh* me, int verts, int edges, int loops, int polys, bool withUV);

// A groom scene in a file: a dome scalp of cells x cells quads (radius 1, size 1) painted with
// the vertex group "Cols" (weight rising from 0 to 1 along x), a hair object with an empty mesh
// and the settings group "pp毛发o" (every changed flag set, "sp权栋" = "Cols"), and a particle
// system of `strands` strands of `keys` keys each growing out of the dome on a regular grid of
// roots, bent along +x, of three lengths. With `twin` one more strand lies a hair's breadth from
// strand 0, so that the thinning has something to leave out. Every value comes from exact float
// arithmetic (no library maths), so two builds of this code make the same bytes.
struct GroomScene {
  GroomScene(int cells, int strands, int keys, bool twin);
  GroomScene(const GroomScene&) = delete;
  GroomScene& operator=(const GroomScene&) = delete;

  ContextBuilder b;
  PropBuilder props{b.arena};
  Object* scalp = nullptr;
  Object* hair = nullptr;
  ParticleSystem* psys = nullptr;
  PropGroup* settings = nullptr;
  int strands = 0;

  // Sets an integer or flag setting (adding it when missing).
  void SetInt(const char* name, int value);
  Mesh* HairMesh() const { return static_cast<Mesh*>(hair->data); }
};

// Resolves an export of the library under test by name (null when it is not exported).
using ExportLookup = void* (*)(const char* name);

// What the rebuild sequence gave, and what the finished hair mesh looks like.
struct BuildScenarioResult {
  bool resolved = false;  // every export was found
  int32_t maxKeys = 0;    // i凸毛点数Max
  int32_t vertices = -1, edges = -1, loops = -1, faces = -1;
  int32_t strands = 0;            // strands found in the root list
  int32_t columnKinds = 0;        // bit c set when a strand of c columns was found
  int32_t setUV = 0;              // 凸SetUVhair
  bool indicesInRange = false;    // every MLoop.v and MLoop.e names an entry of its array
  bool loopsContiguous = false;   // polygon j starts where polygon j - 1 ends, up to totloop
  bool edgesJoinCorners = false;  // MLoop.e joins its corner to the next corner
  bool everyVertexUsed = false;
  bool uvInColumnBand = false;  // every corner's u is its vertex's, in its strand's band
  bool smooth = false;          // every polygon has the smooth bit
  uint64_t hash = 0;            // FNV-1a of the mesh arrays as written
  std::string problem;          // the first failed check, for the test's message
  // The build's root, tip and ring lists as it left them (5 entries per strand, -1 where it wrote
  // nothing).
  std::vector<int32_t> roots, tips, rings0, rings1;
  // Every byte of the finished hair mesh's arrays, then name, type and value of every member of
  // the settings group: all that the sequence leaves in host memory.
  std::string hostBytes;
};

// MeshHash of the hair mesh that RunBuildScenario makes of GroomScene(8, 30, 6, true) (width
// exponent 1.5, so the profile goes through the power function), recorded
// from the Linux library; the Windows DLL must give the same bytes.
constexpr uint64_t kGroomSceneHash = 0xc37d52a6cecd50e6;

// Plays the script layer on scene: SetMain, 凸凷L发0, f凸创建粒子毛发1, 凸集最近头皮面ξlast3, the
// column weight 凸毛发权栋数, i凸毛点数Max (its result stored as "ip毛点数Max"), 凸毛发点数面数2,
// 凸凸毛发构建点面4 (flip check on), the hair mesh sized to exactly the returned counts, then
// 凸重属性网hair (smooth) and 凸SetUVhair; then checks the mesh.
BuildScenarioResult RunBuildScenario(GroomScene& scene, ExportLookup lookup);

// The groom the thread-count tests rebuild: GroomScene(kThreadSceneCells, kThreadSceneStrands,
// kThreadSceneKeys, true), with enough strands and mesh elements that every per-strand pass and
// every copy into the mesh splits over worker threads. With `emptied`, kThreadSceneEmptied
// strands far apart lose their keys (as Blender keeps a particle without hair), so that every
// pass meets strands to report or skip in different workers' chunks. The caller owns it.
constexpr int kThreadSceneCells = 12;
constexpr int kThreadSceneStrands = 3000;
constexpr int kThreadSceneKeys = 10;
constexpr int kThreadSceneEmptied = 3;
GroomScene* NewThreadScene(bool emptied);

// The first difference between two runs of the rebuild sequence (every count, list, host byte
// and the hash), or "" when they are the same.
std::string FirstDifference(const BuildScenarioResult& a, const BuildScenarioResult& b);
// The first line in which two console texts differ, or "" when they are the same.
std::string FirstLineDifference(const std::string& a, const std::string& b);

// FNV-1a (64 bits) of the written fields of a mesh: counts, MVert.co, MEdge.v1/v2,
// MPoly.loopstart/totloop/mat_nr/flag, MLoop.v/e and MLoopUV.uv.
uint64_t MeshHash(const Mesh* me);
