// Assembling vehicles by dragging their parts onto their shadows. So far the screen's frame: background, icon advert, back key to the exit
// popup, and the mark that a mini-game runs.
#pragma once
#include "src/screens/scene_skeleton.h"

namespace engine {
class Sprite;
}

class ShadowMatching : public GameScreen {
 public:
  static constexpr const char* kClassName = "ShadowMatching";
  ShadowMatching() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  engine::Sprite* background = nullptr;
};
