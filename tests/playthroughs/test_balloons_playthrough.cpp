// Both balloon games played with real touches only: chosen on the mini-game hub, the help card
// closed with Go, every balloon burst by a tap where it is drawn, and on to the celebration.
#include <gtest/gtest.h>

#include <string>

#include "engine/backends/headless/recording_audio.h"
#include "engine/nodes/label.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "src/games/Game_View_1.h"
#include "src/games/Game_View_2.h"
#include "tests/screens/balloons_play.h"
#include "tests/support/harness.h"

namespace {

class BalloonsPlaythrough : public ::testing::Test {
 protected:
  BalloonsPlaythrough() { resetGlobalsForTest(); }
  ~BalloonsPlaythrough() override { resetGlobalsForTest(); }

  void openFromHub(const char* tile, const char* game) {
    h.run(createScreen("Sub_Level_Screen"));
    h.advance(1.6);  // the tiles have flown out
    h.tap(tile);
    h.advance(1.1);
    ASSERT_EQ(h.sceneName(), game);
  }
  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }

  testing_support::Harness h;
};

TEST_F(BalloonsPlaythrough, GameOneFromTheHubToTheCelebration) {
  openFromHub("game_tiles_1", "Game_View_1");
  balloons_play::pressGo(h);
  // Burst each balloon as soon as it has grown on its pin, while the board fills.
  for (int tick = 0; tick < 600 && played("celebrate.mp3") == 0; ++tick) {
    for (engine::Node* b : balloons_play::balloons())
      if (b->getOpacity() == 255 && b->getScaleY() > 0.9f) h.tap(balloons_play::centreOf(b));
    h.advance(0.1);
  }
  auto* game = dynamic_cast<Game_View_1*>(runningScreen());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(played("celebrate.mp3"), 1u);
  EXPECT_EQ(game->slot_count, 30);
  EXPECT_EQ(game->burst_total, 30);
  int counted = 0;
  for (int c = 1; c <= Game_View_1::kColours; ++c) {
    EXPECT_EQ(game->count_labels[c]->getString(), std::to_string(game->popped_count[c])) << c;
    counted += std::stoi(game->count_labels[c]->getString());
  }
  EXPECT_EQ(counted, 30) << "every burst balloon is on the scoreboard";
  EXPECT_EQ(played("baloon_pop.mp3"), 30u);

  // Home and Yes lead back to the mini-game hub.
  h.tap("home_button");
  h.tap("yes_button");
  h.frames(1);
  EXPECT_EQ(h.sceneName(), "Sub_Level_Screen");
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

TEST_F(BalloonsPlaythrough, GameTwoFromTheHubToTheEndOfTheTimer) {
  openFromHub("game_tiles_2", "Game_View_2");
  balloons_play::pressGo(h);
  int taps = 0;
  // Tap every balloon once it is well inside the sky, below the boards and buttons.
  for (int tick = 0; tick < 700 && played("celebrate.mp3") == 0; ++tick) {
    for (engine::Node* b : balloons_play::balloons()) {
      const engine::Vec2 c = balloons_play::centreOf(b);
      if (c.y > 150 && c.y < 600) {
        h.tap(c);
        ++taps;
      }
    }
    h.advance(0.1);
  }
  auto* game = dynamic_cast<Game_View_2*>(runningScreen());
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(played("celebrate.mp3"), 1u);
  ASSERT_NE(h.node("final_confetti"), nullptr);
  EXPECT_EQ(game->timer_label->getString(), "0");
  h.advance(1);
  EXPECT_GE(game->score, 95) << "nearly every one of the 101 balloons";
  EXPECT_EQ(game->score, game->pop_count);
  EXPECT_EQ(game->score_label->getString(), std::to_string(game->score));
  EXPECT_EQ(played("baloon_pop.mp3"), size_t(game->pop_count));
  EXPECT_EQ(played("star_animation.mp3"), size_t(game->score));
  EXPECT_GT(taps, 0);

  h.back();
  h.tap("yes_button");
  h.frames(1);
  EXPECT_EQ(h.sceneName(), "Sub_Level_Screen");
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

}  // namespace
