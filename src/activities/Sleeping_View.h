// The bedtime activity: the baby lies in bed and the child comforts it with five items offered
// one after another from a panel (pacifier, toy radio, rattle, book, teddy); each item plays
// its own scene, and after the teddy the room goes dark and the celebration leads on.
#pragma once
#include <array>
#include <cstdint>

#include "engine/core/geometry.h"
#include "src/screens/scene_skeleton.h"

namespace engine {
class Sprite;
class SkeletonNode;
class ParticleSystem;
}  // namespace engine

class Sleeping_View final : public GameScreen {
 public:
  static constexpr const char* kClassName = "Sleeping_View";
  // The layer's tag, kept for whatever looks the bedtime screen up in the running scene.
  static constexpr int kLayerTag = 1100;
  static constexpr int kItems = 5;

  // A button's opacity is its step marker.
  static constexpr uint8_t kButtonDim = 150;      // not yet offered, or already used
  static constexpr uint8_t kButtonLit = 255;      // the one to use now
  static constexpr uint8_t kButtonInScene = 254;  // used, its scene playing

  Sleeping_View() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  static Sleeping_View* create();
  bool init() override;

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;

  void Tool_come(float dt);
  void Pointer_movement(float dt);
  void Check_Mood(float dt);
  void Change_Animation(float dt);
  void Sound(float dt);

  // The scene's nodes, each named after its field ("tool_buttons_3" for tool_buttons[3]) so
  // that tests and scripts can find it. The item arrays are indexed 1..5; entry 0 stays empty.
  engine::Sprite* background = nullptr;
  engine::Sprite* home_button = nullptr;
  engine::Sprite* more_games_button = nullptr;
  engine::Sprite* next_button = nullptr;
  engine::SkeletonNode* baby = nullptr;
  std::array<engine::SkeletonNode*, kItems + 1> tool_skeleton{};
  engine::Sprite* foreground = nullptr;
  std::array<engine::Sprite*, kItems + 1> tool_buttons{};
  std::array<engine::Sprite*, kItems + 1> tool_images{};
  engine::Sprite* hint_arrow = nullptr;
  engine::Sprite* night_screen = nullptr;
  // The latest of each; earlier ones stay on screen.
  engine::ParticleSystem* success_effect = nullptr;
  engine::ParticleSystem* sleep_effect = nullptr;
  engine::ParticleSystem* cue_effect = nullptr;

  std::array<engine::Vec2, kItems + 1> button_targets{};

  int32_t step = 0;
  int32_t selected_tool = 0;
  std::array<int32_t, kItems + 1> tool_used{};
  engine::Vec2 tool_home;
  engine::Vec2 hint_from, hint_to;
  float hint_step_time = 0;
  int32_t mood_seconds = 0;
  bool sad_flag = false;

 private:
  void buildObjects();
  void flyButtonsIn();
  void scheduleMoodCheck();
  void scheduleHint(float delay);

  // The touch-began rules, in the order they are tested.
  void pickItem(int n, engine::Vec2 p);
  void touchHome(engine::Vec2 p);
  void touchMoreGames(engine::Vec2 p);
  void touchNext(engine::Vec2 p);

  // The item reaches the baby: its scene starts.
  void giveItem(int n);
  engine::ParticleSystem* addEffect(const char* name, const char* file, engine::Vec2 design);
};
