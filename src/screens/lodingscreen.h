// The start screen shown after launch: the title flips in, a picture is revealed like a
// loading bar, then play and more-games slide in from the right.
#pragma once
#include "engine/core/geometry.h"
#include "src/screens/scene_skeleton.h"

namespace engine {
class ProgressTimer;
class Sprite;
}  // namespace engine

class lodingscreen : public GameScreen {
 public:
  static constexpr const char* kClassName = "lodingscreen";
  lodingscreen() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  static lodingscreen* create();
  bool init() override;

  void progressbar_fill_start();
  void progress_done(float dt);
  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchesMoved(engine::Touch* touch);
  void onTouchesEnded(engine::Touch* touch);
  void onTouchMoved(engine::Touch* touch) override { onTouchesMoved(touch); }
  void onTouchEnded(engine::Touch* touch) override { onTouchesEnded(touch); }

  engine::Size window_size;
  float width_factor = 0;
  float height_factor = 0;
  engine::Sprite* background = nullptr;
  engine::ProgressTimer* reveal_picture = nullptr;
  engine::Sprite* title_sprite = nullptr;
  engine::Sprite* more_games_button = nullptr;
  engine::Sprite* play_button = nullptr;

 private:
  // A design point scaled by the two window factors.
  engine::Vec2 at(float x, float y) const { return {width_factor * x, height_factor * y}; }
};
