// A finger that carries an item when the exit popup opens: the screen beneath loses the touch at
// once, the item goes home as on a lifted finger, the rest of the drag moves nothing and plays
// nothing, and after No the screen takes touches again. One row a screen that carries things.
#include <cmath>
#include <functional>
#include <string>

#include "engine/core/node.h"
#include "engine/services/audio_engine.h"
#include "src/app/screens.h"
#include "src/screens/scene_skeleton.h"
#include "tests/screens/abacus_play.h"
#include "tests/screens/bath_play.h"
#include "tests/screens/bedtime_play.h"
#include "tests/screens/cookies_play.h"
#include "tests/screens/decoration_play.h"
#include "tests/screens/feeding_play.h"
#include "tests/screens/nav_fixture.h"
#include "tests/screens/shadow_play.h"

namespace {

using engine::Vec2;
using nav_testing::NavTest;
using testing_support::Harness;

struct Row {
  const char* screen;
  std::function<void(Harness&)> ready;  // until the item can be picked up
  const char* pickAt;                   // the node the finger goes down on
  const char* carried;                  // the node that follows the finger
  std::function<Vec2(Harness&)> target; // where the drag is heading
};

const Row kRows[] = {
    {"bath_view",
     [](Harness& h) {
       bath_play::Bath b{h};
       b.turnOnTap();
       b.babyIntoTub();
     },
     "mop_thumb", "mop_tool", [](Harness& h) { return h.centre("puddle_1"); }},
    {"EatingScene", [](Harness& h) { feeding_play::Feeding{h}.choose("apple_thumb"); }, "apple", "apple",
     [](Harness& h) { return h.centre("mouth_target"); }},
    {"Sleeping_View", [](Harness& h) { h.advance(bedtime_play::kFirstLit + 0.1); }, "tool_buttons_1",
     "tool_images_1", [](Harness&) { return bedtime_play::kTargets[1]; }},
    {"Cookies_View",
     [](Harness& h) {
       cookies_play::Story s{h};
       s.walkIn();
       s.toTheFloor();
       s.jumpOnTheFloor();
     },
     "table_thumb", "table_tool", [](Harness&) { return cookies_play::kTablePlace; }},
    {"Decoration_View", [](Harness& h) { decoration_play::StageOne{h}.waitForPageButton(); }, "page_button",
     "pages_1", [](Harness&) { return decoration_play::kUpperOutline; }},
    {"Decoration_View_2", [](Harness& h) { decoration_play::StageTwo{h}.waitForRoof(); }, "roof", "roof",
     [](Harness&) { return decoration_play::kRoofOutline; }},
    {"Abacus_Ball_Counting", [](Harness& h) { h.advance(abacus_play::kIntro); }, "panel_balls_1", "panel_balls_1",
     [](Harness& h) { return h.centre("rods_1"); }},
    {"ShadowMatching", [](Harness& h) { shadow_play::Game{h}.go(); }, "parts_1_1", "parts_1_1",
     [](Harness& h) { return h.centre("shadows_1_1"); }},
};

class TouchUnderPopup : public NavTest {
 protected:
  size_t effectsPlayed() {
    size_t n = 0;
    for (const engine::AudioCall& c : h.audio().calls()) n += c.op == engine::AudioOp::PlayEffect ? 1 : 0;
    return n;
  }
};

TEST_F(TouchUnderPopup, TheCarriedItemGoesHomeAndTheRestOfTheDragDoesNothing) {
  for (const Row& r : kRows) {
    SCOPED_TRACE(r.screen);
    resetGlobalsForTest();
    h.run(createScreen(r.screen));
    r.ready(h);
    engine::Node* carried = h.node(r.carried);
    ASSERT_NE(carried, nullptr);
    const Vec2 home = carried->getPosition();
    const Vec2 from = h.centre(r.pickAt);
    const Vec2 to = r.target(h);
    // A fifth of the way: the item is in the hand, nowhere near its target yet.
    h.down(from);
    for (int i = 1; i <= 2; ++i) h.move(from + (to - from) * (i / 10.0f));
    ASSERT_NE(carried->getPosition(), home) << "the drag never picked the item up";

    h.back();
    ASSERT_EQ(open_check, 1);
    const Vec2 dropped = carried->getPosition();
    const size_t effects = effectsPlayed();
    for (int i = 3; i <= 10; ++i) h.move(from + (to - from) * (i / 10.0f));
    for (int i = 0; i < 30; ++i) h.move(to + (i % 2 ? Vec2{6, 4} : Vec2{-6, -4}));
    h.up(to);
    // A fresh touch where the item is picked up, unless a popup button lies there.
    if (from.y > 140) h.tap(from);
    EXPECT_EQ(carried->getPosition(), dropped) << "the item followed a finger under the popup";
    EXPECT_EQ(effectsPlayed(), effects) << "the screen beneath played a sound under the popup";

    h.tap("no_button");
    h.advance(1.0);
    const Vec2 now = carried->getPosition();
    EXPECT_TRUE(!carried->isVisible() || (std::abs(now.x - home.x) < 1 && std::abs(now.y - home.y) < 1))
        << "the item did not go home: it is at " << carried->getPosition().x << ", "
        << carried->getPosition().y;
    // The screen has its touches back: the item can be picked up again.
    h.advance(1.0);
    h.down(h.centre(r.pickAt));
    h.move(from + (to - from) * 0.2f);
    EXPECT_NE(carried->getPosition(), home) << "the screen takes no touch after No";
    h.up(from + (to - from) * 0.2f);
  }
}

}  // namespace
