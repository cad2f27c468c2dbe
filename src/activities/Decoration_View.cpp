// The first stage of the house decoration.
#include "src/activities/Decoration_View.h"

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "src/app/design_space.h"

engine::Scene* Decoration_View::createScene() { return createScreenScene<Decoration_View>(); }

bool Decoration_View::init() {
  if (!beginScreen()) return false;
  background = addBackground("Blue_Bg.png");
  finishScreen();
  return true;
}
