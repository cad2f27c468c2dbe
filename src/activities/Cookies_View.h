// The cookie-jar story: the child helps the baby reach the jar on the fridge, step by step,
// and feeds it the cookies that fall out. One integer, story_step, says which step waits; the
// objects carry their sub-states in their opacity.
#pragma once
#include <array>
#include <cstdint>

#include "engine/core/geometry.h"
#include "src/screens/scene_skeleton.h"

namespace engine {
class Action;
class Layer;
class ParticleSystem;
class ProgressTimer;
class SkeletonNode;
class Sprite;
}  // namespace engine

class Cookies_View final : public GameScreen {
 public:
  static constexpr const char* kClassName = "Cookies_View";
  // The layer's tag, kept for whatever looks the story up in the running scene.
  static constexpr int kLayerTag = 300;

  Cookies_View() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;

  // The story driver, once a second: ends a series of presses once the bar is full, and the
  // net step once both nets are cut.
  void Progress_Update(float dt);
  void Stop_sound(float dt);
  void Start_Story(float dt);
  void Trampoline_sound(float dt);
  void Push_Fridge(float dt);
  void Box_Fall(float dt);
  void Popup_sound(float dt);
  void Fall_down(float dt);
  void Jar_Crash(float dt);
  void Baby_Happy(float dt);
  void Eating_sound(float dt);
  void Level_Complete(float dt);

  // The scene's nodes, each named after its field so that tests and scripts can find it.
  engine::Sprite* background = nullptr;
  engine::Sprite* cookie_jar = nullptr;
  engine::Sprite* fridge = nullptr;
  engine::Sprite* thought_bubble = nullptr;
  engine::Sprite* jump_button = nullptr;
  engine::Sprite* hint_arrow = nullptr;
  engine::Sprite* home_button = nullptr;
  engine::Sprite* more_games_button = nullptr;
  engine::Sprite* table_thumb = nullptr;
  engine::Sprite* table_tool = nullptr;
  engine::Sprite* box_thumb = nullptr;
  engine::Sprite* box_tool = nullptr;
  std::array<engine::Sprite*, 4> box_shadows{};  // outlines 1 to 4 at indexes 0 to 3
  engine::Sprite* crushed_baby = nullptr;
  engine::Sprite* crushed_box = nullptr;
  engine::Sprite* broken_box_bottom = nullptr;
  engine::Sprite* broken_box_middle = nullptr;
  engine::Sprite* broken_box_top = nullptr;
  engine::Sprite* trampoline_thumb = nullptr;
  engine::Sprite* trampoline_tool = nullptr;
  engine::SkeletonNode* baby = nullptr;
  engine::SkeletonNode* jumping_baby = nullptr;
  engine::SkeletonNode* trampoline = nullptr;
  engine::Sprite* progress_frame = nullptr;
  engine::ProgressTimer* progress_bar = nullptr;
  engine::Layer* box_zoom = nullptr;
  engine::SkeletonNode* box_face = nullptr;
  engine::Sprite* box_left = nullptr;
  engine::Sprite* box_right = nullptr;
  engine::Sprite* cut_line = nullptr;
  engine::Sprite* scissors = nullptr;
  engine::Layer* net_zoom = nullptr;
  engine::SkeletonNode* net_face = nullptr;
  engine::SkeletonNode* net_happy_face = nullptr;
  engine::Sprite* left_net = nullptr;
  engine::Sprite* right_net = nullptr;
  engine::Sprite* cutter = nullptr;
  std::array<engine::Sprite*, 7> cookies{};
  engine::Layer* jar_zoom = nullptr;
  engine::SkeletonNode* jar_face = nullptr;
  engine::Sprite* jar_glass = nullptr;
  engine::Sprite* hammer = nullptr;
  engine::ParticleSystem* tool_glow = nullptr;
  engine::Sprite* next_button = nullptr;

  int32_t story_step = 0;
  int32_t box_index = 0;
  int32_t crack_stage = 0;
  int32_t trampoline_jumps = 0;
  int32_t cookies_eaten = 0;
  std::array<bool, 7> cookie_eaten{};
  // A released tool slides home still marked as held; until it is there no finger may take it
  // over, or the slide would carry on from wherever the finger left it.
  bool table_returning = false;
  bool trampoline_returning = false;
  bool scissors_returning = false;
  bool cutter_returning = false;

 private:
  void buildScene();
  void buildCloseUps();

  // A scheduled method that may be due more than once at a time gets a key of its own each
  // time, so a second call never replaces the first.
  void later(void (Cookies_View::*method)(float), const char* key, float delay);

  // The recurring action recipes.
  engine::Action* jellyPop() const;
  engine::Action* pulse() const;
  void buttonReturn(bool forever);
  void barReturn();
  void barLeaving();
  void buttonLeaving();
  void arrowPulseAt(engine::Vec2 p, float showAfter);
  void arrowSwipe(engine::Vec2 from, engine::Vec2 to);
  void openCloseUp(engine::Layer* layer);
  void closeCloseUp(engine::Layer* layer, float after);
  void setThought(const char* picture);

  // Touch-began rules.
  bool touched(const engine::Node* node) const;
  void touchButtons();
  bool stepRule();
  void jump(const char* firstSound, float k, float d, float r, bool* carriedOut);
  void walkOver(engine::Node* node, engine::Vec2 to);
  void collapse();
  void openBoxCloseUp();
  void openNetCloseUp();
  void push();
  void strike();
  void jarBreaks(bool hideHammer);
  void cookieRule();

  // Touch-moved rules.
  void throwBrokenBoxes();
  void dragTable();
  void dragBox();
  void dragScissors();
  void cutBox();
  void dragTrampoline();
  void dragCutter();
  void dragHammer();
  bool reaches(const engine::Node* node, engine::Vec2 target) const;

  engine::Vec2 touch_point;
  unsigned later_count_ = 0;
};
