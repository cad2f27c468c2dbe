// Counting balls onto the rods of an abacus. So far the screen's frame: background, icon advert, back key to the exit
// popup, and the mark that a mini-game runs.
#pragma once
#include "src/screens/scene_skeleton.h"

namespace engine {
class Sprite;
}

class Abacus_Ball_Counting : public GameScreen {
 public:
  static constexpr const char* kClassName = "Abacus_Ball_Counting";
  Abacus_Ball_Counting() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  engine::Sprite* background = nullptr;
};
