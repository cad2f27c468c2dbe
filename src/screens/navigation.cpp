// Helpers shared by the start screen, the title screen, the two hubs, the interstitial screen
// and the exit popup.
#include "src/screens/navigation.h"

#include <string>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/key_value_store.h"
#include "engine/services/log.h"
#include "engine/services/services.h"
#include "src/app/design_space.h"
#include "src/app/screens.h"

namespace nav {

engine::AudioEngine* audio() { return engine::Director::get()->services().audio; }
engine::KeyValueStore* store() { return engine::Director::get()->services().store; }
engine::Random* random() { return engine::Director::get()->services().random; }

void playClick() {
  if (engine::AudioEngine* a = audio()) a->playEffect("button_touch.mp3");
}

unsigned play(const std::string& file, bool loop) {
  engine::AudioEngine* a = audio();
  return a ? a->playEffect(file, loop) : 0;
}

engine::ParticleSystem* addParticles(engine::Node* parent, const char* name, const char* file, engine::Vec2 at,
                                     float scale, float duration, int z) {
  engine::ParticleSystem* p = engine::ParticleSystem::create(file);
  p->setName(name);
  p->setPosition(at);
  p->setScale(DS(scale));
  p->setDuration(duration);
  parent->addChild(p, z);
  return p;
}

bool inside(const engine::Node* node, engine::Vec2 point) {
  return node && node->getBoundingBox().containsPoint(point);
}

bool openScreen(std::string_view className) {
  engine::Director* d = engine::Director::get();
  // Checked before the screen is built: building it already makes its advert calls.
  if (d->isSceneChangePending() || d->hasEnded()) return false;
  engine::Scene* next = createScreen(className);
  if (!next) {
    engine::warn("screen '" + std::string(className) + "' is not in the screen table; staying on this screen");
    return false;
  }
  d->replaceScene(next);
  return true;
}

void storeFlag(engine::KeyValueStore* keeper, const char* key) {
  if (!keeper) keeper = store();
  if (!keeper) return;
  keeper->setBool(key, true);
  keeper->flush();
}

engine::Node* addSparkles(engine::Node* parent, engine::Vec2 where, int z) {
  engine::ParticleSystem* sparkles = engine::ParticleSystem::create("sparkles.plist");
  sparkles->setName("sparkles");
  sparkles->setPosition(where);
  sparkles->setScale(DS(1));
  parent->addChild(sparkles, z);
  return sparkles;
}

engine::Sprite* addSprite(engine::Node* parent, const char* name, const char* file, engine::Vec2 at, int z) {
  engine::Sprite* s = engine::Sprite::create(file);
  s->setName(name);
  s->setPosition(DX(at.x), DY(at.y));
  s->setScale(DS(1));
  parent->addChild(s, z);
  return s;
}

}  // namespace nav
