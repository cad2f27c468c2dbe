// Image buttons: claiming and swallowing touches inside their box, letting others through,
// the phases their handler sees, the pressed image, and being disabled or hidden.
#include <gtest/gtest.h>

#include <string>

#include "engine/core/scene.h"
#include "engine/input/events.h"
#include "engine/nodes/image_button.h"
#include "engine/services/texture_cache.h"
#include "tests/engine/nodes_fixture.h"

using namespace engine;
using nodes_test::NodesTest;

namespace {

class ButtonTest : public NodesTest {
 protected:
  ButtonTest() {
    image("up.png", 100, 50);
    image("down.png", 80, 40);
    // The screen beneath: a listener that claims every touch, as the activities' layers do.
    TouchListener* l = TouchListener::create();
    l->onTouchBegan = [this](Touch*) { log += "screen "; return true; };
    director.eventDispatcher().addTouchListener(l, scene);
  }
  ImageButton* button(Node* parent, Vec2 at, const std::string& pressed = "down.png") {
    ImageButton* b = ImageButton::create("up.png", pressed);
    b->setPosition(at);
    b->setTouchHandler([this](ImageButton*, TouchPhase p) {
      static const char* names[] = {"began ", "moved ", "ended ", "cancelled "};
      log += names[int(p)];
    });
    parent->addChild(b);
    return b;
  }
  std::string log;
};

TEST_F(ButtonTest, SwallowsTouchesInsideAndLetsOthersThrough) {
  ImageButton* b = button(scene, {200, 300});  // box (150,275)-(250,325)
  EXPECT_EQ(b->getContentSize(), Size(100, 50));
  const std::pair<Vec2, const char*> cases[] = {
      {{200, 300}, "began ended "},  // centre
      {{150, 275}, "began ended "},  // the corner counts as inside
      {{149, 300}, "screen "},       // just left of it
      {{200, 326}, "screen "},       // just above it
  };
  for (auto [at, want] : cases) {
    log.clear();
    runner.tap(at);
    EXPECT_EQ(log, want) << at.x << "," << at.y;
  }
}

TEST_F(ButtonTest, WithoutSwallowingTheScreenBeneathAlsoGetsTheTouch) {
  ImageButton* b = button(scene, {200, 300});
  b->setSwallowTouches(false);
  runner.tap({200, 300});
  EXPECT_EQ(log, "began screen ended ");
}

TEST_F(ButtonTest, HitTestUsesTheBoxInTheParentsSpace) {
  // A popup layer squeezed and moved, as the banner squeeze does to a screen layer.
  Node* popup = Node::create();
  popup->setScale(1.0f, 0.5f);
  popup->setPosition(0, 100);
  scene->addChild(popup);
  button(popup, {384, 512});  // in design space: x 334..434, y 100 + 243.5..268.5
  runner.tap({384, 100 + 256});
  EXPECT_EQ(log, "began ended ");
  log.clear();
  runner.tap({384, 512});  // where it would be without the squeeze
  EXPECT_EQ(log, "screen ");
}

TEST_F(ButtonTest, PressedImageShowsWhileHeldInside) {
  ImageButton* b = button(scene, {200, 300});
  auto drawn = [&] {
    const auto items = itemsOf(b);
    return items.size() == 1 ? items[0]->texture->name : std::string("?");
  };
  runner.frames(1);
  EXPECT_EQ(drawn(), "up.png");
  runner.touchDown({200, 300});
  EXPECT_TRUE(b->isHighlighted());
  EXPECT_EQ(drawn(), "down.png");
  // The pressed image fills the normal one's box, so the tap area does not change.
  const DrawItem& q = *itemsOf(b)[0];
  EXPECT_FLOAT_EQ(q.verts[2].x - q.verts[0].x, 100);
  runner.touchMove({400, 300});
  EXPECT_EQ(drawn(), "up.png");
  runner.touchMove({210, 300});
  EXPECT_EQ(drawn(), "down.png");
  runner.touchUp({210, 300});
  EXPECT_EQ(drawn(), "up.png");
  EXPECT_EQ(log, "began moved moved ended ");
}

TEST_F(ButtonTest, LiftedOutsideOrCancelledIsReportedAsCancelled) {
  button(scene, {200, 300});
  runner.touchDown({200, 300});
  runner.touchUp({500, 500});
  runner.touchDown({200, 300});
  runner.touchCancel({200, 300});
  EXPECT_EQ(log, "began cancelled began cancelled ");
}

TEST_F(ButtonTest, OneImageServesBothStates) {
  ImageButton* b = button(scene, {200, 300}, "");
  EXPECT_EQ(b->getPressedTexture(), b->getNormalTexture());
  EXPECT_TRUE(warnings.empty());
}

TEST_F(ButtonTest, DisabledOrHiddenButtonsLetTouchesThrough) {
  Node* holder = Node::create();
  scene->addChild(holder);
  ImageButton* b = button(holder, {200, 300});
  b->setEnabled(false);
  runner.tap({200, 300});
  b->setEnabled(true);
  holder->setVisible(false);  // hidden through its parent
  runner.tap({200, 300});
  holder->setVisible(true);
  runner.tap({200, 300});
  EXPECT_EQ(log, "screen screen began ended ");
}

TEST_F(ButtonTest, DisablingWhileHeldDropsTheTouch) {
  ImageButton* b = button(scene, {200, 300});
  runner.touchDown({200, 300});
  b->setEnabled(false);
  runner.touchMove({201, 300});
  runner.touchUp({201, 300});
  EXPECT_EQ(log, "began ");
  EXPECT_FALSE(b->isHighlighted());
}

TEST_F(ButtonTest, HandlerMayRemoveItsOwnButtonAndItsParentsChildren) {
  // The exit popup's Yes empties the popup from inside the button's began handler.
  Node* popup = Node::create();
  scene->addChild(popup);
  ImageButton* yes = button(popup, {200, 300});
  button(popup, {600, 300});
  yes->setTouchHandler([&](ImageButton*, TouchPhase p) {
    log += "yes ";
    if (p == TouchPhase::Began) popup->removeAllChildren();
  });
  runner.tap({200, 300});
  EXPECT_EQ(log, "yes ");
  EXPECT_TRUE(popup->getChildren().empty());
  log.clear();
  runner.tap({600, 300});
  EXPECT_EQ(log, "screen ");
}

TEST_F(ButtonTest, ReAddedButtonTakesTouchesAgain) {
  ImageButton* b = button(scene, {200, 300});
  b->retain();
  b->removeFromParent();
  runner.tap({200, 300});
  scene->addChild(b);
  b->release();
  runner.tap({200, 300});
  EXPECT_EQ(log, "screen began ended ");
}

TEST_F(ButtonTest, MissingImageGivesAPlaceholderButton) {
  ImageButton* b = ImageButton::create("No_Buton_missing.png");
  ASSERT_NE(b, nullptr);
  EXPECT_TRUE(b->getNormalTexture()->placeholder);
  EXPECT_EQ(b->getContentSize(), Size(64, 64));
  EXPECT_EQ(warnings.size(), 1u);
}

}  // namespace
