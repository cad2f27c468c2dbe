// The second house decoration stage: building the garden, the roof and stand drags, the panel
// of choices that Panel_come moves on kind by kind, the baby's visit and the road out.
#include "src/activities/Decoration_View_2.h"

#include <cstdio>
#include <string>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/input/events.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/services.h"
#include "engine/services/texture_cache.h"
#include "src/activities/decoration_common.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"
#include "src/screens/navigation.h"

using namespace engine::act;
using decoration::at;
using decoration::play;
using engine::Vec2;

// One kind of choice: its tiles on the panel, the layer of the picture it changes and the
// sparkles that mark a choice.
struct Decoration_View_2::KindRow {
  std::array<engine::Sprite*, 6> Decoration_View_2::*tiles;
  engine::Sprite* Decoration_View_2::*layer;
  const char* image;     // the layer's picture for slot i, "%d" formatted with i
  const char* particle;  // likewise, or one file for every slot
  bool particleAtLayer;  // at colour_layer's position, else at kGarlandSparkles
};

namespace {

std::string format(const char* pattern, int i) {
  char buf[64];
  std::snprintf(buf, sizeof buf, pattern, i);
  return buf;
}

// Stand n goes to stand_places[n]: the first to the right of the house, the second to the left.
constexpr Vec2 kStandPlaces[] = {{0, 0}, {656, 220}, {137, 220}};
constexpr Vec2 kParked{2000, 876};
constexpr Vec2 kRoofWaiting{1150, 325};
constexpr Vec2 kRoofArrives{384, 325};
constexpr Vec2 kStandArrives{660, 80};
constexpr float kRoofRadius = 20;
constexpr float kStandRadius = 10;

// The five slots of the panel; every kind's tiles wait below the bottom edge until offered.
constexpr float kSlotX[] = {0, 121, 252, 385, 516, 648};
constexpr float kTileDownY = -50;
constexpr float kTileUpY = 50;
constexpr Vec2 kPanelDown{384, -62};
constexpr Vec2 kPanelUp{384, 62};
constexpr Vec2 kSelectWaiting{900, 101};
constexpr Vec2 kSelectShown{692, 101};
constexpr Vec2 kGarlandSparkles{375, 655};

constexpr Vec2 kArrowAway{20000, 2000};
constexpr Vec2 kArrowGone{200000, 200000};

// Drag states kept in the opacity of the roof and the stands.
constexpr uint8_t kReady = 255;
constexpr uint8_t kHeld = 254;
constexpr uint8_t kRoofLaid = 253;
constexpr uint8_t kStandPlaced = 0;

}  // namespace

// In the order a touch tests them.
static const Decoration_View_2::KindRow* kinds();

engine::Scene* Decoration_View_2::createScene() { return createScreenScene<Decoration_View_2>(); }

Decoration_View_2* Decoration_View_2::create() { return createScreenLayer<Decoration_View_2>(); }

bool Decoration_View_2::init() {
  House_Making = 2;
  if (!beginScreen()) return false;
  decoration::preloadAll();
  level_count = 3;
  nav::storeFlag(Level_[3], "level3");

  buildObjects();

  hint_from = at({384, 420});
  hint_to = at({384, 370});
  hint_step_time = 0.3f;
  scheduleNamed(&Decoration_View_2::Pointer_movement, "Pointer_movement", 1.5f);
  scheduleNamed(&Decoration_View_2::Panel_come, "Panel_come", 1.0f);

  finishScreen();
  return true;
}

void Decoration_View_2::buildObjects() {
  using decoration::addSprite;
  next_button = addSprite(this, "next_button", "Next_Button.png", decoration::kNextWaiting, 10);
  background = addSprite(this, "background", "Room_Decoration_Bg.png", {384, 512});
  for (int n = 1; n <= 2; ++n) {
    stand_places[n] = addSprite(this, format("stand_places_%d", n).c_str(), format("Stand_Use_%d.png", n).c_str(),
                                kStandPlaces[n]);
    stand_places[n]->setVisible(false);
  }
  house = addSprite(this, "house", "Defult_House.png", {384, 339});
  roof_shadow = addSprite(this, "roof_shadow", "House_Upper_Part_Shadow.png", {383, 758});
  roof = addSprite(this, "roof", "House_Upper_Part.png", kRoofWaiting);
  for (int n = 1; n <= 2; ++n)
    stands[n] = addSprite(this, format("stands_%d", n).c_str(), format("Stand_%d.png", n).c_str(), kParked);
  colour_layer = addSprite(this, "colour_layer", "Color_Use_1.png", {384, 504});
  pattern_layer = addSprite(this, "pattern_layer", "Pattern_Use_5.png", {384, 504});
  sticker_layer = addSprite(this, "sticker_layer", "Sticker_Use_1.png", {374, 368});
  garland_layer = addSprite(this, "garland_layer", "Bandanwar_Use_5.png", {386, 765});
  for (engine::Sprite* layer : {colour_layer, pattern_layer, sticker_layer, garland_layer}) layer->setVisible(false);
  bottom_panel = addSprite(this, "bottom_panel", "Down_Panal.png", kPanelDown);

  struct TileRow {
    std::array<engine::Sprite*, 6> Decoration_View_2::*tiles;
    const char* name;
    const char* file;
  };
  // The order the tiles are added in; each slot's four tiles lie on one point.
  constexpr TileRow kTiles[] = {{&Decoration_View_2::colour_tiles, "colour_tiles_%d", "Panal_Use_Color_%d.png"},
                                {&Decoration_View_2::pattern_tiles, "pattern_tiles_%d", "Panal_Use_Pattern_%d.png"},
                                {&Decoration_View_2::sticker_tiles, "sticker_tiles_%d", "Panal_Use_Sticker_%d.png"},
                                {&Decoration_View_2::garland_tiles, "garland_tiles_%d", "Panal_Use_Bandanwar_%d.png"}};
  for (int i = 1; i <= 5; ++i)
    for (const TileRow& row : kTiles)
      (this->*row.tiles)[i] =
          addSprite(this, format(row.name, i).c_str(), format(row.file, i).c_str(), {kSlotX[i], kTileDownY});

  select_icon = addSprite(this, "select_icon", "Select_Icon.png", kSelectWaiting);
  select_icon->setScale(DX(0.5f), DY(0.5f));

  title_character = engine::SkeletonNode::create("Main_Screen.json", "Main_Screen.atlas", 1);
  title_character->setName("title_character");
  title_character->setPosition(at({392, 60}));
  title_character->setSkin("default");
  title_character->addAnimation(0, "Normal", true);
  title_character->setVisible(false);
  title_character->setScale(0.7f);
  addChild(title_character, 0);

  baby = engine::SkeletonNode::create("Baby.json", "Baby.atlas", 1);
  baby->setName("baby");
  baby->setPosition(at({-200, 18}));
  baby->setSkin("default");
  baby->addAnimation(0, "Walk", false);
  baby->setTimeScale(0.2f);
  addChild(baby, 0);

  home_button = addSprite(this, "home_button", "Level_Screen_Button.png", {-53, decoration::kHomeButton.y});
  home_button->runAction(sequence(delay(0.2f), easeBackOut(moveTo(0.3f, at(decoration::kHomeButton)))));
  more_games_button = addSprite(this, "more_games_button", "More_Games.png", {-53, decoration::kMoreGamesButton.y});
  more_games_button->runAction(sequence(delay(0.5f), easeBackOut(moveTo(0.3f, at(decoration::kMoreGamesButton)))));
  hint_arrow = addSprite(this, "hint_arrow", "Arrow.png", {2000, 2000});
}

void Decoration_View_2::scheduleNamed(void (Decoration_View_2::*method)(float), const char* key, float delay) {
  scheduleOnce([this, method](float dt) { (this->*method)(dt); }, key, delay);
}

void Decoration_View_2::Pointer_movement(float) { decoration::bob(hint_arrow, hint_from, hint_to, hint_step_time); }

void Decoration_View_2::Sound(float) { decoration::playPraise(); }

void Decoration_View_2::Panel_sound(float) { play("item_back_to_place_2.mp3"); }

void Decoration_View_2::hideArrow() {
  hint_arrow->stopAllActions();
  hint_arrow->setPosition(at(kArrowAway));
}

// --- the sequence ----------------------------------------------------------------------------

void Decoration_View_2::tilesUp(std::array<engine::Sprite*, 6> Decoration_View_2::*tiles, float firstDelay) {
  for (int i = 1; i <= 5; ++i)
    (this->*tiles)[i]->runAction(
        sequence(delay(firstDelay + 0.2f * i), easeBackOut(moveTo(0.5f, at({kSlotX[i], kTileUpY})))));
}

void Decoration_View_2::tilesDown(std::array<engine::Sprite*, 6> Decoration_View_2::*tiles) {
  for (int i = 5; i >= 1; --i) {
    engine::Sprite* tile = (this->*tiles)[i];
    // A tile may still be rising when its kind is done (the select icon came after the first
    // choice): stopped here, it goes all the way down instead of stopping short in the window.
    tile->stopAllActions();
    tile->runAction(easeBackOut(moveTo(0.5f, at({kSlotX[i], kTileDownY}))));
  }
}

void Decoration_View_2::nextKind(std::array<engine::Sprite*, 6> Decoration_View_2::*down,
                                 std::array<engine::Sprite*, 6> Decoration_View_2::*up) {
  bottom_panel->runAction(sequence(easeBackOut(moveTo(0.5f, at(kPanelDown))), easeBackOut(moveTo(0.5f, at(kPanelUp)))));
  schedule([this](float dt) { Panel_sound(dt); }, "Panel_sound", 0.21f, 4, 1.0f);
  tilesDown(down);
  tilesUp(up, 1.0f);
}

void Decoration_View_2::Panel_come(float) {
  ++panel_step;
  switch (panel_step) {
    case 1:
      play("Panel_tool_come.mp3");
      roof->runAction(easeBackOut(moveTo(0.5f, at(kRoofArrives))));
      return;
    case 2:
    case 3:
      play("Panel_tool_come.mp3");
      stands[panel_step - 1]->runAction(easeBackOut(moveTo(0.5f, at(kStandArrives))));
      return;
    case 4:
      bottom_panel->runAction(easeBackOut(moveTo(0.5f, at(kPanelUp))));
      schedule([this](float dt) { Panel_sound(dt); }, "Panel_sound", 0.21f, 4, 1.0f);
      tilesUp(&Decoration_View_2::colour_tiles, 0.5f);
      return;
    case 5:
      nextKind(&Decoration_View_2::colour_tiles, &Decoration_View_2::pattern_tiles);
      return;
    case 6:
      nextKind(&Decoration_View_2::pattern_tiles, &Decoration_View_2::garland_tiles);
      return;
    case 7:
      nextKind(&Decoration_View_2::garland_tiles, &Decoration_View_2::sticker_tiles);
      return;
    case 8:
      tilesDown(&Decoration_View_2::sticker_tiles);
      bottom_panel->runAction(easeBackOut(moveTo(0.5f, at(kPanelDown))));
      select_icon->stopAllActions();
      select_icon->runAction(easeBackOut(moveTo(0.5f, {DX(kSelectWaiting.x), select_icon->getPositionY()})));
      scheduleNamed(&Decoration_View_2::Character_Come, "Character_Come", 1.6f);
      return;
    default:
      return;
  }
}

void Decoration_View_2::pauseListeners(float resumeAfter) {
  engine::Director::get()->eventDispatcher().pauseEventListenersForTarget(this);
  scheduleNamed(&Decoration_View_2::Touch_true, "Touch_true", resumeAfter);
}

void Decoration_View_2::Touch_true(float) {
  engine::Director::get()->eventDispatcher().resumeEventListenersForTarget(this);
}

void Decoration_View_2::Character_Come(float) {
  play("laughs-50.mp3");
  baby->addAnimation(0, "Walk", true);
  baby->runAction(sequence(moveTo(3.0f, at({384, 24}))));
  scheduleNamed(&Decoration_View_2::Change_animation, "Change_animation", 3.0f);
  // The baby is not to be tapped before it stands.
  pauseListeners(3.0f);
}

void Decoration_View_2::Change_animation(float) {
  baby->addAnimation(0, "Stand", true);
  hint_step_time = 0.3f;
  hint_arrow->stopAllActions();
  hint_from = at({390, 120});
  hint_to = at({390, 90});
  scheduleNamed(&Decoration_View_2::Pointer_movement, "Pointer_movement", 0.1f);
}

// --- touch began -----------------------------------------------------------------------------

static const Decoration_View_2::KindRow* kinds() {
  static const Decoration_View_2::KindRow rows[] = {
      {&Decoration_View_2::colour_tiles, &Decoration_View_2::colour_layer, "Color_Use_%d.png",
       "trainEndParticles.plist", true},
      {&Decoration_View_2::pattern_tiles, &Decoration_View_2::pattern_layer, "Pattern_Use_%d.png",
       "trainEndParticles.plist", true},
      {&Decoration_View_2::garland_tiles, &Decoration_View_2::garland_layer, "Bandanwar_Use_%d.png",
       "Particle_%d.plist", false},
      {&Decoration_View_2::sticker_tiles, &Decoration_View_2::sticker_layer, "Sticker_Use_%d.png",
       "trainEndParticles.plist", true},
  };
  return rows;
}

bool Decoration_View_2::onTouchBegan(engine::Touch* touch) {
  const Vec2 p = touchLocation(touch);
  if (nav::inside(home_button, p)) decoration::openPopupFromHome(this);
  if (nav::inside(more_games_button, p)) decoration::openMoreGames();
  if (nav::inside(next_button, p)) {
    decoration::pauseAllEffects();
    play("button.mp3");
    next_button->setPosition(at(decoration::kNextGone));
    ++NextVar;
    level_count = 3;
    nav::openScreen("Loading_AD");
    return true;
  }
  if (nav::inside(baby, p)) celebrate();
  if (nav::inside(select_icon, p)) tapSelectIcon();
  if (nav::inside(roof, p) && roof->getOpacity() == kReady) {
    home_position = roof->getPosition();
    hint_step_time = 1.0f;
    hint_arrow->stopAllActions();
    hint_to = at({410, 800});
    scheduleNamed(&Decoration_View_2::Pointer_movement, "Pointer_movement", 0.1f);
    pickUp(roof);
  }
  for (int n = 1; n <= 2; ++n)
    if (nav::inside(stands[n], p) && stands[n]->getOpacity() >= kHeld) {
      home_position = stands[n]->getPosition();
      pickUp(stands[n]);
    }
  const KindRow* rows = kinds();
  for (int i = 1; i <= 5; ++i)
    for (int k = 0; k < 4; ++k) {
      engine::Sprite* tile = (this->*rows[k].tiles)[i];
      if (tile->isVisible() && nav::inside(tile, p)) choose(rows[k], i);
    }
  return true;
}

void Decoration_View_2::pickUp(engine::Sprite* item) {
  play("button.mp3");
  // One still flying back from a missed drop would go on moving under the finger.
  item->stopAllActions();
  item->setOpacity(kHeld);
}

void Decoration_View_2::celebrate() {
  hint_arrow->stopAllActions();
  hint_arrow->setPosition(at(kArrowGone));
  baby->setPosition(at(kArrowGone));
  title_character->setVisible(true);
  next_button->runAction(sequence(delay(0.2f), moveTo(0.5f, at(decoration::kNextShown))));
  play("laughs-50.mp3");
  play("win.mp3");
  engine::ParticleSystem* confetti = engine::ParticleSystem::create("paperparticle.plist");
  confetti->setName("confetti");
  confetti->setScale(1);
  addChild(confetti);
  confetti->setPosition(at({384, 1024}));
}

void Decoration_View_2::tapSelectIcon() {
  play("button.mp3");
  scheduleNamed(&Decoration_View_2::Panel_come, "Panel_come", 0.2f);
  select_icon->stopAllActions();
  select_icon->runAction(easeBackOut(moveTo(0.5f, at(kSelectWaiting))));
  pauseListeners(2.0f);
}

void Decoration_View_2::choose(const KindRow& kind, int slot) {
  play("button.mp3");
  engine::Sprite* layer = this->*kind.layer;
  layer->setVisible(true);
  const engine::Rect rect = layer->getTextureRect();
  layer->setTexture(engine::Director::get()->services().textures->addImage(format(kind.image, slot)));
  layer->setTextureRect(rect);
  play("particle.mp3");
  const Vec2 where = kind.particleAtLayer ? colour_layer->getPosition() : at(kGarlandSparkles);
  decoration::addParticles(this, format(kind.particle, slot).c_str(), where);
  // Several quick choices must not add up their moves and carry the icon out of reach.
  select_icon->stopAllActions();
  select_icon->runAction(easeBackOut(moveTo(0.5f, at(kSelectShown))));
  scheduleNamed(&Decoration_View_2::Sound, "Sound", 0.1f);
}

// --- touch moved and ended -------------------------------------------------------------------

void Decoration_View_2::onTouchMoved(engine::Touch* touch) {
  const Vec2 p = touchLocation(touch);
  for (engine::Sprite* item : {roof, stands[1], stands[2]})
    if (item->getOpacity() == kHeld) item->setPosition(p);
}

void Decoration_View_2::onTouchEnded(engine::Touch*) {
  if (roof->getOpacity() == kHeld) dropRoof();
  for (int n = 1; n <= 2; ++n)
    if (stands[n]->getOpacity() == kHeld) dropStand(n);
}

namespace {
void sendHome(engine::Sprite* item, Vec2 home) {
  item->setOpacity(kReady);
  play("close.mp3");
  item->runAction(easeBackInOut(moveTo(0.5f, home)));
}
}  // namespace

void Decoration_View_2::onTouchCancelled(engine::Touch*) {
  if (roof->getOpacity() == kHeld) sendHome(roof, home_position);
  for (int n = 1; n <= 2; ++n)
    if (stands[n]->getOpacity() == kHeld) sendHome(stands[n], home_position);
}

void Decoration_View_2::dropRoof() {
  if (!decoration::reachesCircle(roof->getBoundingBox(), roof_shadow->getPosition(), DS(kRoofRadius))) {
    sendHome(roof, home_position);
    return;
  }
  hideArrow();
  hint_from = at({670, 40});
  hint_to = at({705, 243});
  scheduleNamed(&Decoration_View_2::Pointer_movement, "Pointer_movement", 1.0f);
  roof->setOpacity(kRoofLaid);
  roof->runAction(sequence(jumpBy(0.3f, {0, 0}, 20, 1), moveTo(0.3f, roof_shadow->getPosition())));
  scheduleNamed(&Decoration_View_2::Panel_come, "Panel_come", 1.0f);
  scheduleNamed(&Decoration_View_2::Sound, "Sound", 0.1f);
  play("particle.mp3");
  decoration::addParticles(this, "trainEndParticles.plist", roof_shadow->getPosition());
}

void Decoration_View_2::dropStand(int n) {
  engine::Sprite* stand = stands[n];
  engine::Sprite* place = stand_places[n];
  if (!decoration::reachesCircle(stand->getBoundingBox(), place->getPosition(), DS(kStandRadius))) {
    sendHome(stand, home_position);
    return;
  }
  // The stand vanishes and its picture in place shows instead.
  place->setVisible(true);
  stand->setOpacity(kStandPlaced);
  hideArrow();
  if (n == 1) {
    hint_from = at({670, 40});
    hint_to = at({80, 200});
    scheduleNamed(&Decoration_View_2::Pointer_movement, "Pointer_movement", 1.0f);
  }
  scheduleNamed(&Decoration_View_2::Sound, "Sound", 0.1f);
  play("particle.mp3");
  decoration::addParticles(this, "trainEndParticles.plist", place->getPosition());
  place->runAction(sequence(jumpBy(0.3f, {0, 0}, 20, 1), moveTo(0.3f, place->getPosition())));
  scheduleNamed(&Decoration_View_2::Panel_come, "Panel_come", n == 1 ? 1.0f : 0.6f);
}
