// The shadow-matching screen: its objects as built, when parts can and cannot be picked, the
// drag rules (own shadow only, placed once), each vehicle completed once, the celebration that
// ends the game, and the roads out through the buttons.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/backends/headless/recording_audio.h"
#include "engine/services/recording_java_caller.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/texture_cache.h"
#include "src/app/globals.h"
#include "src/games/ShadowMatching.h"
#include "src/screens/UiButton.h"
#include "tests/screens/shadow_play.h"

namespace {

using engine::AudioOp;
using engine::Vec2;
using shadow_play::part;
using shadow_play::shadowOf;

class ShadowMatchingTest : public ::testing::Test {
 protected:
  ShadowMatchingTest() {
    resetGlobalsForTest();
    h.run(createScreenScene<ShadowMatching>());
  }
  ~ShadowMatchingTest() override { resetGlobalsForTest(); }

  ShadowMatching* game() { return play.screen(); }
  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }
  std::string picture(const std::string& name) {
    auto* s = dynamic_cast<engine::Sprite*>(h.node(name));
    return s && s->getTexture() ? s->getTexture()->name : "";
  }
  Vec2 position(const std::string& name) { return h.node(name)->getPosition(); }
  size_t praise() {
    size_t n = 0;
    for (const char* voice : shadow::kPraise) n += played(voice);
    return n;
  }
  void expectNoWarnings() {
    for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
  }

  testing_support::Harness h;
  shadow_play::Game play{h};
};

TEST_F(ShadowMatchingTest, BuildsEveryVehicleWithItsPartsHiddenAndTheButtons) {
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->getTag(), 1000);
  EXPECT_EQ(Sub_Level_Var, 1);
  ASSERT_NE(ShadowMatching_Ui, nullptr);
  EXPECT_EQ(ShadowMatching_Ui->getLocalZOrder(), 50);

  for (int v = 1; v <= 4; ++v) {
    const shadow::VehicleRow& r = shadow::kVehicles[v - 1];
    auto* skeleton = dynamic_cast<engine::SkeletonNode*>(h.node("vehicle_skeletons_" + std::to_string(v)));
    ASSERT_NE(skeleton, nullptr) << v;
    EXPECT_FLOAT_EQ(skeleton->getTimeScale(), 0.4f);
    // Only the first vehicle plays and drives in; the others wait 1000 to the right.
    EXPECT_EQ(skeleton->currentAnimation(0), v == 1 ? "Pink" : "") << v;
    if (v > 1) {
      EXPECT_EQ(skeleton->getPosition(), (Vec2{r.centre.x + 1000, r.centre.y})) << v;
    }
    EXPECT_FALSE(h.node("vehicle_bodies_" + std::to_string(v))->isVisible());
    for (int i = 1; i <= int(r.partCount); ++i) {
      EXPECT_FALSE(h.node(part(v, i))->isVisible()) << part(v, i);
      EXPECT_FALSE(h.node(shadowOf(v, i))->isVisible()) << shadowOf(v, i);
      EXPECT_EQ(h.node(part(v, i))->getLocalZOrder(), v == 4 ? 4 : 2);
      EXPECT_EQ(position(part(v, i)), r.parts[i - 1].home);
      EXPECT_EQ(picture(part(v, i)), r.parts[i - 1].image);
    }
  }
  EXPECT_EQ(h.node("parts_4_6")->getPosition(), (Vec2{-20, 704.9f}));
  EXPECT_EQ(h.node("go_button")->getScaleX(), 0);
  EXPECT_EQ(h.node("help_screen")->getScaleX(), 0);
  EXPECT_EQ(position("next_button"), (Vec2{-200, 660}));
  EXPECT_EQ(h.node("home_button")->getLocalZOrder(), 14);
  EXPECT_FALSE(h.node("hint_arrow")->isVisible());

  // All effects stop before anything of this screen sounds, then the preloads, then the horn.
  const auto& calls = h.audio().calls();
  ASSERT_FALSE(calls.empty());
  EXPECT_EQ(calls.front().op, AudioOp::StopAllEffects);
  EXPECT_EQ(h.audio().callsOf(AudioOp::PreloadEffect).size(), std::size(shadow::kPreloads));
  h.advance(0.1);
  EXPECT_EQ(played("Car_horn.mp3"), 1u);
  EXPECT_EQ(played("car_sound.mp3"), 1u);
  h.advance(2.0);
  EXPECT_EQ(position("vehicle_skeletons_1"), (Vec2{384, 535}));
  EXPECT_EQ(dynamic_cast<engine::SkeletonNode*>(h.node("vehicle_skeletons_1"))->currentAnimation(0), "");
  h.advance(1.5);
  EXPECT_EQ(played("popup_open.mp3"), 1u);
  EXPECT_FLOAT_EQ(h.node("go_button")->getScaleX(), 1);
  expectNoWarnings();
}

TEST_F(ShadowMatchingTest, GoWorksOnceAndOnlyOnceItHasPoppedUp) {
  h.tap({384, 512});  // where Go will appear, still at scale 0
  h.advance(shadow_play::kGoReady);
  EXPECT_EQ(game()->vehicle_stage, 0);
  EXPECT_EQ(played("Button_Click_16.mp3"), 0u);

  h.tap("go_button");
  EXPECT_EQ(game()->vehicle_stage, 1);
  h.advance(0.2);
  h.tap("go_button");  // still on screen while it spins away
  EXPECT_EQ(played("Button_Click_16.mp3"), 1u);
  h.advance(2.5);
  EXPECT_EQ(played("popup_close.mp3"), 1u);
  EXPECT_EQ(played("Metal_Clank_Wobble.mp3"), 1u);
  EXPECT_TRUE(h.node("vehicle_skeletons_1")->isVisible());
  h.advance(0.6);  // 3.3 s after Go: split
  EXPECT_FALSE(h.node("vehicle_skeletons_1")->isVisible());
  EXPECT_TRUE(h.node("vehicle_bodies_1")->isVisible());
  EXPECT_TRUE(h.node("shadows_1_4")->isVisible());
  EXPECT_TRUE(game()->parts_locked);
  h.advance(0.4);
  EXPECT_EQ(picture("parts_1_2"), "Pink_Panal_Down_Part.png");
  h.advance(0.8);
  EXPECT_FALSE(game()->parts_locked);
  EXPECT_EQ(position("parts_1_3"), (Vec2{660, 110}));
}

TEST_F(ShadowMatchingTest, NoPartCanBePickedWhileLocked) {
  struct When {
    const char* moment;
    double wait;
    bool pickable;
  };
  // Times after Go: before the split, during the 1 s flight to the panel, after landing.
  h.advance(shadow_play::kGoReady);
  // During the intro the parts lie hidden at home; touching there does nothing.
  h.tap("parts_1_1");
  h.tap("go_button");
  double t = 0;
  for (const When& w : {When{"before the split", 3.0, false}, When{"parts flying out", 3.9, false},
                        When{"parts on the panel", 4.3, true}}) {
    h.advance(w.wait - t);
    t = w.wait;
    h.down(h.centre("parts_1_1"));
    EXPECT_EQ(game()->dragging, w.pickable) << w.moment;
    h.up(h.centre("parts_1_1"));
    h.advance(0.2);
    t += 0.2 + 2.0 / 60;
  }
  EXPECT_EQ(played("tools_picked.mp3"), 1u);
}

TEST_F(ShadowMatchingTest, APartIsPlacedOnlyOnItsOwnShadowAndOnce) {
  play.go();
  // The back wheel over the front wheel's shadow (the same image) is not placed...
  h.down(h.centre("parts_1_4"));
  EXPECT_EQ(played("tools_picked.mp3"), 1u);
  h.move(h.centre("shadows_1_3"));
  EXPECT_TRUE(h.node("shadows_1_3")->isVisible());
  EXPECT_TRUE(game()->dragging);
  // ...while the arrow bounces over its own shadow.
  EXPECT_TRUE(h.node("hint_arrow")->isVisible());
  EXPECT_EQ(position("hint_arrow").x, 545);
  EXPECT_NEAR(position("hint_arrow").y, 545 + 7.5f, 7.5f);
  EXPECT_EQ(h.node("parts_1_4")->getLocalZOrder(), 3);
  // Let go there: it slides back to the panel in 0.1 s, keeping its panel image and its z.
  h.up(h.centre("shadows_1_3"));
  EXPECT_EQ(played("item_back_to_place_2.mp3"), 1u);
  EXPECT_FALSE(h.node("hint_arrow")->isVisible());
  h.advance(0.15);
  EXPECT_EQ(position("parts_1_4"), (Vec2{120, 110}));
  EXPECT_EQ(picture("parts_1_4"), "Pink_Panal_Wheel.png");
  EXPECT_EQ(h.node("parts_1_4")->getLocalZOrder(), 3);
  EXPECT_EQ(game()->selected_part, 0);

  // The front wheel onto its shadow is placed during the drag, before the finger lifts.
  h.down(h.centre("parts_1_3"));
  const Vec2 target = h.centre("shadows_1_3");
  // Halfway to the shadow on every move, until the part touches it.
  for (int k = 1; k <= 10 && game()->dragging; ++k)
    h.move(h.centre("parts_1_3") + (target - h.centre("parts_1_3")) * 0.5f);
  EXPECT_FALSE(game()->dragging);
  EXPECT_EQ(picture("parts_1_3"), "Pink_Front_Wheel.png");
  EXPECT_NE(h.node("Blue_.plist"), nullptr);
  EXPECT_EQ(played("particle.mp3"), 1u);
  EXPECT_EQ(played("metal-iron-iron.mp3"), 1u);
  EXPECT_FALSE(h.node("hint_arrow")->isVisible());
  // Further moves of the same touch and its end do nothing.
  const size_t backs = played("item_back_to_place_2.mp3");
  h.move({100, 900});
  h.up({100, 900});
  EXPECT_EQ(played("item_back_to_place_2.mp3"), backs);

  // During the 0.5 s jump the shadow still shows and no other part can be picked.
  EXPECT_TRUE(h.node("shadows_1_3")->isVisible());
  h.down(h.centre("parts_1_1"));
  EXPECT_FALSE(game()->dragging);
  h.up(h.centre("parts_1_1"));
  h.advance(0.5);
  EXPECT_FALSE(h.node("shadows_1_3")->isVisible());
  EXPECT_EQ(position("parts_1_3"), (Vec2{374.4f, 699.49f}));
  EXPECT_EQ(h.node("parts_1_3")->getLocalZOrder(), 1);
  EXPECT_EQ(game()->selected_part, 0);

  // A placed part, or a part of a vehicle still to come, picks nothing.
  const size_t picks = played("tools_picked.mp3");
  h.down({238.8f, 599.44f});  // the placed wheel
  EXPECT_FALSE(game()->dragging);
  h.up({238.8f, 599.44f});
  h.down(h.centre("parts_2_1"));
  EXPECT_FALSE(game()->dragging);
  h.up(h.centre("parts_2_1"));
  EXPECT_EQ(played("tools_picked.mp3"), picks);
  expectNoWarnings();
}

TEST_F(ShadowMatchingTest, AVehicleCompletesWithinATenthOfASecondAndOnlyOnce) {
  h.random().pushNext32({10});  // 10 % 7 = 3
  play.go();
  for (int i = 1; i <= 3; ++i) play.place(1, i);
  EXPECT_EQ(game()->vehicle_stage, 1);
  h.drag(part(1, 4), shadowOf(1, 4));
  for (int f = 0; f < 60 && h.node("shadows_1_4")->isVisible(); ++f) h.frames(1);
  ASSERT_FALSE(h.node("shadows_1_4")->isVisible());
  h.advance(0.1);
  EXPECT_EQ(game()->vehicle_stage, 2);
  EXPECT_TRUE(game()->parts_locked);
  EXPECT_TRUE(h.node("vehicle_skeletons_1")->isVisible());
  EXPECT_FALSE(h.node("vehicle_bodies_1")->isVisible());
  EXPECT_FALSE(h.node("parts_1_1")->isVisible());
  EXPECT_NE(h.node("progressDoneParticles.plist"), nullptr);
  EXPECT_EQ(played("fantastic.mp3"), 1u);
  h.advance(1.0);
  EXPECT_EQ(praise(), 1u);
  EXPECT_EQ(game()->vehicle_stage, 2);

  // Pink drives off; Red arrives, shakes and falls apart 3.8 s after the completion.
  auto* red = dynamic_cast<engine::SkeletonNode*>(h.node("vehicle_skeletons_2"));
  h.advance(2.1);
  EXPECT_EQ(position("vehicle_skeletons_1"), (Vec2{-1000, 535}));
  EXPECT_EQ(red->getPositionX(), 377);  // arrived, and already shaking in place
  EXPECT_EQ(played("Car_horn.mp3"), 2u);
  EXPECT_TRUE(red->isVisible());
  h.advance(0.8);
  EXPECT_FALSE(red->isVisible());
  EXPECT_TRUE(h.node("shadows_2_1")->isVisible());
  h.advance(1.1);
  EXPECT_FALSE(game()->parts_locked);
  EXPECT_EQ(praise(), 1u);
  expectNoWarnings();
}

TEST_F(ShadowMatchingTest, SqueezedBelowABannerPartsStillLandOnTheirShadows) {
  // A 100-pixel banner on a 2000-pixel screen squeezes the layer to 95 % of its height; picking
  // and placing test in the layer's own space, so drags between the drawn objects still work.
  Device_Resosultion_Height = 2000;
  h.java().answer("bannerHeight", "100");
  h.run(createScreenScene<ShadowMatching>());
  ASSERT_FLOAT_EQ(game()->getScaleY(), 0.95f);
  play.go();
  // Just inside the drawn lower edge of the door, which lies outside its unsqueezed box.
  const engine::Rect door = h.node("parts_1_1")->getBoundingBox();
  h.down(game()->convertToWorldSpace({door.midX(), door.minY() + 2}));
  EXPECT_TRUE(game()->dragging);
  h.up(game()->convertToWorldSpace({door.midX(), door.minY() + 2}));
  h.advance(0.2);
  play.placeAll(1);
  EXPECT_EQ(game()->vehicle_stage, 2);
}

TEST_F(ShadowMatchingTest, SplittingWaitsForNoPartToBeSelected) {
  play.go();
  game()->vehicle_stage = 2;
  game()->selected_part = 1;
  game()->split_parts();
  EXPECT_FALSE(h.node("vehicle_bodies_2")->isVisible());
  EXPECT_FALSE(h.node("shadows_2_1")->isVisible());
  game()->selected_part = 0;
  game()->split_parts();
  EXPECT_TRUE(h.node("vehicle_bodies_2")->isVisible());
  EXPECT_TRUE(h.node("shadows_2_1")->isVisible());
}

TEST_F(ShadowMatchingTest, TheLastVehicleCelebratesAndThenNothingMoreHappens) {
  h.random().pushNext32({0, 1, 2, 6});
  play.go();
  for (int v = 1; v <= 4; ++v) {
    ASSERT_EQ(game()->vehicle_stage, v);
    play.placeAll(v);
    if (v < 4) h.advance(shadow_play::kNextUnlocked);
  }
  EXPECT_EQ(game()->vehicle_stage, 5);
  // The orange parts are re-stacked half a second after each placement.
  const int settled[] = {1, 3, 2, 2, 3, 3, 3, 3};
  for (int i = 1; i <= 8; ++i) EXPECT_EQ(h.node(part(4, i))->getLocalZOrder(), settled[i - 1]) << i;
  EXPECT_NE(h.node("star_final_one.plist"), nullptr);
  EXPECT_EQ(played("cheer.mp3"), 1u);
  for (const char* voice : {"amezing.mp3", "awesome.mp3", "wonderful.mp3", "well_done.mp3"})
    EXPECT_EQ(played(voice), 1u) << voice;
  h.advance(0.2);
  EXPECT_EQ(played("truck_horn_repet.mp3"), 3u);

  const size_t calls = h.audio().calls().size();
  h.advance(30);
  EXPECT_EQ(h.sceneName(), "ShadowMatching");
  EXPECT_EQ(game()->vehicle_stage, 5);
  EXPECT_EQ(position("vehicle_skeletons_4"), (Vec2{370, 521}));
  EXPECT_TRUE(h.node("vehicle_skeletons_4")->isVisible());
  EXPECT_EQ(h.audio().calls().size(), calls);
  expectNoWarnings();
}

TEST_F(ShadowMatchingTest, NextStartsAFreshGameOnceEvenWhenTappedTwice) {
  std::vector<std::string> scenes;
  h.director().setSceneChangedCallback([&](engine::Scene* s) { scenes.push_back(s->getName()); });
  // Nothing brings the button into the window; a larger image that reached in would be touchable.
  h.node("next_button")->setPosition(60, 660);
  h.tap("next_button");
  h.advance(0.5);
  h.tap("next_button");
  EXPECT_EQ(played("Button_Click_16.mp3"), 1u);
  h.advance(0.3);
  EXPECT_EQ(played("car_sound.mp3"), 2u);  // the intro's, then the orange vehicle leaving
  h.advance(0.3);
  ASSERT_EQ(scenes, std::vector<std::string>{"ShadowMatching"});
  // The new game slides in from the right over half a second.
  EXPECT_GT(h.scene()->getPositionX(), 300);
  h.advance(0.5);
  EXPECT_EQ(h.scene()->getPositionX(), 0);
  h.advance(1.0);
  EXPECT_EQ(scenes.size(), 1u);
  ASSERT_NE(game(), nullptr);
  EXPECT_EQ(game()->vehicle_stage, 0);
  EXPECT_EQ(game()->next_button->getPositionX(), -200);
}

TEST_F(ShadowMatchingTest, HomeOpensOnePopupAndYesLeadsToTheMiniGameHub) {
  h.tap("home_button");
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(h.director().isPaused());
  EXPECT_EQ(played("Button_Click_16.mp3"), 1u);
  h.back();  // a second request while it is open adds nothing
  int popups = 0;
  for (engine::Node* c : game()->getChildren()) popups += c->getLocalZOrder() == 100;
  EXPECT_EQ(popups, 1);
  h.tap("yes_button");
  h.advance(0.1);
  EXPECT_EQ(h.sceneName(), "Sub_Level_Screen");
}

TEST_F(ShadowMatchingTest, MoreGamesOpensTheMoreAppsPage) {
  h.tap("more_games_button");
  size_t moreApps = 0;
  for (const engine::JavaCall& c : h.java().calls()) moreApps += c.method == "moreApps";
  EXPECT_EQ(moreApps, 1u);
  EXPECT_EQ(played("Button_Click_16.mp3"), 1u);
  h.advance(0.1);
  EXPECT_LT(h.node("more_games_button")->getScaleX(), 0.95f);
  h.advance(0.2);
  EXPECT_FLOAT_EQ(h.node("more_games_button")->getScaleX(), 1);
}

}  // namespace
