// The window's GPU path, run under a virtual X display with Mesa's GL: the same scenes drawn
// through SDL's accelerated renderer and by the software rasteriser look the same.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <random>

#include "engine/backends/sdl/offscreen.h"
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

TEST_F(GpuTest, LetterboxedGameIsDrawnInsideItsAreaWithBarsInTheSoftwareRenderersColour) {
  gpu = SdlRenderer::forWindow(window, RendererKind::Gpu);
  ASSERT_TRUE(gpu && gpu->usesGpu());
  busyScene();
  // Bars above and below, and beside: both ways the viewport can sit in a window.
  for (const SDL_Rect area : {SDL_Rect{0, 100, 600, 600}, SDL_Rect{75, 0, 450, 800}}) {
    gpu->setViewport(area);
    gpu->drawFrame({&director.drawList()}, {768, 1024});
    gpu->fillBars();
    const Pixels p = read(*gpu);
    ASSERT_EQ(p.at.size(), size_t(600 * 800));
    OffscreenCanvas canvas(600, 800);
    canvas.renderer().setViewport(area);
    canvas.renderer().drawFrame({&director.drawList()}, {768, 1024});
    canvas.renderer().fillBars();
    const Pixels soft = read(canvas.renderer());
    ASSERT_EQ(soft.at.size(), p.at.size());
    const bool above = area.y > 0;
    const std::vector<SDL_Point> inBars =
        above ? std::vector<SDL_Point>{{0, 0}, {300, 50}, {599, 99}, {0, 700}, {300, 750}, {599, 799}}
              : std::vector<SDL_Point>{{0, 0}, {37, 400}, {74, 799}, {525, 0}, {560, 400}, {599, 799}};
    const Color4B bar = soft.at[size_t(inBars[0].y * 600 + inBars[0].x)];
    // The scene's edges are blue and bright: bars of their colour cannot be black.
    ASSERT_GT(bar.b, 60) << "the software bars are not the picture's colour";
    for (const SDL_Point q : inBars) {
      const Color4B c = p.at[size_t(q.y * 600 + q.x)];
      // The edges the average is taken from differ by a few levels between GL and the rasteriser.
      EXPECT_LE(std::max({std::abs(c.r - bar.r), std::abs(c.g - bar.g), std::abs(c.b - bar.b)}), 4)
          << (above ? "bars above and below" : "bars beside") << ", at " << q.x << "," << q.y << ": " << int(c.r)
          << " " << int(c.g) << " " << int(c.b) << " on the GPU, " << int(bar.r) << " " << int(bar.g) << " "
          << int(bar.b) << " in software";
    }
    // The picture itself is left as it was drawn.
    size_t same = 0, inside = 0;
    for (int y = area.y; y < area.y + area.h; y += 7)
      for (int x = area.x; x < area.x + area.w; x += 7, ++inside) {
        const Color4B a = p.at[size_t(y * 600 + x)], b = soft.at[size_t(y * 600 + x)];
        same += std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}) <= 24 ? 1 : 0;
      }
    EXPECT_GT(double(same) / inside, 0.97) << "the game fills its area";
  }
}

// How far the GPU's pixels are from the software's over the pixels either of them lit: the
// share more than 24 levels off, and the mean difference.
struct Difference {
  size_t lit = 0, far = 0;
  double mean = 0;
};
Difference compareLit(const Pixels& a, const Pixels& b) {
  Difference d;
  double total = 0;
  for (size_t i = 0; i < a.at.size() && i < b.at.size(); ++i) {
    const Color4B p = a.at[i], q = b.at[i];
    if (!(p.r || p.g || p.b || q.r || q.g || q.b)) continue;
    ++d.lit;
    const int diff = std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)});
    total += diff;
    d.far += diff > 24 ? 1 : 0;
  }
  d.mean = d.lit ? total / d.lit : 0;
  return d;
}

TEST_F(GpuTest, MeshesDrawTheSoftwarePixelsWithinAFewLevels) {
  gpu = SdlRenderer::forWindow(window, RendererKind::Gpu);
  ASSERT_TRUE(gpu && gpu->usesGpu());
  std::vector<Color4B> gradient;
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 48; ++x) gradient.push_back({uint8_t(x * 5), uint8_t(y * 4), 160, 255});
  writePng(tmp.path("cloth.png"), 48, 64, gradient);
  const Texture* cloth = keep(textureFor(tmp.path("cloth.png"), {48, 64}));
  // A 6 x 6 grid bent by a wave, so no two triangles map the texture alike, drawn opaque and
  // again turned and half faded over it (where a triangle drawn twice on a shared edge shows).
  struct Case {
    const char* what;
    float turn;
    Color4B colour;
  } cases[] = {{"opaque", 0, {255, 255, 255, 255}}, {"turned and faded", 0.6f, {255, 200, 120, 128}}};
  DrawList list;
  for (const Case& c : cases) {
    constexpr int kN = 6;
    std::vector<MeshVertex> verts;
    std::vector<uint16_t> indices;
    for (int j = 0; j < kN; ++j)
      for (int i = 0; i < kN; ++i) {
        const float u = i / float(kN - 1), v = j / float(kN - 1);
        const float x = -250 + 500 * u + 30 * std::sin(v * 5), y = 300 - 600 * v + 25 * std::cos(u * 4);
        const Vec2 p{384 + x * std::cos(c.turn) - y * std::sin(c.turn), 512 + x * std::sin(c.turn) + y * std::cos(c.turn)};
        verts.push_back({p, {u, v}, c.colour});
      }
    for (int j = 0; j + 1 < kN; ++j)
      for (int i = 0; i + 1 < kN; ++i) {
        const uint16_t k = uint16_t(j * kN + i);
        indices.insert(indices.end(), {k, uint16_t(k + 1), uint16_t(k + kN + 1), k, uint16_t(k + kN + 1), uint16_t(k + kN)});
      }
    DrawItem item;
    item.texture = cloth;
    item.color = c.colour;
    list.addMesh(item, verts.data(), verts.size(), indices.data(), indices.size());
  }
  gpu->draw(list, {768, 1024});
  const Pixels onGpu = read(*gpu);
  OffscreenCanvas canvas(600, 800);
  canvas.draw(list, {768, 1024});
  const Pixels inSoftware = read(canvas.renderer());
  ASSERT_EQ(inSoftware.at.size(), onGpu.at.size());
  const Difference d = compareLit(onGpu, inSoftware);
  EXPECT_GT(d.lit, size_t(150000)) << "the meshes cover most of the middle of the window";
  EXPECT_LT(double(d.far) / d.lit, 0.03) << d.far << " pixels differ by more than 24 levels";
  EXPECT_LT(d.mean, 3.0) << "mean difference";
}

TEST_F(GpuTest, APremultipliedTextureDrawsAsItsStraightTwin) {
  gpu = SdlRenderer::forWindow(window, RendererKind::Gpu);
  ASSERT_TRUE(gpu && gpu->usesGpu());
  // Half and a quarter transparent texels of one colour, straight and premultiplied.
  const Color4B ink{200, 100, 50, 255};
  const uint8_t alphas[2] = {128, 64};
  std::vector<Color4B> straight, pma;
  for (uint8_t a : alphas) {
    auto pre = [a](uint8_t c) { return uint8_t(std::lround(c * a / 255.0)); };
    straight.push_back({ink.r, ink.g, ink.b, a});
    pma.push_back({pre(ink.r), pre(ink.g), pre(ink.b), a});
  }
  writePng(tmp.path("straight.png"), 2, 1, straight);
  writePng(tmp.path("pma.png"), 2, 1, pma);
  writeSolidPng(tmp.path("ground.png"), 4, 4, {40, 160, 220, 255});
  Texture premultiplied = textureFor(tmp.path("pma.png"), {2, 1});
  premultiplied.premultiplied = true;
  const Texture* textures[2] = {keep(textureFor(tmp.path("straight.png"), {2, 1})), keep(std::move(premultiplied))};
  DrawList list;
  auto quad = [&list](const Texture* t, float x0, float y0, float x1, float y1) {
    DrawItem item;
    item.texture = t;
    item.color = {255, 255, 255, 255};
    const Vec2 corners[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
    const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    for (int k = 0; k < 4; ++k) item.verts[k] = corners[k], item.uvs[k] = uvs[k];
    list.add(item);
  };
  quad(keep(textureFor(tmp.path("ground.png"), {4, 4})), 0, 0, 768, 1024);
  quad(textures[0], 184, 600, 584, 800);  // the straight twin above the premultiplied one
  quad(textures[1], 184, 200, 584, 400);
  gpu->draw(list, {768, 1024});
  const Pixels onGpu = read(*gpu);
  // Texel centres, in the window's 600 x 800 pixels (design y up, pixels y down).
  auto at = [&onGpu](float x, float y) { return onGpu.at[size_t(std::lround(800 - y * 800 / 1024)) * 600 + size_t(x * 600 / 768)]; };
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE("alpha " + std::to_string(alphas[i]));
    const float x = 284 + 200 * i;
    const Color4B twin = at(x, 700), page = at(x, 300);
    EXPECT_TRUE(near(page, twin, 2));
    // And the twin is what straight alpha makes of it, so the two are not both wrong alike.
    auto mix = [a = alphas[i]](int s, int d) { return uint8_t(std::lround((s * a + d * (255 - a)) / 255.0)); };
    EXPECT_TRUE(near(twin, {mix(ink.r, 40), mix(ink.g, 160), mix(ink.b, 220), 255}, 3));
  }
}

TEST_F(GpuTest, AutoKeepsTheSoftwareRendererWhenTheOnlyGlIsTheCpu) {
  // Here the GL is Mesa's llvmpipe: no faster than our rasteriser, so auto does not take it.
  gpu = SdlRenderer::forWindow(window, RendererKind::Auto);
  ASSERT_TRUE(gpu);
  EXPECT_FALSE(gpu->usesGpu()) << gpu->description();
}

}  // namespace
