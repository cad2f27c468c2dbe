// Textured triangle lists for the software rasteriser: skeleton meshes. Each triangle is handed
// to the quad rasteriser as a quad whose last corner repeats, which it draws as one exact
// triangle with the same edge rule, texel choice and blending as every other quad.
#pragma once
#include <cstddef>
#include <cstdint>

#include "engine/backends/sdl/quad_raster.h"

namespace engine {

// Draws the triangles `indices[3k..3k+2]` over `vertices` (indices past the vertex count are
// skipped). Triangles sharing an edge draw each pixel on it once.
void drawTriangles(const RasterTarget& target, const RasterVertex* vertices, size_t vertexCount,
                   const uint16_t* indices, size_t indexCount, const RasterTexture& texture, Color4B colour,
                   BlendKind blend);

}  // namespace engine
