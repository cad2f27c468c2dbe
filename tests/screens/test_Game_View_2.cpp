// Balloon game two: the sky it builds, the Go button, the balloons rising in their fixed colour
// order, which balloon a tap bursts, the score and its praise, and the end of the timer.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/backends/headless/recording_audio.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"
#include "engine/services/texture_cache.h"
#include "src/app/globals.h"
#include "src/games/Game_View_2.h"
#include "src/screens/UiButton.h"
#include "tests/screens/balloons_play.h"

namespace {

using engine::AudioOp;
using engine::Vec2;

// Drives the second balloon game through a test harness, where time moves on only when a test
// advances it and the played effects can be counted afterwards. The constructor resets the globals
// before the scene is built, and the destructor resets them again, so that no test inherits
// another's state. Most tests press Go first, wait a multiple of 0.6 seconds for the balloons they
// need, pin some of them to known points, tap, and then read the game's own counters along with
// the effects. Random draws are scripted in the order in which the game will ask for them, so a
// script has to be pushed before the step that uses it.
class GameView2 : public ::testing::Test {
 protected:
  GameView2() {
    resetGlobalsForTest();
    h.run(Game_View_2::createScene());
  }
  ~GameView2() override { resetGlobalsForTest(); }

  // Yields null when another kind of screen is running, which is why the first test asserts on it
  // before using any field.
  Game_View_2* game() { return dynamic_cast<Game_View_2*>(runningScreen()); }
  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }
  // Starts the game with the first balloons at these x positions. Particles draw from the same
  // generator, so the script goes in once the Go button's sparkles have ended.
  void startWith(std::initializer_list<float> xs) {
    balloons_play::pressGo(h);
    h.random().pushUniform(xs);
  }
  // Holds a balloon still at a design point, as if it had stopped there.
  void pin(const char* name, Vec2 at) {
    engine::Node* b = h.node(name);
    // A fatal assertion leaves only this helper, so the calling test still goes on after a missing
    // balloon.
    ASSERT_NE(b, nullptr) << name;
    // The rise must end first, or it would carry the balloon away from the point on the next
    // frame.
    b->stopAllActions();
    b->setRotation(0);
    b->setPosition(at);
  }
  // Adds up all ten praise files, so a test can count praises without knowing which one was drawn.
  size_t praises() {
    size_t n = 0;
    for (const char* f : {"amazing.mp3", "awesome.mp3", "perfect.mp3", "fantastic.mp3", "great.mp3", "welldone.mp3",
                          "wonderful.mp3", "you_are_very_telented.mp3", "you_have_got_skills.mp3", "excellent.mp3"})
      n += played(f);
    return n;
  }

  testing_support::Harness h;
};

TEST_F(GameView2, BuildsTheSkyWithItsBoardsAndTheHelpCard) {
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->getTag(), 700);
  EXPECT_EQ(Sub_Level_Var, 1);
  ASSERT_NE(Game_View_2_Ui, nullptr);
  EXPECT_EQ(Game_View_2_Ui->getLocalZOrder(), 100);
  EXPECT_EQ(Game_View_2_Ui->getGlobalZOrder(), 11);
  // The labels ride on their boards.
  EXPECT_EQ(h.node("score_label")->getParent(), h.node("score_board"));
  EXPECT_EQ(h.node("timer_label")->getParent(), h.node("timer_board"));
  EXPECT_EQ(game()->timer_label->getString(), "60");
  EXPECT_EQ(game()->score_label->getColor().g, 241);
  EXPECT_EQ(h.node("score_label")->getGlobalZOrder(), 1);
  EXPECT_EQ(h.node("help_screen")->getScaleX(), 0);
  ASSERT_NE(h.node("sun"), nullptr);
  // Clouds drift across and back to their starting side.
  h.advance(5.1);
  // Of the 5.1 seconds, 5.0 count for the first cloud and 4.0 for the second, giving x 0 and 944.
  // They cover 80 and 64 units a second, so a start shifted by a tenth of a second already breaks
  // the tolerance of 2.
  EXPECT_NEAR(h.node("clouds_1")->getPositionX(), -400 + 1600 * 5.0 / 20, 2);
  EXPECT_NEAR(h.node("clouds_2")->getPositionX(), 1200 - 1600 * 4.0 / 25, 2);
  const auto preloads = h.audio().callsOf(AudioOp::PreloadEffect);
  ASSERT_EQ(preloads.size(), 5u);
  EXPECT_EQ(preloads[1].file, "star_animation.mp3");
  EXPECT_TRUE(balloons_play::balloons().empty()) << "no balloon before Go";
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

TEST_F(GameView2, GoWorksWhileGrowingAndOnlyOnce) {
  h.advance(1.25);  // the button is partly grown
  // Makes sure the button has some size before the tap; at scale 0 there would be nothing to hit
  // and the test would prove nothing.
  ASSERT_GT(h.node("go_button")->getScaleX(), 0.1f);
  h.tap("go_button");
  EXPECT_EQ(played("particals sound 2_FINAL.mp3"), 1u);
  EXPECT_EQ(h.node("go_button")->getOpacity(), 254);
  h.advance(0.2);
  h.tap("go_button");
  EXPECT_EQ(played("particals sound 2_FINAL.mp3"), 1u);
  h.advance(1.0);
  EXPECT_EQ(h.node("go_button")->getOpacity(), 1);
  h.advance(0.95);
  EXPECT_EQ(played("change_background_button.mp3"), 1u);
  EXPECT_EQ(game()->time_left, 60);
  // The tag counter of colour 1 stands at its base here; the first balloon of that colour then
  // gets 10001.
  EXPECT_EQ(game()->last_tag[1], 10000);
}

TEST_F(GameView2, BalloonsRiseInAFixedColourOrderAtTheirDrawnX) {
  startWith({100, 200, 300, 400, 500, 600, 700});
  // One balloon comes every 0.6 seconds, so seven make a full round of the six colours plus the
  // first of the next. The extra 0.01 puts the clock just past the seventh tick.
  h.advance(0.6 * 7 + 0.01);
  struct Made {
    const char* name;
    int tag;
    int opacity;
    const char* image;
  };
  // Colour c has tags from 11000 - 1000 * c upwards and opacity 255 - c. Colour 6 thus starts at
  // 5001 with opacity 249, and the second balloon of colour 1 is 10002 with 254.
  const Made made[] = {{"balloon_1_1", 10001, 254, "G_2_baloon_1.png"}, {"balloon_2_1", 9001, 253, "G_2_baloon_2.png"},
                       {"balloon_6_1", 5001, 249, "G_2_baloon_6.png"},  {"balloon_1_2", 10002, 254, "G_2_baloon_1.png"}};
  for (const Made& m : made) {
    auto* b = dynamic_cast<engine::Sprite*>(h.node(m.name));
    ASSERT_NE(b, nullptr) << m.name;
    EXPECT_EQ(b->getTag(), m.tag) << m.name;
    EXPECT_EQ(b->getOpacity(), m.opacity) << m.name;
    EXPECT_EQ(b->getTexture()->name, m.image) << m.name;
  }
  EXPECT_EQ(game()->spawn_colour, 1);
  EXPECT_FLOAT_EQ(h.node("balloon_1_2")->getPositionX(), 700);
  // The first balloon left y -500 and rises 1900 in 3 s, then stays at 1400.
  EXPECT_FLOAT_EQ(h.node("balloon_1_1")->getPositionX(), 100);
  // It left at 0.6 seconds and the clock shows 4.21, so its 3 seconds of rising are over.
  EXPECT_FLOAT_EQ(h.node("balloon_1_1")->getPositionY(), 1400);
  // This one left at 3.6 seconds; after 0.61 seconds at an even pace it is near y -114.
  EXPECT_LT(h.node("balloon_6_1")->getPositionY(), 0) << "the newest is still below the screen";
}

TEST_F(GameView2, ABalloonAboveTheTopIsOutOfReach) {
  startWith({384});
  h.advance(0.6 + 3.1);
  ASSERT_FLOAT_EQ(h.node("balloon_1_1")->getPositionY(), 1400);
  // Both taps use the balloon's own x and lie just under the top edge at 1024, so only its height
  // keeps it from being hit.
  for (float y : {1000.0f, 1023.0f}) h.tap(Vec2{384, y});
  EXPECT_EQ(played("baloon_pop.mp3"), 0u);
}

TEST_F(GameView2, ATapOnOverlappingBalloonsBurstsOnlyTheFirstInOrder) {
  startWith({100, 200, 300, 400, 500, 600, 700, 150});
  h.advance(0.6 * 8 + 0.01);
  // Red (colour 1) before orange (2); within red, the newer one.
  pin("balloon_2_1", {300, 400});
  pin("balloon_1_1", {300, 400});
  pin("balloon_1_2", {300, 400});
  h.tap(Vec2{300, 400});
  EXPECT_EQ(played("baloon_pop.mp3"), 1u);
  h.advance(0.45);
  // The burst balloon is parked at y 20000, while the other two must not have moved.
  EXPECT_EQ(h.node("balloon_1_2")->getPositionY(), 20000);
  EXPECT_EQ(h.node("balloon_1_1")->getPositionY(), 400);
  EXPECT_EQ(h.node("balloon_2_1")->getPositionY(), 400);
  EXPECT_EQ(game()->score, 1);
}

TEST_F(GameView2, ABurstingBalloonIsNotBurstAgainAndEachRewardShowsWhereItsBalloonBurst) {
  startWith({100, 200, 300, 400, 500, 600, 700});
  h.advance(0.6 * 7 + 0.01);
  pin("balloon_3_1", {200, 300});
  pin("balloon_4_1", {600, 500});
  h.random().pushNext32({1, 2});  // the two rewards: an okicon, then day.plist
  h.tap(Vec2{200, 300});
  h.advance(0.1);
  h.tap(Vec2{200, 300});  // the same balloon, still showing its burst frames
  h.tap(Vec2{600, 500});
  // Three taps but two pops: the repeated tap on the first balloon adds nothing.
  EXPECT_EQ(played("baloon_pop.mp3"), 2u);
  h.advance(0.5);
  EXPECT_EQ(game()->score, 2);
  EXPECT_EQ(game()->pop_count, 2);
  std::vector<Vec2> gifts;
  // The Go button leaves a particle of the same name, which is told apart by its x. A balloon
  // pinned at exactly that x would be dropped too, so the pinned points must avoid it.
  for (engine::Node* n : game()->getChildren())
    if (n->getName() == "gift_particle" && n->getPositionX() != h.node("go_button")->getPositionX()) gifts.push_back(n->getPosition());
  ASSERT_EQ(gifts.size(), 2u);
  EXPECT_EQ(gifts[0], (Vec2{200, 300}));
  EXPECT_EQ(gifts[1], (Vec2{600, 500}));
  EXPECT_EQ(played("star_animation.mp3"), 2u);
}

TEST_F(GameView2, PraiseComesAtEvenScoresAndPerfectIsDrawnTwiceAsOften) {
  startWith({});
  for (int i = 0; i < 4; ++i) {
    game()->score_count(0);
    // Integer division gives 0, 1, 1, 2 for scores 1 to 4, so a praise is added at 2 and at 4.
    EXPECT_EQ(praises(), size_t((i + 1) / 2)) << "score " << i + 1;
  }
  h.audio().clearCalls();
  // The draws 0 to 10 are tried once each. Eleven draws over ten different files leave exactly one
  // file heard twice.
  for (uint32_t n = 0; n < 11; ++n) {
    h.random().pushNext32({n});
    game()->appreciate_sound(0);
  }
  std::map<std::string, int> heard;
  for (const std::string& f : h.audio().effectsPlayed()) ++heard[f];
  EXPECT_EQ(heard.size(), 10u);
  EXPECT_EQ(heard["perfect.mp3"], 2);
}

TEST_F(GameView2, TheTimerEndsTheRoundAfterZeroAndLateBurstsStillScore) {
  balloons_play::pressGo(h);
  h.advance(1.0);
  EXPECT_EQ(game()->timer_label->getString(), "59");
  h.advance(59.0);
  EXPECT_EQ(game()->timer_label->getString(), "0");
  EXPECT_EQ(played("celebrate.mp3"), 0u);
  // The label reaches 0 after 60 seconds, but the round ends one tick later, at 61.
  h.advance(1.0);
  EXPECT_EQ(played("celebrate.mp3"), 1u);
  EXPECT_EQ(game()->timer_label->getString(), "0");
  ASSERT_NE(h.node("final_confetti"), nullptr);
  EXPECT_EQ(h.node("final_confetti")->getLocalZOrder(), 20);
  EXPECT_EQ(game()->getNumberOfRunningActions(), 0u);

  const size_t made = balloons_play::balloons().size();
  EXPECT_GE(made, 100u);
  engine::Node* late = nullptr;
  // Keeps a balloon well inside the screen, where a tap can reach it.
  for (engine::Node* b : balloons_play::balloons())
    if (b->getPositionY() > 100 && b->getPositionY() < 800) late = b;
  ASSERT_NE(late, nullptr) << "a balloon still rising";
  const int before = game()->score;
  h.tap(balloons_play::centreOf(late));
  h.advance(3);
  EXPECT_EQ(game()->score, before + 1);
  // At one balloon per 0.6 seconds, the 3 seconds just passed would have added about five.
  EXPECT_EQ(balloons_play::balloons().size(), made) << "no balloon after the end";
  EXPECT_EQ(played("celebrate.mp3"), 1u);
}

}  // namespace
