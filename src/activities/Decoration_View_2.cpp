// The second stage of the house decoration.
#include "src/activities/Decoration_View_2.h"

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "src/app/design_space.h"

engine::Scene* Decoration_View_2::createScene() { return createScreenScene<Decoration_View_2>(); }

bool Decoration_View_2::init() {
  if (!beginScreen()) return false;
  background = addBackground("Room_Decoration_Bg.png");
  finishScreen();
  return true;
}
