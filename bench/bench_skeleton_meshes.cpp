// Frame cost of skeletons as artists rig them: 20 figures of 16 bones, each with four weighted
// meshes of 48 vertices (every vertex on two bones), two two-bone IK chains reaching for moving
// targets, and a deform on one mesh; through the director's frame loop (update and draw list),
// the update alone, and the software rasteriser's pixels of the whole frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <map>
#include <string>

#include "bench/memory_lookup.h"
#include "engine/backends/sdl/offscreen.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/nodes/skeleton.h"
#include "engine/services/log.h"
#include "engine/services/services.h"
#include "engine/services/texture_cache.h"

namespace {

using bench_support::MemoryLookup;

std::string num(float v) { return std::to_string(v); }

// A strip of 2 x 24 vertices along a limb, each weighted between the limb's bone and the next.
std::string meshStrip(int bone, int next) {
  std::string uvs, verts, tris;
  constexpr int kAlong = 24;
  for (int i = 0; i < kAlong; ++i)
    for (int side = 0; side < 2; ++side) {
      const float t = i / float(kAlong - 1);
      if (!uvs.empty()) uvs += ",", verts += ",";
      uvs += num(t) + "," + num(float(side));
      const float y = side ? 8.0f : -8.0f;
      verts += "2," + std::to_string(bone) + "," + num(t * 40) + "," + num(y) + "," + num(1 - t) + "," +
               std::to_string(next) + "," + num(t * 40 - 40) + "," + num(y) + "," + num(t);
    }
  for (int i = 0; i + 1 < kAlong; ++i) {
    const int a = 2 * i;
    if (!tris.empty()) tris += ",";
    tris += std::to_string(a) + "," + std::to_string(a + 1) + "," + std::to_string(a + 2) + "," +
            std::to_string(a + 1) + "," + std::to_string(a + 3) + "," + std::to_string(a + 2);
  }
  return R"({"type":"mesh","path":"skin","uvs":[)" + uvs + R"(],"triangles":[)" + tris + R"(],"vertices":[)" +
         verts + R"(],"width":40,"height":16})";
}

std::string riggedSkeleton() {
  // Bones: root; four limbs of three bones each (upper, lower, end); two IK targets; a spare.
  std::string bones = R"({"name":"root"})";
  auto bone = [&](const std::string& name, const std::string& parent, float x, float rot) {
    bones += R"(,{"name":")" + name + R"(","parent":")" + parent + R"(","x":)" + num(x) + R"(,"rotation":)" +
             num(rot) + R"(,"length":40})";
  };
  for (int l = 0; l < 4; ++l) {
    const std::string n = std::to_string(l);
    bone("up" + n, "root", 0, l * 90.0f);
    bone("lo" + n, "up" + n, 40, 20);
    bone("end" + n, "lo" + n, 40, 0);
  }
  bone("aim0", "root", 60, 10);
  bone("aim1", "root", -60, 170);
  bone("spare", "root", 0, 0);
  std::string slots, skin;
  for (int l = 0; l < 4; ++l) {
    const std::string n = std::to_string(l);
    if (l) slots += ",", skin += ",";
    slots += R"({"name":"s)" + n + R"(","bone":"up)" + n + R"(","attachment":"limb"})";
    // Bone indices: root 0, then up/lo/end of limb l at 1 + 3l, 2 + 3l, 3 + 3l.
    skin += R"("s)" + n + R"(":{"limb":)" + meshStrip(1 + 3 * l, 2 + 3 * l) + "}";
  }
  std::string deform;
  for (int i = 0; i < 96; ++i) deform += (i ? "," : "") + num(i % 2 ? 3.0f : 0.0f);
  return R"({"skeleton":{"spine":"4.2.0"},"bones":[)" + bones + R"(],"slots":[)" + slots +
         R"(],"ik":[{"name":"ik0","bones":["up0","lo0"],"target":"aim0"},)"
         R"({"name":"ik1","bones":["up2","lo2"],"target":"aim1","bendPositive":false}],)"
         R"("skins":[{"name":"default","attachments":{)" + skin + R"(}}],"animations":{"reach":{)"
         R"("bones":{"aim0":{"translate":[{"x":0,"y":0},{"time":0.5,"x":-20,"y":30},{"time":1,"x":0,"y":0}]},)"
         R"("aim1":{"translate":[{"x":0,"y":0},{"time":0.5,"x":20,"y":-30},{"time":1,"x":0,"y":0}]},)"
         R"("up1":{"rotate":[{"value":0},{"time":0.5,"value":40},{"time":1,"value":0}]},)"
         R"("up3":{"rotate":[{"value":0},{"time":0.5,"value":-40},{"time":1,"value":0}]}},)"
         R"("attachments":{"default":{"s1":{"limb":{"deform":[{"time":0},{"time":0.5,"vertices":[)" + deform +
         R"(]},{"time":1}]}}}}}}})";
}

constexpr const char* kAtlas = "rig.png\nsize: 64,64\nformat: RGBA8888\nskin\n  bounds: 0, 0, 64, 32\n";

struct World {
  MemoryLookup files;
  engine::TextureCache textures{files};
  engine::Services services;
  engine::Director* director = nullptr;
  engine::Scene* scene = nullptr;
  std::vector<engine::SkeletonNode*> nodes;

  World() {
    // The page image is missing on purpose; the checker stands in and its warning is not the subject.
    engine::setWarningSink([](const std::string&) {});
    files.files["rig.json"] = riggedSkeleton();
    files.files["rig.atlas"] = kAtlas;
    services.files = &files;
    services.textures = &textures;
    director = new engine::Director(services);
    scene = engine::Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < 20; ++i) {
      engine::SkeletonNode* s = engine::SkeletonNode::create("rig");
      s->setPosition(float(80 + (i % 5) * 150), float(120 + (i / 5) * 230));
      s->setTimeScale(0.6f + 0.04f * i);
      s->setAnimation(0, "reach", true);
      scene->addChild(s);
      nodes.push_back(s);
    }
    director->mainLoop(1.0f / 60);
  }
  ~World() {
    delete director;
    engine::setWarningSink(nullptr);
  }
};

void BM_FrameWith20MeshedSkeletonsWithIk(benchmark::State& state) {
  World w;
  if (!w.nodes[0]->isLoaded()) state.SkipWithError("the bench skeleton did not load");
  for (auto _ : state) {
    w.director->mainLoop(1.0f / 60);
    benchmark::DoNotOptimize(w.director->drawList().items().size());
  }
  size_t triangles = 0;
  for (const engine::DrawItem& item : w.director->drawList().items()) triangles += item.meshIndexCount / 3;
  state.counters["triangles"] = double(triangles);
}
BENCHMARK(BM_FrameWith20MeshedSkeletonsWithIk)->Unit(benchmark::kMicrosecond);

void BM_UpdateOf20MeshedSkeletonsWithIk(benchmark::State& state) {
  World w;
  for (auto _ : state)
    for (engine::SkeletonNode* s : w.nodes) s->update(1.0f / 60);
}
BENCHMARK(BM_UpdateOf20MeshedSkeletonsWithIk)->Unit(benchmark::kMicrosecond);

// The frame's pixels as the desktop window would get them, at the design size.
void BM_RasteriseFrameWith20MeshedSkeletons(benchmark::State& state) {
  World w;
  engine::OffscreenCanvas canvas(768, 1024);
  if (!canvas.valid()) state.SkipWithError("no offscreen canvas");
  for (auto _ : state) {
    w.director->mainLoop(1.0f / 60);
    canvas.draw(w.director->drawList(), {768, 1024});
  }
}
BENCHMARK(BM_RasteriseFrameWith20MeshedSkeletons)->Unit(benchmark::kMicrosecond);

}  // namespace
