// Balloon game two: balloons of six colours rise across the sky one every 0.6 s; each burst
// scores a point, and after a 60-second countdown confetti ends the round.
#pragma once
#include <array>
#include <cstdint>
#include <unordered_set>

#include "engine/core/geometry.h"
#include "src/screens/scene_skeleton.h"

namespace engine {
class Label;
class Node;
class SkeletonNode;
class Sprite;
}  // namespace engine

class Game_View_2 final : public GameScreen {
 public:
  static constexpr const char* kClassName = "Game_View_2";
  static constexpr int kLayerTag = 700;
  static constexpr int kColours = 6;
  static constexpr int kPopPositions = 3000;

  Game_View_2() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;

  void sound_pop(float dt);
  void start_method(float dt);
  void Random_obj(float dt);
  void count_time_method(float dt);
  void random_gift_come1(float dt);
  void score_count(float dt);
  void appreciate_sound(float dt);

  // Nodes, each named after its field ("clouds_2"; balloons "balloon_<colour>_<k>").
  engine::Sprite* background = nullptr;
  std::array<engine::Sprite*, 4> clouds{};  // [1..3]
  engine::SkeletonNode* sun = nullptr;
  engine::Sprite* timer_board = nullptr;
  engine::Sprite* score_board = nullptr;
  engine::Label* score_label = nullptr;
  engine::Label* timer_label = nullptr;
  engine::Sprite* help_screen = nullptr;
  engine::Sprite* go_button = nullptr;
  engine::Sprite* more_games_button = nullptr;
  engine::Sprite* home_button = nullptr;

  // Indexed by colour 1..6 (entry 0 unused).
  int32_t spawn_colour = 0;
  std::array<engine::Sprite*, kColours + 1> latest_balloon{};
  std::array<int32_t, kColours + 1> last_tag{};
  int32_t time_left = 0;
  int32_t score = 0;
  int32_t pop_count = 0;
  std::array<engine::Vec2, kPopPositions> pop_positions{};
  engine::Node* gift_particle = nullptr;
  engine::Node* final_confetti = nullptr;

 private:
  void pressGo();
  void addGoParticle();
  void burst(engine::Sprite* balloon, int c);
  // The reward effect where a balloon burst, then the point it earns.
  void giftAt(engine::Vec2 where);
  engine::Vec2 touch_point;
  // Balloons playing their burst frames: still on the spot, but already burst.
  std::unordered_set<const engine::Node*> bursting_;
};
