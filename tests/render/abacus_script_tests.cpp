// The abacus played by the executable from its script: headless and traced, from the mini-game
// hub through every rod filled ball by ball to the celebration, and home to the hub again.
#ifdef PLUMORA_EXE
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/render_fixture.h"
#include "tests/render/script_trace.h"

namespace {

using namespace script_trace;

TEST(AbacusScript, FillsEveryRodToTheCelebrationAndGoesHome) {
  int exitCode = -1;
  const std::string script = std::string(PLUMORA_SOURCE_DIR) + "/tests/playthroughs/abacus.script";
  render_test::TempDir data;  // the flags of this run, removed afterwards
  const auto trace = traceOf("--headless --no-ads --trace --seed 3 --start Sub_Level_Screen --data-dir '" +
                                 data.path("flags") + "' --script '" + script + "' --seconds 120",
                             exitCode);
  ASSERT_EQ(exitCode, 0);
  const int game = find(trace, "scene Abacus_Ball_Counting");
  ASSERT_GE(game, 0) << "the third tile opens the game";
  // Each rod counted from 1 up to its number: "n" is heard once on every rod that takes n or
  // more balls; no ball missed its rod.
  for (int n = 1; n <= 10; ++n)
    EXPECT_EQ(count(trace, "effect play " + std::to_string(n) + ".mp3"), 11 - n) << n;
  EXPECT_EQ(count(trace, "effect play return_tool.mp3"), 0);
  EXPECT_EQ(count(trace, "effect play Change_Sound.mp3"), 10) << "every rod ticked";
  const int win = find(trace, "effect play win.mp3", game);
  ASSERT_GE(win, 0) << "the celebration is reached";
  EXPECT_EQ(count(trace, "effect play win.mp3"), 1);
  EXPECT_GE(find(trace, "scene Sub_Level_Screen", win), 0) << "home and yes lead back to the mini-game hub";
}

}  // namespace
#endif
