// Balloon game one: popping balloons and counting them by colour. So far the screen's frame: background, icon advert, back key to the exit
// popup, and the mark that a mini-game runs.
#pragma once
#include "src/screens/scene_skeleton.h"

namespace engine {
class Sprite;
}

class Game_View_1 : public GameScreen {
 public:
  static constexpr const char* kClassName = "Game_View_1";
  Game_View_1() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  engine::Sprite* background = nullptr;
};
