// Frame animations: each image in its turn at the right time, loops, the optional restore of
// the original picture, clean restarts under repeat, and a missing frame.
#include <gtest/gtest.h>

#include <string>

#include "engine/actions/actions.h"
#include "engine/core/scene.h"
#include "engine/nodes/frame_animation.h"
#include "engine/nodes/sprite.h"
#include "engine/services/texture_cache.h"
#include "tests/engine/nodes_fixture.h"

using namespace engine;
using nodes_test::NodesTest;

namespace {

class FrameAnimationTest : public NodesTest {
 protected:
  FrameAnimationTest() {
    // Different sizes, so the content size shows that the frame really changed.
    image("base.png", 10, 10);
    for (int i = 1; i <= 3; ++i) image("f" + std::to_string(i) + ".png", 10 * i + 10, 5);
    sprite = Sprite::create("base.png");
    scene->addChild(sprite);
  }
  std::string shown() const { return sprite->getTexture() ? sprite->getTexture()->name : "(none)"; }
  Sprite* sprite = nullptr;
  const std::vector<std::string> frames{"f1.png", "f2.png", "f3.png"};
};

TEST_F(FrameAnimationTest, ShowsEachFrameInTurnAndKeepsTheLastOne) {
  Action* a = sprite->runAction(act::frameAnimation(frames, 0.1f));
  EXPECT_FLOAT_EQ(a->getDuration(), 0.3f);
  // (time since start, frame expected after that much game time)
  const std::pair<double, const char*> timeline[] = {
      {1.0 / 60, "f1.png"}, {0.09, "f1.png"}, {0.1, "f2.png"}, {0.19, "f2.png"},
      {0.2, "f3.png"},      {0.29, "f3.png"}, {0.5, "f3.png"},
  };
  double now = 0;
  for (auto [at, want] : timeline) {
    runner.advance(at - now);
    now = at;
    EXPECT_EQ(shown(), want) << "at " << at << " s";
  }
  EXPECT_EQ(sprite->getContentSize(), Size(40, 5));
  EXPECT_EQ(sprite->getNumberOfRunningActions(), 0u);
}

TEST_F(FrameAnimationTest, LoopsRunTheFramesAgainAndRestoreIsOptIn) {
  sprite->runAction(act::frameAnimation(frames, 0.1f, 2, true));
  runner.advance(0.35);
  EXPECT_EQ(shown(), "f1.png");  // second loop, first frame
  runner.advance(0.2);
  EXPECT_EQ(shown(), "f3.png");
  runner.advance(0.1);
  EXPECT_EQ(shown(), "base.png");
  EXPECT_EQ(sprite->getContentSize(), Size(10, 10));
}

TEST_F(FrameAnimationTest, RepeatRestartsFromTheFirstFrame) {
  // As the cutter runs it: two frames, repeated.
  sprite->runAction(act::repeat(act::frameAnimation({"f2.png", "f1.png"}, 0.1f), 4));
  std::string seen;
  for (int i = 0; i < 8; ++i) {
    runner.advance(0.1);
    seen += shown().substr(0, 2) + " ";
  }
  // Sampled on each 0.1 s boundary: the frames alternate, each cycle starting again on its
  // first one; the last sample is the end, where the final frame stays.
  EXPECT_EQ(seen, "f1 f2 f1 f2 f1 f2 f1 f1 ");
}

TEST_F(FrameAnimationTest, StoppedEarlyKeepsTheCurrentFrame) {
  sprite->runAction(act::frameAnimation(frames, 0.1f, 1, true));
  runner.advance(0.15);
  sprite->stopAllActions();
  runner.advance(0.5);
  EXPECT_EQ(shown(), "f2.png");
}

TEST_F(FrameAnimationTest, MissingFrameWarnsOnceAndShowsThePlaceholderInItsTurn) {
  sprite->runAction(act::frameAnimation({"f1.png", "lost.png", "f3.png"}, 0.1f));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("lost.png"), std::string::npos);
  runner.advance(0.15);
  ASSERT_NE(sprite->getTexture(), nullptr);
  EXPECT_TRUE(sprite->getTexture()->placeholder);
  EXPECT_EQ(sprite->getContentSize(), Size(64, 64));
  runner.advance(0.1);
  EXPECT_EQ(shown(), "f3.png");
  EXPECT_EQ(warnings.size(), 1u);
}

TEST_F(FrameAnimationTest, BadArgumentsAreHarmless) {
  // No files: a zero-length action that leaves the picture alone.
  sprite->runAction(act::frameAnimation({}, 0.1f));
  EXPECT_EQ(warnings.size(), 1u);
  // Not a sprite: a warning naming the node, nothing else.
  Node* plain = Node::create();
  plain->setName("plain");
  scene->addChild(plain);
  plain->runAction(act::frameAnimation(frames, 0.1f));
  // A delay that is not a number: shows the last frame at once.
  sprite->runAction(act::frameAnimation(frames, NAN));
  runner.advance(0.5);
  EXPECT_EQ(shown(), "f3.png");
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[1].find("plain"), std::string::npos);
}

}  // namespace
