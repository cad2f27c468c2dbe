// The exit popup a screen lays over itself when the child presses back or home: Yes leaves for
// the right hub, No resumes the paused screen, More opens the more-apps page.
#pragma once
#include "engine/core/scene.h"
#include "engine/input/events.h"
#include "engine/nodes/image_button.h"

class Exit_PopUp_Ad_View : public engine::Layer {
 public:
  // A new, initialised popup; the screen adds it at z-order 100.
  static Exit_PopUp_Ad_View* create();
  // A scene holding one popup; nothing in the game shows the popup this way.
  static engine::Scene* scene();
  bool init() override;

  void touchEvent(engine::ImageButton* sender, engine::TouchPhase type);
  void Yes_touchEvent(engine::ImageButton* sender, engine::TouchPhase type);
  void No_touchEvent(engine::ImageButton* sender, engine::TouchPhase type);
  void More_touchEvent(engine::ImageButton* sender, engine::TouchPhase type);

  bool onTouchBegan(engine::Touch* touch) { return true; }
  void onTouchMoved(engine::Touch* touch) {}
  void onTouchEnded(engine::Touch* touch) {}

  engine::ImageButton* backdrop = nullptr;
  engine::ImageButton* dialogue = nullptr;
  engine::ImageButton* yes_button = nullptr;
  engine::ImageButton* no_button = nullptr;
  engine::ImageButton* more_button = nullptr;

 private:
  // Puts the icon advert back where the screen beneath last placed it, or hides it.
  void restoreIconAd();
};
