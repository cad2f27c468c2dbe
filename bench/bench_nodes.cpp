// Cost of a frame full of content nodes: N sprites drifting, a tenth of them progress bars
// filling and emptying, and a few static labels, through the director's frame loop.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/nodes/label.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/services/services.h"
#include "engine/services/texture_cache.h"

namespace {

void BM_FrameWithContentNodes(benchmark::State& state) {
  engine::Services services;
  engine::Director director(services);
  engine::Scene* scene = engine::Scene::create();
  director.runWithScene(scene);
  // Textures made by hand: the frame cost is under test, not file reading.
  engine::Texture textures[4];
  for (int i = 0; i < 4; ++i) {
    textures[i].name = "t" + std::to_string(i) + ".png";
    textures[i].size = {float(32 + 16 * i), float(48 + 8 * i)};
  }
  const int n = static_cast<int>(state.range(0));
  using namespace engine::act;
  for (int i = 0; i < n; ++i) {
    engine::Sprite* s = engine::Sprite::createWithTexture(&textures[i % 4]);
    s->setPosition(float(i * 37 % 768), float(i * 53 % 1024));
    s->setRotation(float(i % 360));
    engine::Node* node = s;
    if (i % 10 == 0) {
      auto* bar = engine::ProgressTimer::create(s);
      bar->setMidpoint({0, 1});
      bar->setBarChangeRate({1, 0});
      bar->runAction(repeatForever(sequence(progressTo(1, 100), progressTo(1, 0))));
      node = bar;
    }
    scene->addChild(node, i % 5);
    node->runAction(repeatForever(sequence(moveBy(0.5f, {10, 0}), moveBy(0.5f, {-10, 0}))));
  }
  for (int i = 0; i < 20; ++i) {
    auto* l = engine::Label::createWithTTF(std::to_string(i) + "%", "font.ttf", 30);
    l->setPosition(float(40 * i), 500);
    scene->addChild(l);
  }
  director.mainLoop(1.0f / 60);
  for (auto _ : state) {
    director.mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(director.drawList().items().size());
  }
  state.counters["ns_per_node"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithContentNodes)->Arg(100)->Arg(300)->Arg(1000)->Unit(benchmark::kMicrosecond);

// The peer benchmarks' workload (bench/peers): N sprites each tweening position, scale and
// opacity forever in six half-second steps, through the frame loop (actions and draw list).
void BM_FrameWithTweeningSprites(benchmark::State& state) {
  engine::Services services;
  engine::Director director(services);
  engine::Scene* scene = engine::Scene::create();
  director.runWithScene(scene);
  engine::Texture texture;
  texture.name = "t.png";
  texture.size = {64, 64};
  const int n = static_cast<int>(state.range(0));
  using namespace engine::act;
  for (int i = 0; i < n; ++i) {
    engine::Sprite* s = engine::Sprite::createWithTexture(&texture);
    s->setPosition(float(i % 768), float(i % 1024));
    scene->addChild(s);
    s->runAction(repeatForever(sequence(moveBy(0.5f, {10, 0}), scaleTo(0.5f, 1.2f), fadeTo(0.5f, 128),
                                        moveBy(0.5f, {-10, 0}), scaleTo(0.5f, 1), fadeTo(0.5f, 255))));
  }
  director.mainLoop(1.0f / 60);
  for (auto _ : state) {
    director.mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(director.drawList().items().size());
  }
  state.counters["ns_per_node"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_FrameWithTweeningSprites)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Building and tearing down a screen of N animated sprites: starting and stopping each node's
// actions must cost the same whatever the number of nodes, or a big screen stalls as it leaves.
void BM_SceneOfAnimatedSpritesComesAndGoes(benchmark::State& state) {
  engine::Services services;
  engine::Director director(services);
  engine::Texture texture;
  texture.name = "t.png";
  texture.size = {64, 64};
  const int n = static_cast<int>(state.range(0));
  using namespace engine::act;
  for (auto _ : state) {
    engine::Scene* scene = engine::Scene::create();
    director.runWithScene(scene);
    for (int i = 0; i < n; ++i) {
      engine::Sprite* s = engine::Sprite::createWithTexture(&texture);
      scene->addChild(s);
      s->runAction(repeatForever(sequence(moveBy(0.5f, {10, 0}), moveBy(0.5f, {-10, 0}))));
      s->runAction(fadeTo(1, 128));
    }
    director.mainLoop(1.0f / 60);
    // The next screen replaces this one: every node's actions end with it.
    director.replaceScene(engine::Scene::create());
    director.mainLoop(1.0f / 60);
  }
  state.counters["ns_per_node"] =
      benchmark::Counter(double(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_SceneOfAnimatedSpritesComesAndGoes)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
