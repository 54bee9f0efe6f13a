// Vertex groups and weights of the mesh cache, and the library's weight table.
#pragma once
#include "host/mesh/BL_mesh卍.h"
#include "host/属性/BL_属性.h"

// The weight table handed to the script layer by 凸写权wm: group name -> float lists (the
// group's vertex indices and weights). Held for the library's whole life; no export fills it.
MLL& CMs组名ωL序ωL2ξf权G();
