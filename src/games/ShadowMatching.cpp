// Assembling vehicles by dragging their parts onto their shadows.
#include "src/games/ShadowMatching.h"

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/services.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"

engine::Scene* ShadowMatching::createScene() { return createScreenScene<ShadowMatching>(); }

bool ShadowMatching::init() {
  if (!beginScreen()) return false;
  // Tells the exit popup that Yes leads back to the mini-game hub.
  Sub_Level_Var = 1;
  if (engine::AudioEngine* a = engine::Director::get()->services().audio) a->stopAllEffects();
  background = engine::Sprite::create("G_4_Bg.png");
  background->setName("background");
  const engine::Size visible = engine::Director::get()->getVisibleSize();
  background->setPosition(visible.width / 2, visible.height / 2);
  addChild(background, 0);
  finishScreen();
  return true;
}
