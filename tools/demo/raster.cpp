/*
 * Projects points to the screen, fills depth-tested triangles into a float image, then shrinks
 * that image to 8-bit pixels and saves it. Colours stay linear until Resolve, so both
 * interpolation and averaging work on light and not on encoded values. Callers project first,
 * since Triangle divides by the depths it is given and expects them to be positive.
 */
#include "tools/demo/raster.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <limits>

// Builds right and up axes from the view direction, which must not be parallel to up or their
// cross product vanishes. The scale comes from the height alone, so fovDegrees is the vertical
// angle.
bool Camera::Project(V3 p, float& sx, float& sy, float& depth) const {
  V3 f = Forward();
  V3 r = Normalised(Cross(f, up));
  V3 u = Cross(r, f);
  V3 d = p - eye;
  depth = Dot(d, f);
  // Stops before the division by a tiny or negative depth; sx and sy are then left unset.
  if (depth < 1e-3f) return false;
  float scale = 0.5f * height / std::tan(0.5f * fovDegrees * 3.14159265f / 180.0f);
  sx = 0.5f * width + scale * Dot(d, r) / depth;
  sy = 0.5f * height - scale * Dot(d, u) / depth;
  return true;
}

// The initialisers rely on the member order: colour_ needs both sizes and depth_ needs colour_.
// Infinite depth lets the first triangle at a pixel win.
Raster::Raster(int width, int height, V3 top, V3 bottom)
    : width_(std::max(width, 1)),
      height_(std::max(height, 1)),
      colour_(static_cast<size_t>(width_) * height_),
      depth_(colour_.size(), std::numeric_limits<float>::infinity()) {
  for (int y = 0; y < height_; ++y) {
    V3 c = Lerp(top, bottom, static_cast<float>(y) / height_);
    std::fill_n(colour_.begin() + static_cast<size_t>(y) * width_, width_, c);
  }
}

void Raster::Triangle(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
  // Twice the signed area. Dividing by it below cancels the sign, which is why either winding
  // works.
  float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
  if (std::fabs(area) < 1e-12f || !std::isfinite(area)) return;
  int x0 = std::max(0, static_cast<int>(std::floor(std::min({a.x, b.x, c.x}))));
  int x1 = std::min(width_ - 1, static_cast<int>(std::ceil(std::max({a.x, b.x, c.x}))));
  int y0 = std::max(0, static_cast<int>(std::floor(std::min({a.y, b.y, c.y}))));
  int y1 = std::min(height_ - 1, static_cast<int>(std::ceil(std::max({a.y, b.y, c.y}))));
  float ia = 1 / a.depth, ib = 1 / b.depth, ic = 1 / c.depth;
  for (int y = y0; y <= y1; ++y) {
    float py = y + 0.5f;
    for (int x = x0; x <= x1; ++x) {
      float px = x + 0.5f;
      float wa = ((b.x - px) * (c.y - py) - (b.y - py) * (c.x - px)) / area;
      float wb = ((c.x - px) * (a.y - py) - (c.y - py) * (a.x - px)) / area;
      float wc = 1 - wa - wb;
      if (wa < 0 || wb < 0 || wc < 0) continue;
      // Inverse depth is what varies linearly on screen: halfway between depths 2 and 4 it is
      // 0.375, giving depth 2.67 and not 3.
      float inv = wa * ia + wb * ib + wc * ic;
      float depth = 1 / inv;
      size_t i = static_cast<size_t>(y) * width_ + x;
      // At equal depth the earlier triangle stays.
      if (depth >= depth_[i]) continue;
      depth_[i] = depth;
      colour_[i] = (a.colour * (wa * ia) + b.colour * (wb * ib) + c.colour * (wc * ic)) * depth;
    }
  }
}

// Rows and columns left over when the size is not a multiple of factor are dropped.
std::vector<uint8_t> Raster::Resolve(int factor) const {
  factor = std::max(factor, 1);
  int w = width_ / factor, h = height_ / factor;
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3);
  // A 2.2 power stands in for the sRGB curve: 0.5 becomes 186.
  auto encode = [](float v) {
    v = std::clamp(v, 0.0f, 1.0f);
    return static_cast<uint8_t>(std::lround(255.0f * std::pow(v, 1 / 2.2f)));
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      V3 sum{};
      for (int j = 0; j < factor; ++j)
        for (int i = 0; i < factor; ++i) sum = sum + Pixel(x * factor + i, y * factor + j);
      sum = sum * (1.0f / (factor * factor));
      uint8_t* p = &rgb[(static_cast<size_t>(y) * w + x) * 3];
      p[0] = encode(sum.x), p[1] = encode(sum.y), p[2] = encode(sum.z);
    }
  return rgb;
}

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb,
              std::string& error) {
  // libpng gets a bare pointer and would read past a buffer that is too short.
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * height * 3)
    return error = "image size does not match its pixels", false;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(width);
  image.height = static_cast<png_uint_32>(height);
  image.format = PNG_FORMAT_RGB;
  // The zero stride means rows are packed without padding.
  if (!png_image_write_to_file(&image, path.c_str(), 0, rgb.data(), 0, nullptr)) {
    error = "cannot write " + path + ": " + image.message;
    png_image_free(&image);
    return false;
  }
  return true;
}
