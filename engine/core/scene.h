// Layer and Scene: full-window nodes that place their bottom-left corner at their position.
#pragma once
#include "engine/core/node.h"

namespace engine {

class Layer : public Node {
 public:
  static Layer* create() { return make<Layer>(); }
  bool init() override;
};

class Scene : public Node {
 public:
  static Scene* create() { return make<Scene>(); }
  bool init() override;
};

}  // namespace engine
