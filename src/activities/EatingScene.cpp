// The feeding activity.
#include "src/activities/EatingScene.h"

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "src/app/design_space.h"

engine::Scene* EatingScene::createScene() { return createScreenScene<EatingScene>(); }

bool EatingScene::init() {
  if (!beginScreen()) return false;
  background = engine::Sprite::create("Eating_View_Bg.png");
  background->setName("background");
  background->setPosition(DX(384), DY(512));
  background->setScale(DS(1));
  addChild(background, 0);
  finishScreen();
  return true;
}
