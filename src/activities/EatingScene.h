// The feeding activity: a baby sits behind a table, the child picks one of five foods from the
// panel, prepares it where it needs it (a milk bottle, an ice-cream cup, a bowl of cornflakes)
// and feeds it; the baby eats it or throws it, and a thrown food leaves a mess to scrub away.
// Every item keeps its progress in its own opacity (255 idle, 254 picked, 253 placed, 252 a
// second step done).
#pragma once
#include <array>
#include <cstdint>

#include "engine/core/geometry.h"
#include "src/screens/scene_skeleton.h"

namespace engine {
class Layer;
class ParticleSystem;
class SkeletonNode;
class Sprite;
}  // namespace engine

namespace feeding {
struct ReturnRow;
}

class EatingScene final : public GameScreen {
 public:
  static constexpr const char* kClassName = "EatingScene";
  // The layer's tag, kept for whatever looks the screen up in the running scene.
  static constexpr int kLayerTag = 500;

  EatingScene() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  static EatingScene* create();
  bool init() override;

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;

  // The shared operations, each driven by one integer code; a code not in its table does nothing.
  void char_animation(int code);
  void Soundcall(int code);
  void particle(int code);
  void handpointer(int code);
  void think(int code);
  void cleanig(int code);
  void resetobject(int code);
  void rendomsound();
  void tastysound();
  void boyHeysound(float dt);
  void boyCrysound(float dt);

  // The scene's nodes, each named after its field. The arrays are named with their index
  // ("hint_hands_0"); the flavour tiles and scoops count from 1 ("flavour_tiles_1"), as the
  // flavours do.
  engine::Sprite* background = nullptr;
  engine::SkeletonNode* baby = nullptr;
  engine::Sprite* food_panel = nullptr;
  engine::Sprite* milk_thumb = nullptr;
  engine::Sprite* banana_thumb = nullptr;
  engine::Sprite* apple_thumb = nullptr;
  engine::Sprite* ice_cream_thumb = nullptr;
  engine::Sprite* cornflakes_thumb = nullptr;
  engine::Sprite* mouth_target = nullptr;
  engine::Sprite* apple = nullptr;
  engine::Sprite* dirt = nullptr;
  engine::Sprite* cleaning_tool = nullptr;
  engine::Sprite* milk_bottle = nullptr;

  engine::Layer* milk_maker = nullptr;
  engine::Sprite* milk_maker_bg = nullptr;
  engine::Layer* bottle_layer = nullptr;
  engine::Sprite* bottle_cap = nullptr;
  engine::Sprite* water_jug = nullptr;
  engine::Sprite* water_jug_pour = nullptr;
  engine::Sprite* milk_powder = nullptr;
  engine::Sprite* spoon_drop = nullptr;
  engine::Sprite* bottle_back = nullptr;
  engine::Sprite* powder_in_bottle = nullptr;
  engine::Sprite* milk_level = nullptr;
  engine::Sprite* bottle_front = nullptr;
  engine::Sprite* cap_on_bottle = nullptr;
  engine::Sprite* powder_spoon = nullptr;
  engine::Sprite* full_powder_spoon = nullptr;

  engine::Sprite* banana_peel = nullptr;
  engine::Sprite* banana_bite = nullptr;

  engine::Sprite* ice_cream = nullptr;
  engine::Layer* cream_maker = nullptr;
  engine::Sprite* cream_maker_bg = nullptr;
  engine::Sprite* empty_cup = nullptr;
  engine::Sprite* cup_hint = nullptr;
  std::array<engine::Sprite*, 4> cream_scoops{};
  std::array<engine::Sprite*, 4> flavour_tiles{};
  engine::Sprite* cream_drop_zone = nullptr;
  engine::Sprite* flavour_drag = nullptr;
  engine::Sprite* done_tick = nullptr;

  engine::Sprite* cornflakes_bowl = nullptr;
  engine::Layer* corn_maker = nullptr;
  engine::Sprite* corn_maker_bg = nullptr;
  engine::Sprite* bowl_in_maker = nullptr;
  engine::Sprite* milk_box = nullptr;
  engine::Sprite* cornflakes_box = nullptr;
  engine::Sprite* empty_corn_spoon = nullptr;
  engine::Sprite* corn_spoon = nullptr;
  engine::Sprite* spoon_product = nullptr;

  std::array<engine::Sprite*, 15> hint_hands{};
  engine::ParticleSystem* jug_particles = nullptr;
  engine::ParticleSystem* cornflakes_particles = nullptr;
  engine::ParticleSystem* milk_box_particles = nullptr;
  engine::Sprite* home_button = nullptr;
  engine::Sprite* next_button = nullptr;
  engine::Sprite* more_games_button = nullptr;

  // 1 while a food is in progress: the panel offers nothing until the reset clears it.
  int32_t busy = 0;
  // 0: the next reaction is drawn; 1: the last draw was a throw; 2: it was eating.
  int32_t mood = 0;
  int32_t apple_served = 0;
  int32_t milk_served = 0;
  int32_t banana_served = 0;
  int32_t ice_cream_served = 0;
  int32_t cornflakes_served = 0;
  // The sponge: 0 not in play, 1 waiting to be picked, 2 held, 3 finished.
  int32_t tool_stage = 0;
  int32_t scrub_count = 0;
  unsigned brush_effect = 0;
  float cream_top_z = 0;
  engine::Vec2 touch_point;

 private:
  void buildScene();
  void buildMilkMaker();
  void buildCreamMaker();
  void buildCornMaker();
  void buildHintsAndButtons();

  bool touched(const engine::Node* node) const;
  static bool overlaps(const engine::Node* a, const engine::Node* b);
  // Picking an item: its sound, the running hint stopped, the item's new code.
  void pick(engine::Sprite* item, const char* sound, uint8_t code);
  // The flavour that decides the cup's colour, throw and mess: the first tile at 253.
  int servedFlavour() const;

  // --- touch began ---
  void touchCornerButtons();
  void chooseFood();
  void pickBanana();
  void pickSponge();
  void pickApple();
  void pickMilkItems();
  void pickFlavour();
  void tapDoneTick();
  void pickCornflakesItems();

  // --- touch moved: each carries its item and tests it against its target ---
  void dragCornSpoon();
  void dragEmptyCornSpoon();
  void dragMilkBox();
  void dragCornflakesBox();
  void dragFlavour();
  void dragBananaBite();
  void dragMilkBottle();
  void dragBottleCap();
  void dragWaterJug();
  void dragFullPowderSpoon();
  void dragPowderSpoon();
  void scrubMess();
  void dragApple();

  // --- touch ended: an item still picked goes home ---
  void sendHome(const feeding::ReturnRow& row);
  void returnFlavour();
  void returnApple();
  void releaseSponge();

  // The served food's answer, eaten or thrown.
  void serve(int code, bool eat, int32_t moodBefore);
  void resetFood(int32_t EatingScene::*served);
};
