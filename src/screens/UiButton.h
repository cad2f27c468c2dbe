// The icon-advert frame overlay: a pulsing frame drawn under the icon advert that the Java side
// shows over the game window.
#pragma once
#include "engine/core/scene.h"

namespace engine {
class Sprite;
}

class UiButton : public engine::Layer {
 public:
  static engine::Scene* createScene();
  // A new, initialised overlay (screens add it to their own layer).
  static UiButton* createOverlay();
  bool init() override;
  // Shows the icon advert centred at (x, y) with the frame pulsing around it, or hides it when
  // no icon advert is loaded or no banner is shown.
  void addIcon(float x, float y);
  void menuCloseCallback(engine::Ref* sender);

  engine::Sprite* icon_frame = nullptr;
};
