// The cookie story's touch rules: touch-began takes the buttons, at most one step rule and the
// cookies; touch-moved carries the picked tool and tests it against its target; touch-ended sends
// an unfinished tool back. Each rule is guarded by story_step and the stage markers, so a step
// can be taken only once and in order.
#include <cstdio>
#include <utility>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/nodes/frame_animation.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/services.h"
#include "src/activities/Cookies_View.h"
#include "src/activities/Cookies_View_tables.h"
#include "src/ads/vendrix.h"
#include "src/app/globals.h"
#include "src/app/screens.h"

using namespace engine::act;
using namespace cookies::marker;
using cookies::at;

namespace {

engine::AudioEngine* audio() { return engine::Director::get()->services().audio; }

void play(const char* file, bool loop = false) {
  if (engine::AudioEngine* a = audio()) a->playEffect(file, loop);
}

void pauseEffects() {
  if (engine::AudioEngine* a = audio()) a->pauseAllEffects();
}

void restartPose(engine::SkeletonNode* s) {
  s->clearTracks();
  s->setSlotsToSetupPose();
}

// A particle effect that marks where something happened; it stays in the tree.
void burst(engine::Node* parent, const char* file, engine::Vec2 design) {
  engine::ParticleSystem* p = engine::ParticleSystem::create(file);
  p->setPosition(at(design));
  p->setScale(DX(1), DY(1));
  parent->addChild(p, 0);
}

}  // namespace

bool Cookies_View::touched(const engine::Node* node) const {
  return node && node->getBoundingBox().containsPoint(touch_point);
}

bool Cookies_View::reaches(const engine::Node* node, engine::Vec2 target) const {
  const engine::Rect t{DX(target.x), DY(target.y), cookies::kTargetSide, cookies::kTargetSide};
  return node->getBoundingBox().intersectsRect(t);
}

// --- touch began -----------------------------------------------------------------------------

bool Cookies_View::onTouchBegan(engine::Touch* touch) {
  touch_point = touchLocation(touch);
  touchButtons();
  stepRule();
  cookieRule();
  return true;
}

void Cookies_View::touchButtons() {
  // None of the buttons ends the handler: the steps and cookies still see the same touch.
  if (touched(home_button)) {
    play("Tap_sound.mp3");
    // Not on a screen already being replaced (Yes earlier in this frame): its popup would go
    // with it and leave the game paused with nothing to resume it.
    if (open_check == 0 && !engine::Director::get()->isSceneChangePending()) {
      // The popup first, then the pause, unlike the back key.
      if (engine::Layer* popup = createExitPopup()) addChild(popup, 100);
      if (engine::AudioEngine* a = audio()) {
        a->pauseAllEffects();
        a->pauseMusic();
      }
      engine::Director::get()->pause();
    }
  }
  if (touched(more_games_button)) {
    pauseEffects();
    play("Tap_sound.mp3");
    Vendrix::showMoreApps();
  }
  if (touched(next_button)) {
    pauseEffects();
    play("Tap_sound.mp3");
  }
}

void Cookies_View::walkOver(engine::Node* node, engine::Vec2 to) {
  node->runAction(sequence(fadeOut(0.5f), moveTo(0.5f, at(to)), fadeIn(0.5f)));
}

bool Cookies_View::stepRule() {
  const bool ready = jump_button->getOpacity() == kReady && touched(jump_button);
  switch (story_step) {
    case 1:
      if (!touched(baby)) break;
      play("touch_.mp3");
      thought_bubble->stopAllActions();
      thought_bubble->setScale(0);
      hint_arrow->stopAllActions();
      hint_arrow->setScale(0);
      story_step = 2;
      // The walk-in would otherwise keep adding its motion to the walk over, and the baby would
      // end up beside the spot the jumps are drawn at.
      baby->stopActionByTag(cookies::kWalkInTag);
      walkOver(baby, {262, 142});
      barReturn();
      jump_button->runAction(sequence(delay(1.5f), repeat(pulse(), 1000)));
      return true;
    case 2:
      if (!ready) break;
      jump(cookies::kFloorJump.firstSound, cookies::kFloorJump.k, cookies::kFloorJump.d, cookies::kFloorJump.r,
           nullptr);
      return true;
    case 3:
      if (table_thumb->getOpacity() != kReady || !touched(table_thumb)) break;
      play("Tap_sound.mp3");
      table_thumb->setOpacity(kBusy);
      hint_arrow->stopAllActions();
      hint_arrow->setScale(0);
      thought_bubble->setScale(0);
      return true;
    case 4:
      if (!touched(baby)) break;
      play("touch_.mp3");
      hint_arrow->stopAllActions();
      hint_arrow->setScale(0);
      story_step = 5;
      walkOver(baby, {382, 257});
      progress_bar->setPercentage(0);
      barReturn();
      progress_bar->runAction(sequence(delay(1.5f), show()));
      jumping_baby->setPosition(at({564, 239}));
      buttonReturn(true);
      return true;
    case 5:
      if (!ready) break;
      jump(cookies::kTableJump.firstSound, cookies::kTableJump.k, cookies::kTableJump.d, cookies::kTableJump.r,
           nullptr);
      return true;
    case 6:
      if (!touched(jumping_baby)) break;
      play("touch_.mp3");
      story_step = 7;
      arrowSwipe({660, 277}, {370, 224});
      jumping_baby->runAction(jumpTo(1, at({250, 119}), 100, 1));
      play("cookie3.mp3");
      thought_bubble->runAction(jellyPop());
      setThought("Box_Thought.png");
      thought_bubble->setPosition(at({74, 499}));
      box_thumb->runAction(sequence(delay(1), moveTo(0.5f, at(cookies::kTrayTableAndBoxes))));
      table_tool->runAction(sequence(moveTo(0.5f, at(cookies::kOffTrayBoxes))));
      return true;
    case 7:
      if (box_thumb->getOpacity() != kReady || !touched(box_thumb)) break;
      play("Tap_sound.mp3");
      box_thumb->setOpacity(kBusy);
      box_tool->setPosition(box_thumb->getPosition());
      box_tool->setVisible(true);
      if (box_index >= 1 && box_index <= 4) box_shadows[box_index - 1]->setVisible(true);
      return true;
    case 8:
      if (!touched(jumping_baby)) break;
      play("touch_.mp3");
      thought_bubble->setScale(0);
      hint_arrow->stopAllActions();
      hint_arrow->setScale(0);
      story_step = 9;
      walkOver(jumping_baby, {550, 460});
      jump_button->stopAllActions();
      buttonReturn(false);
      return true;
    case 9:
      if (!ready) break;
      collapse();
      return true;
    case 10:
    case 11:
    case 12: {
      engine::Sprite* box = story_step == 10 ? broken_box_top : story_step == 11 ? broken_box_middle : broken_box_bottom;
      if (box->getOpacity() != kReady || !touched(box)) break;
      box->setOpacity(kBusy);
      play("whoosh.mp3");
      return true;
    }
    case 13:
      if (!touched(crushed_box)) break;
      openBoxCloseUp();
      return true;
    case 14:
      if (!touched(scissors)) break;
      tool_glow->setVisible(false);
      play("Tap_sound.mp3");
      scissors->setOpacity(kBusy);
      hint_arrow->stopAllActions();
      hint_arrow->setVisible(false);
      return true;
    case 16:
      if (!touched(baby)) break;
      play("touch_.mp3");
      hint_arrow->stopAllActions();
      hint_arrow->setVisible(false);
      story_step = 17;
      baby->runAction(jumpTo(1, at({338, 176}), 50, 1));
      jumping_baby->setPosition(at({511, 159}));
      buttonReturn(false);
      progress_bar->setPercentage(0);
      barReturn();
      progress_bar->runAction(sequence(delay(1.5f), show()));
      return true;
    case 15:
      if (trampoline_thumb->getOpacity() != kReady || !touched(trampoline_thumb)) break;
      play("Tap_sound.mp3");
      trampoline_thumb->setOpacity(kBusy);
      hint_arrow->stopAllActions();
      hint_arrow->setScale(0);
      thought_bubble->setScale(0);
      return true;
    case 17: {
      if (!ready) break;
      bool carriedOut = false;
      jump(cookies::kTrampolineJump.firstSound, cookies::kTrampolineJump.k, cookies::kTrampolineJump.d,
           cookies::kTrampolineJump.r, &carriedOut);
      if (carriedOut && trampoline_jumps == 1) {
        // The second jump: the baby falls into the net.
        later(&Cookies_View::Fall_down, "Fall_down", 1);
        trampoline_tool->runAction(sequence(delay(1), hide()));
        jumping_baby->runAction(sequence(delay(1), hide()));
        baby->runAction(sequence(delay(1), hide(), fadeTo(0.1f, 0)));
        trampoline->runAction(sequence(delay(1), show()));
      }
      if (carriedOut) ++trampoline_jumps;
      return true;
    }
    case 18:
      if (!touched(trampoline)) break;
      openNetCloseUp();
      return true;
    case 19:
      if (!touched(cutter)) break;
      play("Tap_sound.mp3");
      cutter->setOpacity(kBusy);
      hint_arrow->stopAllActions();
      hint_arrow->setVisible(false);
      return true;
    case 21:
      if (!touched(baby)) break;
      play("touch_.mp3");
      thought_bubble->setScale(0);
      hint_arrow->stopAllActions();
      hint_arrow->setScale(0);
      story_step = 22;
      walkOver(baby, {294, 160});
      progress_bar->setVisible(true);
      barReturn();
      jumping_baby->setPosition(at({464, 142}));
      buttonReturn(true);
      return true;
    case 22:
      if (!ready) break;
      push();
      return true;
    case 23:
      if (!touched(jumping_baby)) break;
      play("jump_once.mp3");
      play("cookie7.mp3");
      story_step = 24;
      hint_arrow->setPosition(at({684, 385}));
      hint_arrow->runAction(sequence(delay(0.5f), show()));
      hint_arrow->runAction(pulse());
      hint_arrow->runAction(
          repeatForever(sequence(show(), moveTo(1, at({643, 586})), hide(), moveTo(1, at({684, 384})))));
      openCloseUp(jar_zoom);
      jumping_baby->setVisible(false);
      return true;
    case 24:
      if (!touched(hammer)) break;
      play("Tap_sound.mp3");
      hammer->setOpacity(kBusy);
      hint_arrow->stopAllActions();
      hint_arrow->setVisible(false);
      return true;
    default:
      break;
  }
  // The last rule, guarded by the hammer's own marker rather than by a step.
  if (!touched(hammer) || hammer->getOpacity() != kDone || crack_stage > 3) return false;
  strike();
  if (crack_stage == 3) jarBreaks(false);
  ++crack_stage;
  return true;
}

void Cookies_View::jump(const char* firstSound, float k, float d, float r, bool* carriedOut) {
  // Both sounds answer every press, even one that the full bar refuses.
  play(firstSound);
  play("cookie7.mp3");
  const float p = progress_bar->getPercentage();
  if (p >= cookies::kBarNearlyFull) return;
  jump_button->setOpacity(kBusy);
  progress_bar->runAction(progressFromTo(d, p, p + k));
  jump_button->stopAllActions();
  jump_button->runAction(pulse());
  restartPose(jumping_baby);
  baby->setSlotsToSetupPose();
  jumping_baby->addAnimation(1, "Jump2", false, 0);
  baby->setVisible(false);
  jumping_baby->runAction(
      sequence(show(), delay(1.3f), call([this] { jumping_baby->addAnimation(2, "Stand", true, 0); })));
  jump_button->runAction(sequence(delay(r), fadeTo(0.1f, kReady)));
  if (carriedOut) *carriedOut = true;
}

void Cookies_View::collapse() {
  play("cookie9.mp3");
  play("cookie7.mp3");
  hint_arrow->stopAllActions();
  story_step = 10;
  jump_button->setOpacity(kBusy);
  jump_button->stopAllActions();
  jump_button->runAction(sequence(pulse(), scaleTo(0.1f, 0)));
  restartPose(jumping_baby);
  baby->setSlotsToSetupPose();
  jumping_baby->addAnimation(1, "Jump2", false, 0);
  jumping_baby->runAction(sequence(show(), delay(1.2f), hide()));
  baby->runAction(sequence(hide(), delay(1.2f), hide()));
  jump_button->runAction(sequence(delay(1.2f), fadeTo(0.1f, kReady)));
  for (int tag = 1; tag <= 4; ++tag)
    if (engine::Node* box = getChildByTag(tag)) box->runAction(sequence(delay(1.2f), hide()));
  for (engine::Sprite* piece : {broken_box_bottom, broken_box_middle, broken_box_top, crushed_box})
    piece->runAction(sequence(delay(1.2f), show(), jellyPop()));
  crushed_baby->runAction(sequence(delay(1.2f), show()));
  hint_arrow->setRotation(30);
  hint_arrow->runAction(
      repeatForever(sequence(show(), moveTo(0.5f, at({474, 412})), moveTo(0.5f, at({574, 412})), hide())));
  hint_arrow->runAction(sequence(delay(1.2f), show(), scaleTo(0.1f, DS(1))));
  later(&Cookies_View::Box_Fall, "Box_Fall", 1.2f);
}

void Cookies_View::openBoxCloseUp() {
  play("Tap_sound.mp3");
  story_step = 14;
  hint_arrow->setPosition(at({684, 358}));
  hint_arrow->runAction(sequence(delay(0.5f), show()));
  hint_arrow->runAction(pulse());
  arrowSwipe({684, 358}, {443, 459});
  openCloseUp(box_zoom);
  scissors->runAction(sequence(delay(0.5f), easeBackOut(moveTo(1, at(cookies::kCloseUpToolRest)))));
  tool_glow->runAction(sequence(delay(1.5f), call([this] { tool_glow->resetSystem(); }), show()));
  later(&Cookies_View::Popup_sound, "Popup_sound", 0.5f);
}

void Cookies_View::openNetCloseUp() {
  play("Tap_sound.mp3");
  story_step = 19;
  hint_arrow->setPosition(at({684, 358}));
  hint_arrow->runAction(sequence(delay(0.5f), show()));
  hint_arrow->runAction(pulse());
  arrowSwipe({684, 358}, {443, 459});
  openCloseUp(net_zoom);
  later(&Cookies_View::Popup_sound, "Popup_sound", 0.5f);
  cutter->runAction(sequence(delay(0.5f), easeBackOut(moveTo(1, at(cookies::kCloseUpToolRest)))));
  tool_glow->runAction(sequence(delay(1.5f), call([this] { tool_glow->resetSystem(); }), show()));
  trampoline->runAction(sequence(delay(0.5f), hide()));
}

void Cookies_View::push() {
  play("jump_once.mp3");
  play("cookie7.mp3");
  const float p = progress_bar->getPercentage();
  if (p >= cookies::kBarNearlyFull) return;
  progress_bar->setVisible(true);
  jump_button->setOpacity(kBusy);
  jump_button->stopAllActions();
  jump_button->runAction(pulse());
  restartPose(jumping_baby);
  jumping_baby->addAnimation(1, "Push", false, 0);
  jumping_baby->runAction(sequence(show(), delay(1.8f), hide()));
  baby->runAction(sequence(hide(), delay(1.8f), show()));
  jump_button->runAction(sequence(delay(1.8f), fadeTo(0.1f, kReady)));
  progress_bar->runAction(progressFromTo(1.8f, p, p + 50));

  auto wobble = [] {
    return sequence(rotateTo(0.36f, -10), rotateTo(0.36f, 10), rotateTo(0.36f, -10), rotateTo(0.36f, 10),
                    rotateTo(0.36f, 0));
  };
  const engine::Vec2 j = cookie_jar->getPosition();
  if (cookie_jar->getOpacity() == kReady) {
    play("cookie6.mp3");
    play("jar_fumble.mp3");
    cookie_jar->setOpacity(kBusy);
    cookie_jar->runAction(wobble());
    cookie_jar->runAction(moveTo(1.8f, {j.x - DX(30), j.y}));
  } else if (cookie_jar->getOpacity() == kBusy) {
    play("jar_fumble.mp3");
    // In front of the fridge as it falls.
    cookie_jar->setLocalZOrder(1);
    cookie_jar->runAction(wobble());
    cookie_jar->runAction(sequence(moveTo(1.8f, {j.x - DX(80), j.y}), rotateTo(0.3f, -160)));
    cookie_jar->runAction(sequence(delay(1.8f), moveTo(0.5f, at({330, 560})), hide()));
    later(&Cookies_View::Jar_Crash, "Jar_Crash", 1.8f);
    for (size_t i = 0; i < cookies.size(); ++i)
      cookies[i]->runAction(sequence(delay(2.3f), show(), moveTo(0.5f, at(cookies::kCookieSpots[i]))));
    baby->runAction(sequence(delay(2.3f), hide(), fadeTo(0.1f, 0)));
    jumping_baby->runAction(sequence(delay(2.3f), show()));
  }
}

void Cookies_View::strike() {
  play("glass_break.mp3");
  hammer->runAction(sequence(rotateTo(0.3f, 30), rotateTo(0.3f, 0)));
  jar_glass->runAction(sequence(delay(0.7f), call([this] {
                                  // The picture of the stage reached by the time the crack shows.
                                  char file[32];
                                  std::snprintf(file, sizeof file, "Jar_%d.png", crack_stage);
                                  jar_glass->setTexture(file);
                                })));
}

void Cookies_View::jarBreaks(bool hideHammer) {
  hint_arrow->stopAllActions();
  hint_arrow->setPosition(at({368, 106}));
  // Seen only from 1.8 s to 3 s: the loop hides it at every arrival at the mouth.
  hint_arrow->runAction(
      repeatForever(sequence(moveTo(1, at(cookies::kMouth)), hide(), moveTo(1, at({368, 106})))));
  hint_arrow->runAction(sequence(delay(1.7f), scaleTo(0.1f, DS(1)), show()));
  jar_face->runAction(fadeTo(0.1f, kDone));
  jar_face->runAction(sequence(delay(0.7f), call([this] {
                                 restartPose(jar_face);
                                 jar_face->addAnimation(2, "Jar_Happy", true, 0);
                               }),
                               fadeTo(0.1f, kDone)));
  const engine::Vec2 h = hammer->getPosition();
  if (hideHammer)
    hammer->runAction(sequence(delay(0.7f), moveTo(0.5f, {h.x + DX(500), h.y}), hide()));
  else
    hammer->runAction(sequence(delay(0.7f), moveTo(0.5f, {h.x + DX(500), h.y})));
  closeCloseUp(jar_zoom, 1.2f);
  baby->runAction(sequence(delay(1.2f), fadeTo(0.1f, 255), show()));
  later(&Cookies_View::Baby_Happy, "Baby_Happy", 0.7f);
}

void Cookies_View::cookieRule() {
  if (jar_face->getOpacity() != kDone) return;
  for (size_t i = 0; i < cookies.size(); ++i) {
    if (cookie_eaten[i] || !touched(cookies[i])) continue;
    hint_arrow->setVisible(false);
    later(&Cookies_View::Eating_sound, "Eating_sound", 0.5f);
    ++cookies_eaten;
    cookie_eaten[i] = true;
    cookies[i]->setLocalZOrder(200);
    cookies[i]->runAction(sequence(moveTo(0.5f, at(cookies::kMouth)), hide()));
    baby->runAction(sequence(delay(0.5f), call([this] {
                               restartPose(baby);
                               baby->addAnimation(1, "Eating", false, 0);
                             }),
                             delay(0.5f), call([this] {
                               restartPose(baby);
                               baby->addAnimation(2, "Stand", true, 0);
                             })));
    if (cookies_eaten == 7) later(&Cookies_View::Level_Complete, "Level_Complete", 1);
  }
}

// --- touch moved -----------------------------------------------------------------------------

void Cookies_View::onTouchMoved(engine::Touch* touch) {
  touch_point = touchLocation(touch);
  throwBrokenBoxes();
  dragTable();
  dragBox();
  dragScissors();
  dragTrampoline();
  dragCutter();
  dragHammer();
}

void Cookies_View::throwBrokenBoxes() {
  struct Throw {
    engine::Sprite* Cookies_View::*box;
    float left, right;  // thrown left below `left`, right above `right`
    int32_t next;
  };
  // For the bottom box the two limits overlap: below 384 is left, everything else right.
  static constexpr Throw kThrows[] = {{&Cookies_View::broken_box_top, 354, 354, 11},
                                      {&Cookies_View::broken_box_middle, 354, 354, 12},
                                      {&Cookies_View::broken_box_bottom, 384, 354, 13}};
  for (const Throw& t : kThrows) {
    engine::Sprite* box = this->*t.box;
    if (box->getOpacity() != kBusy) continue;
    box->setPosition(touch_point);
    const float x = touch_point.x;
    const int side = x < DX(t.left) ? -1 : x > DX(t.right) ? 1 : 0;
    if (side == 0) continue;
    box->setOpacity(kDone);
    story_step = t.next;
    box->runAction(rotateBy(1, 360));
    box->runAction(moveTo(1, {side < 0 ? DX(-500) : DX(1500), box->getPositionY()}));
    hint_arrow->stopAllActions();
    if (t.next == 11)
      hint_arrow->runAction(
          repeatForever(sequence(show(), moveTo(0.5f, at({469, 342})), moveTo(0.5f, at({574, 342})), hide())));
    else if (t.next == 12)
      hint_arrow->runAction(
          repeatForever(sequence(show(), moveTo(0.5f, at({456, 262})), moveTo(0.5f, at({574, 262})), hide())));
    else
      hint_arrow->setPosition(at({445, 179}));
  }
}

void Cookies_View::dragTable() {
  if (table_thumb->getOpacity() != kBusy || table_returning) return;
  table_thumb->setVisible(false);
  table_tool->setVisible(true);
  table_tool->setPosition(touch_point);
  if (!reaches(table_tool, cookies::kTableTarget)) return;
  play("particles_sparkle.mp3");
  story_step = 4;
  table_thumb->setOpacity(kDone);
  table_tool->setPosition(at({385, 193}));
  table_tool->runAction(jumpBy(1, {0, 0}, 20, 1));
  hint_arrow->setVisible(true);
  hint_arrow->setPosition(at({364, 462}));
  hint_arrow->runAction(repeatForever(pulse()));
  jumping_baby->setPosition(at({444, 131}));
}

void Cookies_View::dragBox() {
  if (box_thumb->getOpacity() != kBusy) return;
  box_tool->setPosition(touch_point);
  if (box_index < 1 || box_index > 4) return;
  engine::Sprite* outline = box_shadows[box_index - 1];
  const engine::Vec2 spot = outline->getPosition();
  if (!box_tool->getBoundingBox().intersectsRect({spot.x, spot.y, 1, 1})) return;
  play("particles_sparkle.mp3");
  box_tool->setVisible(false);
  engine::Sprite* stacked = engine::Sprite::create(box_index == 1 ? "Box_1.png" : "Box_2.png");
  const std::string name = "stacked_boxes_" + std::to_string(box_index);
  stacked->setName(name);
  stacked->setPosition(spot);
  stacked->setScale(DX(1), DY(1));
  addChild(stacked, 0, box_index);
  outline->setVisible(false);
  ++box_index;
  stacked->runAction(jellyPop());
  box_thumb->setOpacity(kReady);
  hint_arrow->stopAllActions();
  hint_arrow->setVisible(false);
  engine::ParticleSystem* dust = engine::ParticleSystem::create("box_dust.plist");
  dust->setPosition(spot);
  dust->setScale(DX(1), DY(1));
  addChild(dust, 0);
  if (box_index != 5) return;
  hint_arrow->stopAllActions();
  hint_arrow->runAction(pulse());
  story_step = 8;
  hint_arrow->setVisible(true);
  hint_arrow->setRotation(30);
  box_thumb->runAction(sequence(moveTo(0.5f, at(cookies::kOffTrayBoxes))));
  hint_arrow->setPosition(at({226, 473}));
  // In front of the stack they are about to climb.
  baby->setLocalZOrder(10);
  jumping_baby->setLocalZOrder(10);
}

void Cookies_View::dragScissors() {
  if (scissors->getOpacity() != kBusy || scissors_returning) return;
  scissors->setPosition(touch_point);
  if (reaches(scissors, cookies::kCutTarget)) cutBox();
}

void Cookies_View::cutBox() {
  play("Scissors.mp3", true);
  later(&Cookies_View::Stop_sound, "Stop_sound", 2);
  scissors->runAction(repeat(frameAnimation({"Scissor_1.png", "Scissor_2.png"}, 0.1f), 7));
  story_step = 15;
  crushed_box->setVisible(false);
  crushed_baby->setVisible(false);
  scissors->setPosition(at({404, 149}));
  scissors->setOpacity(kDone);
  scissors->runAction(moveTo(2, at({404, 439})));
  scissors->runAction(sequence(delay(2), moveTo(1, at({1904, 149})), hide()));
  cut_line->runAction(fadeOut(2));
  const engine::Vec2 l = box_left->getPosition();
  box_left->runAction(sequence(moveTo(2, {l.x - DX(10), l.y}), rotateBy(1, -360)));
  box_left->runAction(sequence(delay(2), moveTo(1, {l.x - DX(1500), l.y}), hide()));
  const engine::Vec2 r = box_right->getPosition();
  box_right->runAction(sequence(moveTo(2, {r.x + DX(10), r.y}), rotateBy(1, 360)));
  box_right->runAction(sequence(delay(2), moveTo(1, {r.x + DX(1500), r.y}), hide()));
  box_face->runAction(sequence(delay(2), call([this] { box_face->clearTracks(); }),
                               call([this] { box_face->addAnimation(1, "Box_Happy", true, 0); })));
  closeCloseUp(box_zoom, 4);
  play("you_are_very_telented.mp3");
  later(&Cookies_View::Baby_Happy, "Baby_Happy", 2);
  baby->setPosition(at({123, 37}));
  baby->runAction(sequence(delay(4.5f), show()));
  thought_bubble->runAction(sequence(delay(4.5f), jellyPop()));
  setThought("Trampoline_Thought.png");
  later(&Cookies_View::Trampoline_sound, "Trampoline_sound", 4.5f);
  trampoline_thumb->runAction(sequence(delay(4.5f), moveTo(1, at(cookies::kTrayTrampoline))));
}

void Cookies_View::dragTrampoline() {
  if (trampoline_thumb->getOpacity() != kBusy || trampoline_returning) return;
  trampoline_thumb->setVisible(false);
  trampoline_tool->setVisible(true);
  trampoline_tool->setPosition(touch_point);
  if (!reaches(trampoline_tool, cookies::kTrampolineTarget)) return;
  play("particles_sparkle.mp3");
  story_step = 16;
  trampoline_thumb->setOpacity(kDone);
  trampoline_tool->setPosition(at({342, 146}));
  trampoline_tool->runAction(jumpBy(1, {0, 0}, 20, 1));
  hint_arrow->setVisible(true);
  hint_arrow->setPosition(at({214, 366}));
  hint_arrow->runAction(repeatForever(pulse()));
  jumping_baby->setPosition(at({444, 131}));
}

void Cookies_View::dragCutter() {
  if (cutter->getOpacity() != kBusy || cutter_returning) return;
  cutter->setPosition(touch_point);
  // The nets can be cut in either order; a net already cut is left alone.
  if (reaches(cutter, cookies::kRightNetTarget) && right_net->getOpacity() == kReady) {
    play("Scissors.mp3", true);
    play("perfect.mp3");
    later(&Cookies_View::Stop_sound, "Stop_sound", 1);
    cutter->runAction(repeat(frameAnimation({"Cutter_2.png", "Cutter_1.png"}, 0.1f), 4));
    right_net->setOpacity(kBusy);
    cutter->setOpacity(kDone);
    cutter->setPosition(at({524, 227}));
    burst(this, "net_cutter.plist", {524, 227});
    cutter->runAction(sequence(moveTo(0.5f, at({524, 286})), fadeTo(0.1f, kBusy)));
    right_net->runAction(scaleTo(1, 0));
  }
  if (reaches(cutter, cookies::kLeftNetTarget) && left_net->getOpacity() == kReady) {
    play("Scissors.mp3", true);
    play("welldone.mp3");
    later(&Cookies_View::Stop_sound, "Stop_sound", 1);
    left_net->setOpacity(kBusy);
    cutter->setOpacity(kDone);
    cutter->setPosition(at({268, 207}));
    cutter->runAction(repeat(frameAnimation({"Cutter_2.png", "Cutter_1.png"}, 0.1f), 4));
    cutter->runAction(sequence(moveTo(0.5f, at({268, 286})), fadeTo(0.1f, kBusy)));
    burst(this, "net_cutter.plist", {268, 207});
    left_net->runAction(scaleTo(1, 0));
  }
}

void Cookies_View::dragHammer() {
  if (hammer->getOpacity() != kBusy) return;
  hammer->setPosition(touch_point);
  if (!reaches(hammer, cookies::kJarTarget)) return;
  hammer->setOpacity(kDone);
  story_step = 25;
  hammer->setPosition(at(cookies::kJarTarget));
  strike();
  if (crack_stage > 3) return;
  strike();
  if (crack_stage == 3) jarBreaks(true);
  ++crack_stage;
}

// --- touch ended -----------------------------------------------------------------------------

void Cookies_View::onTouchEnded(engine::Touch* touch) {
  touch_point = touchLocation(touch);
  // A second finger lifted while a tool slides home does not send it a second time.
  if (table_thumb->getOpacity() == kBusy && !table_returning) {
    table_returning = true;
    table_tool->runAction(sequence(moveTo(0.5f, at(cookies::kTrayTableAndBoxes)), hide()));
    table_thumb->runAction(
        sequence(delay(0.5f), show(), fadeTo(0.1f, kReady), call([this] { table_returning = false; })));
  }
  if (trampoline_thumb->getOpacity() == kBusy && !trampoline_returning) {
    trampoline_returning = true;
    trampoline_tool->runAction(sequence(moveTo(0.5f, at(cookies::kTrampolineReturn)), hide()));
    trampoline_thumb->runAction(
        sequence(delay(0.5f), show(), fadeTo(0.1f, kReady), call([this] { trampoline_returning = false; })));
  }
  if (right_net->getScaleX() == 0 && left_net->getScaleX() == 0) net_zoom->runAction(scaleTo(0.5f, 0));
  for (const auto& entry : {std::pair{scissors, &scissors_returning}, std::pair{cutter, &cutter_returning}}) {
    // Plain names, not a structured binding: a lambda below captures one, which clang accepts
    // only from version 16.
    engine::Sprite* const tool = entry.first;
    bool* const returning = entry.second;
    if (tool->getOpacity() != kBusy || *returning) continue;
    *returning = true;
    tool->runAction(sequence(easeBackIn(moveTo(0.5f, at(cookies::kCloseUpToolRest))), fadeTo(0.1f, kReady),
                             call([returning] { *returning = false; })));
  }
}
