// What the real screens cost: each screen of the game built from the generated pack, two
// seconds in, with its frame update (input, actions, timers, draw list) and its software
// rendering at 768 x 1024 measured apart. Budgets: 0.2 ms update, 4 ms rendering.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/backends/headless/headless_services.h"
#include "engine/backends/sdl/offscreen.h"
#include "engine/core/director.h"
#include "src/app/globals.h"
#include "src/app/screens.h"

namespace {

struct RunningScreen {
  engine::HeadlessServices services{PLUMORA_PACK_DIR};
  std::unique_ptr<engine::Director> director;

  explicit RunningScreen(const char* name) {
    resetGlobalsForTest();
    services.textures().setReleaseHook(&engine::SdlRenderer::releaseTexture);
    director = std::make_unique<engine::Director>(services.services());
    director->setFrameSize({768, 1024});
    director->setDesignResolutionSize({768, 1024});
    director->runWithScene(createScreen(name));
    for (int f = 0; f < 120; ++f) director->mainLoop(1.0f / 60);
  }
  ~RunningScreen() {
    director.reset();
    services.textures().removeAllTextures();
  }
};

void BM_ScreenUpdate(benchmark::State& state, const char* name) {
  RunningScreen s(name);
  for (auto _ : state) s.director->mainLoop(1.0f / 60);
  state.counters["draw_items"] = double(s.director->drawList().items().size());
}

void BM_ScreenRender(benchmark::State& state, const char* name) {
  RunningScreen s(name);
  engine::OffscreenCanvas canvas(768, 1024);
  canvas.renderer().setFileLookup(&s.services.files());
  canvas.draw(s.director->drawList(), {768, 1024});  // pixels decoded before timing starts
  for (auto _ : state) {
    canvas.draw(s.director->drawList(), {768, 1024});
    benchmark::ClobberMemory();
  }
}

const bool registered = [] {
  for (const ScreenEntry& e : allScreens()) {
    benchmark::RegisterBenchmark((std::string("update/") + e.name).c_str(), BM_ScreenUpdate, e.name)
        ->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark((std::string("render/") + e.name).c_str(), BM_ScreenRender, e.name)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
