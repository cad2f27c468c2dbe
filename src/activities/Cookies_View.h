// The cookie-jar story. So far the screen's frame: background, icon advert, back key to the exit
// popup.
#pragma once
#include "src/screens/scene_skeleton.h"

namespace engine {
class Sprite;
}

class Cookies_View : public GameScreen {
 public:
  static constexpr const char* kClassName = "Cookies_View";
  Cookies_View() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  engine::Sprite* background = nullptr;
};
