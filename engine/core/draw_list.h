// What a frame draws, as a list of transformed, tinted quads in design space. The headless
// backend keeps it for tests; the SDL backend turns it into geometry.
#pragma once
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class Node;
struct Texture;

struct DrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  const Node* node = nullptr;        // who drew it (tests look items up by node name)
  const Texture* texture = nullptr;  // Image: the texture (a placeholder when its file is missing)
  std::string text;                  // Text: the string, font file and size in points
  std::string font;
  float fontSize = 0;
  Vec2 verts[4];  // design-space corners: bottom-left, bottom-right, top-right, top-left
  Vec2 uvs[4];    // texture coordinates 0..1 (v grows downward, as in the image file)
  Color4B color;  // tint, with the displayed opacity in alpha
  BlendFunc blend;
  float globalZ = 0;
};

class DrawList {
 public:
  void clear() { items_.clear(); }
  void add(DrawItem item) { items_.push_back(std::move(item)); }
  const std::vector<DrawItem>& items() const { return items_; }
  std::vector<DrawItem>& items() { return items_; }
  // Items drawn by the node called `name`, in draw order.
  std::vector<const DrawItem*> byNodeName(const std::string& name) const;

 private:
  std::vector<DrawItem> items_;
};

}  // namespace engine
