// Software rendering cost of a busy screen at the design size, 768 x 1024: a full-screen
// background, 200 sprites (a quarter of them rotated, some half transparent) and two additive
// particle emitters. The budget is 4 ms a frame.
#include <benchmark/benchmark.h>

#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>

#include "engine/backends/sdl/offscreen.h"
#include "engine/backends/sdl/quad_raster.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"
#include "engine/services/search_path_lookup.h"
#include "engine/services/services.h"
#include "engine/services/system_random.h"
#include "engine/services/texture_cache.h"

namespace {

// A w x h PNG: an opaque gradient, or a soft disc with alpha.
void writeImage(const std::string& path, int w, int h, bool disc) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      auto* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
      const float dx = (x + 0.5f) / w - 0.5f, dy = (y + 0.5f) / h - 0.5f;
      const float d = std::sqrt(dx * dx + dy * dy) * 2;
      p[0] = static_cast<uint8_t>(255 * x / w);
      p[1] = static_cast<uint8_t>(255 * y / h);
      p[2] = 160;
      p[3] = disc ? static_cast<uint8_t>(255 * std::fmax(0.0f, 1 - d)) : 255;
    }
  IMG_SavePNG(s, path.c_str());
  SDL_FreeSurface(s);
}

struct BusyScreen {
  std::filesystem::path dir = std::filesystem::temp_directory_path() / "plumora-bench-render";
  engine::SearchPathLookup files{dir.string()};
  engine::TextureCache textures{files};
  engine::SeededRandom random{1};
  engine::Services services;
  std::unique_ptr<engine::Director> director;

  BusyScreen() {
    std::filesystem::create_directories(dir);
    writeImage((dir / "bg.png").string(), 768, 1024, false);
    writeImage((dir / "thing.png").string(), 96, 96, true);
    writeImage((dir / "spark.png").string(), 32, 32, true);
    textures.setReleaseHook(&engine::SdlRenderer::releaseTexture);
    services.files = &files;
    services.textures = &textures;
    services.random = &random;
    director = std::make_unique<engine::Director>(services);
    director->setDesignResolutionSize({768, 1024});
    engine::Scene* scene = engine::Scene::create();
    director->runWithScene(scene);
    engine::Sprite* bg = engine::Sprite::create("bg.png");
    bg->setPosition(384, 512);
    scene->addChild(bg, -1);
    std::mt19937 rng(7);
    for (int i = 0; i < 200; ++i) {
      engine::Sprite* s = engine::Sprite::create("thing.png");
      s->setPosition(float(rng() % 768), float(rng() % 1024));
      s->setScale(0.6f + float(rng() % 100) / 100.0f);
      if (i % 4 == 0) s->setRotation(float(rng() % 360));
      if (i % 3 == 0) s->setOpacity(128);
      scene->addChild(s);
    }
    for (int i = 0; i < 2; ++i) {
      engine::ParticleConfig c;
      c.maxParticles = 150;
      c.lifespan = 1.5f;
      c.speed = 120;
      c.speedVariance = 40;
      c.angleVariance = 180;
      c.startSize = 32;
      c.finishSize = 8;
      c.startColor = {1, 0.8f, 0.3f, 1};
      c.finishColor = {1, 0.2f, 0.1f, 0};
      c.blend = engine::BlendFunc::additive();
      c.textureFileName = "spark.png";
      engine::ParticleSystem* p = engine::ParticleSystem::createWithConfig(c, "sparks");
      p->setPosition(250.0f + 300 * i, 500);
      scene->addChild(p, 1);
    }
    // Two seconds in, the emitters are full.
    for (int f = 0; f < 120; ++f) director->mainLoop(1.0f / 60);
  }
  ~BusyScreen() {
    director.reset();
    textures.removeAllTextures();
    std::error_code ec;
    std::filesystem::remove_all(dir, ec);
  }
};

// A position-weighted sum of the frame's pixels, so a faster renderer shows it draws the same.
uint32_t pixelSum(engine::OffscreenCanvas& canvas) {
  SDL_Surface* s = canvas.renderer().readPixels();
  if (!s) return 0;
  uint32_t sum = 0;
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) sum = sum * 31 + row[x];
  }
  SDL_FreeSurface(s);
  return sum;
}

// What the backend adds to a frame: drawing a ready draw list into pixels.
void BM_RenderBusyScreen(benchmark::State& state) {
  // PLUMORA_BENCH_SIMD=wide or narrow measures the eight- or four-pixel paths whatever the
  // machine's own choice.
  if (const char* simd = std::getenv("PLUMORA_BENCH_SIMD")) {
    if (std::string(simd) == "wide") engine::setWideSimd(engine::WideSimd::On);
    if (std::string(simd) == "narrow") engine::setWideSimd(engine::WideSimd::Off);
  }
  state.counters["wide_simd"] = engine::wideSimdInUse();
  BusyScreen screen;
  engine::OffscreenCanvas canvas(768, 1024);
  canvas.renderer().setFileLookup(&screen.files);
  const engine::DrawList& list = screen.director->drawList();
  canvas.draw(list, {768, 1024});  // pixels loaded before timing starts
  for (auto _ : state) {
    canvas.draw(list, {768, 1024});
    benchmark::ClobberMemory();
  }
  state.counters["items"] = static_cast<double>(list.items().size());
  state.counters["threads"] = canvas.renderer().threads();
  // Printed in full: a counter would round it.
  std::fprintf(stderr, "busy screen 768 x 1024: pixel checksum %08x\n", pixelSum(canvas));
}
BENCHMARK(BM_RenderBusyScreen)->Unit(benchmark::kMillisecond);

// The same at the default window size, where each pixel covers more of the design.
void BM_RenderBusyScreenInDefaultWindow(benchmark::State& state) {
  BusyScreen screen;
  engine::OffscreenCanvas canvas(600, 800);
  const engine::DrawList& list = screen.director->drawList();
  canvas.draw(list, {768, 1024});
  for (auto _ : state) {
    canvas.draw(list, {768, 1024});
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_RenderBusyScreenInDefaultWindow)->Unit(benchmark::kMillisecond);

// The same scene in a full-HD window (1920 x 1080, stretched as the window stretches it): the
// budget is 6 ms on two cores.
void BM_RenderBusyScreenFullHd(benchmark::State& state) {
  BusyScreen screen;
  engine::OffscreenCanvas canvas(1920, 1080);
  const engine::DrawList& list = screen.director->drawList();
  canvas.draw(list, {768, 1024});
  for (auto _ : state) {
    canvas.draw(list, {768, 1024});
    benchmark::ClobberMemory();
  }
  state.counters["threads"] = canvas.renderer().threads();
}
BENCHMARK(BM_RenderBusyScreenFullHd)->Unit(benchmark::kMillisecond);

// A window frame where nothing moved: the renderer compares the draw list with the last one
// and draws nothing.
void BM_StandingScreenFrame(benchmark::State& state) {
  BusyScreen screen;
  engine::OffscreenCanvas canvas(768, 1024);
  const engine::DrawList& list = screen.director->drawList();
  canvas.renderer().drawFrame({&list}, {768, 1024});
  int drawn = 0;
  for (auto _ : state) drawn += canvas.renderer().drawFrame({&list}, {768, 1024}).empty() ? 0 : 1;
  state.counters["frames_drawn"] = drawn;
}
BENCHMARK(BM_StandingScreenFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
