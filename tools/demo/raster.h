// A small software rasteriser: perspective camera, z-buffered triangles with per-vertex colour
// (interpolated perspective-correctly), supersampled and written as PNG.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "tools/demo/vec.h"

struct Camera {
  V3 eye, target, up{0, 0, 1};
  float fovDegrees = 35;
  int width = 0, height = 0;
  // Screen position (pixels, y down) and view depth of p; false when p is behind the eye.
  bool Project(V3 p, float& sx, float& sy, float& depth) const;
  V3 Forward() const { return Normalised(target - eye); }
};

struct RasterVertex {
  float x, y, depth;  // screen position and view depth
  V3 colour;          // linear RGB
};

class Raster {
 public:
  Raster(int width, int height, V3 top, V3 bottom);  // background gradient
  int Width() const { return width_; }
  int Height() const { return height_; }
  // Draws a triangle with depth testing (nearer wins); either winding.
  void Triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
  V3 Pixel(int x, int y) const { return colour_[static_cast<size_t>(y) * width_ + x]; }
  float Depth(int x, int y) const { return depth_[static_cast<size_t>(y) * width_ + x]; }
  // 8-bit sRGB, averaging factor x factor blocks of pixels.
  std::vector<uint8_t> Resolve(int factor) const;

 private:
  int width_, height_;
  std::vector<V3> colour_;
  std::vector<float> depth_;
};

// Writes 8-bit RGB rows; false with a message on failure.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
              std::string& error);
