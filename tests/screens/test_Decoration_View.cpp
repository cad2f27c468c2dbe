// The first decoration stage: the board as it is built, the page drops that count and those
// that do not, the tape roll, and the roads out through next, home and the back key.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/backends/headless/recording_audio.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/services/key_value_store.h"
#include "src/activities/Decoration_View.h"
#include "src/app/globals.h"
#include "src/screens/Exit_PopUp_Ad_View.h"
#include "src/screens/UiButton.h"
#include "tests/screens/decoration_play.h"

namespace {

using decoration_play::opacity;
using engine::AudioOp;
using engine::Vec2;

class DecorationView : public ::testing::Test {
 protected:
  DecorationView() {
    resetGlobalsForTest();
    h.run(createScreenScene<Decoration_View>());
  }
  ~DecorationView() override { resetGlobalsForTest(); }

  Decoration_View* screen() { return dynamic_cast<Decoration_View*>(runningScreen()); }
  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }
  Vec2 pos(const char* name) { return h.node(name)->getPosition(); }
  int childrenNamed(const std::string& name) {
    int n = 0;
    for (engine::Node* c : screen()->getChildren()) n += c->getName() == name;
    return n;
  }
  int popups() {
    int n = 0;
    for (engine::Node* c : screen()->getChildren()) n += dynamic_cast<Exit_PopUp_Ad_View*>(c) != nullptr;
    return n;
  }

  testing_support::Harness h;
  decoration_play::StageOne play{h};
};

TEST_F(DecorationView, BuildsTheBoardInTableOrderAndPointsAtThePageButton) {
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(House_Making, 1);
  EXPECT_EQ(level_count, 3);
  EXPECT_TRUE(h.store().getBool("level3"));
  ASSERT_NE(Decoration_View_Ui, nullptr);
  EXPECT_EQ(Decoration_View_Ui->getLocalZOrder(), 50);
  EXPECT_EQ(screen()->page_index, 1);

  // Drawn in the order they were added, the next button (z 10) after them all.
  std::vector<std::string> order;
  for (engine::Node* c : screen()->getChildren())
    if (!c->getName().empty() && c != Decoration_View_Ui) order.push_back(c->getName());
  const std::vector<std::string> expected = {
      "background", "page_shadows_1", "page_shadows_2", "pages_1", "pages_2", "page_button", "page_hint",
      "tape_bar", "roll_button", "tape_roll", "home_button", "more_games_button", "hint_arrow", "next_button"};
  EXPECT_EQ(order, expected);
  EXPECT_EQ(h.node("next_button")->getLocalZOrder(), 10);
  EXPECT_FALSE(h.node("page_hint")->isVisible());
  EXPECT_EQ(opacity(h, "page_shadows_1"), 0);
  EXPECT_FLOAT_EQ(screen()->tape_bar->getPercentage(), 0);
  EXPECT_EQ(screen()->tape_bar->getMidpoint(), (Vec2{0, 1}));

  // Eighteen effects preloaded in their order.
  std::vector<std::string> preloads;
  for (const auto& c : h.audio().calls())
    if (c.op == AudioOp::PreloadEffect) preloads.push_back(c.file);
  ASSERT_EQ(preloads.size(), 18u);
  EXPECT_EQ(preloads.front(), "laughs-50.mp3");
  EXPECT_EQ(preloads[12], "hintsound.mp3");
  EXPECT_EQ(preloads.back(), "close.mp3");

  h.advance(1.45);
  EXPECT_EQ(played("hintsound.mp3"), 0u);
  EXPECT_EQ(opacity(h, "page_shadows_2"), 255);
  EXPECT_EQ(pos("home_button"), (Vec2{53, 880}));
  EXPECT_EQ(pos("more_games_button"), (Vec2{53, 770}));
  h.advance(0.1);
  EXPECT_EQ(played("hintsound.mp3"), 1u);
  EXPECT_EQ(pos("page_button"), (Vec2{675, 108}));
  EXPECT_EQ(pos("hint_arrow").x, 700);
  EXPECT_LT(pos("hint_arrow").y, 40) << "starts from the lower end";
  h.advance(0.25);
  EXPECT_GT(pos("hint_arrow").y, 45) << "near the upper end after one half";
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

// Where the first page is let go, and whether that lays it on the upper outline.
struct Drop {
  const char* what;
  Vec2 at;
  bool laid;
};
void PrintTo(const Drop& d, std::ostream* os) { *os << d.what; }


class DecorationViewFirstPage : public DecorationView, public ::testing::WithParamInterface<Drop> {};

TEST_P(DecorationViewFirstPage, CountsOnlyOverItsOwnOutline) {
  const Drop& d = GetParam();
  h.random().pushNext32({9 * 7 + 4});  // "wow.mp3"
  play.waitForPageButton();
  h.drag(h.centre("page_button"), d.at, 10);
  EXPECT_EQ(played("close.mp3"), d.laid ? 0u : 1u);
  EXPECT_EQ(screen()->page_dragging, false);
  h.advance(0.7);
  if (d.laid) {
    EXPECT_EQ(screen()->page_index, 2);
    EXPECT_EQ(pos("pages_1"), (Vec2{356, 703}));
    EXPECT_TRUE(h.node("pages_1")->isVisible());
    EXPECT_EQ(played("particle.mp3"), 1u);
    EXPECT_EQ(played("wow.mp3"), 1u);
    EXPECT_EQ(childrenNamed("sparkles"), 1);
  } else {
    EXPECT_EQ(screen()->page_index, 1);
    EXPECT_EQ(pos("pages_1"), (Vec2{675, 108})) << "back at the page button";
    EXPECT_FALSE(h.node("pages_1")->isVisible());
    EXPECT_EQ(played("wow.mp3"), 0u);
  }
}

INSTANTIATE_TEST_SUITE_P(Drops, DecorationViewFirstPage,
                         ::testing::Values(Drop{"on its outline", {356, 703}, true},
                                           Drop{"a little off", {500, 780}, true},
                                           Drop{"on the lower outline", {401, 341}, false},
                                           Drop{"beside the board", {700, 900}, false}),
                         [](const auto& info) {
                           std::string n = info.param.what;
                           for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

TEST_F(DecorationView, TheSecondPageGoesOnlyOnTheLowerOutline) {
  play.waitForPageButton();
  play.layPage(decoration_play::kUpperOutline);
  h.drag(h.centre("page_button"), decoration_play::kUpperOutline, 10);
  h.advance(0.7);
  EXPECT_EQ(screen()->page_index, 2);
  EXPECT_EQ(pos("pages_1"), (Vec2{356, 703})) << "the first page stays where it lies";
  EXPECT_FALSE(h.node("pages_2")->isVisible());
  play.layPage(decoration_play::kLowerOutline);
  EXPECT_EQ(screen()->page_index, 3);
  EXPECT_EQ(pos("pages_2"), (Vec2{401, 341}));
}

TEST_F(DecorationView, AMissedPageComesBackUnderTheFingerEvenWhileItFliesHome) {
  play.waitForPageButton();
  h.drag(h.centre("page_button"), Vec2{700, 900}, 5);
  h.advance(0.1);  // still on its way back to the button
  const Vec2 button = h.centre("page_button");
  h.down(button);
  h.move(button + Vec2{-30, 40});
  h.advance(0.8);  // longer than the flight home and its hide
  EXPECT_TRUE(h.node("pages_1")->isVisible());
  EXPECT_EQ(pos("pages_1"), (button + Vec2{-30, 40}));
  h.move(decoration_play::kUpperOutline);
  h.up(decoration_play::kUpperOutline);
  EXPECT_EQ(screen()->page_index, 2);
}

TEST_F(DecorationView, TheRollWaitsOffScreenUntilBothPagesLie) {
  play.waitForPageButton();
  // Below the window, where no touch reaches; a touch on the page button's spot takes a page.
  EXPECT_LT(h.node("roll_button")->getBoundingBox().maxY(), 0);
  h.tap(Vec2{675, 108});
  EXPECT_EQ(screen()->tape_state, 0);
  play.layPage(decoration_play::kUpperOutline);
  EXPECT_LT(h.node("roll_button")->getBoundingBox().maxY(), 0);

  h.drag(h.centre("page_button"), decoration_play::kLowerOutline, 10);
  EXPECT_EQ(played("close.mp3"), 2u) << "the tap's miss, then both pages lie";
  EXPECT_EQ(pos("hint_arrow"), (Vec2{20000, 20000}));
  const size_t chimes = played("hintsound.mp3");
  h.advance(1.45);
  EXPECT_EQ(played("hintsound.mp3"), chimes) << "the run due 0.1 s after the drop was moved on";
  h.advance(0.1);
  EXPECT_EQ(played("hintsound.mp3"), chimes + 1);
  EXPECT_EQ(pos("hint_arrow").x, 700);
  EXPECT_EQ(pos("page_button"), (Vec2{675, -108}));
  EXPECT_EQ(pos("roll_button"), (Vec2{675, 108}));
  // The page button has gone: touching the roll button picks up the roll only.
  h.down(pos("roll_button"));
  EXPECT_EQ(screen()->tape_state, 1);
  EXPECT_FALSE(screen()->page_dragging);
  h.up(pos("roll_button"));
}

TEST_F(DecorationView, TheRollLetGoShortGoesBackAndOnTheStartFixesTheTape) {
  play.waitForPageButton();
  play.layBoth();
  h.drag(h.centre("roll_button"), Vec2{300, 489}, 8);
  EXPECT_EQ(screen()->tape_state, 0);
  EXPECT_TRUE(h.node("page_hint")->isVisible());
  h.advance(0.6);
  EXPECT_FALSE(h.node("tape_roll")->isVisible());
  EXPECT_EQ(pos("tape_roll"), (Vec2{675, 108}));
  EXPECT_FLOAT_EQ(screen()->tape_bar->getPercentage(), 0);

  h.drag(h.centre("roll_button"), decoration_play::kTapeStart, 12);
  EXPECT_EQ(screen()->tape_state, 2);
  EXPECT_EQ(played("Tape.mp3"), 1u);
  EXPECT_TRUE(h.node("page_hint")->isVisible());
  h.advance(1.2);
  EXPECT_NEAR(screen()->tape_bar->getPercentage(), 50, 5) << "halfway along";
  h.advance(1.1);
  EXPECT_FLOAT_EQ(screen()->tape_bar->getPercentage(), 100);
  EXPECT_EQ(pos("next_button").x, -100) << "the next button is not in yet";
  // Once fixed, the roll button cannot give the roll again, even before it leaves.
  h.tap(Vec2{675, 108});
  h.up(Vec2{675, 108});
  EXPECT_EQ(screen()->tape_state, 2);
  h.advance(1.1);
  EXPECT_FALSE(h.node("tape_roll")->isVisible());
  EXPECT_EQ(pos("roll_button"), (Vec2{900, 108}));
  h.advance(0.5);
  EXPECT_EQ(pos("next_button"), (Vec2{53, 660}));
}

TEST_F(DecorationView, NextOpensTheSecondStageDirectlyAndOnce) {
  play.playAll();
  ASSERT_EQ(pos("next_button"), (Vec2{53, 660}));
  const Vec2 next = h.centre("next_button");
  h.tap(next);
  h.tap(next);  // in the same frame: the button has already gone
  EXPECT_EQ(NextVar, 1);
  EXPECT_EQ(played("button.mp3"), 4u) << "two pages, the roll, next";
  h.frames(1);
  EXPECT_EQ(h.sceneName(), "Decoration_View_2");
  EXPECT_EQ(level_count, 3);
  EXPECT_EQ(House_Making, 2);
}

TEST_F(DecorationView, HomeAndBackOpenOnePopupEvenDuringADrag) {
  play.waitForPageButton();
  h.down(h.centre("page_button"));
  h.move(Vec2{400, 600});
  h.back();
  EXPECT_EQ(open_check, 1);
  EXPECT_EQ(h.audio().musicState(), engine::SoundState::Paused) << "the back key pauses the music";
  h.up(Vec2{400, 600});  // the drag ends like any drop that misses
  EXPECT_FALSE(screen()->page_dragging);
  EXPECT_EQ(popups(), 1);
  h.tap("no_button");
  EXPECT_EQ(open_check, 0);
  h.advance(0.6);

  // The home button: a click, the popup, the loop paused, the music left playing.
  h.audio().playMusic("Mainscreen.mp3", true);
  h.tap("home_button");
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(h.director().isPaused());
  EXPECT_EQ(h.audio().musicState(), engine::SoundState::Playing);
  h.tap("home_button");  // lands on the popup
  h.back();
  EXPECT_EQ(popups(), 2) << "the first, emptied popup stays; one more is open";
  // The newest popup's yes button; the emptied one's waits outside the window.
  Exit_PopUp_Ad_View* last = nullptr;
  for (engine::Node* c : screen()->getChildren())
    if (auto* p = dynamic_cast<Exit_PopUp_Ad_View*>(c)) last = p;
  ASSERT_NE(last, nullptr);
  h.tap(last->getChildByName("yes_button")->getBoundingBox().origin + Vec2{20, 20});
  h.frames(1);
  EXPECT_EQ(h.sceneName(), "Level_Screen");
}

TEST_F(DecorationView, SqueezedBelowABannerThePagesStillFindTheirOutlines) {
  // A 100-pixel banner on a 2000-pixel screen squeezes the layer to 95 % of its height; the
  // drags are tested in the layer's own space, so dragging to the drawn outlines lays the pages.
  Device_Resosultion_Height = 2000;
  h.java().answer("bannerHeight", "100");
  h.run(createScreenScene<Decoration_View>());
  ASSERT_FLOAT_EQ(screen()->getScaleY(), 0.95f);
  play.waitForPageButton();
  auto drawn = [&](const char* name) { return screen()->convertToWorldSpace(pos(name)); };
  for (const char* outline : {"page_shadows_1", "page_shadows_2"}) {
    h.drag(screen()->convertToWorldSpace(pos("page_button")), drawn(outline), 10);
    h.advance(0.7);
  }
  EXPECT_EQ(screen()->page_index, 3);
  h.advance(1.0);
  const Vec2 start = screen()->convertToWorldSpace({95, 489});
  h.drag(drawn("roll_button"), start, 12);
  EXPECT_EQ(screen()->tape_state, 2);
  // Just above the lower edge of the drawn home button: outside the button's unsqueezed box.
  const engine::Rect home = h.node("home_button")->getBoundingBox();
  h.tap(screen()->convertToWorldSpace({home.midX(), home.minY() + 3}));
  EXPECT_EQ(open_check, 1);
}

TEST_F(DecorationView, MoreGamesOpensTheMoreAppsPageAtAnyTime) {
  h.advance(0.9);
  h.tap("more_games_button");
  EXPECT_EQ(played("button.mp3"), 1u);
  EXPECT_EQ(h.sceneName(), "Decoration_View");
  bool shown = false;
  for (const auto& c : h.java().calls()) shown |= c.method == "moreApps";
  EXPECT_TRUE(shown);
}

}  // namespace
