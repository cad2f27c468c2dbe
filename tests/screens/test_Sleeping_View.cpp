// The bedtime screen: which button can be picked and when, an item that misses and one that is
// picked again, the baby's moods while the child waits, each item's scene, and the road out
// through the popup, the more-games page and the next button.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/recording_audio.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/texture_cache.h"
#include "src/activities/Sleeping_View.h"
#include "src/app/globals.h"
#include "src/screens/Exit_PopUp_Ad_View.h"
#include "src/screens/UiButton.h"
#include "tests/screens/bedtime_play.h"

namespace {

using bedtime_play::button;
using bedtime_play::image;
using bedtime_play::kNowhere;
using bedtime_play::kTargets;
using bedtime_play::opacity;
using engine::AudioOp;
using engine::Vec2;

constexpr float kButtonX[6] = {0, 84, 233, 385, 534, 684};
// Built at DY(63) - 150, raised by DY(150) and lifted 10 by the closing hops.
constexpr float kButtonStartY = 63 - 150;
constexpr float kButtonRestY = 63 + 10;

// Positions that went through actions or touch conversion carry float rounding.
void expectNear(Vec2 actual, Vec2 expected, const std::string& what, float tolerance = 0.01f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance) << what;
  EXPECT_NEAR(actual.y, expected.y, tolerance) << what;
}

class SleepingView : public ::testing::Test {
 protected:
  SleepingView() {
    resetGlobalsForTest();
    h.run(createScreenScene<Sleeping_View>());
  }
  ~SleepingView() override { resetGlobalsForTest(); }

  Sleeping_View* view() { return dynamic_cast<Sleeping_View*>(runningScreen()); }
  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }
  std::string picture(const std::string& name) {
    auto* s = dynamic_cast<engine::Sprite*>(h.node(name));
    return s && s->getTexture() ? s->getTexture()->name : "";
  }
  std::string mood() { return view()->baby->currentAnimation(0); }
  size_t childrenNamed(const std::string& name) {
    size_t n = 0;
    for (engine::Node* c : view()->getChildren()) n += c->getName() == name;
    return n;
  }
  size_t popups() {
    size_t n = 0;
    for (engine::Node* c : view()->getChildren()) n += dynamic_cast<Exit_PopUp_Ad_View*>(c) != nullptr;
    return n;
  }
  void untilFirstLit() { h.advance(bedtime_play::kFirstLit + 0.1); }

  testing_support::Harness h;
  bedtime_play::Bedtime play{h};
};

TEST_F(SleepingView, BuildsItsObjectsInOrderInTheirStartingState) {
  ASSERT_NE(view(), nullptr);
  EXPECT_EQ(view()->getTag(), 1100);
  ASSERT_NE(Sleeping_View_Ui, nullptr);
  EXPECT_EQ(Sleeping_View_Ui->getParent(), view());
  EXPECT_EQ(Sleeping_View_Ui->getLocalZOrder(), 50);
  EXPECT_EQ(level_count, 6);
  // Opened directly, before any hub handed out its store: the flag still reaches the store.
  EXPECT_TRUE(h.store().getBool("level6"));

  struct Row {
    std::string name, file;
    Vec2 at;
    bool visible;
    int opacity;
  };
  std::vector<Row> rows = {
      {"background", "Sleeping_View_Bg_1.png", {384, 512}, true, 255},
      {"home_button", "Level_Screen_Button.png", {75, 800}, true, 255},
      {"more_games_button", "More_Games.png", {75, 700}, true, 255},
      {"next_button", "Next_Button.png", {-2200, 590}, true, 255},
      {"baby", "Sleeping_Default.json", {407, 275}, true, 255},
  };
  const char* skeletons[] = {"", "Pacifier", "Radio", "Toy", "Reading", "Teddy"};
  for (int n = 1; n <= 5; ++n)
    rows.push_back({"tool_skeleton_" + std::to_string(n), std::string(skeletons[n]) + ".json", {407, 275}, false, 255});
  rows.push_back({"foreground", "Sleeping_View_Bg_2.png", {384, 512}, true, 255});
  for (int n = 1; n <= 5; ++n) {
    rows.push_back({button(n), "Button_" + std::to_string(n) + ".png", {kButtonX[n], kButtonStartY}, true, 150});
    rows.push_back({image(n), "Tool_Use_" + std::to_string(n) + ".png", {2000, 2000}, true, 255});
  }
  rows.push_back({"hint_arrow", "Arrow.png", {2000, 2000}, true, 255});
  rows.push_back({"night_screen", "Night_Screen.png", {384, 512}, false, 255});

  // Children in the order they were added (all at z 0), after the overlay.
  std::vector<std::string> order;
  for (engine::Node* c : view()->getChildren())
    if (c != Sleeping_View_Ui) order.push_back(c->getName());
  ASSERT_EQ(order.size(), rows.size());
  for (size_t i = 0; i < rows.size(); ++i) {
    const Row& r = rows[i];
    EXPECT_EQ(order[i], r.name) << i;
    engine::Node* n = h.node(r.name);
    ASSERT_NE(n, nullptr) << r.name;
    EXPECT_EQ(n->getLocalZOrder(), 0) << r.name;
    EXPECT_EQ(n->getPosition(), r.at) << r.name;
    EXPECT_EQ(n->isVisible(), r.visible) << r.name;
    EXPECT_EQ(n->getOpacity(), r.opacity) << r.name;
    if (auto* s = dynamic_cast<engine::SkeletonNode*>(n))
      EXPECT_EQ(s->fileName(), r.file) << r.name;
    else
      EXPECT_EQ(picture(r.name), r.file) << r.name;
  }
  EXPECT_EQ(h.node("hint_arrow")->getRotation(), 240);
  EXPECT_EQ(mood(), "Happy");
  for (int n = 1; n <= 5; ++n) EXPECT_EQ(view()->button_targets[n], Vec2(kButtonX[n], 63)) << n;

  // The effects are preloaded in their order before the music volume is set to full.
  const std::vector<std::string> preloads = {
      "laughs-50.mp3", "Sad.mp3", "crying_baby.mp3", "hintsound.mp3", "win.mp3", "tool_back_at_panel.mp3",
      "excellent.mp3", "you_have_got_skills.mp3", "you_are_very_telented.mp3", "great.mp3", "perfect.mp3",
      "panel_come.mp3", "button_touch.mp3", "Tool_Pick.mp3", "particle.mp3", "pacifiers.mp3", "toy_radio.mp3",
      "toy-rattle.mp3", "abc.mp3", "radio_lullaby.mp3"};
  const auto loaded = h.audio().callsOf(AudioOp::PreloadEffect);
  ASSERT_EQ(loaded.size(), preloads.size());
  for (size_t i = 0; i < preloads.size(); ++i) EXPECT_EQ(loaded[i].file, preloads[i]) << i;
  EXPECT_FLOAT_EQ(h.audio().getMusicVolume(), 1.0f);
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

TEST_F(SleepingView, ButtonsFlyInOneAfterAnotherAndTheFirstIsOfferedAfterItsFade) {
  h.advance(2.4);
  for (int n = 1; n <= 5; ++n) {
    EXPECT_NEAR(h.node(button(n))->getPositionX(), kButtonX[n], 0.01) << n;
    EXPECT_NEAR(h.node(button(n))->getPositionY(), kButtonRestY, 0.01) << n;
    EXPECT_NEAR(h.node(button(n))->getRotation(), 360, 0.01) << n;
    EXPECT_EQ(opacity(h, button(n)), n == 1 ? 255 : 150) << n;
  }
  EXPECT_EQ(played("panel_come.mp3"), 5u) << "one for each arriving button";
  h.advance(5);
  EXPECT_EQ(played("panel_come.mp3"), 5u);
  // The arrow bobs at the first button.
  EXPECT_TRUE(h.node("hint_arrow")->isVisible());
  EXPECT_NEAR(h.node("hint_arrow")->getPositionX(), 115, 16);
  EXPECT_NEAR(h.node("hint_arrow")->getPositionY(), 95, 46);
}

TEST_F(SleepingView, OnlyTheLitButtonCanBePicked) {
  // Button 1 halfway through its fade is not yet offered.
  h.advance(2.0);
  ASSERT_GT(opacity(h, button(1)), 150);
  ASSERT_LT(opacity(h, button(1)), 255);
  h.tap(h.centre(button(1)));
  EXPECT_EQ(played("button_touch.mp3"), 0u);
  EXPECT_EQ(view()->selected_tool, 0);

  h.advance(0.3);
  for (int n = 2; n <= 5; ++n) h.tap(h.centre(button(n)));  // dimmed: not yet offered
  EXPECT_EQ(played("button_touch.mp3"), 0u);
  EXPECT_EQ(view()->selected_tool, 0);

  h.down(h.centre(button(1)));
  EXPECT_EQ(played("button_touch.mp3"), 1u);
  EXPECT_EQ(view()->selected_tool, 1);
  EXPECT_TRUE(h.node(image(1))->isVisible());
  expectNear(h.node(image(1))->getPosition(), h.centre(button(1)), "at the finger");
  expectNear(view()->tool_home, {kButtonX[1], kButtonRestY}, "home");
  for (int i = 1; i <= 10; ++i) h.move(h.centre(button(1)) + (kTargets[1] - h.centre(button(1))) * (i / 10.0f));
  h.up(kTargets[1]);
  ASSERT_EQ(opacity(h, button(1)), 254);

  // Used, its scene playing; then dimmed when the next is offered: neither can be picked again.
  h.tap(h.centre(button(1)));
  h.advance(10);
  ASSERT_EQ(opacity(h, button(1)), 150);
  ASSERT_EQ(opacity(h, button(2)), 255);
  h.tap(h.centre(button(1)));
  EXPECT_EQ(played("button_touch.mp3"), 1u);
  EXPECT_EQ(view()->selected_tool, 0);
}

TEST_F(SleepingView, AMissFliesBackAndTheSameItemCanBeDraggedAgain) {
  untilFirstLit();
  const size_t whooshes = played("panel_come.mp3");
  h.drag(h.centre(button(1)), kNowhere, 10);
  EXPECT_EQ(played("panel_come.mp3"), whooshes + 1);
  h.advance(0.6);
  expectNear(h.node(image(1))->getPosition(), {kButtonX[1], kButtonRestY}, "back home");
  EXPECT_FALSE(h.node(image(1))->isVisible());
  EXPECT_EQ(opacity(h, button(1)), 255) << "still offered";
  EXPECT_EQ(view()->tool_used[1], 0);
  EXPECT_TRUE(h.node("baby")->isVisible());

  play.give(1);
  EXPECT_EQ(view()->tool_used[1], 1);
  EXPECT_EQ(opacity(h, button(1)), 254);
}

TEST_F(SleepingView, AfterAReleaseADragFromAnywhereStillCarriesTheHiddenItem) {
  untilFirstLit();
  h.drag(h.centre(button(1)), kNowhere, 10);
  h.advance(0.6);
  ASSERT_EQ(view()->selected_tool, 1);
  // The finger goes down on no button at all and moves the item it no longer sees.
  h.down(Vec2{600, 300});
  h.move(Vec2{600, 320});
  expectNear(h.node(image(1))->getPosition(), {600, 320}, "moved");
  EXPECT_FALSE(h.node(image(1))->isVisible());
  EXPECT_EQ(view()->tool_used[1], 0);
  h.move(kTargets[1]);
  EXPECT_EQ(view()->tool_used[1], 1);
  EXPECT_TRUE(h.node("tool_skeleton_1")->isVisible());
  EXPECT_FALSE(h.node("baby")->isVisible());
  h.up(kTargets[1]);
}

TEST_F(SleepingView, PickedAgainWhileFlyingBackTheItemStaysInTheFinger) {
  untilFirstLit();
  h.drag(h.centre(button(1)), kNowhere, 10);
  h.advance(0.1);  // still on its way home
  const Vec2 held{200, 300};
  h.down(h.centre(button(1)));
  for (int i = 0; i < 45; ++i) {
    const Vec2 finger = held + Vec2{float(i % 2) * 4, 0};
    h.move(finger);
    expectNear(h.node(image(1))->getPosition(), finger, "move " + std::to_string(i));
    if (HasFailure()) return;
    ASSERT_TRUE(h.node(image(1))->isVisible()) << "move " << i;
  }
  h.move(kTargets[1]);
  EXPECT_EQ(view()->tool_used[1], 1);
}

TEST_F(SleepingView, TheBabyLaughsThenTurnsSadThenCriesUntilAnItemIsGiven) {
  struct Moment {
    double at;  // seconds since the screen started
    size_t laughs, sadVoices, cries;
    const char* mood;
  };
  const Moment moments[] = {
      {2.9, 0, 0, 0, "Happy"},   {3.1, 1, 0, 0, "Happy"},  {9.1, 3, 0, 0, "Happy"},
      {10.9, 3, 0, 0, "Happy"},  {12.3, 3, 1, 0, "Sad"},   {19.1, 3, 3, 0, "Sad"},
      {30.9, 3, 3, 0, "Sad"},    {32.3, 3, 3, 1, "Cry"},   {55.0, 3, 3, 1, "Cry"},
  };
  double now = 0;
  for (const Moment& m : moments) {
    h.advance(m.at - now);
    now = m.at;
    EXPECT_EQ(played("laughs-50.mp3"), m.laughs) << m.at;
    EXPECT_EQ(played("Sad.mp3"), m.sadVoices) << m.at;
    EXPECT_EQ(played("crying_baby.mp3"), m.cries) << m.at;
    EXPECT_EQ(mood(), m.mood) << m.at;
  }
  const unsigned crying = expression_sound;
  ASSERT_NE(crying, 0u);
  EXPECT_EQ(h.audio().effectFile(crying), "crying_baby.mp3");
  EXPECT_TRUE(h.audio().isEffectPlaying(crying)) << "it loops";

  // The item ends the crying, and no mood sound is heard during its scene.
  play.give(1);
  EXPECT_EQ(h.audio().effectState(crying), engine::SoundState::Stopped);
  h.advance(9.8);
  EXPECT_EQ(played("laughs-50.mp3"), 3u);
  EXPECT_FALSE(view()->isScheduled("Check_Mood"));
  // The count starts again from 0 when the scene ends: a laugh 3 s later.
  h.advance(0.3);
  ASSERT_TRUE(view()->isScheduled("Check_Mood"));
  EXPECT_EQ(view()->mood_seconds, 0);
  h.advance(2.8);
  EXPECT_EQ(played("laughs-50.mp3"), 3u);
  h.advance(0.3);
  EXPECT_EQ(played("laughs-50.mp3"), 4u);
}

TEST_F(SleepingView, AnItemGivenWhileTheBabyIsSadStartsTheNextWaitFromTheTop) {
  h.advance(15.5);
  ASSERT_TRUE(view()->sad_flag);
  ASSERT_EQ(mood(), "Sad");
  play.give(1);
  play.waitScene(1);
  ASSERT_EQ(opacity(h, button(2)), 255);
  h.advance(1.5);
  EXPECT_EQ(mood(), "Happy");
  // The next wait turns sad at 11 s again and cries at 31 s, as the first one did.
  h.advance(11);
  EXPECT_EQ(mood(), "Sad");
  h.advance(20);
  EXPECT_EQ(mood(), "Cry");
  EXPECT_EQ(played("crying_baby.mp3"), 1u);
}

TEST_F(SleepingView, EachItemPlaysItsSceneWithItsMusicThenOffersTheNext) {
  struct Scene {
    const char* music;
    bool loops;
    const char* animation;
    const char* praise;
    double length;
  };
  const Scene scenes[] = {{},
                          {"pacifiers.mp3", true, "Pacifier", "excellent.mp3", 10},
                          {"toy_radio.mp3", false, "Radio", "you_have_got_skills.mp3", 10},
                          {"toy-rattle.mp3", true, "Playing", "you_are_very_telented.mp3", 10},
                          {"abc.mp3", false, "Reading", "great.mp3", 19},
                          {"radio_lullaby.mp3", false, "Sleeping", "perfect.mp3", 10}};
  // arc4random() % 5 picks the praise: 5 % 5, 6 % 5, ... one of each.
  h.random().pushNext32({5, 6, 7, 8, 9});
  untilFirstLit();
  for (int n = 1; n <= 5; ++n) {
    const Scene& s = scenes[n];
    const std::string skeleton = "tool_skeleton_" + std::to_string(n);
    play.give(n);
    EXPECT_EQ(played("particle.mp3"), size_t(n)) << n;
    EXPECT_EQ(childrenNamed("success_effect"), size_t(n)) << n;
    EXPECT_EQ(h.audio().musicFile(), s.music) << n;
    EXPECT_EQ(h.audio().musicLoops(), s.loops) << n;
    for (int k = 1; k <= 5; ++k)
      EXPECT_EQ(h.node("tool_skeleton_" + std::to_string(k))->isVisible(), k == n) << n << " " << k;
    EXPECT_FALSE(h.node("baby")->isVisible()) << n;
    EXPECT_EQ(h.node(image(n))->getPosition(), Vec2(20000, 20000)) << n;
    EXPECT_EQ(h.node("night_screen")->isVisible(), n == 5) << n;
    h.advance(0.3);
    EXPECT_EQ(played(s.praise), 1u) << n;
    EXPECT_EQ(dynamic_cast<engine::SkeletonNode*>(h.node(skeleton))->currentAnimation(0), s.animation) << n;

    h.advance(s.length - 0.5);
    EXPECT_TRUE(h.node(skeleton)->isVisible()) << "the scene lasts " << s.length << " s";
    h.advance(0.3);
    EXPECT_FALSE(h.node(skeleton)->isVisible()) << n;
    EXPECT_TRUE(h.node("baby")->isVisible()) << n;
    EXPECT_FALSE(h.node("night_screen")->isVisible()) << n;
    EXPECT_EQ(h.audio().musicFile(), "Mainscreen.mp3") << n;
    EXPECT_TRUE(h.audio().musicLoops()) << n;
    for (int k = 1; k <= n; ++k) EXPECT_EQ(opacity(h, button(k)), 150) << n << " " << k;
    if (n < 5) {
      EXPECT_EQ(opacity(h, button(n + 1)), 255) << n;
      EXPECT_EQ(played("hintsound.mp3"), size_t(n)) << n;
      EXPECT_EQ(view()->cue_effect->fileName(), "indication_particle.plist") << n;
      EXPECT_EQ(view()->cue_effect->getPosition(), h.node(button(n + 1))->getPosition()) << n;
    }
  }
  EXPECT_EQ(childrenNamed("sleep_effect"), 1u);
  EXPECT_EQ(view()->sleep_effect->getPosition(), Vec2(380, 550));
  EXPECT_EQ(view()->step, 6);
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

TEST_F(SleepingView, TheArrowShowsTheWayWhileCarriedAndStaysAwayDuringTheScene) {
  untilFirstLit();
  h.down(h.centre(button(1)));
  h.advance(1.1);  // 0.1 s until it starts, then 1 s from the button to the mouth
  expectNear(h.node("hint_arrow")->getPosition(), {467, 580}, "at the mouth", 12);
  h.up(h.centre(button(1)));
  h.advance(0.6);

  // A quick child: picked and given within the 0.1 s before the arrow was due to move on.
  h.down(h.centre(button(1)));
  h.move(kTargets[1]);
  ASSERT_EQ(view()->tool_used[1], 1);
  h.up(kTargets[1]);
  for (int i = 0; i < 10; ++i) {
    h.advance(0.9);
    ASSERT_EQ(h.node("hint_arrow")->getPosition(), Vec2(2000, 20000)) << "during the scene, " << i;
  }
  // Two seconds after the next button lights up, the arrow bobs there.
  h.advance(3.2);
  EXPECT_NEAR(h.node("hint_arrow")->getPositionX(), 275, 26);
  EXPECT_NEAR(h.node("hint_arrow")->getPositionY(), 93, 48);
}

TEST_F(SleepingView, SqueezedBelowABannerTheItemsStillReachTheBaby) {
  Device_Resosultion_Height = 2000;
  h.java().answer("bannerHeight", "100");
  h.run(createScreenScene<Sleeping_View>());
  ASSERT_FLOAT_EQ(view()->getScaleY(), 0.95f);
  untilFirstLit();
  // Touches where the button and the spot below the mouth are drawn in the squeezed layer. In
  // the layer's space the carried item's top edge just reaches the target there; a touch taken
  // without the squeeze would leave it 23 units short.
  const Vec2 from = view()->convertToWorldSpace(view()->tool_buttons[1]->getPosition());
  const Vec2 to = view()->convertToWorldSpace({430, 470});
  h.drag(from, to, 10);
  EXPECT_EQ(view()->tool_used[1], 1);
}

TEST_F(SleepingView, AfterTheTeddyComeTheWinTheConfettiAndTheNextButton) {
  play.playAll();
  EXPECT_EQ(played("win.mp3"), 1u);
  EXPECT_EQ(view()->cue_effect->fileName(), "paperparticle.plist");
  EXPECT_EQ(view()->cue_effect->getPosition(), Vec2(384, 1024));
  EXPECT_FALSE(view()->isScheduled("Check_Mood"));
  h.advance(0.5);
  expectNear(h.node("next_button")->getPosition(), {75, 590}, "next button");
  // No more moods: the baby stays content however long the child waits.
  const size_t laughs = played("laughs-50.mp3");
  h.advance(40);
  EXPECT_EQ(played("laughs-50.mp3"), laughs);
  EXPECT_EQ(played("crying_baby.mp3"), 0u);
  EXPECT_EQ(mood(), "Happy");

  // Two quick taps on next, both in one frame, open one interstitial screen.
  level_count = 0;
  h.java().clearCalls();
  const Vec2 pixel = h.director().convertToUI(h.centre("next_button"));
  for (int i = 0; i < 2; ++i) {
    h.director().eventDispatcher().queueTouchBegan(10 + i, pixel);
    h.director().eventDispatcher().queueTouchEnded(10 + i, pixel);
  }
  h.frames(1);
  EXPECT_EQ(level_count, 6);
  EXPECT_EQ(played("Tap_sound.mp3"), 2u);
  h.frames(1);
  EXPECT_EQ(h.sceneName(), "Loading_AD");
  EXPECT_EQ(h.java().callsTo("interstitialAd").size(), 1u);
}

TEST_F(SleepingView, HomeOpensOnePopupAndNoBringsTheCryingBack) {
  h.advance(32);
  const unsigned crying = expression_sound;
  ASSERT_TRUE(h.audio().isEffectPlaying(crying));
  h.tap(h.centre("home_button"));
  EXPECT_EQ(played("Tap_sound.mp3"), 1u);
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(h.director().isPaused());
  EXPECT_FALSE(h.audio().isEffectPlaying(crying));
  h.back();
  h.tap(h.centre("home_button"));  // lands on the popup's backdrop
  EXPECT_EQ(popups(), 1u);
  // The baby's clock stands still behind the popup.
  const int seconds = view()->mood_seconds;
  h.advance(5);
  EXPECT_EQ(view()->mood_seconds, seconds);

  h.tap("no_button");
  EXPECT_EQ(open_check, 0);
  EXPECT_TRUE(h.audio().isEffectPlaying(crying));
  h.advance(1.5);
  EXPECT_GT(view()->mood_seconds, seconds);
}

TEST_F(SleepingView, MoreGamesPausesTheEffectsAndOpensThePage) {
  h.advance(32);
  const unsigned crying = expression_sound;
  h.tap(h.centre("more_games_button"));
  EXPECT_EQ(h.audio().effectState(crying), engine::SoundState::Paused);
  EXPECT_EQ(played("Tap_sound.mp3"), 1u);
  EXPECT_EQ(h.java().callsTo("moreApps").size(), 1u);
  EXPECT_EQ(h.sceneName(), "Sleeping_View");
}

}  // namespace
