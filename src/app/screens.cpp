#include "src/app/screens.h"

#include "engine/core/scene.h"
#include "src/activities/Cookies_View.h"
#include "src/activities/bath_view.h"
#include "src/activities/Decoration_View.h"
#include "src/activities/Decoration_View_2.h"
#include "src/activities/EatingScene.h"
#include "src/activities/Sleeping_View.h"
#include "src/games/Abacus_Ball_Counting.h"
#include "src/games/Game_View_1.h"
#include "src/games/Game_View_2.h"
#include "src/games/ShadowMatching.h"
#include "src/screens/Exit_PopUp_Ad_View.h"
#include "src/screens/Level_Screen.h"
#include "src/screens/Loading_AD.h"
#include "src/screens/Main_Screen.h"
#include "src/screens/Sub_Level_Screen.h"
#include "src/screens/lodingscreen.h"

// Every screen of the game by its class name, in the order of the roads through the game.
const std::vector<ScreenEntry>& allScreens() {
  static const std::vector<ScreenEntry> screens = {
      {"lodingscreen", &lodingscreen::createScene},
      {"Main_Screen", &Main_Screen::createScene},
      {"Level_Screen", &Level_Screen::createScene},
      {"bath_view", &bath_view::createScene},
      {"Decoration_View", &Decoration_View::createScene},
      {"Decoration_View_2", &Decoration_View_2::createScene},
      {"Sub_Level_Screen", &Sub_Level_Screen::createScene},
      {"EatingScene", &EatingScene::createScene},
      {"Sleeping_View", &Sleeping_View::createScene},
      {"Cookies_View", &Cookies_View::createScene},
      {"Game_View_1", &Game_View_1::createScene},
      {"Game_View_2", &Game_View_2::createScene},
      {"Abacus_Ball_Counting", &Abacus_Ball_Counting::createScene},
      {"ShadowMatching", &ShadowMatching::createScene},
      {"Loading_AD", &Loading_AD::createScene},
  };
  return screens;
}

engine::Scene* createScreen(std::string_view className) {
  for (const ScreenEntry& e : allScreens())
    if (className == e.name) return e.createScene();
  return nullptr;
}

engine::Layer* createExitPopup() { return Exit_PopUp_Ad_View::create(); }
