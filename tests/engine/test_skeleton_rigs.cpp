// Skeletons as artists export them: versions and durations, weighted and linked meshes with
// deforms, IK and transform constraints, inherit modes, draw order and sequences, posed at set
// times from small hand-written files.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "engine/formats/skeleton_json.h"
#include "engine/nodes/skeleton_state.h"

using namespace engine;

namespace {

std::shared_ptr<const SkeletonData> read(const std::string& text) {
  SkeletonReadResult r = readSkeletonJson(text);
  EXPECT_TRUE(r.data) << r.error;
  if (!r.data) return nullptr;
  EXPECT_EQ(r.skipped, "") << "in " << text;
  return std::make_shared<const SkeletonData>(std::move(*r.data));
}

// Poses `pose` with animation `name` at `time` on track 0.
void poseAt(const std::shared_ptr<const SkeletonData>& data, SkeletonPose& pose, const std::string& name, float time) {
  AnimationState state(data);
  pose.setToSetupPose();
  state.setAnimation(0, data->findAnimation(name), false);
  state.update(time);
  state.apply(pose);
  pose.updateWorld();
}

Vec2 tipOf(const SkeletonPose& pose, int bone) {
  return pose.world[bone].apply({pose.data().bones[bone].length, 0});
}

TEST(SkeletonVersions, AreReadAsNumbersAndAnUnknownMajorIsGuessedFromTheKeys) {
  // A 3.x rotation from 350 to 10 degrees turns the short way, through 0; read as 4.x it
  // would sweep back through 180.
  constexpr const char* kOldKeys = R"(,"bones":[{"name":"r"}],"animations":{"a":{"bones":{"r":{"rotate":[
      {"time":0,"angle":350},{"time":1,"angle":10}]}}}}})";
  constexpr const char* kNewKeys = R"(,"bones":[{"name":"r"}],"animations":{"a":{"bones":{"r":{"rotate":[
      {"time":0,"value":350},{"time":1,"value":10}]}}}}})";
  struct Case {
    const char* version;
    const char* keys;
    int major, minor;
    bool noted;
    float halfway;  // the rotation at 0.5 s
  } cases[] = {
      {"3.8.99", kOldKeys, 3, 8, false, 360},
      {"3.7.94", kOldKeys, 3, 7, false, 360},
      {"4.2.43", kNewKeys, 4, 2, false, 180},
      {"4.10.1", kNewKeys, 4, 10, false, 180},
      {"99.99.99", kOldKeys, 3, 8, true, 360},  // an editor's development build
      {"99.99.99", kNewKeys, 4, 2, true, 180},
      {"2.1.27", kOldKeys, 3, 8, true, 360},
      {"", kNewKeys, 4, 2, false, 180},  // no version at all: nothing to warn about
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.version) + (c.keys == kOldKeys ? " with 3.x keys" : " with 4.x keys"));
    SkeletonReadResult r = readSkeletonJson(std::string(R"({"skeleton":{"spine":")") + c.version + "\"}" + c.keys);
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_EQ(r.data->versionMajor, c.major);
    EXPECT_EQ(r.data->versionMinor, c.minor);
    EXPECT_EQ(!r.versionNote.empty(), c.noted) << r.versionNote;
    if (c.noted) EXPECT_NE(r.versionNote.find(std::string("'") + c.version + "'"), std::string::npos) << r.versionNote;
    EXPECT_NEAR(r.data->animations[0].bones[0].keys.valueAt(0.5f, 0), c.halfway, 1e-3);
  }
}

TEST(SkeletonDurations, CoverEveryTimelineWhetherPlayedOrNot) {
  struct Case {
    const char* animation;
    float duration;
  } cases[] = {
      {R"({"bones":{"b":{"rotate":[{"time":0.5,"angle":1}]}}})", 0.5f},
      {R"({"events":[{"time":2.167,"name":"e"}],"bones":{"b":{"rotate":[{"time":2.133,"angle":1}]}}})", 2.167f},
      {R"({"path":{"p":[{"time":1.25,"position":0.5}]}})", 1.25f},
      {R"({"physics":{"ph":[{"time":0.75}]}})", 0.75f},
      {R"({"drawOrder":[{"time":0.4}]})", 0.4f},
      {R"({"deform":{"default":{"s":{"ghost":[{"time":3}]}}}})", 3},
      {R"({"ik":{"ik":[{"time":0},{"time":1.5,"mix":0}]}})", 1.5f},
      {R"({})", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.animation);
    SkeletonReadResult r = readSkeletonJson(std::string(R"({"skeleton":{"spine":"3.8.99"},
      "bones":[{"name":"b"},{"name":"t"}],"slots":[{"name":"s","bone":"b"}],
      "ik":[{"name":"ik","bones":["b"],"target":"t"}],"animations":{"a":)") + c.animation + "}}");
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_FLOAT_EQ(r.data->animations[0].duration, c.duration);
  }
}

// Two bones: the arm stands 100 to the right of the root and turns 90 degrees over a second.
// The mesh has three vertices: one on the root, one shared half and half, one on the arm; a
// deform moves the first vertex 10 to the right over the same second. Two linked meshes share
// the geometry, one with the parent's deforms and one without.
constexpr const char* kWeighted = R"({"skeleton":{"spine":"4.2.0"},
  "bones":[{"name":"root"},{"name":"arm","parent":"root","x":100}],
  "slots":[{"name":"s","bone":"root","attachment":"m"}],
  "skins":[{"name":"default","attachments":{
    "s":{"m":{"type":"mesh","uvs":[0,0,1,0,0,1],"triangles":[0,1,2],
      "vertices":[1,0,0,0,1, 2,0,100,0,0.5,1,0,0,0.5, 1,1,0,50,1]},
      "own":{"type":"linkedmesh","parent":"m","timelines":false},
      "shared":{"type":"linkedmesh","parent":"m","skin":"default"}}}}],
  "animations":{"turn":{
    "bones":{"arm":{"rotate":[{"time":0,"value":0},{"time":1,"value":90}]}},
    "attachments":{"default":{"s":{"m":{"deform":[{"time":0},{"time":1,"vertices":[10,0]}]}}}}}}})";

TEST(SkeletonMeshes, WeightedVerticesFollowTheirBonesAndDeforms) {
  auto data = read(kWeighted);
  ASSERT_TRUE(data);
  SkeletonPose pose(data);
  const float h = std::sqrt(0.5f) * 50;
  struct Case {
    float time;
    Vec2 v0, v1, v2;
  } cases[] = {
      {0, {0, 0}, {100, 0}, {100, 50}},
      {0.5f, {5, 0}, {100, 0}, {100 - h, h}},
      {1, {10, 0}, {100, 0}, {50, 0}},
  };
  std::vector<float> v;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    poseAt(data, pose, "turn", c.time);
    pose.meshVertices(0, pose.slots[0].attachment, v);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_NEAR(v[0], c.v0.x, 1e-3); EXPECT_NEAR(v[1], c.v0.y, 1e-3);
    EXPECT_NEAR(v[2], c.v1.x, 1e-3); EXPECT_NEAR(v[3], c.v1.y, 1e-3);
    EXPECT_NEAR(v[4], c.v2.x, 1e-3); EXPECT_NEAR(v[5], c.v2.y, 1e-3);
    // Linked meshes share the geometry; the parent's deform moves only the one that keeps it.
    for (const char* name : {"own", "shared"}) {
      SCOPED_TRACE(name);
      const int linked = data->skins[0].find(0, data->findAttachmentName(name));
      ASSERT_GE(linked, 0);
      std::vector<float> lv;
      pose.meshVertices(0, linked, lv);
      ASSERT_EQ(lv.size(), 6u);
      EXPECT_NEAR(lv[0], std::string(name) == "shared" ? c.v0.x : 0, 1e-3);
      EXPECT_NEAR(lv[4], c.v2.x, 1e-3);
      EXPECT_NEAR(lv[5], c.v2.y, 1e-3);
    }
  }
}

TEST(SkeletonMeshes, MalformedMeshesAreNamedNotRead) {
  struct Case {
    const char* mesh;
  } cases[] = {
      {R"("uvs":[0,0,1,0],"triangles":[0,1,0],"vertices":[0,0,1,0])"},               // two vertices
      {R"("uvs":[0,0,1,0,0,1],"triangles":[0,1,3],"vertices":[0,0,1,0,0,1])"},       // index past the end
      {R"("uvs":[0,0,1,0,0,1],"triangles":[0,1],"vertices":[0,0,1,0,0,1])"},         // not whole triangles
      {R"("uvs":[0,0,1,0,0,1],"triangles":[0,1,2],"vertices":[1,5,0,0,1,1,0,0,0,1])"},  // bone 5 of 1
      {R"("uvs":[0,0,1,0,0,1],"triangles":[0,1,2],"vertices":[1,0,0,0,1,1,0,0,0])"},    // cut short
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mesh);
    SkeletonReadResult r = readSkeletonJson(std::string(R"({"bones":[{"name":"b"}],"slots":[{"name":"s","bone":"b"}],
      "skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh",)") + c.mesh + "}}}}]}");
    ASSERT_TRUE(r.data) << r.error;
    EXPECT_TRUE(r.data->skins[0].entries.empty());
    EXPECT_NE(r.skipped.find("1 malformed mesh attachment"), std::string::npos) << r.skipped;
  }
}

// Upper and lower arm of 100 each from the root; the target bone is moved by the animation.
std::string ikRig(const char* bend, const char* extra = "") {
  return std::string(R"({"skeleton":{"spine":"3.8.99"},
    "bones":[{"name":"root"},{"name":"upper","parent":"root","length":100},
      {"name":"lower","parent":"upper","x":100,"length":100},{"name":"target","parent":"root","x":120,"y":80}],
    "ik":[{"name":"arm","bones":["upper","lower"],"target":"target","bendPositive":)") + bend + extra + R"(}],
    "animations":{"far":{"bones":{"target":{"translate":[{"x":180,"y":-80}]}}},
      "off":{"ik":{"arm":[{"mix":0}]}}}})";
}

TEST(SkeletonConstraints, TwoBoneIkReachesItsTargetAndBendsTheWayAsked) {
  for (const char* bend : {"true", "false"}) {
    SCOPED_TRACE(std::string("bendPositive ") + bend);
    auto data = read(ikRig(bend));
    ASSERT_TRUE(data);
    SkeletonPose pose(data);
    const int lower = data->findBone("lower");
    const Vec2 tip = tipOf(pose, lower);
    EXPECT_NEAR(tip.x, 120, 0.05);
    EXPECT_NEAR(tip.y, 80, 0.05);
    // The elbow lies clockwise of the line to the target when bending positive.
    const Vec2 elbow{pose.world[lower].x, pose.world[lower].y};
    const float side = 120 * elbow.y - 80 * elbow.x;
    EXPECT_EQ(side < 0, std::string(bend) == "true") << side;
    EXPECT_NEAR(std::hypot(elbow.x, elbow.y), 100, 0.05);  // the bones keep their lengths

    // Out of reach the arm points straight at the target.
    poseAt(data, pose, "far", 0);
    const Vec2 far = tipOf(pose, lower);
    EXPECT_NEAR(far.x, 200, 0.05);
    EXPECT_NEAR(far.y, 0, 0.05);

    // A key that mixes the constraint out leaves the setup pose.
    poseAt(data, pose, "off", 0);
    EXPECT_NEAR(tipOf(pose, lower).x, 200, 1e-3);
    EXPECT_NEAR(tipOf(pose, lower).y, 0, 1e-3);
  }
}

TEST(SkeletonConstraints, StretchAndOneBoneIk) {
  // Stretch lengthens the straight arm to the far target.
  auto data = read(ikRig("true", R"(,"stretch":true)"));
  ASSERT_TRUE(data);
  SkeletonPose pose(data);
  poseAt(data, pose, "far", 0);
  const Vec2 tip = tipOf(pose, data->findBone("lower"));
  EXPECT_NEAR(tip.x, 300, 0.1);
  EXPECT_NEAR(tip.y, 0, 0.1);

  // One bone turns to face its target, half way at mix 0.5.
  auto one = read(R"({"bones":[{"name":"root"},{"name":"b","parent":"root","length":10},
    {"name":"t","parent":"root","x":0,"y":50}],"ik":[{"name":"k","bones":["b"],"target":"t","mix":0.5}]})");
  ASSERT_TRUE(one);
  SkeletonPose p(one);
  EXPECT_NEAR(p.bones[1].rotation, 0, 1e-4);  // the animated value is left alone
  const Vec2 t = tipOf(p, 1);
  EXPECT_NEAR(std::atan2(t.y, t.x) * 180 / 3.14159265f, 45, 1e-3);
}

TEST(SkeletonConstraints, TransformConstraintsMixTowardsTheTargetInFileOrder) {
  // The transform constraint copies the target's turn and place; the IK after it (order 1)
  // then turns the same bone at the other target, so the IK wins.
  auto data = read(R"({"skeleton":{"spine":"4.2.0"},"bones":[{"name":"root"},
    {"name":"b","parent":"root","length":10},{"name":"child","parent":"b","x":10},
    {"name":"t","parent":"root","x":40,"y":20,"rotation":90},{"name":"aim","parent":"root","y":-30}],
    "transform":[{"name":"copy","order":0,"bones":["b"],"target":"t","mixRotate":0.5,"mixX":1,"mixY":1,
      "mixScaleX":0,"mixShearY":0}],
    "ik":[{"name":"late","order":1,"bones":["b"],"target":"aim","mix":0}],
    "animations":{"aimed":{"ik":{"late":[{"mix":1}]}}}})");
  ASSERT_TRUE(data);
  SkeletonPose pose(data);
  const int b = data->findBone("b"), child = data->findBone("child");
  EXPECT_NEAR(pose.world[b].x, 40, 1e-3);
  EXPECT_NEAR(pose.world[b].y, 20, 1e-3);
  EXPECT_NEAR(std::atan2(pose.world[b].c, pose.world[b].a) * 180 / 3.14159265f, 45, 1e-3);
  // Bones beneath follow the constrained bone.
  EXPECT_NEAR(pose.world[child].x, 40 + 10 * std::sqrt(0.5f), 1e-3);
  poseAt(data, pose, "aimed", 0);
  // IK works in the bone's local values: the bone at the root turns to face (0, -30).
  const Vec2 tip = tipOf(pose, b);
  EXPECT_NEAR(tip.x, 0, 1e-3);
  EXPECT_NEAR(tip.y, -10, 1e-3);
}

TEST(SkeletonBones, InheritModesDropWhatTheyName) {
  // The parent is turned 90 degrees and scaled 2; each child sits 10 along the parent's x.
  auto data = read(R"({"skeleton":{"spine":"4.2.0"},"bones":[{"name":"p","rotation":90,"scaleX":2,"scaleY":2},
    {"name":"normal","parent":"p","x":10},
    {"name":"translation","parent":"p","x":10,"inherit":"onlyTranslation"},
    {"name":"noRotation","parent":"p","x":10,"inherit":"noRotationOrReflection"},
    {"name":"noScale","parent":"p","x":10,"inherit":"noScale"},
    {"name":"old","parent":"p","x":10,"transform":"noScale"}]})");
  ASSERT_TRUE(data);
  SkeletonPose pose(data);
  struct Case {
    const char* bone;
    float a, c;  // where the bone's x axis points, with its length
  } cases[] = {{"normal", 0, 2}, {"translation", 1, 0}, {"noRotation", 2, 0}, {"noScale", 0, 1}, {"old", 0, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bone);
    const SkeletonPose::World& w = pose.world[data->findBone(c.bone)];
    EXPECT_NEAR(w.x, 0, 1e-4);  // the position always goes through the whole parent
    EXPECT_NEAR(w.y, 20, 1e-4);
    EXPECT_NEAR(w.a, c.a, 1e-4);
    EXPECT_NEAR(w.c, c.c, 1e-4);
  }
}

TEST(SkeletonDrawOrder, KeysReorderSlotsAndTheSetupOrderComesBack) {
  auto data = read(R"({"bones":[{"name":"b"}],"slots":[{"name":"a","bone":"b"},{"name":"m","bone":"b"},
    {"name":"z","bone":"b"}],"animations":{"shuffle":{"drawOrder":[
      {"time":0.5,"offsets":[{"slot":"a","offset":2}]},{"time":1,"offsets":[{"slot":"z","offset":-1}]},
      {"time":1.5}]}}})");
  ASSERT_TRUE(data);
  SkeletonPose pose(data);
  struct Case {
    float time;
    std::vector<int> order;
  } cases[] = {{0.25f, {0, 1, 2}}, {0.5f, {1, 2, 0}}, {1.2f, {0, 2, 1}}, {1.5f, {0, 1, 2}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.time);
    poseAt(data, pose, "shuffle", c.time);
    EXPECT_EQ(pose.drawOrder, c.order);
  }
  // Offsets that collide are damage: the timeline is named and dropped.
  SkeletonReadResult r = readSkeletonJson(R"({"bones":[{"name":"b"}],"slots":[{"name":"a","bone":"b"},
    {"name":"m","bone":"b"}],"animations":{"x":{"drawOrder":[{"offsets":[{"slot":"a","offset":1},{"slot":"m","offset":0}]}]}}})");
  ASSERT_TRUE(r.data);
  EXPECT_TRUE(r.data->animations[0].drawOrders.empty());
  EXPECT_NE(r.skipped.find("malformed timeline"), std::string::npos) << r.skipped;
}

TEST(SkeletonSequences, FramesFollowTheModes) {
  struct Case {
    SequenceTimeline::Mode mode;
    int index;
    float delay, elapsed;
    int frame;  // of 4
  } cases[] = {
      {SequenceTimeline::Hold, 2, 0.1f, 0.55f, 2},
      {SequenceTimeline::Once, 0, 0.1f, 0.35f, 3},
      {SequenceTimeline::Once, 0, 0.1f, 0.95f, 3},
      {SequenceTimeline::Loop, 0, 0.1f, 0.55f, 1},
      {SequenceTimeline::Pingpong, 0, 0.1f, 0.45f, 2},
      {SequenceTimeline::Pingpong, 0, 0.1f, 0.65f, 0},
      {SequenceTimeline::OnceReverse, 0, 0.1f, 0.15f, 2},
      {SequenceTimeline::OnceReverse, 0, 0.1f, 0.95f, 0},
      {SequenceTimeline::LoopReverse, 0, 0.1f, 0.45f, 3},
      {SequenceTimeline::PingpongReverse, 0, 0.1f, 0.15f, 2},
      {SequenceTimeline::PingpongReverse, 0, 0.1f, 0.45f, 1},
      {SequenceTimeline::Loop, 1, 0, 5, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "mode " << int(c.mode) << " at " << c.elapsed);
    SequenceTimeline::Key key{1, c.mode, c.index, c.delay};
    EXPECT_EQ(sequenceIndexAt(key, 4, 1 + c.elapsed), c.frame);
  }
}

}  // namespace
