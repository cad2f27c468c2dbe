// Balloon game two: popping rising balloons against the clock.
#include "src/games/Game_View_2.h"

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"

engine::Scene* Game_View_2::createScene() { return createScreenScene<Game_View_2>(); }

bool Game_View_2::init() {
  if (!beginScreen()) return false;
  // Tells the exit popup that Yes leads back to the mini-game hub.
  Sub_Level_Var = 1;
  background = addBackground("G_2_Bg.png");
  finishScreen();
  return true;
}
