// The first stage of the house decoration.
#include "src/activities/Decoration_View.h"

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "src/app/design_space.h"

engine::Scene* Decoration_View::createScene() { return createScreenScene<Decoration_View>(); }

bool Decoration_View::init() {
  if (!beginScreen()) return false;
  background = engine::Sprite::create("Blue_Bg.png");
  background->setName("background");
  background->setPosition(DX(384), DY(512));
  background->setScale(DS(1));
  addChild(background, 0);
  finishScreen();
  return true;
}
