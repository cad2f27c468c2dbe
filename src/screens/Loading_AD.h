// The interstitial screen between two activities of a chain: it asks for an interstitial
// advert, fills a bar in about ten seconds and then opens the activity named by level_count.
#pragma once
#include "src/screens/scene_skeleton.h"

namespace engine {
class Label;
class ProgressTimer;
class Sprite;
}  // namespace engine

class Loading_AD : public GameScreen {
 public:
  static constexpr const char* kClassName = "Loading_AD";
  Loading_AD() : GameScreen(kClassName) {}
  static engine::Scene* createScene();
  static Loading_AD* create();
  bool init() override;

  void progressbar_fill_start(float dt);
  void progress_done(float dt);
  bool onTouchBegan(engine::Touch* touch) override;

  engine::Sprite* icon_frame = nullptr;
  engine::Sprite* background = nullptr;
  engine::Sprite* banner_art = nullptr;
  engine::ProgressTimer* progress_bar = nullptr;
  engine::Sprite* more_games_button = nullptr;
  engine::Label* percent_label = nullptr;
  engine::Label* loading_label = nullptr;
  engine::Sprite* video_sponsor_button = nullptr;
};
