// Host-data builders for the hair build: the script layer's side of the fill exchange.
#pragma once
#include "builders/host_arena.h"

// Stands in for the script layer growing a mesh through the host to exactly these counts: new
// zeroed vertex, edge, loop and polygon arrays of exactly that length (and a new UV layer of
// `loops` entries when withUV is set); the count fields are set, the old arrays are left to the
// arena.
void SizeMesh(HostArena& arena, Mesh* me, int verts, int edges, int loops, int polys, bool withUV);
