// The bedtime script played by the executable: headless, traced, from the hub through the five
// items and the celebration to the interstitial screen and on to the cookie-jar story.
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

TEST(BedtimeScript, GivesAllFiveItemsAndLeadsToTheCookieJar) {
  int exitCode = -1;
  const std::string script = std::string(PLUMORA_SOURCE_DIR) + "/tests/playthroughs/bedtime.script";
  const auto trace = traceLines("--headless --no-ads --trace --seed 3 --start Level_Screen --data-dir \"$(mktemp -d)\" "
                                "--script '" + script + "' --seconds 90",
                                exitCode);
  ASSERT_EQ(exitCode, 0);
  const int bedtime = firstLine(trace, "scene Sleeping_View");
  ASSERT_GE(bedtime, 0) << "the hub's fifth frame opens bedtime";
  EXPECT_GE(firstLine(trace, "store level6 true"), 0);
  for (const char* music : {"pacifiers.mp3", "toy_radio.mp3", "toy-rattle.mp3", "abc.mp3", "radio_lullaby.mp3"})
    EXPECT_GE(firstLine(trace, music, bedtime), 0) << music << ": every item's scene plays";
  EXPECT_EQ(countLines(trace, "effect play particle.mp3"), 5);
  const int win = firstLine(trace, "effect play win.mp3", bedtime);
  ASSERT_GE(win, 0) << "the celebration is reached";
  const int interstitial = firstLine(trace, "scene Loading_AD", win);
  ASSERT_GE(interstitial, 0) << "next leads to the interstitial screen";
  EXPECT_GE(firstLine(trace, "scene Cookies_View", interstitial), 0) << "and on to the cookie-jar story";
}

}  // namespace
#endif
