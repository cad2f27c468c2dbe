// The second stage of the house decoration.
#include "src/activities/Decoration_View_2.h"

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "src/app/design_space.h"

engine::Scene* Decoration_View_2::createScene() { return createScreenScene<Decoration_View_2>(); }

bool Decoration_View_2::init() {
  if (!beginScreen()) return false;
  background = engine::Sprite::create("Room_Decoration_Bg.png");
  background->setName("background");
  background->setPosition(DX(384), DY(512));
  background->setScale(DS(1));
  addChild(background, 0);
  finishScreen();
  return true;
}
