// Bedtime played with real touches only: chosen on the hub, the five comfort items with their
// scenes, the celebration, and on through the interstitial screen to the cookie-jar story.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backends/headless/recording_audio.h"
#include "engine/core/scene.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "tests/screens/bedtime_play.h"
#include "tests/support/harness.h"

namespace {

using bedtime_play::button;
using bedtime_play::opacity;

class BedtimePlaythrough : public ::testing::Test {
 protected:
  BedtimePlaythrough() {
    resetGlobalsForTest();
    h.director().setSceneChangedCallback([this](engine::Scene* s) { scenes.push_back(s->getName()); });
  }
  ~BedtimePlaythrough() override { resetGlobalsForTest(); }

  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }

  testing_support::Harness h;
  bedtime_play::Bedtime bedtime{h};
  std::vector<std::string> scenes;
};

TEST_F(BedtimePlaythrough, FromTheHubThroughFiveItemsToTheCookieJar) {
  h.run(createScreen("Level_Screen"));
  h.tap("activity_frames_5");
  h.advance(1.1);
  ASSERT_EQ(h.sceneName(), "Sleeping_View");
  EXPECT_EQ(level_count, 6);
  EXPECT_TRUE(h.store().getBool("level6"));

  h.advance(bedtime_play::kFirstLit + 0.1);
  ASSERT_EQ(opacity(h, button(1)), 255);
  const char* music[] = {"", "pacifiers.mp3", "toy_radio.mp3", "toy-rattle.mp3", "abc.mp3", "radio_lullaby.mp3"};
  for (int n = 1; n <= 5; ++n) {
    bedtime.give(n);
    EXPECT_EQ(opacity(h, button(n)), 254) << n;
    EXPECT_TRUE(h.node("tool_skeleton_" + std::to_string(n))->isVisible()) << n;
    EXPECT_EQ(h.audio().musicFile(), music[n]) << n;
    EXPECT_EQ(h.node("night_screen")->isVisible(), n == 5) << n;
    bedtime.waitScene(n);
    EXPECT_EQ(opacity(h, button(n)), 150) << n;
    if (n < 5) EXPECT_EQ(opacity(h, button(n + 1)), 255) << n;
  }

  // The celebration: the room is light again, the win sound, confetti and the next button.
  EXPECT_FALSE(h.node("night_screen")->isVisible());
  EXPECT_TRUE(h.node("baby")->isVisible());
  EXPECT_EQ(played("win.mp3"), 1u);
  EXPECT_EQ(played("particle.mp3"), 5u);
  size_t praise = 0;
  for (const char* voice :
       {"excellent.mp3", "you_have_got_skills.mp3", "you_are_very_telented.mp3", "great.mp3", "perfect.mp3"})
    praise += played(voice);
  EXPECT_EQ(praise, 5u) << "one voice for each item";
  EXPECT_EQ(played("crying_baby.mp3"), 0u) << "the child never hesitated long enough";
  h.advance(0.6);
  EXPECT_NEAR(h.node("next_button")->getPositionX(), 75, 0.01);

  h.tap("next_button");
  ASSERT_EQ(h.sceneName(), "Loading_AD");
  EXPECT_EQ(level_count, 6);
  h.advance(11.8);
  EXPECT_EQ(h.sceneName(), "Loading_AD");
  h.advance(0.5);
  EXPECT_EQ(h.sceneName(), "Cookies_View");

  const std::vector<std::string> road = {"Level_Screen", "Sleeping_View", "Loading_AD", "Cookies_View"};
  EXPECT_TRUE(std::search(scenes.begin(), scenes.end(), road.begin(), road.end()) != scenes.end());
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

}  // namespace
