// The software rasteriser the SDL backend draws with: textured, tinted convex quads into a
// 32-bit xRGB surface, nearest texel at each pixel centre, straight alpha. SDL's own software
// renderer costs 3 to 20 ns a pixel on blended, scaled or rotated quads; this one is written
// for exactly the one case the engine needs.
#pragma once
#include <cstdint>

#include "engine/core/geometry.h"

namespace engine {

enum class BlendKind {
  Blend,  // dst = src * a + dst * (1 - a)
  Add,    // dst = dst + src * a, saturating
  Mod,    // dst = dst * src
  Copy,   // dst = src
};

// 32-bit pixels, 0x00RRGGBB (the alpha byte of the target is ignored and kept).
// Only rows firstRow <= y < endRow are touched: a frame drawn in horizontal bands, or only the
// rows that changed, has exactly the pixels of the whole frame drawn at once, because every row
// is computed on its own.
struct RasterTarget {
  uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;  // bytes per row
  int firstRow = 0, endRow = 1 << 30;
};

// 32-bit pixels, 0xAARRGGBB with straight alpha.
struct RasterTexture {
  const uint32_t* pixels = nullptr;
  int width = 0, height = 0;
  int pitch = 0;
  bool opaque = false;  // every alpha is 255: blending is a copy
};

struct RasterVertex {
  float x, y;  // target pixels, origin top-left
  float u, v;  // 0..1 across the texture, v down
};

// Draws the convex quad v[0..3] (in order around it). Pixels whose centres lie inside are
// drawn; of two quads sharing an edge, exactly one draws the pixels on it.
// Whether the eight-pixel paths run. They give the same pixels as the four-pixel ones. Auto:
// where the machine has AVX2 and it pays (not on the first Zen cores, which split 256-bit work
// in two and gather slowly); On: wherever the machine has AVX2; Off: never. Tests and
// benchmarks set it to compare.
enum class WideSimd { Auto, On, Off };
void setWideSimd(WideSimd mode);
bool wideSimdInUse();

void drawQuad(const RasterTarget& target, const RasterVertex v[4], const RasterTexture& texture, Color4B colour,
              BlendKind blend);

}  // namespace engine
