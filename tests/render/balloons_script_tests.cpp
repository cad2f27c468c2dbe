// Both balloon games played by the executable from their scripts: headless and traced, from the
// mini-game hub through Go and the bursting to the celebration, and home to the hub again.
#ifdef PLUMORA_EXE
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/render_fixture.h"
#include "tests/render/script_trace.h"

namespace {

using namespace script_trace;

std::vector<std::string> play(const char* script, int& exitCode) {
  render_test::TempDir data;  // the flags of this run, removed afterwards
  return traceOf(std::string("--headless --no-ads --trace --seed 3 --start Sub_Level_Screen --data-dir '") +
                     data.path("flags") + "' --script '" + PLUMORA_SOURCE_DIR + "/tests/playthroughs/" + script +
                     "' --seconds 120",
                 exitCode);
}

TEST(Balloons1Script, BurstsAllThirtyBalloonsToTheCelebrationAndGoesHome) {
  int exitCode = -1;
  const auto trace = play("balloons1.script", exitCode);
  ASSERT_EQ(exitCode, 0);
  const int game = find(trace, "scene Game_View_1");
  ASSERT_GE(game, 0) << "the first tile opens the game";
  EXPECT_EQ(count(trace, "effect play baloon_pop.mp3"), 30) << "a tap for every balloon on the board";
  EXPECT_EQ(count(trace, "effect play bollon_blast_"), 30) << "each burst counted aloud";
  const int win = find(trace, "effect play celebrate.mp3", game);
  ASSERT_GE(win, 0) << "every colour counted: the celebration";
  EXPECT_EQ(count(trace, "effect play celebrate.mp3"), 1);
  EXPECT_LT(find(trace, "effect play baloon_pop.mp3", win), 0) << "nothing left to burst after it";
  EXPECT_GE(find(trace, "scene Sub_Level_Screen", win), 0) << "home and yes lead back to the mini-game hub";
}

TEST(Balloons2Script, BurstsEveryBalloonItAimsAtUntilTheTimerEnds) {
  int exitCode = -1;
  const auto trace = play("balloons2.script", exitCode);
  ASSERT_EQ(exitCode, 0);
  const int game = find(trace, "scene Game_View_2");
  ASSERT_GE(game, 0) << "the second tile opens the game";
  const int start = find(trace, "effect play change_background_button.mp3", game);
  ASSERT_GE(start, 0) << "Go starts the game";
  const int end = find(trace, "effect play celebrate.mp3", start);
  ASSERT_GE(end, 0) << "the timer runs out: the celebration";
  const double played = timeOf(trace[end]) - timeOf(trace[start]);
  EXPECT_GT(played, 60);
  EXPECT_LT(played, 62);
  // Every other balloon up to the 97th, each met by one of its row of taps, and each burst
  // scored with its star.
  EXPECT_EQ(count(trace, "effect play baloon_pop.mp3"), 49);
  EXPECT_EQ(count(trace, "effect play star_animation.mp3"), 49);
  EXPECT_LT(find(trace, "effect play baloon_pop.mp3", end), 0);
  EXPECT_GE(find(trace, "scene Sub_Level_Screen", end), 0) << "home and yes lead back to the mini-game hub";
}

}  // namespace
#endif
