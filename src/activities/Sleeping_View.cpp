// The bedtime activity.
#include "src/activities/Sleeping_View.h"

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "src/app/design_space.h"

engine::Scene* Sleeping_View::createScene() { return createScreenScene<Sleeping_View>(); }

bool Sleeping_View::init() {
  if (!beginScreen()) return false;
  background = addBackground("Sleeping_View_Bg_1.png");
  finishScreen();
  return true;
}
