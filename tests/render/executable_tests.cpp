// The plumora executable run headless end to end: a script taps through the first screen and
// the trace, the screenshot and the exit codes say what happened.
#ifdef PLUMORA_EXE
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <SDL_image.h>

#include <cstdio>
#include <fstream>
#include <regex>
#include <sstream>

#include "tests/render/render_fixture.h"

namespace {

struct RunResult {
  int exitCode = -1;
  std::vector<std::string> out;
  std::string err;
};

RunResult runPlumora(const std::string& args, const render_test::TempDir& tmp) {
  RunResult r;
  const std::string errFile = tmp.path("stderr.txt");
  const std::string cmd = std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + PLUMORA_EXE + "' " + args +
                          " 2>'" + errFile + "'";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return r;
  char line[4096];
  while (std::fgets(line, sizeof line, p)) {
    std::string s(line);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    r.out.push_back(s);
  }
  const int status = pclose(p);
  r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::ifstream e(errFile);
  std::stringstream ss;
  ss << e.rdbuf();
  r.err = ss.str();
  return r;
}

bool has(const std::vector<std::string>& lines, const std::string& text) {
  for (const std::string& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

}  // namespace

TEST(Executable, HeadlessScriptTapsThroughTheStartScreenAndTracesIt) {
  render_test::TempDir tmp;
  // The play button has slid to (657, 405) once the start screen's picture is revealed.
  std::ofstream(tmp.path("play.txt")) << "# start screen: wait for the buttons, then play\n"
                                         "wait 10\n"
                                         "tap 657 405\n"
                                         "wait 1\n"
                                         "shot " << tmp.path("after.png") << "\n";
  const RunResult r = runPlumora("--headless --trace --seed 7 --window 300x400 --data-dir '" + tmp.path("data") +
                               "' --script '" + tmp.path("play.txt") + "' --seconds 12 --screenshot '" +
                               tmp.path("end.png") + "@11.5'",
                           tmp);
  ASSERT_EQ(r.exitCode, 0) << r.err;
  ASSERT_FALSE(r.out.empty());
  const std::regex line(R"(^\d+\.\d{3} (scene|effect|music|java|store|director) .+$)");
  for (const std::string& l : r.out) EXPECT_TRUE(std::regex_match(l, line)) << l;
  EXPECT_EQ(r.out.front().substr(0, 6), "0.000 ");
  EXPECT_TRUE(has(r.out, "0.000 scene lodingscreen"));
  EXPECT_TRUE(has(r.out, "music play Mainscreen.mp3 loop=1"));
  EXPECT_TRUE(has(r.out, "music volume 0.1"));
  EXPECT_TRUE(has(r.out, "effect play button_touch.mp3 loop=0 id=1"));
  EXPECT_TRUE(has(r.out, "java ShowAlertAD ()V"));
  EXPECT_TRUE(has(r.out, "scene Main_Screen"));
  // Game time, not wall time: the tap came after the 10 s wait, and the run stopped at 12 s.
  for (const std::string& l : r.out)
    if (l.find("button_touch") != std::string::npos) EXPECT_EQ(l.substr(0, 6), "10.017");
  EXPECT_LE(std::stod(r.out.back()), 12.0);

  for (const char* shot : {"after.png", "end.png"}) {
    SDL_Surface* s = IMG_Load(tmp.path(shot).c_str());
    ASSERT_NE(s, nullptr) << shot << ": " << IMG_GetError();
    EXPECT_EQ(s->w, 300);
    EXPECT_EQ(s->h, 400);
    SDL_FreeSurface(s);
  }
}

TEST(Executable, BadInputStopsWithExitCodeTwoAndSaysWhy) {
  render_test::TempDir tmp;
  std::ofstream(tmp.path("bad.txt")) << "wait 1\ntap 1 2 3\n";
  struct Case {
    std::string args;
    const char* says;
  } cases[] = {
      {"--headless --script '" + tmp.path("bad.txt") + "'", "line 2: expected 'tap X Y'"},
      {"--headless --script '" + tmp.path("none.txt") + "'", "cannot read the script file"},
      {"--start No_Such_Screen", "lodingscreen"},
      {"--window 10", "--window"},
      {"--renderer opengl", "--renderer needs software, gpu or auto"},
      {"--bogus", "unknown option '--bogus'"},
  };
  for (const Case& c : cases) {
    const RunResult r = runPlumora(c.args, tmp);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
}
#endif
