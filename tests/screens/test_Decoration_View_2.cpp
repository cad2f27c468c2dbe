// The second decoration stage: the garden as it is built, the roof and stand drops, the panel
// that moves on kind by kind, the paused listeners, the baby's visit and the road out.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "engine/backends/headless/recording_audio.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/key_value_store.h"
#include "engine/services/texture_cache.h"
#include "src/activities/Decoration_View_2.h"
#include "src/app/globals.h"
#include "src/screens/UiButton.h"
#include "tests/screens/decoration_play.h"

namespace {

using decoration_play::opacity;
using engine::AudioOp;
using engine::Vec2;

// Runs the second stage headless and walks it through panel_step, which tells how far the player
// has come: 1 roof, 2 and 3 the two stands, 4 colours, 5 patterns, 6 garlands, 7 stickers, 8 when
// all are chosen. A test plays the steps in that order, because each kind of tile rises only when
// its step is reached.
class DecorationView2 : public ::testing::Test {
 protected:
  DecorationView2() {
    // The globals outlive a test, so they are reset before the screen is built; what the first
    // test reads in House_Making and level_count then comes from this run alone.
    resetGlobalsForTest();
    h.run(createScreenScene<Decoration_View_2>());
  }
  ~DecorationView2() override { resetGlobalsForTest(); }

  // Null when the running screen is of another type, so a test that leaves this stage must not
  // call through it afterwards.
  Decoration_View_2* screen() { return dynamic_cast<Decoration_View_2*>(runningScreen()); }
  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }
  Vec2 pos(const char* name) { return h.node(name)->getPosition(); }
  // Gives the name of the texture a node shows now, or an empty string if the node is not a sprite
  // or has no texture, so a mismatch fails as a plain string comparison.
  std::string picture(const char* name) {
    auto* s = dynamic_cast<engine::Sprite*>(h.node(name));
    return s && s->getTexture() ? s->getTexture()->name : "";
  }
  // Adds up the plays of nine praise files. The tests do not fix which one is picked, so they
  // compare this total. Plays are counted by file name, so the spellings here have to stay as they
  // are.
  size_t praise() {
    size_t n = 0;
    for (const char* v : {"excellent.mp3", "well_done.mp3", "awesome.mp3", "perfect.mp3", "wow.mp3", "great.mp3",
                          "you_have_got_skills.mp3", "amazing.mp3", "you_are_very_telented.mp3"})
      n += played(v);
    return n;
  }
  // Up to the colours: roof laid, both stands placed, every colour tile up.
  void untilColours() {
    play.waitForRoof();
    play.layRoof();
    play.placeBoth();
  }

  testing_support::Harness h;
  // Holds on to h, so it has to be declared after it: members are built in order of declaration.
  decoration_play::StageTwo play{h};
};

TEST_F(DecorationView2, BuildsTheGardenWithEveryChoiceWaitingBelowTheEdge) {
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(House_Making, 2);
  EXPECT_EQ(level_count, 3);
  EXPECT_TRUE(h.store().getBool("level3"));
  ASSERT_NE(Decoration_View_2_Ui, nullptr);
  EXPECT_EQ(Decoration_View_2_Ui->getLocalZOrder(), 50);

  // The x of each tile by its number, shared by all four kinds: tile 3 of any kind waits at (385,
  // -50). Only y changes when a tile rises, to 50.
  constexpr float kSlots[] = {121, 252, 385, 516, 648};
  for (int i = 1; i <= 5; ++i)
    for (const char* kind : {"colour_tiles_", "pattern_tiles_", "sticker_tiles_", "garland_tiles_"}) {
      const std::string name = kind + std::to_string(i);
      ASSERT_NE(h.node(name), nullptr) << name;
      EXPECT_EQ(h.node(name)->getPosition(), (Vec2{kSlots[i - 1], -50})) << name;
      // The position is only one point of the tile; the top edge of its box must also be below 0,
      // or a strip of it could be touched early.
      EXPECT_LT(h.node(name)->getBoundingBox().maxY(), 0) << name << " is out of reach";
    }
  for (const char* layer : {"colour_layer", "pattern_layer", "sticker_layer", "garland_layer", "stand_places_1",
                            "stand_places_2", "title_character"})
    EXPECT_FALSE(h.node(layer)->isVisible()) << layer;
  // The hidden layers already hold a picture before anything is chosen, so visibility, not the
  // texture, shows whether a choice was made.
  EXPECT_EQ(picture("pattern_layer"), "Pattern_Use_5.png");
  EXPECT_EQ(picture("garland_layer"), "Bandanwar_Use_5.png");
  auto* baby = dynamic_cast<engine::SkeletonNode*>(h.node("baby"));
  EXPECT_EQ(baby->currentAnimation(0), "Walk");
  EXPECT_FLOAT_EQ(baby->getTimeScale(), 0.2f);
  EXPECT_LT(baby->getBoundingBox().maxX(), 0);
  EXPECT_FLOAT_EQ(h.node("title_character")->getScaleX(), 0.7f);
  EXPECT_FLOAT_EQ(h.node("select_icon")->getScaleX(), 0.5f);
  size_t preloads = 0;
  for (const auto& c : h.audio().calls()) preloads += c.op == AudioOp::PreloadEffect;
  EXPECT_EQ(preloads, 18u);

  // The roof slides in after a second; the arrow shows over it half a second later.
  h.advance(1.55);
  EXPECT_EQ(pos("roof"), (Vec2{384, 325}));
  EXPECT_EQ(played("Panel_tool_come.mp3"), 1u);
  EXPECT_EQ(played("hintsound.mp3"), 1u);
  EXPECT_EQ(pos("hint_arrow").x, 384);
  // Turns each warning logged while building and sliding in into a failure that carries its text.
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

TEST_F(DecorationView2, AMissedRoofFliesBackAndALaidRoofStays) {
  play.waitForRoof();
  h.drag(h.centre("roof"), Vec2{383, 600}, 8);  // short of the outline
  EXPECT_EQ(opacity(h, "roof"), 255);
  EXPECT_EQ(played("close.mp3"), 1u);
  h.advance(0.6);
  EXPECT_EQ(pos("roof"), (Vec2{384, 325}));
  EXPECT_EQ(screen()->panel_step, 1);

  // Caught again on its way back, it stays under the finger instead of flying on.
  h.drag(h.centre("roof"), Vec2{383, 450}, 8);
  h.advance(0.1);
  const Vec2 caught = h.centre("roof");
  h.down(caught);
  h.move(caught + Vec2{0, 20});
  h.advance(0.6);
  // A flight still running would have carried the roof to y 325 by now. The small tolerance is for
  // float sums along the drag.
  EXPECT_NEAR(pos("roof").y, caught.y + 20, 0.01);
  h.up(caught + Vec2{0, 20});
  h.advance(0.6);
  EXPECT_NEAR(pos("roof").y, caught.y, 0.01) << "back where it was caught";
  h.drag(h.centre("roof"), Vec2{384, 325}, 8);
  h.advance(0.6);

  h.drag(h.centre("roof"), decoration_play::kRoofOutline, 8);
  // The drop leaves its mark at once: 253 for a laid roof, against 255 after the miss above.
  EXPECT_EQ(opacity(h, "roof"), 253);
  h.advance(0.7);
  EXPECT_EQ(pos("roof"), (Vec2{383, 758}));
  h.drag(h.centre("roof"), Vec2{383, 300}, 8);  // once laid it cannot be moved
  EXPECT_EQ(pos("roof"), (Vec2{383, 758}));
  h.advance(0.4);
  EXPECT_EQ(screen()->panel_step, 2);
  EXPECT_EQ(praise(), 1u);
  h.advance(0.5);
  EXPECT_EQ(pos("stands_1"), (Vec2{660, 80}));
}

// Where each stand is let go, and whether that places it.
struct StandDrop {
  // Also used as the test's name suffix, so it must be unique and hold only letters, digits and
  // underscores.
  const char* what;
  // 1 or 2; completes the node names of both the stand that is dragged and the place that appears
  // for it.
  int stand;
  Vec2 at;
  bool placed;
};
// Found by GoogleTest through the argument's type, so a failure prints the case's words and not
// its raw bytes.
void PrintTo(const StandDrop& d, std::ostream* os) { *os << d.what; }


class DecorationView2Stands : public DecorationView2, public ::testing::WithParamInterface<StandDrop> {};

TEST_P(DecorationView2Stands, EachGoesOnlyToItsOwnPlace) {
  const StandDrop& d = GetParam();
  play.waitForRoof();
  play.layRoof();
  // The second stand has its turn only after the first is placed. Its cases therefore start at
  // step 3, and a good drop takes them to 4.
  if (d.stand == 2) play.placeStand("stands_1", decoration_play::kRightPlace);
  const std::string stand = "stands_" + std::to_string(d.stand);
  const std::string place = "stand_places_" + std::to_string(d.stand);
  // Read after the setup and before the drag, since a missed stand must return to exactly this
  // point.
  const Vec2 home = pos(stand.c_str());
  const int step = screen()->panel_step;
  h.drag(h.centre(stand), d.at, 10);
  h.advance(1.1);
  EXPECT_EQ(h.node(place)->isVisible(), d.placed);
  if (d.placed) {
    // A placed stand is not moved into the picture: the dragged node turns transparent and the
    // separate place node is shown instead.
    EXPECT_EQ(opacity(h, stand.c_str()), 0);
    EXPECT_EQ(screen()->panel_step, step + 1);
  } else {
    EXPECT_EQ(opacity(h, stand.c_str()), 255);
    EXPECT_EQ(pos(stand.c_str()), home);
    EXPECT_EQ(screen()->panel_step, step);
  }
}

// Crosses both stands with both spots, so the same point, such as (656, 220), must accept stand 1
// and refuse stand 2.
INSTANTIATE_TEST_SUITE_P(Drops, DecorationView2Stands,
                         ::testing::Values(StandDrop{"first_on_the_right", 1, {656, 220}, true},
                                           StandDrop{"first_on_the_left", 1, {137, 220}, false},
                                           StandDrop{"second_on_the_left", 2, {137, 220}, true},
                                           StandDrop{"second_on_the_right", 2, {656, 220}, false}),
                         [](const auto& info) { return std::string(info.param.what); });

TEST_F(DecorationView2, QuickChoicesLeaveTheLastInThePictureAndTheSelectIconInReach) {
  untilColours();
  ASSERT_EQ(screen()->panel_step, 4);
  ASSERT_EQ(pos("colour_tiles_5"), (Vec2{648, 50}));
  // Earlier steps may have played this sound too, so only the increase is checked.
  const size_t sparkles = played("particle.mp3");
  // Three taps in one frame: each would otherwise add its own move to the select icon's.
  for (const char* tile : {"colour_tiles_1", "colour_tiles_4", "colour_tiles_3"}) h.tap(tile);
  h.advance(0.6);
  EXPECT_TRUE(h.node("colour_layer")->isVisible());
  EXPECT_EQ(picture("colour_layer"), "Color_Use_3.png");
  // The sparkle sound is played for each tap, unlike the praise, which is given once for the
  // three.
  EXPECT_EQ(played("particle.mp3"), sparkles + 3);
  EXPECT_EQ(praise(), 3u + 1u) << "the stands' two and the roof's, then one for the taps of one frame";
  // The icon's resting place. Moves that added up would have carried it past this point.
  EXPECT_EQ(pos("select_icon"), (Vec2{692, 101}));
  // Slower taps each get their own praise.
  h.tap("colour_tiles_2");
  h.advance(0.3);
  h.tap("colour_tiles_5");
  h.advance(0.6);
  EXPECT_EQ(picture("colour_layer"), "Color_Use_5.png");
  // Four so far, plus one for each of the two taps 0.3 s apart.
  EXPECT_EQ(praise(), 6u);
  EXPECT_EQ(pos("select_icon"), (Vec2{692, 101}));
}

TEST_F(DecorationView2, ThePanelDipsBetweenKindsAndTheOldTilesGoAllTheWayDown) {
  play.waitForRoof();
  play.layRoof();
  play.placeStand("stands_1", decoration_play::kRightPlace);
  // Placed one by one instead of through untilColours(), which returns with every tile already up;
  // this test needs the moment when tile 5 is still rising.
  play.placeStand("stands_2", decoration_play::kLeftPlace);
  // The first colour is up before the last: choose it and go on while tile 5 still rises.
  h.advance(0.2);
  ASSERT_EQ(pos("colour_tiles_1"), (Vec2{121, 50}));
  ASSERT_LT(pos("colour_tiles_5").y, 50);
  h.tap("colour_tiles_1");
  h.advance(0.35);
  h.tap("select_icon");
  h.advance(0.25);
  ASSERT_EQ(screen()->panel_step, 5);
  const size_t knocks = played("item_back_to_place_2.mp3");
  // Starts above any height the panel takes here, so the first frame replaces it. The panel dips
  // and is back within the 60 frames, so a single look at the end would miss the dip.
  float lowest = 100;
  for (int f = 0; f < 60; ++f) {
    h.frames(1);
    lowest = std::min(lowest, pos("bottom_panel").y);
  }
  // The lowered panel lies at -62; the limit is a little higher, since no sampled frame need hit
  // the lowest point exactly.
  EXPECT_LT(lowest, -55) << "the panel dipped";
  EXPECT_EQ(pos("bottom_panel").y, 62) << "and rose again";
  h.advance(2.0);
  for (int i = 1; i <= 5; ++i) {
    const std::string c = "colour_tiles_" + std::to_string(i), p = "pattern_tiles_" + std::to_string(i);
    // Tile 5 is the critical one: if its rise were still running against the move down, it would
    // end above -50.
    EXPECT_EQ(pos(c.c_str()).y, -50) << c;
    EXPECT_EQ(pos(p.c_str()).y, 50) << p;
  }
  EXPECT_EQ(played("item_back_to_place_2.mp3"), knocks + 5) << "five knocks as the tiles rise";

  // From here the steps run 5 to 8. Garlands come before stickers, so after the garland choice the
  // sticker tiles are the ones up.
  play.chooseAndGoOn("pattern_tiles_2");
  play.chooseAndGoOn("garland_tiles_2");
  EXPECT_EQ(pos("sticker_tiles_2").y, 50);
  EXPECT_EQ(pos("garland_tiles_2").y, -50);
  EXPECT_EQ(picture("garland_layer"), "Bandanwar_Use_2.png");
  play.chooseAndGoOn("sticker_tiles_4");
  EXPECT_EQ(screen()->panel_step, 8);
  EXPECT_EQ(pos("bottom_panel").y, -62);
  EXPECT_EQ(pos("select_icon"), (Vec2{900, 101}));
  EXPECT_EQ(pos("sticker_tiles_4").y, -50);
  // The choices stay in the picture to the end.
  EXPECT_EQ(picture("colour_layer"), "Color_Use_1.png");
  EXPECT_EQ(picture("pattern_layer"), "Pattern_Use_2.png");
  EXPECT_EQ(picture("sticker_layer"), "Sticker_Use_4.png");
}

TEST_F(DecorationView2, TouchesAndTheBackKeyRestForTwoSecondsAfterTheSelectIcon) {
  untilColours();
  h.tap("colour_tiles_1");
  h.advance(0.6);
  h.tap("select_icon");
  h.tap("select_icon");  // the same moment: one step only
  h.advance(0.3);
  EXPECT_EQ(screen()->panel_step, 5);
  h.advance(1.5);
  h.back();
  h.tap("home_button");
  // 1.8 s after the tap, so both the back key and the home button still go unheard.
  EXPECT_EQ(open_check, 0);
  h.advance(0.3);  // 2.1 s after the tap
  h.back();
  EXPECT_EQ(open_check, 1);
  h.tap("no_button");
  // The second tap on the icon was dropped, not kept for later: the step is still 5 once the rest
  // is over.
  EXPECT_EQ(screen()->panel_step, 5);
}

TEST_F(DecorationView2, TheBabyAnswersOneTapOnceItStands) {
  untilColours();
  play.chooseAndGoOn("colour_tiles_1");
  play.chooseAndGoOn("pattern_tiles_1");
  play.chooseAndGoOn("garland_tiles_1");
  h.tap("sticker_tiles_1");
  h.advance(0.6);
  h.tap("select_icon");
  h.advance(1.8);
  EXPECT_EQ(played("laughs-50.mp3"), 1u) << "the baby comes";
  h.advance(1.5);
  auto* baby = dynamic_cast<engine::SkeletonNode*>(h.node("baby"));
  // Makes sure the next tap really lands on a visible baby, so that no answer means the tap was
  // ignored and not that it missed.
  ASSERT_GT(baby->getBoundingBox().maxX(), 200) << "in sight, walking";
  h.tap(h.centre("baby"));
  EXPECT_FALSE(h.node("title_character")->isVisible());
  h.advance(1.6);
  EXPECT_EQ(pos("baby"), (Vec2{384, 24}));
  EXPECT_EQ(played("win.mp3"), 0u);
  EXPECT_EQ(pos("hint_arrow").x, 390);

  h.tap(h.centre("baby"));
  // Aims at a fixed point, as the baby may have moved after the first tap; win.mp3 must still
  // count one.
  h.tap(Vec2{384, 200});  // where it stood
  EXPECT_TRUE(h.node("title_character")->isVisible());
  EXPECT_EQ(played("win.mp3"), 1u);
  // One laugh when the baby came in and one for the tap that was answered.
  EXPECT_EQ(played("laughs-50.mp3"), 2u);
  EXPECT_NE(h.node("confetti"), nullptr);
  // The arrow is put away by moving it far outside the window, so its position is checked, not its
  // visibility.
  EXPECT_EQ(pos("hint_arrow"), (Vec2{200000, 200000}));
  h.advance(0.1);
  EXPECT_EQ(pos("next_button").x, -100) << "it waits 0.2 s";
  h.advance(0.6);
  EXPECT_EQ(pos("next_button"), (Vec2{53, 660}));
}

TEST_F(DecorationView2, NextLeadsThroughTheInterstitialToTheMiniGameHub) {
  play.untilTheBabyStands();
  h.tap(h.centre("baby"));
  h.advance(0.8);
  // With 0 here, the 3 expected below can only have been set by the next button.
  level_count = 0;  // whatever happened since, next names the mini-game hub
  h.tap("next_button");
  EXPECT_EQ(NextVar, 1);
  EXPECT_EQ(level_count, 3);
  h.frames(1);
  ASSERT_EQ(h.sceneName(), "Loading_AD");
  // Long enough for the interstitial screen to run out and open the hub by itself, without a
  // touch.
  h.advance(12.3);
  EXPECT_EQ(h.sceneName(), "Sub_Level_Screen");
}

}  // namespace
