// The two house decoration stages played by the executable from their scripts: headless and
// traced, the first from the hub through both pages and the tape to the second stage, the second
// through the roof, the stands and one choice of each kind to the baby's celebration, and on
// through the interstitial screen to the mini-game hub.
#ifdef PLUMORA_EXE
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/render_fixture.h"
#include "tests/render/script_trace.h"

namespace {

using namespace script_trace;

// Every praise voice a decoration step may end in.
int praise(const std::vector<std::string>& trace, int from, int to) {
  int n = 0;
  for (int i = from; i < to; ++i)
    for (const char* v : {"excellent.mp3", "well_done.mp3", "awesome.mp3", "perfect.mp3", "wow.mp3", "great.mp3",
                          "you_have_got_skills.mp3", "amazing.mp3", "you_are_very_telented.mp3"})
      n += trace[i].find(std::string("effect play ") + v) != std::string::npos;
  return n;
}

std::vector<std::string> play(const char* script, const char* start, int& exitCode) {
  render_test::TempDir data;  // the flags of this run, removed afterwards
  return traceOf(std::string("--headless --no-ads --trace --seed 3 --start ") + start + " --data-dir '" +
                     data.path("flags") + "' --script '" + PLUMORA_SOURCE_DIR + "/tests/playthroughs/" + script +
                     "' --seconds 60",
                 exitCode);
}

TEST(DecorationScript, LaysBothPagesAndTheTapeAndLeadsToTheSecondStage) {
  int exitCode = -1;
  const auto trace = play("decoration.script", "Level_Screen", exitCode);
  ASSERT_EQ(exitCode, 0);
  const int stage = find(trace, "scene Decoration_View");
  ASSERT_GE(stage, 0) << "the hub's second frame opens the decoration";
  EXPECT_GE(find(trace, "store level3 true"), 0);
  const int tape = find(trace, "effect play Tape.mp3", stage);
  ASSERT_GE(tape, 0) << "the tape is fixed";
  EXPECT_EQ(count(trace, "effect play Tape.mp3"), 1);
  // Each page praised once it lies on its outline, both before the tape.
  EXPECT_EQ(praise(trace, stage, tape), 2);
  EXPECT_EQ(count(trace, "effect play particle.mp3"), 3) << "two pages and the tape";
  const int next = find(trace, "scene Decoration_View_2", tape);
  ASSERT_GE(next, 0) << "next leads to the second stage";
  EXPECT_EQ(count(trace, "scene "), 3) << "hub, first stage, second stage";
}

TEST(Decoration2Script, BuildsTheGardenToTheCelebrationAndLeadsToTheMiniGameHub) {
  int exitCode = -1;
  const auto trace = play("decoration2.script", "Decoration_View_2", exitCode);
  ASSERT_EQ(exitCode, 0);
  const int win = find(trace, "effect play win.mp3");
  ASSERT_GE(win, 0) << "the baby's celebration is reached";
  EXPECT_EQ(count(trace, "effect play win.mp3"), 1);
  // The roof, both stands and one choice of each of the four kinds, each praised.
  EXPECT_EQ(praise(trace, 0, win), 7);
  const int interstitial = find(trace, "scene Loading_AD", win);
  ASSERT_GE(interstitial, 0) << "next leads to the interstitial screen";
  const int hub = find(trace, "scene Sub_Level_Screen", interstitial);
  ASSERT_GE(hub, 0) << "and on to the mini-game hub";
  const double wait = timeOf(trace[hub]) - timeOf(trace[interstitial]);
  EXPECT_GT(wait, 10);
  EXPECT_LT(wait, 14);
}

}  // namespace
#endif
