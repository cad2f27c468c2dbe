// Balloon game one: popping balloons and counting them by colour.
#include "src/games/Game_View_1.h"

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"

engine::Scene* Game_View_1::createScene() { return createScreenScene<Game_View_1>(); }

bool Game_View_1::init() {
  if (!beginScreen()) return false;
  // Tells the exit popup that Yes leads back to the mini-game hub.
  Sub_Level_Var = 1;
  background = addBackground("Game_1_Bg.png");
  finishScreen();
  return true;
}
