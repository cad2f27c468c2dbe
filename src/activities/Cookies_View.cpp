// The cookie-jar story.
#include "src/activities/Cookies_View.h"

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "src/app/design_space.h"

engine::Scene* Cookies_View::createScene() { return createScreenScene<Cookies_View>(); }

bool Cookies_View::init() {
  if (!beginScreen()) return false;
  background = addBackground("Coockies_View_Bg.png", DX(1), DY(1));
  finishScreen();
  return true;
}
