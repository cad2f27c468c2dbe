// The bath played by the executable from its script: headless, traced, from the hub through
// the celebration to the interstitial screen and on to the first decoration stage.
#ifdef PLUMORA_EXE
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> traceOf(const std::string& args, int& exitCode) {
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

// Index of the first line holding `text` at or after `from`; -1 when there is none.
int find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
  for (int i = from; i < int(lines.size()); ++i)
    if (lines[i].find(text) != std::string::npos) return i;
  return -1;
}

double timeOf(const std::string& line) { return std::stod(line.substr(0, line.find(' '))); }

TEST(BathScript, PlaysTheWholeBathAndLeadsToTheFirstDecorationStage) {
  int exitCode = -1;
  const std::string script = std::string(PLUMORA_SOURCE_DIR) + "/tests/playthroughs/bath.script";
  const auto trace = traceOf("--headless --no-ads --trace --seed 3 --start Level_Screen --data-dir \"$(mktemp -d)\" "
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
