// A plain polygon mesh read back from a host Mesh, checked on the way: what the OBJ writer and
// the renderer work from.
#pragma once
#include <array>
#include <string>
#include <vector>

#include "host/blender/BL_DNA.h"
#include "tools/demo/vec.h"

struct PolyMesh {
  std::string name;
  std::vector<V3> vertices;
  std::vector<std::vector<int>> faces;                 // vertex indices, winding order
  std::vector<std::vector<std::array<float, 2>>> uvs;  // per face corner; empty when none
};

// Reads a filled host mesh: positions, polygons through their loops and, with `withUV`, the
// active UV layer. False with a message when the mesh's arrays do not hold what its counts say
// (a loop range past totloop, a vertex index past totvert, a missing array).
bool ReadHostMesh(const Mesh* me, const char* name, bool withUV, PolyMesh& out, std::string& error);
