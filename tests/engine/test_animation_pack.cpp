// The generated asset pack against the readers: every skeleton loads, draws and plays each of
// its animations without a warning, and every particle file makes a working emitter.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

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

// What a pose shows: every bone's world transform and every slot's attachment.
struct PoseSample {
  std::vector<float> bones;
  std::vector<int> attachments;
};

PoseSample sample(const SkeletonNode& s) {
  PoseSample p;
  for (const SkeletonPose::World& w : s.pose()->world)
    for (float v : {w.a, w.b, w.c, w.d, w.x, w.y}) p.bones.push_back(v);
  for (const SkeletonPose::Slot& slot : s.pose()->slots) p.attachments.push_back(slot.attachment);
  return p;
}

bool differs(const PoseSample& a, const PoseSample& b) {
  if (a.attachments != b.attachments) return true;
  for (size_t i = 0; i < a.bones.size(); ++i)
    if (std::fabs(a.bones[i] - b.bones[i]) > 0.01f) return true;
  return false;
}

// The box around the attachments shown in skeleton space: the drawn ones, or (`touch`) the
// generator's invisible touch area alone.
Rect shownBox(const SkeletonNode& s, bool touch) {
  const SkeletonData& d = s.pose()->data();
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
  for (size_t i = 0; i < d.slots.size(); ++i) {
    const int a = s.pose()->slots[i].attachment;
    if (a < 0 || (d.slots[i].name == "touch_area") != touch) continue;
    const RegionAttachmentData& r = d.attachments[size_t(a)];
    const SkeletonPose::World& w = s.pose()->world[size_t(d.slots[i].bone)];
    const float hw = r.width * r.scaleX / 2, hh = r.height * r.scaleY / 2;
    const float c = std::cos(r.rotation * 3.14159265f / 180), sn = std::sin(r.rotation * 3.14159265f / 180);
    for (float cx : {-hw, hw})
      for (float cy : {-hh, hh}) {
        const Vec2 p = w.apply({r.x + cx * c - cy * sn, r.y + cx * sn + cy * c});
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x), y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

TEST(AnimationPack, SkeletonsAreBodyPartsOnBonesThatEveryAnimationMovesWithinTheirBox) {
  const auto skeletons = packFiles(".atlas");
  if (skeletons.empty()) GTEST_SKIP() << "no asset pack in " << testing_support::packDir();
  Harness h;
  h.run(Scene::create());
  for (const std::string& atlas : skeletons) {
    const std::string name = atlas.substr(0, atlas.size() - 6);
    SCOPED_TRACE(name);
    std::ifstream in(testing_support::packDir() + "/" + name + ".json");
    std::stringstream text;
    text << in.rdbuf();
    // The box the file gives for its setup pose: the manifest's box, which the screens' touches
    // were measured against (a close-up animation brings a box of its own as its touch area).
    const nlohmann::json header = nlohmann::json::parse(text.str())["skeleton"];
    float bx = header["x"], by = header["y"], bw = header["width"], bh = header["height"];
    SkeletonNode* s = SkeletonNode::create(name);
    ASSERT_TRUE(s->isLoaded());
    h.scene()->addChild(s);
    EXPECT_GT(s->pose()->data().bones.size(), 2u) << "a root and one bone is a picture, not a character";
    for (const AnimationData& a : s->pose()->data().animations) {
      SCOPED_TRACE(a.name);
      s->clearTracks();
      s->setToSetupPose();
      s->update(0);
      const PoseSample setup = sample(*s);
      s->setAnimation(0, a.name, true);
      bool moved = false, switched = false;
      float over = 0;
      Rect worst;
      PoseSample last = setup;
      for (int step = 0; step <= 24; ++step) {
        s->update(a.duration / 24 / s->getTimeScale());
        const PoseSample now = sample(*s);
        moved = moved || differs(now, last) || differs(now, setup);
        switched = switched || now.attachments != setup.attachments;
        last = now;
        const Rect box = shownBox(*s, false);
        if (s->pose()->data().findSlot("touch_area") >= 0) {
          const Rect touch = shownBox(*s, true);
          bx = touch.origin.x, by = touch.origin.y, bw = touch.size.width, bh = touch.size.height;
        }
        const float was = over;
        over = std::max({over, bx - box.origin.x, by - box.origin.y, box.origin.x + box.size.width - (bx + bw),
                         box.origin.y + box.size.height - (by + bh)});
        if (over > was) worst = box;
      }
      EXPECT_TRUE(moved) << "the animation neither moves a bone nor switches an attachment";
      // A leap or a raised arm may leave the box a little; a character drawn elsewhere may not.
      EXPECT_LE(over, 0.25f * std::max(bw, bh)) << "drawn " << over << " beyond the " << bw << " x " << bh
                                                << " box at (" << bx << ", " << by << "): from (" << worst.origin.x
                                                << ", " << worst.origin.y << "), " << worst.size.width << " x "
                                                << worst.size.height;
    }
    s->removeFromParent();
  }
}

TEST(AnimationPack, AnAnimationOnAHigherTrackReplacesTheOneBeneathCompletely) {
  // The screens start a character's next animation on a higher track (the bath's Stand and Cry
  // over Walk): nothing of the animation beneath, a raised arm or a closed eye, may show through.
  const auto skeletons = packFiles(".atlas");
  if (skeletons.empty()) GTEST_SKIP() << "no asset pack in " << testing_support::packDir();
  Harness h;
  h.run(Scene::create());
  for (const std::string& atlas : skeletons) {
    const std::string name = atlas.substr(0, atlas.size() - 6);
    SCOPED_TRACE(name);
    SkeletonNode* layered = SkeletonNode::create(name);
    SkeletonNode* alone = SkeletonNode::create(name);
    ASSERT_TRUE(layered->isLoaded() && alone->isLoaded());
    const auto& animations = layered->pose()->data().animations;
    for (size_t i = 0; i < animations.size(); ++i) {
      const AnimationData& below = animations[i];
      const AnimationData& above = animations[(i + 1) % animations.size()];
      SCOPED_TRACE(below.name + " under " + above.name);
      for (SkeletonNode* s : {layered, alone}) {
        s->clearTracks();
        s->setToSetupPose();
      }
      layered->setAnimation(0, below.name, true);
      layered->update(below.duration * 0.37f);
      layered->setAnimation(1, above.name, true);
      alone->setAnimation(0, above.name, true);
      for (SkeletonNode* s : {layered, alone}) s->update(above.duration * 0.21f);
      EXPECT_FALSE(differs(sample(*layered), sample(*alone)));
    }
  }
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
