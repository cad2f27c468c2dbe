// Balloon game one: the help card and Go button, the board of pins the balloons grow from, the
// bursting and counting by colour, and the celebration once every colour is counted.
#include "src/games/Game_View_1.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/nodes/frame_animation.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/random.h"
#include "src/ads/vendrix.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"
#include "src/screens/UiButton.h"
#include "src/screens/navigation.h"

using namespace engine::act;

namespace {

using nav::addParticles;
using nav::play;

struct ColourRow {
  const char* burstFrames;  // %d = frame 1..5
  int balloonTagBase;
  int numberTagBase;
  engine::Vec2 labelAt;  // the colour's counter on the scoreboard
};

// Indexed by colour 1..5; row 0 is unused so the colour number is the index.
constexpr ColourRow kColourRows[Game_View_1::kColours + 1] = {
    {"", 0, 0, {0, 0}},
    {"Green_Blast_%d.png", 2000, 7000, {52.0f, 802.0f}},
    {"Red_Blast_%d.png", 1000, 6000, {52.8f, 910.0f}},
    {"Yellow_Blast_%d.png", 3000, 8000, {251.0f, 910.0f}},
    {"Aqua_Blast_%d.png", 4000, 9000, {162.0f, 857.0f}},
    {"Pink_Blast_%d.png", 5000, 10000, {279.0f, 807.0f}},
};

constexpr float kColumnX[] = {66.0f, 193.2f, 321.6f, 446.4f, 573.6f, 700.8f};
constexpr float kRowY[] = {636.39f, 480.45f, 320.9f, 164.96f, 23.44f};
constexpr int kBurstFrames = 5;

// The touch tests the colours in this order and the score check in the other; both orders decide
// which of two overlapping balloons bursts and which finished colour is counted first.
constexpr int kTouchOrder[] = {2, 1, 3, 4, 5};
constexpr int kScoreOrder[] = {1, 5, 4, 3, 2};

constexpr const char* kPraise[] = {"amazing.mp3",   "awesome.mp3",   "perfect.mp3",
                                   "fantastic.mp3", "great.mp3",     "perfect.mp3",
                                   "welldone.mp3",  "wonderful.mp3", "you_are_very_telented.mp3",
                                   "you_have_got_skills.mp3", "excellent.mp3"};

constexpr const char* kPreloads[] = {"particals sound 2_FINAL.mp3", "baloon_pop.mp3", "scale_up.mp3",
                                     "change_background_button.mp3", "celebrate.mp3"};
constexpr int kSpokenNumbers = 31;  // "bollon_blast_0.mp3" .. "bollon_blast_30.mp3"

constexpr const char* kFont = "fonts/Big_Bottom_Typeface_Normal.ttf";
// Where burst balloons are parked: outside every touch.
constexpr engine::Vec2 kParked = {2000, 20000};

// Board slot 1..30 in row-major order, top row first.
engine::Vec2 slotPosition(int slot) {
  const int i = slot - 1;
  return {DX(kColumnX[i % 6]), DY(kRowY[i / 6])};
}

std::string format(const char* pattern, int n) {
  char buf[96];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

std::string indexedName(const char* field, int a, int b) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%s_%d_%d", field, a, b);
  return buf;
}

}  // namespace

engine::Scene* Game_View_1::createScene() { return createScreenScene<Game_View_1>(); }

bool Game_View_1::init() {
  if (!beginScreen()) return false;
  // Above the help card (11), below the icon frame (13).
  if (overlay_) overlay_->setGlobalZOrder(12);
  if (engine::AudioEngine* a = nav::audio()) {
    for (const char* file : kPreloads) a->preloadEffect(file);
    for (int n = 0; n < kSpokenNumbers; ++n) a->preloadEffect(format("bollon_blast_%d.mp3", n));
  }
  // Tells the exit popup that Yes leads back to the mini-game hub.
  Sub_Level_Var = 1;

  background = nav::addSprite(this, "background", "Game_1_Bg.png", {384, 512});
  more_games_button = nav::addSprite(this, "more_games_button", "More_Games.png", {498.2f, 930.15f});
  more_games_button->setPosition(DX(498.2f), DY(930.15f) - 100);
  more_games_button->runAction(repeatForever(sequence(scaleTo(0.5f, DS(1)), scaleTo(0.5f, DS(0.9f)))));
  home_button = nav::addSprite(this, "home_button", "Level_Screen_Button.png", {498.8f, 930.15f});
  home_button->runAction(repeatForever(sequence(scaleTo(0.5f, DS(0.9f)), scaleTo(0.5f, DS(1)))));

  for (int c = 1; c <= kColours; ++c) {
    engine::Label* label = engine::Label::createWithTTF("0", kFont, 25);
    label->setName(format("count_labels_%d", c));
    label->setPosition(DX(kColourRows[c].labelAt.x), DY(kColourRows[c].labelAt.y));
    label->setScale(DS(1));
    label->setColor({252, 200, 200});
    addChild(label, 0);
    count_labels[c] = label;
  }
  for (int s = 1; s <= kSlots; ++s) {
    engine::Sprite* pin = engine::Sprite::create("Screw.png");
    pin->setName(format("pins_%d", s));
    pin->setPosition(slotPosition(s));
    pin->setScale(DS(1));
    pin->setAnchorPoint({0.4f, 0.1f});
    // Drawn over the balloons that grow from it.
    pin->setGlobalZOrder(10);
    addChild(pin, 0);
    pins[s] = pin;
  }

  help_screen = nav::addSprite(this, "help_screen", "Help_Screen_Game_1.png", {384, 512});
  help_screen->setScale(0);
  help_screen->setGlobalZOrder(11);
  help_screen->runAction(sequence(delay(0.1f), easeBackOut(scaleTo(1, DS(1)))));
  go_button = nav::addSprite(this, "go_button", "done_Go_Button.png", {380.0f, 371.0f});
  go_button->setScale(0);
  go_button->setGlobalZOrder(11);
  go_button->runAction(sequence(delay(1.1f), easeBackOut(scaleTo(1, DS(1)))));
  go_button->runAction(repeatForever(sequence(rotateTo(1, 20), rotateTo(1, -20))));

  play("scale_up.mp3");
  schedule([this](float dt) { win_game(dt); }, "win_game");
  finishScreen();
  setTag(kLayerTag);
  return true;
}

bool Game_View_1::onTouchBegan(engine::Touch* touch) {
  touch_point = touchLocation(touch);
  if (nav::inside(home_button, touch_point)) {
    nav::playClick();
    openExitPopup();
  }
  if (nav::inside(more_games_button, touch_point)) {
    nav::playClick();
    Vendrix::showMoreApps();
  }
  if (nav::inside(go_button, touch_point) && go_button->getOpacity() == 255) {
    pressGo();
    return true;
  }
  for (int c : kTouchOrder) {
    for (int t = balloon_tag[c]; t > kColourRows[c].balloonTagBase; --t) {
      auto* balloon = dynamic_cast<engine::Sprite*>(getChildByTag(t));
      if (!balloon || balloon->getOpacity() != 255 || !nav::inside(balloon, touch_point)) continue;
      burst(balloon, c);
      return true;
    }
  }
  return true;
}

void Game_View_1::onTouchMoved(engine::Touch* touch) { touch_point = touchLocation(touch); }

void Game_View_1::onTouchEnded(engine::Touch* touch) { touch_point = touchLocation(touch); }

void Game_View_1::addGoParticle() {
  const engine::Vec2 at = go_button->getPosition() + engine::Vec2{0, 10};
  go_particle = addParticles(this, "go_particle", "cleanParticles.plist", at, 1.1f, 0.9f, 50);
}

void Game_View_1::pressGo() {
  play("particals sound 2_FINAL.mp3");
  addGoParticle();
  // 254 keeps a second tap out while it spins; the fade then takes it to 0, which sound_pop waits for.
  go_button->setOpacity(254);
  go_button->runAction(sequence(rotateBy(0.5f, 360), fadeOut(0.5f), call([this] { sound_pop(0); })));
}

void Game_View_1::sound_pop(float) {
  if (go_button->getOpacity() != 0) return;
  play("scale_up.mp3");
  // 1 so that a later call finds the help stage already over.
  go_button->setOpacity(1);
  addGoParticle();
  help_screen->runAction(sequence(scaleTo(0.9f, 0), call([this] { start_method(0); })));
}

void Game_View_1::start_method(float) {
  play("change_background_button.mp3");
  for (int c = 1; c <= kColours; ++c) {
    balloon_tag[c] = kColourRows[c].balloonTagBase;
    number_tag[c] = kColourRows[c].numberTagBase;
  }
  schedule([this](float dt) { get_random_images(dt); }, "get_random_images", 0.1f);
}

void Game_View_1::get_random_images(float) {
  engine::Random* r = nav::random();
  colour_index = r ? r->uniformInt(1, kColours) : 1;
  if (++draw_count[colour_index] > kMaxPerColour) return;
  final_got_position(0);
}

void Game_View_1::final_got_position(float) {
  if (slot_count >= kSlots) return;
  const int c = colour_index;
  engine::Sprite* balloon = engine::Sprite::create(format("Green_Balloon%d.png", c));
  balloon_of_colour[c] = balloon;
  balloon->setScale(DS(1));
  balloon->setScaleY(0);
  balloon->setAnchorPoint({0.4f, 0.1f});
  balloon->setOpacity(255);
  addChild(balloon);
  balloon->runAction(sequence(scaleTo(0.2f, DS(1))));
  balloon->runAction(repeatForever(sequence(rotateTo(0.5f, 5), rotateTo(0.5f, -5))));
  balloon->setTag(++balloon_tag[c]);
  balloon->setName(indexedName("balloon", c, balloon_tag[c] - kColourRows[c].balloonTagBase));
  ++placed_count[c];
  balloon->setPosition(slotPosition(++slot_count));
  if (slot_count == kSlots) unschedule("get_random_images");
}

void Game_View_1::burst(engine::Sprite* balloon, int c) {
  play("baloon_pop.mp3");
  balloon->stopAllActions();
  // 254: burst, and no longer a target for the touch rule.
  balloon->setOpacity(254);
  ++number_tag[c];
  voice_number = ++popped_count[c];

  number_sprite = engine::Sprite::create(format("Label_%d.png", voice_number));
  number_sprite->setName(indexedName("number_sprite", c, voice_number));
  number_sprite->setPosition(balloon->getPosition() + engine::Vec2{0, 40});
  number_sprite->setScale(DS(1));
  addChild(number_sprite);
  number_sprite->setTag(number_tag[c]);

  ++burst_total;
  number_sound(0);
  schedule([this](float dt) { count_score(dt); }, "count_score", 0.1f);

  std::vector<std::string> frames;
  for (int f = 1; f <= kBurstFrames; ++f) frames.push_back(format(kColourRows[c].burstFrames, f));
  engine::Action* last = c <= 4 ? call([this] { count_score(0); }) : hide();
  balloon->runAction(sequence(frameAnimation(frames, 0.08f), moveTo(0.01f, {DX(kParked.x), DY(kParked.y)}), last));
}

void Game_View_1::number_sound(float) {
  play(format("bollon_blast_%d.mp3", voice_number));
  if (burst_total > 0 && burst_total % 2 == 0)
    scheduleOnce([this](float dt) { appreciate_sound(dt); }, "appreciate_sound", 0.3f);
}

void Game_View_1::appreciate_sound(float) {
  engine::Random* r = nav::random();
  play(kPraise[(r ? r->next32() : 0) % std::size(kPraise)]);
}

void Game_View_1::count_score(float) {
  // Until the board is full a colour may still have balloons to come: counting it earlier would
  // show a total short of what the child later bursts.
  if (slot_count < kSlots) return;
  for (int c : kScoreOrder) {
    if (popped_count[c] != placed_count[c]) continue;
    count_labels[c]->setString(std::to_string(popped_count[c]));
    // The latch: popped_count can never reach this again.
    ++placed_count[c];
    score_particle = addParticles(this, "score_particle", "day.plist", count_labels[c]->getPosition(), 1, 1, 20);
    for (int t = number_tag[c]; t > kColourRows[c].numberTagBase; --t)
      if (engine::Node* n = getChildByTag(t)) n->setScale(0);
    colour_done[c] = 1;
    return;
  }
}

void Game_View_1::win_game(float) {
  for (int c = 1; c <= kColours; ++c)
    if (colour_done[c] != 1) return;
  colour_done[1] = 2;
  unscheduleAllCallbacks();
  stopAllActions();
  play("celebrate.mp3");
  score_particle = addParticles(this, "score_particle", "paperparticle.plist", {DX(384), DY(1024)}, 1, -1, 20);
}
