// The feeding screen's scene and answers: its objects in their starting state, the baby's
// animations and calls, the numbered sounds, particles and hint hands, the baby's decision, the
// mess and the reset after each food. The touch rules live in EatingScene_touch.cpp.
#include "src/activities/EatingScene.h"

#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/random.h"
#include "engine/services/services.h"
#include "engine/services/texture_cache.h"
#include "src/activities/EatingScene_internal.h"
#include "src/activities/EatingScene_tables.h"
#include "src/app/globals.h"
#include "src/screens/navigation.h"

using namespace engine::act;
using namespace feeding;
using engine::Vec2;

namespace feeding {

engine::AudioEngine* audio() { return engine::Director::get()->services().audio; }

unsigned play(const char* file, bool loop) {
  engine::AudioEngine* a = audio();
  return a ? a->playEffect(file, loop) : 0;
}

void stopAll() {
  if (engine::AudioEngine* a = audio()) a->stopAllEffects();
}

uint32_t randomDraw() {
  engine::Random* r = engine::Director::get()->services().random;
  return r ? r->next32() : 0;
}

engine::Action* stateFadeTo(float t, uint8_t code) { return sequence(delay(t), fadeTo(0, code)); }

}  // namespace feeding

namespace {

template <class T>
T* place(engine::Node* parent, T* node, const char* name, Vec2 design, int z = 0) {
  node->setName(name);
  node->setPosition(at(design));
  node->setScale(DS(1));
  parent->addChild(node, z);
  return node;
}

engine::Sprite* sprite(engine::Node* parent, const char* name, const char* file, Vec2 design, bool visible = true,
                       int z = 0) {
  engine::Sprite* s = place(parent, engine::Sprite::create(file), name, design, z);
  s->setVisible(visible);
  return s;
}

// A preparation layer over the whole window; shown at scale 1, hidden at scale 0.
engine::Layer* layer(engine::Node* parent, const char* name) {
  engine::Layer* l = engine::Layer::create();
  l->setName(name);
  parent->addChild(l);
  return l;
}

engine::ParticleSystem* pouring(engine::Node* parent, const char* name, const char* file, Vec2 design, int z) {
  engine::ParticleSystem* p = place(parent, engine::ParticleSystem::create(file), name, design, z);
  p->setDuration(-1);
  p->setVisible(false);
  return p;
}

std::string numbered(const char* base, size_t n) { return std::string(base) + "_" + std::to_string(n); }

// The end of every eating sequence: "yummy" or "delicious", two seconds of eating, then the
// eating sound stops, the baby laughs and the food is reset.
std::vector<engine::Action*> eatingTail(EatingScene* s) {
  return {step(s, &EatingScene::tastysound), delay(2),
          step(s, &EatingScene::Soundcall, 20), step(s, &EatingScene::char_animation, 1),
          step(s, &EatingScene::char_animation, 2), step(s, &EatingScene::resetobject, 1)};
}

// The end of every throwing sequence: a second later the baby is angry or cries, and the mess
// appears.
std::vector<engine::Action*> throwingTail(EatingScene* s, int after) {
  return {delay(1), step(s, &EatingScene::char_animation, 1), step(s, &EatingScene::char_animation, after),
          step(s, &EatingScene::cleanig, 1)};
}

std::vector<engine::Action*> join(std::vector<engine::Action*> head, const std::vector<engine::Action*>& tail) {
  head.insert(head.end(), tail.begin(), tail.end());
  return head;
}

}  // namespace

engine::Scene* EatingScene::createScene() { return createScreenScene<EatingScene>(); }

EatingScene* EatingScene::create() {
  EatingScene* screen = new EatingScene();
  if (!screen->init()) {
    delete screen;
    return nullptr;
  }
  screen->autorelease();
  screen->setName(kClassName);
  return screen;
}

bool EatingScene::init() {
  if (!beginScreen()) return false;
  level_count = 5;
  // Level_[5] is filled only once the hub has been built; storeFlag falls back to the store, so
  // opening this screen first (from the interstitial, or straight from the command line) still
  // writes the flag instead of writing through an empty reference.
  nav::storeFlag(Level_[5], "level5");
  if (engine::AudioEngine* a = audio())
    for (const char* file : kPreloads) a->preloadEffect(file);
  // The screen loads its images afresh; textures still held by live sprites stay readable.
  if (engine::TextureCache* cache = engine::Director::get()->services().textures) cache->removeAllTextures();

  buildScene();
  buildMilkMaker();
  buildCreamMaker();
  buildCornMaker();
  buildHintsAndButtons();

  scheduleOnce([this](float dt) { boyHeysound(dt); }, "boyHeysound", 5);
  finishScreen();
  setTag(kLayerTag);
  return true;
}

void EatingScene::buildScene() {
  background = sprite(this, "background", "Eating_View_Bg.png", {384, 512});

  // The loader scale sizes the skeleton for the window; the node itself stays at scale 1.
  baby = engine::SkeletonNode::create("Baby_Eat.json", "Baby_Eat.atlas", DS(1));
  baby->setName("baby");
  baby->setPosition(at({410.4f, -5}));
  addChild(baby);
  baby->setTimeScale(0.7f);
  baby->setAnimation(0, "Normal", true);

  food_panel = sprite(this, "food_panel", "Eating_Panal.png", {383, 105});
  milk_thumb = sprite(this, "milk_thumb", "Milk_Thumb.png", {68.4f, 103});
  banana_thumb = sprite(this, "banana_thumb", "Banana_Thumb.png", {235.2f, 101});
  apple_thumb = sprite(this, "apple_thumb", "Apple_Thumb.png", {386.4f, 100});
  ice_cream_thumb = sprite(this, "ice_cream_thumb", "Ice_Cream_Thumb.png", {541.2f, 99});
  cornflakes_thumb = sprite(this, "cornflakes_thumb", "Cornflakes_Thumb.png", {699.6f, 101});
  // Only its box is used: the baby's mouth.
  mouth_target = sprite(this, "mouth_target", "CloseNormal.png", {439.2f, 394.82f}, false);
  apple = sprite(this, "apple", "Apple_Use.png", home::kAppleOffStage);
  dirt = sprite(this, "dirt", "Apple_Dirt.png", {350.4f, 489.46f}, false);
  cleaning_tool = sprite(this, "cleaning_tool", "newtool.png", {-300, 236});
  cleaning_tool->setScale(DS(0.5f));
  milk_bottle = sprite(this, "milk_bottle", "milkMilk_Use.png", home::kMilkBottle, false);
}

void EatingScene::buildMilkMaker() {
  milk_maker = layer(this, "milk_maker");
  milk_maker_bg = sprite(milk_maker, "milk_maker_bg", "Making_Bg_open.png", {384, 512});
  bottle_layer = layer(milk_maker, "bottle_layer");
  bottle_layer->setPosition(0, 0);
  bottle_cap = sprite(milk_maker, "bottle_cap", "Bottle_Cap_Thumb.png", home::kBottleCap);
  water_jug = sprite(milk_maker, "water_jug", "Water_Jug_Thumb.png", home::kWaterJug);
  water_jug_pour = sprite(milk_maker, "water_jug_pour", "Water_Jug_Use.png", home::kWaterJugPour, false);
  milk_powder = sprite(milk_maker, "milk_powder", "Milk_Powder.png", home::kMilkPowder);
  spoon_drop = sprite(milk_maker, "spoon_drop", "Spoon_Drop.png", home::kSpoonDrop, false);
  bottle_back = sprite(bottle_layer, "bottle_back", "Milk_Bottle_Back.png", home::kBottle);
  powder_in_bottle = sprite(bottle_layer, "powder_in_bottle", "Powder_Use.png", home::kBottle, false);
  // The milk rises from the bottle's floor, so it grows upwards from its bottom edge.
  milk_level = sprite(bottle_layer, "milk_level", "Milk_Use.png", home::kMilkLevel, false);
  milk_level->setScale(DX(1), DY(1));
  milk_level->setOpacity(0);
  milk_level->setAnchorPoint({0.5f, 0});
  bottle_front = sprite(bottle_layer, "bottle_front", "Milk_Bottle_Front.png", home::kBottle);
  // Invisible until the cap is screwed on; its box is the bottle's mouth.
  cap_on_bottle = sprite(bottle_layer, "cap_on_bottle", "Bottle_Cap_Use.png", home::kCapOnBottle, false);
  powder_spoon = sprite(milk_maker, "powder_spoon", "Empty_Spoon_Milk.png", home::kPowderSpoon);
  // Invisible until the spoon has scooped; its box is the scoop spot in the tin.
  full_powder_spoon = sprite(milk_maker, "full_powder_spoon", "Spoon_Pick.png", home::kFullPowderSpoon, false);
  milk_maker->setScale(0);

  banana_peel = sprite(this, "banana_peel", "Banana_Use.png", home::kPeelOffStage);
  banana_bite = sprite(this, "banana_bite", "Banana_Use_Eat.png", home::kBananaBite, false);
}

void EatingScene::buildCreamMaker() {
  ice_cream = sprite(this, "ice_cream", kFlavours[0].cup, {445.2f, 365.07f}, false);
  cream_maker = layer(this, "cream_maker");
  cream_maker_bg = sprite(cream_maker, "cream_maker_bg", "Making_Bg.png", {384, 512});
  empty_cup = sprite(cream_maker, "empty_cup", "Empty_Cup.png", {385.2f, 630.99f});
  cup_hint = sprite(cream_maker, "cup_hint", "Black_Hint.png", {385.2f, 630.99f});
  for (size_t i = 0; i < cream_scoops.size(); ++i)
    cream_scoops[i] =
        sprite(cream_maker, numbered("cream_scoops", i + 1).c_str(), kFlavours[i].scoop, {385.2f, 630.99f}, false);
  for (size_t i = 0; i < flavour_tiles.size(); ++i)
    flavour_tiles[i] =
        sprite(cream_maker, numbered("flavour_tiles", i + 1).c_str(), kFlavours[i].tile, {kFlavours[i].x, kTileY});
  // Its box is the drop zone above the cup.
  cream_drop_zone = sprite(cream_maker, "cream_drop_zone", kFlavours[0].tile, {388.8f, 717.52f}, false);
  // The copy of a flavour that follows the finger.
  flavour_drag = sprite(cream_maker, "flavour_drag", kFlavours[0].tile, {0, 0}, false);
  done_tick = sprite(cream_maker, "done_tick", "Select_Icon.png", {672, 824}, false);
  cream_maker->setScale(0);
}

void EatingScene::buildCornMaker() {
  cornflakes_bowl = sprite(this, "cornflakes_bowl", "Cornflakes_Bowl.png", home::kCornflakesBowl, false);
  corn_maker = layer(this, "corn_maker");
  corn_maker_bg = sprite(corn_maker, "corn_maker_bg", "Making_Bg_open.png", {384, 512});
  bowl_in_maker = sprite(corn_maker, "bowl_in_maker", "Cornflakes_Bowl_Empty.png", {218.4f, 420.96f});
  milk_box = sprite(corn_maker, "milk_box", "Milk_Box.png", home::kMilkBox);
  cornflakes_box = sprite(corn_maker, "cornflakes_box", "Cornflakes_Box.png", home::kCornflakesBox);
  // Waits right of the window until the bowl is ready.
  empty_corn_spoon = sprite(this, "empty_corn_spoon", "Corn_Spoon_Empty.png", home::kEmptyCornSpoonParked);
  empty_corn_spoon->setRotation(20);
  // Invisible until the empty spoon dips into the bowl; its box is the dipping spot.
  corn_spoon = sprite(this, "corn_spoon", "Corn_Spoon.png", home::kCornSpoon, false);
  corn_maker->setScale(0);
  // Above the bottle parts, whose z is 0: the powder falling into the bottle.
  spoon_product = sprite(this, "spoon_product", "Spoon_Product.png", home::kSpoonProduct, false, 1);
}

void EatingScene::buildHintsAndButtons() {
  for (size_t i = 0; i < hint_hands.size(); ++i)
    hint_hands[i] = sprite(this, numbered("hint_hands", i).c_str(), "Arrow_use.png", {0, 0}, false);
  // The sponge passes over the hands on its way to the mess.
  cleaning_tool->setLocalZOrder(hint_hands[0]->getLocalZOrder() + 1);
  handpointer(99);
  jug_particles = pouring(this, "jug_particles", "waterjugpar.plist", {187.2f, 690.48f}, 1);
  cornflakes_particles = pouring(this, "cornflakes_particles", "creamboxpar.plist", {258.0f, 540.85f}, 0);
  milk_box_particles = pouring(this, "milk_box_particles", "milkboxpar.plist", {312.0f, 568.79f}, 0);
  home_button = sprite(this, "home_button", "Level_Screen_Button.png", {58, 878});
  next_button = sprite(this, "next_button", "Next_Button.png", {58, 678});
  more_games_button = sprite(this, "more_games_button", "More_Games.png", {58, 778});
}

// --- numbered operations ---------------------------------------------------------------------

void EatingScene::char_animation(int code) {
  for (const BabyAnimation& row : kBabyAnimations) {
    if (row.code != code) continue;
    switch (row.lead) {
      case Lead::SlotsToSetupPose:
        baby->setSlotsToSetupPose();
        break;
      case Lead::StopAllThenSound:
        stopAll();
        play(row.sound, row.loop);
        break;
      case Lead::Sound:
        play(row.sound, row.loop);
        break;
      case Lead::None:
        break;
    }
    if (row.animation) baby->setAnimation(0, row.animation, true);
    return;
  }
}

void EatingScene::Soundcall(int code) {
  switch (code) {
    case 10:
      bowl_in_maker->setTexture("Cornflakes_Bowl_Make.png");
      return;
    case 11:
      // The bowl is ready: the maker closes, the bowl stands on the table and the empty spoon
      // comes in beside it, pickable once it has arrived.
      corn_maker->runAction(sequence(spawn(scaleTo(1, 0), step(this, &EatingScene::Soundcall, 7)),
                                     step(this, &EatingScene::handpointer, 11)));
      cornflakes_bowl->runAction(sequence(show()));
      empty_corn_spoon->runAction(
          sequence(delay(1),
                   spawn(easeBackInOut(moveTo(0.5f, at(home::kEmptyCornSpoonServed))),
                         step(this, &EatingScene::Soundcall, 1)),
                   stateFadeTo(0.1f, state::kPicked)));
      return;
    case 12:
      corn_spoon->setTexture("Corn_Spoon_Empty.png");
      return;
    case 20:
      stopAll();
      return;
    default:
      break;
  }
  for (const SoundRow& row : kSounds)
    if (row.code == code) play(row.file, row.loop);
}

void EatingScene::particle(int code) {
  auto effect = [this](const char* name, const char* file, Vec2 where, float duration) {
    engine::ParticleSystem* p = engine::ParticleSystem::create(file);
    p->setName(name);
    p->setPosition(where);
    p->setScale(DS(1));
    p->setDuration(duration);
    // Stays in the scene once it has stopped emitting.
    addChild(p, 5);
  };
  switch (code) {
    case 2:
      effect("confetti", "paperparticle.plist", at({384, 1024}), 1);
      play("coloring_selected.mp3");
      return;
    case 4:
      stopAll();
      jug_particles->setVisible(false);
      return;
    case 6:
      stopAll();
      cornflakes_particles->setVisible(false);
      return;
    case 8:
      stopAll();
      milk_box_particles->setVisible(false);
      return;
    case 10:
      play("coloring_selected.mp3");
      effect("cream_sparkle", "icecreamchange.plist", cream_drop_zone->getPosition(), 0.5f);
      rendomsound();
      return;
    default:
      return;
  }
}

void EatingScene::handpointer(int code) {
  if (code == kStopAllHints) {
    for (engine::Sprite* hand : hint_hands) {
      hand->stopAllActions();
      hand->setVisible(false);
    }
    return;
  }
  for (const HintRow& row : kHints) {
    if (row.code != code) continue;
    engine::Sprite* hand = hint_hands[row.hand];
    hand->setVisible(true);
    hand->setPosition(at(row.start));
    switch (row.motion) {
      case Motion::Slide:
        hand->runAction(
            repeatForever(sequence(moveTo(1, at(row.end)), hide(), moveTo(0.1f, at(row.back)), show())));
        break;
      case Motion::Bounce:
        hand->runAction(repeatForever(sequence(jumpTo(1, at(row.start), 10, 2))));
        break;
      case Motion::Sweep:
        hand->runAction(repeatForever(sequence(moveTo(2, at(row.end)), moveTo(2, at(row.start)))));
        break;
    }
    return;
  }
}

void EatingScene::rendomsound() { play(kPraise[randomDraw() % std::size(kPraise)]); }

void EatingScene::tastysound() { play(randomDraw() % 2 == 0 ? "yummy.mp3" : "delicious.mp3"); }

void EatingScene::boyHeysound(float) {
  stopAll();
  play("hey.mp3");
  baby->setAnimation(0, "Hey", true);
  scheduleOnce([this](float dt) { boyCrysound(dt); }, "boyCrysound", 5);
}

void EatingScene::boyCrysound(float) {
  baby->setSlotsToSetupPose();
  stopAll();
  play("crying_baby.mp3", true);
  baby->setAnimation(0, "Crying", true);
}

// --- the baby's decision ---------------------------------------------------------------------

int EatingScene::servedFlavour() const {
  for (size_t i = 0; i < flavour_tiles.size(); ++i)
    if (flavour_tiles[i]->getOpacity() == state::kPlaced) return static_cast<int>(i);
  // A cup can be served with no tile at 253: a placed scoop's tile drops back to 255 when
  // another tile is picked and let go. Its scoop is still in the cup, so the cup counts as
  // the first flavour rather than leaving the reaction and the mess undecided.
  return 0;
}

void EatingScene::think(int code) {
  if (code == 2) {
    milk_maker->runAction(sequence(spawn(scaleTo(0.5f, DS(1)), step(this, &EatingScene::Soundcall, 8)),
                                   step(this, &EatingScene::handpointer, 1)));
    return;
  }
  int32_t EatingScene::*served = nullptr;
  switch (code) {
    case 1: served = &EatingScene::apple_served; break;
    case 3: served = &EatingScene::milk_served; break;
    case 4: served = &EatingScene::banana_served; break;
    case 5: served = &EatingScene::ice_cream_served; break;
    case 6: served = &EatingScene::cornflakes_served; break;
    default: return;
  }
  // A reaction drawn at random is always followed by the opposite one.
  const int32_t before = mood;
  bool eat = false;
  if (mood == 2) {
    mood = 0;
  } else if (mood == 1) {
    eat = true;
    mood = 0;
  } else if (randomDraw() & 1) {
    mood = 1;
  } else {
    eat = true;
    mood = 2;
  }
  this->*served = 1;
  serve(code, eat, before);
}

void EatingScene::serve(int code, bool eat, int32_t moodBefore) {
  auto eatingStart = [this] {
    return std::vector<engine::Action*>{
        scaleTo(0.5f, 0),
        spawn(step(this, &EatingScene::char_animation, 9), step(this, &EatingScene::Soundcall, 6))};
  };
  // Carried off to the right with a thud, from wherever it is now.
  auto flyRight = [this](engine::Node* n, float after) {
    const Vec2 p = n->getPosition();
    n->runAction(sequence(delay(after), spawn(easeBackInOut(moveTo(1, {p.x + DX(800), p.y})),
                                              step(this, &EatingScene::Soundcall, 5))));
  };
  switch (code) {
    case 1:  // apple
      if (eat)
        apple->runAction(sequence(join(eatingStart(), eatingTail(this))));
      else
        apple->runAction(sequence(join({scaleTo(0.5f, 0), step(this, &EatingScene::char_animation, 4)},
                                       throwingTail(this, 3))));
      return;
    case 3:  // milk: the baby drinks or throws without the bottle in sight
      milk_bottle->setVisible(false);
      if (eat)
        milk_bottle->runAction(sequence(join(
            {spawn(step(this, &EatingScene::char_animation, 15), step(this, &EatingScene::Soundcall, 22))},
            eatingTail(this))));
      else
        milk_bottle->runAction(
            sequence(join({step(this, &EatingScene::char_animation, 12)}, throwingTail(this, 8))));
      return;
    case 4:  // banana
      if (eat) {
        banana_bite->runAction(sequence(join(eatingStart(), eatingTail(this))));
        flyRight(banana_peel, 0);
        return;
      }
      if (moodBefore == 2)
        banana_bite->runAction(sequence(join({scaleTo(0.5f, 0), step(this, &EatingScene::char_animation, 5)},
                                             throwingTail(this, 8))));
      else
        banana_bite->runAction(
            sequence(join({step(this, &EatingScene::char_animation, 5)}, throwingTail(this, 8))));
      banana_peel->runAction(sequence(delay(0.5f), hide()));
      banana_bite->runAction(sequence(delay(0.5f), hide()));
      return;
    case 5: {  // ice cream
      if (eat) {
        ice_cream->runAction(sequence(join(eatingStart(), eatingTail(this))));
        return;
      }
      const Flavour& f = kFlavours[servedFlavour()];
      ice_cream->runAction(sequence(join({hide(), step(this, &EatingScene::char_animation, f.throwAnimation)},
                                         throwingTail(this, f.afterThrow))));
      return;
    }
    case 6:  // cornflakes
      if (eat) {
        corn_spoon->runAction(sequence(join(
            {delay(0.5f), step(this, &EatingScene::Soundcall, 12),
             spawn(step(this, &EatingScene::char_animation, 9), step(this, &EatingScene::Soundcall, 6))},
            eatingTail(this))));
        flyRight(corn_spoon, 1);
        return;
      }
      corn_spoon->runAction(sequence(
          join({delay(0.5f), step(this, &EatingScene::char_animation, 7)}, throwingTail(this, 8))));
      corn_spoon->runAction(sequence(delay(0.5f), hide()));
      cornflakes_bowl->runAction(sequence(delay(0.5f), hide()));
      return;
    default:
      return;
  }
}

// --- mess and reset --------------------------------------------------------------------------

void EatingScene::cleanig(int code) {
  if (code == 1) {
    for (const ServedRow& row : kServed) {
      if (this->*row.served != 1) continue;
      play("breakglass123.mp3");
      dirt->setTexture(row.mess ? row.mess : kFlavours[servedFlavour()].mess);
      break;
    }
  }
  dirt->setOpacity(255);
  dirt->setVisible(true);
  cleaning_tool->runAction(sequence(
      spawn(easeBackInOut(moveTo(0.5f, at(home::kSpongeRest))), step(this, &EatingScene::Soundcall, 1)),
      step(this, &EatingScene::resetobject, 10), step(this, &EatingScene::handpointer, 14)));
}

void EatingScene::resetobject(int code) {
  if (code == 10) {
    tool_stage = 1;
    return;
  }
  if (code != 1) return;
  scheduleOnce([this](float dt) { boyHeysound(dt); }, "boyHeysound", 5);
  for (engine::Sprite* thumb : {milk_thumb, banana_thumb, apple_thumb, ice_cream_thumb, cornflakes_thumb})
    thumb->setScale(DS(1));
  for (const ServedRow& row : kServed) {
    if (this->*row.served != 1) continue;
    resetFood(row.served);
    dirt->setVisible(false);
    dirt->setOpacity(255);
    cleaning_tool->setScale(DS(0.5f));
    this->*row.served = 0;
    busy = 0;
    scrub_count = 0;
    cleaning_tool->runAction(sequence(step(this, &EatingScene::char_animation, 1),
                                      step(this, &EatingScene::char_animation, 2),
                                      step(this, &EatingScene::particle, 2)));
    return;
  }
}

void EatingScene::resetFood(int32_t EatingScene::*served) {
  if (served == &EatingScene::apple_served) {
    apple->setScale(DS(1));
    apple->setPosition(at(home::kAppleOffStage));
    apple->setOpacity(state::kIdle);
    apple_thumb->setOpacity(state::kIdle);
  } else if (served == &EatingScene::milk_served) {
    for (engine::Sprite* s : {milk_thumb, bottle_cap, water_jug, water_jug_pour, milk_powder, spoon_drop, bottle_front,
                              bottle_back, powder_in_bottle, cap_on_bottle, powder_spoon, full_powder_spoon,
                              milk_bottle})
      s->setOpacity(state::kIdle);
    milk_level->setOpacity(0);
    const std::pair<engine::Sprite*, Vec2> homes[] = {
        {bottle_cap, home::kBottleCap},     {water_jug, home::kWaterJug},
        {water_jug_pour, home::kWaterJugPour}, {milk_powder, home::kMilkPowder},
        {spoon_drop, home::kSpoonDrop},     {bottle_front, home::kBottle},
        {bottle_back, home::kBottle},       {powder_in_bottle, home::kBottle},
        {milk_level, home::kMilkLevel},     {cap_on_bottle, home::kCapOnBottle},
        {powder_spoon, home::kPowderSpoon}, {full_powder_spoon, home::kFullPowderSpoon}};
    for (const auto& [s, p] : homes) s->setPosition(at(p));
    // The shake left the bottle parts displaced.
    bottle_layer->setPosition(0, 0);
    milk_maker->setScale(0);
    for (engine::Sprite* s : {milk_level, powder_in_bottle, cap_on_bottle}) s->setVisible(false);
    for (engine::Sprite* s : {water_jug, powder_spoon, bottle_cap}) s->setVisible(true);
    milk_bottle->setVisible(false);
    milk_bottle->setPosition(at(home::kMilkBottle));
  } else if (served == &EatingScene::banana_served) {
    banana_bite->setScale(DS(1));
    banana_bite->setPosition(at(home::kBananaBite));
    banana_bite->setOpacity(state::kIdle);
    // An eaten bite only shrank to nothing: at full size again it would sit on the table.
    banana_bite->setVisible(false);
    banana_thumb->setOpacity(state::kIdle);
    banana_peel->setOpacity(state::kIdle);
    banana_peel->setVisible(true);
    banana_peel->setPosition(at(home::kPeelOffStage));
  } else if (served == &EatingScene::ice_cream_served) {
    for (engine::Sprite* tile : flavour_tiles) tile->setOpacity(state::kIdle);
    for (engine::Sprite* scoop : cream_scoops) scoop->setVisible(false);
    ice_cream_thumb->setOpacity(state::kIdle);
    ice_cream->setScale(DS(1));
    // Likewise an eaten cup: it would come back full in front of the baby's mouth.
    ice_cream->setVisible(false);
  } else if (served == &EatingScene::cornflakes_served) {
    cornflakes_bowl->setPosition(at(home::kCornflakesBowl));
    cornflakes_bowl->setVisible(false);
    empty_corn_spoon->setVisible(true);
    empty_corn_spoon->setPosition(at(home::kEmptyCornSpoonParked));
    empty_corn_spoon->setRotation(20);
    empty_corn_spoon->setOpacity(state::kIdle);
    corn_spoon->setPosition(at(home::kCornSpoon));
    corn_spoon->setTexture("Corn_Spoon.png");
    corn_spoon->setOpacity(state::kIdle);
    corn_spoon->setVisible(false);
    bowl_in_maker->setTexture("Cornflakes_Bowl_Empty.png");
    cornflakes_box->setOpacity(state::kIdle);
    milk_box->setOpacity(state::kIdle);
    cornflakes_thumb->setOpacity(state::kIdle);
  }
}
