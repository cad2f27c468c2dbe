// Frame cost of the animated content of the busiest screens: 20 skeletons playing two layered
// tracks, and 10 endless emitters of 300 particles each, through the director's frame loop
// (update and draw), plus the update alone of each.
#include <benchmark/benchmark.h>

#include <map>
#include <string>

#include "bench/memory_lookup.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/skeleton.h"
#include "engine/services/log.h"
#include "engine/services/services.h"
#include "engine/services/system_random.h"
#include "engine/services/texture_cache.h"

namespace {

using bench_support::MemoryLookup;

// A character of 16 bones in a chain of limbs, 16 slots, and two animations keying every bone
// with bezier rotations and translations and a few slots with colour and attachment keys: more
// than the game's skeletons carry, so the figure is an upper bound.
std::string benchSkeleton() {
  constexpr int kBones = 16;
  std::string bones = R"({"name":"b0"})", slots, skin, walk, wave;
  for (int i = 1; i < kBones; ++i) {
    const std::string parent = "b" + std::to_string(i < 4 ? 0 : i - 3);
    bones += R"(,{"name":"b)" + std::to_string(i) + R"(","parent":")" + parent +
             R"(","x":20,"y":5,"rotation":)" + std::to_string(i * 20) + R"(,"length":20})";
  }
  for (int i = 0; i < kBones; ++i) {
    const std::string n = std::to_string(i);
    if (i) slots += ",", skin += ",", walk += ",", wave += ",";
    slots += R"({"name":"s)" + n + R"(","bone":"b)" + n + R"(","attachment":"part"})";
    skin += R"("s)" + n + R"(":{"part":{"x":10,"width":24,"height":12},"alt":{"x":10,"width":20,"height":10}})";
    walk += R"("b)" + n + R"(":{"rotate":[{"angle":0,"curve":0.25,"c3":0.75},{"time":0.5,"angle":30,"curve":0.25,"c3":0.75},{"time":1,"angle":0}],)"
            R"("translate":[{"x":0,"y":0},{"time":0.5,"x":3,"y":2},{"time":1,"x":0,"y":0}]})";
    wave += R"("b)" + n + R"(":{"scale":[{"x":1,"y":1},{"time":0.7,"x":1.1,"y":0.9,"curve":"stepped"},{"time":1.4,"x":1,"y":1}]})";
  }
  return R"({"skeleton":{"spine":"3.8.99"},"bones":[)" + bones + R"(],"slots":[)" + slots +
         R"(],"skins":[{"name":"default","attachments":{)" + skin + R"(}}],"animations":{)"
         R"("walk":{"bones":{)" + walk + R"(}},"wave":{"bones":{)" + wave +
         R"(},"slots":{"s3":{"color":[{"color":"ffffffff"},{"time":1.4,"color":"ff8080ff"}],)"
         R"("attachment":[{"name":"part"},{"time":0.7,"name":"alt"}]}}}}})";
}

constexpr const char* kBenchAtlas =
    "bench.png\nsize: 256,256\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n"
    "part\n  rotate: false\n  xy: 0, 0\n  size: 24, 12\n  orig: 24, 12\n  offset: 0, 0\n  index: -1\n"
    "alt\n  rotate: true\n  xy: 30, 0\n  size: 20, 10\n  orig: 24, 12\n  offset: 2, 1\n  index: -1\n";

std::string benchPlist(int maxParticles, int emitterType) {
  std::string s = "<plist version=\"1.0\"><dict>";
  auto key = [&](const char* k, const std::string& v) {
    s += std::string("<key>") + k + "</key><real>" + v + "</real>";
  };
  key("maxParticles", std::to_string(maxParticles));
  key("duration", "-1");
  key("emitterType", std::to_string(emitterType));
  key("particleLifespan", "1");
  key("particleLifespanVariance", "0.2");
  key("angle", "90");
  key("angleVariance", "40");
  key("speed", "120");
  key("speedVariance", "30");
  key("gravityy", "-80");
  key("radialAcceleration", "10");
  key("tangentialAcceleration", "5");
  key("maxRadius", "120");
  key("minRadius", "10");
  key("rotatePerSecond", "90");
  key("startParticleSize", "12");
  key("finishParticleSize", "4");
  key("rotationEnd", "180");
  key("startColorAlpha", "1");
  key("finishColorAlpha", "0");
  key("sourcePositionVariancex", "30");
  return s + "<key>textureFileName</key><string>spark.png</string></dict></plist>";
}

struct World {
  MemoryLookup files;
  engine::TextureCache textures{files};
  engine::SeededRandom random{1};
  engine::Services services;
  engine::Director* director = nullptr;
  engine::Scene* scene = nullptr;

  World() {
    // The page images are missing on purpose; their one placeholder warning is not the subject.
    engine::setWarningSink([](const std::string&) {});
    files.files["bench.json"] = benchSkeleton();
    files.files["bench.atlas"] = kBenchAtlas;
    files.files["gravity.plist"] = benchPlist(300, 0);
    files.files["radial.plist"] = benchPlist(300, 1);
    services.files = &files;
    services.textures = &textures;
    services.random = &random;
    director = new engine::Director(services);
    scene = engine::Scene::create();
    director->runWithScene(scene);
  }
  ~World() {
    delete director;
    engine::setWarningSink(nullptr);
  }
};

void addSkeletons(World& w, int n, std::vector<engine::SkeletonNode*>* out = nullptr) {
  for (int i = 0; i < n; ++i) {
    engine::SkeletonNode* s = engine::SkeletonNode::create("bench");
    s->setPosition(float(40 + i * 35), float(100 + (i % 5) * 180));
    s->setTimeScale(0.5f + 0.05f * i);
    s->setAnimation(0, "walk", true);
    s->setAnimation(1, "wave", true);
    w.scene->addChild(s);
    if (out) out->push_back(s);
  }
}

void addEmitters(World& w, int n, std::vector<engine::ParticleSystem*>* out = nullptr) {
  for (int i = 0; i < n; ++i) {
    engine::ParticleSystem* p = engine::ParticleSystem::create(i % 2 ? "radial.plist" : "gravity.plist");
    p->setPosition(float(70 * i + 40), 500);
    w.scene->addChild(p);
    if (out) out->push_back(p);
  }
  // Two seconds in, every emitter is full and losing as many particles as it makes.
  for (int f = 0; f < 120; ++f) w.director->mainLoop(1.0f / 60);
}

void BM_FrameWith20Skeletons(benchmark::State& state) {
  World w;
  addSkeletons(w, 20);
  w.director->mainLoop(1.0f / 60);
  for (auto _ : state) {
    w.director->mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(w.director->drawList().items().size());
  }
  state.counters["quads"] = double(w.director->drawList().items().size());
}
BENCHMARK(BM_FrameWith20Skeletons)->Unit(benchmark::kMicrosecond);

void BM_UpdateOf20Skeletons(benchmark::State& state) {
  World w;
  std::vector<engine::SkeletonNode*> nodes;
  addSkeletons(w, 20, &nodes);
  for (auto _ : state)
    for (engine::SkeletonNode* s : nodes) s->update(1.0f / 60);
}
BENCHMARK(BM_UpdateOf20Skeletons)->Unit(benchmark::kMicrosecond);

void BM_FrameWith10Emitters(benchmark::State& state) {
  World w;
  addEmitters(w, 10);
  for (auto _ : state) {
    w.director->mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(w.director->drawList().items().size());
  }
  state.counters["particles"] = double(w.director->drawList().items().size());
}
BENCHMARK(BM_FrameWith10Emitters)->Unit(benchmark::kMicrosecond);

void BM_UpdateOf10Emitters(benchmark::State& state) {
  World w;
  std::vector<engine::ParticleSystem*> nodes;
  addEmitters(w, 10, &nodes);
  for (auto _ : state)
    for (engine::ParticleSystem* p : nodes) p->update(1.0f / 60);
}
BENCHMARK(BM_UpdateOf10Emitters)->Unit(benchmark::kMicrosecond);

void BM_CreateSkeletonFromSharedFiles(benchmark::State& state) {
  World w;
  engine::SkeletonNode* keep = engine::SkeletonNode::create("bench");
  keep->retain();  // holds the shared data, as the other skeletons of a screen do
  for (auto _ : state) {
    engine::SkeletonNode* s = engine::SkeletonNode::create("bench");
    benchmark::DoNotOptimize(s);
    engine::ReleasePool::current().drain();
  }
  keep->release();
}
BENCHMARK(BM_CreateSkeletonFromSharedFiles)->Unit(benchmark::kMicrosecond);

}  // namespace
