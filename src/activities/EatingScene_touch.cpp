// The feeding screen's touch rules. A touch-began may press a corner button, choose a food and
// pick up items; a touch-moved carries the picked item and tests it against its target; a
// touch-ended sends an unfinished item home. Every rule checks the state codes it needs and
// none ends the handler early, so several may act on one touch and their order is part of the
// behaviour.
#include <algorithm>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "src/activities/EatingScene.h"
#include "src/activities/EatingScene_internal.h"
#include "src/activities/EatingScene_tables.h"
#include "src/ads/vendrix.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "src/screens/navigation.h"

using namespace engine::act;
using namespace feeding;
using engine::Vec2;

namespace {

// A maker counts as open only once its opening has finished at exactly full size: its items'
// boxes are tested in the screen's space, which holds only then.
bool open(const engine::Node* maker) { return maker->getScaleX() == 1.0f && maker->getScaleY() == 1.0f; }

bool at(const engine::Node* n, uint8_t code) { return n->getOpacity() == code; }

// A dropped item ends whatever still moves it: a new touch can carry an item that is still on
// its 0.1 s way home (it stays at 254 until it arrives), and without this the return would
// pull it back and set it to 255 after it was fed, so it could be fed a second time.
void settle(engine::Node* item) { item->stopAllActions(); }

}  // namespace

bool EatingScene::touched(const engine::Node* node) const { return node->getBoundingBox().containsPoint(touch_point); }

bool EatingScene::overlaps(const engine::Node* a, const engine::Node* b) {
  return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}

void EatingScene::pick(engine::Sprite* item, const char* sound, uint8_t code) {
  play(sound);
  handpointer(kStopAllHints);
  item->setOpacity(code);
}

// --- touch began -----------------------------------------------------------------------------

bool EatingScene::onTouchBegan(engine::Touch* touch) {
  touch_point = touchLocation(touch);
  touchCornerButtons();
  chooseFood();
  pickBanana();
  pickSponge();
  pickApple();
  pickMilkItems();
  pickFlavour();
  tapDoneTick();
  pickCornflakesItems();
  return true;
}

void EatingScene::touchCornerButtons() {
  if (home_button->isVisible() && touched(home_button)) {
    play("button_touch.mp3");
    // Not on a screen already being replaced (Yes earlier in this frame): its popup would go
    // with it and leave the game paused with nothing to resume it.
    if (open_check == 0 && !engine::Director::get()->isSceneChangePending()) {
      // The home button pauses first and then adds the popup (the back key does it the other
      // way round, through the shared skeleton).
      if (engine::AudioEngine* a = audio()) {
        a->pauseAllEffects();
        a->pauseMusic();
      }
      engine::Director::get()->pause();
      if (engine::Layer* popup = createExitPopup()) addChild(popup, 100);
    }
  }
  if (next_button->isVisible() && touched(next_button)) {
    level_count = 5;
    play("Button_Click.mp3");
    // Opens one interstitial even when two taps land in one frame.
    nav::openScreen("Loading_AD");
  }
  if (more_games_button->isVisible() && touched(more_games_button)) {
    play("Button_Click.mp3");
    Vendrix::showMoreApps();
  }
}

void EatingScene::chooseFood() {
  if (busy != 0) return;
  // Any touch while idle comforts the baby: no "hey", no crying, a laugh instead.
  unschedule("boyHeysound");
  unschedule("boyCrysound");
  char_animation(2);

  engine::Sprite* const thumbs[] = {cornflakes_thumb, milk_thumb, apple_thumb, banana_thumb, ice_cream_thumb};
  for (engine::Sprite* thumb : thumbs) {
    // Each thumb checks `busy` again: only one food starts per touch.
    if (busy != 0 || !at(thumb, state::kIdle) || !touched(thumb)) continue;
    for (engine::Sprite* t : thumbs) t->setScale(DS(t == thumb ? 0.7f : 1));
    play("Button_Click.mp3");
    handpointer(kStopAllHints);
    thumb->setOpacity(state::kPicked);
    busy = 1;
    if (thumb == cornflakes_thumb) {
      corn_maker->runAction(sequence(spawn(scaleTo(0.5f, DS(1)), step(this, &EatingScene::Soundcall, 8)),
                                     step(this, &EatingScene::handpointer, 9)));
    } else if (thumb == milk_thumb) {
      think(2);
    } else if (thumb == apple_thumb) {
      apple->runAction(sequence(spawn(easeBackInOut(moveTo(0.5f, feeding::at(home::kAppleOnTable))),
                                      step(this, &EatingScene::Soundcall, 1)),
                                step(this, &EatingScene::handpointer, 7)));
    } else if (thumb == banana_thumb) {
      banana_peel->runAction(sequence(spawn(easeBackInOut(moveTo(0.5f, feeding::at(home::kPeelOnTable))),
                                            step(this, &EatingScene::Soundcall, 1)),
                                      step(this, &EatingScene::handpointer, 6)));
    } else {
      for (engine::Sprite* scoop : cream_scoops) scoop->setVisible(false);
      cream_maker->runAction(sequence(spawn(scaleTo(0.5f, DS(1)), step(this, &EatingScene::Soundcall, 8)),
                                      step(this, &EatingScene::handpointer, 8)));
    }
  }
}

void EatingScene::pickBanana() {
  if (!touched(banana_peel) || !at(banana_thumb, state::kPicked) || !at(banana_bite, state::kIdle)) return;
  // The bite shows where it last was and jumps under the finger on the first move.
  banana_bite->setVisible(true);
  pick(banana_bite, "fill_up_bar.mp3", state::kPicked);
}

void EatingScene::pickSponge() {
  if (!touched(cleaning_tool) || tool_stage != 1) return;
  play("fill_up_bar.mp3");
  handpointer(kStopAllHints);
  handpointer(15);
  tool_stage = 2;
  cleaning_tool->setScale(DS(1));
  busy = 1;
  engine::AudioEngine* a = audio();
  if (!a) return;
  // The loop of an earlier pick was only paused by its release: end it, or every pick would
  // hold another silent looping sound until the mess is clean.
  if (brush_effect != 0) a->stopEffect(brush_effect);
  // Started paused: only scrub steps over the mess are heard.
  brush_effect = a->playEffect("brush_brushing_hair.mp3", true);
  a->pauseEffect(brush_effect);
}

void EatingScene::pickApple() {
  if (!touched(apple) || !at(apple_thumb, state::kPicked) || !at(apple, state::kIdle)) return;
  play("fill_up_bar.mp3");
  handpointer(kStopAllHints);
  busy = 1;
  apple->setOpacity(state::kPicked);
}

void EatingScene::pickMilkItems() {
  if (touched(powder_spoon) && at(powder_spoon, state::kIdle) && open(milk_maker))
    pick(powder_spoon, "fill_up_bar.mp3", state::kPicked);
  if (touched(full_powder_spoon) && at(powder_spoon, state::kPlaced) && full_powder_spoon->isVisible() &&
      at(full_powder_spoon, state::kIdle))
    pick(full_powder_spoon, "fill_up_bar.mp3", state::kPicked);
  // 252 comes 2 s after the powder went in.
  if (touched(water_jug) && at(full_powder_spoon, state::kSecondStep) && at(water_jug, state::kIdle))
    pick(water_jug, "fill_up_bar.mp3", state::kPicked);
  // The hand over the cap comes back only once the jug is home again.
  if (touched(bottle_cap) && at(milk_level, state::kMilkPoured) && at(bottle_cap, state::kIdle) &&
      hint_hands[3]->isVisible())
    pick(bottle_cap, "fill_up_bar.mp3", state::kPicked);
  if (touched(milk_bottle) && milk_bottle->isVisible() && at(milk_bottle, state::kIdle))
    pick(milk_bottle, "fill_up_bar.mp3", state::kPicked);
}

void EatingScene::pickFlavour() {
  for (size_t i = 0; i < flavour_tiles.size(); ++i) {
    engine::Sprite* tile = flavour_tiles[i];
    if (!touched(tile) || !at(tile, state::kIdle) || !open(cream_maker)) continue;
    play("fill_up_bar.mp3");
    handpointer(kStopAllHints);
    // Only one tile is ever placed: one picked earlier drops back to idle (its scoop stays).
    for (engine::Sprite* other : flavour_tiles) other->setOpacity(state::kIdle);
    tile->setOpacity(state::kPicked);
    flavour_drag->setTexture(kFlavours[i].tile);
    flavour_drag->setPosition(feeding::at({kFlavours[i].x, kTileY}));
    flavour_drag->setVisible(true);
  }
}

void EatingScene::tapDoneTick() {
  if (!done_tick->isVisible() || !touched(done_tick)) return;
  handpointer(kStopAllHints);
  done_tick->setVisible(false);
  cream_drop_zone->setVisible(false);
  // The highest-numbered placed flavour gives the cup its colour.
  bool placed = false;
  for (size_t i = 0; i < flavour_tiles.size(); ++i)
    if (at(flavour_tiles[i], state::kPlaced)) {
      ice_cream->setTexture(kFlavours[i].cup);
      placed = true;
    }
  // No tile at 253 (one was picked and let go after the scoop went in): the cup is the
  // flavour the throw and the mess will use.
  if (!placed) ice_cream->setTexture(kFlavours[servedFlavour()].cup);
  ice_cream->setVisible(true);
  cream_maker->runAction(sequence(spawn(scaleTo(1, 0), step(this, &EatingScene::Soundcall, 7)),
                                  step(this, &EatingScene::think, 5)));
}

void EatingScene::pickCornflakesItems() {
  if (touched(cornflakes_box) && open(corn_maker) && at(cornflakes_box, state::kIdle)) {
    handpointer(kStopAllHints);
    play("Button_Click.mp3");
    cornflakes_box->setOpacity(state::kPicked);
  }
  // The hand over the milk box shows once the cornflakes box has poured and flown back.
  if (touched(milk_box) && at(cornflakes_box, state::kPlaced) && at(milk_box, state::kIdle) &&
      hint_hands[9]->isVisible()) {
    handpointer(kStopAllHints);
    play("Button_Click.mp3");
    milk_box->setOpacity(state::kPicked);
  }
  if (touched(empty_corn_spoon) && at(empty_corn_spoon, state::kPicked)) {
    handpointer(kStopAllHints);
    play("Button_Click.mp3");
    empty_corn_spoon->setOpacity(state::kPlaced);
  }
  if (touched(corn_spoon) && at(empty_corn_spoon, state::kSecondStep) && at(corn_spoon, state::kIdle)) {
    handpointer(kStopAllHints);
    play("Button_Click.mp3");
    corn_spoon->setOpacity(state::kPicked);
  }
}

// --- touch moved -----------------------------------------------------------------------------

void EatingScene::onTouchMoved(engine::Touch* touch) {
  touch_point = touchLocation(touch);
  dragCornSpoon();
  dragEmptyCornSpoon();
  dragMilkBox();
  dragCornflakesBox();
  dragFlavour();
  dragBananaBite();
  dragMilkBottle();
  dragBottleCap();
  dragWaterJug();
  dragFullPowderSpoon();
  dragPowderSpoon();
  scrubMess();
  dragApple();
}

void EatingScene::dragCornSpoon() {
  if (!at(corn_spoon, state::kPicked)) return;
  corn_spoon->setPosition(touch_point);
  if (!overlaps(corn_spoon, mouth_target)) return;
  settle(corn_spoon);
  corn_spoon->setOpacity(state::kPlaced);
  corn_spoon->setPosition(feeding::at(kCornSpoonAtMouth));
  think(6);
}

void EatingScene::dragEmptyCornSpoon() {
  if (!at(empty_corn_spoon, state::kPlaced)) return;
  empty_corn_spoon->setPosition(touch_point);
  if (!overlaps(empty_corn_spoon, corn_spoon)) return;
  settle(empty_corn_spoon);
  // Dipped: the full spoon takes its place.
  empty_corn_spoon->setRotation(-20);
  empty_corn_spoon->setOpacity(state::kSecondStep);
  empty_corn_spoon->setVisible(false);
  corn_spoon->setVisible(true);
  handpointer(12);
  rendomsound();
}

void EatingScene::dragMilkBox() {
  if (!at(milk_box, state::kPicked)) return;
  milk_box->setPosition(touch_point);
  if (!overlaps(milk_box, bowl_in_maker)) return;
  settle(milk_box);
  rendomsound();
  milk_box->setRotation(-50);
  milk_box->setPosition(feeding::at(kBowlDropPoint));
  milk_box->setOpacity(state::kPlaced);
  milk_box->runAction(sequence(delay(2), step(this, &EatingScene::particle, 8), rotateTo(0.5f, 0),
                               spawn(easeBackInOut(moveTo(0.5f, feeding::at(home::kMilkBox))),
                                     step(this, &EatingScene::Soundcall, 5)),
                               step(this, &EatingScene::Soundcall, 11)));
  play("pour_water.mp3", true);
  milk_box_particles->setVisible(true);
}

void EatingScene::dragCornflakesBox() {
  if (!at(cornflakes_box, state::kPicked)) return;
  cornflakes_box->setPosition(touch_point);
  if (!overlaps(cornflakes_box, bowl_in_maker)) return;
  settle(cornflakes_box);
  rendomsound();
  cornflakes_box->setRotation(-50);
  cornflakes_box->setPosition(feeding::at(kBowlDropPoint));
  cornflakes_box->setOpacity(state::kPlaced);
  cornflakes_box->runAction(sequence(delay(2), step(this, &EatingScene::Soundcall, 10),
                                     step(this, &EatingScene::particle, 6), rotateTo(0.5f, 0),
                                     spawn(easeBackInOut(moveTo(1, feeding::at(home::kCornflakesBox))),
                                           step(this, &EatingScene::Soundcall, 5)),
                                     step(this, &EatingScene::handpointer, 10)));
  play("garden_pouring_seeds.mp3", true);
  cornflakes_particles->setVisible(true);
}

void EatingScene::dragFlavour() {
  for (size_t i = 0; i < flavour_tiles.size(); ++i) {
    if (!at(flavour_tiles[i], state::kPicked)) continue;
    flavour_drag->setPosition(touch_point);
    if (!overlaps(flavour_drag, cream_drop_zone)) continue;
    settle(flavour_tiles[i]);
    settle(flavour_drag);
    // Each scoop goes on top of the ones placed before it.
    const int z = static_cast<int>(cream_top_z + 1);
    cream_scoops[i]->setLocalZOrder(z);
    flavour_tiles[i]->setOpacity(state::kPlaced);
    flavour_drag->setVisible(false);
    done_tick->setVisible(true);
    cream_scoops[i]->setVisible(true);
    rendomsound();
    particle(10);
    cream_top_z = static_cast<float>(cream_scoops[i]->getLocalZOrder());
  }
}

void EatingScene::dragBananaBite() {
  if (!at(banana_bite, state::kPicked)) return;
  banana_bite->setPosition(touch_point);
  if (!overlaps(banana_bite, mouth_target)) return;
  settle(banana_bite);
  banana_bite->setOpacity(state::kPlaced);
  banana_bite->setPosition(feeding::at(kBiteAtMouth));
  think(4);
}

void EatingScene::dragMilkBottle() {
  if (!at(milk_bottle, state::kPicked)) return;
  milk_bottle->setPosition(touch_point);
  if (!overlaps(milk_bottle, mouth_target)) return;
  settle(milk_bottle);
  milk_bottle->setOpacity(state::kPlaced);
  milk_bottle->setPosition(feeding::at(kBottleAtMouth));
  think(3);
}

void EatingScene::dragBottleCap() {
  if (!at(bottle_cap, state::kPicked)) return;
  bottle_cap->setPosition(touch_point);
  if (!overlaps(bottle_cap, cap_on_bottle)) return;
  settle(bottle_cap);
  bottle_cap->setOpacity(state::kPlaced);
  play("put_on_tray_metal.mp3");
  bottle_cap->setPosition(cap_on_bottle->getPosition());
  bottle_cap->setVisible(false);
  cap_on_bottle->setVisible(true);
  cap_on_bottle->runAction(sequence(jumpBy(1, {0, 0}, 40, 1)));
  cap_on_bottle->runAction(sequence(delay(1), step(this, &EatingScene::rendomsound)));
  // The bottle is shaken with its sound, six strokes around where it stands now.
  const Vec2 q = bottle_layer->getPosition();
  const Vec2 stroke{DX(20), DY(50)};
  bottle_layer->runAction(sequence(delay(1.5f), rotateBy(0.1f, 5), step(this, &EatingScene::Soundcall, 25),
                                   moveTo(0.3f, q + stroke), moveTo(0.3f, q - stroke), moveTo(0.3f, q + stroke),
                                   moveTo(0.3f, q - stroke), moveTo(0.3f, q + stroke), moveTo(0.3f, q - stroke),
                                   step(this, &EatingScene::Soundcall, 20), rotateBy(0.1f, -5)));
  for (engine::Sprite* s : {powder_spoon, spoon_drop, full_powder_spoon, water_jug})
    s->runAction(sequence(delay(4), hide()));
  milk_maker->runAction(sequence(delay(4), spawn(scaleTo(1, 0), step(this, &EatingScene::Soundcall, 7)),
                                 step(this, &EatingScene::handpointer, 5)));
  milk_bottle->runAction(sequence(delay(4), show()));
  milk_level->runAction(fadeTo(3.5f, 255));
}

void EatingScene::dragWaterJug() {
  if (!at(water_jug, state::kPicked)) return;
  water_jug->setPosition(touch_point);
  if (!overlaps(water_jug, cap_on_bottle)) return;
  settle(water_jug);
  rendomsound();
  water_jug->setOpacity(state::kPlaced);
  water_jug->runAction(sequence(hide(), delay(2.5f), show(),
                                spawn(easeBackInOut(moveTo(1, feeding::at(home::kWaterJug))),
                                      step(this, &EatingScene::Soundcall, 5)),
                                step(this, &EatingScene::handpointer, 4)));
  water_jug_pour->runAction(sequence(show(), delay(2), step(this, &EatingScene::particle, 4), rotateTo(0.5f, 70),
                                     hide(), rotateTo(0.5f, 0)));
  // A real fade: the milk is seen rising, and it reaches 100 (ready for the cap) as it ends.
  milk_level->runAction(sequence(delay(0.5f), show(), fadeTo(1.5f, state::kMilkPoured)));
  play("pour_water.mp3", true);
  jug_particles->setVisible(true);
}

void EatingScene::dragFullPowderSpoon() {
  if (!at(full_powder_spoon, state::kPicked)) return;
  full_powder_spoon->setPosition(touch_point);
  if (!overlaps(full_powder_spoon, cap_on_bottle)) return;
  settle(full_powder_spoon);
  rendomsound();
  full_powder_spoon->setOpacity(state::kPlaced);
  full_powder_spoon->runAction(sequence(hide()));
  spoon_drop->runAction(sequence(show()));
  full_powder_spoon->runAction(stateFadeTo(2, state::kSecondStep));
  spoon_drop->runAction(sequence(delay(0.5f), hide()));
  powder_in_bottle->runAction(sequence(delay(1.5f), show()));
  // The empty spoon leaves to the right from where the spoon is tipped.
  const Vec2 p = powder_spoon->getPosition();
  powder_spoon->runAction(sequence(delay(0.5f), show(),
                                   spawn(easeBackInOut(moveTo(1, {p.x + DX(800), p.y})),
                                         step(this, &EatingScene::Soundcall, 5)),
                                   step(this, &EatingScene::handpointer, 3)));
  powder_spoon->setPosition(spoon_drop->getPosition());
  spoon_product->runAction(sequence(delay(0.5f), show(), moveTo(1, feeding::at({175.0f, 407.0f})), hide(),
                                    moveTo(1, feeding::at(home::kSpoonProduct))));
}

void EatingScene::dragPowderSpoon() {
  if (!at(powder_spoon, state::kPicked)) return;
  powder_spoon->setPosition(touch_point);
  if (!overlaps(powder_spoon, full_powder_spoon)) return;
  settle(powder_spoon);
  rendomsound();
  powder_spoon->setOpacity(state::kPlaced);
  powder_spoon->setPosition(feeding::at(kPowderSpoonInTin));
  powder_spoon->runAction(sequence(rotateTo(0.5f, -30), rotateTo(0.5f, 0), hide()));
  full_powder_spoon->runAction(sequence(delay(1), show(), step(this, &EatingScene::handpointer, 2)));
}

void EatingScene::scrubMess() {
  if (tool_stage != 2) return;
  cleaning_tool->setPosition(touch_point);
  if (overlaps(cleaning_tool, dirt) && scrub_count <= kScrubSteps - 1) {
    ++scrub_count;
    dirt->setOpacity(static_cast<uint8_t>(std::max(0, dirt->getOpacity() - kScrubFade)));
    if (engine::AudioEngine* a = audio()) a->resumeEffect(brush_effect);
    return;
  }
  // Clean: the step after the last scrub finishes, over the mess or not.
  if (scrub_count != kScrubSteps) return;
  tool_stage = 3;
  dirt->setOpacity(0);
  stopAll();
  handpointer(kStopAllHints);
  const Vec2 p = cleaning_tool->getPosition();
  cleaning_tool->runAction(sequence(spawn(easeBackIn(moveTo(1, {p.x - DX(800), p.y})),
                                          step(this, &EatingScene::Soundcall, 5)),
                                    step(this, &EatingScene::resetobject, 1)));
}

void EatingScene::dragApple() {
  if (!at(apple, state::kPicked)) return;
  apple->setPosition(touch_point);
  if (!overlaps(apple, mouth_target)) return;
  settle(apple);
  think(1);
  apple->setPosition(feeding::at(kAppleAtMouth));
  apple->setOpacity(state::kPlaced);
}

// --- touch ended -----------------------------------------------------------------------------

void EatingScene::onTouchEnded(engine::Touch* touch) {
  touch_point = touchLocation(touch);
  if (engine::AudioEngine* a = audio()) a->pauseEffect(brush_effect);
  sendHome(kCornSpoonReturn);
  sendHome(kEmptyCornSpoonReturn);
  sendHome(kCornflakesBoxReturn);
  sendHome(kMilkBoxReturn);
  returnFlavour();
  sendHome(kBananaBiteReturn);
  sendHome(kMilkBottleReturn);
  sendHome(kBottleCapReturn);
  sendHome(kWaterJugReturn);
  sendHome(kFullPowderSpoonReturn);
  sendHome(kPowderSpoonReturn);
  returnApple();
  releaseSponge();
}

void EatingScene::sendHome(const ReturnRow& row) {
  engine::Sprite* item = this->*row.item;
  if (!at(item, row.picked)) return;
  play("newtouchbutton.mp3");
  handpointer(row.hint);
  item->runAction(sequence(spawn(stateFadeTo(0.1f, row.restored), moveTo(0.1f, feeding::at(row.home))),
                           step(this, &EatingScene::Soundcall, 4)));
}

void EatingScene::returnFlavour() {
  for (size_t i = 0; i < flavour_tiles.size(); ++i) {
    if (!at(flavour_tiles[i], state::kPicked)) continue;
    play("newtouchbutton.mp3");
    flavour_tiles[i]->runAction(stateFadeTo(0.1f, state::kIdle));
    // The copy rests on its tile, looking like it, until the next pick.
    flavour_drag->runAction(
        sequence(spawn(fadeTo(0.1f, 255), moveTo(0.1f, feeding::at({kFlavours[i].x, kTileY}))),
                 step(this, &EatingScene::Soundcall, 4)));
  }
}

void EatingScene::returnApple() {
  if (!at(apple, state::kPicked)) return;
  play("newtouchbutton.mp3");
  handpointer(7);
  apple->runAction(moveTo(0.1f, feeding::at(home::kAppleOnTable)));
  apple->setOpacity(state::kIdle);
}

void EatingScene::releaseSponge() {
  if (tool_stage != 2) return;
  play("newtouchbutton.mp3");
  handpointer(kStopAllHints);
  // The scrub count is kept: picked again, the sponge goes on where it stopped.
  cleaning_tool->runAction(sequence(spawn(moveTo(0.1f, feeding::at(home::kSpongeRest)), scaleTo(0.1f, 0.5f)),
                                    step(this, &EatingScene::resetobject, 10),
                                    step(this, &EatingScene::handpointer, 14)));
}
