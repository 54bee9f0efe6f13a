// The edges of a freshly built hair mesh, written from the layout of its strips instead of being
// derived from the corners.
//
// Every strip of the same shape (columns, closing face, sample count) gets the same edge
// numbering from DeriveEdges: its faces use only its own vertices, so its edges follow those of
// the strips before it, and within the strip each segment meets the same few edges in the same
// order. The writer walks each strip's faces with a handful of numbers per segment (its lower and
// upper edge of every face, its side edge of every column line), each strip from where the
// strips before it end, strips side by side on worker threads:
//
//   卍网列& m = groom.hairMesh;   // m.corners: the segmentation's faces, turned or not
//   写条边(m, out.strips);       // m.edges, m.cornerEdges exactly as DeriveEdges(m) makes them
#pragma once
#include <span>

#include "hair/分段.h"
#include "host/mesh/BL_mesh.h"

// Writes m.edges and m.cornerEdges as DeriveEdges(m) does (every entry, every direction) for
// faces of four corners (stride 4) laid out as strips says: strip after strip from face 0 with
// no gap up to the last face, each strip's vertices after the previous strip's, and every face
// either as the segmentation numbers it or with its four corners reversed (the flip check turns
// strips that way). Returns true when the edges were written from the layout; when any face or
// count does not match it, DeriveEdges(m) makes them and the result is false.
bool 写条边(卍网列& m, std::span<const 卍条位> strips);
