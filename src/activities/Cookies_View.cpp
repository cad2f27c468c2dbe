// The cookie-jar story.
#include "src/activities/Cookies_View.h"

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "src/app/design_space.h"

engine::Scene* Cookies_View::createScene() { return createScreenScene<Cookies_View>(); }

bool Cookies_View::init() {
  if (!beginScreen()) return false;
  background = engine::Sprite::create("Coockies_View_Bg.png");
  background->setName("background");
  background->setPosition(DX(384), DY(512));
  background->setScale(DX(1), DY(1));
  addChild(background, 0);
  finishScreen();
  return true;
}
