// What skeleton nodes draw from artists' exports: meshes as textured triangles with their
// regions' page coordinates, sequence frames, draw order, the box of what is drawn, and one
// warning per file naming what was left out.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/scene.h"
#include "engine/nodes/skeleton.h"
#include "tests/engine/nodes_fixture.h"

using namespace engine;
using nodes_test::NodesTest;

namespace {

// One page of 64 x 64: "turned" is stored a quarter turn round, "trimmed" lost its borders,
// wing01..wing05 are a sequence, "plain" is a 10 x 10 square at the page's corner.
constexpr const char* kAtlas = R"(
rig.png
size: 64,64
format: RGBA8888
turned
  rotate: true
  xy: 10, 20
  size: 20, 10
  orig: 20, 10
  offset: 0, 0
  index: -1
trimmed
  rotate: false
  xy: 30, 8
  size: 20, 10
  orig: 40, 20
  offset: 10, 5
  index: -1
plain
  bounds: 0, 0, 10, 10
wing01
  bounds: 0, 40, 4, 4
wing02
  bounds: 4, 40, 4, 4
wing03
  bounds: 8, 40, 4, 4
wing04
  bounds: 12, 40, 4, 4
wing05
  bounds: 16, 40, 4, 4
)";

std::string meshOn(const char* path) {
  return std::string(R"({"skeleton":{"spine":"4.2.0"},"bones":[{"name":"root"}],
    "slots":[{"name":"s","bone":"root","attachment":"m"}],
    "skins":[{"name":"default","attachments":{"s":{"m":{"type":"mesh","path":")") + path + R"(",
      "uvs":[0,0,1,0,1,1,0,1,0.25,0.25,0.75,0.75],"triangles":[0,1,2,0,2,3],
      "vertices":[0,20,40,20,40,0,0,0,10,15,30,5]}}}}]})";
}

class SkeletonDrawing : public NodesTest {
 protected:
  SkeletonDrawing() {
    write("rig.atlas", kAtlas);
    image("rig.png", 64, 64);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(assets / name, std::ios::binary) << text;
  }
  SkeletonNode* make(const std::string& json) {
    write("rig.json", json);
    SkeletonNode* s = SkeletonNode::create("rig.json", "rig.atlas", 1);
    EXPECT_TRUE(s->isLoaded());
    s->setName("rig");
    s->setPosition(100, 50);
    scene->addChild(s);
    return s;
  }
};

TEST_F(SkeletonDrawing, MeshesDrawAsTrianglesWithTheirRegionsPageCoordinates) {
  struct Case {
    const char* region;
    Vec2 uvs[6];  // page coordinates, in 64ths
  } cases[] = {
      // A quarter turn: the image's top edge runs up the footprint's left side.
      {"turned", {{10, 40}, {10, 20}, {20, 20}, {20, 40}, {12.5f, 35}, {17.5f, 25}}},
      // Trimmed: the kept 20 x 10 sit 10 in from the left and 5 down from the top of 40 x 20,
      // so the original's quarter points land on the kept pixels' corners.
      {"trimmed", {{20, 3}, {60, 3}, {60, 23}, {20, 23}, {30, 8}, {50, 18}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.region);
    SkeletonNode* s = make(meshOn(c.region));
    runner.frames(1);
    const DrawList& list = director.drawList();
    const auto items = list.byNodeName("rig");
    ASSERT_EQ(items.size(), 1u);
    const DrawItem& item = *items[0];
    ASSERT_EQ(item.kind, DrawItem::Kind::Mesh);
    ASSERT_EQ(item.meshVertexCount, 6u);
    ASSERT_EQ(item.meshIndexCount, 6u);
    const MeshVertex* v = list.meshVertices(item);
    const uint16_t* idx = list.meshIndices(item);
    EXPECT_EQ(std::vector<uint16_t>(idx, idx + 6), (std::vector<uint16_t>{0, 1, 2, 0, 2, 3}));
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      EXPECT_NEAR(v[i].uv.x * 64, c.uvs[i].x, 1e-3);
      EXPECT_NEAR(v[i].uv.y * 64, c.uvs[i].y, 1e-3);
    }
    // Positions are in design space: the node stands at (100, 50).
    EXPECT_EQ(v[1].pos, Vec2(140, 70));
    EXPECT_EQ(v[4].pos, Vec2(110, 65));
    // The item's corners are the mesh's box, and so is the node's.
    EXPECT_EQ(item.verts[0], Vec2(100, 50));
    EXPECT_EQ(item.verts[2], Vec2(140, 70));
    const Rect box = s->getBoundingBox();
    EXPECT_EQ(box.origin, Vec2(100, 50));
    EXPECT_EQ(box.size, Size(40, 20));
    s->removeFromParent();
  }
}

TEST_F(SkeletonDrawing, SequencesShowTheFrameOfTheirTimeAndDrawOrderSwapsSlots) {
  SkeletonNode* s = make(R"({"skeleton":{"spine":"4.2.0"},"bones":[{"name":"root"}],
    "slots":[{"name":"wing","bone":"root","attachment":"wing"},{"name":"body","bone":"root","attachment":"plain"}],
    "skins":[{"name":"default","attachments":{
      "wing":{"wing":{"width":4,"height":4,"sequence":{"count":5,"start":1,"digits":2,"setup":1}}},
      "body":{"plain":{"width":10,"height":10}}}}],
    "animations":{"flap":{
      "attachments":{"default":{"wing":{"wing":{"sequence":[{"time":0,"mode":"loop","delay":0.1},
        {"time":1,"mode":"hold","index":0}]}}}},
      "drawOrder":[{"time":0.25,"offsets":[{"slot":"wing","offset":1}]}]}}})");
  auto wingFrame = [&] {
    for (const DrawItem* item : director.drawList().byNodeName("rig"))
      if (item->verts[2].x - item->verts[0].x < 5) return static_cast<int>(std::lround(item->uvs[3].x * 64 / 4)) + 1;
    return -1;
  };
  auto wingIsDrawnFirst = [&] {
    const auto items = director.drawList().byNodeName("rig");
    return items.size() == 2 && items[0]->verts[2].x - items[0]->verts[0].x < 5;
  };
  runner.frames(1);
  EXPECT_EQ(wingFrame(), 2);  // the setup frame is the second
  EXPECT_TRUE(wingIsDrawnFirst());
  s->setAnimation(0, "flap", true);
  runner.advance(0.05);
  EXPECT_EQ(wingFrame(), 1);
  runner.advance(0.1);
  EXPECT_EQ(wingFrame(), 2);
  EXPECT_TRUE(wingIsDrawnFirst());
  runner.advance(0.15);  // 0.3 s: frame index 3, region wing04, and the wing now drawn last
  EXPECT_EQ(wingFrame(), 4);
  EXPECT_FALSE(wingIsDrawnFirst());
}

TEST_F(SkeletonDrawing, SkinBonesAndConstraintsActOnlyWhileTheirSkinIsSet) {
  // The cape bone and the IK that turns the arm up to its target belong to the skin "hero":
  // without it the arm points along x and the cape is not drawn or measured.
  SkeletonNode* s = make(R"({"skeleton":{"spine":"4.2.11"},
    "bones":[{"name":"root"},{"name":"arm","parent":"root","length":10},{"name":"hand","parent":"arm","x":10},
      {"name":"target","parent":"root","y":20},{"name":"cape","parent":"root","x":30,"skin":true},
      {"name":"hem","parent":"cape","y":-10}],
    "slots":[{"name":"body","bone":"root","attachment":"plain"},{"name":"cape","bone":"hem","attachment":"plain"}],
    "ik":[{"name":"reach","bones":["arm"],"target":"target","skin":true}],
    "skins":[{"name":"default","attachments":{"body":{"plain":{"width":10,"height":10}},
      "cape":{"plain":{"width":10,"height":10}}}},{"name":"hero","bones":["cape"],"ik":["reach"]}]})");
  struct Step {
    const char* skin;
    Vec2 hand;
    size_t items;
    Rect box;
  } steps[] = {
      {"default", {10, 0}, 1, {95, 45, 10, 10}},
      {"hero", {0, 10}, 2, {95, 35, 40, 20}},  // the hem's bone hangs the cape below and to the right
      {"default", {10, 0}, 1, {95, 45, 10, 10}},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.skin);
    ASSERT_TRUE(s->setSkin(step.skin));
    runner.frames(1);
    const Vec2 hand = s->boneWorldPosition("hand");
    EXPECT_NEAR(hand.x, step.hand.x, 1e-3);
    EXPECT_NEAR(hand.y, step.hand.y, 1e-3);
    EXPECT_EQ(itemsOf(s).size(), step.items);
    const Rect box = s->getBoundingBox();
    EXPECT_EQ(box.origin, step.box.origin);
    EXPECT_EQ(box.size, step.box.size);
  }
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(SkeletonDrawing, TheBoxHoldsOnlyWhatIsDrawnAndTheWarningNamesEachKindOnce) {
  // A 100 x 50 region the atlas lacks draws nothing, so it does not widen the box.
  const std::string json = R"({"skeleton":{"spine":"3.8.99"},"bones":[{"name":"root"}],
    "slots":[{"name":"a","bone":"root","attachment":"plain"},{"name":"b","bone":"root","attachment":"gone"},
      {"name":"c","bone":"root","attachment":"clip"}],
    "path":[{"name":"p1","bones":["root"],"target":"c"},{"name":"p2"},{"name":"p3"}],
    "skins":[{"name":"default","attachments":{"a":{"plain":{"width":10,"height":10}},
      "b":{"gone":{"width":100,"height":50}},"c":{"clip":{"type":"clipping","end":"a","vertexCount":3,"vertices":[0,0,1,1,2,0]}}}}]})";
  for (int visit = 0; visit < 3; ++visit) {
    SkeletonNode* s = make(json);
    runner.frames(1);
    const Rect box = s->getBoundingBox();
    EXPECT_EQ(box.origin, Vec2(95, 45));
    EXPECT_EQ(box.size, Size(10, 10));
    s->removeFromParent();
    runner.frames(1);
  }
  // Three visits: one line for the skeleton, one for the atlas's missing region.
  ASSERT_EQ(warnings.size(), 2u) << warnings.back();
  EXPECT_NE(warnings[0].find("skeleton 'rig.json': skipped 3 path constraints, 1 clipping attachment (the first: path "
                             "constraint 'p1'); the rest plays"),
            std::string::npos)
      << warnings[0];
  EXPECT_NE(warnings[1].find("no region 'gone'"), std::string::npos) << warnings[1];
}

}  // namespace
