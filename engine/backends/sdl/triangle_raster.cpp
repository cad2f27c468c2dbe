#include "engine/backends/sdl/triangle_raster.h"

#include <algorithm>

namespace engine {

void drawTriangles(const RasterTarget& target, const RasterVertex* vertices, size_t vertexCount,
                   const uint16_t* indices, size_t indexCount, const RasterTexture& texture, Color4B colour,
                   BlendKind blend) {
  const float w = static_cast<float>(target.width), h = static_cast<float>(target.height);
  for (size_t i = 0; i + 2 < indexCount; i += 3) {
    if (indices[i] >= vertexCount || indices[i + 1] >= vertexCount || indices[i + 2] >= vertexCount) continue;
    const RasterVertex& a = vertices[indices[i]];
    const RasterVertex& b = vertices[indices[i + 1]];
    const RasterVertex& c = vertices[indices[i + 2]];
    // Triangles wholly off the target cost a comparison each.
    if (std::max({a.x, b.x, c.x}) < 0 || std::min({a.x, b.x, c.x}) > w || std::max({a.y, b.y, c.y}) < 0 ||
        std::min({a.y, b.y, c.y}) > h)
      continue;
    const RasterVertex quad[4] = {a, b, c, c};
    drawQuad(target, quad, texture, colour, blend);
  }
}

}  // namespace engine
