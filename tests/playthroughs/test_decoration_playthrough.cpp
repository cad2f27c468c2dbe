// The house decoration played with real touches only: chosen on the hub, both stages from the
// first page to the baby's celebration, and on through the interstitial to the mini-game hub.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/backends/headless/recording_audio.h"
#include "engine/core/scene.h"
#include "engine/services/key_value_store.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "tests/screens/decoration_play.h"
#include "tests/support/harness.h"

namespace {

using decoration_play::opacity;
using engine::Vec2;

class DecorationPlaythrough : public ::testing::Test {
 protected:
  DecorationPlaythrough() {
    resetGlobalsForTest();
    h.director().setSceneChangedCallback([this](engine::Scene* s) { scenes.push_back(s->getName()); });
  }
  ~DecorationPlaythrough() override { resetGlobalsForTest(); }

  size_t played(const std::string& file) { return h.audio().effectsPlayed(file); }
  Vec2 pos(const char* name) { return h.node(name)->getPosition(); }

  testing_support::Harness h;
  std::vector<std::string> scenes;
};

TEST_F(DecorationPlaythrough, FromTheHubThroughBothStagesToTheMiniGameHub) {
  h.run(createScreen("Level_Screen"));
  h.tap("activity_frames_2");
  h.advance(1.1);
  ASSERT_EQ(h.sceneName(), "Decoration_View");
  EXPECT_TRUE(h.store().getBool("level3"));

  // Stage one: two pages, upper first, then the tape.
  decoration_play::StageOne one{h};
  one.waitForPageButton();
  one.layPage(decoration_play::kUpperOutline);
  EXPECT_EQ(pos("pages_1"), (Vec2{356, 703}));
  one.layPage(decoration_play::kLowerOutline);
  EXPECT_EQ(pos("pages_2"), (Vec2{401, 341}));
  h.advance(1.0);
  EXPECT_EQ(pos("roll_button"), (Vec2{675, 108}));
  one.fixTape();
  EXPECT_EQ(played("Tape.mp3"), 1u);
  EXPECT_FALSE(h.node("tape_roll")->isVisible());
  EXPECT_EQ(pos("next_button"), (Vec2{53, 660}));
  h.tap("next_button");
  h.frames(1);
  ASSERT_EQ(h.sceneName(), "Decoration_View_2");
  EXPECT_EQ(NextVar, 1);

  // Stage two: roof, the two stands, one choice of each kind, the baby.
  decoration_play::StageTwo two{h};
  two.waitForRoof();
  two.layRoof();
  EXPECT_EQ(opacity(h, "roof"), 253);
  two.placeBoth();
  EXPECT_TRUE(h.node("stand_places_1")->isVisible() && h.node("stand_places_2")->isVisible());
  two.chooseAndGoOn("colour_tiles_2");
  two.chooseAndGoOn("pattern_tiles_3");
  two.chooseAndGoOn("garland_tiles_4");
  two.chooseAndGoOn("sticker_tiles_5");
  h.advance(2.0);
  EXPECT_EQ(pos("baby"), (Vec2{384, 24}));
  for (const char* layer : {"colour_layer", "pattern_layer", "garland_layer", "sticker_layer"})
    EXPECT_TRUE(h.node(layer)->isVisible()) << layer;

  // The celebration.
  h.tap("baby");
  EXPECT_TRUE(h.node("title_character")->isVisible());
  EXPECT_NE(h.node("confetti"), nullptr);
  EXPECT_EQ(played("win.mp3"), 1u);
  h.advance(0.8);
  // Two pages, the roof, two stands and four choices each ended in praise.
  size_t praise = 0;
  for (const char* v : {"excellent.mp3", "well_done.mp3", "awesome.mp3", "perfect.mp3", "wow.mp3", "great.mp3",
                        "you_have_got_skills.mp3", "amazing.mp3", "you_are_very_telented.mp3"})
    praise += played(v);
  EXPECT_EQ(praise, 2u + 7u);

  h.tap("next_button");
  h.frames(1);
  ASSERT_EQ(h.sceneName(), "Loading_AD");
  EXPECT_EQ(level_count, 3);
  EXPECT_EQ(NextVar, 2);
  h.advance(11.8);
  EXPECT_EQ(h.sceneName(), "Loading_AD");
  h.advance(0.5);
  EXPECT_EQ(h.sceneName(), "Sub_Level_Screen");

  const std::vector<std::string> road = {"Level_Screen", "Decoration_View", "Decoration_View_2", "Loading_AD",
                                         "Sub_Level_Screen"};
  EXPECT_TRUE(std::search(scenes.begin(), scenes.end(), road.begin(), road.end()) != scenes.end());
  for (const std::string& w : h.warnings()) ADD_FAILURE() << w;
}

}  // namespace
