// Counting balls onto the rods of an abacus.
#include "src/games/Abacus_Ball_Counting.h"

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"

engine::Scene* Abacus_Ball_Counting::createScene() { return createScreenScene<Abacus_Ball_Counting>(); }

bool Abacus_Ball_Counting::init() {
  if (!beginScreen()) return false;
  // Tells the exit popup that Yes leads back to the mini-game hub.
  Sub_Level_Var = 1;
  background = addBackground("Game_3_Bg.png");
  finishScreen();
  return true;
}
