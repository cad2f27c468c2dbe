// The cookie story played by the executable from its script: headless and traced, from the
// walk-in through every step to the seventh cookie and the celebration.
#ifdef PLUMORA_EXE
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/render/render_fixture.h"
#include "tests/render/script_trace.h"

namespace {

using namespace script_trace;

TEST(CookiesScript, PlaysTheWholeStoryToTheCelebration) {
  int exitCode = -1;
  const std::string script = std::string(PLUMORA_SOURCE_DIR) + "/tests/playthroughs/cookies.script";
  render_test::TempDir data;  // the flags of this run, removed afterwards
  const auto trace = traceOf("--headless --no-ads --trace --seed 3 --start Cookies_View --data-dir '" + data.path("flags") + "' "
                             "--script '" + script + "' --seconds 130",
                             exitCode);
  ASSERT_EQ(exitCode, 0);
  EXPECT_EQ(count(trace, "scene Cookies_View"), 1);
  // Landmarks of the story, each heard once: the collapse, the cut, the fall into the net, the
  // nets, the jar's crash, and the celebration after seven cookies.
  for (const char* effect : {"boxfallen.mp3", "you_are_very_telented.mp3", "falldown.mp3", "perfect.mp3",
                             "welldone.mp3", "jar_Crash.mp3", "yummy.mp3", "win.mp3"})
    EXPECT_EQ(count(trace, std::string("effect play ") + effect), 1) << effect;
  EXPECT_EQ(count(trace, "effect play glass_break.mp3"), 4);
  EXPECT_EQ(count(trace, "effect play eating.mp3"), 7);
  EXPECT_EQ(count(trace, "scene "), 1) << "the story leads nowhere by itself";
}

}  // namespace
#endif
