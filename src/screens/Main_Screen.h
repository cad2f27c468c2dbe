// The title screen: the title spins in, the character idles, the play button rolls in from the
// left; play leads to the activity hub.
#pragma once
#include "src/screens/scene_skeleton.h"

namespace engine {
class SkeletonNode;
class Sprite;
}  // namespace engine

class Main_Screen : public GameScreen {
 public:
  static constexpr const char* kClassName = "Main_Screen";
  Main_Screen() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  bool init() override;

  void Animation_Method(float dt);
  bool onTouchBegan(engine::Touch* touch) override;
  void Redirect(float dt);

  engine::Sprite* background = nullptr;
  engine::Sprite* title_sprite = nullptr;
  engine::Node* music_notes = nullptr;
  engine::SkeletonNode* title_character = nullptr;
  engine::Sprite* ground_strip = nullptr;
  engine::Sprite* more_games_button = nullptr;
  // Opacity 255 until tapped, 254 after: the mark that play was already taken.
  engine::Sprite* play_button = nullptr;
  engine::Sprite* video_sponsor_button = nullptr;
  engine::Node* sparkles = nullptr;
};
