// Scheduler contracts: order within a frame, intervals with delay and repeat, remainders, and
// lifetime with the node and the director's pause.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/node.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

TEST_F(EngineTest, TimersDueInTheSameFrameFireInSchedulingOrder) {
  Node* a = Node::create();
  Node* b = Node::create();
  scene->addChild(b);
  scene->addChild(a);
  std::string log;
  a->scheduleOnce([&](float) { log += "1"; }, "first", 0.5f);
  b->scheduleOnce([&](float) { log += "2"; }, "second", 0.5f);
  a->scheduleOnce([&](float) { log += "3"; }, "third", 0.5f);
  runner.advance(1);
  EXPECT_EQ(log, "123");
}

TEST_F(EngineTest, IntervalWithDelayAndRepeatCount) {
  Node* n = Node::create();
  scene->addChild(n);
  std::vector<double> at;
  // Runs once after the delay, then `repeat` more times.
  n->schedule([&](float) { at.push_back(director.getTotalTime()); }, "t", 1.0f, 2, 0.5f);
  runner.advance(10);
  ASSERT_EQ(at.size(), 3u);
  EXPECT_NEAR(at[0], 0.5, 0.02);
  EXPECT_NEAR(at[1], 1.5, 0.02);
  EXPECT_NEAR(at[2], 2.5, 0.02);
  EXPECT_FALSE(n->isScheduled("t"));
}

TEST_F(EngineTest, RepeatingTimersKeepTheirRemainder) {
  Node* n = Node::create();
  scene->addChild(n);
  int tenths = 0, frames = 0, sevenths = 0;
  n->schedule([&](float) { ++tenths; }, "tenth", 0.1f);
  n->schedule([&](float) { ++frames; }, "frame");
  n->schedule([&](float) { ++sevenths; }, "seventh", 1.0f / 7);
  runner.advance(10);
  EXPECT_EQ(tenths, 100);
  EXPECT_EQ(frames, 600);
  EXPECT_EQ(sevenths, 70);
}

TEST_F(EngineTest, UnscheduleStopsATimerAndToleratesUnknownKeys) {
  Node* n = Node::create();
  scene->addChild(n);
  int runs = 0;
  n->schedule([&](float) { ++runs; }, "tick", 0.1f);
  n->unschedule("never-scheduled");
  runner.advance(0.55);
  n->unschedule("tick");
  n->unschedule("tick");
  runner.advance(1);
  EXPECT_EQ(runs, 5);
  n->schedule([&](float) { ++runs; }, "a", 0.1f);
  n->schedule([&](float) { ++runs; }, "b", 0.1f);
  n->unscheduleAllCallbacks();
  runner.advance(1);
  EXPECT_EQ(runs, 5);
}

TEST_F(EngineTest, ATimerMayUnscheduleOrRescheduleItselfWhileItRuns) {
  Node* n = Node::create();
  scene->addChild(n);
  int once = 0, again = 0;
  n->schedule([&](float) { ++once; n->unschedule("self"); }, "self", 0.1f);
  std::function<void(float)> bounce = [&](float) {
    ++again;
    n->scheduleOnce(bounce, "bounce", 0.5f);
  };
  n->scheduleOnce(bounce, "bounce", 0.5f);
  runner.advance(2.01);
  EXPECT_EQ(once, 1);
  EXPECT_EQ(again, 4);
}

TEST_F(EngineTest, SchedulingAPendingKeyAgainStartsItsWaitOver) {
  Node* n = Node::create();
  scene->addChild(n);
  std::vector<double> at;
  n->scheduleOnce([&](float) { at.push_back(director.getTotalTime()); }, "hint", 1.5f);
  runner.advance(1.0);
  n->scheduleOnce([&](float) { at.push_back(director.getTotalTime()); }, "hint", 1.5f);
  runner.advance(3);
  ASSERT_EQ(at.size(), 1u) << "one run, not two";
  EXPECT_NEAR(at[0], 2.5, 0.02) << "1.5 s after it was asked for again";
}

TEST_F(EngineTest, TimersBelongToTheirNodeAndStandStillWhilePaused) {
  Node* n = Node::create();
  scene->addChild(n);
  int runs = 0;
  n->schedule([&](float) { ++runs; }, "tick", 0.1f);
  director.pause();
  runner.advance(1);
  EXPECT_EQ(runs, 0);
  director.resume();
  runner.advance(0.5);
  EXPECT_EQ(runs, 5);
  n->removeFromParent();
  runner.advance(1);
  EXPECT_EQ(runs, 5);
  EXPECT_EQ(director.scheduler().timerCount(), 0u);
}

}  // namespace
