// The whole feeding activity played with real touches only: chosen on the hub, all five foods
// prepared and fed (every thrown one cleaned up), each ending in confetti, then on through the
// interstitial screen to bedtime.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backends/headless/recording_audio.h"
#include "engine/core/scene.h"
#include "engine/nodes/skeleton.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "src/screens/scene_skeleton.h"
#include "tests/screens/feeding_play.h"
#include "tests/support/harness.h"

namespace {

using feeding_play::opacity;
using feeding_play::visible;

class FeedingPlaythrough : public ::testing::Test {
 protected:
  FeedingPlaythrough() {
    resetGlobalsForTest();
    h.director().setSceneChangedCallback([this](engine::Scene* s) { scenes.push_back(s->getName()); });
  }
  ~FeedingPlaythrough() override { resetGlobalsForTest(); }

  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }
  int confetti() {
    int n = 0;
    for (engine::Node* c : runningScreen()->getChildren()) n += c->getName() == "confetti";
    return n;
  }
  // The food is back on the panel, nothing is in progress and the table is clean.
  void expectIdle(const char* thumb) {
    EXPECT_EQ(opacity(h, thumb), 255) << thumb;
    EXPECT_FALSE(visible(h, "dirt")) << thumb;
    EXPECT_EQ(h.node(thumb)->getScaleX(), 1.0f) << thumb;
  }

  testing_support::Harness h;
  feeding_play::Feeding feed{h};
  std::vector<std::string> scenes;
};

TEST_F(FeedingPlaythrough, FromTheHubThroughFiveFoodsToBedtime) {
  h.run(createScreen("Level_Screen"));
  h.tap("activity_frames_4");
  h.advance(1.1);
  ASSERT_EQ(h.sceneName(), "EatingScene");
  EXPECT_EQ(level_count, 5);
  EXPECT_TRUE(h.store().getBool("level5"));

  int thrown = 0;
  feed.feedMilk();
  EXPECT_EQ(opacity(h, "milk_bottle"), 253);
  EXPECT_EQ(h.node("milk_maker")->getScaleX(), 0);
  thrown += feed.finishReaction();
  expectIdle("milk_thumb");
  EXPECT_EQ(confetti(), 1);

  feed.feedBanana();
  EXPECT_EQ(opacity(h, "banana_bite"), 253);
  thrown += feed.finishReaction();
  expectIdle("banana_thumb");

  feed.feedApple();
  EXPECT_EQ(opacity(h, "apple"), 253);
  thrown += feed.finishReaction();
  expectIdle("apple_thumb");

  feed.serveIceCream(3);
  EXPECT_TRUE(visible(h, "ice_cream"));
  thrown += feed.finishReaction();
  expectIdle("ice_cream_thumb");

  feed.feedCornflakes();
  EXPECT_EQ(opacity(h, "corn_spoon"), 253);
  thrown += feed.finishReaction();
  expectIdle("cornflakes_thumb");

  // A drawn reaction is always followed by the other one, so five foods bring at least two of
  // each; every food ended in confetti and a laugh.
  EXPECT_GE(thrown, 2);
  EXPECT_LE(thrown, 3);
  EXPECT_EQ(played("breakglass123.mp3"), size_t(thrown));
  EXPECT_EQ(confetti(), 5);
  EXPECT_EQ(played("kidslaughfinal.mp3"), size_t(10 + 5 - thrown))
      << "each thumb tap on the idle baby, each reset, and the end of each meal";
  EXPECT_EQ(played("coloring_selected.mp3"), 6u) << "five resets and the ice-cream scoop";
  EXPECT_EQ(dynamic_cast<engine::SkeletonNode*>(h.node("baby"))->currentAnimation(0), "Normal");

  h.tap("next_button");
  ASSERT_EQ(h.sceneName(), "Loading_AD");
  EXPECT_EQ(level_count, 5);
  h.advance(11.8);
  EXPECT_EQ(h.sceneName(), "Loading_AD");
  h.advance(0.5);
  EXPECT_EQ(h.sceneName(), "Sleeping_View");

  const std::vector<std::string> road = {"Level_Screen", "EatingScene", "Loading_AD", "Sleeping_View"};
  EXPECT_TRUE(std::search(scenes.begin(), scenes.end(), road.begin(), road.end()) != scenes.end());
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

}  // namespace
