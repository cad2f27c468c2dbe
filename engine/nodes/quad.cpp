// Quad items shared by sprites, progress bars, labels and buttons.
#include "engine/nodes/quad.h"

#include "engine/core/node.h"

namespace engine {

namespace {
void fillQuad(DrawItem& item, const Node* node, const Affine& world, const Rect& local, const Vec2 (&uvs)[4],
              uint8_t displayedOpacity) {
  item.node = node;
  item.verts[0] = world.apply({local.minX(), local.minY()});
  item.verts[1] = world.apply({local.maxX(), local.minY()});
  item.verts[2] = world.apply({local.maxX(), local.maxY()});
  item.verts[3] = world.apply({local.minX(), local.maxY()});
  for (int i = 0; i < 4; ++i) item.uvs[i] = uvs[i];
  const Color3B c = node->getColor();
  item.color = {c.r, c.g, c.b, displayedOpacity};
  item.globalZ = node->getGlobalZOrder();
}
}  // namespace

DrawItem makeQuad(const Node* node, const Affine& world, const Rect& local, const Vec2 (&uvs)[4],
                  uint8_t displayedOpacity) {
  DrawItem item;
  fillQuad(item, node, world, local, uvs, displayedOpacity);
  return item;
}

DrawItem& appendQuad(DrawList& out, const Node* node, const Affine& world, const Rect& local, const Vec2 (&uvs)[4],
                     uint8_t displayedOpacity) {
  DrawItem& item = out.emplace();
  fillQuad(item, node, world, local, uvs, displayedOpacity);
  return item;
}

}  // namespace engine
