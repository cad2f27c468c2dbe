// Shadow matching played by the executable from its script: headless and traced, from the
// mini-game hub through the four vehicles rebuilt part by part to the celebration, and home.
#ifdef PLUMORA_EXE
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/render_fixture.h"
#include "tests/render/script_trace.h"

namespace {

using namespace script_trace;

TEST(ShadowsScript, RebuildsAllFourVehiclesToTheCelebrationAndGoesHome) {
  int exitCode = -1;
  const std::string script = std::string(PLUMORA_SOURCE_DIR) + "/tests/playthroughs/shadows.script";
  render_test::TempDir data;  // the flags of this run, removed afterwards
  const auto trace = traceOf("--headless --no-ads --trace --seed 3 --start Sub_Level_Screen --data-dir '" +
                                 data.path("flags") + "' --script '" + script + "' --seconds 120",
                             exitCode);
  ASSERT_EQ(exitCode, 0);
  const int game = find(trace, "scene ShadowMatching");
  ASSERT_GE(game, 0) << "the fourth tile opens the game";
  // 4 + 4 + 6 + 8 parts, each picked once and placed on its shadow at the first try.
  EXPECT_EQ(count(trace, "effect play tools_picked.mp3"), 22);
  EXPECT_EQ(count(trace, "effect play metal-iron-iron.mp3"), 22);
  EXPECT_EQ(count(trace, "effect play item_back_to_place_2.mp3"), 0);
  EXPECT_EQ(count(trace, "effect play car_sound.mp3"), 4) << "each vehicle drives in";
  const int cheer = find(trace, "effect play cheer.mp3", game);
  ASSERT_GE(cheer, 0) << "the celebration is reached";
  EXPECT_EQ(count(trace, "effect play cheer.mp3"), 1);
  EXPECT_GE(find(trace, "scene Sub_Level_Screen", cheer), 0) << "home and yes lead back to the mini-game hub";
}

}  // namespace
#endif
