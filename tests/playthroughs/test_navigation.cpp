// The roads between the screens walked with real touches and keys only: start screen, title,
// hub, each of the six activities and back through the exit popup or the back key.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/scene.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "src/screens/lodingscreen.h"
#include "tests/support/harness.h"

namespace {

class Navigation : public ::testing::Test {
 protected:
  Navigation() {
    resetGlobalsForTest();
    h.director().setSceneChangedCallback([this](engine::Scene* s) { scenes.push_back(s->getName()); });
  }
  ~Navigation() override { resetGlobalsForTest(); }

  // The Java methods called since the last look.
  std::vector<std::string> javaSinceLastLook() {
    std::vector<std::string> out;
    const auto& all = h.java().calls();
    for (size_t i = seen; i < all.size(); ++i) out.push_back(all[i].method);
    seen = all.size();
    return out;
  }
  static bool contains(const std::vector<std::string>& v, const std::string& s) {
    return std::find(v.begin(), v.end(), s) != v.end();
  }
  void chooseFrame(int n) {
    h.tap("activity_frames_" + std::to_string(n));
    h.advance(1.1);
  }
  void leaveThroughThePopup() {
    h.advance(1);
    h.back();
    ASSERT_NE(h.node("yes_button"), nullptr) << h.sceneName();
    h.tap("yes_button");
  }

  testing_support::Harness h;
  std::vector<std::string> scenes;
  size_t seen = 0;
};

TEST_F(Navigation, FromTheStartScreenToEveryActivityAndBack) {
  h.run(lodingscreen::createScene());
  h.advance(9);
  h.tap("play_button");
  ASSERT_EQ(h.sceneName(), "Main_Screen");
  EXPECT_TRUE(contains(javaSinceLastLook(), "ShowAlertAD"));
  h.advance(4);
  h.tap("play_button");
  h.advance(1.1);
  ASSERT_EQ(h.sceneName(), "Level_Screen");
  javaSinceLastLook();

  // The bath: the hub stores its flag and the chain's next activity before it goes.
  chooseFrame(1);
  EXPECT_EQ(level_count, 2);
  EXPECT_TRUE(h.store().getBool("level2"));
  const bool bathBuilt = createScreen("bath_view") != nullptr;
  if (bathBuilt) {
    ASSERT_EQ(h.sceneName(), "bath_view");
    leaveThroughThePopup();
    ASSERT_EQ(h.sceneName(), "Level_Screen");
  } else {
    ASSERT_EQ(h.sceneName(), "Level_Screen") << "no bath yet: the hub stays and takes the next tap";
  }

  struct Road {
    int frame;
    const char* screen;
    bool viaPopup;  // false: the mini-game hub, left with the back key
  };
  const Road roads[] = {{2, "Decoration_View", true}, {3, "Sub_Level_Screen", false}, {4, "EatingScene", true},
                        {5, "Sleeping_View", true},   {6, "Cookies_View", true}};
  for (const Road& r : roads) {
    javaSinceLastLook();
    chooseFrame(r.frame);
    ASSERT_EQ(h.sceneName(), r.screen);
    const std::vector<std::string> opening = javaSinceLastLook();
    ASSERT_GE(opening.size(), 3u);
    EXPECT_EQ((std::vector<std::string>(opening.begin(), opening.begin() + 3)),
              (std::vector<std::string>{"interstitialAd", "showIconAd", "bannerAdTop"}))
        << r.screen;
    if (r.viaPopup) {
      leaveThroughThePopup();
      const std::vector<std::string> leaving = javaSinceLastLook();
      EXPECT_TRUE(contains(leaving, "showRectangleBanner")) << r.screen;
      EXPECT_TRUE(contains(leaving, "rectangleBannerHide")) << r.screen;
    } else {
      h.advance(1);
      h.back();
    }
    ASSERT_EQ(h.sceneName(), "Level_Screen") << "back from " << r.screen;
  }
  EXPECT_EQ(House_Making, 1);
  EXPECT_TRUE(h.store().getBool("level4")) << "the mini-game hub writes its flag";
  EXPECT_TRUE(h.store().getBool("level3")) << "the decoration writes its flag when it opens";

  std::vector<std::string> expected = {"lodingscreen", "Main_Screen", "Level_Screen"};
  if (bathBuilt) expected.insert(expected.end(), {"bath_view", "Level_Screen"});
  for (const Road& r : roads) expected.insert(expected.end(), {r.screen, "Level_Screen"});
  EXPECT_EQ(scenes, expected);

  // And up the last two levels with the back key: the title screen, then the end.
  h.back();
  EXPECT_EQ(h.sceneName(), "Main_Screen");
  h.back();
  EXPECT_TRUE(h.director().hasEnded());
}

TEST_F(Navigation, AMiniGameLeadsBackToTheMiniGameHubAndAPopupNoKeepsItThatWay) {
  h.run(createScreen("Level_Screen"));
  chooseFrame(3);
  ASSERT_EQ(h.sceneName(), "Sub_Level_Screen");
  h.advance(2);
  h.tap("game_tiles_4");
  h.advance(1.1);
  ASSERT_EQ(h.sceneName(), "ShadowMatching");
  h.advance(1);
  h.back();
  h.tap("no_button");
  EXPECT_EQ(h.sceneName(), "ShadowMatching");
  h.advance(1);
  h.back();
  // The first popup's buttons were moved away; the new one is the only one in reach.
  h.tap({132, 80});
  EXPECT_EQ(h.sceneName(), "Sub_Level_Screen");
  h.back();
  EXPECT_EQ(h.sceneName(), "Level_Screen");
}

}  // namespace
