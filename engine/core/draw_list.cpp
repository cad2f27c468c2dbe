#include "engine/core/draw_list.h"

#include "engine/core/node.h"

namespace engine {

void DrawList::addText(DrawItem item, const std::string& text, const std::string& font, float fontSize) {
  if (textCount_ == texts_.size()) texts_.emplace_back();
  // Assigned into last frame's strings, which keep their storage.
  DrawText& t = texts_[textCount_];
  t.text = text;
  t.font = font;
  t.fontSize = fontSize;
  item.kind = DrawItem::Kind::Text;
  item.textIndex = static_cast<int32_t>(textCount_++);
  items_.push_back(std::move(item));
}

std::vector<const DrawItem*> DrawList::byNodeName(const std::string& name) const {
  std::vector<const DrawItem*> found;
  for (const DrawItem& item : items_)
    if (item.node && item.node->getName() == name) found.push_back(&item);
  return found;
}

}  // namespace engine
