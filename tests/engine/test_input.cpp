// Touch and key dispatch: topmost first, claiming and swallowing, one touch at a time,
// listeners ending with their node, and what may still be touched while paused.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/input/events.h"
#include "tests/support/engine_fixture.h"

using namespace engine;
using testing_support::EngineTest;

namespace {

class InputTest : public EngineTest {
 protected:
  // A listener that writes NAME+phase letters into the log and claims when told to.
  TouchListener* listen(Node* node, const std::string& name, bool claim, bool swallow) {
    TouchListener* l = TouchListener::create();
    l->setSwallowTouches(swallow);
    l->onTouchBegan = [=, this](Touch*) { log += name + "b "; return claim; };
    l->onTouchMoved = [=, this](Touch*) { log += name + "m "; };
    l->onTouchEnded = [=, this](Touch*) { log += name + "e "; };
    l->onTouchCancelled = [=, this](Touch*) { log += name + "c "; };
    director.eventDispatcher().addTouchListener(l, node);
    return l;
  }
  Node* child(int z, float globalZ = 0) {
    Node* n = Node::create();
    n->setGlobalZOrder(globalZ);
    scene->addChild(n, z);
    return n;
  }
  std::string log;
};

TEST_F(InputTest, TopmostDrawnIsTriedFirstAndASwallowingClaimHidesTheTouch) {
  Node* back = child(0);
  Node* front = child(10);
  listen(back, "back", true, false);
  listen(front, "front", true, true);
  runner.drag({5, 5}, {6, 6}, 1);
  EXPECT_EQ(log, "frontb frontm fronte ");
}

TEST_F(InputTest, EveryNonSwallowingClaimerFollowsTheTouch) {
  Node* screen = child(0);
  Node* overlay = child(50);
  listen(screen, "s", true, false);
  listen(overlay, "o", true, false);
  runner.drag({5, 5}, {6, 6}, 1);
  EXPECT_EQ(log, "ob sb om sm oe se ");
}

TEST_F(InputTest, AListenerThatDoesNotClaimGetsNoMoreOfTheTouch) {
  listen(child(1), "no", false, true);
  listen(child(0), "yes", true, false);
  runner.drag({5, 5}, {6, 6}, 1);
  EXPECT_EQ(log, "nob yesb yesm yese ");
}

TEST_F(InputTest, GlobalDrawOrderDecidesPriorityOverTheTree) {
  listen(child(100), "tree", true, true);
  listen(child(0, 13), "global", true, true);
  runner.tap({1, 1});
  EXPECT_EQ(log, "globalb globale ");
}

TEST_F(InputTest, ASecondFingerIsIgnoredWhileOneIsDown) {
  listen(child(0), "n", true, false);
  auto& d = director.eventDispatcher();
  d.queueTouchBegan(1, {10, 10});
  d.queueTouchBegan(2, {20, 20});
  d.queueTouchMoved(2, {21, 21});
  d.queueTouchEnded(2, {21, 21});
  d.queueTouchEnded(1, {10, 10});
  runner.frames(1);
  EXPECT_EQ(log, "nb ne ");
}

TEST_F(InputTest, ListenersEndWithTheirNodeEvenWhenItRemovesItselfInItsHandler) {
  Node* n = child(0);
  TouchListener* l = TouchListener::create();
  l->onTouchBegan = [&, n](Touch*) {
    log += "b ";
    n->removeFromParent();
    return true;
  };
  l->onTouchEnded = [&](Touch*) { log += "e "; };
  director.eventDispatcher().addTouchListener(l, n);
  runner.tap({1, 1});
  runner.tap({1, 1});
  EXPECT_EQ(log, "b ");
  EXPECT_EQ(director.eventDispatcher().listenerCount(), 0u);
}

TEST_F(InputTest, TouchLocationIsInDesignPoints) {
  director.setFrameSize({600, 800});
  director.setDesignResolutionSize({768, 1024});
  Vec2 seen, view;
  TouchListener* l = TouchListener::create();
  l->onTouchBegan = [&](Touch* t) {
    seen = t->getLocation();
    view = t->getLocationInView();
    return true;
  };
  director.eventDispatcher().addTouchListener(l, child(0));
  runner.tap({384, 256});
  EXPECT_NEAR(seen.x, 384, 0.01);
  EXPECT_NEAR(seen.y, 256, 0.01);
  EXPECT_NEAR(view.y, 600, 0.01) << "the window pixel counts from the top";
}

TEST_F(InputTest, WhilePausedOnlyTheModalNodeHearsTouchesAndKeysStillArrive) {
  Node* screen = child(0);
  Node* dialogue = child(100);
  Node* button = Node::create();
  dialogue->addChild(button);
  listen(screen, "s", true, false);
  listen(dialogue, "d", true, false);
  listen(button, "b", true, false);
  KeyListener* k = KeyListener::create();
  k->onKeyReleased = [&](KeyCode) { log += "key "; };
  director.eventDispatcher().addKeyListener(k, screen);
  struct Case {
    const char* state;
    bool paused;
    bool modal;
    const char* heard;
  } cases[] = {
      {"paused, no dialogue", true, false, "key "},
      {"paused, dialogue up", true, true, "bb db bm dm be de key "},
      {"running, dialogue up", false, true, "bb db bm dm be de key "},
      {"running", false, false, "bb db sb bm dm sm be de se key "},
  };
  for (const Case& c : cases) {
    log.clear();
    if (c.paused) director.pause(); else director.resume();
    director.eventDispatcher().setModalNode(c.modal ? dialogue : nullptr);
    runner.drag({5, 5}, {6, 6}, 1);
    runner.keyRelease(KeyCode::Back);
    EXPECT_EQ(log, c.heard) << c.state;
  }
}

TEST_F(InputTest, KeyReleasesReachKeyListenersOfRunningNodes) {
  Node* n = child(0);
  KeyListener* k = KeyListener::create();
  k->onKeyReleased = [&](KeyCode c) { log += c == KeyCode::Back ? "back " : "other "; };
  director.eventDispatcher().addKeyListener(k, n);
  runner.keyRelease(KeyCode::Back);
  runner.keyRelease(KeyCode::Space);
  n->removeFromParent();
  runner.keyRelease(KeyCode::Back);
  EXPECT_EQ(log, "back other ");
}

TEST_F(InputTest, PausedListenersOfANodeHearNothingUntilResumedAndItsChildrenStillHear) {
  Node* screen = child(0);
  Node* popup = Node::create();
  screen->addChild(popup, 100);
  listen(screen, "s", true, false);
  listen(popup, "p", true, false);
  KeyListener* k = KeyListener::create();
  k->onKeyReleased = [&](KeyCode) { log += "key "; };
  director.eventDispatcher().addKeyListener(k, screen);

  // A touch held across the pause loses its moves and its end; new touches are not claimed.
  runner.touchDown({5, 5});
  director.eventDispatcher().pauseEventListenersForTarget(screen);
  runner.touchMove({6, 6});
  runner.touchUp({6, 6});
  runner.tap({7, 7});
  runner.keyRelease(KeyCode::Back);
  EXPECT_EQ(log, "pb sb pm pe pb pe ");

  log.clear();
  director.eventDispatcher().resumeEventListenersForTarget(screen);
  runner.tap({7, 7});
  runner.keyRelease(KeyCode::Back);
  EXPECT_EQ(log, "pb sb pe se key ");
}

TEST_F(InputTest, ReplacingTheSceneFromATouchHandlerIsSafe) {
  Node* n = child(0);
  TouchListener* l = TouchListener::create();
  l->onTouchBegan = [&](Touch*) {
    director.replaceScene(Scene::create());
    return true;
  };
  l->onTouchEnded = [&](Touch*) { log += "ended "; };
  director.eventDispatcher().addTouchListener(l, n);
  runner.touchDown({1, 1});
  runner.touchUp({1, 1});
  EXPECT_NE(director.getRunningScene(), scene);
  EXPECT_EQ(log, "") << "the old screen's listener ended with it";
}

TEST_F(InputTest, TakingTheTouchAwayCancelsItForItsHoldersAndDropsTheRestOfIt) {
  // Each way the game takes a finger away: a pause, a dialogue coming up, an explicit cancel.
  struct Case {
    const char* how;
    std::function<void(Director&, Scene*)> take;
  };
  const Case cases[] = {
      {"pause", [](Director& d, Scene*) { d.pause(); }},
      {"modal", [](Director& d, Scene* s) { d.eventDispatcher().setModalNode(s); }},
      {"cancel", [](Director& d, Scene*) { d.eventDispatcher().cancelTouch(); }},
  };
  for (const Case& c : cases) {
    log.clear();
    Node* screen = child(0);
    Node* overlay = child(50);
    listen(screen, "s", true, false);
    listen(overlay, "o", true, false);
    runner.touchDown({5, 5});
    runner.touchMove({6, 6});
    c.take(director, scene);
    c.take(director, scene);  // a second time finds nothing to cancel
    runner.touchMove({7, 7});
    runner.touchUp({7, 7});
    EXPECT_EQ(log, "ob sb om sm oc sc ") << c.how;
    log.clear();
    director.resume();
    director.eventDispatcher().setModalNode(nullptr);
    runner.tap({8, 8});
    EXPECT_EQ(log, "ob sb oe se ") << c.how << ": the next touch is heard again";
    screen->removeFromParent();
    overlay->removeFromParent();
  }
}

TEST_F(InputTest, ABeganThatOpensADialogueHearsTheCancelAndNobodyBelowHearsTheTouch) {
  Node* below = child(0);
  Node* screen = child(10);
  Node* dialogue = Node::create();
  listen(below, "below", true, false);
  TouchListener* l = TouchListener::create();
  l->onTouchBegan = [&](Touch*) {
    log += "sb ";
    screen->addChild(dialogue, 100);
    director.eventDispatcher().setModalNode(dialogue);
    director.pause();
    return true;  // it also picked something up with this touch
  };
  l->onTouchMoved = [&](Touch*) { log += "sm "; };
  l->onTouchCancelled = [&](Touch*) { log += "sc "; };
  director.eventDispatcher().addTouchListener(l, screen);
  runner.touchDown({5, 5});
  runner.touchMove({6, 6});
  runner.touchUp({6, 6});
  EXPECT_EQ(log, "sb sc ");
}

TEST_F(InputTest, AMoveThatPausesTheGameIsTheLastEventAnyHolderHears) {
  Node* screen = child(0);
  Node* overlay = child(50);
  listen(screen, "s", true, false);
  TouchListener* l = TouchListener::create();
  l->onTouchBegan = [&](Touch*) { log += "ob "; return true; };
  l->onTouchMoved = [&](Touch*) {
    log += "om ";
    director.pause();  // a carried item dropped on the home button
  };
  l->onTouchCancelled = [&](Touch*) { log += "oc "; };
  director.eventDispatcher().addTouchListener(l, overlay);
  runner.touchDown({5, 5});
  runner.touchMove({6, 6});
  runner.touchMove({7, 7});
  runner.touchUp({7, 7});
  EXPECT_EQ(log, "ob sb om oc sc ");
}

TEST_F(InputTest, WhileAModalNodeIsUpOnlyItAndWhatIsInsideItHearTouches) {
  Node* screen = child(0, 20);  // drawn above the dialogue, still beneath it for touches
  Node* dialogue = child(100);
  Node* button = Node::create();
  dialogue->addChild(button);
  listen(screen, "s", true, false);
  listen(dialogue, "d", true, false);
  listen(button, "b", true, false);
  director.eventDispatcher().setModalNode(dialogue);
  runner.tap({1, 1});
  EXPECT_EQ(log, "bb db be de ");
  log.clear();
  dialogue->removeFromParent();
  runner.tap({1, 1});
  EXPECT_EQ(log, "sb se ") << "a modal node that left the scene holds nothing back";
}

}  // namespace
