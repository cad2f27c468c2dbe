// Action semantics: values part-way and at the end, stacking, sequences with instant actions at
// their boundaries, repeat counts, easing end points, pause and removal.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/node.h"
#include "engine/services/log.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

struct ValueCase {
  const char* what;
  std::function<void(Node*)> setup;
  std::function<Action*()> make;
  double at;  // seconds after the start
  std::function<float(Node*)> read;
  float expected;
  float tolerance = 0.05f;
};

class ActionValues : public EngineTest, public ::testing::WithParamInterface<ValueCase> {};

TEST_P(ActionValues, HasTheExpectedValueAtTheGivenTime) {
  const ValueCase& c = GetParam();
  Node* n = Node::create();
  scene->addChild(n);
  if (c.setup) c.setup(n);
  n->runAction(c.make());
  runner.advance(c.at);
  EXPECT_NEAR(c.read(n), c.expected, c.tolerance) << c.what;
}

auto X = [](Node* n) { return n->getPositionX(); };
auto Y = [](Node* n) { return n->getPositionY(); };
auto SX = [](Node* n) { return n->getScaleX(); };
auto SY = [](Node* n) { return n->getScaleY(); };
auto ROT = [](Node* n) { return n->getRotation(); };
auto ROTY = [](Node* n) { return n->getRotationY(); };
auto OP = [](Node* n) { return float(n->getOpacity()); };

INSTANTIATE_TEST_SUITE_P(
    Table, ActionValues,
    ::testing::Values(
        ValueCase{"move-to half way", nullptr, [] { return act::moveTo(1, {100, 50}); }, 0.5, X, 50},
        ValueCase{"move-to end", nullptr, [] { return act::moveTo(1, {100, 50}); }, 2, Y, 50},
        ValueCase{"move-by from a start", [](Node* n) { n->setPosition(10, 10); },
                  [] { return act::moveBy(2, {100, 0}); }, 1, X, 60},
        ValueCase{"jump-by peak of a single jump", nullptr, [] { return act::jumpBy(1, {0, 0}, 20, 1); }, 0.5,
                  Y, 20},
        ValueCase{"jump-by lands between two jumps", nullptr, [] { return act::jumpBy(1, {0, 0}, 20, 2); },
                  0.5, Y, 0},
        ValueCase{"jump-to ends on its point", nullptr, [] { return act::jumpTo(0.9f, {386, 771}, 20, 2); }, 1,
                  X, 386},
        ValueCase{"scale-to uniform", nullptr, [] { return act::scaleTo(1, 3); }, 0.5, SX, 2},
        ValueCase{"scale-to x/y", nullptr, [] { return act::scaleTo(0.1f, 0.8f, 1.2f); }, 0.2, SY, 1.2f},
        ValueCase{"rotate-by adds", [](Node* n) { n->setRotation(30); }, [] { return act::rotateBy(1, 720); },
                  1, ROT, 750},
        ValueCase{"rotate-to takes the short way", [](Node* n) { n->setRotation(350); },
                  [] { return act::rotateTo(1, 10); }, 1, ROT, 370},
        ValueCase{"rotate-to 720 about y is one full turn", nullptr,
                  [] { return act::rotateTo(1, Vec3{0, 720, 0}); }, 0.5, ROTY, 180},
        ValueCase{"fade-to ends exactly on 254", nullptr, [] { return act::fadeTo(0.3f, 254); }, 1, OP, 254},
        ValueCase{"fade-out half way", nullptr, [] { return act::fadeOut(1); }, 0.5, OP, 127.5f, 0.5f},
        ValueCase{"fade-in from 0 ends at 255", [](Node* n) { n->setOpacity(0); },
                  [] { return act::fadeIn(0.5f); }, 0.5, OP, 255},
        ValueCase{"ease-back-out ends on its value", nullptr,
                  [] { return act::easeBackOut(act::moveTo(1, {657, 228})); }, 1, X, 657},
        ValueCase{"ease-elastic-in-out ends on its value", nullptr,
                  [] { return act::easeElasticInOut(act::scaleTo(1, 2), 0.3f); }, 1, SX, 2},
        ValueCase{"spawn runs both", nullptr,
                  [] { return act::spawn(act::moveTo(1, {100, 0}), act::scaleTo(2, 3)); }, 1, X, 100},
        ValueCase{"zero duration completes at once", nullptr, [] { return act::moveTo(0, {5, 6}); },
                  1.0 / 60, X, 5},
        ValueCase{"negative duration completes at once", nullptr, [] { return act::scaleTo(-3, 4); }, 1.0 / 60,
                  SX, 4}));

TEST_F(EngineTest, MovesStartedTogetherOnOneNodeStack) {
  Node* n = Node::create();
  scene->addChild(n);
  n->runAction(act::moveBy(1, {100, 0}));
  n->runAction(act::moveBy(1, {0, 40}));
  n->runAction(act::jumpBy(1, {10, 0}, 30, 1));
  runner.advance(1);
  EXPECT_NEAR(n->getPositionX(), 110, 0.01);
  EXPECT_NEAR(n->getPositionY(), 40, 0.01);
}

TEST_F(EngineTest, SequenceRunsInstantActionsAtTheirExactPlace) {
  Node* n = Node::create();
  scene->addChild(n);
  std::string log;
  n->runAction(act::sequence(act::call([&] { log += "a"; }), act::delay(1), act::call([&] { log += "b"; }),
                             act::hide(), act::delay(1), act::call([&] { log += "c"; })));
  runner.frames(1);
  EXPECT_EQ(log, "a");
  runner.frames(58);
  EXPECT_EQ(log, "a") << "b must not run before one second";
  runner.frames(1);
  EXPECT_EQ(log, "ab") << "b runs on the frame where the first delay ends";
  EXPECT_FALSE(n->isVisible());
  runner.advance(1);
  EXPECT_EQ(log, "abc");
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(EngineTest, RepeatRunsItsInnerActionExactlyNTimesAndRestartsItCleanly) {
  Node* n = Node::create();
  scene->addChild(n);
  int calls = 0;
  n->runAction(act::repeat(act::sequence(act::moveBy(0.5f, {10, 0}), act::call([&] { ++calls; })), 3));
  runner.advance(1.0);
  EXPECT_EQ(calls, 2);
  runner.advance(5);
  EXPECT_EQ(calls, 3);
  EXPECT_NEAR(n->getPositionX(), 30, 0.01);
}

TEST_F(EngineTest, RepeatForeverKeepsItsPeriod) {
  Node* n = Node::create();
  scene->addChild(n);
  int calls = 0;
  n->runAction(act::repeatForever(act::sequence(act::delay(0.1f), act::call([&] { ++calls; }))));
  runner.advance(10);
  EXPECT_NEAR(calls, 100, 1);
  // A jelly pulse of six 0.1 s steps comes back to its rest scale after each period.
  Node* m = Node::create();
  scene->addChild(m);
  m->runAction(act::repeatForever(act::sequence(act::scaleTo(0.3f, 0.8f, 1), act::scaleTo(0.3f, 1, 1))));
  runner.advance(6);
  EXPECT_NEAR(m->getScaleX(), 1, 0.01);
}

TEST_F(EngineTest, EasingCurvesStartAtZeroAndEndAtOne) {
  for (auto f : {ease::backIn, ease::backOut, ease::backInOut, ease::sineInOut}) {
    EXPECT_NEAR(f(0), 0, 1e-5);
    EXPECT_NEAR(f(1), 1, 1e-5);
  }
  for (auto f : {ease::elasticIn, ease::elasticOut, ease::elasticInOut}) {
    EXPECT_EQ(f(0, 0.3f), 0);
    EXPECT_EQ(f(1, 0.3f), 1);
  }
  EXPECT_LT(ease::backIn(0.2f), 0) << "back-in first pulls back";
  EXPECT_GT(ease::backOut(0.8f), 1) << "back-out overshoots";
}

TEST_F(EngineTest, StopAllActionsIsImmediate) {
  Node* n = Node::create();
  scene->addChild(n);
  n->runAction(act::moveTo(1, {100, 0}));
  runner.advance(0.5);
  n->stopAllActions();
  const float x = n->getPositionX();
  runner.advance(1);
  EXPECT_EQ(n->getPositionX(), x);
  EXPECT_EQ(n->getNumberOfRunningActions(), 0u);
}

TEST_F(EngineTest, ActionsStandStillWhilePausedOrOffTheRunningScene) {
  Node* n = Node::create();
  scene->addChild(n);
  n->runAction(act::moveTo(1, {100, 0}));
  director.pause();
  runner.advance(2);
  EXPECT_EQ(n->getPositionX(), 0);
  director.resume();
  runner.advance(0.5);
  EXPECT_NEAR(n->getPositionX(), 50, 1);

  RefPtr<Node> orphan(Node::create());  // kept past the frame: nodes nobody holds are freed
  orphan->runAction(act::moveTo(1, {100, 0}));
  runner.advance(2);
  EXPECT_EQ(orphan->getPositionX(), 0) << "a node outside the running scene does not move";
}

TEST_F(EngineTest, AnActionStartedTwiceIsIgnoredTheSecondTime) {
  unsigned warnings = 0;
  setWarningSink([&](const std::string&) { ++warnings; });
  Node* n = Node::create();
  scene->addChild(n);
  Action* a = act::moveBy(1, {100, 0});
  n->runAction(a);
  n->runAction(a);
  runner.advance(1);
  setWarningSink(nullptr);
  EXPECT_NEAR(n->getPositionX(), 100, 0.01);
  EXPECT_EQ(warnings, 1u);
}

TEST_F(EngineTest, ANodeMayRemoveItselfOrStopItsActionsFromItsOwnCall) {
  Node* n = Node::create();
  scene->addChild(n);
  n->runAction(act::sequence(act::delay(0.1f), act::call([n] { n->removeFromParent(); }), act::moveBy(1, {1, 1})));
  Node* m = Node::create();
  scene->addChild(m);
  m->runAction(act::repeatForever(act::sequence(act::delay(0.1f), act::call([m] { m->stopAllActions(); }))));
  runner.advance(0.5);
  EXPECT_TRUE(scene->getChildren().size() == 1 && scene->getChildren()[0] == m);
  EXPECT_EQ(m->getNumberOfRunningActions(), 0u);
}

// Many nodes stopped between frames leave their dead entries to be swept together: the actions
// that remain keep their start order across nodes, stopping by tag takes the earliest of that
// tag, and an action stopped in a frame may be run again at once.
TEST_F(EngineTest, StoppingManyNodesKeepsTheOthersInStartOrder) {
  std::string order;
  std::vector<Node*> nodes;
  for (int i = 0; i < 40; ++i) {
    Node* n = Node::create();
    scene->addChild(n);
    nodes.push_back(n);
    const char mark = char('A' + i % 26);
    n->runAction(act::repeatForever(act::sequence(act::delay(0.05f), act::call([&order, mark] { order += mark; }))));
  }
  for (int i = 0; i < 40; ++i)
    if (i % 8 != 3) nodes[size_t(i)]->stopAllActions();
  runner.advance(0.06);
  EXPECT_EQ(order, "DLTBJ") << "nodes 3, 11, 19, 27 and 35 still run, in the order they were started";

  Node* n = nodes[3];
  Action* first = act::moveBy(1, {10, 0});
  first->setTag(7);
  n->runAction(first);
  Action* second = act::moveBy(1, {0, 10});
  second->setTag(7);
  n->runAction(second);
  EXPECT_EQ(n->getNumberOfRunningActions(), 3u);
  n->stopActionByTag(7);
  runner.advance(1);
  EXPECT_NEAR(n->getPositionX(), 0, 0.01) << "the earlier action of the tag was stopped";
  EXPECT_NEAR(n->getPositionY(), 10, 0.01);

  // Stopped from inside its own call, then started again in the same frame.
  Node* m = Node::create();
  scene->addChild(m);
  RefPtr<Action> move(act::moveBy(1, {100, 0}));
  m->runAction(act::sequence(act::delay(0.1f), act::call([m, &move] {
                               m->stopAction(move.get());
                               m->runAction(move.get());
                             })));
  m->runAction(move.get());
  runner.advance(0.5);
  EXPECT_EQ(m->getNumberOfRunningActions(), 1u);
  runner.advance(1);
  // Five frames of the first run (8.3), then the whole restarted move from there.
  EXPECT_NEAR(m->getPositionX(), 100 * 5 / 60.0 + 100, 0.5) << "the restarted move runs a whole second";
}

}  // namespace
