// The mini-game hub: four tiles pop up in the middle and fly to the quarters of the screen; a
// tile tap bounces it and opens its game a second later. Home goes back to the activity hub.
#pragma once
#include <array>

#include "src/screens/scene_skeleton.h"

namespace engine {
class Sprite;
}

class Sub_Level_Screen : public GameScreen {
 public:
  static constexpr const char* kClassName = "Sub_Level_Screen";
  // Tile numbers run 1..4; entry 0 of game_tiles stays empty.
  static constexpr int kGames = 4;

  Sub_Level_Screen() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  bool onTouchBegan(engine::Touch* touch) override;
  void onKeyReleased(engine::KeyCode key) override;
  void Redirect(float dt);

  engine::Sprite* background = nullptr;
  engine::Sprite* home_button = nullptr;
  engine::Sprite* more_games_button = nullptr;
  std::array<engine::Sprite*, kGames + 1> game_tiles{};
  engine::Node* sparkles = nullptr;
  int busy = 0;
  int chosen_activity = 0;
};
