// The feeding activity. So far the screen's frame: background, icon advert, back key to the exit
// popup.
#pragma once
#include "src/screens/scene_skeleton.h"

namespace engine {
class Sprite;
}

class EatingScene : public GameScreen {
 public:
  static constexpr const char* kClassName = "EatingScene";
  EatingScene() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  engine::Sprite* background = nullptr;
};
