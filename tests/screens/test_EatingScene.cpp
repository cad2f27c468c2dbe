// The feeding screen: its steps against the touches a child really makes (too early, lifted
// halfway, twice, anywhere while idle), the baby's alternating answers, the sponge and the
// reset, and the roads out through the popup and the next button.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/backends/headless/recording_audio.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/file_store.h"
#include "engine/services/texture_cache.h"
#include "src/activities/EatingScene.h"
#include "src/app/globals.h"
#include "src/screens/Exit_PopUp_Ad_View.h"
#include "src/screens/UiButton.h"
#include "tests/screens/feeding_play.h"

namespace {

using engine::AudioOp;
using engine::Vec2;
using feeding_play::opacity;
using feeding_play::visible;

bool near(Vec2 a, Vec2 b) { return std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f; }

// Far from every target: a carried item lifted here has not reached its drop.
constexpr Vec2 kNowhere{650, 700};

class Feeding : public ::testing::Test {
 protected:
  Feeding() {
    resetGlobalsForTest();
    h.run(createScreenScene<EatingScene>());
  }
  ~Feeding() override { resetGlobalsForTest(); }

  EatingScene* screen() { return dynamic_cast<EatingScene*>(runningScreen()); }
  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }
  std::string picture(const char* name) {
    auto* s = dynamic_cast<engine::Sprite*>(h.node(name));
    return s && s->getTexture() ? s->getTexture()->name : "";
  }
  std::string animation() { return screen()->baby->currentAnimation(0); }
  int children(const char* name) {
    int n = 0;
    for (engine::Node* c : screen()->getChildren()) n += c->getName() == name;
    return n;
  }
  int popups() {
    int n = 0;
    for (engine::Node* c : screen()->getChildren()) n += dynamic_cast<Exit_PopUp_Ad_View*>(c) != nullptr;
    return n;
  }
  // The baby's next answer when it is drawn: odd throws, even eats.
  void script(std::initializer_list<uint32_t> draws) { h.random().pushNext32(draws); }

  testing_support::Harness h;
  feeding_play::Feeding feed{h};
};

TEST_F(Feeding, BuildsItsObjectsInTheirStartingStateAndWritesItsFlag) {
  ASSERT_NE(screen(), nullptr);
  EXPECT_EQ(screen()->getTag(), 500);
  ASSERT_NE(EatingScene_Ui, nullptr);
  EXPECT_EQ(EatingScene_Ui->getParent(), screen());
  EXPECT_EQ(EatingScene_Ui->getLocalZOrder(), 50);
  EXPECT_EQ(level_count, 5);
  // The hub was never built, so Level_[5] is empty: the flag still reaches the store.
  EXPECT_TRUE(h.store().getBool("level5"));

  const auto preloads = h.audio().callsOf(AudioOp::PreloadEffect);
  ASSERT_EQ(preloads.size(), 33u);
  EXPECT_EQ(preloads.front().file, "Change_Sound.mp3");
  EXPECT_EQ(preloads[16].file, "newtouchbutton.mp3");
  EXPECT_EQ(preloads.back().file, "garden_pouring_seeds.mp3");

  struct Start {
    const char* name;
    const char* parent;
    bool visible;
    int opacity;
    int z;
  };
  for (const Start& s : {Start{"mouth_target", "EatingScene", false, 255, 0},
                         {"cleaning_tool", "EatingScene", true, 255, 1},
                         {"spoon_product", "EatingScene", false, 255, 1},
                         {"jug_particles", "EatingScene", false, 255, 1},
                         {"milk_level", "bottle_layer", false, 0, 0},
                         {"cap_on_bottle", "bottle_layer", false, 255, 0},
                         {"full_powder_spoon", "milk_maker", false, 255, 0},
                         {"bottle_layer", "milk_maker", true, 255, 0},
                         {"flavour_tiles_4", "cream_maker", true, 255, 0},
                         {"cream_scoops_1", "cream_maker", false, 255, 0},
                         {"done_tick", "cream_maker", false, 255, 0},
                         {"milk_box", "corn_maker", true, 255, 0},
                         {"empty_corn_spoon", "EatingScene", true, 255, 0},
                         {"hint_hands_14", "EatingScene", false, 255, 0}}) {
    engine::Node* n = h.node(s.name);
    ASSERT_NE(n, nullptr) << s.name;
    EXPECT_EQ(n->getParent()->getName(), s.parent) << s.name;
    EXPECT_EQ(n->isVisible(), s.visible) << s.name;
    EXPECT_EQ(n->getOpacity(), s.opacity) << s.name;
    EXPECT_EQ(n->getLocalZOrder(), s.z) << s.name;
  }
  for (const char* maker : {"milk_maker", "cream_maker", "corn_maker"}) EXPECT_EQ(h.node(maker)->getScaleX(), 0);
  EXPECT_EQ(h.node("cleaning_tool")->getScaleX(), 0.5f);
  EXPECT_EQ(h.node("empty_corn_spoon")->getRotation(), 20);
  EXPECT_EQ(animation(), "Normal");
  EXPECT_FLOAT_EQ(screen()->baby->getTimeScale(), 0.7f);
  // Only the hand over the milk shows at the start, bouncing on the spot.
  for (int i = 0; i < 15; ++i)
    EXPECT_EQ(visible(h, ("hint_hands_" + std::to_string(i)).c_str()), i == 12) << i;
  EXPECT_FLOAT_EQ(h.node("hint_hands_12")->getPositionX(), 73.2f);
  h.advance(0.2);
  EXPECT_GT(h.node("hint_hands_12")->getPositionY(), 216.34f + 5);
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

TEST_F(Feeding, WritesItsFlagThroughTheStoreTheHubHandedOut) {
  engine::MemoryStore hubStore;
  Level_[5] = &hubStore;
  h.run(createScreenScene<EatingScene>());
  EXPECT_TRUE(hubStore.flushed().count("level5"));
}

TEST_F(Feeding, TheIdleBabyCallsThenCriesAndAnyTouchComfortsItUntilAFoodIsDone) {
  h.advance(5.05);
  EXPECT_EQ(played("hey.mp3"), 1u);
  EXPECT_EQ(animation(), "Hey");
  h.advance(5.1);
  EXPECT_EQ(animation(), "Crying");
  const std::vector<unsigned> crying = h.audio().activeEffects();
  ASSERT_EQ(crying.size(), 1u);
  EXPECT_EQ(h.audio().effectFile(crying[0]), "crying_baby.mp3");

  h.tap(Vec2{600, 600});  // no object there
  EXPECT_EQ(h.audio().effectState(crying[0]), engine::SoundState::Stopped);
  EXPECT_EQ(played("kidslaughfinal.mp3"), 1u);
  EXPECT_EQ(animation(), "Normal");
  EXPECT_EQ(screen()->busy, 0) << "nothing else started";
  h.advance(20);
  EXPECT_EQ(played("hey.mp3"), 1u) << "the call does not come back by itself";

  script({0, 0});  // eaten, "yummy"
  feed.feedApple();
  EXPECT_FALSE(feed.finishReaction());
  EXPECT_EQ(played("yummy.mp3"), 1u);
  h.advance(5);
  EXPECT_EQ(played("hey.mp3"), 2u) << "five seconds after the reset";
}

TEST_F(Feeding, OnlyOneFoodAtATimeAndNextLeavesWhateverIsInProgress) {
  h.tap("apple_thumb");
  EXPECT_EQ(opacity(h, "apple_thumb"), 254);
  EXPECT_FLOAT_EQ(h.node("apple_thumb")->getScaleX(), 0.7f);
  h.tap("banana_thumb");
  h.advance(0.6);
  EXPECT_EQ(opacity(h, "banana_thumb"), 255);
  EXPECT_EQ(h.node("banana_thumb")->getScaleX(), 1.0f);
  EXPECT_EQ(h.node("banana_peel")->getPositionX(), -300);
  EXPECT_EQ(played("Button_Click.mp3"), 1u);
  EXPECT_NEAR(h.node("apple")->getPositionX(), 393.6f, 0.01f);

  h.tap("next_button");
  EXPECT_EQ(h.sceneName(), "Loading_AD");
  EXPECT_EQ(level_count, 5);
  EXPECT_EQ(played("Button_Click.mp3"), 2u);
}

// A drag let go before its target: the item goes home in 0.1 s, its step's hint starts again
// and "newtouchbutton.mp3" sounds twice (once on the release, once on arrival); the apple
// arrives without the second click.
TEST_F(Feeding, AnItemLetGoEarlyGoesHomeAndItsHintStartsAgain) {
  struct Case {
    const char* item;
    const char* pickAt;  // where the finger goes down
    std::function<void(feeding_play::Feeding&)> reach;
    Vec2 home;
    int restored;
    int hand;
    size_t clicks;
  };
  const Case cases[] = {
      {"apple", "apple", [](auto& f) { f.choose("apple_thumb"); }, {393.6f, 247.89f}, 255, 6, 1},
      {"banana_bite", "banana_peel", [](auto& f) { f.choose("banana_thumb"); }, {348.0f, 224.45f}, 255, 5, 2},
      {"powder_spoon", "powder_spoon", [](auto& f) { f.choose("milk_thumb"); }, {606.0f, 365.97f}, 255, 0, 2},
      {"full_powder_spoon", "full_powder_spoon", [](auto& f) { f.scoopPowder(); }, {590.4f, 565.18f}, 255, 1, 2},
      {"water_jug", "water_jug", [](auto& f) { f.powderIntoBottle(); }, {379.2f, 436.28f}, 255, 2, 2},
      {"bottle_cap", "bottle_cap", [](auto& f) { f.pourWater(); }, {205.2f, 261.41f}, 255, 3, 2},
      {"milk_bottle", "milk_bottle", [](auto& f) { f.prepareMilk(); }, {247.2f, 283.94f}, 255, 4, 2},
      {"cornflakes_box", "cornflakes_box", [](auto& f) { f.choose("cornflakes_thumb"); }, {595.2f, 437.18f}, 255, 8,
       2},
      {"milk_box", "milk_box", [](auto& f) { f.pourCornflakes(); }, {420.0f, 494.87f}, 255, 9, 2},
      {"empty_corn_spoon", "empty_corn_spoon",
       [](auto& f) {
         f.pourCornflakes();
         f.h.drag("milk_box", "bowl_in_maker");
         f.h.advance(4.7);
       },
       {600, 224.45f}, 254, 10, 2},
      {"corn_spoon", "corn_spoon", [](auto& f) { f.prepareCornflakes(); }, {465.6f, 296.56f}, 255, 11, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    h.run(createScreenScene<EatingScene>());
    c.reach(feed);
    const int picked = opacity(h, c.item);
    h.down(h.centre(c.pickAt));
    ASSERT_NE(opacity(h, c.item), picked) << "picked";
    h.move(kNowhere);
    h.audio().clearCalls();
    h.up(kNowhere);
    const std::string hand = "hint_hands_" + std::to_string(c.hand);
    EXPECT_TRUE(visible(h, hand.c_str()));
    h.advance(0.15);
    EXPECT_TRUE(near(h.node(c.item)->getPosition(), c.home));
    EXPECT_EQ(opacity(h, c.item), c.restored);
    EXPECT_EQ(played("newtouchbutton.mp3"), c.clicks);
    // Picked again, it follows the finger as before.
    h.down(h.centre(c.pickAt));
    h.move(kNowhere);
    EXPECT_TRUE(near(h.node(c.item)->getPosition(), kNowhere));
    h.up(kNowhere);
  }
}

TEST_F(Feeding, AnItemCaughtOnItsWayHomeAndFedStaysFed) {
  feed.prepareMilk();
  h.down(h.centre("milk_bottle"));
  h.move(kNowhere);
  h.up(kNowhere);
  // Still on its way home (and still at 254), a quick second touch carries it to the mouth.
  script({0, 0});  // drunk, "yummy"
  h.down(Vec2{600, 300});
  h.move(h.centre("mouth_target"));
  ASSERT_EQ(opacity(h, "milk_bottle"), 253);
  h.up(h.centre("mouth_target"));
  h.advance(0.2);
  EXPECT_EQ(opacity(h, "milk_bottle"), 253) << "the return must not make it pickable again";
  EXPECT_FALSE(feed.finishReaction());
  EXPECT_EQ(played("drink.mp3"), 1u);
  EXPECT_EQ(opacity(h, "milk_thumb"), 255);
}

TEST_F(Feeding, TheMilkStepsOpenOnlyWhenThePreviousOneHasFinished) {
  feed.scoopPowder();
  h.drag("full_powder_spoon", "cap_on_bottle");
  // The powder spoon fades to 252 over 2 s: the jug stays put until then.
  h.advance(1.5);
  h.tap("water_jug");
  EXPECT_EQ(opacity(h, "water_jug"), 255);
  EXPECT_EQ(opacity(h, "full_powder_spoon"), 253);
  h.advance(0.5);
  ASSERT_EQ(opacity(h, "full_powder_spoon"), 252);
  h.drag("water_jug", "cap_on_bottle");
  ASSERT_EQ(opacity(h, "water_jug"), 253);

  // The milk is still rising, then it is in but the jug is not home yet: the cap stays.
  h.advance(1.5);
  h.tap("bottle_cap");
  EXPECT_EQ(opacity(h, "bottle_cap"), 255);
  h.advance(0.6);
  ASSERT_EQ(opacity(h, "milk_level"), 100);
  ASSERT_FALSE(visible(h, "hint_hands_3"));
  h.tap("bottle_cap");
  EXPECT_EQ(opacity(h, "bottle_cap"), 255);
  h.advance(1.4);
  ASSERT_TRUE(visible(h, "hint_hands_3"));
  h.down(h.centre("bottle_cap"));
  EXPECT_EQ(opacity(h, "bottle_cap"), 254);
  h.up(h.centre("bottle_cap"));
}

TEST_F(Feeding, TheMilkBoxWaitsUntilTheCornflakesBoxHasFlownBack) {
  feed.choose("cornflakes_thumb");
  h.drag("cornflakes_box", "bowl_in_maker");
  EXPECT_EQ(opacity(h, "cornflakes_box"), 253);
  h.advance(3.2);
  h.tap("milk_box");
  EXPECT_EQ(opacity(h, "milk_box"), 255);
  EXPECT_EQ(picture("bowl_in_maker"), "Cornflakes_Bowl_Make.png");
  h.advance(0.4);
  ASSERT_TRUE(visible(h, "hint_hands_9"));
  h.down(h.centre("milk_box"));
  EXPECT_EQ(opacity(h, "milk_box"), 254);
  h.up(h.centre("milk_box"));
}

TEST_F(Feeding, OnlyTheFlavourPlacedLastColoursTheCupTheThrowAndTheMess) {
  struct Case {
    const char* what;
    std::function<void(feeding_play::Feeding&)> fill;
    const char* cup;
    const char* throwAnimation;
    const char* after;
    const char* mess;
  };
  const Case cases[] = {
      {"blue, then green picked and let go",
       [](auto& f) {
         f.placeFlavour(1);
         f.h.down(f.h.centre("flavour_tiles_2"));
         f.h.move(kNowhere);
         f.h.up(kNowhere);
         f.h.advance(0.2);
       },
       "fullusecream1.png", "Blue_Throw", "Angry", "Dirt_Blue.png"},
      {"blue, then pink placed", [](auto& f) {
         f.placeFlavour(1);
         f.placeFlavour(3);
       }, "fullusecream3.png",
       "Pink_Throw", "Crying", "Dirt_Pink.png"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    h.run(createScreenScene<EatingScene>());
    h.random().clearScript();
    feed.choose("ice_cream_thumb");
    c.fill(feed);
    // The first scoop stays in the cup whatever happened to its tile.
    EXPECT_TRUE(visible(h, "cream_scoops_1"));
    script({1});  // thrown
    h.tap("done_tick");
    EXPECT_EQ(picture("ice_cream"), c.cup);
    h.advance(1.1);
    EXPECT_EQ(animation(), c.throwAnimation);
    h.advance(1.1);
    EXPECT_EQ(animation(), c.after);
    EXPECT_TRUE(visible(h, "dirt"));
    EXPECT_EQ(picture("dirt"), c.mess);
  }
  // Placed later, pink was drawn above blue.
  EXPECT_GT(h.node("cream_scoops_3")->getLocalZOrder(), h.node("cream_scoops_1")->getLocalZOrder());
}

TEST_F(Feeding, ADrawnAnswerIsAlwaysFollowedByTheOtherOne) {
  // Each apple: the draws its answer needs, whether it is thrown, and "yummy" or "delicious".
  struct Meal {
    std::vector<uint32_t> draws;
    bool thrown;
    int mood;
  };
  const Meal meals[] = {{{7}, true, 1}, {{0}, false, 0}, {{4, 1}, false, 2}, {{}, true, 0}, {{2, 0}, false, 2}};
  for (const Meal& m : meals) {
    for (uint32_t d : m.draws) script({d});
    feed.feedApple();
    EXPECT_EQ(screen()->mood, m.mood);
    EXPECT_EQ(screen()->apple_served, 1);
    EXPECT_EQ(feed.finishReaction(), m.thrown);
    EXPECT_EQ(h.random().pending(), 0u) << "exactly the draws it needs";
    EXPECT_EQ(screen()->apple_served, 0);
  }
  EXPECT_EQ(played("throw.mp3"), 2u);
  EXPECT_EQ(played("yummy.mp3"), 2u);
  EXPECT_EQ(played("delicious.mp3"), 1u);
}

TEST_F(Feeding, TheSpongeScrubsNinetyStepsAndKeepsItsCountWhenLetGo) {
  script({1});
  feed.feedApple();
  h.advance(2.1);
  ASSERT_EQ(screen()->tool_stage, 1);
  ASSERT_TRUE(visible(h, "dirt"));
  EXPECT_EQ(picture("dirt"), "Apple_Dirt.png");
  EXPECT_TRUE(visible(h, "hint_hands_13"));

  // While the sponge is in play no other food can start.
  h.tap("banana_thumb");
  EXPECT_EQ(opacity(h, "banana_thumb"), 255);

  // Picked, the brushing loop waits paused; it plays only while a step scrubs the mess.
  h.down(h.centre("cleaning_tool"));
  const unsigned first = screen()->brush_effect;
  EXPECT_EQ(h.audio().effectState(first), engine::SoundState::Paused);
  EXPECT_TRUE(visible(h, "hint_hands_14"));
  h.move(Vec2{700, 150});
  EXPECT_EQ(h.audio().effectState(first), engine::SoundState::Paused);
  for (int i = 0; i < 30; ++i) h.move(h.centre("dirt"));
  EXPECT_EQ(h.audio().effectState(first), engine::SoundState::Playing);
  h.up(h.centre("dirt"));
  EXPECT_EQ(h.audio().effectState(first), engine::SoundState::Paused);
  h.advance(0.15);
  EXPECT_EQ(screen()->scrub_count, 30);
  EXPECT_EQ(opacity(h, "dirt"), 195);
  EXPECT_EQ(h.node("cleaning_tool")->getPosition(), (Vec2{135, 236}));
  EXPECT_FLOAT_EQ(h.node("cleaning_tool")->getScaleX(), 0.5f);
  EXPECT_TRUE(visible(h, "hint_hands_13")) << "the hand bounces over the sponge again";
  EXPECT_EQ(screen()->tool_stage, 1);

  // Picked again it goes on from 30; the first pick's loop is ended rather than left paused.
  feed.scrub(60, /*lift=*/false);
  EXPECT_EQ(h.audio().effectState(first), engine::SoundState::Stopped);
  EXPECT_EQ(screen()->scrub_count, 90);
  EXPECT_EQ(opacity(h, "dirt"), 75);
  EXPECT_EQ(screen()->tool_stage, 2) << "the 90th step does not finish by itself";
  h.move(Vec2{700, 150});  // off the mess
  EXPECT_EQ(screen()->tool_stage, 3);
  EXPECT_EQ(opacity(h, "dirt"), 0);
  // Every effect was stopped; only the thud of the sponge flying out has started since.
  for (unsigned id : h.audio().activeEffects())
    EXPECT_EQ(h.audio().effectFile(id), "tool_back_to_place.mp3") << "still playing";
  for (int i = 0; i < 15; ++i) EXPECT_FALSE(visible(h, ("hint_hands_" + std::to_string(i)).c_str())) << i;
  h.up(Vec2{700, 150});

  h.advance(1.1);
  EXPECT_EQ(screen()->busy, 0);
  EXPECT_EQ(screen()->scrub_count, 0);
  EXPECT_EQ(opacity(h, "apple_thumb"), 255);
  EXPECT_FALSE(visible(h, "dirt"));
  EXPECT_EQ(children("confetti"), 1);
  EXPECT_EQ(screen()->tool_stage, 3);
}

TEST_F(Feeding, AnEatenBiteOrCupDoesNotComeBackOnTheTable) {
  script({0, 0});
  feed.feedBanana();
  EXPECT_FALSE(feed.finishReaction());
  EXPECT_FALSE(visible(h, "banana_bite"));
  EXPECT_EQ(h.node("banana_bite")->getScaleX(), 1.0f);
  EXPECT_EQ(opacity(h, "banana_bite"), 255);

  // Eaten once more: a fresh draw instead of the throw that follows a drawn meal.
  screen()->mood = 0;
  script({0, 0, 0, 0});  // two praises for the scoop, eaten, "yummy"
  feed.serveIceCream();
  EXPECT_FALSE(feed.finishReaction());
  EXPECT_FALSE(visible(h, "ice_cream"));
  // Both can be served again.
  feed.feedBanana();
  EXPECT_EQ(opacity(h, "banana_bite"), 253);
}

TEST_F(Feeding, BackTwiceOpensOnePopupAndTheHomeButtonOpensItToo) {
  h.back();
  h.back();
  EXPECT_EQ(popups(), 1);
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(h.director().isPaused());
  EXPECT_EQ(h.audio().musicState(), engine::SoundState::Paused);
  h.tap("no_button");
  EXPECT_EQ(open_check, 0);
  EXPECT_FALSE(h.director().isPaused());

  h.tap("home_button");
  EXPECT_EQ(played("button_touch.mp3"), 1u);
  EXPECT_EQ(popups(), 2) << "the first, emptied popup stays until the screen goes";
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(h.director().isPaused());
  h.tap("home_button");  // lands on the new popup's backdrop
  EXPECT_EQ(popups(), 2);
  h.tap(Vec2{132, 80});  // the new popup's yes button; the first one's were moved away
  EXPECT_EQ(h.sceneName(), "Level_Screen");
}

TEST_F(Feeding, RestartsTheTitleMusicWhenNothingPlays) {
  h.audio().stopMusic();
  h.frames(1);
  EXPECT_TRUE(h.audio().isMusicPlaying());
  EXPECT_EQ(h.audio().musicFile(), "Mainscreen.mp3");
  EXPECT_FLOAT_EQ(h.audio().getMusicVolume(), 0.1f);
}

}  // namespace
