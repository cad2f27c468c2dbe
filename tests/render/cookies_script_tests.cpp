// The cookie story played by the executable from its script: headless and traced, from the
// walk-in through every step to the seventh cookie and the celebration.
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

int count(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

TEST(CookiesScript, PlaysTheWholeStoryToTheCelebration) {
  int exitCode = -1;
  const std::string script = std::string(PLUMORA_SOURCE_DIR) + "/tests/playthroughs/cookies.script";
  const auto trace = traceOf("--headless --no-ads --trace --seed 3 --start Cookies_View --data-dir \"$(mktemp -d)\" "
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
