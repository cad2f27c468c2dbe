// What a frame draws, as a list of transformed, tinted quads in design space. The headless
// backend keeps it for tests; the SDL backend turns it into geometry.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

class Node;
struct Texture;

// A text item's string, font file and size in points, kept by the list: items are built,
// sorted and copied every frame, and stay small and cheap that way.
struct DrawText {
  std::string text;
  std::string font;
  float fontSize = 0;
};

struct DrawItem {
  enum class Kind { Image, Text };
  Kind kind = Kind::Image;
  const Node* node = nullptr;        // who drew it (tests look items up by node name)
  const Texture* texture = nullptr;  // Image: the texture (a placeholder when its file is missing)
  int32_t textIndex = -1;            // Text: its DrawText in the list (DrawList::textOf)
  Vec2 verts[4];  // design-space corners: bottom-left, bottom-right, top-right, top-left
  Vec2 uvs[4];    // texture coordinates 0..1 (v grows downward, as in the image file)
  Color4B color;  // tint, with the displayed opacity in alpha
  BlendFunc blend;
  float globalZ = 0;
};

class DrawList {
 public:
  void clear() {
    items_.clear();
    textCount_ = 0;
  }
  void add(DrawItem item) { items_.push_back(std::move(item)); }
  // A new, default item at the end, to be filled in place.
  DrawItem& emplace() { return items_.emplace_back(); }
  // Adds a text item; its strings are copied into storage the list keeps from frame to frame.
  void addText(DrawItem item, const std::string& text, const std::string& font, float fontSize);
  // The text of a Text item of this list; null for any other item.
  const DrawText* textOf(const DrawItem& item) const {
    return item.textIndex >= 0 && size_t(item.textIndex) < textCount_ ? &texts_[size_t(item.textIndex)] : nullptr;
  }
  const std::vector<DrawItem>& items() const { return items_; }
  std::vector<DrawItem>& items() { return items_; }
  // Items drawn by the node called `name`, in draw order.
  std::vector<const DrawItem*> byNodeName(const std::string& name) const;

 private:
  std::vector<DrawItem> items_;
  std::vector<DrawText> texts_;  // the first textCount_ are this frame's
  size_t textCount_ = 0;
};

}  // namespace engine
