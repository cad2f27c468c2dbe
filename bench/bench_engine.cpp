// Engine update cost per frame: N nodes, each running a repeat-forever sequence of a move, a
// scale and a fade, stepped by the director's frame loop (actions, timers, draw list).
#include <benchmark/benchmark.h>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/services/services.h"

namespace {

void BM_FrameWithAnimatedNodes(benchmark::State& state) {
  engine::Services services;
  engine::Director director(services);
  engine::Scene* scene = engine::Scene::create();
  director.runWithScene(scene);
  const int n = static_cast<int>(state.range(0));
  for (int i = 0; i < n; ++i) {
    engine::Node* node = engine::Node::create();
    node->setContentSize({40, 40});
    node->setPosition(float(i % 768), float(i % 1024));
    scene->addChild(node, i % 7);
    using namespace engine::act;
    node->runAction(repeatForever(sequence(moveBy(0.5f, {10, 0}), scaleTo(0.5f, 1.2f), fadeTo(0.5f, 128),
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
BENCHMARK(BM_FrameWithAnimatedNodes)->Arg(300)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
