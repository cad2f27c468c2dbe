#include "engine/core/scene.h"

#include "engine/core/director.h"

namespace engine {

static bool fillWindow(Node& n) {
  n.setIgnoreAnchorPointForPosition(true);
  n.setAnchorPoint({0.5f, 0.5f});
  if (Director* d = Director::get()) n.setContentSize(d->getWinSize());
  return true;
}

bool Layer::init() { return fillWindow(*this); }
bool Scene::init() { return fillWindow(*this); }

}  // namespace engine
