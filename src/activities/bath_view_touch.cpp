// The bath's touch rules: a touch-began may pick up a tool or start a one-touch step, a
// touch-moved carries the tool and tests it against its target, and a touch-ended puts an
// unfinished tool back. Each rule checks the stage markers it needs, so several may act on one
// touch and the order below is part of the behaviour.
#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/nodes/frame_animation.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "src/activities/bath_view.h"
#include "src/activities/bath_view_internal.h"
#include "src/activities/bath_view_tables.h"
#include "src/ads/vendrix.h"
#include "src/app/globals.h"
#include "src/screens/navigation.h"

using namespace engine::act;
using namespace bath::marker;
using bath::at;
using bath::play;

namespace {

// Turns touches into progress through a bath, with the current step held in the opacity of the
// sprites themselves. Each handler stores the touch point first, because the rules it then runs
// work from that shared value. A rule returns early unless its sprite shows the expected marker;
// on success it writes the next marker at once and queues delayed actions that bring in the next
// object. A tool icon goes from available to in use on touch down, to done when its job completes,
// or back to available on release. Delays are matched by hand across actions, so changing one
// usually means changing its partners.
bool holdsAny(const engine::Node* node, std::initializer_list<engine::Vec2> points) {
  const engine::Rect box = node->getBoundingBox();
  return std::any_of(points.begin(), points.end(), [&](engine::Vec2 p) { return box.containsPoint(at(p)); });
}

// Both gel points must fit in the box together, so it has to span at least 638 - 611 = 27 by 542 -
// 503 = 39 design units. An empty list gives true here but false in holdsAny.
bool holdsAll(const engine::Node* node, std::initializer_list<engine::Vec2> points) {
  const engine::Rect box = node->getBoundingBox();
  return std::all_of(points.begin(), points.end(), [&](engine::Vec2 p) { return box.containsPoint(at(p)); });
}

// Opacity steps per stroke stop at the ends instead of wrapping around.
void stepOpacity(engine::Node* node, int delta) {
  // The sum is made as an int, so 0 - 1 is -1 and clamps to 0; cast straight to uint8_t it would
  // become 255, which is a marker value as well as full opacity.
  node->setOpacity(static_cast<uint8_t>(std::clamp(int(node->getOpacity()) + delta, 0, 255)));
}

// Takes the id that pickUp stored when it started the rubbing sound. The move rules call it on
// each stroke that hits, not once per drag.
void resume(uint32_t id) {
  if (engine::AudioEngine* a = bath::audio()) a->resumeEffect(id);
}

void stop(uint32_t id) {
  if (engine::AudioEngine* a = bath::audio()) a->stopEffect(id);
}

// Two drops fall from `from` to `to`, each with a drip sound where it lands.
engine::Action* twoDrops(engine::Vec2 from, engine::Vec2 to) {
  auto drip = [] { play("Button_Drop_Sound.mp3"); };
  // Lasts 0.5 + 0.5 + 0.1 + 0.5 + 0.5 = 2.1 seconds, the same 2.1 that pourGel waits before hiding
  // the bottle and pourShampoo before readying the sponge. The first drop falls from where the
  // node already stands; `from` is used for the second.
  return sequence(fadeIn(0.5f), spawn(moveTo(0.5f, at(to)), fadeOut(0.5f), call(drip)), moveTo(0.1f, at(from)),
                  fadeIn(0.5f), spawn(moveTo(0.5f, at(to)), fadeOut(0.5f), call(drip)));
}

// A tool slides in to its place on the panel and becomes available as it arrives.
engine::Action* slideIn(float after, engine::Vec2 panel) {
  // The whole slide takes `after` + 1 seconds, and callers give the hint arrow that sum:
  // slideIn(4) goes with a hint at 5. The marker changes at the end of the slide, so pickUp
  // rejects an icon that is still moving.
  return sequence(delay(after), spawn(moveTo(1, at(panel)), bath::markerFadeIn(1)));
}

// The shower comes down and opens the rinse whose marker it fades to.
engine::Action* showerDown(float after, uint8_t rinse) {
  // The rinse opens `after` + 1 seconds from now, so showerDown(5, kRinse1) is paired with a hint
  // at 6. Until then the shower keeps its old marker and the rinse rules ignore it.
  return sequence(delay(after), spawn(moveTo(1, at(bath::kShowerDown)), bath::markerFadeTo(1, rinse)));
}

}  // namespace

// --- touch began -----------------------------------------------------------------------------

bool bath_view::onTouchBegan(engine::Touch* touch) {
  touch_point = touchLocation(touch);
  touchHome();
  touchNext();
  touchMoreGames();
  calmBaby();
  turnOnTap();
  putBabyInTub();
  // Both mop rows test the same icon. If the first row picks it up, the marker becomes 254 and the
  // second row, which wants 253, does not fire on the same touch.
  for (const bath::ToolRow* tool : {&bath::kMop1, &bath::kMop2, &bath::kGel, &bath::kSoap, &bath::kShampoo,
                                    &bath::kSponge, &bath::kGoggles})
    pickUp(*tool);
  firstRinse();
  secondRinse();
  thirdRinse();
  takeBabyOut();
  pickUp(bath::kTowel);
  takeGogglesOff();
  return true;
}

void bath_view::touchHome() {
  if (!touched(home_button)) return;
  play("button_touch.mp3");
  openExitPopup();
}

void bath_view::touchNext() {
  if (!touched(next_button)) return;
  level_count = 2;
  play("Button_Click.mp3");
  nav::openScreen("Loading_AD");
}

void bath_view::touchMoreGames() {
  if (!touched(more_games_button)) return;
  play("Button_Click.mp3");
  Vendrix::showMoreApps();
}

// Moving the marker from 249 to 250 makes the test fail on later touches, so the standing
// animation is scheduled once.
void bath_view::calmBaby() {
  // Anywhere on the screen: a crying baby is comforted by any touch.
  if (baby->getOpacity() != kBabyCrying) return;
  scheduleNamed(&bath_view::stand_ani, "stand_ani", 0.1f);
  baby->setOpacity(kBabyCalmed);
}

// Starts a fixed timeline: the tub fills during seconds 0 to 3, the baby walks during 3 to 6, and
// its marker reaches kBabyReady at 6. The tap's marker is changed at once, so a second tap cannot
// start the timeline again.
void bath_view::turnOnTap() {
  if (!touched(tap_handle) || tap_handle->getOpacity() != kTapUnused) return;
  play("shower.mp3");
  tap_splash->runAction(sequence(show(), delay(3), hide()));
  tub_water->runAction(scaleTo(3, DS(1)));
  // The baby waits while the tub fills, then walks in and is ready as it arrives.
  baby->runAction(sequence(delay(3), spawn(moveTo(3, at(bath::kBabyWalkedIn)), bath::markerFadeIn(3))));
  // Scheduled in this order so that the baby stands before the arrow points at it.
  scheduleNamed(&bath_view::change_animation, "change_animation", 6);
  // Due six seconds after the baby becomes ready at 3 + 3. putBabyInTub unschedules it, so a baby
  // already in the tub does not start to cry.
  scheduleNamed(&bath_view::cry_animation, "cry_animation", 12);
  moveHint(bath::kHintBaby, 6, true);
  tap_handle->setOpacity(kTapUsed);
}

// Swaps two nodes: `baby` makes the jump and is hidden after 3 seconds, and tub_baby is shown at
// that same moment. The hidden `baby` still carries the stage in its opacity, since hiding does
// not change opacity, and fitGoggles later swaps the two back.
void bath_view::putBabyInTub() {
  if (!touched(baby) || baby->getOpacity() != kBabyReady) return;
  if (engine::AudioEngine* a = bath::audio()) a->stopAllEffects();  // ends the crying
  unschedule("cry_animation");
  engine::SkeletonNode* b = baby;
  // Runs alongside the jump below as a separate action. In one sequence the jump would wait until
  // the pose change and the 3 second delay were over.
  baby->runAction(sequence(call([b] { b->clearTracks(); }), call([b] { b->setToSetupPose(); }),
                           call([b] { b->addAnimation(1, "Stand", true, 0); }), delay(3), hide()));
  baby->runAction(sequence(jumpTo(1, at(bath::kBabyInTub), 400, 1)));
  // Halfway through the jump the baby drops behind the tub's rim.
  runAction(sequence(delay(0.5f), call([this] { baby->setLocalZOrder(tub_front->getLocalZOrder() - 1); })));
  tub_baby->runAction(sequence(delay(3), call([this] { tub_baby->setLocalZOrder(tub_front->getLocalZOrder() - 1); }),
                               show()));
  // The laugh and the splash wait one second because that is how long the jump lasts.
  runAction(sequence(delay(1), call([] { play("laughs-50.mp3"); })));
  runAction(sequence(delay(1), call([] { play("splash_on_water.mp3"); })));
  play("Button_Drop_Sound.mp3");
  moveHint(bath::kHintMopIcon, 5, true);
  water_stream->runAction(sequence(delay(1), show(),
                                   frameAnimation({"Water_Animation_1.png", "Water_Animation_2.png",
                                                   "Water_Animation_3.png", "Water_Animation_4.png",
                                                   "Water_Animation_5.png", "Water_Animation_6.png"},
                                                  0.1f),
                                   hide()));
  // The puddles show at 1.6 seconds, when the water stream ends: its 1 second delay plus six
  // frames of 0.1.
  puddle_2->runAction(sequence(delay(1.6f), show()));
  puddle_1->runAction(sequence(delay(1.6f), show()));
  mop_thumb->runAction(slideIn(4, bath::kMopPanel));
  slideProgressIn(4);
  baby->setOpacity(kBabyInTub);
}

// Finds its sprites through the member pointers in the row, so one routine serves every tool. The
// in-use marker goes on the icon even when the icon is hidden, and the move rules and putBack look
// for it there.
void bath_view::pickUp(const bath::ToolRow& tool) {
  engine::Sprite* icon = this->*tool.icon;
  if (icon->getOpacity() != tool.available || !touched(icon)) return;
  if (tool.babyWatches) scheduleNamed(&bath_view::look_ani, "look_ani", 0.1f);
  play("Button_Drop_Sound.mp3");
  moveHint(tool.pickUpHint, 0.1f, false);
  engine::Sprite* carried = this->*tool.carried;
  // The sponge and the goggles are their own carried sprite, so they have nothing to swap.
  if (carried != icon) {
    icon->setVisible(false);
    carried->setVisible(true);
  }
  // Rows without a rubbing sound also have a null soundId, so this test keeps a null member
  // pointer from being used as well.
  if (tool.rubbingSound) this->*tool.soundId = startRubbingSound(tool.rubbingSound);
  icon->setOpacity(tool.inUse);
}

// The part common to all three rinses: the spray shows for 3 seconds, then the shower rises during
// the fourth. The marker is left to the caller, which must set it, or the same rinse could be
// started again.
void bath_view::sprayShower(const bath::HintPath& next, float hintDelay) {
  play("shower.mp3");
  moveHint(next, hintDelay, true);
  shower->runAction(sequence(delay(3), moveTo(1, at(bath::kShowerUp))));
  shower_spray->runAction(sequence(show(), delay(3), hide()));
}

void bath_view::firstRinse() {
  if (shower->getOpacity() != kRinse1 || !touched(shower)) return;
  sprayShower(bath::kHintSoapIcon, 4.5f);
  tub_foam->runAction(sequence(delay(3), hide()));
  bubble_layer->runAction(fadeTo(3, 0));
  // The soap arrives at 3.5 + 1 = 4.5 seconds, which is the hint delay passed to sprayShower
  // above.
  soap_thumb->runAction(slideIn(3.5f, bath::kSoapPanel));
  slideProgressIn(3.5f);
  shower->setOpacity(kRinse1Done);
}

// rubSoap marks the soap done at once, while the shower reaches kRinse2 only 2 + 1 = 3 seconds
// later.
void bath_view::secondRinse() {
  if (shower->getOpacity() != kRinse2 || soap_thumb->getOpacity() != kDone || !touched(shower)) return;
  sprayShower(bath::kHintShampooIcon, 4);
  soap_foam->runAction(sequence(fadeOut(3)));
  // Ends earlier movements first, so they cannot pull against the ones started below.
  shampoo_thumb->stopAllActions();
  sponge->stopAllActions();
  shampoo_thumb->runAction(slideIn(3, bath::kShampooPanel));
  // Only the position changes here. The sponge's marker is left alone, so it cannot be picked up
  // until pourShampoo fades it to kAvailable.
  sponge->runAction(sequence(delay(3), easeBackInOut(moveTo(1, at(bath::kSpongeRest)))));
  slideProgressIn(3);
  shower->setOpacity(kRinse2Done);
}

void bath_view::thirdRinse() {
  if (shower->getOpacity() != kRinse3 || goggles_thumb->getOpacity() != kDone || !touched(shower)) return;
  sprayShower(bath::kHintBabyInTub, 4);
  // The baby is marked as rinsed after 3 seconds, just as the spray is hidden, and the hint
  // follows at 4.
  baby->runAction(bath::markerFadeTo(3, kBabyRinsed));
  shower->setOpacity(kRinse3Done);
}

// kBabyRinsed and kBabyWalking are both 254, so the opacity alone does not tell the two stages
// apart; the arrow test is needed too.
void bath_view::takeBabyOut() {
  // The arrow comes back only after the rinse, so a visible arrow means the baby is ready.
  if (!touched(baby) || !hint_arrow->isVisible() || baby->getOpacity() != kBabyRinsed) return;
  play("Button_Drop_Sound.mp3");
  moveHint(bath::kHintTowelIcon, 2.5f, true);
  water_drops->setVisible(true);
  baby->runAction(sequence(jumpTo(1, at(bath::kBabyOutside), 400, 1)));
  // Halfway through the jump the baby comes out in front of the tub.
  runAction(sequence(delay(0.5f), call([this] { baby->setLocalZOrder(tub_front->getLocalZOrder() + 1); })));
  slideProgressIn(1.5f);
  // Arrives at 1.5 + 1 = 2.5 seconds, in step with the hint above.
  towel_thumb->runAction(slideIn(1.5f, bath::kTowelPanel));
  baby->setOpacity(kBabyOut);
}

void bath_view::takeGogglesOff() {
  if (towel_thumb->getOpacity() != kDone) return;
  if (std::none_of(face_markers.begin(), face_markers.end(), [this](engine::Sprite* m) { return touched(m); }))
    return;
  end_particle();
  // The bath is over: an arrow still due from the towel step must not come back.
  unschedule("Pointer_movement");
  hint_arrow->setVisible(false);
  baby_goggles->runAction(sequence(jumpTo(0.5f, at(bath::kGogglesOnFace), 100, 1), moveTo(0.5f, at({-10, -200}))));
  face_markers[0]->setOpacity(kFaceTouched);
  // Leaving kDone makes the first test fail from now on, so the goggles come off once.
  towel_thumb->setOpacity(kTowelFinished);
}

// --- touch moved -----------------------------------------------------------------------------

void bath_view::onTouchMoved(engine::Touch* touch) {
  touch_point = touchLocation(touch);
  // When the first call finishes its puddle, the icon goes to kMopSecond, not kMopOnSecond. The
  // second call therefore returns, and the child has to pick the mop up again.
  mopPuddle(0);
  mopPuddle(1);
  pourGel();
  rubSoap();
  pourShampoo();
  scrubSponge();
  fitGoggles();
  dryWithTowel();
}

void bath_view::mopPuddle(int index) {
  const bath::ToolRow& tool = index == 0 ? bath::kMop1 : bath::kMop2;
  if (mop_thumb->getOpacity() != tool.inUse) return;
  engine::Sprite* puddle = index == 0 ? puddle_1 : puddle_2;
  mop_tool->setPosition(touch_point);
  // kPuddleWet (6) lies below kPuddleClean (10), so strokes keep counting until the clean test
  // further down is met. If it were above, the puddle would stop fading before it could be clean.
  if (overlaps(mop_tool, puddle) && puddle->getOpacity() >= kPuddleWet) {
    hint_arrow->setVisible(false);
    // Keeps the mop animation from restarting on every move. putBack clears the flag because it
    // also stops the animation.
    if (mop_anim_started[index] == 0) {
      mop_animation();
      mop_anim_started[index] = 1;
    }
    resume(mop_sound_id);
    stepOpacity(puddle, -1);
    // A puddle going from 255 to 10 takes 245 strokes, which add 245 x 0.2 = 49 percent. The jumps
    // to 50 and 100 below make up the rest, so a change to the stroke or the clean limit should
    // keep this near half.
    progressBy(bath::kMopStroke);
  }
  if (puddle->getOpacity() > kPuddleClean) return;

  // Clean: the mop stands still again.
  mop_tool->stopAllActions();
  mop_tool->runAction(repeatForever(sequence(frameAnimation({"Mop_Use_1.png"}, 0.1f))));
  random_sound_bathview();
  puddle->setOpacity(0);
  stop(mop_sound_id);
  addSparkle(puddle);
  play("coloring_selected.mp3");
  mop_tool->setVisible(false);
  mop_thumb->setVisible(true);
  // After the first puddle the mop stays on the panel and can be picked up again at once. The
  // return skips the part that sends it away and brings in the gel.
  if (index == 0) {
    moveHint(bath::kHintMopIcon, 0.1f, false);
    mop_tool->setPosition(at(tool.home));
    progress_bar->setPercentage(50);
    mop_thumb->setOpacity(kMopSecond);
    return;
  }
  moveHint(bath::kHintGelIcon, 2, true);
  mop_tool->setPosition(at({2000, 2000}));
  mop_thumb->runAction(moveTo(1, at({bath::kOffPanelX, bath::kMopPanel.y})));
  progress_bar->setPercentage(100);
  // Arrives at 1 + 1 = 2 seconds, when the hint points at it.
  gel_thumb->runAction(slideIn(1, bath::kGelPanel));
  slideProgressOut(1, -50, true);
  mop_thumb->setOpacity(kMopDone);
}

void bath_view::pourGel() {
  if (gel_thumb->getOpacity() != kInUse) return;
  gel_tool->setPosition(touch_point);
  // One move that covers both points is enough. The marker set to kDone at the end stops later
  // moves from pouring again, and stops putBack from pulling the bottle home in the middle of the
  // pour.
  if (!holdsAll(gel_tool, {bath::kGelPoints[0], bath::kGelPoints[1]})) return;
  // The foam and the bubbles settle into the water, behind the tub's rim.
  tub_foam->runAction(sequence(call([this] { tub_foam->setLocalZOrder(tub_front->getLocalZOrder() - 1); })));
  bubble_layer->runAction(sequence(call([this] { bubble_layer->setLocalZOrder(tub_front->getLocalZOrder() - 1); })));
  bubble_layer->runAction(sequence(delay(1), fadeIn(3)));
  moveHint(bath::kHintShower, 6, true);
  shower->runAction(showerDown(5, kRinse1));
  gel_tool->setPosition(at({617, 519}));
  gel_tool->setRotation(-30);
  // Two rounds of 2 x 0.1 + 0.8 seconds take 2.0, just inside the 2.1 after which the bottle is
  // hidden.
  gel_tool->runAction(
      repeat(sequence(frameAnimation({"Bubble_Gel_Use_1.png", "Bubble_Gel_Use_2.png"}, 0.1f), delay(0.8f)), 2));
  gel_tool->runAction(sequence(delay(2.1f), hide()));
  gel_drop->runAction(twoDrops({561, 536}, {535, 427}));
  // Shown at 4 seconds, when the bubble layer has finished its fade (1 + 3).
  tub_foam->runAction(sequence(delay(4), show()));
  gel_thumb->runAction(sequence(delay(2.1f), show(), moveTo(1, at({bath::kOffPanelX, bath::kGelPanel.y}))));
  gel_thumb->setOpacity(kDone);
}

void bath_view::rubSoap() {
  if (soap_thumb->getOpacity() != kInUse) return;
  soap_tool->setPosition(touch_point);
  // From an empty bar, 95 percent needs about 238 strokes of 0.4. Foam that starts at 0 allows 245
  // strokes before it passes 244, so the bar gets there first. With a stroke of 0.3 the foam would
  // stop at 73.5 percent and the step could not end.
  if (overlaps(soap_tool, soap_foam) && soap_foam->getOpacity() <= kFoamMostly) {
    resume(rub_sound_id);
    stepOpacity(soap_foam, +1);
    progressBy(bath::kRubStroke);
  }
  if (progress() < bath::kSoapDone) return;
  moveHint(bath::kHintShower, 3, true);
  shower->runAction(showerDown(2, kRinse2));
  random_sound_bathview();
  stop(rub_sound_id);
  soap_foam->setOpacity(255);
  progress_bar->setPercentage(100);
  soap_tool->setVisible(false);
  soap_thumb->setVisible(true);
  soap_thumb->runAction(sequence(delay(1), moveTo(1, at({bath::kOffPanelX, bath::kSoapPanel.y}))));
  slideProgressOut(1, -50, true);
  soap_thumb->setOpacity(kDone);
}

// Pours on the first move that puts either point inside the bottle's box. The bottle's icon stays
// on the panel afterwards, and scrubSponge sends it away.
void bath_view::pourShampoo() {
  if (shampoo_thumb->getOpacity() != kInUse) return;
  shampoo_tool->setPosition(touch_point);
  if (!holdsAny(shampoo_tool, {bath::kShampooPoints[0], bath::kShampooPoints[1]})) return;
  moveHint(bath::kHintSponge, 3, true);
  shampoo_tool->setRotation(-50);
  shampoo_tool->setPosition(at({475, 142}));
  shampoo_drop->runAction(twoDrops({395, 156}, {379, 95}));
  // The sponge is ready once the shampoo is on it.
  sponge->runAction(sequence(delay(2.1f), bath::markerFadeIn(1)));
  shampoo_tool->runAction(sequence(delay(2), hide(), moveTo(0.1f, at({2000, 2000}))));
  shampoo_thumb->runAction(sequence(delay(2), show()));
  slideProgressIn(2);
  shampoo_thumb->setOpacity(kDone);
}

void bath_view::scrubSponge() {
  if (sponge->getOpacity() != kInUse) return;
  sponge->setPosition(touch_point);
  sponge_foam->setPosition(touch_point + engine::Vec2{DX(-40), DY(-20)});
  // The foam was faded out by secondRinse, but its area still serves as the target. Unlike the
  // soap step, nothing here limits the strokes except the bar.
  if (overlaps(sponge, soap_foam)) {
    scheduleNamed(&bath_view::look_ani, "look_ani", 0.1f);
    resume(rub_sound_id);
    sponge_foam->setVisible(true);
    progressBy(bath::kRubStroke);
  }
  if (progress() < bath::kSpongeDone) return;
  sponge_foam->setVisible(false);
  scheduleNamed(&bath_view::look_ani, "look_ani", 0.1f);
  moveHint(bath::kHintGogglesIcon, 3, true);
  random_sound_bathview();
  stop(rub_sound_id);
  // Returned to its resting place first, so that the exit below starts there and not from under
  // the finger.
  sponge->setPosition(at(bath::kSpongeRest));
  progress_bar->setPercentage(100);
  shampoo_thumb->runAction(sequence(delay(1), moveTo(1, at({bath::kOffPanelX, bath::kShampooPanel.y}))));
  sponge->runAction(sequence(delay(1), moveTo(1, at({bath::kSpongeRest.x, -100}))));
  slideProgressOut(1, -50, true);
  goggles_thumb->runAction(slideIn(2, bath::kGogglesPanel));
  sponge->setOpacity(kDone);
}

// There is no rubbing and no bar in this step: the first move with an eye point inside the
// goggles' box completes it.
void bath_view::fitGoggles() {
  if (goggles_thumb->getOpacity() != kInUse) return;
  goggles_thumb->setPosition(touch_point);
  if (!holdsAny(goggles_thumb, {bath::kGogglesPoints[0], bath::kGogglesPoints[1]})) return;
  random_sound_bathview();
  // The baby with the goggles on takes the tub baby's place.
  tub_baby->runAction(sequence(delay(1), hide()));
  baby->runAction(sequence(delay(1), show()));
  moveHint(bath::kHintShower, 3, true);
  shower->runAction(showerDown(2, kRinse3));
  goggles_thumb->setPosition(at({347, 532}));
  // Jumps on the spot for one second and then hides, at the moment baby_goggles and `baby` are
  // shown, so the goggles seem to pass to the face.
  goggles_thumb->runAction(sequence(jumpTo(1, at({347, 532}), 50, 1), hide()));
  baby_goggles->runAction(sequence(delay(1), show()));
  goggles_thumb->setOpacity(kDone);
}

void bath_view::dryWithTowel() {
  if (towel_thumb->getOpacity() != kInUse) return;
  towel_tool->setPosition(touch_point);
  if (holdsAny(towel_tool, {bath::kTowelPoints[0], bath::kTowelPoints[1]})) {
    resume(towel_sound_id);
    // Reaching 97 percent from an empty bar takes about 243 strokes, which would leave drops that
    // began at 255 at 12; the last of them are cleared below.
    stepOpacity(water_drops, -1);
    progressBy(bath::kRubStroke);
  }
  if (progress() < bath::kTowelDone) return;
  moveHint(bath::kHintFace, 1.5f, true);
  random_sound_bathview();
  stop(towel_sound_id);
  water_drops->setOpacity(0);
  progress_bar->setPercentage(100);
  towel_thumb->runAction(sequence(delay(0.5f), moveTo(1, at({bath::kOffPanelX, bath::kTowelPanel.y}))));
  // The frame and the bar are separate sprites, so they need the same delay and duration to leave
  // as one.
  progress_frame->runAction(sequence(delay(0.5f), moveTo(1, at({-80, bath::kProgressFrameIn.y}))));
  progress_bar->runAction(sequence(delay(0.5f), moveTo(1, at({-80, bath::kProgressBarIn.y}))));
  towel_tool->setVisible(false);
  towel_thumb->setVisible(true);
  // The face can be touched once the markers reach 255; they stay invisible.
  for (engine::Sprite* m : face_markers) m->runAction(bath::markerFadeIn(1));
  towel_thumb->setOpacity(kDone);
}

// --- touch ended -----------------------------------------------------------------------------

void bath_view::onTouchEnded(engine::Touch* touch) {
  touch_point = touchLocation(touch);
  // A tool that finished its job during the drag no longer has its in-use marker, so putBack
  // passes over it.
  for (const bath::ToolRow* tool : bath::kTools) putBack(*tool);
}

// Undoes pickUp for a tool let go too early. The icon gets back the row's own available value, so
// a mop dropped in its second round returns to 253 and not to the first puddle.
void bath_view::putBack(const bath::ToolRow& tool) {
  engine::Sprite* icon = this->*tool.icon;
  if (icon->getOpacity() != tool.inUse) return;
  engine::Sprite* carried = this->*tool.carried;
  // Whatever the child rubbed so far (the puddle, the foam, the bar) stays as it is.
  if (tool.mopPuddle >= 0) {
    mop_anim_started[tool.mopPuddle] = 0;
    mop_tool->stopAllActions();
  }
  if (carried == sponge) sponge_foam->setVisible(false);
  if (tool.babyWatches) scheduleNamed(&bath_view::hi_ani, "hi_ani", 0.5f);
  play("woosh.mp3");
  // The next pickUp overwrites this id, after which the old loop could no longer be stopped.
  if (tool.rubbingSound) stop(this->*tool.soundId);
  moveHint(tool.putBackHint, 0.1f, tool.hideHintOnPutBack);
  if (carried != icon) {
    icon->setVisible(true);
    carried->setVisible(false);
  }
  carried->setPosition(at(tool.home));
  icon->setOpacity(tool.available);
}
