// The feeding activity.
#include "src/activities/EatingScene.h"

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "src/app/design_space.h"

engine::Scene* EatingScene::createScene() { return createScreenScene<EatingScene>(); }

bool EatingScene::init() {
  if (!beginScreen()) return false;
  background = addBackground("Eating_View_Bg.png");
  finishScreen();
  return true;
}
