// The desktop's own parts: the pack's lookup, the viewport and its touch mapping, the keys and the
// child lock's held Escape, the sound switches and their settings file, and the rectangle banner
// that must leave the exit popup's buttons in sight.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/backends/headless/recording_audio.h"
#include "engine/services/log.h"
#include "platform/desktop/ad_overlay_view.h"
#include "platform/desktop/asset_location.h"
#include "platform/desktop/controls.h"
#include "platform/desktop/settings.h"
#include "platform/desktop/sound_switch.h"
#include "platform/desktop/viewport.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "tests/render/render_fixture.h"
#include "tests/support/harness.h"

using namespace desktop;
namespace fs = std::filesystem;

namespace {

void touch(const std::string& file) {
  fs::create_directories(fs::path(file).parent_path());
  std::ofstream(file) << "{}";
}

}  // namespace

TEST(AssetLookup, FindsThePackBesideAnInstallOrABuildTreeOrWhereTold) {
  render_test::TempDir tmp;
  touch(tmp.path("usr/share/plumora/pack/index.json"));
  touch(tmp.path("build/dev/pack/index.json"));
  fs::create_directories(tmp.path("build/dev/pack/override"));
  fs::create_directories(tmp.path("build/dev/platform/desktop"));
  fs::create_directories(tmp.path("usr/bin"));
  fs::create_directories(tmp.path("nowhere/bin"));
  fs::create_directories(tmp.path("art"));
  struct Case {
    std::string exe, assets, override;
    std::string pack, overrideFound;  // expected; empty pack: not found
  } cases[] = {
      {tmp.path("usr/bin/plumora"), "", "", tmp.path("usr/share/plumora/pack"), tmp.path("data/override")},
      {tmp.path("build/dev/platform/desktop/plumora"), "", "", tmp.path("build/dev/pack"),
       tmp.path("build/dev/pack/override")},
      {tmp.path("nowhere/bin/plumora"), tmp.path("build/dev/pack"), tmp.path("art"), tmp.path("build/dev/pack"),
       tmp.path("art")},
      {tmp.path("nowhere/bin/plumora"), "", "", "", tmp.path("data/override")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.exe + " --assets '" + c.assets + "'");
    const AssetSearch s = findAssets(c.exe, c.assets, c.override, tmp.path("data"));
    EXPECT_EQ(s.error, "");
    EXPECT_EQ(s.paths.pack, c.pack);
    EXPECT_EQ(s.paths.override, c.overrideFound);
    if (c.pack.empty()) {
      EXPECT_FALSE(s.found());
      ASSERT_FALSE(s.tried.empty());
      EXPECT_EQ(s.tried.front(), tmp.path("nowhere/share/plumora/pack")) << "the install place is tried first";
    }
  }
  EXPECT_NE(findAssets("", tmp.path("missing"), "", "").error.find("--assets"), std::string::npos);
  EXPECT_NE(findAssets("", "", tmp.path("missing"), "").error.find("--override"), std::string::npos);
  EXPECT_FALSE(executablePath().empty());
}

TEST(Viewport, TheLargestThreeByFourRectangleCentredInAnyWindow) {
  struct Case {
    int w, h;
    Fit fit;
    PixelRect expected;
  } cases[] = {
      {600, 800, Fit::Keep, {0, 0, 600, 800}},       // already 3:4
      {1920, 1080, Fit::Keep, {555, 0, 810, 1080}},  // a landscape monitor: bars left and right
      {800, 400, Fit::Keep, {250, 0, 300, 400}},
      {300, 1000, Fit::Keep, {0, 300, 300, 400}},    // a tall window: bars above and below
      {1081, 1440, Fit::Keep, {0, 0, 1080, 1440}},   // the odd pixel goes to the bar
      {1, 1, Fit::Keep, {0, 0, 1, 1}},
      {0, 0, Fit::Keep, {0, 0, 0, 0}},
      {1920, 1080, Fit::Stretch, {0, 0, 1920, 1080}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
    EXPECT_EQ(fitViewport(c.w, c.h, c.fit), c.expected);
  }
}

TEST(Viewport, TouchesOnTheBarsBelongToNobodyAndStrayMovesStayOnTheEdge) {
  const PixelRect v = fitViewport(800, 400, Fit::Keep);  // {250, 0, 300, 400}
  struct Case {
    engine::Vec2 window;
    std::optional<engine::Vec2> inside;
    engine::Vec2 clamped;
  } cases[] = {
      {{250, 0}, engine::Vec2{0, 0}, {0, 0}},
      {{400, 200}, engine::Vec2{150, 200}, {150, 200}},
      {{549.5f, 399.5f}, engine::Vec2{299.5f, 399.5f}, {299, 399}},
      {{249, 200}, std::nullopt, {0, 200}},
      {{550, 200}, std::nullopt, {299, 200}},
      {{10, -5}, std::nullopt, {0, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.window.x) + "," + std::to_string(c.window.y));
    EXPECT_EQ(toViewport(v, c.window), c.inside);
    EXPECT_EQ(toViewportClamped(v, c.window), c.clamped);
  }
}

TEST(Viewport, TheDefaultWindowIsThreeByFourAtMostOfTheDisplay) {
  struct Case {
    int w, h;
    PixelRect expected;
  } cases[] = {
      {1920, 1080, {0, 0, 688, 918}},
      {1080, 1920, {0, 0, 918, 1224}},  // a portrait display: its width decides
      {0, 0, {0, 0, 600, 800}},         // no display known
  };
  for (const Case& c : cases) EXPECT_EQ(defaultWindowSize(c.w, c.h), c.expected) << c.w << "x" << c.h;
}

namespace {

SDL_Event keyEvent(Uint32 type, SDL_Keycode k, bool repeat = false) {
  SDL_Event e{};
  e.type = type;
  e.key.keysym.sym = k;
  e.key.repeat = repeat;
  return e;
}

SDL_Event windowEvent(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  return e;
}

}  // namespace

TEST(Controls, KeysOfTheDesktopInAWindowAndUnderTheChildLock) {
  struct Case {
    bool kiosk;
    SDL_Event event;
    Command expected;
  } cases[] = {
      {false, keyEvent(SDL_KEYDOWN, SDLK_F11), Command::ToggleFullscreen},
      {false, keyEvent(SDL_KEYDOWN, SDLK_m), Command::ToggleMusic},
      {false, keyEvent(SDL_KEYDOWN, SDLK_s), Command::ToggleEffects},
      {false, keyEvent(SDL_KEYDOWN, SDLK_m, true), Command::Drop},  // a held key switches once
      {false, keyEvent(SDL_KEYUP, SDLK_m), Command::Drop},
      {false, keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), Command::Pass},
      {false, keyEvent(SDL_KEYUP, SDLK_a), Command::Pass},
      {false, windowEvent(SDL_WINDOWEVENT_CLOSE), Command::Pass},
      {true, keyEvent(SDL_KEYDOWN, SDLK_F11), Command::Drop},
      {true, keyEvent(SDL_KEYDOWN, SDLK_m), Command::Drop},
      {true, keyEvent(SDL_KEYUP, SDLK_s), Command::Drop},
      {true, keyEvent(SDL_KEYDOWN, SDLK_a), Command::Drop},
      {true, keyEvent(SDL_KEYUP, SDLK_ESCAPE), Command::Pass},  // still the back key
      {true, keyEvent(SDL_KEYUP, SDLK_BACKSPACE), Command::Pass},
      {true, windowEvent(SDL_WINDOWEVENT_CLOSE), Command::Drop},
      {true, windowEvent(SDL_WINDOWEVENT_FOCUS_GAINED), Command::Pass},
  };
  for (const Case& c : cases) {
    DesktopControls controls(c.kiosk);
    EXPECT_EQ(controls.onEvent(c.event, 0), c.expected)
        << (c.kiosk ? "kiosk " : "window ") << c.event.type << " " << c.event.key.keysym.sym;
  }
}

TEST(Controls, OnlyEscapeHeldForThreeSecondsLeavesTheChildLock) {
  struct Step {
    double at;
    SDL_Event event;
  };
  struct Case {
    const char* what;
    std::vector<Step> steps;
    double askedAt;
    bool leaves;
    float ring;  // below 0: none shown
  } cases[] = {
      {"held 3 s", {{10, keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)}}, 13.0, true, 1.0f},
      {"held 2.9 s", {{10, keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)}}, 12.9, false, 0.9667f},
      {"halfway", {{10, keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)}}, 11.5, false, 0.5f},
      {"a short press", {{10, keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)}, {11, keyEvent(SDL_KEYUP, SDLK_ESCAPE)}}, 20, false, -1},
      {"key repeats do not restart the hold",
       {{10, keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)}, {12, keyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true)}}, 13.0, true, 1.0f},
      {"pressed again after a release starts over",
       {{10, keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)}, {11, keyEvent(SDL_KEYUP, SDLK_ESCAPE)},
        {12, keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)}},
       14.0, false, 0.6667f},
      {"focus lost while held", {{10, keyEvent(SDL_KEYDOWN, SDLK_ESCAPE)}, {11, windowEvent(SDL_WINDOWEVENT_FOCUS_LOST)}},
       20, false, -1},
      {"Backspace is the back key but not the way out", {{10, keyEvent(SDL_KEYDOWN, SDLK_BACKSPACE)}}, 20, false, -1},
      {"a refused close shows the empty ring", {{10, windowEvent(SDL_WINDOWEVENT_CLOSE)}}, 11, false, 0.0f},
      {"and only for a moment", {{10, windowEvent(SDL_WINDOWEVENT_CLOSE)}}, 12.5, false, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DesktopControls controls(true);
    for (const Step& s : c.steps) controls.onEvent(s.event, s.at);
    EXPECT_EQ(controls.leaving(c.askedAt), c.leaves);
    EXPECT_NEAR(controls.ringProgress(c.askedAt), c.ring, 1e-3);
  }
  DesktopControls window(false);
  window.onEvent(keyEvent(SDL_KEYDOWN, SDLK_ESCAPE), 0);
  EXPECT_FALSE(window.leaving(100)) << "outside the lock, Escape is only the back key";
  EXPECT_LT(window.ringProgress(100), 0);
}

TEST(Controls, TheRingFillsClockwiseFromTheTop) {
  struct Case {
    float progress;
    size_t filled;
  } cases[] = {{0, 0}, {0.25f, 15}, {1, 60}, {2, 60}};
  for (const Case& c : cases) {
    engine::DrawList list;
    appendHoldRing(c.progress, {768, 1024}, list);
    ASSERT_EQ(list.items().size(), 60u);
    size_t white = 0;
    for (const engine::DrawItem& i : list.items()) white += i.color.r == 255;
    EXPECT_EQ(white, c.filled) << c.progress;
    if (c.filled >= 15) {
      // The quarter filled first lies right of the centre and above it.
      for (size_t i = 0; i < 15; ++i) {
        EXPECT_GE(list.items()[i].verts[1].x, 384 - 0.01f);
        EXPECT_GE(list.items()[i].verts[1].y, 512 - 0.01f);
      }
    }
  }
}

TEST(SoundSwitches, MusicOffIsSilentButStillPlayingAndEffectsOffAreSilent) {
  engine::RecordingAudio audio;
  SoundSwitch sound(audio, /*music*/ false, /*effects*/ true);
  sound.playMusic("Mainscreen.mp3", true);
  sound.setMusicVolume(0.1f);
  EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0) << "the mixer hears nothing";
  EXPECT_FLOAT_EQ(sound.getMusicVolume(), 0.1f) << "the game reads back what it set";
  EXPECT_TRUE(sound.isMusicPlaying()) << "so no screen restarts it every frame";
  sound.setMusic(true);
  EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.1f);

  sound.playEffect("a.mp3", false, 1, 0, 1);
  sound.setEffects(false);
  sound.playEffect("b.mp3", true, 1, 0, 1);
  sound.setEffects(true);
  sound.playEffect("c.mp3", false, 1, 0, 0.5f);
  std::vector<std::pair<std::string, float>> gains;
  bool stoppedAll = false;
  for (const engine::AudioCall& c : audio.calls()) {
    if (c.op == engine::AudioOp::PlayEffect) gains.emplace_back(c.file, c.gain);
    stoppedAll = stoppedAll || c.op == engine::AudioOp::StopAllEffects;
  }
  const std::vector<std::pair<std::string, float>> expected = {{"a.mp3", 1}, {"b.mp3", 0}, {"c.mp3", 0.5f}};
  EXPECT_EQ(gains, expected);
  EXPECT_TRUE(stoppedAll) << "switching effects off silences what plays";
}

TEST(Settings, TheParentsChoicesSurviveARestartAndADamagedFileLosesNothingElse) {
  render_test::TempDir tmp;
  const std::string dir = tmp.path("data");
  EXPECT_EQ(loadSettings(dir), Settings{}) << "no file: both on";
  ASSERT_TRUE(saveSettings(dir, {false, true}));
  EXPECT_EQ(loadSettings(dir), (Settings{false, true}));
  ASSERT_TRUE(saveSettings(dir, {true, false}));
  EXPECT_EQ(loadSettings(dir), (Settings{true, false}));
  EXPECT_FALSE(fs::exists(settingsPath(dir) + ".new")) << "no temporary file is left";

  struct Case {
    const char* text;
    Settings expected;
    bool warns;
  } cases[] = {
      {"{\"music\": false}", {false, true}, false},
      {"{\"music\": \"no\", \"effects\": false}", {true, false}, true},
      {"not json", {}, true},
      {"[false, false]", {}, true},
      {"{\"music\": false, \"volume\": 3}", {false, true}, false},  // a key from a later version
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    std::ofstream(settingsPath(dir), std::ios::trunc) << c.text;
    const unsigned before = engine::warningCount();
    EXPECT_EQ(loadSettings(dir), c.expected);
    EXPECT_EQ(engine::warningCount() > before, c.warns);
  }
  fs::remove(settingsPath(dir));
  fs::create_directories(settingsPath(dir));  // a folder where the file should be
  EXPECT_FALSE(saveSettings(dir, {false, false}));
}

TEST(RectangleBanner, LeavesEveryExitPopupButtonInSightAtEveryWindowShape) {
  for (const engine::Size frame : {engine::Size{600, 800}, engine::Size{300, 400}, engine::Size{768, 1024}}) {
    SCOPED_TRACE(std::to_string(int(frame.width)) + "x" + std::to_string(int(frame.height)));
    resetGlobalsForTest();  // the last round's popup is still "open" in the globals
    testing_support::Harness h;
    h.director().setFrameSize(frame);
    h.run(createScreen("bath_view"));
    h.advance(0.5);
    h.back();
    h.frames(2);
    ASSERT_FALSE(h.drawList().byNodeName("more_button").empty()) << "the popup is open";
    AdOverlay o;
    o.rectBannerVisible = true;
    engine::DrawList list;
    appendAdOverlay(o, h.director(), list);
    ASSERT_FALSE(list.items().empty());
    // The panel's first quad is its whole frame; compare in design space.
    const engine::DrawItem& banner = list.items().front();
    const float bannerBottom = std::min(banner.verts[0].y, banner.verts[3].y);
    EXPECT_GT(banner.verts[2].y - bannerBottom, 100) << "still a rectangle banner, not a sliver";
    for (const char* part : {"dialogue", "yes_button", "no_button", "more_button"})
      for (const engine::DrawItem* item : h.drawList().byNodeName(part))
        for (const engine::Vec2& v : item->verts) EXPECT_LT(v.y, bannerBottom) << part << " is under the banner";
  }
  resetGlobalsForTest();
  // Without a popup it sits near the top of the window.
  const OverlayRect top = rectangleBannerPlace(600, 800, std::nullopt);
  EXPECT_LT(top.y, 40);
  EXPECT_FLOAT_EQ(top.w, 300);
}
