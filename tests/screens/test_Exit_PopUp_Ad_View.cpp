// The exit popup over an activity and over a mini-game: Yes to the right hub, No back to the
// running screen (the mini-game still counted as running), the icon advert put back, More, and
// the backdrop that keeps touches from the paused screen.
#include <algorithm>
#include <string>

#include "engine/core/draw_list.h"
#include "src/app/screens.h"
#include "src/screens/Exit_PopUp_Ad_View.h"
#include "src/screens/scene_skeleton.h"
#include "tests/screens/nav_fixture.h"

namespace {

using nav_testing::NavTest;

class ExitPopup : public NavTest {
 protected:
  void open(const char* screen) {
    h.run(createScreen(screen));
    h.advance(0.5);
    h.back();
  }
  std::vector<Exit_PopUp_Ad_View*> popups() {
    std::vector<Exit_PopUp_Ad_View*> out;
    for (engine::Node* n : runningScreen()->getChildren())
      if (auto* p = dynamic_cast<Exit_PopUp_Ad_View*>(n)) out.push_back(p);
    return out;
  }
  std::vector<engine::AudioCall> musicCalls() {
    std::vector<engine::AudioCall> out;
    for (const engine::AudioCall& c : h.audio().calls())
      if (c.op == engine::AudioOp::PlayMusic || c.op == engine::AudioOp::StopMusic) out.push_back(c);
    return out;
  }
};

TEST_F(ExitPopup, OpensOverTheScreenOnceAndPausesIt) {
  open("Sleeping_View");
  ASSERT_EQ(popups().size(), 1u);
  EXPECT_EQ(popups()[0]->getLocalZOrder(), 100);
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(h.director().isPaused());
  EXPECT_EQ(calls("showRectangleBanner"), 1u);
  EXPECT_EQ(h.java().callsTo("showRectangleBanner")[0].intArgs, std::vector<int>{1});
  h.back();
  EXPECT_EQ(popups().size(), 1u) << "a second back while it is open does nothing";
}

TEST_F(ExitPopup, YesLeadsToTheMiniGameHubFromAGameAndToTheActivityHubOtherwise) {
  struct Case {
    const char* screen;
    const char* hub;
  };
  const Case cases[] = {{"Game_View_1", "Sub_Level_Screen"}, {"ShadowMatching", "Sub_Level_Screen"},
                        {"Sleeping_View", "Level_Screen"},   {"EatingScene", "Level_Screen"}};
  for (const Case& c : cases) {
    open(c.screen);
    h.audio().clearCalls();
    h.java().clearCalls();
    h.tap("yes_button");
    EXPECT_EQ(h.sceneName(), c.hub) << c.screen;
    EXPECT_EQ(open_check, 0);
    EXPECT_FALSE(h.director().isPaused());
    const std::vector<std::string> m = javaMethods();
    ASSERT_GE(m.size(), 2u);
    EXPECT_EQ(m[0], "rectangleBannerHide");
    EXPECT_EQ(m[1], "interstitialAd");
    // The title music starts again from its beginning.
    const auto music = musicCalls();
    ASSERT_GE(music.size(), 2u) << c.screen;
    EXPECT_EQ(music[0].op, engine::AudioOp::StopMusic);
    EXPECT_EQ(music[1].op, engine::AudioOp::PlayMusic);
    EXPECT_EQ(music[1].file, "Mainscreen.mp3");
    EXPECT_TRUE(h.audio().isMusicPlaying());
  }
  // Bedtime plays its own music at full volume; the hub's title music is back at 0.1.
  open("Sleeping_View");
  h.audio().setMusicVolume(1.0f);
  h.tap("yes_button");
  EXPECT_FLOAT_EQ(h.audio().getMusicVolume(), 0.1f);
}

TEST_F(ExitPopup, NoResumesTheScreenAndAGameStaysAGame) {
  h.audio().playMusic("Mainscreen.mp3", true);
  open("Game_View_1");
  EXPECT_EQ(h.audio().musicState(), engine::SoundState::Paused);
  h.java().clearCalls();
  h.tap("no_button");
  EXPECT_EQ(open_check, 0);
  EXPECT_FALSE(h.director().isPaused());
  EXPECT_EQ(h.audio().musicState(), engine::SoundState::Playing);
  EXPECT_EQ(h.sceneName(), "Game_View_1");
  EXPECT_EQ(Sub_Level_Var, 1) << "the game is still running";
  const std::vector<std::string> m = javaMethods();
  ASSERT_GE(m.size(), 2u);
  EXPECT_EQ(m[0], "bannerAdTop");
  EXPECT_EQ(m[1], "rectangleBannerHide");
  for (const char* w : {"backdrop", "dialogue", "yes_button", "no_button", "more_button"})
    EXPECT_EQ(h.node(w)->getPosition(), engine::Vec2(10000, 10000)) << w;

  // A later Yes in the same game still leads back to the mini-game hub.
  h.advance(0.5);
  h.back();
  EXPECT_EQ(popups().size(), 2u) << "the emptied popup stays until the screen goes";
  engine::ImageButton* yes = popups().back()->yes_button;
  const engine::Rect box = yes->getBoundingBox();
  h.tap(yes->getParent()->convertToWorldSpace({box.midX(), box.midY()}));
  EXPECT_EQ(h.sceneName(), "Sub_Level_Screen");
}

TEST_F(ExitPopup, NoPutsTheIconAdvertBackOnlyWithABannerAndAStoredPlace) {
  struct Case {
    bool loaded;
    const char* banner;
    float storedX;
    std::vector<int> expected;
  };
  // Stored at (100, 600) with a banner of 90 on 1024: y = 600 × (1 − 90/1024) = 547.27.
  const std::vector<int> shown{50, 426, 100, 100};
  const Case cases[] = {
      {true, "90", 100, shown},
      {true, "21", 100, {50, int(1024 - (600 - 600 * 21 / 1024.0f + 50)), 100, 100}},
      {true, "20", 100, nav_testing::kHiddenIcon},
      {false, "90", 100, nav_testing::kHiddenIcon},
      {true, "90", 0, nav_testing::kHiddenIcon},
  };
  for (const Case& c : cases) {
    ads(c.loaded, c.banner);
    open("Decoration_View");
    StoreiconadX = c.storedX;
    StoreiconadY = 600;
    h.java().clearCalls();
    h.tap("no_button");
    const auto shows = h.java().callsTo("showIconAd");
    ASSERT_EQ(shows.size(), 1u) << c.banner;
    EXPECT_EQ(shows[0].intArgs, c.expected) << c.loaded << " " << c.banner << " " << c.storedX;
  }
}

class PopupOverLoop : public ExitPopup, public ::testing::WithParamInterface<const char*> {};

TEST_P(PopupOverLoop, TheScreensLoopingSoundComesBackOnNoAndEndsOnYes) {
  h.run(createScreen(GetParam()));
  h.advance(0.5);
  const unsigned loop = h.audio().playEffect("Bubble_Scrub.mp3", true);
  h.back();
  EXPECT_FALSE(h.audio().isEffectPlaying(loop));
  h.tap("no_button");
  EXPECT_TRUE(h.audio().isEffectPlaying(loop)) << "No resumes the screen's loop";
  h.back();
  // The first popup's parked buttons share the names; tap the new popup's.
  engine::Node* yes = popups().back()->yes_button;
  h.tap(yes->getParent()->convertToWorldSpace(yes->getPosition()));
  EXPECT_EQ(h.audio().effectState(loop), engine::SoundState::Stopped) << "Yes stops it";
}

// One screen that adds the popup first and one that pauses the sound first.
INSTANTIATE_TEST_SUITE_P(BothOrders, PopupOverLoop, ::testing::Values("Sleeping_View", "Game_View_1"));

TEST_F(ExitPopup, MoreKeepsThePopupOpen) {
  open("Cookies_View");
  h.tap("more_button");
  EXPECT_EQ(calls("moreApps"), 1u);
  EXPECT_EQ(open_check, 1);
  EXPECT_TRUE(h.director().isPaused());
  h.tap("yes_button");
  EXPECT_EQ(h.sceneName(), "Level_Screen");
}

TEST_F(ExitPopup, TheBackdropKeepsTouchesFromThePausedScreen) {
  h.run(createScreen("Decoration_View"));
  int reached = 0;
  engine::TouchListener* l = engine::TouchListener::create();
  l->onTouchBegan = [&reached](engine::Touch*) {
    ++reached;
    return true;
  };
  h.director().eventDispatcher().addTouchListener(l, runningScreen());
  h.back();
  // Over the screen, away from the question and the buttons.
  const engine::Vec2 p = h.centre("backdrop");
  h.tap(p);
  EXPECT_EQ(reached, 0);
  h.tap("no_button");
  h.tap(p);
  EXPECT_EQ(reached, 1) << "once the popup is closed the screen has its touches again";
}

TEST_F(ExitPopup, IsDrawnAboveTheIconFrame) {
  ads(true, "90");
  open("Abacus_Ball_Counting");
  h.frames(1);
  const auto& items = h.drawList().items();
  auto indexOf = [&items](const std::string& name) {
    return std::find_if(items.begin(), items.end(),
                        [&name](const engine::DrawItem& i) { return i.node && i.node->getName() == name; }) -
           items.begin();
  };
  const auto icon = indexOf("icon_frame");
  ASSERT_LT(size_t(icon), items.size());
  EXPECT_GT(indexOf("backdrop"), icon);
  EXPECT_GT(indexOf("yes_button"), icon);
}

TEST_F(ExitPopup, NothingInTheFrameOfYesOpensAnotherPopup) {
  // A frame can carry several touches and keys. A popup opened on a screen that is already
  // being replaced would pause the game with no popup left to resume it.
  struct Case {
    const char* screen;
    const char* next;
    const char* then;  // what arrives in the same frame as the tap on Yes: "back" or a button
  };
  const Case cases[] = {
      {"Sleeping_View", "Level_Screen", "back"},
      {"Game_View_2", "Sub_Level_Screen", "back"},
      {"Decoration_View", "Level_Screen", "home_button"},
      {"Decoration_View_2", "Level_Screen", "home_button"},
      {"ShadowMatching", "Sub_Level_Screen", "home_button"},
      {"bath_view", "Level_Screen", "home_button"},
      {"Abacus_Ball_Counting", "Sub_Level_Screen", "home_button"},
      {"Sleeping_View", "Level_Screen", "home_button"},
      {"EatingScene", "Level_Screen", "home_button"},
      {"Cookies_View", "Level_Screen", "home_button"},
      {"Game_View_1", "Sub_Level_Screen", "home_button"},
      {"Game_View_2", "Sub_Level_Screen", "home_button"},
  };
  for (const Case& c : cases) {
    resetGlobalsForTest();
    open(c.screen);
    ASSERT_EQ(open_check, 1) << c.screen;
    engine::EventDispatcher& events = h.director().eventDispatcher();
    int id = 100;
    auto queueTap = [&](engine::Vec2 p) {
      events.queueTouchBegan(++id, h.director().convertToUI(p));
      events.queueTouchEnded(id, h.director().convertToUI(p));
    };
    queueTap(h.centre("yes_button"));
    if (std::string(c.then) == "back")
      events.queueKeyReleased(engine::KeyCode::Back);
    else
      queueTap(h.centre(c.then));
    h.frames(1);
    EXPECT_EQ(h.sceneName(), c.next) << c.screen << " + " << c.then;
    EXPECT_EQ(open_check, 0) << c.screen << " + " << c.then;
    EXPECT_FALSE(h.director().isPaused()) << c.screen << " + " << c.then;
  }
}

}  // namespace
