// Skeleton nodes: the pose at set times, queueing with delays, clearing and setup poses, skins,
// time scale, track layering, the bounding box and the quads drawn, and what a damaged or
// missing file leaves behind.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>

#include "engine/core/scene.h"
#include "engine/nodes/skeleton.h"
#include "tests/engine/nodes_fixture.h"

using namespace engine;
using nodes_test::NodesTest;

namespace {

// Two bones, two slots and three animations:
//   wave (1 s)  the arm turns from 90 to 180 degrees, linearly;
//   walk (2 s)  the root moves from x 0 to x 100, linearly;
//   grab (1 s)  the hand becomes a fist at 0.5 s and fades out; the arm is held at 0 from 0.25 s.
constexpr const char* kHeroJson = R"({
  "skeleton": {"spine": "3.8.99", "width": 75, "height": 100},
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 50, "y": 20, "rotation": 90, "length": 40}
  ],
  "slots": [
    {"name": "body", "bone": "root", "attachment": "body"},
    {"name": "hand", "bone": "arm", "attachment": "hand"}
  ],
  "skins": [
    {"name": "default", "attachments": {
      "body": {"body": {"y": 50, "width": 40, "height": 100}},
      "hand": {"hand": {"x": 30, "width": 20, "height": 10},
               "fist": {"x": 30, "width": 10, "height": 10}}}},
    {"name": "red", "attachments": {
      "body": {"body": {"path": "body_red", "y": 50, "width": 60, "height": 100}}}}
  ],
  "animations": {
    "wave": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "walk": {"bones": {"root": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 2, "x": 100, "y": 0}]}}},
    "grab": {
      "bones": {"arm": {"rotate": [{"time": 0.25, "angle": -90}]}},
      "slots": {"hand": {
        "attachment": [{"time": 0.5, "name": "fist"}],
        "color": [{"time": 0, "color": "ffffffff"}, {"time": 1, "color": "ffffff00"}]}}}
  }
})";

constexpr const char* kHeroAtlas = R"(
hero.png
size: 128,128
format: RGBA8888
filter: Linear,Linear
repeat: none
body
  rotate: false
  xy: 0, 0
  size: 40, 100
  orig: 40, 100
  offset: 0, 0
  index: -1
hand
  rotate: true
  xy: 50, 0
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
fist
  rotate: false
  xy: 80, 0
  size: 8, 8
  orig: 10, 10
  offset: 1, 1
  index: -1
body_red
  rotate: false
  xy: 0, 0
  size: 60, 100
  orig: 60, 100
  offset: 0, 0
  index: -1
)";

class SkeletonTest : public NodesTest {
 protected:
  SkeletonTest() {
    write("hero.json", kHeroJson);
    write("hero.atlas", kHeroAtlas);
    image("hero.png", 128, 128);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(assets / name, std::ios::binary) << text;
  }
  SkeletonNode* hero() {
    SkeletonNode* s = SkeletonNode::create("hero");
    EXPECT_TRUE(s->isLoaded());
    return s;
  }
  // Steps the node by hand in frames of 1/60 s, as the scheduler would.
  static void run(SkeletonNode* s, double seconds) {
    for (int i = 0, n = static_cast<int>(std::lround(seconds * 60)); i < n; ++i) s->update(1.0f / 60);
  }
  static float armRotation(SkeletonNode* s) { return s->bone("arm")->rotation; }
  static float rootX(SkeletonNode* s) { return s->bone("root")->x; }
};

TEST_F(SkeletonTest, PoseFollowsTheAnimationAtSetTimes) {
  struct Case {
    const char* animation;
    bool loop;
    double at;
    float arm, rootX;
  } cases[] = {
      {"wave", false, 0.0, 90, 0},   {"wave", false, 0.5, 135, 0},  {"wave", false, 1.0, 180, 0},
      {"wave", false, 3.0, 180, 0},  // a finished entry holds its last pose
      {"wave", true, 1.25, 112.5f, 0},  // a looping one starts again
      {"walk", false, 0.5, 90, 25},  {"walk", true, 2.5, 90, 25},    {"walk", false, 2.5, 90, 100},
  };
  for (const Case& c : cases) {
    SkeletonNode* s = hero();
    s->setAnimation(0, c.animation, c.loop);
    s->update(0);  // a zero step poses without moving time
    run(s, c.at);
    SCOPED_TRACE(std::string(c.animation) + (c.loop ? " looping" : " once") + " at " + std::to_string(c.at));
    EXPECT_NEAR(armRotation(s), c.arm, 0.05f);
    EXPECT_NEAR(rootX(s), c.rootX, 0.05f);
  }
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(SkeletonTest, WorldTransformsChainThroughParents) {
  SkeletonNode* s = hero();
  s->setAnimation(0, "wave", false);
  run(s, 0.5);
  // The arm sits at (50, 20) turned 135 degrees; a point 30 along it lies up and to the left.
  const SkeletonPose& pose = *s->pose();
  const Vec2 hand = pose.world[1].apply({30, 0});
  EXPECT_NEAR(hand.x, 50 - 30 * std::sqrt(0.5f), 1e-3);
  EXPECT_NEAR(hand.y, 20 + 30 * std::sqrt(0.5f), 1e-3);
  EXPECT_NEAR(s->boneWorldPosition("arm").x, 50, 1e-4);

  s->setAnimation(0, "walk", false);
  run(s, 1);
  EXPECT_NEAR(s->boneWorldPosition("arm").x, 100, 1e-3);  // the child moves with its parent
}

TEST_F(SkeletonTest, BoundingBoxCoversTheAttachmentsOfTheCurrentPoseInParentSpace) {
  SkeletonNode* s = hero();
  // Setup pose: the body spans x -20..20, y 0..100; the hand, turned upright on the arm,
  // spans x 45..55, y 40..60.
  Rect box = s->getBoundingBox();
  EXPECT_NEAR(box.minX(), -20, 1e-3);
  EXPECT_NEAR(box.maxX(), 55, 1e-3);
  EXPECT_NEAR(box.minY(), 0, 1e-3);
  EXPECT_NEAR(box.maxY(), 100, 1e-3);

  s->setPosition(300, 200);
  s->setScale(2);
  box = s->getBoundingBox();
  EXPECT_NEAR(box.minX(), 260, 1e-3);
  EXPECT_NEAR(box.maxX(), 410, 1e-3);
  EXPECT_NEAR(box.minY(), 200, 1e-3);
  EXPECT_NEAR(box.maxY(), 400, 1e-3);

  // The box follows the pose: walking 1 s moves the skeleton 50 (100 at scale 2).
  s->setAnimation(0, "walk", false);
  run(s, 1);
  EXPECT_NEAR(s->getBoundingBox().minX(), 360, 1e-2);

  // And the skin: the red body is 60 wide.
  s->setToSetupPose();
  s->setSkin("red");
  EXPECT_NEAR(s->getBoundingBox().minX(), 240, 1e-3);
}

TEST_F(SkeletonTest, DrawsOneQuadPerAttachmentWithTheAtlasRegion) {
  SkeletonNode* s = hero();
  s->setName("hero");
  s->setPosition(100, 100);
  s->setOpacity(254);
  s->setColor({255, 128, 0});
  scene->addChild(s);
  runner.frames(1);
  const auto items = director.drawList().byNodeName("hero");
  ASSERT_EQ(items.size(), 2u);
  const DrawItem& body = *items[0];
  const DrawItem& hand = *items[1];  // slots draw in their order
  ASSERT_NE(body.texture, nullptr);
  EXPECT_EQ(body.texture->name, "hero.png");
  EXPECT_FALSE(body.texture->placeholder);
  EXPECT_NEAR(body.verts[0].x, 80, 1e-3);
  EXPECT_NEAR(body.verts[0].y, 100, 1e-3);
  EXPECT_NEAR(body.verts[2].x, 120, 1e-3);
  EXPECT_NEAR(body.verts[2].y, 200, 1e-3);
  // Top-left of the picture is the top-left of the region (v grows downward).
  EXPECT_NEAR(body.uvs[3].x, 0, 1e-6);
  EXPECT_NEAR(body.uvs[3].y, 0, 1e-6);
  EXPECT_NEAR(body.uvs[1].x, 40 / 128.0f, 1e-6);
  EXPECT_NEAR(body.uvs[1].y, 100 / 128.0f, 1e-6);
  EXPECT_EQ(body.color, (Color4B{255, 128, 0, 254}));
  EXPECT_EQ(body.blend, BlendFunc::alphaNonPremultiplied());

  // The hand region is stored turned a quarter counter-clockwise in a 10 x 20 footprint at
  // (50, 0): the picture's top-left corner lies at the footprint's bottom-left.
  EXPECT_NEAR(hand.uvs[3].x, 50 / 128.0f, 1e-6);
  EXPECT_NEAR(hand.uvs[3].y, 20 / 128.0f, 1e-6);
  EXPECT_NEAR(hand.uvs[1].x, 60 / 128.0f, 1e-6);
  EXPECT_NEAR(hand.uvs[1].y, 0, 1e-6);
  // Its quad is upright on the arm: 10 wide, 20 high, centred at (150, 150).
  float x0 = 1e9f, x1 = -1e9f, y0 = 1e9f, y1 = -1e9f;
  for (const Vec2& v : hand.verts) {
    x0 = std::min(x0, v.x), x1 = std::max(x1, v.x), y0 = std::min(y0, v.y), y1 = std::max(y1, v.y);
  }
  EXPECT_NEAR(x0, 145, 1e-3);
  EXPECT_NEAR(x1, 155, 1e-3);
  EXPECT_NEAR(y0, 140, 1e-3);
  EXPECT_NEAR(y1, 160, 1e-3);
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(SkeletonTest, SlotTimelinesSwapAttachmentsAndFade) {
  SkeletonNode* s = hero();
  s->setName("hero");
  scene->addChild(s);
  s->setAnimation(0, "grab", false);
  runner.advance(0.25);
  EXPECT_EQ(s->slotAttachment("hand"), "hand");
  EXPECT_NEAR(s->slotColor("hand").a, 0.75f, 0.02f);
  runner.advance(0.5);
  EXPECT_EQ(s->slotAttachment("hand"), "fist");
  // The fist region had a pixel trimmed on each side: its quad is 8 of the 10 units.
  const auto items = director.drawList().byNodeName("hero");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_NEAR(std::fabs(items[1]->verts[2].y - items[1]->verts[0].y), 8, 1e-3);
  EXPECT_NEAR(items[1]->color.a, 255 * 0.25, 5);
  runner.advance(0.5);
  // Fully faded slots draw nothing but still count for hit tests: grab holds the arm level,
  // so the 8-unit fist spans x 76..84.
  EXPECT_EQ(director.drawList().byNodeName("hero").size(), 1u);
  EXPECT_NEAR(s->getBoundingBox().maxX(), 84, 1e-3);
}

TEST_F(SkeletonTest, AddAnimationQueuesByTheDelayRules) {
  struct Case {
    const char* what;
    const char* first;  // on track 0 before queueing; null for an empty track
    bool firstLoops;
    double playedBefore;  // seconds of `first` before add-animation
    float delay;
    double startsAt;  // seconds after add-animation at which "walk" takes over
  } cases[] = {
      {"after a one-off entry ends", "wave", false, 0.0, 0, 1.0},
      {"a one-off entry half played", "wave", false, 0.5, 0, 0.5},
      {"at the next loop completion", "wave", true, 1.5, 0, 0.5},
      {"a positive delay counts from the entry's start", "wave", false, 0.0, 0.25, 0.25},
      {"a negative delay comes before the end", "wave", false, 0.0, -0.25, 0.75},
      {"an empty track starts after the delay", nullptr, false, 0.0, 0.5, 0.5},
      {"an empty track with no delay starts at once", nullptr, false, 0.0, 0, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SkeletonNode* s = hero();
    if (c.first) s->setAnimation(0, c.first, c.firstLoops);
    run(s, c.playedBefore);
    ASSERT_TRUE(s->addAnimation(0, "walk", false, c.delay));
    if (c.startsAt > 0) {
      run(s, c.startsAt - 1.0 / 60);
      EXPECT_EQ(s->currentAnimation(0), c.first ? c.first : "walk");
      EXPECT_NEAR(rootX(s), 0, 1e-4) << "walk has not moved the root yet";
      run(s, 2.0 / 60);
    } else {
      run(s, 1.0 / 60);
    }
    EXPECT_EQ(s->currentAnimation(0), "walk");
    EXPECT_EQ(s->queuedCount(0), 0u);
    // Walk moves 50 units a second from the moment it takes over.
    EXPECT_NEAR(rootX(s), 50.0 / 60, 1.0) << "walk has just begun";
  }
}

TEST_F(SkeletonTest, QueuedEntriesFollowEachOtherAndSetAnimationDropsTheQueue) {
  SkeletonNode* s = hero();
  s->setAnimation(0, "wave", false);
  s->addAnimation(0, "grab", false, 0);
  s->addAnimation(0, "walk", true, 0);
  EXPECT_EQ(s->queuedCount(0), 2u);
  run(s, 1.5);
  EXPECT_EQ(s->currentAnimation(0), "grab");
  run(s, 1.0);
  EXPECT_EQ(s->currentAnimation(0), "walk");
  EXPECT_NEAR(rootX(s), 25, 0.1);  // half a second into walk: the time carries over exactly

  s->addAnimation(0, "wave", false, 0);
  s->setAnimation(0, "grab", false);
  EXPECT_EQ(s->queuedCount(0), 0u);
  run(s, 5);
  EXPECT_EQ(s->currentAnimation(0), "grab");
}

TEST_F(SkeletonTest, ClearTracksKeepsThePoseUntilASetupPoseIsAsked) {
  SkeletonNode* s = hero();
  s->setAnimation(0, "wave", true);
  s->setAnimation(1, "grab", true);
  run(s, 0.75);
  const float turned = armRotation(s);
  EXPECT_NEAR(turned, 0, 0.05f);  // track 1 holds the arm at 0 from 0.25 s
  EXPECT_EQ(s->slotAttachment("hand"), "fist");

  s->clearTracks();
  run(s, 0.5);
  EXPECT_EQ(s->currentAnimation(0), "");
  EXPECT_EQ(s->currentAnimation(1), "");
  EXPECT_FLOAT_EQ(armRotation(s), turned);
  EXPECT_EQ(s->slotAttachment("hand"), "fist");

  s->setSlotsToSetupPose();
  EXPECT_EQ(s->slotAttachment("hand"), "hand");
  EXPECT_FLOAT_EQ(s->slotColor("hand").a, 1);
  EXPECT_FLOAT_EQ(armRotation(s), turned);  // bones untouched

  s->setAnimation(0, "walk", false);
  run(s, 1);
  s->setSlotsToSetupPose();
  s->setAnimation(1, "grab", false);
  run(s, 0.75);
  s->clearTrack(0);
  s->setBonesToSetupPose();
  EXPECT_FLOAT_EQ(rootX(s), 0);
  EXPECT_FLOAT_EQ(armRotation(s), 90);
  EXPECT_EQ(s->slotAttachment("hand"), "fist");  // slots untouched
  EXPECT_EQ(s->currentAnimation(1), "grab");

  s->setToSetupPose();
  EXPECT_EQ(s->slotAttachment("hand"), "hand");
  EXPECT_NEAR(s->getBoundingBox().maxX(), 55, 1e-3);
}

TEST_F(SkeletonTest, LaterTracksOverrideOnlyWhatTheyKey) {
  SkeletonNode* s = hero();
  s->setAnimation(0, "wave", false);
  s->setAnimation(1, "grab", false);
  run(s, 0.2);
  // Before grab's first arm key (0.25 s) track 1 leaves the arm to track 0.
  EXPECT_NEAR(armRotation(s), 90 + 90 * 0.2f, 0.05f);
  run(s, 0.1);
  EXPECT_NEAR(armRotation(s), 0, 1e-4);
  // Walk on a third track moves the root while the others go on.
  s->setAnimation(2, "walk", false);
  run(s, 1);
  EXPECT_NEAR(rootX(s), 50, 0.05);
  EXPECT_NEAR(armRotation(s), 0, 1e-4);
}

TEST_F(SkeletonTest, SkinsSwapAttachmentsAndFallBackToTheDefaultSkin) {
  SkeletonNode* s = hero();
  s->setName("hero");
  scene->addChild(s);
  EXPECT_TRUE(s->setSkin("red"));
  runner.frames(1);
  auto items = director.drawList().byNodeName("hero");
  ASSERT_EQ(items.size(), 2u);
  EXPECT_NEAR(items[0]->verts[1].x - items[0]->verts[0].x, 60, 1e-3);  // body_red
  EXPECT_NEAR(items[0]->uvs[1].x, 60 / 128.0f, 1e-6);
  EXPECT_EQ(s->slotAttachment("hand"), "hand");  // red has no hand: the default one shows

  EXPECT_TRUE(s->setSkin("default"));
  runner.frames(1);
  items = director.drawList().byNodeName("hero");
  EXPECT_NEAR(items[0]->verts[1].x - items[0]->verts[0].x, 40, 1e-3);
  EXPECT_TRUE(warnings.empty()) << warnings.front();

  EXPECT_FALSE(s->setSkin("blue"));
  EXPECT_FALSE(s->setSkin("blue"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("'blue'"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("hero.json"), std::string::npos) << warnings[0];
  EXPECT_NEAR(director.drawList().byNodeName("hero")[0]->verts[1].x -
                  director.drawList().byNodeName("hero")[0]->verts[0].x,
              40, 1e-3);
}

TEST_F(SkeletonTest, TimeScaleSpeedsEveryTrack) {
  struct Case {
    float scale;
    float arm;
  } cases[] = {{0.5f, 135}, {0.1f, 99}, {2, 180}, {0, 90}};
  for (const Case& c : cases) {
    SkeletonNode* s = hero();
    s->setTimeScale(c.scale);
    EXPECT_FLOAT_EQ(s->getTimeScale(), c.scale);
    s->setAnimation(0, "wave", false);
    s->setAnimation(1, "walk", false);
    run(s, 1);
    EXPECT_NEAR(armRotation(s), c.arm, 0.05f) << "time scale " << c.scale;
    EXPECT_NEAR(rootX(s), std::min(50 * c.scale, 100.0f), 0.05f) << "time scale " << c.scale;
  }
  SkeletonNode* s = hero();
  s->setTimeScale(0.3f);
  s->setTimeScale(-1);
  s->setTimeScale(NAN);
  EXPECT_FLOAT_EQ(s->getTimeScale(), 0.3f);
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(SkeletonTest, UnknownAnimationsAndTracksLeaveTheTrackAndWarnOnce) {
  SkeletonNode* s = hero();
  s->setAnimation(0, "wave", true);
  EXPECT_FALSE(s->setAnimation(0, "Dance", true));
  EXPECT_FALSE(s->addAnimation(0, "Dance", true, 0));
  EXPECT_FALSE(s->setAnimation(-1, "walk", true));
  EXPECT_FALSE(s->addAnimation(99, "walk", true, 0));
  EXPECT_EQ(s->currentAnimation(0), "wave");
  EXPECT_EQ(s->queuedCount(0), 0u);
  ASSERT_EQ(warnings.size(), 3u);  // one for the name, one per bad track
  EXPECT_NE(warnings[0].find("'Dance'"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[0].find("hero.json"), std::string::npos) << warnings[0];
  run(s, 0.5);
  EXPECT_NEAR(armRotation(s), 135, 0.05f);
  // Another node of the same file (a screen visited again) asking the same says nothing more.
  SkeletonNode* again = hero();
  EXPECT_FALSE(again->setAnimation(2, "Dance", true));
  EXPECT_FALSE(again->setAnimation(-1, "walk", true));
  EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(SkeletonTest, PlaysWhileRunningAndStopsWhenPausedOrRemoved) {
  SkeletonNode* s = hero();
  s->retain();  // frames run before the scene holds it
  s->setAnimation(0, "walk", true);
  runner.advance(0.5);
  EXPECT_FLOAT_EQ(rootX(s), 0) << "not in a running scene yet";

  scene->addChild(s);
  runner.advance(0.5);
  EXPECT_NEAR(rootX(s), 25, 0.1);
  director.pause();
  runner.advance(1);
  EXPECT_NEAR(rootX(s), 25, 0.1);
  director.resume();
  runner.advance(0.5);
  EXPECT_NEAR(rootX(s), 50, 0.1);

  // Hidden skeletons go on moving, so they are in step when shown.
  s->setVisible(false);
  runner.advance(0.5);
  EXPECT_NEAR(rootX(s), 75, 0.1);

  s->removeFromParent(false);
  runner.advance(0.5);
  EXPECT_NEAR(rootX(s), 75, 0.1);
  scene->addChild(s);  // back in the tree, it picks up where it was
  runner.advance(0.5);
  EXPECT_NEAR(rootX(s), 0, 0.1);  // 2 s: the loop starts again
  s->release();
}

TEST_F(SkeletonTest, ChildrenAreDrawnInSkeletonCoordinates) {
  SkeletonNode* s = hero();
  s->setPosition(100, 0);
  s->setScale(2);
  Node* child = Node::create();
  child->setPosition(10, 5);
  s->addChild(child);
  scene->addChild(s);
  EXPECT_EQ(child->convertToWorldSpace({0, 0}), Vec2(120, 10));
}

TEST_F(SkeletonTest, SharedFilesAreReadOnceAndStayIndependent) {
  SkeletonNode* a = hero();
  SkeletonNode* b = hero();
  EXPECT_EQ(&a->pose()->data(), &b->pose()->data());
  a->setAnimation(0, "walk", false);
  run(a, 1);
  run(b, 1);
  EXPECT_NEAR(rootX(a), 50, 0.05);
  EXPECT_FLOAT_EQ(rootX(b), 0);

  // A changed file under the same name is read afresh.
  write("hero.json", std::string(kHeroJson).replace(std::string(kHeroJson).find("\"x\": 50"), 7, "\"x\": 70"));
  SkeletonNode* c = hero();
  EXPECT_NE(&a->pose()->data(), &c->pose()->data());
  EXPECT_FLOAT_EQ(c->bone("arm")->x, 70);
}

TEST_F(SkeletonTest, LoaderScaleMultipliesLengthsButNotTheNodeScale) {
  SkeletonNode* s = SkeletonNode::create("hero.json", "hero.atlas", 0.5f);
  ASSERT_TRUE(s->isLoaded());
  EXPECT_FLOAT_EQ(s->getScale(), 1);
  EXPECT_NEAR(s->getBoundingBox().maxX(), 27.5f, 1e-3);
  s->setAnimation(0, "walk", false);
  run(s, 2);
  EXPECT_NEAR(rootX(s), 50, 0.05);
}

TEST_F(SkeletonTest, DamagedOrMissingFilesGiveOneWarningAndATouchablePlaceholder) {
  struct Case {
    const char* what;
    const char* json;   // null: no file
    const char* atlas;  // null: no file
    const char* named;  // the file the warning must name
    float side;         // the placeholder's size: the atlas page's when it reads, else the default
  } cases[] = {
      {"missing json", nullptr, kHeroAtlas, "broken.json", 128},
      {"missing atlas", kHeroJson, nullptr, "broken.atlas", SkeletonNode::kPlaceholderSize},
      {"truncated json", "{\"bones\": [{\"name\": \"root\"}", kHeroAtlas, "broken.json", 128},
      {"json of the wrong shape", "[]", kHeroAtlas, "broken.json", 128},
      {"a bone before its parent", R"({"bones":[{"name":"a","parent":"b"},{"name":"b"}]})", kHeroAtlas,
       "broken.json", 128},
      {"damaged atlas", kHeroJson, "hero.png\nsize: 1\n", "broken.atlas", SkeletonNode::kPlaceholderSize},
      {"empty atlas", kHeroJson, "", "broken.atlas", SkeletonNode::kPlaceholderSize},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(assets / "broken.json");
    std::filesystem::remove(assets / "broken.atlas");
    if (c.json) write("broken.json", c.json);
    if (c.atlas) write("broken.atlas", c.atlas);
    warnings.clear();
    SkeletonNode* s = SkeletonNode::create("broken");
    ASSERT_NE(s, nullptr);
    EXPECT_FALSE(s->isLoaded());
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find(c.named), std::string::npos) << warnings[0];

    s->setPosition(40, 60);
    s->setName("broken");
    scene->addChild(s);
    // Everything a screen does to it is quietly ignored.
    EXPECT_FALSE(s->setAnimation(0, "walk", true));
    EXPECT_FALSE(s->addAnimation(1, "walk", true, 0));
    EXPECT_FALSE(s->setSkin("red"));
    s->clearTracks();
    s->setToSetupPose();
    s->setSlotsToSetupPose();
    s->setTimeScale(0.5f);
    runner.advance(0.1);
    EXPECT_EQ(warnings.size(), 1u);
    // A box standing on the node's origin, drawn as the placeholder, so it can be found and touched.
    const Rect box = s->getBoundingBox();
    EXPECT_EQ(box.origin, Vec2(40 - c.side / 2, 60));
    EXPECT_EQ(box.size, Size(c.side, c.side));
    const auto items = director.drawList().byNodeName("broken");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_TRUE(items[0]->texture && items[0]->texture->placeholder);
    EXPECT_NEAR(items[0]->verts[2].x - items[0]->verts[0].x, c.side, 1e-3);
    s->removeFromParent();

    // The same broken files made again (a screen visited twice) say nothing more.
    SkeletonNode* again = SkeletonNode::create("broken");
    EXPECT_FALSE(again->isLoaded());
    EXPECT_EQ(warnings.size(), 1u);
    EXPECT_EQ(again->getBoundingBox().size, Size(c.side, c.side));
  }
}

TEST_F(SkeletonTest, MissingRegionsAndPageImagesStillPlay) {
  // The atlas lacks the fist and the page image is missing: one warning each, the skeleton
  // plays, the hand is not drawn as a fist and the rest draws with the placeholder.
  std::string atlas = kHeroAtlas;
  atlas.replace(atlas.find("fist"), 4, "palm");
  write("nofist.atlas", atlas);
  write("nofist.json", kHeroJson);
  std::filesystem::remove(assets / "hero.png");
  SkeletonNode* s = SkeletonNode::create("nofist");
  ASSERT_TRUE(s->isLoaded());
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[0].find("'fist'"), std::string::npos) << warnings[0];
  EXPECT_NE(warnings[1].find("hero.png"), std::string::npos) << warnings[1];
  s->setName("nofist");
  scene->addChild(s);
  s->setAnimation(0, "grab", false);
  runner.advance(0.6);
  EXPECT_EQ(s->slotAttachment("hand"), "fist");
  const auto items = director.drawList().byNodeName("nofist");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0]->texture->placeholder);
  EXPECT_EQ(warnings.size(), 2u);  // the page image is reported once, not every frame
}

}  // namespace
