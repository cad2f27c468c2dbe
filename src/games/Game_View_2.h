// Balloon game two: popping rising balloons against the clock. So far the screen's frame: background, icon advert, back key to the exit
// popup, and the mark that a mini-game runs.
#pragma once
#include "src/screens/scene_skeleton.h"

namespace engine {
class Sprite;
}

class Game_View_2 : public GameScreen {
 public:
  static constexpr const char* kClassName = "Game_View_2";
  Game_View_2() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  engine::Sprite* background = nullptr;
};
