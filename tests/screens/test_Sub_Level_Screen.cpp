// The mini-game hub: tiles ignored during the intro, each tile opening its game a second after
// the tap (once), home and back to the activity hub, and the flag it writes.
#include <string>

#include "src/screens/Sub_Level_Screen.h"
#include "tests/screens/nav_fixture.h"

namespace {

using nav_testing::NavTest;

std::string tile(int n) { return "game_tiles_" + std::to_string(n); }

class MiniGameHub : public NavTest {
 protected:
  MiniGameHub() { h.run(Sub_Level_Screen::createScene()); }
};

TEST_F(MiniGameHub, TilesAreIgnoredUntilTheIntroEnds) {
  h.advance(1.2);
  h.tap(tile(1));  // where it is now, on its way out
  h.advance(1.2);
  EXPECT_EQ(h.sceneName(), "Sub_Level_Screen");
  EXPECT_EQ(h.audio().effectsPlayed("button_touch.mp3"), 0u);
  EXPECT_EQ(h.node(tile(4))->getOpacity(), 254) << "the intro's end is marked on the last tile";
  h.tap(tile(1));
  h.advance(1.1);
  EXPECT_EQ(h.sceneName(), "Game_View_1");
}

TEST_F(MiniGameHub, TheIntroEndsAfterOneAndAHalfSeconds) {
  h.advance(1.45);
  EXPECT_EQ(h.node(tile(4))->getOpacity(), 255);
  h.advance(0.1);
  EXPECT_EQ(h.node(tile(4))->getOpacity(), 254);
  h.tap(tile(2));
  h.advance(1.1);
  EXPECT_EQ(h.sceneName(), "Game_View_2");
}

TEST_F(MiniGameHub, EachTileOpensItsGameAndTheGameMarksItselfRunning) {
  const char* games[] = {"", "Game_View_1", "Game_View_2", "Abacus_Ball_Counting", "ShadowMatching"};
  const engine::Vec2 ends[] = {{}, {203, 605}, {574, 605}, {203, 207}, {574, 207}};
  for (int n = 1; n <= 4; ++n) {
    h.run(Sub_Level_Screen::createScene());
    EXPECT_EQ(Sub_Level_Var, 0);
    h.advance(2);
    EXPECT_EQ(h.node(tile(n))->getPosition(), ends[n]) << n;
    h.tap(tile(n));
    ASSERT_NE(h.node("sparkles"), nullptr);
    EXPECT_EQ(h.node("sparkles")->getLocalZOrder(), 7);
    h.advance(0.9);
    EXPECT_EQ(h.sceneName(), "Sub_Level_Screen") << n;
    h.advance(0.2);
    EXPECT_EQ(h.sceneName(), games[n]);
    EXPECT_EQ(Sub_Level_Var, 1) << games[n];
  }
}

TEST_F(MiniGameHub, ASecondTileDuringTheWaitIsIgnored) {
  h.advance(2);
  h.tap(tile(3));
  h.advance(0.3);
  h.tap(tile(4));
  h.advance(1);
  EXPECT_EQ(h.sceneName(), "Abacus_Ball_Counting");
  EXPECT_EQ(h.audio().effectsPlayed("button_touch.mp3"), 1u);
}

TEST_F(MiniGameHub, HomeAndBackLeaveForTheActivityHubEvenWithAGameChosen) {
  for (bool useKey : {false, true}) {
    h.run(Sub_Level_Screen::createScene());
    h.advance(2);
    h.tap(tile(1));
    h.advance(0.4);
    if (useKey)
      h.back();
    else
      h.tap("home_button");
    EXPECT_EQ(h.sceneName(), "Level_Screen");
    h.advance(1);
    EXPECT_EQ(h.sceneName(), "Level_Screen") << "the chosen game never opens";
  }
}

TEST_F(MiniGameHub, BackDuringTheIntroGoesUpOneLevel) {
  h.back();
  EXPECT_EQ(h.sceneName(), "Level_Screen");
}

TEST_F(MiniGameHub, MoreGamesOpensTheMoreAppsPage) {
  h.tap("more_games_button");
  EXPECT_EQ(calls("moreApps"), 1u);
  EXPECT_EQ(h.sceneName(), "Sub_Level_Screen");
}

TEST_F(MiniGameHub, OpeningWritesLevel4AndClearsTheMiniGameMark) {
  // Opened straight away, as from the desktop's --start: the hub never handed out its store.
  EXPECT_EQ(Level_[4], nullptr);
  EXPECT_TRUE(h.store().getBool("level4"));
  EXPECT_EQ(h.services().memoryStore()->flushed().count("level4"), 1u);
  Sub_Level_Var = 1;
  h.run(Sub_Level_Screen::createScene());
  EXPECT_EQ(Sub_Level_Var, 0);
}

}  // namespace
