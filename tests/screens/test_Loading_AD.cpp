// The interstitial screen: the bar's timing and text, the next screen by level_count, the
// icon advert it places itself, and the keys it ignores.
#include "engine/nodes/label.h"
#include "engine/nodes/progress_timer.h"
#include "src/screens/Loading_AD.h"
#include "tests/screens/nav_fixture.h"

namespace {

using nav_testing::NavTest;

// Opens the interstitial screen for a chosen level_count and follows its progress bar until the
// next scene appears. The value must be set before the scene is built, which open() takes care of.
// The bar waits two seconds and then gains one percent every 0.1 seconds, so it is full at about
// 12 seconds, and the step after that leaves the screen. The label and bar are looked up by name
// on every call, so they follow the newest scene but can be read only while it is showing.
class Interstitial : public NavTest {
 protected:
  void open(int next) {
    level_count = next;
    h.run(Loading_AD::createScene());
  }
  engine::Label* percent() { return static_cast<engine::Label*>(h.node("percent_label")); }
  float bar() { return static_cast<engine::ProgressTimer*>(h.node("progress_bar"))->getPercentage(); }
};

TEST_F(Interstitial, BedtimeOpensAfterAboutTwelveSecondsWithOneStepAtFullPercent) {
  open(5);
  EXPECT_EQ(calls("interstitialAd"), 1u);
  EXPECT_EQ(percent()->getString(), "0%");
  h.advance(2.03);
  EXPECT_EQ(bar(), 0) << "the bar waits two seconds";
  h.advance(0.1);
  EXPECT_EQ(percent()->getString(), "  1%") << "right-aligned in three characters";
  // The clock is now at 7.03 seconds: five seconds of steps after the wait, at ten percent a
  // second.
  h.advance(4.9);
  EXPECT_EQ(percent()->getString(), " 50%");
  // Step by step to the full bar: it shows 100 % for exactly one step.
  while (bar() < 100 && h.runner().time() < 13) h.advance(0.1);
  EXPECT_NEAR(h.runner().time(), 12.0, 0.15);
  EXPECT_EQ(percent()->getString(), "100%");
  EXPECT_TRUE(percent()->isVisible());
  EXPECT_EQ(h.sceneName(), "Loading_AD");
  h.advance(0.1);
  EXPECT_EQ(h.sceneName(), "Sleeping_View");
}

TEST_F(Interstitial, FullBarHidesTheTextsAndLeadsToTheActivityOfLevelCount) {
  struct Case {
    int level;
    const char* next;  // null: the screen stays
  };
  const Case cases[] = {{2, "Decoration_View"}, {3, "Sub_Level_Screen"}, {4, "EatingScene"}, {5, "Sleeping_View"},
                        {6, "Cookies_View"},    {0, nullptr},            {1, nullptr},      {7, nullptr}};
  for (const Case& c : cases) {
    open(c.level);
    // Clears what opening the screen requested, so the first two calls are those made when the bar
    // is full.
    h.java().clearCalls();
    // Covers the wait, the hundred steps and the one step more that changes the scene.
    h.advance(12.2);
    EXPECT_EQ(h.sceneName(), c.next ? c.next : "Loading_AD") << c.level;
    const std::vector<std::string> m = javaMethods();
    ASSERT_GE(m.size(), 2u) << c.level;
    EXPECT_EQ(m[0], "rectangleBannerHide");
    EXPECT_EQ(m[1], "bannerAdTop");
    if (!c.next) {
      EXPECT_FALSE(percent()->isVisible());
      EXPECT_FALSE(h.node("loading_label")->isVisible());
      // Time for ten more steps; a bar still running would request the banner again.
      h.advance(1);
      EXPECT_EQ(calls("bannerAdTop"), 1u) << "the bar stops once full";
    }
  }
}

TEST_F(Interstitial, LoadedIconAdvertIsPlacedAndRemembered) {
  ads(true, "90");
  open(5);
  EXPECT_EQ(h.node("icon_frame")->getPosition(), engine::Vec2(106.80f, 106.80f));
  EXPECT_FLOAT_EQ(StoreiconadX, 106.79933f);
  EXPECT_FLOAT_EQ(StoreiconadY, 116.79933f);
  const auto shows = h.java().callsTo("showIconAd");
  ASSERT_EQ(shows.size(), 2u);
  EXPECT_EQ(shows[0].intArgs, nav_testing::kHiddenIcon);
  // Centre (106.8, 116.8): left 56, top 1024 − 166.8.
  EXPECT_EQ(shows[1].intArgs, (std::vector<int>{56, 857, 100, 100}));
}

TEST_F(Interstitial, WithoutAnIconAdvertTheFrameStaysAwayAndNothingIsRemembered) {
  ads(false, "90");
  // A marker value: finding 5 afterwards proves that nothing was written, which a 0 could not
  // show.
  StoreiconadX = 5;
  open(5);
  EXPECT_GT(h.node("icon_frame")->getPositionX(), 100000);
  EXPECT_EQ(StoreiconadX, 5);
  EXPECT_EQ(StoreiconadY, 0);
  for (const auto& call : h.java().callsTo("showIconAd")) EXPECT_EQ(call.intArgs, nav_testing::kHiddenIcon);
}

TEST_F(Interstitial, EffectsStopAndBackIsIgnored) {
  // Played as a loop, so it cannot have ended by itself; only the screen can have stopped it.
  const unsigned id = h.audio().playEffect("celebrate.mp3", true);
  open(5);
  EXPECT_FALSE(h.audio().isEffectPlaying(id));
  h.advance(3);
  h.back();
  EXPECT_EQ(h.sceneName(), "Loading_AD");
  EXPECT_FALSE(h.director().hasEnded());
}

TEST_F(Interstitial, ButtonsOpenTheirPagesWhileTheBarGoesOn) {
  open(5);
  h.advance(1);
  h.tap("more_games_button");
  h.tap(h.centre("video_sponsor_button"));
  EXPECT_EQ(calls("moreApps"), 1u);
  EXPECT_EQ(calls("showVideoSponsorAdsMethod"), 1u);
  // Together with the first second this makes 12.3, just past the usual opening, so neither button
  // delayed the bar.
  h.advance(11.3);
  EXPECT_EQ(h.sceneName(), "Sleeping_View");
}

}  // namespace
