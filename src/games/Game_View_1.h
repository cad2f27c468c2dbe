// Balloon game one: thirty balloons in five colours pop up on a board of pins; each burst is
// counted aloud per colour, and a colour's scoreboard counter fills once all its balloons burst.
#pragma once
#include <array>
#include <cstdint>

#include "src/screens/scene_skeleton.h"

namespace engine {
class Label;
class Node;
class Sprite;
}  // namespace engine

class Game_View_1 final : public GameScreen {
 public:
  static constexpr const char* kClassName = "Game_View_1";
  static constexpr int kLayerTag = 600;
  static constexpr int kColours = 5;
  static constexpr int kSlots = 30;
  // A colour stops being placed after this many draws.
  static constexpr int kMaxPerColour = 9;

  Game_View_1() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;

  void start_method(float dt);
  void get_random_images(float dt);
  void final_got_position(float dt);
  void number_sound(float dt);
  void appreciate_sound(float dt);
  void count_score(float dt);
  void sound_pop(float dt);
  void win_game(float dt);

  // Nodes, each named after its field ("pins_7", "count_labels_3").
  engine::Sprite* background = nullptr;
  engine::Sprite* more_games_button = nullptr;
  engine::Sprite* home_button = nullptr;
  std::array<engine::Label*, kColours + 1> count_labels{};  // [1..5]
  std::array<engine::Sprite*, kSlots + 1> pins{};            // [1..30]
  engine::Sprite* help_screen = nullptr;
  engine::Sprite* go_button = nullptr;

  // Per-colour state, indexed by colour 1..5 (entry 0 unused).
  int32_t colour_index = 0;
  int32_t slot_count = 0;
  std::array<int32_t, kColours + 1> draw_count{};
  std::array<int32_t, kColours + 1> balloon_tag{};
  std::array<int32_t, kColours + 1> placed_count{};
  std::array<int32_t, kColours + 1> popped_count{};
  std::array<int32_t, kColours + 1> number_tag{};
  int32_t voice_number = 0;
  int32_t burst_total = 0;
  std::array<int32_t, kColours + 1> colour_done{};
  std::array<engine::Sprite*, kColours + 1> balloon_of_colour{};
  engine::Sprite* number_sprite = nullptr;
  engine::Node* score_particle = nullptr;
  engine::Node* go_particle = nullptr;

 private:
  void pressGo();
  void burst(engine::Sprite* balloon, int c);
  void addGoParticle();
  engine::Vec2 touch_point;
};
