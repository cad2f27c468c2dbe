// The cookie story screen: its starting state, the press series and the driver that ends them,
// the drags released early or late, the thrown boxes, the nets, the hammer, the cookies, and the
// road out through the popup.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/recording_audio.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/texture_cache.h"
#include "src/activities/Cookies_View.h"
#include "src/app/globals.h"
#include "src/screens/Exit_PopUp_Ad_View.h"
#include "src/screens/UiButton.h"
#include "tests/screens/cookies_play.h"

namespace {

using cookies_play::opacity;
using engine::AudioOp;
using engine::Vec2;

class CookiesView : public ::testing::Test {
 protected:
  CookiesView() {
    resetGlobalsForTest();
    h.run(createScreenScene<Cookies_View>());
  }
  ~CookiesView() override { resetGlobalsForTest(); }

  Cookies_View* story() { return dynamic_cast<Cookies_View*>(runningScreen()); }
  int step() { return story()->story_step; }
  float bar() { return story()->progress_bar->getPercentage(); }
  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }
  std::string picture(const char* name) {
    auto* s = dynamic_cast<engine::Sprite*>(h.node(name));
    return s && s->getTexture() ? s->getTexture()->name : "";
  }
  int popups() {
    int n = 0;
    for (engine::Node* c : story()->getChildren()) n += dynamic_cast<Exit_PopUp_Ad_View*>(c) != nullptr;
    return n;
  }

  testing_support::Harness h;
  cookies_play::Story play{h};
};

TEST_F(CookiesView, BuildsEveryObjectInItsStartingState) {
  ASSERT_NE(story(), nullptr);
  EXPECT_EQ(story()->getTag(), 300);
  ASSERT_NE(Cookies_View_Ui, nullptr);
  EXPECT_EQ(Cookies_View_Ui->getParent(), story());
  EXPECT_EQ(Cookies_View_Ui->getLocalZOrder(), 50);
  EXPECT_EQ(step(), 1);
  EXPECT_EQ(story()->box_index, 1);
  EXPECT_EQ(story()->crack_stage, 1);

  struct Start {
    const char* name;
    float x, y;
    int z;
    bool visible;
  };
  for (const Start& s : {Start{"cookie_jar", 527, 832, 0, true}, {"thought_bubble", 74, 440, 0, true},
                         {"jump_button", 679, 85, 0, true}, {"hint_arrow", 181, 382, 100, false},
                         {"table_thumb", 1664, 138, 0, true}, {"box_shadows_3", 334, 351, 0, false},
                         {"broken_box_top", 348, 373, 0, false}, {"trampoline_thumb", 1655, 149, 0, true},
                         {"jumping_baby", 444, 131, 0, false}, {"trampoline", 401, 8, 0, false},
                         {"progress_bar", 52, 420, 10, true}, {"cookies_4", 305, 509, 9, false},
                         {"jar_zoom", 0, 0, 10, true}, {"scissors", 1646, 207, 0, true},
                         {"hammer", 646, 262, 0, true}, {"tool_glow", 651, 208, 0, false},
                         {"next_button", 900, 800, 0, true}}) {
    engine::Node* n = h.node(s.name);
    ASSERT_NE(n, nullptr) << s.name;
    EXPECT_EQ(n->getPosition(), (Vec2{s.x, s.y})) << s.name;
    EXPECT_EQ(n->getLocalZOrder(), s.z) << s.name;
    EXPECT_EQ(n->isVisible(), s.visible) << s.name;
  }
  for (const char* marker : {"cookie_jar", "jump_button", "table_thumb", "box_thumb", "broken_box_middle",
                             "scissors", "cutter", "hammer", "left_net", "right_net", "jar_face"})
    EXPECT_EQ(opacity(h, marker), 255) << marker;
  EXPECT_EQ(h.node("jump_button")->getScaleX(), 0);
  EXPECT_EQ(h.node("thought_bubble")->getScaleX(), 0);
  EXPECT_EQ(h.node("cookies_1")->getScaleX(), 3);
  EXPECT_EQ(h.node("hammer")->getParent(), h.node("jar_zoom"));
  EXPECT_EQ(h.node("cutter")->getParent(), h.node("net_zoom"));
  for (const char* layer : {"box_zoom", "net_zoom", "jar_zoom"}) EXPECT_EQ(h.node(layer)->getScaleX(), 0) << layer;
  EXPECT_EQ(h.node("cut_line")->getAnchorPoint(), (Vec2{0.5f, 0}));

  const std::vector<engine::AudioCall> preloads = h.audio().callsOf(AudioOp::PreloadEffect);
  ASSERT_EQ(preloads.size(), 25u);
  EXPECT_EQ(preloads.front().file, "cookie1.mp3");
  EXPECT_EQ(preloads[9].file, "jar_Crash.mp3");
  EXPECT_EQ(preloads[15].file, "jar_Crash.mp3");
  EXPECT_EQ(preloads.back().file, "Tap_sound.mp3");
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

TEST_F(CookiesView, SqueezedBelowABannerTheTouchesStillLandOnTheirObjects) {
  // A 100-pixel banner on a 2000-pixel screen squeezes the layer to 95 % of its height; the
  // rules test in the layer's own space, so touches on the drawn objects still work.
  Device_Resosultion_Height = 2000;
  h.java().answer("bannerHeight", "100");
  h.run(createScreenScene<Cookies_View>());
  ASSERT_FLOAT_EQ(story()->getScaleY(), 0.95f);
  play.playUntilTable();
  EXPECT_EQ(step(), 3);
  play.table();
  EXPECT_EQ(step(), 4);
}

TEST_F(CookiesView, TheFirstVoiceComesAfterTheStopAtTwoSeconds) {
  h.advance(1.9);
  EXPECT_EQ(played("cookie1.mp3"), 0u);
  EXPECT_FALSE(h.node("hint_arrow")->isVisible());
  h.advance(0.2);
  ASSERT_EQ(played("cookie1.mp3"), 1u);
  const auto& calls = h.audio().calls();
  size_t stop = calls.size(), voice = calls.size();
  for (size_t i = 0; i < calls.size(); ++i) {
    if (calls[i].op == AudioOp::StopAllEffects) stop = i;
    if (calls[i].op == AudioOp::PlayEffect && calls[i].file == "cookie1.mp3") voice = i;
  }
  EXPECT_LT(stop, voice);
  EXPECT_FALSE(h.audio().activeEffects().empty()) << "the voice plays on";
  EXPECT_TRUE(h.node("hint_arrow")->isVisible());
}

TEST_F(CookiesView, TouchingTheBabyDuringTheWalkInStartsTheStoryAndKeepsIt) {
  h.advance(1.0);
  h.tap(h.centre("baby"));
  EXPECT_EQ(step(), 2);
  EXPECT_EQ(played("touch_.mp3"), 1u);
  h.advance(2.5);  // the walk-in's end has passed
  EXPECT_EQ(step(), 2) << "the walk-in's end does not take the story back to step 1";
  auto* baby = dynamic_cast<engine::SkeletonNode*>(h.node("baby"));
  EXPECT_EQ(baby->getPosition(), (Vec2{262, 142})) << "where the jumps are drawn";
  EXPECT_EQ(baby->currentAnimation(1), "Stand");
  // A second touch on the baby is no longer step 1.
  h.tap(h.centre("baby"));
  EXPECT_EQ(played("touch_.mp3"), 1u);
}

TEST_F(CookiesView, FivePressesFillTheFloorBarAndTheDriverEndsTheSeries) {
  play.walkIn();
  play.toTheFloor();
  // A press while a jump runs is ignored, without a sound.
  h.tap(h.centre("jump_button"));
  EXPECT_EQ(opacity(h, "jump_button"), 254);
  h.advance(0.2);
  h.tap(h.centre("jump_button"));
  EXPECT_EQ(played("jump_once.mp3"), 1u);
  EXPECT_EQ(played("cookie7.mp3"), 1u);
  h.advance(1.3);
  EXPECT_EQ(opacity(h, "jump_button"), 255);
  EXPECT_NEAR(bar(), 20, 0.01);
  // A press on a nearly full bar answers with the two sounds and nothing more.
  story()->progress_bar->setPercentage(90);
  h.tap(h.centre("jump_button"));
  EXPECT_EQ(played("jump_once.mp3"), 2u);
  EXPECT_EQ(played("cookie7.mp3"), 2u);
  EXPECT_EQ(opacity(h, "jump_button"), 255);
  h.advance(0.5);
  EXPECT_FLOAT_EQ(bar(), 90);
  story()->progress_bar->setPercentage(20);
  play.press(4, 1.5);
  EXPECT_FLOAT_EQ(bar(), 100);
  EXPECT_EQ(step(), 3) << "the driver ended the series within a second";
  // The full bar is acted on once: later driver calls leave the step alone.
  h.advance(3);
  EXPECT_EQ(step(), 3);
  EXPECT_FALSE(h.node("progress_bar")->isVisible());
}

TEST_F(CookiesView, TheThirdTablePressOvershootsToAFullBar) {
  play.playUntilTable();
  play.table();
  play.ontoTheTable();
  play.press(2, 1.5);
  EXPECT_NEAR(bar(), 68, 0.01);
  h.tap(h.centre("jump_button"));
  h.advance(0.5);
  EXPECT_FLOAT_EQ(bar(), 100);
  EXPECT_EQ(played("cookie9.mp3"), 3u);
  h.advance(1.0);
  EXPECT_EQ(step(), 6);
}

TEST_F(CookiesView, ATableReleasedOffTargetSlidesBackAndCanBeTakenAgain) {
  play.playUntilTable();
  h.down(h.centre("table_thumb"));
  EXPECT_EQ(opacity(h, "table_thumb"), 254);
  h.move({500, 600});
  EXPECT_FALSE(h.node("table_thumb")->isVisible());
  EXPECT_EQ(h.node("table_tool")->getPosition(), (Vec2{500, 600}));
  h.up({500, 600});
  h.advance(0.55);
  EXPECT_EQ(h.node("table_tool")->getPosition(), (Vec2{664, 138}));
  EXPECT_FALSE(h.node("table_tool")->isVisible());
  h.advance(0.1);
  EXPECT_TRUE(h.node("table_thumb")->isVisible());
  EXPECT_EQ(opacity(h, "table_thumb"), 255);
  EXPECT_EQ(step(), 3);

  // Released again, and a second finger sweeps over the target while the table slides home:
  // it is not the child's to place until it is back, or it would land and then vanish.
  h.down(h.centre("table_thumb"));
  h.move({500, 600});
  h.up({500, 600});
  h.advance(0.2);
  h.down({100, 950});
  h.move(cookies_play::kTablePlace);
  h.up(cookies_play::kTablePlace);
  EXPECT_EQ(step(), 3);
  h.advance(0.5);
  EXPECT_EQ(opacity(h, "table_thumb"), 255);
  EXPECT_EQ(h.node("table_tool")->getPosition(), (Vec2{664, 138}));

  play.table();
  EXPECT_EQ(step(), 4);
  h.advance(1);  // the hop in place
  EXPECT_TRUE(h.node("table_tool")->isVisible());
  EXPECT_EQ(h.node("table_tool")->getPosition(), (Vec2{385, 193}));
}

TEST_F(CookiesView, ABoxDroppedEarlyFollowsTheNextFingerAndLandsOnItsOutline) {
  play.playUntilBoxes();
  const Vec2 thumb = h.centre("box_thumb");
  h.down(thumb);
  EXPECT_TRUE(h.node("box_shadows_1")->isVisible());
  h.move({600, 700});
  h.up({600, 700});
  h.advance(1);
  EXPECT_EQ(h.node("box_tool")->getPosition(), (Vec2{600, 700})) << "no way back for a box";
  EXPECT_EQ(opacity(h, "box_thumb"), 254);
  // Another finger, anywhere: the box jumps to it; its box covers the outline's centre there.
  h.down({100, 950});
  h.move(h.node("box_shadows_1")->getPosition() + Vec2{60, 30});
  h.up({346, 171});
  EXPECT_EQ(story()->box_index, 2);
  ASSERT_NE(h.node("stacked_boxes_1"), nullptr);
  EXPECT_EQ(h.node("stacked_boxes_1")->getTag(), 1);
  EXPECT_EQ(picture("stacked_boxes_1"), "Box_1.png");
  EXPECT_FALSE(h.node("box_shadows_1")->isVisible());
  EXPECT_EQ(opacity(h, "box_thumb"), 255);
  EXPECT_EQ(played("particles_sparkle.mp3"), 2u);  // the table, this box
}

TEST_F(CookiesView, ThrownBoxesFlyToTheSideTheFirstMoveChose) {
  play.playUntilThrowing();
  ASSERT_EQ(step(), 10);
  // Exactly on the limit the top box only follows the finger.
  h.down(h.centre("broken_box_top"));
  EXPECT_EQ(played("whoosh.mp3"), 1u);
  h.move({354, 500});
  EXPECT_EQ(opacity(h, "broken_box_top"), 254);
  EXPECT_EQ(h.node("broken_box_top")->getPosition(), (Vec2{354, 500}));
  h.move({355, 500});
  EXPECT_EQ(opacity(h, "broken_box_top"), 253);
  EXPECT_EQ(step(), 11);
  h.move({100, 500});  // thrown: later moves do not turn it round
  h.up({100, 500});
  h.advance(1.0);
  EXPECT_FLOAT_EQ(h.node("broken_box_top")->getPositionX(), 1500);
  EXPECT_NEAR(h.node("broken_box_top")->getRotation(), 360, 0.01);

  play.throwBox("broken_box_middle", -60);
  EXPECT_EQ(step(), 12);
  // The bottom box counts x 354..384 as left.
  const Vec2 bottom = h.centre("broken_box_bottom");
  h.down(bottom);
  h.move({370, bottom.y});
  h.up({370, bottom.y});
  EXPECT_EQ(step(), 13);
  h.advance(1.0);
  EXPECT_FLOAT_EQ(h.node("broken_box_bottom")->getPositionX(), -500);
  EXPECT_EQ(h.node("hint_arrow")->getPosition(), (Vec2{445, 179}));
}

TEST_F(CookiesView, TheCryingLastsUntilTwoSecondsIntoTheCut) {
  play.playUntilThrowing();
  play.throwBoxes();
  play.openBox();
  auto crying = [&] {
    for (unsigned id : h.audio().activeEffects())
      if (h.audio().effectFile(id) == "crying-10.mp3") return true;
    return false;
  };
  EXPECT_TRUE(crying());
  h.drag(h.centre("scissors"), cookies_play::kCutFoot, 12);
  EXPECT_EQ(step(), 15);
  EXPECT_EQ(opacity(h, "scissors"), 253);
  h.advance(1.7);
  EXPECT_TRUE(crying());
  h.advance(0.4);
  EXPECT_FALSE(crying());
  EXPECT_EQ(played("laughs-50.mp3"), 1u) << "laughing after the stop, not cut off by it";
}

TEST_F(CookiesView, TheSecondTrampolineJumpDropsTheBabyIntoTheNet) {
  play.playUntilTrampoline();
  play.trampoline();
  play.ontoTheTrampoline();
  h.tap(h.centre("jump_button"));
  h.advance(1.2);
  EXPECT_NEAR(bar(), 50, 0.01);
  EXPECT_EQ(played("falldown.mp3"), 0u);
  h.tap(h.centre("jump_button"));
  EXPECT_EQ(story()->trampoline_jumps, 2);
  h.advance(0.95);
  EXPECT_EQ(played("falldown.mp3"), 0u);
  h.advance(0.1);
  EXPECT_EQ(played("falldown.mp3"), 1u);
  EXPECT_TRUE(h.node("trampoline")->isVisible());
  EXPECT_FALSE(h.node("trampoline_tool")->isVisible());
  h.advance(1.0);
  EXPECT_EQ(step(), 18);
  EXPECT_FLOAT_EQ(bar(), 0) << "emptied for the push";
}

TEST_F(CookiesView, TheCutterCutsTheLeftNetFirstAndEachNetOnce) {
  play.playUntilNets();
  ASSERT_EQ(step(), 19);
  // Round the right net: up, across, down onto the left one.
  const Vec2 cutter = h.centre("cutter");
  h.down(cutter);
  for (Vec2 p : {Vec2{646, 500}, Vec2{283, 500}, Vec2{283, 400}, cookies_play::kLeftNet}) h.move(p);
  h.up(cookies_play::kLeftNet);
  EXPECT_EQ(opacity(h, "left_net"), 254);
  EXPECT_EQ(opacity(h, "right_net"), 255);
  EXPECT_EQ(played("welldone.mp3"), 1u);
  h.advance(0.7);
  EXPECT_EQ(opacity(h, "cutter"), 254) << "follows the finger again";
  // Back over the cut net: nothing.
  h.down({100, 950});
  h.move(cookies_play::kLeftNet);
  EXPECT_EQ(played("welldone.mp3"), 1u);
  h.move(cookies_play::kRightNet);
  h.up(cookies_play::kRightNet);
  EXPECT_EQ(opacity(h, "right_net"), 254);
  EXPECT_EQ(played("perfect.mp3"), 1u);
  EXPECT_EQ(played("Scissors.mp3"), 3u);  // the box and the two nets
  // Each cut's stop falls a second later and silences the praise as well.
  h.advance(1.05);
  EXPECT_TRUE(h.audio().activeEffects().empty());
  // Both nets shrink in a second; the driver ends the step once and marks it.
  h.advance(1.0);
  EXPECT_EQ(step(), 21);
  EXPECT_FLOAT_EQ(h.node("right_net")->getScaleX(), 0.01f);
  story()->story_step = 19;
  h.advance(2.0);
  EXPECT_EQ(step(), 19) << "the net check passes once";
}

TEST_F(CookiesView, TheHammerBreaksTheJarOnTheFourthStrike) {
  play.playUntilHammer();
  ASSERT_EQ(step(), 24);
  // Cookies do not react before the jar is broken.
  h.tap(h.centre("cookies_1"));
  EXPECT_EQ(story()->cookies_eaten, 0);

  h.drag(h.centre("hammer"), cookies_play::kJar, 12);
  EXPECT_EQ(step(), 25);
  EXPECT_EQ(played("glass_break.mp3"), 2u);
  EXPECT_EQ(story()->crack_stage, 2);
  EXPECT_EQ(picture("jar_glass"), "Jar_1.png");
  h.advance(0.75);
  EXPECT_EQ(picture("jar_glass"), "Jar_2.png");
  h.tap(h.centre("hammer"));
  h.advance(0.8);
  EXPECT_EQ(picture("jar_glass"), "Jar_3.png");
  EXPECT_NE(opacity(h, "jar_face"), 253);
  h.tap(h.centre("hammer"));
  h.advance(0.8);
  EXPECT_EQ(picture("jar_glass"), "Jar_4.png");
  EXPECT_EQ(opacity(h, "jar_face"), 253);
  EXPECT_EQ(story()->crack_stage, 4);
  // A fourth tap where the hammer was does nothing.
  h.tap(cookies_play::kJar);
  EXPECT_EQ(played("glass_break.mp3"), 4u);
  h.advance(1.0);
  EXPECT_EQ(h.node("jar_zoom")->getScaleX(), 0);
  EXPECT_TRUE(h.node("baby")->isVisible());
}

TEST_F(CookiesView, EachCookieIsEatenOnceAndTheSeventhStartsTheCelebration) {
  play.playUntilCookies();
  h.tap(h.centre("cookies_3"));
  h.tap(h.centre("cookies_3"));  // again at once, while it flies to the mouth
  EXPECT_EQ(story()->cookies_eaten, 1);
  h.advance(0.6);
  EXPECT_EQ(played("eating.mp3"), 1u);
  EXPECT_FALSE(h.node("cookies_3")->isVisible());
  EXPECT_FALSE(h.node("hint_arrow")->isVisible());
  for (const char* c : {"cookies_1", "cookies_2", "cookies_4", "cookies_5", "cookies_6"}) h.tap(h.centre(c));
  EXPECT_EQ(story()->cookies_eaten, 6);
  h.advance(0.6);
  EXPECT_EQ(played("eating.mp3"), 6u) << "every cookie has its own sound, even taps close together";
  h.tap(h.centre("cookies_7"));
  h.advance(0.95);
  EXPECT_EQ(played("win.mp3"), 0u);
  h.advance(0.1);
  EXPECT_EQ(played("yummy.mp3"), 1u);
  EXPECT_EQ(played("win.mp3"), 1u);
  ASSERT_NE(h.node("confetti"), nullptr);
  EXPECT_EQ(h.node("confetti")->getPosition(), (Vec2{384, 1024}));
  // Nothing more happens: more touches, more time.
  for (const char* c : {"cookies_1", "cookies_7"}) h.tap(h.node(c)->getPosition());
  h.advance(3);
  EXPECT_EQ(played("win.mp3"), 1u);
  EXPECT_EQ(story()->cookies_eaten, 7);
  EXPECT_EQ(h.sceneName(), "Cookies_View");
}

TEST_F(CookiesView, HomeAndBackOpenOnePopupAndNoResumesTheStory) {
  h.advance(1.0);
  const float x = h.node("baby")->getPositionX();
  // The popup pauses the effects as it is built: the back key pauses music and effects before
  // it (one more pause after the music's), the home button after it (the music's comes last).
  auto pausedBeforePopup = [&] {
    h.audio().clearCalls();
    return [&] {
      const auto& calls = h.audio().calls();
      size_t music = calls.size(), lastEffects = calls.size();
      for (size_t i = 0; i < calls.size(); ++i) {
        if (calls[i].op == AudioOp::PauseMusic) music = i;
        if (calls[i].op == AudioOp::PauseAllEffects) lastEffects = i;
      }
      EXPECT_NE(music, calls.size());
      return lastEffects > music;
    };
  };
  auto homeOrder = pausedBeforePopup();
  h.tap(h.centre("home_button"));
  EXPECT_FALSE(homeOrder()) << "the home button adds the popup first";
  EXPECT_EQ(played("Tap_sound.mp3"), 1u);
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(h.director().isPaused());
  h.back();
  h.tap(h.centre("home_button"));
  EXPECT_EQ(popups(), 1);
  h.advance(3);
  EXPECT_EQ(h.node("baby")->getPositionX(), x) << "the walk-in stands still";
  EXPECT_EQ(played("cookie1.mp3"), 0u);

  h.tap(h.centre("no_button"));
  EXPECT_EQ(open_check, 0);
  h.advance(1.1);
  EXPECT_EQ(played("cookie1.mp3"), 1u);
  EXPECT_FLOAT_EQ(h.node("baby")->getPositionX(), 103);
  auto backOrder = pausedBeforePopup();
  h.back();
  EXPECT_TRUE(backOrder()) << "the back key pauses first";
  EXPECT_EQ(open_check, 1);
  EXPECT_EQ(popups(), 2);
  h.tap(Vec2{132, 80});  // the new popup's yes button; the first one's was moved away
  h.frames(1);
  EXPECT_EQ(h.sceneName(), "Level_Screen");
}

TEST_F(CookiesView, TheMoreGamesButtonOpensTheAppsPageAndTheStepStillSeesTheTouch) {
  h.tap(h.centre("more_games_button"));
  EXPECT_EQ(played("Tap_sound.mp3"), 1u);
  EXPECT_EQ(h.audio().callsOf(AudioOp::PauseAllEffects).size(), 1u);
  EXPECT_EQ(h.java().count("moreApps"), 1u);
  // The baby standing under a button would take the touch as well: move it there.
  story()->baby->stopAllActions();
  story()->baby->setPosition(h.node("more_games_button")->getPosition() - Vec2{0, 100});
  h.tap(h.centre("more_games_button"));
  EXPECT_EQ(step(), 2);
}

TEST_F(CookiesView, TheTitleMusicRestartsWhenItStops) {
  h.audio().stopMusic();
  h.frames(1);
  EXPECT_TRUE(h.audio().isMusicPlaying());
  EXPECT_FLOAT_EQ(h.audio().getMusicVolume(), 0.1f);
}

}  // namespace
