// The first stage of the house decoration: two paper pages dragged onto their outlines, then a
// tape roll carried to the start of its strip, which unrolls by itself; next opens stage two.
#pragma once
#include <array>

#include "engine/core/geometry.h"
#include "src/screens/scene_skeleton.h"

namespace engine {
class Sprite;
class ProgressTimer;
}  // namespace engine

class Decoration_View final : public GameScreen {
 public:
  static constexpr const char* kClassName = "Decoration_View";
  Decoration_View() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  static Decoration_View* create();
  bool init() override;

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  // A taken-away touch places nothing: what was carried goes home.
  void onTouchCancelled(engine::Touch* touch) override;

  // Starts the hint arrow bobbing between hint_from and hint_to.
  void Pointer_movement(float dt);
  // One random praise voice.
  void Sound(float dt);

  // Each node is named after its field; arrays as "pages_1", "pages_2". Entry 0 of the arrays
  // stays empty so that the numbers match page_index.
  engine::Sprite* next_button = nullptr;
  engine::Sprite* background = nullptr;
  std::array<engine::Sprite*, 3> page_shadows{};
  std::array<engine::Sprite*, 3> pages{};
  engine::Sprite* page_button = nullptr;
  engine::Sprite* page_hint = nullptr;
  engine::ProgressTimer* tape_bar = nullptr;
  engine::Sprite* roll_button = nullptr;
  engine::Sprite* tape_roll = nullptr;
  engine::Sprite* home_button = nullptr;
  engine::Sprite* more_games_button = nullptr;
  engine::Sprite* hint_arrow = nullptr;

  int page_index = 0;      // the page to lay next: 1, 2, then 3 once both lie
  bool page_dragging = false;
  int tape_state = 0;      // 0 roll on its button, 1 carried, 2 tape fixed
  engine::Vec2 hint_from, hint_to;
  float hint_step_time = 0;

 private:
  void buildObjects();
  void schedulePointer(float delay);
  void pickPage(engine::Vec2 p);
  void pickRoll(engine::Vec2 p);
  void fixTape();
  void dropPage();
  void bothPagesLaid();
};
