// Assembling vehicles: four vehicles drive in one after another and fall apart, and the child
// drags every part back onto its shadow; a whole vehicle drives off and the next one comes.
#pragma once
#include <array>

#include "engine/core/geometry.h"
#include "src/screens/scene_skeleton.h"
#include "src/games/ShadowMatching_tables.h"

namespace engine {
class Sprite;
class SkeletonNode;
}  // namespace engine

class ShadowMatching final : public GameScreen {
 public:
  static constexpr const char* kClassName = "ShadowMatching";
  // The layer's tag, kept for whatever looks the game up in the running scene.
  static constexpr int kLayerTag = 1000;

  ShadowMatching();
  static engine::Scene* createScene();
  static ShadowMatching* create();
  bool init() override;

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;

  void split_parts();
  void check_car(float dt);
  void rendomsound();
  void next_view(float dt);
  void get_touch(float dt);
  void level_screen(float dt);

  // The scene's nodes, each named after its field (with its vehicle and part number) so that
  // tests and scripts can find it: "vehicle_skeletons_2", "shadows_1_3", "parts_4_8".
  engine::Sprite* background = nullptr;
  std::array<engine::SkeletonNode*, shadow::kVehicleCount> vehicle_skeletons{};
  std::array<engine::Sprite*, shadow::kVehicleCount> vehicle_bodies{};
  std::array<std::array<engine::Sprite*, shadow::kMaxParts>, shadow::kVehicleCount> shadows{};
  std::array<std::array<engine::Sprite*, shadow::kMaxParts>, shadow::kVehicleCount> parts{};
  engine::Sprite* help_screen = nullptr;
  engine::Sprite* go_button = nullptr;
  engine::Sprite* home_button = nullptr;
  engine::Sprite* more_games_button = nullptr;
  engine::Sprite* next_button = nullptr;
  engine::Sprite* hint_arrow = nullptr;

  int vehicle_stage = 0;
  int selected_part = 0;
  bool dragging = false;
  bool parts_locked = true;

  // The window against the design space, taken when the screen is made.
  float SX = 1, SY = 1;

 private:
  engine::Vec2 at(engine::Vec2 design) const { return {SX * design.x, SY * design.y}; }
  const shadow::VehicleRow& row(int v) const { return shadow::kVehicles[v - 1]; }
  bool inPlay() const { return vehicle_stage >= 1 && vehicle_stage <= int(shadow::kVehicleCount); }
  bool touched(const engine::Node* node) const;
  engine::Sprite* sprite(const char* name, const char* file, engine::Vec2 design, int z);

  void buildVehicles();
  void buildButtons();
  void playIntro();
  void startGame();
  void leave(int v);
  void celebrate();
  void addBurst(const char* file, engine::Vec2 design, float duration);

  // The touch rules after the buttons (picking) and the answers to a drag.
  void pickPart();
  void placePart(int v, int i);

  engine::Vec2 touch_point;
  // Set by the first tap on the next button: a second tap must not send the vehicle off twice
  // or open two new games.
  bool leaving_ = false;
};
