// The plumora executable run headless end to end: a script taps through the first screen and
// the trace, the screenshot and the exit codes say what happened.
#ifdef PLUMORA_EXE
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <SDL_image.h>

#include <cstdio>
#include <filesystem>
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
  std::ofstream(tmp.path("huge.txt")) << "tap 1e39 5\n";
  std::ofstream(tmp.path("open.txt")) << "down 1 2\nwait 1\n";
  std::filesystem::create_directories(tmp.path("folder.txt"));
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
      {"--headless --script '" + tmp.path("folder.txt") + "'", "is a folder, not a file"},
      {"--headless --script '" + tmp.path("huge.txt") + "'", "line 1: '1e39' is out of range"},
      {"--headless --script '" + tmp.path("open.txt") + "'", "line 1: finger 1 goes down here and is never lifted"},
      {"--headless --fulscreen", "did you mean --fullscreen?"},
      {"--headless --assets '" + tmp.path("no_pack") + "'", "--assets"},
      {"--fit sideways", "--fit needs 'keep' or 'stretch'"},
  };
  for (const Case& c : cases) {
    const RunResult r = runPlumora(c.args, tmp);
    EXPECT_EQ(r.exitCode, 2) << c.args;
    EXPECT_NE(r.err.find(c.says), std::string::npos) << c.args << "\n" << r.err;
    EXPECT_TRUE(r.out.empty()) << c.args;
  }
}

TEST(Executable, SecondsAndTheScriptEachEndTheRunWhicheverComesFirst) {
  render_test::TempDir tmp;
  std::ofstream(tmp.path("long.txt")) << "wait 1e12\n";
  std::ofstream(tmp.path("short.txt")) << "wait 2\n";
  struct Case {
    const char* script;
    const char* seconds;
    double endsBy;
  } cases[] = {
      {"long.txt", "1", 1.0},    // the script would wait for ever
      {"short.txt", "100", 2.0}, // --seconds would go on
  };
  for (const Case& c : cases) {
    const RunResult r = runPlumora("--headless --trace --no-ads --start Level_Screen --data-dir '" + tmp.path("data") +
                                       "' --script '" + tmp.path(c.script) + "' --seconds " + c.seconds,
                                   tmp);
    ASSERT_EQ(r.exitCode, 0) << c.script << "\n" << r.err;
    ASSERT_FALSE(r.out.empty());
    EXPECT_LE(std::stod(r.out.back()), c.endsBy + 1.0 / 60) << c.script << ": " << r.out.back();
  }
}

TEST(Executable, HelpListsEveryFlagOnALineOfItsOwnAndVersionSaysWhich) {
  render_test::TempDir tmp;
  const RunResult help = runPlumora("--help", tmp);
  ASSERT_EQ(help.exitCode, 0);
  for (const char* flag : {"--fullscreen", "--window", "--fit", "--kiosk", "--mute", "--no-music", "--no-effects",
                           "--no-ads", "--data-dir", "--assets", "--override", "--start", "--headless", "--seconds",
                           "--script", "--screenshot", "--trace", "--seed", "--renderer", "--help", "--version"}) {
    int lines = 0;
    for (const std::string& l : help.out) lines += l.rfind(std::string("  ") + flag + " ", 0) == 0;
    EXPECT_EQ(lines, 1) << flag;
  }
  const RunResult version = runPlumora("--version", tmp);
  ASSERT_EQ(version.exitCode, 0);
  ASSERT_EQ(version.out.size(), 1u);
  EXPECT_TRUE(std::regex_match(version.out[0], std::regex(R"(^plumora \d+\.\d+\.\d+$)"))) << version.out[0];
}

TEST(Executable, TheChildLockKeepsTheTitleScreensBackKeyFromEndingTheGame) {
  render_test::TempDir tmp;
  std::ofstream(tmp.path("back.txt")) << "wait 1\nkey back\nwait 1\n";
  for (const bool kiosk : {false, true}) {
    const RunResult r = runPlumora(std::string("--headless --trace --no-ads --start Main_Screen ") +
                                       (kiosk ? "--kiosk " : "") + "--data-dir '" + tmp.path("data") + "' --script '" +
                                       tmp.path("back.txt") + "'",
                                   tmp);
    ASSERT_EQ(r.exitCode, 0) << r.err;
    EXPECT_EQ(has(r.out, "director end"), !kiosk) << (kiosk ? "kiosk" : "window");
  }
}

namespace {

SDL_Surface* load(const std::string& file) {
  SDL_Surface* s = IMG_Load(file.c_str());
  if (!s) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(s);
  return rgba;
}

uint32_t pixel(const SDL_Surface* s, int x, int y) {
  return static_cast<const uint32_t*>(s->pixels)[y * (s->pitch / 4) + x];
}

}  // namespace

TEST(Executable, ALandscapeWindowShowsTheWholeGameUnstretchedBetweenBarsOfOneColour) {
  render_test::TempDir tmp;
  auto shoot = [&](const std::string& window, const std::string& extra, const std::string& file) {
    const RunResult r = runPlumora("--headless --no-ads --seed 1 --start Level_Screen --seconds 0.5 --window " + window +
                                       " " + extra + " --data-dir '" + tmp.path("data") + "' --screenshot '" +
                                       tmp.path(file) + "'",
                                   tmp);
    EXPECT_EQ(r.exitCode, 0) << r.err;
    return load(tmp.path(file));
  };
  SDL_Surface* alone = shoot("300x400", "", "alone.png");
  SDL_Surface* wide = shoot("800x400", "", "wide.png");
  SDL_Surface* stretched = shoot("800x400", "--fit stretch", "stretched.png");
  ASSERT_TRUE(alone && wide && stretched);
  ASSERT_EQ(wide->w, 800);
  ASSERT_EQ(wide->h, 400);
  // The game in the middle 300 x 400 is pixel for pixel the game in a window of its own shape.
  int different = 0;
  for (int y = 0; y < 400; ++y)
    for (int x = 0; x < 300; ++x) different += pixel(wide, 250 + x, y) != pixel(alone, x, y);
  EXPECT_EQ(different, 0);
  // Both bars are one colour, not black (the hub's edges are not), and the same on both sides.
  const uint32_t bar = pixel(wide, 0, 0);
  int offBar = 0;
  for (int y = 0; y < 400; ++y)
    for (int x : {0, 100, 249, 550, 700, 799}) offBar += pixel(wide, x, y) != bar;
  EXPECT_EQ(offBar, 0);
  EXPECT_NE(bar & 0x00FFFFFFu, 0u) << "the bars take the screen's colour";
  // Stretched, the game reaches the window's edges.
  int stretchedOnBar = 0;
  for (int y = 0; y < 400; ++y) stretchedOnBar += pixel(stretched, 0, y) == bar;
  EXPECT_LT(stretchedOnBar, 400);
  SDL_FreeSurface(alone);
  SDL_FreeSurface(wide);
  SDL_FreeSurface(stretched);
}
#endif
