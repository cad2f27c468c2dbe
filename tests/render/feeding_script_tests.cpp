// The feeding script played by the executable: headless, traced, from the hub through the five
// foods (every thrown one scrubbed away) to the interstitial screen and on to bedtime.
#ifdef PLUMORA_EXE
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> traceLines(const std::string& args, int& exitCode) {
  std::vector<std::string> out;
  const std::string cmd =
      std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + PLUMORA_EXE + "' " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char line[4096];
  while (std::fgets(line, sizeof line, p)) {
    std::string s(line);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    out.push_back(s);
  }
  const int status = pclose(p);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

int firstLine(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
  for (int i = from; i < int(lines.size()); ++i)
    if (lines[i].find(text) != std::string::npos) return i;
  return -1;
}

int countLines(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

TEST(FeedingScript, FeedsAllFiveFoodsAndLeadsToBedtime) {
  int exitCode = -1;
  const std::string script = std::string(PLUMORA_SOURCE_DIR) + "/tests/playthroughs/feeding.script";
  const auto trace = traceLines("--headless --no-ads --trace --seed 3 --start Level_Screen --data-dir \"$(mktemp -d)\" "
                                "--script '" + script + "' --seconds 150",
                                exitCode);
  ASSERT_EQ(exitCode, 0);
  const int feeding = firstLine(trace, "scene EatingScene");
  ASSERT_GE(feeding, 0) << "the hub's fourth frame opens the feeding";
  EXPECT_GE(firstLine(trace, "store level5 true"), 0);
  // Each food ends in confetti with its sound, and so does the ice-cream scoop.
  EXPECT_EQ(countLines(trace, "effect play coloring_selected.mp3"), 6);
  // A drawn answer is followed by the other one: of five foods at least two are thrown, and
  // each thrown one left a mess.
  const int thrown = countLines(trace, "effect play throw.mp3");
  EXPECT_GE(thrown, 2);
  EXPECT_LE(thrown, 3);
  EXPECT_EQ(countLines(trace, "effect play breakglass123.mp3"), thrown);
  const int interstitial = firstLine(trace, "scene Loading_AD", feeding);
  ASSERT_GE(interstitial, 0) << "next leads to the interstitial screen";
  EXPECT_GE(firstLine(trace, "scene Sleeping_View", interstitial), 0) << "and on to bedtime";
}

}  // namespace
#endif
