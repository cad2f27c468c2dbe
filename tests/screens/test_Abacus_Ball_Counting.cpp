// The abacus game: its two row layouts, the locked intro, drops that count and drops that miss,
// the brief locks after each, full rods, praise every third drop, the one celebration, and the
// buttons out.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/backends/headless/recording_audio.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "src/app/globals.h"
#include "src/games/Abacus_Ball_Counting.h"
#include "src/screens/Exit_PopUp_Ad_View.h"
#include "src/screens/UiButton.h"
#include "tests/screens/abacus_play.h"

namespace {

using abacus_play::panelBall;
using abacus_play::rod;
using abacus_play::rowBall;
using engine::AudioOp;
using engine::Vec2;

class AbacusGame : public ::testing::Test {
 protected:
  AbacusGame() { resetGlobalsForTest(); }
  ~AbacusGame() override { resetGlobalsForTest(); }

  // The game built with `draw` as its arc4random() layout draw (odd: layout 2).
  void start(uint32_t draw = 0) {
    h.random().pushNext32({draw});
    h.audio().clearCalls();
    h.run(Abacus_Ball_Counting::createScene());
  }
  void startAndWaitForTouches(uint32_t draw = 0) {
    start(draw);
    h.advance(abacus_play::kIntro);
  }
  Abacus_Ball_Counting* game() { return dynamic_cast<Abacus_Ball_Counting*>(runningScreen()); }
  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }
  Vec2 pos(const std::string& name) { return h.node(name)->getPosition(); }
  bool visible(const std::string& name) { return h.node(name)->isVisible(); }
  int opacity(const std::string& name) { return h.node(name)->getOpacity(); }
  size_t popups() {
    size_t n = 0;
    for (engine::Node* c : game()->getChildren()) n += dynamic_cast<Exit_PopUp_Ad_View*>(c) != nullptr;
    return n;
  }

  testing_support::Harness h;
  abacus_play::Abacus play{h};
};

void expectAt(Vec2 actual, Vec2 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 0.01f) << what;
  EXPECT_NEAR(actual.y, expected.y, 0.01f) << what;
}

TEST_F(AbacusGame, BuildsTheLayoutTheDrawPicks) {
  // An even draw keeps the ten-ball rod at the top; an odd one mirrors the rows.
  struct Case {
    uint32_t draw;
    int layout;
    Vec2 rod1, rod10, label10, label1, tick1;
    float row1Y, row10Y;
  };
  const Case cases[] = {
      {4, 1, {382, 759}, {387, 146}, {734, 768}, {732, 152}, {741, 749}, 760, 145},
      {7, 2, {387, 146}, {382, 759}, {732, 152}, {734, 768}, {736, 134}, 145, 760},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.layout);
    start(c.draw);
    ASSERT_NE(game(), nullptr);
    EXPECT_EQ(game()->layout, c.layout);
    expectAt(pos(rod(1)), c.rod1, "rod 1");
    expectAt(pos(rod(10)), c.rod10, "rod 10");
    expectAt(pos("number_labels_10"), c.label10, "label 10 beside rod 1");
    expectAt(pos("number_labels_1"), c.label1, "label 1 beside rod 10");
    EXPECT_EQ(dynamic_cast<engine::Label*>(h.node("number_labels_10"))->getString(), "10");
    expectAt(pos("ticks_1"), c.tick1, "tick 1");
    // Rod i has 11 - i places; the first ball of the longest and shortest rod is one unit left.
    expectAt(pos(rowBall(1, 1)), {98, c.row1Y}, "ball 1 of rod 1");
    expectAt(pos(rowBall(1, 10)), {667, c.row1Y}, "ball 10 of rod 1");
    expectAt(pos(rowBall(2, 1)), {99, pos(rowBall(2, 9)).y}, "ball 1 of rod 2");
    expectAt(pos(rowBall(2, 9)), {602, pos(rowBall(2, 1)).y}, "ball 9 of rod 2");
    expectAt(pos(rowBall(2, 10)), {2000, 2000}, "rod 2 has no tenth place");
    expectAt(pos(rowBall(10, 1)), {98, c.row10Y}, "ball 1 of rod 10");
    expectAt(pos(rowBall(10, 2)), {2000, 2000}, "rod 10 has one place");
    for (int i = 1; i <= 10; ++i) {
      EXPECT_FALSE(visible(rod(i)) || visible(rowBall(i, 1)) || visible("ticks_" + std::to_string(i))) << i;
      EXPECT_LT(pos(panelBall(i)).y, -199) << "below the window, rising: " << i;
    }
  }
  EXPECT_EQ(game()->getTag(), 100);
  EXPECT_EQ(Sub_Level_Var, 1);
  ASSERT_NE(Abacus_Ball_Counting_Ui, nullptr);
  EXPECT_EQ(Abacus_Ball_Counting_Ui->getParent(), game());
  EXPECT_EQ(Abacus_Ball_Counting_Ui->getLocalZOrder(), 50);
  EXPECT_FALSE(visible("hand"));
  EXPECT_FLOAT_EQ(h.node("hand")->getRotation(), 120);
  // Every voice and effect the game plays is loaded first; the number voices last, 1 to 24.
  std::vector<std::string> preloads;
  for (const engine::AudioCall& c : h.audio().callsOf(AudioOp::PreloadEffect)) preloads.push_back(c.file);
  ASSERT_EQ(preloads.size(), 13u + 24u);
  EXPECT_EQ(preloads[0], "woosh.mp3");
  EXPECT_EQ(preloads[7], "well done.mp3");
  EXPECT_EQ(preloads[12], "return_tool.mp3");
  EXPECT_EQ(preloads[13], "1.mp3");
  EXPECT_EQ(preloads[36], "24.mp3");
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

TEST_F(AbacusGame, TheIntroRaisesTheBallsWithTenWooshesAndTouchesWaitForTheHand) {
  start();
  h.advance(2);
  // Ball 1 is home by now, yet nothing can be picked up while the others rise.
  ASSERT_FLOAT_EQ(pos(panelBall(1)).y, 64);
  h.drag(panelBall(1), rod(1));
  EXPECT_EQ(played("button_touch.mp3"), 0u);
  EXPECT_EQ(game()->rod_count[1], 0);
  EXPECT_FLOAT_EQ(pos(panelBall(1)).y, 64) << "the ball never followed the finger";
  EXPECT_FALSE(visible("hand"));

  h.advance(1.4);  // 3.6 s in: one woosh a ball, the last at 3.2 s
  EXPECT_EQ(played("woosh.mp3"), 10u);
  EXPECT_EQ(game()->touch_locked, 1);
  h.advance(0.15);
  EXPECT_EQ(game()->touch_locked, 0);
  for (int i = 1; i <= 10; ++i) EXPECT_FLOAT_EQ(pos(panelBall(i)).y, 64) << i;
  // The hand sweeps from the panel up to the abacus, again and again.
  h.advance(0.5);
  EXPECT_TRUE(visible("hand"));
  EXPECT_GT(pos("hand").y, 71);
  h.advance(3);
  EXPECT_EQ(played("woosh.mp3"), 10u);
  EXPECT_GT(h.node("hand")->getNumberOfRunningActions(), 0u);
}

TEST_F(AbacusGame, ADropOnItsRodIsCountedAloudAndTheBallTakesItsPlace) {
  startAndWaitForTouches();
  const Vec2 onRod = h.centre(rod(3));
  h.down(h.centre(panelBall(3)));
  EXPECT_EQ(played("button_touch.mp3"), 1u);
  // The first place shows a faint ball while the rod is still empty.
  EXPECT_TRUE(visible(rowBall(3, 1)));
  EXPECT_EQ(opacity(rowBall(3, 1)), 150);
  EXPECT_EQ(h.node(panelBall(3))->getLocalZOrder(), 10);
  EXPECT_EQ(h.node(panelBall(4))->getLocalZOrder(), 1);
  h.move({300, 400});
  expectAt(pos(panelBall(3)), {300, 400}, "the ball follows the finger");
  h.move(onRod);
  h.up(onRod);

  EXPECT_EQ(game()->rod_count[3], 1);
  EXPECT_EQ(game()->drop_total, 1);
  EXPECT_EQ(game()->drag_state[3], 2);
  EXPECT_EQ(played("1.mp3"), 1u);
  EXPECT_EQ(played("return_tool.mp3"), 0u);
  // The first success ends the hint for good.
  EXPECT_FALSE(visible("hand"));
  expectAt(pos("hand"), {2000, 2000}, "hand parked");
  EXPECT_EQ(h.node("hand")->getNumberOfRunningActions(), 0u);
  // The sparkle flashes at the rod's number (colour 3 takes 8).
  ASSERT_NE(game()->sparkle, nullptr);
  expectAt(game()->sparkle->getPosition(), pos("number_labels_8"), "sparkle");

  h.advance(0.5);
  EXPECT_TRUE(visible(rowBall(3, 1)));
  EXPECT_EQ(opacity(rowBall(3, 1)), 255);
  EXPECT_EQ(game()->drag_state[3], 0);
  h.advance(0.35);
  expectAt(pos(panelBall(3)), {215, 64}, "back on the panel");
  EXPECT_FLOAT_EQ(h.node(panelBall(3))->getScaleX(), 1);
  EXPECT_TRUE(visible(panelBall(3)));

  // The second ball goes to the second place, counted "2"; no ghost this time.
  h.down(h.centre(panelBall(3)));
  EXPECT_EQ(opacity(rowBall(3, 1)), 255);
  h.move(onRod);
  h.up(onRod);
  EXPECT_EQ(played("2.mp3"), 1u);
  EXPECT_FALSE(visible(rowBall(3, 2)));
  h.advance(0.52);
  EXPECT_TRUE(visible(rowBall(3, 2)));
  EXPECT_FALSE(visible(rowBall(3, 3)));
  EXPECT_FALSE(visible("hand")) << "the hint does not come back";
}

TEST_F(AbacusGame, AMissSendsTheBallHomeAndHidesTheGhostAgain) {
  struct Case {
    const char* where;
    int colour;
    bool rodStarted;  // a ball already stands on the rod
  };
  const Case cases[] = {{"rods_4", 3, false}, {"rods_2", 3, false}, {"ball_panel", 5, false},
                        {"home_button", 6, true}, {"rods_7", 6, true}};
  startAndWaitForTouches();
  play.drop(6);  // rod 6 holds one ball
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    const int before = game()->drop_total;
    const size_t misses = played("return_tool.mp3");
    h.drag(h.centre(panelBall(c.colour)), h.centre(c.where));
    EXPECT_EQ(played("return_tool.mp3"), misses + 1);
    EXPECT_EQ(game()->drop_total, before);
    EXPECT_EQ(game()->rod_count[c.colour], c.rodStarted ? 1 : 0);
    EXPECT_EQ(game()->drag_state[c.colour], 0);
    EXPECT_EQ(visible(rowBall(c.colour, 1)), c.rodStarted);
    EXPECT_EQ(opacity(rowBall(c.colour, 1)), 255);
    h.advance(0.35);
    EXPECT_NEAR(pos(panelBall(c.colour)).y, 64, 0.01f) << "home again";
  }
  EXPECT_EQ(played("2.mp3"), 0u);
}

TEST_F(AbacusGame, TouchesPickNothingUpJustAfterADrop) {
  // 0.5 s after a ball lands, 0.3 s after one misses.
  struct Case {
    int target;  // 1: its own rod; 2: the wrong one
    double stillLocked, open;
  };
  for (const Case& c : {Case{1, 0.45, 0.1}, Case{2, 0.25, 0.1}}) {
    SCOPED_TRACE(c.target);
    startAndWaitForTouches();
    h.down(h.centre(panelBall(1)));
    h.move(h.centre(rod(c.target)));
    h.up(h.centre(rod(c.target)));
    h.advance(c.stillLocked);
    const size_t clicks = played("button_touch.mp3");
    h.tap(h.centre(panelBall(8)));
    EXPECT_EQ(played("button_touch.mp3"), clicks);
    EXPECT_EQ(game()->drag_state[8], 0);
    h.advance(c.open);
    h.down(h.centre(panelBall(8)));
    EXPECT_EQ(played("button_touch.mp3"), clicks + 1);
    EXPECT_EQ(game()->drag_state[8], 1);
    h.move(h.centre(rod(8)));
    h.up(h.centre(rod(8)));
    EXPECT_EQ(game()->rod_count[8], 1);
  }
}

TEST_F(AbacusGame, AFullRodTakesNoMoreBallsAndItsBallLeaves) {
  for (int colour : {10, 1}) {
    SCOPED_TRACE(colour);
    startAndWaitForTouches();
    for (int n = 1; n < Abacus_Ball_Counting::ballsFor(colour); ++n) play.drop(colour);
    EXPECT_FALSE(visible("ticks_" + std::to_string(colour)));
    const size_t chimes = played("Change_Sound.mp3");
    const Vec2 panelHome = pos(panelBall(colour));
    h.drag(panelBall(colour), rod(colour));  // the last one
    EXPECT_EQ(game()->rod_count[colour], Abacus_Ball_Counting::ballsFor(colour));
    h.advance(0.52);  // touches are open again; the ball waits hidden on the panel until 0.6 s
    ASSERT_EQ(game()->touch_locked, 0);
    EXPECT_EQ(game()->drag_state[colour], 0);
    EXPECT_TRUE(visible("ticks_" + std::to_string(colour)));
    EXPECT_EQ(played("Change_Sound.mp3"), chimes + 1);
    // A touch on its place finds nothing to carry: one more ball would count past the number.
    const size_t clicks = played("button_touch.mp3");
    h.down(panelHome);
    h.move(h.centre(rod(colour)));
    h.up(h.centre(rod(colour)));
    EXPECT_EQ(played("button_touch.mp3"), clicks);
    EXPECT_EQ(game()->rod_count[colour], Abacus_Ball_Counting::ballsFor(colour));
    h.advance(0.1);
    expectAt(pos(panelBall(colour)), {2000, 2000}, "off the panel");
    h.advance(2);
    EXPECT_EQ(played("Change_Sound.mp3"), chimes + 1) << "one chime a rod";
  }
}

TEST_F(AbacusGame, PraiseFollowsEveryThirdDropCountedOverAllRods) {
  h.random().pushNext32({0, 5, 10});  // the layout, then praise 5 and 10 & 7 = 2
  startAndWaitForTouches();
  const std::set<std::string> voices = {"amazing.mp3", "awesome.mp3",  "fantastic.mp3",
                                        "great.mp3",   "perfect.mp3",  "welldone.mp3",
                                        "you are very telented.mp3", "wonderful.mp3"};
  auto heard = [&] {
    std::vector<std::string> out;
    for (const std::string& f : h.audio().effectsPlayed())
      if (voices.count(f)) out.push_back(f);
    return out;
  };
  play.drop(1);
  play.drop(5);
  play.drop(2, 3);  // a miss does not count
  EXPECT_TRUE(heard().empty());
  play.drop(1);
  EXPECT_EQ(heard(), std::vector<std::string>{"welldone.mp3"});
  play.drop(9);
  play.drop(10);
  EXPECT_EQ(heard().size(), 1u);
  play.drop(4);
  EXPECT_EQ(heard(), (std::vector<std::string>{"welldone.mp3", "fantastic.mp3"}));
}

TEST_F(AbacusGame, TheGameIsWonOnceWhenEveryRodIsFull) {
  startAndWaitForTouches();
  for (int i = 1; i <= 10; ++i)
    for (int n = (i == 10 ? 1 : 0); n < Abacus_Ball_Counting::ballsFor(i); ++n) play.drop(i);
  EXPECT_EQ(played("win.mp3"), 0u) << "one rod is still short of its number";
  h.drag(panelBall(10), rod(10));
  h.advance(0.5);  // the check: every rod full
  EXPECT_EQ(game()->rod_count[1], 11);
  EXPECT_EQ(played("Change_Sound.mp3"), 10u);
  h.advance(0.65);
  EXPECT_EQ(played("win.mp3"), 0u);
  EXPECT_EQ(game()->win_particle, nullptr);
  h.advance(0.1);
  EXPECT_EQ(played("win.mp3"), 1u);
  ASSERT_NE(game()->win_particle, nullptr);
  expectAt(game()->win_particle->getPosition(), {512, 1024}, "confetti");
  EXPECT_FLOAT_EQ(game()->win_particle->getGlobalZOrder(), 12);
  // Taps anywhere afterwards start nothing again.
  h.tap(Vec2{384, 64});
  h.advance(5);
  EXPECT_EQ(played("win.mp3"), 1u);
  EXPECT_EQ(h.sceneName(), "Abacus_Ball_Counting");
}

TEST_F(AbacusGame, SqueezedBelowABannerDropsStillLand) {
  // A 100-pixel banner on a 2000-pixel screen squeezes the layer; touches are tested in the
  // layer's own space, so a ball carried onto the drawn rod lands there.
  Device_Resosultion_Height = 2000;
  h.java().answer("bannerHeight", "100");
  startAndWaitForTouches();
  ASSERT_FLOAT_EQ(game()->getScaleY(), 0.95f);
  // The top rod is drawn 38 units lower than its unsqueezed place: dropped where the child
  // sees it, the ball lands; tested against the unsqueezed rod, it would miss.
  h.drag(h.centre(panelBall(1)), h.centre(rod(1)));
  EXPECT_EQ(game()->rod_count[1], 1);
  EXPECT_EQ(played("return_tool.mp3"), 0u);
}

TEST_F(AbacusGame, HomeOpensOnePopupAndMoreGamesOpensTheAppsPage) {
  startAndWaitForTouches();
  h.tap("more_games_button");
  EXPECT_EQ(h.java().count("moreApps"), 1u);
  EXPECT_EQ(played("button_touch.mp3"), 1u);
  h.tap("home_button");
  EXPECT_EQ(popups(), 1u);
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(h.director().isPaused());
  h.back();
  h.tap("home_button");
  EXPECT_EQ(popups(), 1u);
  h.tap("yes_button");
  EXPECT_EQ(h.sceneName(), "Sub_Level_Screen");
}

}  // namespace
