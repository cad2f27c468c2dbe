// The generated asset pack against the readers: every skeleton loads, draws and plays each of
// its animations without a warning, and every particle file makes a working emitter.
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/nodes/particle_system.h"
#include "engine/nodes/skeleton.h"
#include "tests/support/harness.h"

using namespace engine;
using testing_support::Harness;

namespace {

std::vector<std::string> packFiles(const std::string& extension) {
  std::vector<std::string> names;
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(testing_support::packDir(), ec))
    if (entry.path().extension() == extension) names.push_back(entry.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(AnimationPack, EverySkeletonLoadsAndPlaysItsAnimationsCleanly) {
  const auto skeletons = packFiles(".json");
  if (skeletons.empty()) GTEST_SKIP() << "no asset pack in " << testing_support::packDir();
  Harness h;
  h.run(Scene::create());
  int played = 0;
  for (const std::string& json : skeletons) {
    const std::string name = json.substr(0, json.size() - 5);
    if (!std::filesystem::exists(testing_support::packDir() + "/" + name + ".atlas")) continue;
    SCOPED_TRACE(name);
    h.warnings().clear();
    SkeletonNode* s = SkeletonNode::create(name);
    ASSERT_TRUE(s->isLoaded());
    s->setName("pack_skeleton");
    h.scene()->addChild(s);
    for (const AnimationData& a : s->pose()->data().animations) {
      s->clearTracks();
      s->setToSetupPose();
      s->setAnimation(0, a.name, true);
      h.advance(0.5);
      ++played;
    }
    EXPECT_FALSE(h.drawList().byNodeName("pack_skeleton").empty());
    const Rect box = s->getBoundingBox();
    EXPECT_GT(box.size.width * box.size.height, 0);
    EXPECT_TRUE(h.warnings().empty()) << h.warnings().front();
    s->removeFromParent();
  }
  EXPECT_GT(played, 0);
}

TEST(AnimationPack, EveryParticleFileMakesAnEmitter) {
  const auto plists = packFiles(".plist");
  if (plists.empty()) GTEST_SKIP() << "no asset pack in " << testing_support::packDir();
  Harness h;
  h.run(Scene::create());
  for (const std::string& plist : plists) {
    SCOPED_TRACE(plist);
    h.warnings().clear();
    ParticleSystem* p = ParticleSystem::create(plist);
    ASSERT_TRUE(p->isLoaded());
    p->setName("pack_particles");
    h.scene()->addChild(p);
    // Slow emitters (8 particles over 3 s) need a while for their first particle.
    h.advance(1.0);
    EXPECT_GT(p->particleCount(), 0u) << p->emissionRate() << " a second";
    EXPECT_FALSE(h.drawList().byNodeName("pack_particles").empty());
    EXPECT_TRUE(h.warnings().empty()) << h.warnings().front();
    p->removeFromParent();
  }
}

}  // namespace
