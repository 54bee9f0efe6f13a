// Wavefront OBJ output: one object per mesh, texture coordinates per face corner when a mesh has
// them, indices counted across the whole file.
#pragma once
#include <string>
#include <vector>

#include "tools/demo/poly_mesh.h"

// Writes the meshes in order. False with a message when a face names a vertex the mesh does not
// have or the file cannot be written.
bool WriteObj(const std::string& path, const std::vector<const PolyMesh*>& meshes,
              std::string& error);
