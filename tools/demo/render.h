// The demo's picture: the scalp on a head, and hair cards (or preview ribbons), from a
// three-quarter view.
#pragma once
#include <string>
#include <vector>

#include "tools/demo/groom.h"
#include "tools/demo/poly_mesh.h"
#include "tools/demo/raster.h"

// The camera of the picture: front-right, slightly above, framing the head and the hair.
Camera ThreeQuarterCamera(int width, int height);

// The head below the hairline (face, ears, neck side), to show the scalp on something.
PolyMesh HeadBelowScalp(const Head& head, int rings = 24, int segments = 64);

// Camera-facing ribbons along the raw strands, with texture v running 1 at the root to 0 at the
// tip: a look at the groom without the library's cards.
PolyMesh StrandRibbons(const std::vector<Strand>& strands, V3 eye, float halfWidth);

// Skin shading, smooth normals from the faces around each vertex.
void DrawSkin(Raster& raster, const Camera& camera, const PolyMesh& mesh);
// Hair shading, two-sided, darker at the root (texture v near 1) than at the tip.
void DrawHair(Raster& raster, const Camera& camera, const PolyMesh& cards);

// Renders skin meshes and an optional hair mesh into a size x size PNG.
bool RenderPicture(const std::string& path, const std::vector<const PolyMesh*>& skin,
                   const PolyMesh* hair, int size, std::string& error);
