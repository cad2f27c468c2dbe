// The desktop game in a real (offscreen) window with events pushed into SDL's queue, as a parent
// would press them: M and S switch the sounds and the choice survives a restart; under the child
// lock closing the window is refused, outside it the window closes.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/desktop/desktop_app.h"
#include "platform/desktop/game_entry.h"
#include "platform/desktop/settings.h"
#include "src/app/globals.h"
#include "tests/render/render_fixture.h"
#include "tests/support/harness.h"

using namespace desktop;

namespace {

Options windowed(const std::string& dataDir) {
  Options o;
  o.windowWidth = 300, o.windowHeight = 400, o.windowGiven = true;
  o.seconds = 0.25;
  o.noAds = true;
  o.dataDir = dataDir;
  o.start = "Main_Screen";
  // Our own rasteriser: the accelerated renderer would load the machine's GL, whose allocations
  // the leak checker cannot tell from ours (the GPU path has its own test under Xvfb).
  o.renderer = "software";
  return o;
}

void push(Uint32 type, SDL_Keycode key = 0, Uint8 windowEvent = 0) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_KEYDOWN || type == SDL_KEYUP) e.key.keysym.sym = key;
  if (type == SDL_WINDOWEVENT) e.window.event = windowEvent;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

// Runs the game in its window with `events` waiting in the queue; true when the game itself ended
// (rather than its --seconds running out).
template <class Events>
bool runWith(const Options& o, Events events) {
  resetGlobalsForTest();
  DesktopApp app(o, {testing_support::packDir(), ""}, gameEntry(), {}, nullptr);
  events();
  EXPECT_EQ(app.run(), 0);
  const bool ended = app.director().hasEnded();
  resetGlobalsForTest();
  return ended;
}

}  // namespace

TEST(DesktopWindow, MAndSSwitchTheSoundsAndTheChoiceIsThereAfterARestart) {
  render_test::TempDir tmp;
  const std::string data = tmp.path("data");
  runWith(windowed(data), [] { push(SDL_KEYDOWN, SDLK_m); });
  EXPECT_EQ(loadSettings(data), (Settings{false, true}));
  runWith(windowed(data), [] {
    push(SDL_KEYDOWN, SDLK_s);
    push(SDL_KEYUP, SDLK_s);
  });
  EXPECT_EQ(loadSettings(data), (Settings{false, false})) << "music stayed off across the restart";
  Options muted = windowed(data);
  muted.mute = true;
  runWith(muted, [] { push(SDL_KEYDOWN, SDLK_m); });
  EXPECT_EQ(loadSettings(data), (Settings{true, false})) << "a switch saves its own channel, not the run's flags";
  Options kiosk = windowed(data);
  kiosk.kiosk = true;
  runWith(kiosk, [] { push(SDL_KEYDOWN, SDLK_m); });
  EXPECT_EQ(loadSettings(data), (Settings{true, false})) << "under the child lock M does nothing";
}

TEST(DesktopWindow, ClosingTheWindowEndsTheGameExceptUnderTheChildLock) {
  render_test::TempDir tmp;
  for (const bool kiosk : {false, true}) {
    Options o = windowed(tmp.path("data"));
    o.kiosk = kiosk;
    const bool ended = runWith(o, [] { push(SDL_WINDOWEVENT, 0, SDL_WINDOWEVENT_CLOSE); });
    EXPECT_EQ(ended, !kiosk) << (kiosk ? "kiosk" : "window");
  }
}
