// The activity hub: six frames around the baby on the moon, one per activity, and shooting stars
// every four seconds. A frame tap plays that activity's preview and opens it a second later.
#pragma once
#include <array>

#include "src/screens/scene_skeleton.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

class Level_Screen : public GameScreen {
 public:
  static constexpr const char* kClassName = "Level_Screen";
  // Hub numbers run 1..6; entry 0 of the per-activity arrays stays empty.
  static constexpr int kActivities = 6;

  Level_Screen() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  void Arc_for_Random(float dt);
  bool onTouchBegan(engine::Touch* touch) override;
  void onKeyReleased(engine::KeyCode key) override;
  void Redirect(float dt);

  engine::Sprite* background = nullptr;
  engine::SkeletonNode* moon_baby = nullptr;
  std::array<engine::Sprite*, kActivities + 1> lock_images{};
  std::array<engine::Sprite*, kActivities + 1> activity_frames{};
  std::array<engine::SkeletonNode*, kActivities + 1> activity_previews{};
  engine::SkeletonNode* shooting_star = nullptr;
  engine::Node* sparkles = nullptr;
  engine::Sprite* video_sponsor_button = nullptr;
  int busy = 0;
  int chosen_activity = 0;
};
