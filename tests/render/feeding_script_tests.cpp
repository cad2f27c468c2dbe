// The feeding script played by the executable: headless, traced, from the hub through the five
// foods (every thrown one scrubbed away) to the interstitial screen and on to bedtime.
#ifdef PLUMORA_EXE
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/render_fixture.h"
#include "tests/render/script_trace.h"

namespace {

using namespace script_trace;

TEST(FeedingScript, FeedsAllFiveFoodsAndLeadsToBedtime) {
  int exitCode = -1;
  const std::string script = std::string(PLUMORA_SOURCE_DIR) + "/tests/playthroughs/feeding.script";
  render_test::TempDir data;  // the flags of this run, removed afterwards
  const auto trace = traceOf("--headless --no-ads --trace --seed 3 --start Level_Screen --data-dir '" + data.path("flags") + "' "
                                "--script '" + script + "' --seconds 150",
                                exitCode);
  ASSERT_EQ(exitCode, 0);
  const int feeding = find(trace, "scene EatingScene");
  ASSERT_GE(feeding, 0) << "the hub's fourth frame opens the feeding";
  EXPECT_GE(find(trace, "store level5 true"), 0);
  // Each food ends in confetti with its sound, and so does the ice-cream scoop.
  EXPECT_EQ(count(trace, "effect play coloring_selected.mp3"), 6);
  // A drawn answer is followed by the other one: of five foods at least two are thrown, and
  // each thrown one left a mess.
  const int thrown = count(trace, "effect play throw.mp3");
  EXPECT_GE(thrown, 2);
  EXPECT_LE(thrown, 3);
  EXPECT_EQ(count(trace, "effect play breakglass123.mp3"), thrown);
  const int interstitial = find(trace, "scene Loading_AD", feeding);
  ASSERT_GE(interstitial, 0) << "next leads to the interstitial screen";
  EXPECT_GE(find(trace, "scene Sleeping_View", interstitial), 0) << "and on to bedtime";
}

}  // namespace
#endif
