// Counting balls onto the rods of an abacus: ten rods, one per colour, each to be filled with as
// many balls as its number says (10 down to 1), by dragging panel balls onto the rod of their
// colour. Every drop is counted aloud; ten full rods end in a celebration.
#pragma once
#include <array>
#include <cstdint>

#include "src/screens/scene_skeleton.h"

namespace engine {
class Label;
class ParticleSystem;
class Sprite;
}  // namespace engine

class Abacus_Ball_Counting final : public GameScreen {
 public:
  static constexpr const char* kClassName = "Abacus_Ball_Counting";
  // The layer's tag, kept for whatever looks the game up in the running scene.
  static constexpr int kLayerTag = 100;
  static constexpr int kColours = 10;
  // Sprites made per colour row; only the first (11 - colour) are ever placed.
  static constexpr int kBallsPerRow = 10;

  Abacus_Ball_Counting() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  // A taken-away touch places nothing: what was carried goes home.
  void onTouchCancelled(engine::Touch* touch) override;

  void Tool_Enter_Sound(float dt);
  void Hand_Indication_Method(float dt);
  void Touch_Method(float dt);
  void Number_Count_Sound();
  void sound_play_action(float dt);
  void View_Cmplt(float dt);

  // How many balls rod i holds when it is full.
  static constexpr int32_t ballsFor(int i) { return 11 - i; }

  // Nodes, each named after its field; indexed tables are named "panel_balls_3",
  // "row_balls_3_2" (colour 3, place 2) and so on. Index 0 is unused: colours, places and
  // label numbers count from 1.
  engine::Sprite* background = nullptr;
  engine::Sprite* home_button = nullptr;
  engine::Sprite* more_games_button = nullptr;
  engine::Sprite* abacus_stand = nullptr;
  engine::Sprite* ball_panel = nullptr;
  std::array<std::array<engine::Sprite*, kBallsPerRow + 1>, kColours + 1> row_balls{};
  std::array<engine::Sprite*, kColours + 1> panel_balls{};
  std::array<engine::Sprite*, kColours + 1> rods{};
  std::array<engine::Label*, kColours + 1> number_labels{};  // by the number shown
  std::array<engine::Sprite*, kColours + 1> ticks{};
  engine::Sprite* hand = nullptr;
  engine::ParticleSystem* sparkle = nullptr;
  engine::ParticleSystem* win_particle = nullptr;

  int32_t layout = 0;
  std::array<int32_t, kColours + 1> drag_state{};  // 0 free, 1 carried, 2 dropped until the check
  std::array<int32_t, kColours + 1> rod_count{};
  int32_t touch_locked = 0;
  int32_t spoken_number = 0;
  int32_t drop_total = 0;

 private:
  void buildObjects();
  void pickUp(int i);
  void dropOnRod(int i);
  void returnHome(int i);
  bool rodFull(int i) const { return rod_count[i] >= ballsFor(i); }
};
