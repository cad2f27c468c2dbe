// The bath screen: how its touch rules hold up against the touches a child really makes
// (too early, twice, lifted halfway, anywhere on the screen) and the road out through the
// popup and the next button.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/backends/headless/recording_audio.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/services/texture_cache.h"
#include "src/activities/bath_view.h"
#include "src/app/globals.h"
#include "tests/support/temp_dir.h"
#include "src/screens/Exit_PopUp_Ad_View.h"
#include "src/screens/UiButton.h"
#include "tests/screens/bath_play.h"

namespace {

using bath_play::opacity;
using engine::AudioOp;
using engine::Vec2;

class BathView : public ::testing::Test {
 protected:
  BathView() {
    resetGlobalsForTest();
    h.run(createScreenScene<bath_view>());
  }

  bath_view* bath() { return dynamic_cast<bath_view*>(runningScreen()); }
  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }
  float progress() { return bath()->progress_bar->getPercentage(); }
  std::string picture(const char* name) {
    auto* s = dynamic_cast<engine::Sprite*>(h.node(name));
    return s && s->getTexture() ? s->getTexture()->name : "";
  }
  int popups() {
    int n = 0;
    for (engine::Node* c : bath()->getChildren()) n += dynamic_cast<Exit_PopUp_Ad_View*>(c) != nullptr;
    return n;
  }

  testing_support::Harness h;
  bath_play::Bath play{h};
};

TEST_F(BathView, BuildsEveryObjectInItsStartingStage) {
  ASSERT_NE(bath(), nullptr);
  EXPECT_EQ(bath()->getTag(), 200);
  ASSERT_NE(bathView_Ui, nullptr);
  EXPECT_EQ(bathView_Ui->getParent(), bath());
  EXPECT_EQ(bathView_Ui->getLocalZOrder(), 50);
  struct Start {
    const char* name;
    int opacity;
  };
  for (const Start& s : {Start{"tap_handle", 255}, {"baby", 254}, {"tub_baby", 254}, {"mop_thumb", 240},
                         {"gel_thumb", 245}, {"soap_thumb", 245}, {"shampoo_thumb", 245}, {"sponge", 245},
                         {"goggles_thumb", 245}, {"shower", 245}, {"towel_thumb", 245},
                         {"face_markers_1", 250}, {"face_markers_3", 250}, {"soap_foam", 0}})
    EXPECT_EQ(opacity(h, s.name), s.opacity) << s.name;
  EXPECT_EQ(h.node("water_drops")->getParent(), h.node("baby"));
  EXPECT_EQ(h.node("next_button")->getScaleX(), 0);
  // The preloads come first, in their order, and all effects are stopped after them.
  const std::vector<std::string> expected = {
      "laughs-50.mp3", "Claping.mp3", "cheer.mp3", "crying_baby.mp3", "shower.mp3", "splash_on_water.mp3",
      "Button_Drop_Sound.mp3", "salting.mp3", "rubbing_soap.mp3", "towel.mp3", "coloring_selected.mp3", "woosh.mp3"};
  const auto& calls = h.audio().calls();
  ASSERT_GT(calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(calls[i].op, AudioOp::PreloadEffect) << i;
    EXPECT_EQ(calls[i].file, expected[i]) << i;
  }
  EXPECT_EQ(calls[expected.size()].op, AudioOp::StopAllEffects);
  // The arrow points at the tap a moment after the start.
  h.advance(0.2);
  EXPECT_TRUE(h.node("hint_arrow")->isVisible());
  EXPECT_NEAR(h.node("hint_arrow")->getPositionX(), 703, 10);
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

TEST_F(BathView, SqueezedBelowABannerTouchesStillLandOnTheirObjects) {
  // A 100-pixel banner on a 2000-pixel screen squeezes the layer to 95 % of its height; the
  // touch rules test in the layer's own space, so the child's touches on the drawn objects work.
  Device_Resosultion_Height = 2000;
  h.java().answer("bannerHeight", "100");
  h.run(createScreenScene<bath_view>());
  ASSERT_FLOAT_EQ(bath()->getScaleY(), 0.95f);
  play.turnOnTap();
  play.babyIntoTub();
  ASSERT_EQ(opacity(h, "baby"), 245);
  play.mopPuddle("puddle_1");
  EXPECT_EQ(opacity(h, "mop_thumb"), 253);
  // Just above the lower edge of the drawn home button: outside the button's unsqueezed box.
  const engine::Rect home = h.node("home_button")->getBoundingBox();
  h.tap(bath()->convertToWorldSpace({home.midX(), home.minY() + 3}));
  EXPECT_EQ(open_check, 1);
}

TEST_F(BathView, BeforeTheTapNothingElseResponds) {
  // The baby and every tool wait off screen below their markers: touching where they are does
  // nothing, and neither does touching the baby while it walks in.
  for (const char* name : {"baby", "mop_thumb", "gel_thumb", "soap_thumb", "shampoo_thumb", "sponge",
                           "goggles_thumb", "towel_thumb", "shower", "face_markers_1"})
    h.tap(h.centre(name));
  h.advance(1);
  EXPECT_EQ(played("Button_Drop_Sound.mp3"), 0u);
  EXPECT_EQ(played("shower.mp3"), 0u);
  EXPECT_EQ(opacity(h, "baby"), 254);

  h.tap(h.centre("tap_handle"));
  h.advance(4.5);  // walking in, on screen
  h.tap(h.centre("baby"));
  EXPECT_EQ(opacity(h, "baby"), 254);
  EXPECT_EQ(played("Button_Drop_Sound.mp3"), 0u);
  h.advance(1.7);
  EXPECT_EQ(opacity(h, "baby"), 255);
  EXPECT_NEAR(h.node("baby")->getPositionX(), 371, 0.5);
}

TEST_F(BathView, AnyTouchCalmsACryingBabyWhoCriesAgainFiveSecondsLater) {
  play.turnOnTap();
  h.advance(6);  // 12.2 s after the tap
  ASSERT_EQ(opacity(h, "baby"), 249);
  ASSERT_EQ(played("crying_baby.mp3"), 1u);

  h.tap(Vec2{600, 750});  // nowhere near the baby
  EXPECT_EQ(opacity(h, "baby"), 250);
  // Calming must never pass through 254 (ready to leave the tub) on its way to 255.
  for (int frame = 0; frame < 30; ++frame) {
    h.frames(1);
    EXPECT_NE(opacity(h, "baby"), 254) << "frame " << frame;
  }
  EXPECT_EQ(opacity(h, "baby"), 255);
  EXPECT_TRUE(h.audio().activeEffects().empty()) << "the crying stops";

  h.advance(4.5);
  EXPECT_EQ(opacity(h, "baby"), 255);
  h.advance(0.5);
  EXPECT_EQ(opacity(h, "baby"), 249);
  EXPECT_EQ(played("crying_baby.mp3"), 2u);

  // Calmed and put into the tub, it cries no more.
  h.tap(Vec2{600, 750});
  h.advance(0.3);
  play.babyIntoTub();
  h.advance(10);
  EXPECT_EQ(opacity(h, "baby"), 245);
  EXPECT_EQ(played("crying_baby.mp3"), 2u);
}

// A child tapping the baby over and over while it calms down. The arrow is showing, so a single
// frame at 254 on the way from 250 to 255 would take the baby "out of the tub" at once. A tap
// lands every other frame; the parameter shifts the taps by one frame so that every frame of the
// calming is hit by one of the two runs.
class BathViewQuickTaps : public BathView, public ::testing::WithParamInterface<int> {};

TEST_P(BathViewQuickTaps, CannotSkipTheBath) {
  play.turnOnTap();
  h.advance(6);
  ASSERT_EQ(opacity(h, "baby"), 249);
  h.tap(h.centre("baby"));
  h.frames(GetParam());
  for (int i = 0; i < 12; ++i) h.tap(h.centre("baby"));
  h.advance(3);
  EXPECT_EQ(opacity(h, "towel_thumb"), 245);
  EXPECT_EQ(opacity(h, "baby"), 245) << "the tap that found it ready put it into the tub";
}

INSTANTIATE_TEST_SUITE_P(EitherFrame, BathViewQuickTaps, ::testing::Values(0, 1));

TEST_F(BathView, LiftingTheFingerMidRubKeepsTheProgress) {
  play.turnOnTap();
  play.babyIntoTub();
  const Vec2 puddle = h.centre("puddle_1");
  // One drag: picked up on the icon, `n` strokes on the puddle, lifted.
  auto strokes = [&](int n) {
    h.down(h.centre("mop_thumb"));
    for (int i = 0; i < n; ++i) h.move(puddle + Vec2{float(i % 2) * 8, 0});
    h.up(puddle);
  };
  strokes(100);
  EXPECT_EQ(opacity(h, "puddle_1"), 155);
  EXPECT_NEAR(progress(), 20, 0.01);
  // The mop is back on its icon, silent, and ready to be taken again.
  EXPECT_EQ(opacity(h, "mop_thumb"), 255);
  EXPECT_TRUE(h.node("mop_thumb")->isVisible());
  EXPECT_FALSE(h.node("mop_tool")->isVisible());
  EXPECT_EQ(h.node("mop_tool")->getPosition(), (Vec2{679, 217}));
  EXPECT_EQ(h.audio().effectState(bath()->mop_sound_id), engine::SoundState::Stopped);

  // The next drag carries on where the first stopped: only the rest of the strokes are needed.
  strokes(144);
  EXPECT_EQ(opacity(h, "puddle_1"), 11);
  EXPECT_NEAR(progress(), 48.8, 0.01);
  EXPECT_EQ(opacity(h, "mop_thumb"), 255);
  strokes(1);
  EXPECT_EQ(opacity(h, "puddle_1"), 0);
  EXPECT_EQ(opacity(h, "mop_thumb"), 253);
  EXPECT_FLOAT_EQ(progress(), 50);
}

TEST_F(BathView, RubbingSoundIsHeardOnlyWhileAStrokeHits) {
  play.turnOnTap();
  play.babyIntoTub();
  h.down(h.centre("mop_thumb"));
  const uint32_t id = bath()->mop_sound_id;
  ASSERT_NE(id, 0u);
  EXPECT_EQ(h.audio().effectFile(id), "salting.mp3");
  EXPECT_EQ(h.audio().effectState(id), engine::SoundState::Paused);
  h.move(Vec2{400, 700});  // carried, but over no puddle
  EXPECT_EQ(h.audio().effectState(id), engine::SoundState::Paused);
  h.move(h.centre("puddle_1"));
  EXPECT_EQ(h.audio().effectState(id), engine::SoundState::Playing);
  h.up(h.centre("puddle_1"));
  EXPECT_EQ(h.audio().effectState(id), engine::SoundState::Stopped);
}

TEST_F(BathView, MopAnimationStartsOncePerDrag) {
  play.turnOnTap();
  play.babyIntoTub();
  engine::Node* mop = h.node("mop_tool");
  const Vec2 puddle = h.centre("puddle_1");
  h.down(h.centre("mop_thumb"));
  std::set<std::string> pictures;
  for (int i = 0; i < 20; ++i) {
    h.move(puddle + Vec2{float(i % 2) * 8, 0});
    pictures.insert(picture("mop_tool"));
  }
  EXPECT_EQ(bath()->mop_anim_started[0], 1);
  EXPECT_EQ(mop->getNumberOfRunningActions(), 1u);
  // Restarted on every stroke it would never get past its first picture.
  EXPECT_TRUE(pictures.count("Mop_Use_2.png")) << "the rubbing animation is running";
  h.up(puddle);
  EXPECT_EQ(bath()->mop_anim_started[0], 0);
  EXPECT_EQ(mop->getNumberOfRunningActions(), 0u);

  // The next drag starts it again, once.
  h.down(h.centre("mop_thumb"));
  for (int i = 0; i < 3; ++i) h.move(puddle);
  EXPECT_EQ(bath()->mop_anim_started[0], 1);
  EXPECT_EQ(mop->getNumberOfRunningActions(), 1u);
  h.up(puddle);
}

TEST_F(BathView, SecondAndThirdRinseNeedBothMarkers) {
  play.playUntilSecondRinse();
  ASSERT_EQ(opacity(h, "shower"), 253);
  ASSERT_EQ(opacity(h, "soap_thumb"), 253);
  bath()->soap_thumb->setOpacity(254);
  h.tap(h.centre("shower"));
  EXPECT_EQ(opacity(h, "shower"), 253);
  bath()->soap_thumb->setOpacity(253);
  h.tap(h.centre("shower"));
  EXPECT_EQ(opacity(h, "shower"), 252);
  EXPECT_EQ(played("shower.mp3"), 3u);  // the tap, the first rinse, this one

  h.advance(4.2);
  play.shampoo();
  play.scrub();
  play.goggles();
  // While the shower comes down it is not yet open for the third rinse.
  h.advance(2.5);
  h.tap(h.centre("shower"));
  EXPECT_EQ(opacity(h, "shower"), 252);
  h.advance(0.7);
  ASSERT_EQ(opacity(h, "shower"), 251);
  ASSERT_EQ(opacity(h, "goggles_thumb"), 253);
  bath()->goggles_thumb->setOpacity(255);
  h.tap(h.centre("shower"));
  EXPECT_EQ(opacity(h, "shower"), 251);
  bath()->goggles_thumb->setOpacity(253);
  h.tap(h.centre("shower"));
  EXPECT_EQ(opacity(h, "shower"), 250);
  EXPECT_EQ(played("shower.mp3"), 4u);
}

TEST_F(BathView, AFingerStillRubbingWhenTheGogglesArriveDoesNotFitThem) {
  play.playUntilSecondRinse();
  play.rinse(4.2);
  play.shampoo();
  // The sponge step ends under the finger, and the child rubs on over the baby's eyes while the
  // goggles slide in: they are not in the child's hand, so they must stay on the panel.
  bath_play::rub(h, h.centre("sponge"), h.centre("soap_foam"), bath_play::kAllStrokes, /*lift=*/false);
  ASSERT_EQ(opacity(h, "sponge"), 253);
  for (int i = 0; i < 240; ++i) h.move(bath_play::kEye + Vec2{float(i % 3) * 4, 0});
  h.up(bath_play::kEye);
  EXPECT_EQ(opacity(h, "goggles_thumb"), 255);
  EXPECT_EQ(h.node("goggles_thumb")->getPosition(), (Vec2{674, 158}));
  EXPECT_FALSE(h.node("baby_goggles")->isVisible());
  // Taken from the panel, they fit as they should.
  play.goggles();
  EXPECT_EQ(opacity(h, "goggles_thumb"), 253);
}

TEST_F(BathView, OutOfTheTubNeedsTheArrowVisible) {
  play.playUntilThirdRinse();
  h.tap(h.centre("shower"));
  h.advance(3.2);  // faded to 254, the arrow not back yet
  ASSERT_EQ(opacity(h, "baby"), 254);
  ASSERT_FALSE(h.node("hint_arrow")->isVisible());
  h.tap(h.centre("baby"));
  EXPECT_EQ(opacity(h, "baby"), 254);
  h.advance(1);
  ASSERT_TRUE(h.node("hint_arrow")->isVisible());
  h.tap(h.centre("baby"));
  EXPECT_EQ(opacity(h, "baby"), 252);
  h.advance(2.7);
  EXPECT_NEAR(h.node("baby")->getPositionY(), 83, 0.5);
  EXPECT_EQ(opacity(h, "towel_thumb"), 255);
}

TEST_F(BathView, TheFinalTouchWorksOnceAndOpensTheNextButton) {
  // Before the celebration the next button sits at zero scale: a tap on its very spot does nothing.
  h.tap(h.centre("next_button"));
  h.advance(0.1);
  EXPECT_EQ(played("Button_Click.mp3"), 0u);
  EXPECT_EQ(level_count, 0);
  EXPECT_EQ(h.sceneName(), "bath_view");

  play.playUntilTowel();
  play.towel();
  EXPECT_EQ(opacity(h, "towel_thumb"), 253);
  EXPECT_EQ(opacity(h, "water_drops"), 0);
  h.tap(bath_play::kFace);  // straight away, while the arrow is still due to come back
  h.tap(bath_play::kFace);
  EXPECT_EQ(opacity(h, "towel_thumb"), 252);
  EXPECT_EQ(opacity(h, "face_markers_1"), 254);
  EXPECT_EQ(played("Claping.mp3"), 1u);
  EXPECT_EQ(played("cheer.mp3"), 1u);
  int confetti = 0;
  for (engine::Node* c : bath()->getChildren()) confetti += c->getName() == "confetti";
  EXPECT_EQ(confetti, 1);
  h.advance(3);
  EXPECT_FALSE(h.node("hint_arrow")->isVisible());

  EXPECT_GT(h.node("next_button")->getScaleX(), 0.9f);
  h.tap(h.centre("next_button"));
  EXPECT_EQ(played("Button_Click.mp3"), 1u);
  EXPECT_EQ(level_count, 2);
  h.frames(1);
  EXPECT_EQ(h.sceneName(), "Loading_AD");
}

TEST_F(BathView, HomeOpensOnePopupAndNoResumesTheBathWhereItWas) {
  h.tap(h.centre("tap_handle"));
  h.advance(4);  // the baby is halfway in
  const float x = h.node("baby")->getPositionX();

  h.tap(h.centre("home_button"));
  EXPECT_EQ(played("button_touch.mp3"), 1u);
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(h.director().isPaused());
  h.tap(h.centre("home_button"));  // lands on the popup's backdrop
  h.back();
  EXPECT_EQ(popups(), 1);
  h.advance(5);
  EXPECT_EQ(h.node("baby")->getPositionX(), x);

  h.tap(h.centre("no_button"));
  EXPECT_EQ(open_check, 0);
  EXPECT_FALSE(h.director().isPaused());
  h.advance(1.9);
  EXPECT_EQ(opacity(h, "baby"), 254) << "still two seconds of walking left";
  h.advance(0.3);
  EXPECT_EQ(opacity(h, "baby"), 255);
  play.babyIntoTub();
  EXPECT_EQ(opacity(h, "baby"), 245);
  EXPECT_EQ(opacity(h, "mop_thumb"), 255);
}

}  // namespace

namespace {

// The pack with one picture taken out: every other file is a link into the real pack.
struct PackWithout : testing_support::TempDir {
  explicit PackWithout(const std::string& missing) : TempDir("plumora-pack") {
    for (const auto& e : std::filesystem::directory_iterator(testing_support::packDir()))
      if (e.path().filename() != missing) std::filesystem::create_symlink(e.path(), path / e.path().filename());
  }
};

}  // namespace

TEST(BathViewMissingPicture, APuddleWithoutItsPictureKeepsItsAreaAndTheMopStillCleansIt) {
  PackWithout pack("Water_Floor_1.png");
  resetGlobalsForTest();
  testing_support::Harness h(pack.str());
  h.run(createScreenScene<bath_view>());
  engine::Node* puddle = h.node("puddle_1");
  ASSERT_NE(puddle, nullptr);
  // The size the pack was made with, not a small default square.
  EXPECT_EQ(puddle->getContentSize(), engine::Size(220, 90));
  bath_play::Bath play{h};
  play.turnOnTap();
  play.babyIntoTub();
  const int before = puddle->getOpacity();
  // Rubbed near the puddle's right end, where only the puddle's real width reaches.
  const engine::Vec2 end = h.centre("puddle_1") + engine::Vec2{140, 0};
  bath_play::rub(h, h.centre("mop_thumb"), end, 40);
  EXPECT_LT(puddle->getOpacity(), before) << "no stroke counted on the placeholder";
  resetGlobalsForTest();
}
