// The one quad every content node draws: its content-space rectangle mapped to design space.
#pragma once
#include <cstdint>

#include "engine/core/draw_list.h"

namespace engine {

// Fills an item for the content-space rectangle `local` of `node`: corners in design space
// (bottom-left, bottom-right, top-right, top-left), the given texture coordinates, the node's
// colour with the displayed opacity as alpha, and its global draw order.
DrawItem makeQuad(const Node* node, const Affine& world, const Rect& local, const Vec2 (&uvs)[4],
                  uint8_t displayedOpacity);
// The same, made in place at the end of `out` (no copy of the item), for the nodes drawn most.
DrawItem& appendQuad(DrawList& out, const Node* node, const Affine& world, const Rect& local, const Vec2 (&uvs)[4],
                     uint8_t displayedOpacity);

}  // namespace engine
