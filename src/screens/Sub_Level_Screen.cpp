// The mini-game hub. The last tile's opacity turns 254 when the intro ends; until then tile
// taps are ignored.
#include "src/screens/Sub_Level_Screen.h"

#include <cstdio>
#include <string>

#include "engine/actions/actions.h"
#include "engine/nodes/sprite.h"
#include "src/ads/vendrix.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"
#include "src/screens/navigation.h"

namespace {

// The marker of the finished intro, left on the last tile by its fly-out.
constexpr uint8_t kIntroDone = 254;
constexpr engine::Vec2 kTileStart{384, 480};

struct Game {
  engine::Vec2 target;  // where the tile flies to
  int z;                // earlier tiles above later ones while they overlap in the middle
  const char* screen;
};

constexpr Game kGameTable[Sub_Level_Screen::kGames + 1] = {
    {},
    {{203.00f, 605.00f}, 5, "Game_View_1"},
    {{574.00f, 605.00f}, 4, "Game_View_2"},
    {{203.00f, 207.00f}, 3, "Abacus_Ball_Counting"},
    {{574.00f, 207.00f}, 2, "ShadowMatching"},
};

}  // namespace

engine::Scene* Sub_Level_Screen::createScene() { return createScreenScene<Sub_Level_Screen>(); }

bool Sub_Level_Screen::init() {
  if (!beginScreen()) return false;
  using namespace engine::act;
  busy = 0;
  Sub_Level_Var = 0;
  nav::storeFlag(Level_[4], "level4");

  background = nav::addSprite(this, "background", "Sub_Level_Bg.png", {384, 512}, 0);
  home_button = nav::addSprite(this, "home_button", "Level_Screen_Button.png", {57.00f, 853.00f}, 0);
  more_games_button = nav::addSprite(this, "more_games_button", "More_Games.png", {159.00f, 853.00f}, 0);

  for (int n = 1; n <= kGames; ++n) {
    char file[32], name[32];
    std::snprintf(file, sizeof file, "Game_%d_Level.png", n);
    std::snprintf(name, sizeof name, "game_tiles_%d", n);
    engine::Sprite* tile = nav::addSprite(this, name, file, kTileStart, kGameTable[n].z);
    tile->setScale(0);
    // Two moves at once: the pop in place adds nothing, so each tile ends at its target.
    tile->runAction(sequence(delay(0.5f), spawn(scaleTo(0.5f, DS(1)),
                                                easeBackInOut(moveTo(0.5f, {DX(kTileStart.x), DY(kTileStart.y)})))));
    const engine::Vec2 target{DX(kGameTable[n].target.x), DY(kGameTable[n].target.y)};
    if (n == kGames)
      tile->runAction(sequence(delay(0.5f), easeBackInOut(moveTo(1.0f, target)), fadeTo(0.00001f, kIntroDone)));
    else
      tile->runAction(sequence(delay(0.5f), easeBackInOut(moveTo(1.0f, target))));
    game_tiles[n] = tile;
  }

  finishScreen();
  return true;
}

bool Sub_Level_Screen::onTouchBegan(engine::Touch* touch) {
  const engine::Vec2 p = touchLocation(touch);
  if (nav::inside(home_button, p)) {
    nav::playClick();
    unschedule("Redirect");
    nav::openScreen("Level_Screen");
  }
  if (nav::inside(more_games_button, p)) {
    nav::playClick();
    Vendrix::showMoreApps();
  }
  if (busy == 1 || game_tiles[kGames]->getOpacity() != kIntroDone) return true;
  for (int n = 1; n <= kGames; ++n) {
    if (!nav::inside(game_tiles[n], p)) continue;
    using namespace engine::act;
    nav::playClick();
    busy = 1;
    chosen_activity = n;
    game_tiles[n]->runAction(sequence(scaleTo(0.3f, DX(1.1f), DY(0.9f)), scaleTo(0.3f, DX(0.9f), DY(1.1f)),
                                      scaleTo(0.3f, DS(1))));
    sparkles = nav::addSparkles(this, game_tiles[n]->getPosition(), 7);
    scheduleOnce([this](float dt) { Redirect(dt); }, "Redirect", 1.0f);
  }
  return true;
}

void Sub_Level_Screen::onKeyReleased(engine::KeyCode) {
  // Any key goes back to the activity hub, and wins over a chosen game whose second has not
  // run out yet.
  unschedule("Redirect");
  nav::openScreen("Level_Screen");
}

void Sub_Level_Screen::Redirect(float) {
  busy = 0;
  if (chosen_activity >= 1 && chosen_activity <= kGames) nav::openScreen(kGameTable[chosen_activity].screen);
}
