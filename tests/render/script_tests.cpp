// The --script reader's errors and the player's timing: one event a frame, waits in game time.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "platform/desktop/options.h"
#include "platform/desktop/script.h"
#include "platform/desktop/script_player.h"
#include "tests/render/render_fixture.h"

using namespace desktop;

TEST(ScriptReader, ReadsEveryCommandAndSkipsCommentsAndBlankLines) {
  const ScriptParse p = parseScript(
      "# a whole-line comment\n"
      "wait 1.5\n"
      "\n"
      "tap 384 512   # a trailing comment\n"
      "down 1 2\r\n"
      "move 3.5 -4\n"
      "up 5 6\n"
      "drag 10 20 110 220 4\n"
      "key back\n"
      "shot out/frame.png");
  ASSERT_TRUE(p.ok()) << p.error;
  using K = ScriptCommand::Kind;
  ASSERT_EQ(p.commands.size(), 8u);
  const K kinds[] = {K::Wait, K::Tap, K::Down, K::Move, K::Up, K::Drag, K::KeyBack, K::Shot};
  for (size_t i = 0; i < 8; ++i) EXPECT_EQ(p.commands[i].kind, kinds[i]) << i;
  EXPECT_DOUBLE_EQ(p.commands[0].seconds, 1.5);
  EXPECT_EQ(p.commands[1].from, (engine::Vec2{384, 512}));
  EXPECT_EQ(p.commands[1].line, 4);
  EXPECT_EQ(p.commands[3].from, (engine::Vec2{3.5f, -4}));
  EXPECT_EQ(p.commands[5].from, (engine::Vec2{10, 20}));
  EXPECT_EQ(p.commands[5].to, (engine::Vec2{110, 220}));
  EXPECT_EQ(p.commands[5].steps, 4);
  EXPECT_EQ(p.commands[7].file, "out/frame.png");
}

TEST(ScriptReader, BadLinesAreReportedWithTheirNumber) {
  struct Case {
    const char* text;
    int line;
    const char* says;
  } cases[] = {
      {"jump 1 2", 1, "unknown command 'jump'"},
      {"wait 1\ntap 100", 2, "expected 'tap X Y'"},
      {"tap 1 2 3", 1, "expected 'tap X Y'"},
      {"# fine\n\ntap 1 abc", 3, "'abc' is not a number"},
      {"tap 1 nan", 1, "'nan' is not a number"},
      {"tap 1 inf", 1, "'inf' is not a number"},
      {"tap 1 2x", 1, "'2x' is not a number"},
      {"wait -1", 1, "cannot be negative"},
      {"wait", 1, "expected 'wait SECONDS'"},
      {"drag 1 2 3 4 0", 1, "whole number from 1"},
      {"drag 1 2 3 4 2.5", 1, "whole number from 1"},
      {"drag 1 2 3 4", 1, "expected 'drag X1 Y1 X2 Y2 STEPS'"},
      {"key home", 1, "expected 'key back'"},
      {"key", 1, "expected 'key back'"},
      {"shot", 1, "expected 'shot FILE'"},
      {"shot a b", 1, "expected 'shot FILE'"},
      {"TAP 1 2", 1, "unknown command 'TAP'"},
      // Points are floats in the engine: a number beyond them is a bad line, not infinity.
      {"tap 1e39 5", 1, "'1e39' is out of range"},
      {"wait 1\nmove 5 -3.5e38 1", 2, "'-3.5e38' is out of range"},
      {"tap 1 1e400", 1, "'1e400' is out of range"},
      {"wait 1e309", 1, "'1e309' is out of range"},
      // One finger is one touch: a second down on it, or a move or up of a finger that is not
      // down, would leave a touch open for ever.
      {"down 1 2\ndown 3 4", 2, "finger 1 is already down (since line 1)"},
      {"down 1 2 3\ntap 5 6\ndown 3 4 3", 3, "finger 3 is already down (since line 1)"},
      {"down 1 2\ntap 3 4", 2, "finger 1 is already down"},
      {"down 1 2\ndrag 1 2 3 4 5", 2, "finger 1 is already down"},
      {"up 1 2", 1, "'up' of finger 1, which is not down"},
      {"down 1 2 2\nmove 3 4", 2, "'move' of finger 1, which is not down"},
      {"down 1 2\nup 1 2\nup 1 2", 3, "which is not down"},
      {"wait 1\ndown 1 2 4\nwait 2", 2, "finger 4 goes down here and is never lifted; end the touch with 'up X Y 4'"},
      {"down 1 2 0", 1, "a finger is a whole number from 1 to 10"},
      {"down 1 2 11", 1, "a finger is a whole number from 1 to 10"},
      {"down 1 2 1.5", 1, "a finger is a whole number from 1 to 10"},
      {"down 1 2 3 4", 1, "expected 'down X Y [FINGER]'"},
      {"tap 1 2 3", 1, "expected 'tap X Y'"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ScriptParse p = parseScript(c.text);
    EXPECT_FALSE(p.ok());
    EXPECT_EQ(p.errorLine, c.line);
    EXPECT_NE(p.error.find("line " + std::to_string(c.line) + ": "), std::string::npos) << p.error;
    EXPECT_NE(p.error.find(c.says), std::string::npos) << p.error;
    EXPECT_TRUE(p.commands.empty()) << "a bad script runs nothing";
  }
  EXPECT_FALSE(loadScript("/nonexistent/script.txt").ok());
  render_test::TempDir tmp;
  std::filesystem::create_directories(tmp.path("scripts"));
  const ScriptParse folder = loadScript(tmp.path("scripts"));
  EXPECT_NE(folder.error.find("is a folder, not a file"), std::string::npos) << folder.error;
}

namespace {

// Records which frame each event arrived before.
class Recorder final : public ScriptTarget {
 public:
  void touchDown(engine::Vec2 p, int finger) override { add("down", p, finger); }
  void touchMove(engine::Vec2 p, int finger) override { add("move", p, finger); }
  void touchUp(engine::Vec2 p, int finger) override { add("up", p, finger); }
  void keyBack() override { log.push_back(std::to_string(frame) + " key"); }
  void shot(const std::string& f) override { log.push_back(std::to_string(frame) + " shot " + f); }
  // Finger 1 is left out of the log: most scripts use only it.
  void add(const char* what, engine::Vec2 p, int finger) {
    log.push_back(std::to_string(frame) + " " + what + " " + std::to_string(int(p.x)) + "," + std::to_string(int(p.y)) +
                  (finger == 1 ? "" : " f" + std::to_string(finger)));
  }
  int frame = 0;
  std::vector<std::string> log;
};

// Runs the player on a 1/60 s clock until it finishes; returns the frames run.
int play(const char* text, Recorder& r) {
  const ScriptParse p = parseScript(text);
  EXPECT_TRUE(p.ok()) << p.error;
  ScriptPlayer player(p.commands);
  double now = 0;
  for (r.frame = 0; r.frame < 100000 && !player.finished(now); ++r.frame) {
    player.beforeFrame(now, r);
    now += 1.0 / 60;
  }
  return r.frame;
}

}  // namespace

TEST(ScriptPlayer, EachEventGetsAFrameAndWaitsRunInGameTime) {
  Recorder r;
  const int frames = play("tap 1 2\nwait 1\nshot a.png\ndrag 0 0 30 60 3\nkey back\nwait 0.5", r);
  const std::vector<std::string> expected = {
      "0 down 1,2", "1 up 1,2",
      // The wait starts at frame 2 and lasts 60 frames; the shot takes no frame of its own.
      "62 shot a.png", "62 down 0,0", "63 move 10,20", "64 move 20,40", "65 move 30,60", "66 up 30,60", "67 key",
  };
  EXPECT_EQ(r.log, expected);
  EXPECT_EQ(frames, 68 + 30) << "the script ends when its last wait does";
}

TEST(ScriptPlayer, FingersAreSeparateTouchesEachLiftedByItsOwnUp) {
  Recorder r;
  play("down 1 2\ndown 3 4 2\nmove 5 6 2\nup 7 8\nup 9 10 2\ntap 11 12 # finger 1 again", r);
  const std::vector<std::string> expected = {"0 down 1,2",    "1 down 3,4 f2", "2 move 5,6 f2", "3 up 7,8",
                                             "4 up 9,10 f2", "5 down 11,12", "6 up 11,12"};
  EXPECT_EQ(r.log, expected);
}

TEST(ScriptPlayer, LongDragsArePlayedAsTheyGoNotExpandedUpFront) {
  // 3,000 drags of 10,000 moves: 30 million events, which laid out at once took gigabytes.
  std::string text;
  for (int i = 0; i < 3000; ++i) text += "drag 0 0 10000 " + std::to_string(i) + " 10000\n";
  const ScriptParse p = parseScript(text);
  ASSERT_TRUE(p.ok()) << p.error;
  ScriptPlayer player(p.commands);
  Recorder r;
  for (r.frame = 0; r.frame < 20004; ++r.frame) player.beforeFrame(r.frame / 60.0, r);
  ASSERT_EQ(r.log.size(), 20004u);
  EXPECT_EQ(r.log[0], "0 down 0,0");
  EXPECT_EQ(r.log[1], "1 move 1,0");
  EXPECT_EQ(r.log[10000], "10000 move 10000,0");
  EXPECT_EQ(r.log[10001], "10001 up 10000,0");
  EXPECT_EQ(r.log[10002], "10002 down 0,0");
  EXPECT_EQ(r.log[20003], "20003 up 10000,1");
  EXPECT_FALSE(player.finished(r.frame / 60.0));
}

TEST(ScriptPlayer, AScriptOfOnlyShotsAndWaitsEndsOnTime) {
  Recorder r;
  EXPECT_EQ(play("shot first.png\nwait 0\nwait 2", r), 120);
  EXPECT_EQ(r.log, std::vector<std::string>{"0 shot first.png"});
  Recorder empty;
  EXPECT_EQ(play("# nothing\n", empty), 0);
}

TEST(CommandLine, FlagsAndTheirErrors) {
  const ParsedOptions ok = parseOptions({"--start", "bath_view", "--headless", "--seconds", "2.5", "--script", "s.txt",
                                         "--screenshot", "out@home.png@1.25", "--trace", "--seed", "42", "--no-ads",
                                         "--data-dir", "/tmp/d", "--window", "480x640"});
  ASSERT_EQ(ok.error, "");
  const Options& o = ok.options;
  EXPECT_EQ(o.start, "bath_view");
  EXPECT_TRUE(o.headless && o.trace && o.noAds);
  EXPECT_DOUBLE_EQ(o.seconds, 2.5);
  EXPECT_EQ(o.script, "s.txt");
  EXPECT_EQ(o.screenshot, "out@home.png") << "the time follows the last @";
  EXPECT_DOUBLE_EQ(o.screenshotAt, 1.25);
  EXPECT_EQ(o.seed, 42u);
  EXPECT_EQ(o.dataDir, "/tmp/d");
  EXPECT_EQ(o.windowWidth, 480);
  EXPECT_EQ(o.windowHeight, 640);

  const ParsedOptions people = parseOptions({"--kiosk", "--fit", "stretch", "--mute", "--no-music", "--no-effects",
                                             "--assets", "/opt/pack", "--override", "/opt/art", "--version"});
  ASSERT_EQ(people.error, "");
  EXPECT_TRUE(people.options.kiosk && people.options.fullscreen) << "the child lock is full screen";
  EXPECT_EQ(people.options.fit, Fit::Stretch);
  EXPECT_TRUE(people.options.mute && people.options.noMusic && people.options.noEffects && people.options.version);
  EXPECT_EQ(people.options.assets, "/opt/pack");
  EXPECT_EQ(people.options.override, "/opt/art");
  EXPECT_TRUE(parseOptions({"--fullscreen"}).options.fullscreen);
  EXPECT_FALSE(parseOptions({"--fullscreen"}).options.windowGiven);
  EXPECT_TRUE(ok.options.windowGiven);

  const Options defaults = parseOptions({}).options;
  EXPECT_EQ(defaults.fit, Fit::Keep);
  EXPECT_FALSE(defaults.fullscreen || defaults.kiosk || defaults.mute || defaults.noMusic || defaults.noEffects);
  EXPECT_EQ(defaults.windowWidth, 600);
  EXPECT_EQ(defaults.windowHeight, 800);
  EXPECT_LT(defaults.seconds, 0);
  EXPECT_LT(parseOptions({"--screenshot", "a.png"}).options.screenshotAt, 0) << "no time: the last frame";

  struct Bad {
    std::vector<std::string> args;
    const char* says;
  } bad[] = {
      {{"--seconds"}, "needs a value"},
      {{"--seconds", "-1"}, "--seconds"},
      {{"--seconds", "soon"}, "--seconds"},
      {{"--seed", "-3"}, "--seed"},
      {{"--window", "600"}, "--window"},
      {{"--window", "0x800"}, "--window"},
      {{"--window", "600x800x2"}, "--window"},
      {{"--screenshot", "a.png@"}, "--screenshot"},
      {{"--screenshot", "@2"}, "--screenshot"},
      {{"--fulscreen"}, "unknown option '--fulscreen'; did you mean --fullscreen?"},
      {{"-kiosk"}, "did you mean --kiosk?"},
      {{"--nomusic"}, "did you mean --no-music?"},
      {{"--no-effect"}, "did you mean --no-effects?"},
      {{"--asset", "x"}, "did you mean --assets?"},
      {{"--versoin"}, "did you mean --version?"},
      {{"--fit", "wide"}, "--fit needs 'keep' or 'stretch'; got 'wide'"},
      {{"--fit"}, "--fit needs a value"},
      {{"--assets", ""}, "--assets needs a folder"},
  };
  for (const Bad& b : bad) {
    const ParsedOptions p = parseOptions(b.args);
    EXPECT_NE(p.error.find(b.says), std::string::npos) << b.args[0] << ": " << p.error;
  }
}
