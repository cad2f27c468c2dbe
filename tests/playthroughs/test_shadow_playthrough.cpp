// The shadow-matching game played with real touches only: chosen on the mini-game hub, all four
// vehicles rebuilt part by part, the celebration, and home through the popup to the hub.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/recording_audio.h"
#include "engine/core/scene.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "tests/screens/shadow_play.h"
#include "tests/support/harness.h"

namespace {

using shadow_play::part;
using shadow_play::shadowOf;

class ShadowPlaythrough : public ::testing::Test {
 protected:
  ShadowPlaythrough() {
    resetGlobalsForTest();
    h.director().setSceneChangedCallback([this](engine::Scene* s) { scenes.push_back(s->getName()); });
  }
  ~ShadowPlaythrough() override { resetGlobalsForTest(); }

  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }
  bool visible(const std::string& name) { return h.node(name)->isVisible(); }

  testing_support::Harness h;
  shadow_play::Game game{h};
  std::vector<std::string> scenes;
};

TEST_F(ShadowPlaythrough, FromTheMiniGameHubThroughFourVehiclesAndBack) {
  h.run(createScreen("Sub_Level_Screen"));
  h.advance(2);
  h.tap("game_tiles_4");
  h.advance(1.1);
  ASSERT_EQ(h.sceneName(), "ShadowMatching");
  EXPECT_EQ(Sub_Level_Var, 1);

  game.go();
  ASSERT_TRUE(visible("vehicle_bodies_1"));

  // The pink car: one wheel dropped short of its shadow first, then every part home.
  h.drag(h.centre(part(1, 3)), {450, 300});
  h.advance(0.2);
  EXPECT_TRUE(visible(shadowOf(1, 3)));
  EXPECT_EQ(played("item_back_to_place_2.mp3"), 1u);
  game.placeAll(1);
  for (int i = 1; i <= 4; ++i) EXPECT_FALSE(visible(shadowOf(1, i))) << i;
  // Whole again: the car shows, the praise and the sparkle answer, and it drives off.
  EXPECT_TRUE(visible("vehicle_skeletons_1"));
  EXPECT_FALSE(visible("vehicle_bodies_1"));
  EXPECT_NE(h.node("progressDoneParticles.plist"), nullptr);
  h.advance(shadow_play::kNextUnlocked);
  EXPECT_LT(h.node("vehicle_skeletons_1")->getPositionX(), 0);

  // The red car has arrived and fallen apart; its parts go home the same way.
  ASSERT_TRUE(visible("vehicle_bodies_2"));
  EXPECT_FALSE(visible("vehicle_skeletons_2"));
  game.placeAll(2);
  h.advance(shadow_play::kNextUnlocked);
  game.placeAll(3);
  h.advance(shadow_play::kNextUnlocked);
  ASSERT_TRUE(visible("vehicle_bodies_4"));
  game.placeAll(4);

  // The orange truck stays, and the celebration plays.
  EXPECT_TRUE(visible("vehicle_skeletons_4"));
  EXPECT_NE(h.node("star_final_one.plist"), nullptr);
  EXPECT_EQ(played("cheer.mp3"), 1u);
  size_t praise = 0;
  for (const char* voice : shadow::kPraise) praise += played(voice);
  EXPECT_EQ(praise, 4u);
  EXPECT_EQ(played("tools_picked.mp3"), 1u + 4 + 4 + 6 + 8);
  EXPECT_EQ(played("metal-iron-iron.mp3"), 4u + 4 + 6 + 8);

  h.advance(5);
  EXPECT_EQ(h.sceneName(), "ShadowMatching");
  h.tap("home_button");
  h.tap("yes_button");
  h.advance(0.1);
  EXPECT_EQ(h.sceneName(), "Sub_Level_Screen");
  const std::vector<std::string> road = {"Sub_Level_Screen", "ShadowMatching", "Sub_Level_Screen"};
  EXPECT_EQ(scenes, road);
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

}  // namespace
