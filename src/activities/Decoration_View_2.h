// The second stage of the house decoration: the roof and two stands dragged into place, then a
// panel that offers colours, patterns, garlands and stickers, and the baby who walks in to see.
#pragma once
#include <array>

#include "engine/core/geometry.h"
#include "src/screens/scene_skeleton.h"

namespace engine {
class Sprite;
class SkeletonNode;
}  // namespace engine

class Decoration_View_2 final : public GameScreen {
 public:
  static constexpr const char* kClassName = "Decoration_View_2";
  Decoration_View_2() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  static Decoration_View_2* create();
  bool init() override;

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;
  // A taken-away touch places nothing: what was carried goes home.
  void onTouchCancelled(engine::Touch* touch) override;

  void Pointer_movement(float dt);
  void Sound(float dt);
  // One step further: roof, stand 1, stand 2, the four kinds of choices, the end.
  void Panel_come(float dt);
  void Panel_sound(float dt);
  void Character_Come(float dt);
  void Change_animation(float dt);
  void Touch_true(float dt);

  // Each node is named after its field; arrays as "stands_1", "colour_tiles_5". Entry 0 of the
  // arrays stays empty so that the numbers match the slots and stands.
  engine::Sprite* next_button = nullptr;
  engine::Sprite* background = nullptr;
  std::array<engine::Sprite*, 3> stand_places{};
  engine::Sprite* house = nullptr;
  engine::Sprite* roof_shadow = nullptr;
  engine::Sprite* roof = nullptr;
  std::array<engine::Sprite*, 3> stands{};
  engine::Sprite* colour_layer = nullptr;
  engine::Sprite* pattern_layer = nullptr;
  engine::Sprite* sticker_layer = nullptr;
  engine::Sprite* garland_layer = nullptr;
  engine::Sprite* bottom_panel = nullptr;
  std::array<engine::Sprite*, 6> colour_tiles{};
  std::array<engine::Sprite*, 6> pattern_tiles{};
  std::array<engine::Sprite*, 6> sticker_tiles{};
  std::array<engine::Sprite*, 6> garland_tiles{};
  engine::Sprite* select_icon = nullptr;
  engine::SkeletonNode* title_character = nullptr;
  engine::SkeletonNode* baby = nullptr;
  engine::Sprite* home_button = nullptr;
  engine::Sprite* more_games_button = nullptr;
  engine::Sprite* hint_arrow = nullptr;

  int panel_step = 0;
  engine::Vec2 home_position;
  engine::Vec2 hint_from, hint_to;
  float hint_step_time = 0;

 // One kind of choice on the panel (colours, patterns, garlands, stickers).
  struct KindRow;

 private:
  void buildObjects();
  void scheduleNamed(void (Decoration_View_2::*method)(float), const char* key, float delay);
  void pauseListeners(float resumeAfter);
  void tilesUp(std::array<engine::Sprite*, 6> Decoration_View_2::*tiles, float firstDelay);
  void tilesDown(std::array<engine::Sprite*, 6> Decoration_View_2::*tiles);
  void nextKind(std::array<engine::Sprite*, 6> Decoration_View_2::*down,
                std::array<engine::Sprite*, 6> Decoration_View_2::*up);
  void celebrate();
  void tapSelectIcon();
  void pickUp(engine::Sprite* item);
  void choose(const KindRow& kind, int slot);
  void dropRoof();
  void dropStand(int n);
  void hideArrow();
};
