// The second stage of the house decoration. So far the screen's frame: background, icon advert, back key to the exit
// popup.
#pragma once
#include "src/screens/scene_skeleton.h"

namespace engine {
class Sprite;
}

class Decoration_View_2 : public GameScreen {
 public:
  static constexpr const char* kClassName = "Decoration_View_2";
  Decoration_View_2() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  engine::Sprite* background = nullptr;
};
