// The shadow-matching game's touches: the buttons, picking a part off the panel, dragging it
// until it touches its own shadow, and sending it back when it is let go anywhere else.
#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/input/events.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/services.h"
#include "src/ads/vendrix.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "src/games/ShadowMatching.h"

using namespace engine::act;

namespace {

engine::AudioEngine* audio() { return engine::Director::get()->services().audio; }

void play(const char* file) {
  if (engine::AudioEngine* a = audio()) a->playEffect(file);
}

// Every button stops what sounds and clicks.
void click() {
  if (engine::AudioEngine* a = audio()) {
    a->stopAllEffects();
    a->playEffect("Button_Click_16.mp3");
  }
}

engine::Action* press() { return sequence(scaleTo(0.1f, 0.9f), scaleTo(0.1f, 1)); }

}  // namespace

bool ShadowMatching::touched(const engine::Node* node) const {
  return node->getBoundingBox().containsPoint(touch_point);
}

bool ShadowMatching::onTouchBegan(engine::Touch* touch) {
  touch_point = touchLocation(touch);

  if (touched(more_games_button)) {
    click();
    Vendrix::showMoreApps();
    more_games_button->runAction(press());
  }
  if (touched(home_button)) {
    click();
    // Not on a screen already being replaced (Yes earlier in this frame): its popup would go
    // with it and leave the game paused with nothing to resume it.
    if (open_check == 0 && !engine::Director::get()->isSceneChangePending()) {
      // Unlike the back key the popup goes in before the pause; its own set-up stops every
      // effect either way.
      if (engine::Layer* popup = createExitPopup()) addChild(popup, 100);
      if (engine::AudioEngine* a = audio()) {
        a->pauseAllEffects();
        a->pauseMusic();
      }
      engine::Director::get()->pause();
    }
  }
  if (touched(next_button) && !leaving_) {
    leaving_ = true;
    click();
    next_button->stopAllActions();
    next_button->runAction(press());
    engine::SkeletonNode* last = vehicle_skeletons[shadow::kVehicleCount - 1];
    const shadow::VehicleRow& r = row(int(shadow::kVehicleCount));
    last->runAction(sequence(delay(0.2f), call([last, r] {
                               last->setAnimation(0, r.animation, true);
                               play("car_sound.mp3");
                             }),
                             moveTo(2, at({shadow::kLeaveX, r.centre.y})), call([last] {
                               last->clearTracks();
                               last->setToSetupPose();
                               if (engine::AudioEngine* a = audio()) a->stopAllEffects();
                             })));
    scheduleOnce([this](float dt) { next_view(dt); }, "next_view", 1);
  }
  if (touched(go_button) && vehicle_stage == 0) startGame();

  pickPart();
  return true;
}

void ShadowMatching::pickPart() {
  if (parts_locked || !inPlay()) return;
  const int v = vehicle_stage;
  for (int i = 1; i <= int(row(v).partCount); ++i) {
    if (touched(parts[v - 1][i - 1]) && selected_part == 0 && shadows[v - 1][i - 1]->isVisible()) {
      play("tools_picked.mp3");
      // A part still sliding back from a drop would otherwise drift away from the finger.
      parts[v - 1][i - 1]->stopAllActions();
      selected_part = i;
      dragging = true;
      return;
    }
  }
}

void ShadowMatching::onTouchMoved(engine::Touch* touch) {
  touch_point = touchLocation(touch);
  if (!dragging || !inPlay()) return;
  const int v = vehicle_stage;
  const int i = selected_part;
  if (i < 1 || i > int(row(v).partCount)) return;
  const shadow::VehicleRow& r = row(v);
  engine::Sprite* part = parts[v - 1][i - 1];
  part->setLocalZOrder(r.dragZ);
  part->setPosition(touch_point);

  if (!hint_arrow->isVisible()) {
    const engine::Vec2 hint = at(r.parts[i - 1].hint);
    hint_arrow->stopAllActions();
    hint_arrow->setPosition(hint);
    hint_arrow->setVisible(true);
    hint_arrow->runAction(repeatForever(jumpTo(1, hint, 15, 2)));
  }
  if (part->getBoundingBox().intersectsRect(shadows[v - 1][i - 1]->getBoundingBox())) placePart(v, i);
}

void ShadowMatching::placePart(int v, int i) {
  const shadow::VehicleRow& r = row(v);
  const shadow::PartRow& p = r.parts[i - 1];
  engine::Sprite* part = parts[v - 1][i - 1];
  engine::Sprite* sh = shadows[v - 1][i - 1];
  dragging = false;
  hint_arrow->setVisible(false);
  part->setTexture(p.image);

  engine::ParticleSystem* burst = engine::ParticleSystem::create(r.placingParticle);
  burst->setName(r.placingParticle);
  burst->setPosition(sh->getPosition());
  burst->setScale((SX + SY) / 2);
  burst->setDuration(0.3f);
  addChild(burst, 10);
  play("particle.mp3");
  play("metal-iron-iron.mp3");

  // The shadow is hidden only when the part has landed: that is what the completion check
  // counts, and `selected_part` keeps other parts from being picked until then.
  if (v < int(shadow::kVehicleCount)) {
    part->runAction(sequence(jumpTo(0.5f, at(p.home), 50, 2), call([this, part, sh] {
                               part->setLocalZOrder(1);
                               sh->setVisible(false);
                               selected_part = 0;
                             })));
    return;
  }
  runAction(sequence(delay(0.5f), call([this, v] {
                       for (size_t k = 0; k < shadow::kOrangeSettledZ.size(); ++k)
                         parts[v - 1][k]->setLocalZOrder(shadow::kOrangeSettledZ[k]);
                     })));
  part->runAction(sequence(jumpTo(0.5f, at(p.home), 50, 2), call([this, sh] {
                             sh->setVisible(false);
                             selected_part = 0;
                           })));
}

void ShadowMatching::onTouchEnded(engine::Touch* touch) {
  touch_point = touchLocation(touch);
  if (!dragging || !inPlay()) return;
  const int v = vehicle_stage;
  const int i = selected_part;
  play("item_back_to_place_2.mp3");
  hint_arrow->stopAllActions();
  hint_arrow->setVisible(false);
  if (i >= 1 && i <= int(row(v).partCount))
    parts[v - 1][i - 1]->runAction(moveTo(0.1f, at(row(v).parts[i - 1].panelAt)));
  selected_part = 0;
  dragging = false;
}
