// The app activity's sponsor pages, reached through static Java calls.
#pragma once
#include "engine/core/scene.h"

// The layer itself is empty: nothing in the game shows it, only its two static calls are used.
class AdSponsor : public engine::Layer {
 public:
  static engine::Scene* createScene();
  static AdSponsor* create();
  bool init() override;

  static void showVideoSponsorAds();
  static void showSponsorAds();
};
