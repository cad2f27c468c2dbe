// The title screen: play taken once, the video sponsor button first among the buttons, the
// character's idle variation and the back key.
#include "engine/input/events.h"
#include "engine/nodes/skeleton.h"
#include "src/screens/Main_Screen.h"
#include "tests/screens/nav_fixture.h"

namespace {

using nav_testing::NavTest;
using testing_support::Harness;

class TitleScreen : public NavTest {
 protected:
  TitleScreen() { h.run(Main_Screen::createScene()); }
};

TEST_F(TitleScreen, BannerAndIconAreHiddenBeforeTheOverlayPlacesTheIcon) {
  const std::vector<std::string> m = javaMethods();
  ASSERT_GE(m.size(), 3u);
  EXPECT_EQ(m[0], "hideBanner");
  EXPECT_EQ(m[1], "showIconAd");
  EXPECT_EQ(m[2], "isIconLoaded");
}

TEST_F(TitleScreen, PlayIsTakenOnceAndTheHubOpensOneSecondLater) {
  h.advance(4);  // the button has rolled in
  const unsigned loop = h.audio().callsOf(engine::AudioOp::PlayEffect).at(0).id;
  h.tap("play_button");
  EXPECT_EQ(h.node("play_button")->getOpacity(), 254);
  ASSERT_NE(h.node("sparkles"), nullptr);
  h.advance(0.3);
  h.tap("play_button");  // during its jump
  h.advance(0.5);
  EXPECT_EQ(h.sceneName(), "Main_Screen");
  h.advance(0.3);
  EXPECT_EQ(h.sceneName(), "Level_Screen");
  EXPECT_EQ(h.audio().effectsPlayed("button_touch.mp3"), 1u);
  EXPECT_EQ(h.audio().effectState(loop), engine::SoundState::Stopped) << "the jack-in-the-box loop ends";
  EXPECT_EQ(calls("hideBanner"), 2u) << "one title screen and one hub were built";
}

TEST_F(TitleScreen, PlayCountsWhileItIsStillRollingIn) {
  h.advance(2.5);
  const engine::Vec2 now = h.centre("play_button");
  ASSERT_LT(now.x, 213.6f);
  h.tap(now);
  EXPECT_EQ(h.node("play_button")->getOpacity(), 254);
}

TEST_F(TitleScreen, VideoSponsorWinsOverAnotherButtonUnderTheSameTouch) {
  h.advance(2);
  // Laid over the video button so that one touch lies in both.
  h.node("more_games_button")->setPosition(h.node("video_sponsor_button")->getPosition());
  h.tap(h.centre("video_sponsor_button"));
  EXPECT_EQ(calls("showVideoSponsorAdsMethod"), 1u);
  EXPECT_EQ(calls("moreApps"), 0u);
}

TEST_F(TitleScreen, MoreGamesLeavesTheScreenAndItsLoopRunning) {
  h.advance(4);
  h.tap("more_games_button");
  EXPECT_EQ(calls("moreApps"), 1u);
  EXPECT_EQ(h.node("play_button")->getOpacity(), 255);
  const unsigned loop = h.audio().callsOf(engine::AudioOp::PlayEffect).at(0).id;
  EXPECT_TRUE(h.audio().isEffectPlaying(loop));
  h.advance(2);
  EXPECT_EQ(h.sceneName(), "Main_Screen");
}

TEST_F(TitleScreen, CharacterVariesByTheParityOfEachDraw) {
  struct Case {
    uint32_t draw;
    const char* animation;
  };
  for (const Case c : {Case{7, "Hey"}, Case{10, "Normal"}, Case{0xffffffffu, "Hey"}}) {
    h.run(Main_Screen::createScene());
    auto* character = static_cast<engine::SkeletonNode*>(h.node("title_character"));
    ASSERT_TRUE(character->isLoaded());
    h.random().pushNext32({c.draw});
    h.advance(5.9);
    EXPECT_EQ(character->currentAnimation(1), "") << "nothing before the first six seconds";
    h.advance(0.2);
    EXPECT_EQ(character->currentAnimation(1), c.animation) << c.draw;
  }
}

TEST_F(TitleScreen, AnyKeyEndsTheApplication) {
  h.back();
  EXPECT_TRUE(h.director().hasEnded());
}

TEST_F(TitleScreen, NothingIsBuiltOrCalledInTheFrameOfTheKeyThatEndsTheGame) {
  // The frame of the key also brings: the delayed Redirect to the hub, or a tap on play after it.
  for (const bool redirectDue : {true, false}) {
    SCOPED_TRACE(redirectDue ? "with the Redirect due" : "with a tap on play after the key");
    int frames = 0;
    if (redirectDue) {
      // The frame in which the hub would open, found on a twin run of the same clock (one
      // harness at a time: each installs its director as the current one).
      Harness twin;
      twin.run(Main_Screen::createScene());
      twin.advance(4);
      twin.tap(twin.centre("play_button"));
      while (twin.sceneName() == "Main_Screen" && frames < 200) {
        twin.frames(1);
        ++frames;
      }
      ASSERT_EQ(twin.sceneName(), "Level_Screen");
    }
    resetGlobalsForTest();
    Harness run;
    run.run(Main_Screen::createScene());
    run.advance(4);  // the play button has rolled in
    if (redirectDue) {
      run.tap(run.centre("play_button"));
      run.frames(frames - 1);
      ASSERT_EQ(run.sceneName(), "Main_Screen");
    }
    const engine::Vec2 play = run.director().convertToUI(run.centre("play_button"));
    run.java().clearCalls();
    run.audio().clearCalls();
    engine::EventDispatcher& events = run.director().eventDispatcher();
    events.queueKeyReleased(engine::KeyCode::Back);
    events.queueTouchBegan(7, play);
    events.queueTouchEnded(7, play);
    run.frames(3);
    EXPECT_TRUE(run.director().hasEnded());
    EXPECT_EQ(run.sceneName(), "Main_Screen");
    EXPECT_TRUE(run.java().calls().empty()) << run.java().calls().front().method;
    EXPECT_TRUE(run.audio().calls().empty());
  }
}

}  // namespace
