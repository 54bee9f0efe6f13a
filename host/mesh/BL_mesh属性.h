// Vertex groups and weights of the mesh cache, and the library's weight table.
#pragma once
#include <map>
#include <string>
#include <vector>

#include "host/mesh/BL_mesh卍.h"

// The weight table handed to the script layer by 凸写权wm: group name -> float lists (the
// group's vertex indices and weights). Held for the library's whole life.
using 卍权表 = std::map<std::string, std::vector<std::vector<float>>>;
卍权表& CMs组名ωL序ωL2ξf权G();
