// The first stage of the house decoration. So far the screen's frame: background, icon advert, back key to the exit
// popup.
#pragma once
#include "src/screens/scene_skeleton.h"

namespace engine {
class Sprite;
}

class Decoration_View : public GameScreen {
 public:
  static constexpr const char* kClassName = "Decoration_View";
  Decoration_View() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  engine::Sprite* background = nullptr;
};
