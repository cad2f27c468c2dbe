// The bedtime script played by the executable: headless, traced, from the hub through the five
// items and the celebration to the interstitial screen and on to the cookie-jar story.
#ifdef PLUMORA_EXE
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/render_fixture.h"
#include "tests/render/script_trace.h"

namespace {

using namespace script_trace;

TEST(BedtimeScript, GivesAllFiveItemsAndLeadsToTheCookieJar) {
  int exitCode = -1;
  const std::string script = std::string(PLUMORA_SOURCE_DIR) + "/tests/playthroughs/bedtime.script";
  render_test::TempDir data;  // the flags of this run, removed afterwards
  const auto trace = traceOf("--headless --no-ads --trace --seed 3 --start Level_Screen --data-dir '" + data.path("flags") + "' "
                                "--script '" + script + "' --seconds 90",
                                exitCode);
  ASSERT_EQ(exitCode, 0);
  const int bedtime = find(trace, "scene Sleeping_View");
  ASSERT_GE(bedtime, 0) << "the hub's fifth frame opens bedtime";
  EXPECT_GE(find(trace, "store level6 true"), 0);
  for (const char* music : {"pacifiers.mp3", "toy_radio.mp3", "toy-rattle.mp3", "abc.mp3", "radio_lullaby.mp3"})
    EXPECT_GE(find(trace, music, bedtime), 0) << music << ": every item's scene plays";
  EXPECT_EQ(count(trace, "effect play particle.mp3"), 5);
  const int win = find(trace, "effect play win.mp3", bedtime);
  ASSERT_GE(win, 0) << "the celebration is reached";
  const int interstitial = find(trace, "scene Loading_AD", win);
  ASSERT_GE(interstitial, 0) << "next leads to the interstitial screen";
  EXPECT_GE(find(trace, "scene Cookies_View", interstitial), 0) << "and on to the cookie-jar story";
}

}  // namespace
#endif
