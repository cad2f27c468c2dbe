// The game's own window on the GPU path under an X server with no window manager, as a session
// that starts the game alone has: full screen (from the start or by F11) must cover the display
// on the server itself, and every pixel of it must be drawn, not only the first window's corner.
#include <SDL.h>
#include <SDL_image.h>

#include <set>

#include "platform/desktop/desktop_app.h"
#include "platform/desktop/game_entry.h"
#include "platform/desktop/window_manager.h"
#include "src/app/globals.h"
#include "tests/render/render_fixture.h"
#include "tests/support/harness.h"

using namespace desktop;

namespace {

void pushF11() {
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.keysym.sym = SDLK_F11;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

struct Shot {
  SDL_Surface* s = nullptr;
  explicit Shot(const std::string& file) {
    if (SDL_Surface* raw = IMG_Load(file.c_str())) {
      s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
      SDL_FreeSurface(raw);
    }
  }
  ~Shot() {
    if (s) SDL_FreeSurface(s);
  }
  SDL_Color at(int x, int y) const {
    const uint8_t* p = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
    return {p[0], p[1], p[2], 255};
  }
};

int distance(SDL_Color a, SDL_Color b) {
  return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
}

}  // namespace

TEST(GpuWindow, FullScreenCoversTheDisplayWithoutAWindowManagerAndIsDrawnAllOver) {
  // The virtual display is 1280 x 1280 (tests/render/CMakeLists.txt): the game's 3:4 picture is
  // 960 wide in the middle, with a bar of 160 on each side.
  const int display = 1280;
  const struct {
    bool startFull;
    int f11Presses;
    bool full;
  } cases[] = {{true, 0, true}, {false, 1, true}, {true, 1, false}, {false, 2, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.startFull ? "--fullscreen" : "a window") + ", F11 pressed " +
                 std::to_string(c.f11Presses) + " times");
    render_test::TempDir tmp;
    Options o;
    o.windowWidth = 300, o.windowHeight = 400, o.windowGiven = true;
    o.fullscreen = c.startFull;
    o.seconds = 0.5;
    o.noAds = true;
    o.dataDir = tmp.path("data");
    o.start = "Level_Screen";
    o.renderer = "gpu";
    o.screenshot = tmp.path("shot.png");
    resetGlobalsForTest();
    {
      DesktopApp app(o, {testing_support::packDir(), ""}, gameEntry(), {}, nullptr);
      for (int i = 0; i < c.f11Presses; ++i) pushF11();
      ASSERT_EQ(app.run(), 0);
      ASSERT_NE(app.window(), nullptr) << "no window under the X server";
      // What the X server holds, not what SDL believes: without a window manager SDL's own full
      // screen reports the display's size while the window stays 300 x 400.
      const std::optional<SDL_Point> onServer = serverWindowSize(app.window());
      ASSERT_TRUE(onServer.has_value()) << "not an X11 window";
      const SDL_Point want = c.full ? SDL_Point{display, display} : SDL_Point{300, 400};
      EXPECT_EQ(onServer->x, want.x);
      EXPECT_EQ(onServer->y, want.y);
      EXPECT_EQ((SDL_GetWindowFlags(app.window()) & SDL_WINDOW_BORDERLESS) != 0, c.full)
          << "a window back from full screen has its frame again";
    }
    resetGlobalsForTest();
    const Shot shot(o.screenshot);
    ASSERT_NE(shot.s, nullptr) << "no screenshot";
    if (!c.full) {
      EXPECT_EQ(shot.s->w, 300);
      EXPECT_EQ(shot.s->h, 400);
      continue;
    }
    ASSERT_EQ(shot.s->w, display);
    ASSERT_EQ(shot.s->h, display);
    // Both bars, at their corners and middles, in one colour of the picture's: the first window's
    // area (its bottom-left corner, as GL counts) is drawn even when the rest is not.
    const SDL_Point inBars[] = {{0, 0}, {80, 640}, {159, 1279}, {1120, 0}, {1200, 640}, {1279, 1279}, {40, 1240}};
    const SDL_Color bar = shot.at(inBars[0].x, inBars[0].y);
    EXPECT_LE(std::max({bar.r, bar.g, bar.b}), 191) << "three quarters of the edge's brightness at most";
    EXPECT_GT(bar.r + bar.g + bar.b, 30) << "the bars are black: not the picture's colour";
    for (const SDL_Point p : inBars) {
      const SDL_Color got = shot.at(p.x, p.y);
      EXPECT_LE(distance(got, bar), 2) << "bar pixel " << p.x << "," << p.y << ": " << int(got.r) << " " << int(got.g)
                                       << " " << int(got.b);
    }
    // Each quarter of the picture holds a drawing (many colours), not one colour of a buffer that
    // was never drawn into.
    for (int qy = 0; qy < 2; ++qy)
      for (int qx = 0; qx < 2; ++qx) {
        std::set<uint32_t> colours;
        for (int y = qy * 640; y < qy * 640 + 640; y += 5)
          for (int x = 160 + qx * 480; x < 160 + qx * 480 + 480; x += 5) {
            const SDL_Color p = shot.at(x, y);
            colours.insert(uint32_t(p.r) << 16 | uint32_t(p.g) << 8 | p.b);
          }
        EXPECT_GT(colours.size(), 64u) << "quarter " << qx << "," << qy << " of the picture is not drawn";
      }
  }
}
