// The bath played by the executable from its script: headless, traced, from the hub through
// the celebration to the interstitial screen and on to the first decoration stage.
#ifdef PLUMORA_EXE
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/render_fixture.h"
#include "tests/render/script_trace.h"

namespace {

using namespace script_trace;

TEST(BathScript, PlaysTheWholeBathAndLeadsToTheFirstDecorationStage) {
  int exitCode = -1;
  const std::string script = std::string(PLUMORA_SOURCE_DIR) + "/tests/playthroughs/bath.script";
  render_test::TempDir data;  // the flags of this run, removed afterwards
  const auto trace = traceOf("--headless --no-ads --trace --seed 3 --start Level_Screen --data-dir '" + data.path("flags") + "' "
                             "--script '" + script + "' --seconds 150",
                             exitCode);
  ASSERT_EQ(exitCode, 0);
  const int bath = find(trace, "scene bath_view");
  ASSERT_GE(bath, 0) << "the hub's first frame opens the bath";
  EXPECT_GE(find(trace, "store level2 true"), 0);
  EXPECT_LT(find(trace, "store level2 true"), bath) << "the flag is written before the bath opens";
  const int claps = find(trace, "effect play Claping.mp3", bath);
  ASSERT_GE(claps, 0) << "the celebration is reached";
  EXPECT_GE(find(trace, "effect play cheer.mp3", bath), 0);
  const int interstitial = find(trace, "scene Loading_AD", claps);
  ASSERT_GE(interstitial, 0) << "next leads to the interstitial screen";
  const int decoration = find(trace, "scene Decoration_View", interstitial);
  ASSERT_GE(decoration, 0) << "the interstitial opens the first decoration stage";
  const double wait = timeOf(trace[decoration]) - timeOf(trace[interstitial]);
  EXPECT_GT(wait, 10);
  EXPECT_LT(wait, 14);
}

}  // namespace
#endif
