// The activity hub: frame taps open their activity one second later (once), the bath's flag is
// stored first, the icon advert, the shooting stars, the stored progress and the back key.
#include <string>

#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/file_store.h"
#include "src/app/screens.h"
#include "src/screens/Level_Screen.h"
#include "src/screens/UiButton.h"
#include "tests/screens/nav_fixture.h"

namespace {

using nav_testing::NavTest;

// Opens the activity hub, taps frames by the node names built here, and steps the clock around the
// one-second wait to see which scene runs and what was asked of the Java side. The fixture opens a
// hub before each test. Tests that need other stored values or advert answers set them first and
// then open a second hub, because the scene reads them while it is built. Recorded Java calls pile
// up across scenes, so a test that looks at their order or number clears them where earlier calls
// would get in the way.
std::string frame(int n) { return "activity_frames_" + std::to_string(n); }
std::string preview(int n) { return "activity_previews_" + std::to_string(n); }

class Hub : public NavTest {
 protected:
  Hub() { h.run(Level_Screen::createScene()); }
  // The cast is unchecked, so this may be used only while the hub is the running screen.
  Level_Screen* hub() { return static_cast<Level_Screen*>(runningScreen()); }
  // Keeps the order of the children, which the star test relies on: front is the oldest star, back
  // the newest.
  std::vector<engine::Node*> stars() {
    std::vector<engine::Node*> out;
    for (engine::Node* n : hub()->getChildren())
      if (n->getName() == "shooting_star") out.push_back(n);
    return out;
  }
};

TEST_F(Hub, EachFrameOpensItsActivityOneSecondAfterTheTap) {
  struct Case {
    int frame;
    const char* screen;
  };
  const Case cases[] = {{2, "Decoration_View"}, {3, "Sub_Level_Screen"}, {4, "EatingScene"},
                        {5, "Sleeping_View"},   {6, "Cookies_View"}};
  for (const Case& c : cases) {
    // A value other than 1, so that the check after decoration opens proves that the hub wrote it.
    House_Making = 2;
    // The previous pass ended in another scene, so each case needs a new hub.
    h.run(Level_Screen::createScene());
    // Drops the calls made while the hub opened; the first three recorded from here on belong to
    // opening the activity.
    h.java().clearCalls();
    h.tap(frame(c.frame));
    EXPECT_FALSE(h.node(frame(c.frame))->isVisible()) << c.screen;
    EXPECT_TRUE(h.node(preview(c.frame))->isVisible()) << c.screen;
    EXPECT_NE(h.node("sparkles"), nullptr);
    EXPECT_TRUE(h.java().calls().empty()) << "nothing is asked of the ad side until the second is over";
    // 0.9 and then 0.2 seconds enclose the moment of opening: still the hub before it, the
    // activity after it.
    h.advance(0.9);
    EXPECT_EQ(h.sceneName(), "Level_Screen") << c.screen;
    h.advance(0.2);
    EXPECT_EQ(h.sceneName(), c.screen);
    const std::vector<std::string> m = javaMethods();
    // The opened screen may add calls of its own, so only the first three are compared.
    ASSERT_GE(m.size(), 3u);
    EXPECT_EQ((std::vector<std::string>{m[0], m[1], m[2]}),
              (std::vector<std::string>{"interstitialAd", "showIconAd", "bannerAdTop"}));
    EXPECT_EQ(h.java().calls()[1].intArgs, nav_testing::kHiddenIcon);
    if (c.frame == 2) {
      EXPECT_EQ(House_Making, 1) << "decoration starts at its first stage";
    }
  }
  EXPECT_FALSE(h.store().getBool("level2")) << "only the bath's flag is the hub's to write";
}

TEST_F(Hub, TheBathsFlagIsStoredAndWrittenOutBeforeTheBathOpens) {
  h.tap(frame(1));
  h.advance(1.1);
  EXPECT_EQ(level_count, 2);
  EXPECT_TRUE(h.store().getBool("level2"));
  EXPECT_EQ(h.services().memoryStore()->flushed().count("level2"), 1u) << "flushed, not only set";
  // The scene is checked only if a screen can be created under this name; the flag checks above
  // hold either way.
  if (createScreen("bath_view")) {
    EXPECT_EQ(h.sceneName(), "bath_view");
  }
}

TEST_F(Hub, TwoQuickTapsOnTwoFramesOpenOnlyTheFirstActivity) {
  h.tap(frame(4));
  h.advance(0.2);
  h.tap(frame(5));
  // The second frame keeps its picture, so its tap is refused at once and not merely overruled
  // when the second is over.
  EXPECT_TRUE(h.node(frame(5))->isVisible());
  EXPECT_FALSE(h.node(preview(5))->isVisible());
  h.advance(1.0);
  EXPECT_EQ(h.sceneName(), "EatingScene");
  EXPECT_EQ(calls("interstitialAd"), 1u);
}

TEST_F(Hub, TwoTapsInOneFrameOpenOnlyTheFirstActivity) {
  // No time passes between these taps, so the first must block the second by itself, without the
  // help of a timer or a later frame.
  twoTapsInOneFrame(h.centre(frame(5)), h.centre(frame(6)));
  h.advance(1.1);
  EXPECT_EQ(h.sceneName(), "Sleeping_View");
  EXPECT_EQ(calls("interstitialAd"), 1u);
}

TEST_F(Hub, IconAdvertIsRequestedAtItsPlaceEvenWhenNoneIsLoaded) {
  // The answer has to be in place before the scene is built. The calls of the fixture's own hub
  // are then cleared, so that exactly two icon requests remain.
  ads(false, "90");
  h.java().clearCalls();
  h.run(Level_Screen::createScene());
  EXPECT_EQ(calls("isIconLoaded"), 0u);
  const auto shows = h.java().callsTo("showIconAd");
  ASSERT_EQ(shows.size(), 2u);
  EXPECT_EQ(shows[0].intArgs, nav_testing::kHiddenIcon);
  // Centre (107, 894), 100 × 100: left 57, top 1024 − 944.
  EXPECT_EQ(shows[1].intArgs, (std::vector<int>{57, 80, 100, 100}));
  EXPECT_EQ(Level_Screen_Ui->icon_frame->getPosition(), engine::Vec2(108.00f, 883.38f));
  EXPECT_EQ(Level_Screen_Ui->getLocalZOrder(), 50);
  EXPECT_EQ(StoreiconadX, 0) << "the exit popup has nothing to restore from the hub";
}

TEST_F(Hub, ShootingStarsFollowTheirTableAndStayParkedUntilTheHubIsLeft) {
  struct Path {
    engine::Vec2 start;
    bool mirrored;
  };
  const Path paths[] = {{{59.00f, 941.00f}, false}, {{389.00f, 955.00f}, false}, {{695.00f, 939.00f}, true},
                        {{86.40f, 780.62f}, false}, {{679.20f, 746.37f}, true},  {{468.00f, 625.58f}, true}};
  // Draws above 6 are reduced with % 6: 11 picks path 5.
  h.random().pushNext32({0, 1, 2, 3, 4, 11});
  for (int i = 0; i < 6; ++i) {
    // Each step of four seconds brings one star, so the newest one is still at its starting point
    // when it is checked.
    h.advance(4.0);
    ASSERT_EQ(stars().size(), size_t(i + 1));
    engine::Node* star = stars().back();
    EXPECT_EQ(star->getPosition(), paths[i].start) << i;
    EXPECT_EQ(star->getScaleX() < 0, paths[i].mirrored) << i;
    EXPECT_TRUE(star->isVisible());
    EXPECT_EQ(static_cast<engine::SkeletonNode*>(star)->getTimeScale(), 0.2f);
  }
  engine::Node* first = stars().front();
  // A star that has finished is hidden and moved away but stays a child of the hub, so the number
  // of stars only grows.
  EXPECT_FALSE(first->isVisible());
  EXPECT_EQ(first->getPosition(), engine::Vec2(20000, 2000));
  // Six steps of 4 seconds plus 36 make 60 seconds, hence 60 / 4 = 15 stars.
  h.advance(36.0);
  EXPECT_EQ(stars().size(), 15u) << "one star every four seconds for a minute";
}

TEST_F(Hub, StoredProgressIsReadButLocksNothing) {
  h.store().setBool("level3", true);
  // Set to 1 so that the reset to 0 by the new hub can be seen.
  Sub_Level_Var = 1;
  h.run(Level_Screen::createScene());
  EXPECT_EQ(Sub_Level_Var, 0);
  for (int n = 2; n <= 7; ++n) {
    EXPECT_EQ(Level_[n], &h.store()) << n;
    // Only level3 was stored, so index 3 alone reads as open; the loop below shows that the other
    // frames are usable all the same.
    EXPECT_EQ(IsLevelOpen[n], n == 3) << n;
  }
  for (int n = 1; n <= 6; ++n) {
    EXPECT_TRUE(h.node(frame(n))->isVisible()) << n;
    EXPECT_FALSE(h.node("lock_images_" + std::to_string(n))->isVisible()) << n;
  }
}

TEST_F(Hub, VideoSponsorStillWorksWhileAnActivityIsChosen) {
  h.advance(1);
  h.tap(frame(3));
  h.tap(h.centre("video_sponsor_button"));
  EXPECT_EQ(calls("showVideoSponsorAdsMethod"), 1u);
  h.advance(1);
  EXPECT_EQ(h.sceneName(), "Sub_Level_Screen");
}

TEST_F(Hub, BackGoesToTheTitleScreenAlsoDuringTheWait) {
  h.tap(frame(1));
  h.advance(0.5);
  h.back();
  EXPECT_EQ(h.sceneName(), "Main_Screen");
  // Longer than the half second that was left, so a wait that outlived the hub would open the bath
  // here. The count and the flag are still untouched because they are written only when the wait
  // runs out.
  h.advance(1);
  EXPECT_EQ(h.sceneName(), "Main_Screen");
  EXPECT_EQ(calls("interstitialAd"), 0u);
  EXPECT_EQ(level_count, 0);
  EXPECT_FALSE(h.store().getBool("level2"));
}

TEST_F(Hub, BackInTheVeryFrameTheSecondRunsOutStillWins) {
  // First find the frame in which a chosen activity opens...
  h.tap(frame(5));
  int framesToOpen = 0;
  // The limit of 200 frames ends the loop if the activity never opens; the assertion below then
  // reports it.
  while (calls("interstitialAd") == 0 && framesToOpen < 200) {
    h.frames(1);
    ++framesToOpen;
  }
  ASSERT_EQ(h.sceneName(), "Sleeping_View");
  // ...then choose again and press back in exactly that frame: key events come before timers.
  h.run(Level_Screen::createScene());
  h.java().clearCalls();
  h.tap(frame(5));
  // Stops one frame short of the opening, so the queued key and the end of the wait fall into the
  // same frame.
  h.frames(framesToOpen - 1);
  h.director().eventDispatcher().queueKeyReleased(engine::KeyCode::Back);
  h.frames(1);
  EXPECT_EQ(h.sceneName(), "Main_Screen");
  EXPECT_EQ(calls("interstitialAd"), 0u);
}

}  // namespace
