// The pieces both house decoration stages use; see decoration_common.h.
#include "src/activities/decoration_common.h"

#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/random.h"
#include "engine/services/services.h"
#include "src/ads/vendrix.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"
#include "src/app/screens.h"

namespace decoration {

using namespace engine::act;

// Gives the decoration screens their sounds, sprites, hint movement, hit test and the way into the
// popups. The sound helpers go through audio() and quietly do nothing when there is no engine, so
// callers need no check. Units differ: addSprite converts design points with at(), while
// addParticles and bob use their points as given.
engine::AudioEngine* audio() { return engine::Director::get()->services().audio; }

unsigned play(const char* file) {
  engine::AudioEngine* a = audio();
  return a ? a->playEffect(file) : 0;
}

void preloadAll() {
  if (engine::AudioEngine* a = audio())
    for (const char* file : kPreloads) a->preloadEffect(file);
}

void pauseAllEffects() {
  if (engine::AudioEngine* a = audio()) a->pauseAllEffects();
}

void playPraise() {
  engine::Random* r = engine::Director::get()->services().random;
  // Without a random service the index is 0, so the first praise is played; the remainder keeps
  // any draw inside the table.
  play(kPraise[(r ? r->next32() : 0) % std::size(kPraise)]);
}

Vec2 at(Vec2 design) { return {DX(design.x), DY(design.y)}; }

engine::Sprite* addSprite(engine::Node* parent, const char* name, const char* file, Vec2 design, int z) {
  engine::Sprite* s = engine::Sprite::create(file);
  s->setName(name);
  s->setPosition(at(design));
  s->setScale(DX(1), DY(1));
  parent->addChild(s, z);
  return s;
}

engine::ParticleSystem* addParticles(engine::Node* parent, const char* file, Vec2 layerPoint) {
  engine::ParticleSystem* p = engine::ParticleSystem::create(file);
  p->setName("sparkles");
  p->setScale(1);
  parent->addChild(p);
  p->setPosition(layerPoint);
  return p;
}

void bob(engine::Sprite* arrow, Vec2 from, Vec2 to, float half) {
  play("hintsound.mp3");
  // An earlier endless bob would otherwise keep running and fight the new one.
  arrow->stopAllActions();
  arrow->setPosition(from);
  arrow->setVisible(true);
  arrow->runAction(repeatForever(sequence(moveTo(half, to), moveTo(half, from))));
}

bool reachesCircle(const engine::Rect& box, Vec2 centre, float r) {
  // Clamping gives the point of the box nearest to the centre. For a box from 0 to 10 on both
  // axes, centre (13, 14) and r 5, that is (10, 10): 9 + 16 = 25, which still counts as touching.
  // A centre inside the box gives 0.
  const float nx = std::clamp(centre.x, box.minX(), box.maxX());
  const float ny = std::clamp(centre.y, box.minY(), box.maxY());
  const float dx = centre.x - nx, dy = centre.y - ny;
  return dx * dx + dy * dy <= r * r;
}

bool openPopupFromHome(engine::Node* screen) {
  // A popup already covers the screen; a second one would pause the loop twice over.
  if (open_check != 0) return false;
  // A screen already being replaced (Yes earlier in this frame) would take its popup with it
  // and leave the game paused with nothing to resume it.
  if (engine::Director::get()->isSceneChangePending()) return false;
  // Comes before the click sound, which would otherwise be paused with the rest.
  pauseAllEffects();
  play("button.mp3");
  if (engine::Layer* popup = createExitPopup()) screen->addChild(popup, 100);
  engine::Director::get()->pause();
  return true;
}

void openMoreGames() {
  pauseAllEffects();
  play("button.mp3");
  Vendrix::showMoreApps();
}

}  // namespace decoration
