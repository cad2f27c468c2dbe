// The start screen: the reveal's timeline, the buttons that slide in, and play opening the
// title screen once.
#include "engine/nodes/progress_timer.h"
#include "src/screens/lodingscreen.h"
#include "tests/screens/nav_fixture.h"

namespace {

using nav_testing::NavTest;

constexpr engine::Vec2 kPlayInPlace{657, 405};
constexpr engine::Vec2 kMoreInPlace{657, 228};

class StartScreen : public NavTest {
 protected:
  StartScreen() { h.run(lodingscreen::createScene()); }
  engine::ProgressTimer* reveal() { return static_cast<engine::ProgressTimer*>(h.node("reveal_picture")); }
};

TEST_F(StartScreen, RevealRunsAfterTheTitleFlipAndThenTheButtonsSlideIn) {
  h.advance(2.4);
  EXPECT_FALSE(reveal()->isVisible()) << "hidden while the title flips";
  EXPECT_EQ(reveal()->getPercentage(), 0);
  h.advance(0.75);  // t = 3.15: a few steps of 2 %
  EXPECT_TRUE(reveal()->isVisible());
  EXPECT_GT(reveal()->getPercentage(), 0);
  EXPECT_LT(reveal()->getPercentage(), 20);
  h.advance(4.4);  // t = 7.55: the picture is whole, the buttons have not moved yet
  EXPECT_EQ(reveal()->getPercentage(), 100);
  EXPECT_EQ(h.node("play_button")->getPositionX(), 1220);
  h.advance(1.2);  // t = 8.75
  EXPECT_EQ(h.node("play_button")->getPosition(), kPlayInPlace);
  EXPECT_EQ(h.node("more_games_button")->getPosition(), kMoreInPlace);
}

TEST_F(StartScreen, TapsDuringTheRevealDoNothing) {
  h.advance(4.0);
  for (engine::Vec2 p : {kPlayInPlace, kMoreInPlace, engine::Vec2{384, 512}}) h.tap(p);
  h.frames(2);
  EXPECT_EQ(h.sceneName(), "lodingscreen");
  EXPECT_EQ(calls("ShowAlertAD"), 0u);
  EXPECT_EQ(calls("moreApps"), 0u);
  EXPECT_TRUE(h.audio().effectsPlayed().empty());
}

TEST_F(StartScreen, PlayOpensTheTitleScreenWithTheOverlayAdvert) {
  h.advance(9);
  h.tap("play_button");
  EXPECT_EQ(h.sceneName(), "Main_Screen");
  EXPECT_EQ(calls("ShowAlertAD"), 1u);
  EXPECT_EQ(h.audio().effectsPlayed("button_touch.mp3"), 1u);
}

TEST_F(StartScreen, PlayCountsWhileTheButtonIsStillSliding) {
  h.advance(7.7);
  const engine::Vec2 now = h.centre("play_button");
  ASSERT_GT(now.x, kPlayInPlace.x + 100) << "still on its way in";
  h.tap(now);
  EXPECT_EQ(h.sceneName(), "Main_Screen");
}

TEST_F(StartScreen, TwoPlayTapsInOneFrameOpenOneTitleScreen) {
  h.advance(9);
  twoTapsInOneFrame(kPlayInPlace, kPlayInPlace);
  EXPECT_EQ(h.sceneName(), "Main_Screen");
  EXPECT_EQ(calls("ShowAlertAD"), 1u);
  // The title screen hides the banner once as it is built: a second one was never made.
  EXPECT_EQ(calls("hideBanner"), 1u);
}

TEST_F(StartScreen, MoreGamesLeavesTheScreenRunningAndBackDoesNothing) {
  h.advance(9);
  h.tap("more_games_button");
  EXPECT_EQ(calls("moreApps"), 1u);
  h.back();
  h.advance(1);
  EXPECT_EQ(h.sceneName(), "lodingscreen");
  EXPECT_FALSE(h.director().hasEnded());
  h.tap("play_button");
  EXPECT_EQ(h.sceneName(), "Main_Screen");
}

}  // namespace
