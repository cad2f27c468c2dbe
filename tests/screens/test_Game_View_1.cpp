// Balloon game one: the board it builds, the Go button, which colours are placed, bursting and
// counting aloud, when a colour's total is shown, and the celebration that runs once.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/recording_audio.h"
#include "engine/nodes/label.h"
#include "engine/nodes/sprite.h"
#include "engine/services/texture_cache.h"
#include "src/app/globals.h"
#include "src/games/Game_View_1.h"
#include "src/screens/UiButton.h"
#include "tests/screens/balloons_play.h"

namespace {

using engine::AudioOp;
using engine::Vec2;

// Colours that fill the board exactly: 9 green, 9 red, 9 yellow, 3 aqua and no pink, drawn
// green, red, yellow in turn.
std::vector<int> fullBoardDraws() {
  std::vector<int> draws;
  for (int i = 0; i < 9; ++i)
    for (int c : {1, 2, 3}) draws.push_back(c);
  for (int i = 0; i < 3; ++i) draws.push_back(4);
  return draws;
}

class GameView1 : public ::testing::Test {
 protected:
  GameView1() {
    resetGlobalsForTest();
    h.run(Game_View_1::createScene());
  }
  ~GameView1() override { resetGlobalsForTest(); }

  Game_View_1* game() { return dynamic_cast<Game_View_1*>(runningScreen()); }
  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }
  void script(const std::vector<int>& colours) {
    for (int c : colours) h.random().pushUniformInt({c});
  }
  // Starts the game with these colours drawn and waits until all of them are placed.
  void startWith(const std::vector<int>& colours) {
    script(colours);
    balloons_play::pressGo(h);
    h.advance(0.1 * colours.size() + 0.3);
  }
  void tapBalloon(const char* name) { h.tap(balloons_play::centreOf(h.node(name))); }
  void burstAll() {
    for (engine::Node* b : balloons_play::balloons()) {
      if (b->getOpacity() != 255) continue;
      h.tap(balloons_play::centreOf(b));
      h.advance(0.05);
    }
    h.advance(0.6);
  }
  std::string label(int c) { return game()->count_labels[c]->getString(); }

  testing_support::Harness h;
};

TEST_F(GameView1, BuildsTheBoardUnderTheHelpCard) {
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->getTag(), 600);
  EXPECT_EQ(Sub_Level_Var, 1);
  ASSERT_NE(Game_View_1_Ui, nullptr);
  EXPECT_EQ(Game_View_1_Ui->getLocalZOrder(), 100);
  EXPECT_EQ(Game_View_1_Ui->getGlobalZOrder(), 12);

  struct Pin {
    const char* name;
    Vec2 at;
  };
  for (const Pin& p : {Pin{"pins_1", {66.0f, 636.39f}}, {"pins_6", {700.8f, 636.39f}}, {"pins_7", {66.0f, 480.45f}},
                       {"pins_30", {700.8f, 23.44f}}}) {
    engine::Node* pin = h.node(p.name);
    ASSERT_NE(pin, nullptr) << p.name;
    EXPECT_NEAR(pin->getPositionX(), p.at.x, 0.01) << p.name;
    EXPECT_NEAR(pin->getPositionY(), p.at.y, 0.01) << p.name;
    EXPECT_EQ(pin->getGlobalZOrder(), 10);
    EXPECT_FLOAT_EQ(pin->getAnchorPoint().x, 0.4f);
  }
  // The more-games button stands 100 below its design point, under the home button.
  EXPECT_NEAR(h.node("more_games_button")->getPositionY(), 830.15, 0.01);
  EXPECT_NEAR(h.node("home_button")->getPositionY(), 930.15, 0.01);
  for (int c = 1; c <= 5; ++c) {
    EXPECT_EQ(label(c), "0");
    EXPECT_EQ(game()->count_labels[c]->getColor().g, 200);
  }
  EXPECT_EQ(h.node("help_screen")->getScaleX(), 0);
  EXPECT_EQ(h.node("go_button")->getScaleX(), 0);
  EXPECT_EQ(h.audio().callsOf(AudioOp::PreloadEffect).size(), 36u);
  EXPECT_EQ(played("scale_up.mp3"), 1u);
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

TEST_F(GameView1, GoStartsTheGameOnceAndOnlyWhenGrown) {
  h.advance(0.5);
  h.tap(Vec2{380, 371});  // still at scale 0
  EXPECT_EQ(played("particals sound 2_FINAL.mp3"), 0u);

  h.advance(1.7);
  h.tap("go_button");
  h.advance(0.2);
  h.tap("go_button");  // spinning at 254
  EXPECT_EQ(played("particals sound 2_FINAL.mp3"), 1u);
  h.advance(0.9);
  EXPECT_EQ(h.node("go_button")->getOpacity(), 1);
  h.tap(Vec2{380, 371});
  EXPECT_EQ(played("particals sound 2_FINAL.mp3"), 1u);
  EXPECT_EQ(played("scale_up.mp3"), 2u);
  EXPECT_EQ(played("change_background_button.mp3"), 0u) << "the help card is still closing";
  h.advance(0.95);
  EXPECT_EQ(played("change_background_button.mp3"), 1u);
  EXPECT_EQ(h.node("help_screen")->getScaleX(), 0);
  EXPECT_EQ(game()->balloon_tag[2], 1000);
  EXPECT_EQ(game()->number_tag[5], 10000);
}

TEST_F(GameView1, AColourDrawnATenthTimeIsSkippedAndTheFullBoardStopsTheDraws) {
  // Ten yellows: nine are placed in slots 1..9, the tenth tick places nothing. Then nine
  // greens, nine reds and three aquas fill the board in 31 draws.
  std::vector<int> draws(10, 3);
  for (int c : {1, 2})
    for (int i = 0; i < 9; ++i) draws.push_back(c);
  for (int i = 0; i < 3; ++i) draws.push_back(4);
  startWith(draws);
  EXPECT_EQ(game()->slot_count, 30);
  EXPECT_EQ(game()->placed_count[3], 9);
  EXPECT_EQ(game()->draw_count[3], 10);
  EXPECT_EQ(h.node("balloon_3_10"), nullptr);
  EXPECT_EQ(h.node("balloon_3_9")->getTag(), 3009);
  engine::Node* green = h.node("balloon_1_1");
  ASSERT_NE(green, nullptr);
  EXPECT_EQ(green->getTag(), 2001);
  EXPECT_EQ(green->getPosition(), h.node("pins_10")->getPosition()) << "the skipped tick leaves no gap";
  EXPECT_EQ(h.node("balloon_4_3")->getPosition(), h.node("pins_30")->getPosition());
  EXPECT_EQ(h.random().pending(), 0u);
  EXPECT_FALSE(game()->isScheduled("get_random_images"));
  h.advance(1);
  EXPECT_EQ(balloons_play::balloons().size(), 30u);
}

TEST_F(GameView1, ABurstIsCountedAloudOnceAndParkedOutOfReach) {
  startWith({2, 2, 5});
  tapBalloon("balloon_2_2");
  engine::Node* red = h.node("balloon_2_2");
  EXPECT_EQ(red->getOpacity(), 254);
  EXPECT_EQ(played("baloon_pop.mp3"), 1u);
  EXPECT_EQ(played("bollon_blast_1.mp3"), 1u);
  auto* number = dynamic_cast<engine::Sprite*>(h.node("number_sprite_2_1"));
  ASSERT_NE(number, nullptr);
  EXPECT_EQ(number->getTexture()->name, "Label_1.png");
  EXPECT_EQ(number->getTag(), 6001);
  EXPECT_NEAR(number->getPositionY(), red->getPositionY() + 40, 0.01);

  const Vec2 spot = balloons_play::centreOf(red);
  h.tap(spot);  // the same balloon while it bursts
  EXPECT_EQ(played("baloon_pop.mp3"), 1u);
  h.advance(0.5);
  EXPECT_EQ(red->getPosition(), (Vec2{2000, 20000}));
  h.tap(spot);
  EXPECT_EQ(played("baloon_pop.mp3"), 1u);

  // The next red one says "2"; the pink one counts from 1 again.
  tapBalloon("balloon_2_1");
  tapBalloon("balloon_5_1");
  EXPECT_EQ(played("bollon_blast_2.mp3"), 1u);
  EXPECT_EQ(played("bollon_blast_1.mp3"), 2u);
  EXPECT_EQ(game()->burst_total, 3);
}

TEST_F(GameView1, PraiseFollowsEveryEvenBurstOnly) {
  startWith({1, 1, 1, 1});
  // Praise draws: 5 -> "perfect.mp3", 10 -> "excellent.mp3".
  h.random().pushNext32({5, 10});
  const char* order[] = {"balloon_1_1", "balloon_1_2", "balloon_1_3", "balloon_1_4"};
  const size_t expected[] = {0, 1, 1, 2};
  for (int i = 0; i < 4; ++i) {
    tapBalloon(order[i]);
    h.advance(0.35);
    EXPECT_EQ(played("perfect.mp3") + played("excellent.mp3"), expected[i]) << "after burst " << i + 1;
  }
  EXPECT_EQ(played("perfect.mp3"), 1u);
  EXPECT_EQ(played("excellent.mp3"), 1u);
}

TEST_F(GameView1, AColourIsCountedOnlyOnceTheBoardIsFull) {
  // Bursting all four greens placed so far shows no total, because more greens are still to come.
  std::vector<int> draws = fullBoardDraws();
  script(draws);
  balloons_play::pressGo(h);
  h.advance(1.0);  // ten balloons: green, red, yellow three times and a green
  ASSERT_LT(game()->slot_count, 30);
  for (const char* name : {"balloon_1_1", "balloon_1_2", "balloon_1_3", "balloon_1_4"}) tapBalloon(name);
  h.advance(0.5);
  EXPECT_EQ(label(1), "0");
  EXPECT_EQ(game()->colour_done[1], 0);
  EXPECT_EQ(label(5), "0");
  EXPECT_EQ(game()->colour_done[5], 0) << "pink may still come";

  h.advance(2.5);
  ASSERT_EQ(game()->slot_count, 30);
  // The board is full: pink never came and is complete at 0.
  EXPECT_EQ(game()->colour_done[5], 1);
  EXPECT_EQ(game()->colour_done[1], 0);

  for (int k = 5; k <= 9; ++k) tapBalloon(("balloon_1_" + std::to_string(k)).c_str());
  h.advance(0.6);
  EXPECT_EQ(label(1), "9");
  EXPECT_EQ(game()->colour_done[1], 1);
  EXPECT_EQ(game()->placed_count[1], 10) << "the latch keeps it from being counted again";
  for (int j = 1; j <= 9; ++j)
    EXPECT_EQ(h.node(("number_sprite_1_" + std::to_string(j)).c_str())->getScaleX(), 0) << j;
  EXPECT_EQ(played("celebrate.mp3"), 0u);
}

TEST_F(GameView1, TheWinCelebratesOnceAndStopsTheScreen) {
  startWith(fullBoardDraws());
  burstAll();
  for (int c = 1; c <= 4; ++c) EXPECT_EQ(game()->count_labels[c]->getString(), c == 4 ? "3" : "9") << c;
  EXPECT_EQ(label(5), "0");
  EXPECT_EQ(game()->colour_done[1], 2);
  EXPECT_EQ(played("celebrate.mp3"), 1u);
  EXPECT_FALSE(game()->isScheduled("win_game"));
  EXPECT_FALSE(game()->isScheduled("count_score"));
  EXPECT_EQ(game()->getNumberOfRunningActions(), 0u) << "the banner squeeze ends too";
  engine::Node* confetti = nullptr;
  for (engine::Node* n : game()->getChildren())
    if (n->getName() == "score_particle" && n->getPositionY() == 1024) confetti = n;
  ASSERT_NE(confetti, nullptr);
  EXPECT_EQ(confetti->getLocalZOrder(), 20);
  h.advance(2);
  EXPECT_EQ(played("celebrate.mp3"), 1u);
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

TEST_F(GameView1, SqueezedBelowABannerATapBurstsTheBalloonWhereItIsDrawn) {
  // A 100-pixel banner on a 2000-pixel screen squeezes the layer to 95 % of its height; a top-row
  // balloon is then drawn about 30 units lower than its unsqueezed box.
  Device_Resosultion_Height = 2000;
  h.java().answer("bannerHeight", "100");
  h.run(Game_View_1::createScene());
  ASSERT_FLOAT_EQ(game()->getScaleY(), 0.95f);
  startWith({2});
  engine::Node* red = h.node("balloon_2_1");
  const engine::Rect box = red->getBoundingBox();
  const Vec2 lowEdge = game()->convertToWorldSpace({box.midX(), box.minY() + 3});
  ASSERT_LT(lowEdge.y, box.minY()) << "the tap lies outside the unsqueezed box";
  h.tap(lowEdge);
  EXPECT_EQ(red->getOpacity(), 254);
}

TEST_F(GameView1, HomeOpensThePopupAndTheBoardBelowTakesNoTouch) {
  startWith({2});
  h.tap("home_button");
  EXPECT_EQ(open_check, 1);
  EXPECT_EQ(played("button_touch.mp3"), 1u);
  tapBalloon("balloon_2_1");
  EXPECT_EQ(h.node("balloon_2_1")->getOpacity(), 255);
  h.tap("more_games_button");
  EXPECT_EQ(h.java().count("moreApps"), 0u);
}

}  // namespace
