// Scene-graph contracts: geometry, draw order, opacity, ownership and deferred scene changes.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <utility>

#include "engine/actions/actions.h"
#include "engine/core/draw_list.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/services/log.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

// A node that draws one item and counts how many of its kind are alive.
class Probe : public Node {
 public:
  static inline int alive = 0;
  Probe() { ++alive; }
  ~Probe() override { --alive; }
  void draw(DrawList& out, const Affine& world, uint8_t opacity) override {
    DrawItem item;
    item.node = this;
    item.color.a = opacity;
    item.globalZ = getGlobalZOrder();
    item.verts[0] = world.apply({0, 0});
    out.add(item);
  }
};

Probe* probe(const std::string& name, Size size = {10, 10}) {
  Probe* p = make<Probe>();
  p->setName(name);
  p->setContentSize(size);
  return p;
}

std::string drawOrder(const DrawList& list) {
  std::string s;
  for (const DrawItem& i : list.items()) s += i.node->getName();
  return s;
}

struct BoxCase {
  const char* what;
  Vec2 pos, anchor;
  float sx, sy, rot;
  Rect expected;
};

class BoundingBoxes : public EngineTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoundingBoxes, AreTheTransformedContentInParentSpace) {
  const BoxCase& c = GetParam();
  Node* n = Node::create();
  n->setContentSize({100, 50});
  n->setPosition(c.pos);
  n->setAnchorPoint(c.anchor);
  n->setScale(c.sx, c.sy);
  n->setRotation(c.rot);
  Rect b = n->getBoundingBox();
  EXPECT_NEAR(b.minX(), c.expected.minX(), 0.01) << c.what;
  EXPECT_NEAR(b.minY(), c.expected.minY(), 0.01) << c.what;
  EXPECT_NEAR(b.size.width, c.expected.size.width, 0.01) << c.what;
  EXPECT_NEAR(b.size.height, c.expected.size.height, 0.01) << c.what;
  // A box without area holds no point, not even the one it sits on.
  EXPECT_EQ(b.containsPoint({b.midX(), b.midY()}), b.size.width > 0 && b.size.height > 0) << c.what;
}

INSTANTIATE_TEST_SUITE_P(
    Table, BoundingBoxes,
    ::testing::Values(BoxCase{"anchor at the corner", {10, 20}, {0, 0}, 1, 1, 0, {10, 20, 100, 50}},
                      BoxCase{"centred", {384, 512}, {0.5f, 0.5f}, 1, 1, 0, {334, 487, 100, 50}},
                      BoxCase{"scaled", {0, 0}, {0.5f, 0.5f}, 2, 0.5f, 0, {-100, -12.5f, 200, 25}},
                      BoxCase{"left edge, vertical centre", {1, 465}, {0, 0.5f}, 1, 1, 0, {1, 440, 100, 50}},
                      BoxCase{"quarter turn", {0, 0}, {0.5f, 0.5f}, 1, 1, 90, {-25, -50, 50, 100}},
                      BoxCase{"scale zero", {5, 5}, {0.5f, 0.5f}, 0, 1, 0, {5, -20, 0, 50}}));

TEST_F(EngineTest, RotationIsClockwiseOnScreen) {
  Node* n = Node::create();
  n->setContentSize({10, 0});
  n->setRotation(90);
  // The right end of a horizontal bar turned clockwise points down (y up).
  Vec2 end = n->nodeToParentTransform().apply({10, 0});
  EXPECT_NEAR(end.x, 0, 1e-4);
  EXPECT_NEAR(end.y, -10, 1e-4);
}

// The rotation and scale part of a transform is kept between frames: each setter that changes
// it must be seen by a node whose transform was already used.
TEST_F(EngineTest, EachRotationAndScaleSetterReachesATransformAlreadyUsed) {
  const std::pair<const char*, std::function<void(Node*)>> setters[] = {
      {"scale", [](Node* n) { n->setScale(2); }},
      {"scale x and y", [](Node* n) { n->setScale(2, 3); }},
      {"scale x", [](Node* n) { n->setScaleX(0.5f); }},
      {"scale y", [](Node* n) { n->setScaleY(-1); }},
      {"rotation", [](Node* n) { n->setRotation(30); }},
      {"rotation about y", [](Node* n) { n->setRotationY(60); }},
  };
  for (const auto& [what, set] : setters) {
    Node* used = Node::create();
    Node* fresh = Node::create();
    for (Node* n : {used, fresh}) {
      n->setContentSize({10, 20});
      n->setAnchorPoint({0.5f, 0.5f});
    }
    (void)used->nodeToParentTransform();
    set(used);
    set(fresh);
    const Affine a = used->nodeToParentTransform(), b = fresh->nodeToParentTransform();
    EXPECT_TRUE(a.a == b.a && a.b == b.b && a.c == b.c && a.d == b.d && a.tx == b.tx && a.ty == b.ty) << what;
    EXPECT_FALSE(a.a == 1 && a.b == 0 && a.c == 0 && a.d == 1) << what << ": the setter changed nothing";
  }
}

TEST_F(EngineTest, ConvertToNodeSpaceFollowsSqueezedAndNestedParents) {
  Layer* layer = Layer::create();
  scene->addChild(layer);
  // The banner squeeze: bottom edge fixed, 5 % shorter.
  layer->setAnchorPoint({0.5f, 0});
  layer->setScaleY(0.95f);
  Node* inner = Node::create();
  inner->setPosition(100, 100);
  inner->setScale(2);
  layer->addChild(inner);
  Vec2 p = layer->convertToNodeSpace({384, 950});
  EXPECT_NEAR(p.x, 384, 0.01);
  EXPECT_NEAR(p.y, 1000, 0.01);
  Vec2 q = inner->convertToNodeSpace(inner->convertToWorldSpace({7, 9}));
  EXPECT_NEAR(q.x, 7, 1e-3);
  EXPECT_NEAR(q.y, 9, 1e-3);
  EXPECT_NEAR(inner->convertToWorldSpace({0, 0}).y, 95, 1e-3);
}

TEST_F(EngineTest, ChildrenDrawByLocalZWithTiesInInsertionOrder) {
  scene->addChild(probe("c"), 1);
  scene->addChild(probe("a"), -1);
  scene->addChild(probe("d"), 1);
  scene->addChild(probe("b"), 0);
  runner.frames(1);
  EXPECT_EQ(drawOrder(director.drawList()), "abcd");
}

TEST_F(EngineTest, GlobalDrawOrderBeatsTheTree) {
  Node* deep = Node::create();
  scene->addChild(deep, -5);
  Probe* frame = probe("f");
  frame->setGlobalZOrder(13);
  deep->addChild(frame);
  scene->addChild(probe("x"), 100);
  runner.frames(1);
  EXPECT_EQ(drawOrder(director.drawList()), "xf");
}

TEST_F(EngineTest, OpacityIsExactAndCascadesOnlyWhenAsked) {
  Node* parent = Node::create();
  scene->addChild(parent);
  parent->setOpacity(128);
  Probe* child = probe("c");
  child->setOpacity(254);
  parent->addChild(child);
  runner.frames(1);
  EXPECT_EQ(director.drawList().items()[0].color.a, 254);
  parent->setCascadeOpacityEnabled(true);
  runner.frames(1);
  EXPECT_EQ(director.drawList().items()[0].color.a, 127);
  EXPECT_EQ(child->getOpacity(), 254);
  child->setVisible(false);
  runner.frames(1);
  EXPECT_TRUE(director.drawList().items().empty());
}

TEST_F(EngineTest, NodesAreFreedWithTheirSceneOrWhenNeverAdded) {
  {
    Probe::alive = 0;
    probe("never-added");
    Scene* s = Scene::create();
    Probe* kept = probe("kept");
    s->addChild(kept);
    kept->addChild(probe("grandchild"));
    director.replaceScene(s);
    runner.frames(1);
    EXPECT_EQ(Probe::alive, 2) << "the stray node is gone, the scene's two stay";
    director.replaceScene(Scene::create());
    runner.frames(1);
    EXPECT_EQ(Probe::alive, 0);
  }
}

TEST_F(EngineTest, RemovingTwiceOrANaNPositionIsHarmless) {
  Probe* p = probe("p");
  scene->addChild(p);
  p->removeFromParent();
  p->removeFromParent();
  scene->removeChild(p);
  unsigned warnings = 0;
  setWarningSink([&](const std::string&) { ++warnings; });
  Node* n = Node::create();
  n->setPosition(3, 4);
  n->setPosition(NAN, 1);
  setWarningSink(nullptr);
  EXPECT_EQ(n->getPosition(), Vec2(3, 4));
  EXPECT_EQ(warnings, 1u);
  runner.frames(1);
}

TEST_F(EngineTest, ReplaceSceneWaitsForTheFrameBoundary) {
  Scene* next = Scene::create();
  Node* n = Node::create();
  scene->addChild(n);
  bool stillRunning = false;
  n->runAction(act::call([&] {
    director.replaceScene(next);
    stillRunning = n->isRunning() && director.getRunningScene() == scene;
  }));
  runner.frames(1);
  EXPECT_TRUE(stillRunning);
  EXPECT_EQ(director.getRunningScene(), next);
  // Two replacements in one frame: the later wins.
  Scene* a = Scene::create();
  Scene* b = Scene::create();
  a->setName("a");
  b->setName("b");
  director.replaceScene(a);
  director.replaceScene(b);
  runner.frames(1);
  EXPECT_EQ(director.getRunningScene()->getName(), "b");
}

TEST_F(EngineTest, MoveInFromTheRightSlidesTheNewSceneOverTheOld) {
  Scene* next = Scene::create();
  next->addChild(probe("new"));
  scene->addChild(probe("old"));
  director.replaceSceneMoveInFromRight(0.5f, next);
  runner.frames(1);
  EXPECT_EQ(drawOrder(director.drawList()), "oldnew");
  runner.advance(0.25);
  EXPECT_NEAR(next->getPositionX(), 384, 30);
  runner.advance(0.5);
  EXPECT_EQ(drawOrder(director.drawList()), "new");
  EXPECT_EQ(next->getPositionX(), 0);
}

TEST_F(EngineTest, WindowPixelsConvertToDesignPointsWithYUp) {
  director.setFrameSize({600, 800});
  director.setDesignResolutionSize({768, 1024});
  Vec2 p = director.convertToGL({300, 200});
  EXPECT_NEAR(p.x, 384, 1e-3);
  EXPECT_NEAR(p.y, 768, 1e-3);
  Vec2 back = director.convertToUI(p);
  EXPECT_NEAR(back.x, 300, 1e-3);
  EXPECT_NEAR(back.y, 200, 1e-3);
  EXPECT_EQ(director.getVisibleSize(), Size(768, 1024));
}

TEST_F(EngineTest, StoppedAnimationRunsNothingUntilStarted) {
  Node* n = Node::create();
  scene->addChild(n);
  n->runAction(act::moveTo(1, {100, 0}));
  director.stopAnimation();
  runner.advance(2);
  EXPECT_EQ(n->getPositionX(), 0);
  director.startAnimation();
  runner.advance(1);
  EXPECT_NEAR(n->getPositionX(), 100, 0.01);
}

}  // namespace
