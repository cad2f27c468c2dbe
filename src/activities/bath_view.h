// The bath activity: a baby walks into the bathroom and the child bathes it in fifteen steps,
// each a touch or a drag whose progress lives in the opacity of the objects taking part.
#pragma once
#include <array>
#include <cstdint>

#include "engine/core/geometry.h"
#include "src/screens/scene_skeleton.h"

namespace engine {
class Sprite;
class SkeletonNode;
class ParticleSystem;
class ProgressTimer;
class Action;
}  // namespace engine

namespace bath {
struct ToolRow;
struct HintPath;
}  // namespace bath

class bath_view final : public GameScreen {
 public:
  static constexpr const char* kClassName = "bath_view";
  // The layer's tag, kept for whatever looks the bath up in the running scene.
  static constexpr int kLayerTag = 200;

  bath_view() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  static bath_view* create();
  bool init() override;

  bool onTouchBegan(engine::Touch* touch) override;
  void onTouchMoved(engine::Touch* touch) override;
  void onTouchEnded(engine::Touch* touch) override;

  void Pointer_movement(float dt);
  void hi_ani(float dt);
  void look_ani(float dt);
  void change_animation(float dt);
  void stand_ani(float dt);
  void cry_animation(float dt);
  void random_sound_bathview();
  void end_particle();
  void mop_animation();

  // The scene's nodes, each named after its field so that tests and scripts can find it.
  engine::Sprite* background = nullptr;
  engine::Sprite* tub_back = nullptr;
  engine::SkeletonNode* tub_baby = nullptr;
  engine::Sprite* tub_water = nullptr;
  engine::ParticleSystem* tub_foam = nullptr;
  engine::Sprite* bubble_layer = nullptr;
  engine::ParticleSystem* tap_splash = nullptr;
  engine::Sprite* tub_front = nullptr;
  engine::ParticleSystem* sponge_foam = nullptr;
  engine::SkeletonNode* baby = nullptr;
  engine::Sprite* water_stream = nullptr;
  engine::Sprite* tap_pipe = nullptr;
  engine::Sprite* tap_handle = nullptr;
  engine::Sprite* puddle_1 = nullptr;
  engine::Sprite* puddle_2 = nullptr;
  engine::Sprite* mop_thumb = nullptr;
  engine::Sprite* mop_tool = nullptr;
  engine::Sprite* progress_frame = nullptr;
  engine::ProgressTimer* progress_bar = nullptr;
  engine::Sprite* gel_thumb = nullptr;
  engine::Sprite* gel_tool = nullptr;
  engine::Sprite* gel_drop = nullptr;
  engine::Sprite* soap_thumb = nullptr;
  engine::Sprite* soap_foam = nullptr;
  engine::Sprite* soap_tool = nullptr;
  engine::Sprite* shampoo_thumb = nullptr;
  engine::Sprite* sponge = nullptr;
  engine::Sprite* shampoo_tool = nullptr;
  engine::Sprite* shampoo_drop = nullptr;
  engine::Sprite* goggles_thumb = nullptr;
  engine::Sprite* water_drops = nullptr;
  engine::Sprite* baby_goggles = nullptr;
  engine::ParticleSystem* shower_spray = nullptr;
  engine::Sprite* shower = nullptr;
  engine::Sprite* towel_thumb = nullptr;
  engine::Sprite* towel_tool = nullptr;
  engine::Sprite* more_games_button = nullptr;
  engine::Sprite* home_button = nullptr;
  engine::Sprite* next_button = nullptr;
  std::array<engine::Sprite*, 3> face_markers{};
  engine::Sprite* hint_arrow = nullptr;

  engine::Size window_size;
  engine::Vec2 hint_from, hint_to;
  engine::Vec2 touch_point;
  int32_t mop_anim_started[2] = {0, 0};
  uint32_t mop_sound_id = 0;
  uint32_t rub_sound_id = 0;
  uint32_t towel_sound_id = 0;

 private:
  void buildScene();
  void buildTools();
  void buildButtonsAndHint();

  // Touch inside the node's bounding box (a box at scale 0 holds no point).
  bool touched(const engine::Node* node) const;
  bool overlaps(const engine::Node* a, const engine::Node* b) const;

  // Stops the hint's bobbing (and hides it when asked), then brings it back at `path` after
  // `delay` seconds.
  void moveHint(const bath::HintPath& path, float delay, bool hide);
  void scheduleNamed(void (bath_view::*method)(float), const char* key, float delay);
  // A looped rubbing sound, started paused so that only strokes that hit are heard.
  uint32_t startRubbingSound(const char* file);
  void progressBy(float k);
  float progress() const;
  // The progress bar and its frame slide to the panel's edge (or away) after `delay`.
  void slideProgressIn(float delay);
  void slideProgressOut(float delay, float x, bool empty);
  void addSparkle(const engine::Sprite* puddle);

  // The touch-began rules, in the order they are tested.
  void touchHome();
  void touchNext();
  void touchMoreGames();
  void calmBaby();
  void turnOnTap();
  void putBabyInTub();
  void pickUp(const bath::ToolRow& tool);
  void firstRinse();
  void secondRinse();
  void thirdRinse();
  // What every rinse does: the shower sprays for 3 s and goes back up.
  void sprayShower(const bath::HintPath& next, float hintDelay);
  void takeBabyOut();
  void takeGogglesOff();

  // The touch-moved rules: each acts only while its tool is in use.
  void mopPuddle(int index);
  void pourGel();
  void rubSoap();
  void pourShampoo();
  void scrubSponge();
  void fitGoggles();
  void dryWithTowel();

  // The touch-ended rule: a tool still in use goes back to its icon.
  void putBack(const bath::ToolRow& tool);
};
