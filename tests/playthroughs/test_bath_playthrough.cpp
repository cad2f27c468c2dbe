// The whole bath played with real touches only: chosen on the hub, its fifteen steps, the
// celebration, and on through the interstitial screen to the first decoration stage.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backends/headless/recording_audio.h"
#include "engine/core/scene.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "tests/screens/bath_play.h"
#include "tests/support/harness.h"

namespace {

using bath_play::opacity;

class BathPlaythrough : public ::testing::Test {
 protected:
  BathPlaythrough() {
    resetGlobalsForTest();
    h.director().setSceneChangedCallback([this](engine::Scene* s) { scenes.push_back(s->getName()); });
  }
  ~BathPlaythrough() override { resetGlobalsForTest(); }

  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }

  testing_support::Harness h;
  bath_play::Bath bath{h};
  std::vector<std::string> scenes;
};

TEST_F(BathPlaythrough, FromTheHubThroughFifteenStepsToTheDecoration) {
  h.run(createScreen("Level_Screen"));
  h.tap("activity_frames_1");
  h.advance(1.1);
  ASSERT_EQ(h.sceneName(), "bath_view");
  EXPECT_EQ(level_count, 2);

  bath.turnOnTap();
  EXPECT_EQ(opacity(h, "tap_handle"), 254);
  EXPECT_EQ(opacity(h, "baby"), 255);

  bath.babyIntoTub();
  EXPECT_EQ(opacity(h, "baby"), 245);
  EXPECT_TRUE(h.node("tub_baby")->isVisible());
  EXPECT_TRUE(h.node("puddle_1")->isVisible() && h.node("puddle_2")->isVisible());
  EXPECT_EQ(opacity(h, "mop_thumb"), 255);

  bath.mopPuddle("puddle_1");
  EXPECT_EQ(opacity(h, "puddle_1"), 0);
  EXPECT_EQ(opacity(h, "mop_thumb"), 253);
  h.advance(0.2);
  bath.mopPuddle("puddle_2");
  EXPECT_EQ(opacity(h, "puddle_2"), 0);
  EXPECT_EQ(opacity(h, "mop_thumb"), 251);
  h.advance(2.2);
  EXPECT_EQ(opacity(h, "gel_thumb"), 255);

  bath.pourGel();
  EXPECT_EQ(opacity(h, "gel_thumb"), 253);
  EXPECT_EQ(opacity(h, "shower"), 255);
  EXPECT_EQ(opacity(h, "bubble_layer"), 255);

  bath.rinse(4.7);
  EXPECT_EQ(opacity(h, "shower"), 254);
  EXPECT_EQ(opacity(h, "soap_thumb"), 255);

  bath.soap();
  EXPECT_EQ(opacity(h, "soap_thumb"), 253);
  EXPECT_EQ(opacity(h, "soap_foam"), 255);
  h.advance(3.2);
  EXPECT_EQ(opacity(h, "shower"), 253);

  bath.rinse(4.2);
  EXPECT_EQ(opacity(h, "shower"), 252);
  EXPECT_EQ(opacity(h, "shampoo_thumb"), 255);

  bath.shampoo();
  EXPECT_EQ(opacity(h, "shampoo_thumb"), 253);
  EXPECT_EQ(opacity(h, "sponge"), 255);

  bath.scrub();
  EXPECT_EQ(opacity(h, "sponge"), 253);
  EXPECT_EQ(opacity(h, "goggles_thumb"), 255);

  bath.goggles();
  h.advance(3.2);
  EXPECT_EQ(opacity(h, "goggles_thumb"), 253);
  EXPECT_TRUE(h.node("baby_goggles")->isVisible());
  EXPECT_FALSE(h.node("tub_baby")->isVisible());
  EXPECT_EQ(opacity(h, "shower"), 251);

  bath.rinse(4.2);
  EXPECT_EQ(opacity(h, "shower"), 250);
  EXPECT_EQ(opacity(h, "baby"), 254);

  bath.babyOut();
  EXPECT_EQ(opacity(h, "baby"), 252);
  EXPECT_EQ(opacity(h, "towel_thumb"), 255);

  bath.towel();
  EXPECT_EQ(opacity(h, "towel_thumb"), 253);
  EXPECT_EQ(opacity(h, "water_drops"), 0);
  h.advance(1.2);
  EXPECT_EQ(opacity(h, "face_markers_2"), 255);

  // The celebration.
  bath.gogglesOff();
  EXPECT_EQ(opacity(h, "towel_thumb"), 252);
  ASSERT_NE(h.node("confetti"), nullptr);
  EXPECT_EQ(played("Claping.mp3"), 1u);
  EXPECT_EQ(played("cheer.mp3"), 1u);
  h.advance(0.5);
  EXPECT_NEAR(h.node("next_button")->getScaleX(), 1.1f, 0.02f);
  h.advance(0.5);
  EXPECT_NEAR(h.node("next_button")->getScaleX(), 1.0f, 0.02f);

  // Each puddle, the soap, the sponge, the goggles and the towel ended in praise.
  size_t praise = 0;
  for (const char* voice : {"wonderful.mp3", "fantastic.mp3", "beautyful.mp3", "awesome.mp3", "amezing.mp3",
                            "perfect.mp3", "welldone.mp3"})
    praise += played(voice);
  EXPECT_EQ(praise, 6u);
  EXPECT_EQ(played("crying_baby.mp3"), 0u);

  h.tap("next_button");
  ASSERT_EQ(h.sceneName(), "Loading_AD");
  EXPECT_EQ(level_count, 2);
  h.advance(11.8);
  EXPECT_EQ(h.sceneName(), "Loading_AD");
  h.advance(0.5);
  EXPECT_EQ(h.sceneName(), "Decoration_View");
  EXPECT_EQ(level_count, 3) << "the decoration names the mini-game hub as what follows it";

  const std::vector<std::string> road = {"bath_view", "Loading_AD", "Decoration_View"};
  EXPECT_TRUE(std::search(scenes.begin(), scenes.end(), road.begin(), road.end()) != scenes.end());
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

}  // namespace
