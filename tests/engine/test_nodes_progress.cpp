// Bar progress timers: which part of the image each (midpoint, change rate) shows at a given
// percentage, clamping, and the progress actions that fill them over time.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/actions/actions.h"
#include "engine/core/scene.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "tests/engine/nodes_fixture.h"

using namespace engine;
using nodes_test::NodesTest;

namespace {

class ProgressTest : public NodesTest {
 protected:
  ProgressTest() { image("bar.png", 200, 100); }
  ProgressTimer* bar(Vec2 midpoint, Vec2 rate) {
    ProgressTimer* t = ProgressTimer::create(Sprite::create("bar.png"));
    t->setMidpoint(midpoint);
    t->setBarChangeRate(rate);
    // Placed like the loading bar: its top-left corner at the position.
    t->setAnchorPoint({0, 1});
    t->setPosition(194, 296);
    scene->addChild(t);
    return t;
  }
};

struct BarCase {
  const char* what;
  Vec2 midpoint, rate;
  float percent;
  Rect visible;  // content space; zero size: nothing drawn
};

// The image is 200 x 100; content y grows upward, image rows downward.
const BarCase kBarCases[] = {
    {"bottom-up (1,-1)/(0,1) empty", {1, -1}, {0, 1}, 0, {0, 0, 0, 0}},
    {"bottom-up (1,-1)/(0,1) half", {1, -1}, {0, 1}, 50, {0, 0, 200, 50}},
    {"bottom-up (1,-1)/(0,1) full", {1, -1}, {0, 1}, 100, {0, 0, 200, 100}},
    {"left-right (0,1)/(1,0) empty", {0, 1}, {1, 0}, 0, {0, 0, 0, 0}},
    {"left-right (0,1)/(1,0) half", {0, 1}, {1, 0}, 50, {0, 0, 100, 100}},
    {"left-right (0,1)/(1,0) full", {0, 1}, {1, 0}, 100, {0, 0, 200, 100}},
    {"bottom-up (1,0)/(0,1) empty", {1, 0}, {0, 1}, 0, {0, 0, 0, 0}},
    {"bottom-up (1,0)/(0,1) half", {1, 0}, {0, 1}, 50, {0, 0, 200, 50}},
    {"bottom-up (1,0)/(0,1) full", {1, 0}, {0, 1}, 100, {0, 0, 200, 100}},
    // The fixed point matters: from the right edge, from the top, from the centre.
    {"right-left (1,0)/(1,0) quarter", {1, 0}, {1, 0}, 25, {150, 0, 50, 100}},
    {"top-down (0,1)/(0,1) half", {0, 1}, {0, 1}, 50, {0, 50, 200, 50}},
    {"centre (.5,.5)/(1,1) half", {0.5f, 0.5f}, {1, 1}, 50, {50, 25, 100, 50}},
    {"half rate (0,0)/(0.5,0) empty", {0, 0}, {0.5f, 0}, 0, {0, 0, 100, 100}},
};

TEST_F(ProgressTest, VisiblePartFollowsMidpointRateAndPercentage) {
  for (const BarCase& c : kBarCases) {
    SCOPED_TRACE(c.what);
    ProgressTimer* t = bar(c.midpoint, c.rate);
    t->setPercentage(c.percent);
    runner.frames(1);
    const auto items = itemsOf(t);
    if (c.visible.size.width == 0) {
      EXPECT_TRUE(items.empty());
    } else {
      ASSERT_EQ(items.size(), 1u);
      const DrawItem& q = *items[0];
      // Content (0,0) sits at (194, 196): anchor (0,1) of a 100-high box at y 296.
      const Vec2 corners[4] = {{c.visible.minX(), c.visible.minY()}, {c.visible.maxX(), c.visible.minY()},
                               {c.visible.maxX(), c.visible.maxY()}, {c.visible.minX(), c.visible.maxY()}};
      for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(q.verts[i].x, corners[i].x + 194, 1e-3) << "corner " << i;
        EXPECT_NEAR(q.verts[i].y, corners[i].y + 196, 1e-3) << "corner " << i;
        EXPECT_NEAR(q.uvs[i].x, corners[i].x / 200, 1e-5) << "corner " << i;
        EXPECT_NEAR(q.uvs[i].y, 1 - corners[i].y / 100, 1e-5) << "corner " << i;
      }
    }
    // Hit tests use the whole image, however much of it shows.
    const Rect box = t->getBoundingBox();
    EXPECT_FLOAT_EQ(box.minX(), 194);
    EXPECT_FLOAT_EQ(box.minY(), 196);
    EXPECT_EQ(box.size, Size(200, 100));
    t->removeFromParent();
  }
}

TEST_F(ProgressTest, PercentageMidpointAndRateAreClamped) {
  ProgressTimer* t = bar({1, -1}, {0, 1});
  EXPECT_EQ(t->getMidpoint(), Vec2(1, 0));
  const std::pair<float, float> cases[] = {{150, 100}, {-5, 0}, {NAN, 0}, {INFINITY, 0}, {42.5f, 42.5f}};
  for (auto [in, out] : cases) {
    t->setPercentage(in);
    EXPECT_EQ(t->getPercentage(), out) << in;
  }
  t->setBarChangeRate({2, -1});
  EXPECT_EQ(t->getBarChangeRate(), Vec2(1, 0));
}

TEST_F(ProgressTest, ProgressToStartsFromTheCurrentValueAndEndsExactly) {
  ProgressTimer* t = bar({0, 1}, {1, 0});
  t->setPercentage(20);
  t->runAction(act::progressTo(1.0f, 100));
  runner.advance(0.5);
  EXPECT_NEAR(t->getPercentage(), 60, 0.5);
  runner.advance(0.6);
  EXPECT_EQ(t->getPercentage(), 100);
  EXPECT_EQ(t->getNumberOfRunningActions(), 0u);
}

TEST_F(ProgressTest, ProgressFromToOvershootStopsAtFullAndWorksInASequence) {
  ProgressTimer* t = bar({1, 0}, {0, 1});
  t->setPercentage(5);
  t->runAction(act::sequence(act::progressFromTo(0.5f, 80, 130), act::delay(0.1f), act::progressTo(0.1f, 0)));
  runner.frames(1);
  EXPECT_GE(t->getPercentage(), 80);  // the given start, not the 5 it had
  runner.advance(0.5);
  EXPECT_EQ(t->getPercentage(), 100);
  runner.advance(0.3);
  EXPECT_EQ(t->getPercentage(), 0);
}

TEST_F(ProgressTest, ProgressActionOnAnotherNodeWarnsAndDoesNothing) {
  Node* n = Node::create();
  n->setName("plain");
  scene->addChild(n);
  n->runAction(act::progressTo(0.2f, 50));
  runner.advance(0.5);
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("plain"), std::string::npos);
}

TEST_F(ProgressTest, TimerWithoutSpriteWarnsAndDrawsNothing) {
  ProgressTimer* t = ProgressTimer::create(nullptr);
  ASSERT_NE(t, nullptr);
  t->setPercentage(100);
  scene->addChild(t);
  runner.frames(1);
  EXPECT_TRUE(itemsOf(t).empty());
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(ProgressTest, TintAndOpacityOfBarAndSpriteCombine) {
  ProgressTimer* t = bar({0, 0}, {1, 0});
  t->setPercentage(100);
  t->setOpacity(254);
  t->getSprite()->setColor({255, 0, 128});
  runner.frames(1);
  const auto items = itemsOf(t);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->color, (Color4B{255, 0, 128, 254}));
  EXPECT_EQ(items[0]->texture, t->getSprite()->getTexture());
}

}  // namespace
