#include "engine/core/draw_list.h"

#include "engine/core/node.h"

namespace engine {

std::vector<const DrawItem*> DrawList::byNodeName(const std::string& name) const {
  std::vector<const DrawItem*> found;
  for (const DrawItem& item : items_)
    if (item.node && item.node->getName() == name) found.push_back(&item);
  return found;
}

}  // namespace engine
