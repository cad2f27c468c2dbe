// How much faster than real time the headless game runs: three minutes of a child's random
// play from launch (taps, taps on what is on screen, drags, rubbing, back presses and waits),
// on the fixed 1/60 s clock. The budget is at least 500 times real time.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_runner.h"
#include "engine/backends/headless/headless_services.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/services/log.h"
#include "src/app/GameApplication.h"
#include "src/app/globals.h"

namespace {

constexpr float kWidth = 768, kHeight = 1024;
constexpr double kGameSeconds = 180;

// One launched game: services, director and clock, as the --headless executable has them.
struct Game {
  explicit Game(uint64_t seed) : services(PLUMORA_PACK_DIR), director(services.services()), runner(director) {
    director.setFrameSize({kWidth, kHeight});
    services.java().answer("isIconLoaded", "YES");
    services.java().answer("bannerHeight", "90");
    services.random().fallback().reseed(seed);
    GameApplication app("lodingscreen");
    app.applicationDidFinishLaunching();
  }
  engine::HeadlessServices services;
  engine::Director director;
  engine::HeadlessRunner runner;
};

void collectCentres(const engine::Node* n, std::vector<engine::Vec2>& out) {
  if (!n->getName().empty() && n->getParent()) {
    const engine::Rect box = n->getBoundingBox();
    const engine::Vec2 mid = n->getParent()->convertToWorldSpace({box.midX(), box.midY()});
    if (mid.x >= 0 && mid.x <= kWidth && mid.y >= 0 && mid.y <= kHeight) out.push_back(mid);
  }
  for (const engine::Node* c : n->getChildren()) collectCentres(c, out);
}

// Plays `seconds` of game time and returns the game time actually run (relaunches included).
double playRandomly(std::mt19937& rng, double seconds) {
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  auto anywhere = [&] { return engine::Vec2{uniform(0, kWidth), uniform(0, kHeight)}; };
  double played = 0;
  resetGlobalsForTest();
  auto game = std::make_unique<Game>(rng());
  while (played + game->runner.time() < seconds) {
    engine::HeadlessRunner& r = game->runner;
    std::vector<engine::Vec2> centres;
    if (engine::Scene* s = game->director.getRunningScene()) collectCentres(s, centres);
    auto onScreen = [&] { return centres.empty() ? anywhere() : centres[rng() % centres.size()]; };
    const unsigned pick = rng() % 100;
    if (pick < 25) {
      r.tap(anywhere());
    } else if (pick < 55) {
      r.tap(onScreen());
    } else if (pick < 65) {
      r.drag(onScreen(), onScreen(), int(2 + rng() % 20));
    } else if (pick < 75) {
      const engine::Vec2 c = onScreen();
      r.touchDown(c);
      for (int i = 0, n = int(5 + rng() % 50); i < n; ++i)
        r.touchMove(c + engine::Vec2{uniform(-80, 80), uniform(-80, 80)});
      r.touchUp(c);
    } else if (pick < 81) {
      // Not on the title screen, where the key ends the game: the time goes to the activities.
      if (game->director.getRunningScene()->getName() != "Main_Screen") r.keyRelease();
    } else if (pick < 86) {
      r.advance(uniform(2, 15));
    } else {
      r.advance(uniform(0, 0.8f));
    }
    if (game->director.hasEnded()) {
      // Should anything end the game, the child opens it again.
      played += game->runner.time();
      game.reset();
      resetGlobalsForTest();
      game = std::make_unique<Game>(rng());
    }
  }
  played += game->runner.time();
  game.reset();
  resetGlobalsForTest();
  return played;
}

void BM_RandomPlayFromLaunch(benchmark::State& state) {
  // The pack may lack files; their warnings are not what is measured.
  engine::setWarningSink([](const std::string&) {});
  std::mt19937 rng(20240601);
  double gameSeconds = 0;
  for (auto _ : state) gameSeconds += playRandomly(rng, kGameSeconds);
  engine::setWarningSink(nullptr);
  // Game seconds per wall-clock second: the factor over real time.
  state.counters["x_realtime"] = benchmark::Counter(gameSeconds, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_RandomPlayFromLaunch)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);

}  // namespace
