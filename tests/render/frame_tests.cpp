// The software renderer's frames: bands on several threads, the eight- and four-pixel paths and
// frames that redraw only what changed all give exactly the pixels of one plain full draw.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <functional>
#include <random>

#include "engine/backends/sdl/quad_raster.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "tests/render/render_fixture.h"

using namespace engine;
using namespace render_test;

namespace {

std::vector<uint32_t> pixelsOf(const SdlRenderer& r) {
  std::vector<uint32_t> out;
  SDL_Surface* s = r.readPixels();
  if (!s) return out;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    out.insert(out.end(), row, row + s->w);
  }
  SDL_FreeSurface(s);
  return out;
}

// Where two frames differ: the first differing pixel, or nothing.
::testing::AssertionResult samePixels(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b, int width) {
  if (a.size() != b.size()) return ::testing::AssertionFailure() << "sizes " << a.size() << " and " << b.size();
  for (size_t i = 0; i < a.size(); ++i)
    if (a[i] != b[i])
      return ::testing::AssertionFailure() << "pixel (" << i % width << ", " << i / width << ") is " << std::hex << a[i]
                                           << " against " << b[i];
  return ::testing::AssertionSuccess();
}

// A busy screen: an opaque background, then sprites soft-edged and solid, rotated, faded,
// tinted, additive and multiplying, of every size from a few pixels up.
class FrameTest : public SceneTest {
 protected:
  FrameTest() {
    std::vector<Color4B> gradient, disc;
    for (int y = 0; y < 64; ++y)
      for (int x = 0; x < 48; ++x) gradient.push_back({uint8_t(x * 5), uint8_t(y * 4), 160, 255});
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) {
        const float d = std::hypot(x + 0.5f - 16, y + 0.5f - 16) / 16;
        disc.push_back({uint8_t(255 - x * 3), uint8_t(y * 7), 90, uint8_t(255 * std::fmax(0.0f, 1 - d * d))});
      }
    writePng(tmp.path("bg.png"), 48, 64, gradient);
    writePng(tmp.path("disc.png"), 32, 32, disc);
    bg_ = keep(textureFor(tmp.path("bg.png"), {48, 64}));
    disc_ = keep(textureFor(tmp.path("disc.png"), {32, 32}));
    Sprite* bg = Sprite::createWithTexture(bg_);
    bg->setPosition(384, 512);
    bg->setScale(768.0f / 48, 1024.0f / 64);
    scene->addChild(bg, -1);
    std::mt19937 rng(11);
    for (int i = 0; i < 120; ++i) {
      Sprite* s = Sprite::createWithTexture(i % 5 == 0 ? bg_ : disc_);
      s->setPosition(float(rng() % 800) - 16, float(rng() % 1060) - 18);
      s->setScale(0.2f + float(rng() % 500) / 100.0f);
      if (i % 3 == 0) s->setRotation(float(rng() % 360));
      if (i % 4 == 1) s->setOpacity(uint8_t(40 + rng() % 200));
      if (i % 6 == 2) s->setColor({uint8_t(rng() % 256), uint8_t(rng() % 256), uint8_t(rng() % 256)});
      if (i % 7 == 3) s->setBlendFunc(BlendFunc::additive());
      if (i % 17 == 5) s->setBlendFunc({0x306, 0});  // multiply
      scene->addChild(s);
      sprites.push_back(s);
    }
    director.mainLoop(0);
  }
  ~FrameTest() override {
    setWideSimd(WideSimd::Auto);
    for (Texture& t : textures_) SdlRenderer::releaseTexture(t);
  }
  Texture* keep(Texture t) { return &textures_.emplace_back(std::move(t)); }

  // The frame drawn whole, on one thread, into a fresh canvas.
  std::vector<uint32_t> reference(int w, int h) {
    OffscreenCanvas canvas(w, h);
    canvas.renderer().setThreads(1);
    canvas.draw(director.drawList(), {768, 1024});
    return pixelsOf(canvas.renderer());
  }

  std::vector<Sprite*> sprites;
  Texture* bg_ = nullptr;
  Texture* disc_ = nullptr;

 private:
  std::deque<Texture> textures_;
};

TEST_F(FrameTest, BandsOnSeveralThreadsGiveThePixelsOfOneThread) {
  struct Case { int w, h; } sizes[] = {{768, 1024}, {600, 800}, {1920, 1080}, {333, 517}};
  for (auto [w, h] : sizes) {
    const std::vector<uint32_t> one = reference(w, h);
    // Not a blank frame: most pixels are the background and the sprites, not the clear.
    ASSERT_GT(std::count_if(one.begin(), one.end(), [](uint32_t p) { return (p & 0xffffffu) != 0; }), long(one.size() * 9 / 10));
    for (int threads : {2, 3, 8}) {
      SCOPED_TRACE(testing::Message() << w << " x " << h << " on " << threads << " threads");
      OffscreenCanvas canvas(w, h);
      canvas.renderer().setThreads(threads);
      EXPECT_EQ(canvas.renderer().threads(), threads);
      canvas.draw(director.drawList(), {768, 1024});
      EXPECT_TRUE(samePixels(pixelsOf(canvas.renderer()), one, w));
    }
  }
}

TEST_F(FrameTest, EightPixelPathsGiveThePixelsOfTheFourPixelOnes) {
  setWideSimd(WideSimd::On);
  if (!wideSimdInUse()) GTEST_SKIP() << "this machine has no AVX2: only the four-pixel paths run";
  const std::vector<uint32_t> wide = reference(768, 1024), wideHd = reference(1920, 1080);
  setWideSimd(WideSimd::Off);
  ASSERT_FALSE(wideSimdInUse());
  EXPECT_TRUE(samePixels(reference(768, 1024), wide, 768));
  EXPECT_TRUE(samePixels(reference(1920, 1080), wideHd, 1920));
}

// Spans shorter than four pixels are drawn one pixel at a time, longer ones four or eight at
// once: a pixel must come out the same either way.
TEST(RasterSpans, GroupedPixelsFollowTheOnePixelRule) {
  const uint32_t texel = 0x64c83214u;  // alpha 100 over r 200, g 50, b 20
  struct Case { const char* name; BlendKind blend; Color4B colour; } cases[] = {
      {"plain blend", BlendKind::Blend, {255, 255, 255, 255}},
      {"tinted blend", BlendKind::Blend, {120, 200, 255, 255}},
      {"tinted faded blend", BlendKind::Blend, {90, 255, 30, 170}},
      {"additive", BlendKind::Add, {255, 255, 255, 255}},
      {"faded additive", BlendKind::Add, {255, 255, 255, 99}},
      {"tinted faded additive", BlendKind::Add, {250, 128, 10, 201}},
      {"copy", BlendKind::Copy, {255, 255, 255, 255}},
  };
  for (const bool wide : {false, true}) {
    setWideSimd(wide ? WideSimd::On : WideSimd::Off);
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << c.name << (wide ? " (wide)" : ""));
      uint32_t pixels[16];
      for (int i = 0; i < 16; ++i) pixels[i] = 0x00305070u + uint32_t(i) * 0x00030507u;  // varied targets
      const std::vector<uint32_t> before(pixels, pixels + 16);
      const uint32_t tex[4] = {texel, texel, texel, texel};
      const RasterTexture t{tex, 2, 2, 8, false};
      // One span of sixteen pixels, drawn in groups...
      const RasterVertex wideQuad[4] = {{0, 0, 0, 0}, {16, 0, 1, 0}, {16, 1, 1, 1}, {0, 1, 0, 1}};
      drawQuad(RasterTarget{pixels, 16, 1, 16 * 4}, wideQuad, t, c.colour, c.blend);
      // ... against each pixel drawn on its own.
      for (int x = 0; x < 16; ++x) {
        uint32_t single[1] = {before[x]};
        const RasterVertex q[4] = {{0, 0, 0, 0}, {1, 0, 1, 0}, {1, 1, 1, 1}, {0, 1, 0, 1}};
        drawQuad(RasterTarget{single, 1, 1, 4}, q, t, c.colour, c.blend);
        EXPECT_NE(single[0], before[x]) << "the texel changes its target";
        EXPECT_EQ(pixels[x], single[0]) << "pixel " << x;
      }
    }
  }
  setWideSimd(WideSimd::Auto);
}

TEST_F(FrameTest, StandingScreenIsNotRedrawnAndAChangeRedrawsOnlyItsRows) {
  OffscreenCanvas canvas(768, 1024);
  SdlRenderer& r = canvas.renderer();
  DrawList overlay;
  EXPECT_FALSE(r.drawFrame({&director.drawList(), &overlay}, {768, 1024}).empty()) << "the first frame is drawn";
  director.mainLoop(1.0f / 60);
  EXPECT_TRUE(r.drawFrame({&director.drawList(), &overlay}, {768, 1024}).empty()) << "nothing moved";

  Sprite* small = sprites[7];
  small->setScale(0.5f);
  small->setRotation(0);
  small->setPosition(300, 500);
  director.mainLoop(1.0f / 60);
  r.drawFrame({&director.drawList(), &overlay}, {768, 1024});
  struct Change { const char* what; std::function<void()> make; } changes[] = {
      {"a sprite moved", [&] { small->setPosition(310, 480); }},
      {"a sprite faded", [&] { small->setOpacity(90); }},
      {"a sprite tinted", [&] { small->setColor({10, 200, 90}); }},
      {"a sprite's texture changed", [&] { small->setTexture(bg_); small->setScale(0.3f); }},
      {"a sprite hidden", [&] { small->setVisible(false); }},
      {"a sprite shown", [&] { small->setVisible(true); }},
      {"an overlay item added", [&] {
         DrawItem item;
         item.verts[0] = {100, 100}; item.verts[1] = {140, 100}; item.verts[2] = {140, 130}; item.verts[3] = {100, 130};
         item.color = {255, 0, 0, 200};
         overlay.add(item);
       }},
      {"the overlay cleared", [&] { overlay.clear(); }},
  };
  for (const Change& c : changes) {
    SCOPED_TRACE(c.what);
    c.make();
    director.mainLoop(1.0f / 60);
    const SdlRenderer::Rows rows = r.drawFrame({&director.drawList(), &overlay}, {768, 1024});
    EXPECT_FALSE(rows.empty());
    EXPECT_LT(rows.end - rows.first, 300) << "only the rows of the change are drawn";
    // What the window shows is what a whole frame drawn from scratch shows.
    DrawList all = director.drawList();
    for (const DrawItem& item : overlay.items()) all.add(item);
    OffscreenCanvas fresh(768, 1024);
    fresh.renderer().setThreads(1);
    fresh.draw(all, {768, 1024});
    EXPECT_TRUE(samePixels(pixelsOf(r), pixelsOf(fresh.renderer()), 768));
    director.mainLoop(1.0f / 60);
    EXPECT_TRUE(r.drawFrame({&director.drawList(), &overlay}, {768, 1024}).empty()) << "and the next frame stands";
  }
  r.redrawAll();
  EXPECT_EQ(r.drawFrame({&director.drawList(), &overlay}, {768, 1024}).end, 1024) << "asked to, it draws everything";
}

TEST_F(FrameTest, LetterboxedFrameHasTheAreaPixelsOfATargetItsSizeAndBlackBars) {
  OffscreenCanvas canvas(700, 800);
  canvas.renderer().setViewport(SDL_Rect{50, 0, 600, 800});
  // Drawn twice: the second time the opaque background stands in for the clear.
  for (int i = 0; i < 2; ++i) canvas.draw(director.drawList(), {768, 1024});
  const std::vector<uint32_t> all = pixelsOf(canvas.renderer()), alone = reference(600, 800);
  std::vector<uint32_t> area;
  for (int y = 0; y < 800; ++y) area.insert(area.end(), all.begin() + y * 700 + 50, all.begin() + y * 700 + 650);
  EXPECT_TRUE(samePixels(area, alone, 600));
  for (int y = 0; y < 800; y += 13) {
    EXPECT_EQ(all[size_t(y * 700 + 10)] & 0xffffffu, 0u) << "left bar, row " << y;
    EXPECT_EQ(all[size_t(y * 700 + 690)] & 0xffffffu, 0u) << "right bar, row " << y;
  }
}

}  // namespace
