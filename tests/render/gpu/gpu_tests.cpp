// The window's GPU path, run under a virtual X display with Mesa's GL: the same scenes drawn
// through SDL's accelerated renderer and by the software rasteriser look the same.
#include <SDL.h>

#include <cmath>
#include <cstdlib>
#include <deque>
#include <random>

#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/nodes/sprite.h"
#include "tests/render/render_fixture.h"

using namespace engine;
using namespace render_test;

namespace {

struct Pixels {
  int w = 0, h = 0;
  std::vector<Color4B> at;
};

Pixels read(const SdlRenderer& r) {
  Pixels p;
  SDL_Surface* s = r.readPixels();
  if (!s) return p;
  p.w = s->w;
  p.h = s->h;
  for (int y = 0; y < s->h; ++y)
    for (int x = 0; x < s->w; ++x) {
      const uint8_t* q = static_cast<const uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      p.at.push_back({q[0], q[1], q[2], 255});
    }
  SDL_FreeSurface(s);
  return p;
}

class GpuTest : public SceneTest {
 protected:
  void SetUp() override {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
    window = SDL_CreateWindow("Plumora_New", 0, 0, 600, 800, 0);
    ASSERT_NE(window, nullptr) << SDL_GetError();
  }
  void TearDown() override {
    gpu.reset();
    for (Texture& t : textures_) SdlRenderer::releaseTexture(t);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  Texture* keep(Texture t) { return &textures_.emplace_back(std::move(t)); }

  // Sprites of every kind over an opaque background: rotated, faded, tinted, additive, multiplying.
  void busyScene() {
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
    Texture* bg = keep(textureFor(tmp.path("bg.png"), {48, 64}));
    Texture* soft = keep(textureFor(tmp.path("disc.png"), {32, 32}));
    Sprite* back = Sprite::createWithTexture(bg);
    back->setPosition(384, 512);
    back->setScale(768.0f / 48, 1024.0f / 64);
    scene->addChild(back, -1);
    std::mt19937 rng(5);
    for (int i = 0; i < 80; ++i) {
      Sprite* s = Sprite::createWithTexture(i % 5 == 0 ? bg : soft);
      s->setPosition(float(rng() % 768), float(rng() % 1024));
      s->setScale(1.0f + float(rng() % 400) / 100.0f);
      if (i % 3 == 0) s->setRotation(float(rng() % 360));
      if (i % 4 == 1) s->setOpacity(uint8_t(60 + rng() % 190));
      if (i % 6 == 2) s->setColor({uint8_t(rng() % 256), uint8_t(rng() % 256), uint8_t(rng() % 256)});
      if (i % 7 == 3) s->setBlendFunc(BlendFunc::additive());
      if (i % 17 == 5) s->setBlendFunc({0x306, 0});
      scene->addChild(s);
    }
    director.mainLoop(0);
  }

  SDL_Window* window = nullptr;
  std::unique_ptr<SdlRenderer> gpu;

 private:
  std::deque<Texture> textures_;
};

TEST_F(GpuTest, GpuPathDrawsTheSoftwarePixelsWithinAFewLevels) {
  gpu = SdlRenderer::forWindow(window, RendererKind::Gpu);
  ASSERT_TRUE(gpu);
  // Asked for the GPU, it must not quietly be drawing in software.
  ASSERT_TRUE(gpu->usesGpu()) << "fell back to " << gpu->description();
  busyScene();
  EXPECT_FALSE(gpu->drawFrame({&director.drawList()}, {768, 1024}).empty());
  const Pixels onGpu = read(*gpu);
  ASSERT_EQ(onGpu.w, 600);
  ASSERT_EQ(onGpu.h, 800);
  OffscreenCanvas canvas(600, 800);
  canvas.draw(director.drawList(), {768, 1024});
  const Pixels inSoftware = read(canvas.renderer());
  ASSERT_EQ(inSoftware.at.size(), onGpu.at.size());
  // Texel rounding and edge rules differ a little between GL and the rasteriser: a few levels
  // on most pixels, more only along edges.
  size_t far = 0;
  double total = 0;
  for (size_t i = 0; i < onGpu.at.size(); ++i) {
    const Color4B a = onGpu.at[i], b = inSoftware.at[i];
    const int d = std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)});
    total += d;
    far += d > 24 ? 1 : 0;
  }
  EXPECT_LT(double(far) / onGpu.at.size(), 0.03) << far << " pixels differ by more than 24 levels";
  EXPECT_LT(total / onGpu.at.size(), 3.0) << "mean difference";
  gpu->present();
  EXPECT_TRUE(gpu->drawFrame({&director.drawList()}, {768, 1024}).empty()) << "a standing screen is not redrawn";
}

TEST_F(GpuTest, LetterboxedGameIsDrawnInsideItsAreaWithBlackBars) {
  gpu = SdlRenderer::forWindow(window, RendererKind::Gpu);
  ASSERT_TRUE(gpu && gpu->usesGpu());
  busyScene();
  gpu->setViewport(SDL_Rect{0, 100, 600, 600});
  gpu->drawFrame({&director.drawList()}, {768, 1024});
  const Pixels p = read(*gpu);
  ASSERT_EQ(p.at.size(), size_t(600 * 800));
  auto isBlack = [](Color4B c) { return c.r == 0 && c.g == 0 && c.b == 0; };
  for (int x = 0; x < 600; x += 37) {
    EXPECT_TRUE(isBlack(p.at[size_t(50 * 600 + x)])) << "bar above, x " << x;
    EXPECT_TRUE(isBlack(p.at[size_t(750 * 600 + x)])) << "bar below, x " << x;
  }
  size_t lit = 0;
  for (int y = 100; y < 700; ++y) lit += isBlack(p.at[size_t(y * 600 + 300)]) ? 0 : 1;
  EXPECT_GT(lit, 550u) << "the game fills its area";
}

TEST_F(GpuTest, AutoKeepsTheSoftwareRendererWhenTheOnlyGlIsTheCpu) {
  // Here the GL is Mesa's llvmpipe: no faster than our rasteriser, so auto does not take it.
  gpu = SdlRenderer::forWindow(window, RendererKind::Auto);
  ASSERT_TRUE(gpu);
  EXPECT_FALSE(gpu->usesGpu()) << gpu->description();
}

}  // namespace
