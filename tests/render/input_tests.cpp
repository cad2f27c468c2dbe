// SDL events as the game sees them: mouse and fingers as the one touch, the back keys, and
// window state as background and foreground.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/backends/sdl/sdl_input.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/input/events.h"
#include "engine/services/services.h"

using namespace engine;

namespace {

struct InputTest : ::testing::Test {
  InputTest() {
    director.setDesignResolutionSize({768, 1024});
    director.setFrameSize({384, 512});  // half the design size: pixels map to design units x 2
    Scene* scene = Scene::create();
    director.runWithScene(scene);
    auto* l = TouchListener::create();
    l->onTouchBegan = [this](Touch* t) { log.push_back("began " + where(t)); return true; };
    l->onTouchMoved = [this](Touch* t) { log.push_back("moved " + where(t)); };
    l->onTouchEnded = [this](Touch* t) { log.push_back("ended " + where(t)); };
    l->onTouchCancelled = [this](Touch* t) { log.push_back("cancelled"); };
    director.eventDispatcher().addTouchListener(l, scene);
    auto* k = KeyListener::create();
    k->onKeyReleased = [this](KeyCode c) { log.push_back(c == KeyCode::Back ? "back" : "other key"); };
    director.eventDispatcher().addKeyListener(k, scene);
  }
  static std::string where(Touch* t) {
    return std::to_string(int(t->getLocation().x)) + "," + std::to_string(int(t->getLocation().y));
  }
  void send(SDL_Event e) {
    input.handle(e, {384, 512});
    director.mainLoop(1.0f / 60);
  }
  static SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.x = x; e.motion.y = y; e.motion.which = which; e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.x = x; e.button.y = y; e.button.which = which; e.button.button = SDL_BUTTON_LEFT;
    }
    return e;
  }
  static SDL_Event finger(Uint32 type, SDL_FingerID id, float fx, float fy) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = fx;
    e.tfinger.y = fy;
    return e;
  }
  static SDL_Event key(Uint32 type, SDL_Keycode k) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = k;
    return e;
  }
  static SDL_Event window(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
  }
  Services services;
  Director director{services};
  SdlInput input{director};
  std::vector<std::string> log;
};

}  // namespace

TEST_F(InputTest, MouseAndFingersAreOneTouchInDesignCoordinates) {
  send(mouse(SDL_MOUSEBUTTONDOWN, 100, 412));
  send(finger(SDL_FINGERDOWN, 5, 0.5f, 0.5f));  // a second touch while the mouse is down
  send(mouse(SDL_MOUSEMOTION, 150, 312));
  send(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID));  // SDL's copy of a finger
  send(finger(SDL_FINGERUP, 5, 0.5f, 0.5f));
  send(mouse(SDL_MOUSEBUTTONUP, 150, 312));
  // A finger alone, then a second finger that must not steal it.
  send(finger(SDL_FINGERDOWN, 7, 0.25f, 0.75f));
  send(finger(SDL_FINGERDOWN, 8, 0.9f, 0.9f));
  send(finger(SDL_FINGERMOTION, 8, 0.8f, 0.8f));
  send(finger(SDL_FINGERMOTION, 7, 0.5f, 0.5f));
  send(mouse(SDL_MOUSEBUTTONUP, 1, 1));
  send(finger(SDL_FINGERUP, 7, 0.5f, 0.5f));
  const std::vector<std::string> expected = {"began 200,200", "moved 300,400", "ended 300,400",
                                             "began 192,256", "moved 384,512", "ended 384,512"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(input.touchDown());
}

TEST_F(InputTest, EscapeBackspaceAndTheAndroidBackKeyAreTheBackKeyOnRelease) {
  for (SDL_Keycode k : {SDLK_ESCAPE, SDLK_BACKSPACE, SDLK_AC_BACK}) {
    send(key(SDL_KEYDOWN, k));
    EXPECT_TRUE(log.empty()) << "not on press";
    send(key(SDL_KEYUP, k));
    EXPECT_EQ(log, std::vector<std::string>{"back"});
    log.clear();
  }
  send(key(SDL_KEYUP, SDLK_a));
  EXPECT_TRUE(log.empty());
}

TEST_F(InputTest, MinimiseAndRestoreAreBackgroundAndForegroundAndCloseEnds) {
  int background = 0, foreground = 0;
  input.setLifecycle([&] { ++background; director.stopAnimation(); }, [&] { ++foreground; director.startAnimation(); });
  send(mouse(SDL_MOUSEBUTTONDOWN, 10, 10));
  input.handle(window(SDL_WINDOWEVENT_MINIMIZED), {384, 512});
  EXPECT_EQ(background, 1);
  EXPECT_FALSE(director.isAnimating());
  EXPECT_FALSE(input.touchDown()) << "a touch held while the window went away is cancelled";
  input.handle(window(SDL_WINDOWEVENT_RESTORED), {384, 512});
  EXPECT_EQ(foreground, 1);
  director.mainLoop(1.0f / 60);
  EXPECT_EQ(log, (std::vector<std::string>{"began 20,1004", "cancelled"}));

  SDL_Event resized = window(SDL_WINDOWEVENT_SIZE_CHANGED);
  resized.window.data1 = 600;
  resized.window.data2 = 800;
  input.handle(resized, {600, 800});
  EXPECT_EQ(director.getFrameSize(), (Size{600, 800}));
  EXPECT_EQ(director.getWinSize(), (Size{768, 1024})) << "the design space stays, stretched";

  EXPECT_FALSE(director.hasEnded());
  input.handle(window(SDL_WINDOWEVENT_CLOSE), {600, 800});
  EXPECT_TRUE(director.hasEnded());
}

TEST_F(InputTest, FocusLossIsTheBackgroundTooAndTheGameReturnsOnlyWhenNothingKeepsItAway) {
  std::vector<std::string> calls;
  input.setLifecycle([&] { calls.push_back("background"); }, [&] { calls.push_back("foreground"); });
  struct Step {
    Uint8 event;
    bool away;
  } steps[] = {
      {SDL_WINDOWEVENT_FOCUS_LOST, true},   {SDL_WINDOWEVENT_FOCUS_GAINED, false},
      {SDL_WINDOWEVENT_FOCUS_LOST, true},   {SDL_WINDOWEVENT_MINIMIZED, true},  // still away: no second call
      {SDL_WINDOWEVENT_RESTORED, true},     // restored, but another window has the focus
      {SDL_WINDOWEVENT_FOCUS_GAINED, false}, {SDL_WINDOWEVENT_RESTORED, false},  // a restore from maximised
  };
  for (const Step& s : steps) {
    input.handle(window(s.event), {384, 512});
    EXPECT_EQ(input.away(), s.away) << int(s.event);
  }
  EXPECT_EQ(calls, (std::vector<std::string>{"background", "foreground", "background", "foreground"}));
}

TEST_F(InputTest, ThePointMapDropsTouchesOnTheBarsAndKeepsStrayMovesOnTheEdge) {
  // The game drawn in the right half of a 768 x 512 window, as a 384 x 512 viewport at x 384.
  input.setPointMap([](Vec2 p, bool newTouch) -> std::optional<Vec2> {
    Vec2 q{p.x - 384, p.y};
    if (newTouch && (q.x < 0 || q.x >= 384)) return std::nullopt;
    q.x = std::clamp(q.x, 0.0f, 383.0f);
    return q;
  });
  send(mouse(SDL_MOUSEBUTTONDOWN, 100, 100));  // on the bar
  send(mouse(SDL_MOUSEMOTION, 500, 100));      // its moves stay nobody's
  send(mouse(SDL_MOUSEBUTTONUP, 500, 100));
  send(mouse(SDL_MOUSEBUTTONDOWN, 484, 412));  // in the game
  send(mouse(SDL_MOUSEMOTION, 100, 412));      // strays onto the bar
  send(mouse(SDL_MOUSEBUTTONUP, 100, 412));
  const std::vector<std::string> expected = {"began 200,200", "moved 0,200", "ended 0,200"};
  EXPECT_EQ(log, expected);
  EXPECT_FALSE(input.touchDown());
}
