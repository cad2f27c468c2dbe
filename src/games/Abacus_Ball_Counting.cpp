// The abacus counting game: its objects in the two row layouts, the panel balls' intro, the
// drag of a ball onto its rod, the count after each drop and the celebration.
#include "src/games/Abacus_Ball_Counting.h"

#include <cstdio>
#include <string>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/random.h"
#include "src/ads/vendrix.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"
#include "src/screens/navigation.h"

using namespace engine::act;
using engine::Vec2;

namespace {

constexpr int kColours = Abacus_Ball_Counting::kColours;

struct Colour {
  const char* ball;  // the image of the balls on its rod
  Vec2 home;         // the panel ball's place on the panel
};

// By colour, from 1; colour i fills its rod with 11 - i balls.
constexpr Colour kColourTable[kColours + 1] = {
    {nullptr, {}},
    {"Orange_Ball.png", {82.0f, 64.0f}},
    {"Red_Ball.png", {148.0f, 64.0f}},
    {"Yellow_Ball.png", {215.0f, 64.0f}},
    {"Purple_Ball.png", {282.0f, 64.0f}},
    {"Sky_Ball.png", {349.0f, 64.0f}},
    {"Lime_Ball.png", {416.0f, 64.0f}},
    {"Pink_Ball.png", {483.0f, 64.0f}},
    {"Green_Ball.png", {550.0f, 64.0f}},
    {"Blue_Ball.png", {617.0f, 64.0f}},
    {"Teal_Ball.png", {686.0f, 64.0f}},
};

// Where one colour's row stands in one layout.
struct Row {
  float ballY;
  Vec2 rod, label, tick;
};

// [layout - 1][colour]. Layout 2 mirrors layout 1: the ten-ball rod goes to the bottom.
constexpr Row kRows[2][kColours + 1] = {
    {
        {},
        {760, {382, 759}, {734, 768}, {741, 749}},
        {693, {384, 693}, {734, 702}, {737, 683}},
        {623, {389, 622}, {734, 633}, {737, 616}},
        {554, {383, 552}, {735, 565}, {737, 548}},
        {488, {388, 487}, {734, 495}, {738, 477}},
        {419, {390, 418}, {733, 427}, {737, 407}},
        {350, {389, 349}, {733, 358}, {739, 338}},
        {283, {386, 282}, {733, 290}, {738, 269}},
        {214, {389, 211}, {731, 222}, {739, 201}},
        {145, {387, 146}, {732, 152}, {736, 134}},
    },
    {
        {},
        {145, {387, 146}, {732, 152}, {736, 134}},
        {214, {389, 211}, {731, 222}, {739, 201}},
        {283, {386, 282}, {733, 290}, {738, 269}},
        {350, {389, 349}, {733, 358}, {739, 338}},
        {419, {390, 418}, {733, 427}, {737, 407}},
        {488, {388, 487}, {734, 495}, {738, 477}},
        {554, {383, 552}, {735, 565}, {737, 548}},
        {623, {389, 622}, {734, 633}, {737, 616}},
        {693, {384, 693}, {734, 702}, {737, 683}},
        {760, {382, 759}, {734, 768}, {741, 749}},
    },
};

// x of ball place k on any rod, from the left.
constexpr float kPlaceX[Abacus_Ball_Counting::kBallsPerRow + 1] = {0, 99, 161, 224, 287, 350, 413, 476, 539, 602, 667};

constexpr float placeX(int colour, int k) {
  // The first ball of the longest and the shortest rod sits one unit further left.
  return k == 1 && (colour == 1 || colour == kColours) ? 98 : kPlaceX[k];
}

// Praise after every third drop, drawn with arc4random() & 7.
constexpr const char* kPraise[8] = {"amazing.mp3", "awesome.mp3", "fantastic.mp3", "great.mp3",
                                    "perfect.mp3", "welldone.mp3", "you are very telented.mp3", "wonderful.mp3"};

// Loaded when the game is built, before the number voices "1.mp3" ... "24.mp3".
constexpr const char* kPreloads[] = {"woosh.mp3",     "win.mp3",        "amazing.mp3",
                                     "awesome.mp3",   "fantastic.mp3",  "great.mp3",
                                     "perfect.mp3",   "well done.mp3",  "you are very telented.mp3",
                                     "wonderful.mp3", "Change_Sound.mp3", "button_touch.mp3",
                                     "return_tool.mp3"};
constexpr int kNumberVoices = 24;

constexpr Vec2 kParked{2000, 2000};
constexpr Vec2 kHandStart{312, 71};
constexpr Vec2 kHandTarget{295, 491};
constexpr float kHandTilt = 120;
// Panel balls wait this far below the window before they rise.
constexpr float kBelowWindow = -200;
constexpr float kRiseStagger = 0.3f;
// The last ball is home after 0.3 × 9 + 1 s: hints and touches start then.
constexpr float kIntroEnd = 3.7f;
constexpr uint8_t kGhost = 150;
constexpr uint8_t kPickable = 255;
constexpr float kLockAfterSuccess = 0.5f;
constexpr float kLockAfterMiss = 0.3f;
constexpr float kWinDelay = 0.7f;

Vec2 at(Vec2 design) { return {DX(design.x), DY(design.y)}; }

unsigned play(const char* file) {
  engine::AudioEngine* a = nav::audio();
  return a ? a->playEffect(file) : 0;
}

engine::Sprite* sprite(engine::Node* parent, const std::string& name, const char* file, Vec2 design, float scale) {
  engine::Sprite* s = engine::Sprite::create(file);
  s->setName(name);
  s->setPosition(at(design));
  s->setScale(DS(scale));
  parent->addChild(s, 0);
  return s;
}

std::string indexed(const char* field, int i) { return std::string(field) + "_" + std::to_string(i); }

}  // namespace

engine::Scene* Abacus_Ball_Counting::createScene() { return createScreenScene<Abacus_Ball_Counting>(); }

bool Abacus_Ball_Counting::init() {
  if (!beginScreen()) return false;
  if (engine::AudioEngine* a = nav::audio()) {
    for (const char* file : kPreloads) a->preloadEffect(file);
    for (int n = 1; n <= kNumberVoices; ++n) {
      char voice[16];
      std::snprintf(voice, sizeof voice, "%d.mp3", n);
      a->preloadEffect(voice);
    }
  }
  touch_locked = 1;
  // Tells the exit popup that Yes leads back to the mini-game hub.
  Sub_Level_Var = 1;
  engine::Random* r = nav::random();
  layout = r && (r->next32() & 1) ? 2 : 1;

  buildObjects();

  for (int i = 1; i <= kColours; ++i) {
    engine::Action* rise = easeBackInOut(moveTo(1, at(kColourTable[i].home)));
    panel_balls[i]->runAction(i == 1 ? rise : sequence(delay(kRiseStagger * float(i - 1)), rise));
  }
  // Ten wooshes, 0.3 s apart like the rising balls.
  schedule([this](float dt) { Tool_Enter_Sound(dt); }, "Tool_Enter_Sound", 0.3f, 9, 0.5f);
  // Scheduled in this order so that the hand is moving before the first touch can land.
  scheduleOnce([this](float dt) { Hand_Indication_Method(dt); }, "Hand_Indication_Method", kIntroEnd);
  scheduleOnce([this](float dt) { Touch_Method(dt); }, "Touch_Method", kIntroEnd);

  finishScreen();
  setTag(kLayerTag);
  return true;
}

void Abacus_Ball_Counting::buildObjects() {
  background = sprite(this, "background", "Game_3_Bg.png", {384, 512}, 1);
  home_button = sprite(this, "home_button", "Level_Screen_Button.png", {105, 889}, 1);
  more_games_button = sprite(this, "more_games_button", "More_Games.png", {212, 889}, 1);
  abacus_stand = sprite(this, "abacus_stand", "Abacus_Stand.png", {383, 454}, 1);
  ball_panel = sprite(this, "ball_panel", "Ball_Panal.png", {383, 65}, 1);

  const auto& rows = kRows[layout - 1];
  for (int i = 1; i <= kColours; ++i) {
    for (int k = 1; k <= kBallsPerRow; ++k) {
      const Vec2 place = k <= ballsFor(i) ? Vec2{placeX(i, k), rows[i].ballY} : kParked;
      engine::Sprite* ball =
          sprite(this, indexed("row_balls", i) + "_" + std::to_string(k), kColourTable[i].ball, place, 1);
      ball->setVisible(false);
      row_balls[i][k] = ball;
    }
  }
  for (int i = 1; i <= kColours; ++i) {
    char file[32];
    std::snprintf(file, sizeof file, "Panel_Ball_%d.png", i);
    panel_balls[i] = sprite(this, indexed("panel_balls", i), file, {kColourTable[i].home.x, kBelowWindow}, 1);
  }
  for (int i = 1; i <= kColours; ++i) {
    // The stand draws the rods; this sprite is only the drop zone.
    rods[i] = sprite(this, indexed("rods", i), "Stick.png", rows[i].rod, 1);
    rods[i]->setVisible(false);
  }
  for (int t = 1; t <= kColours; ++t) {
    engine::Label* label = engine::Label::createWithTTF(std::to_string(t), "fonts/Big_Bottom_Typeface_Normal.ttf", 20);
    label->setName(indexed("number_labels", t));
    label->setPosition(at(rows[ballsFor(t)].label));  // the number t stands beside the rod that takes t balls
    label->setColor({255, 255, 255});
    addChild(label, 0);
    number_labels[t] = label;
  }
  for (int i = 1; i <= kColours; ++i) {
    ticks[i] = sprite(this, indexed("ticks", i), "Select_Icon.png", rows[i].tick, 0.8f);
    ticks[i]->setVisible(false);
  }
  hand = sprite(this, "hand", "Arrow.png", kHandStart, 0.8f);
  hand->setRotation(kHandTilt);
  hand->setVisible(false);
}

// --- scheduled methods -----------------------------------------------------------------------

void Abacus_Ball_Counting::Tool_Enter_Sound(float) { play("woosh.mp3"); }

void Abacus_Ball_Counting::Hand_Indication_Method(float) {
  hand->runAction(repeatForever(sequence(show(), spawn(moveTo(1, at(kHandTarget)), rotateTo(1, 0)), delay(0.5f),
                                         hide(), rotateTo(0.11111f, kHandTilt), moveTo(0.0001f, at(kHandStart)),
                                         delay(0.5f))));
}

void Abacus_Ball_Counting::Touch_Method(float) { touch_locked = 0; }

void Abacus_Ball_Counting::Number_Count_Sound() {
  hand->stopAllActions();
  hand->setVisible(false);
  hand->setPosition(at(kParked));
  char voice[16];
  std::snprintf(voice, sizeof voice, "%d.mp3", spoken_number);
  play(voice);
}

void Abacus_Ball_Counting::sound_play_action(float) {
  drag_state.fill(0);
  bool allFull = true;
  for (int i = 1; i <= kColours; ++i) {
    if (rod_count[i] != ballsFor(i)) {
      allFull = false;
      continue;
    }
    if (!ticks[i]->isVisible()) {
      play("Change_Sound.mp3");
      ticks[i]->setVisible(true);
    }
  }
  if (allFull) {
    // Past full, so the celebration is scheduled once.
    rod_count[1] = ballsFor(1) + 1;
    scheduleOnce([this](float dt) { View_Cmplt(dt); }, "View_Cmplt", kWinDelay);
  }
  if (drop_total % 3 == 0) {
    engine::Random* r = nav::random();
    play(kPraise[r ? r->next32() & 7 : 0]);
  }
}

void Abacus_Ball_Counting::View_Cmplt(float) {
  play("win.mp3");
  win_particle = engine::ParticleSystem::create("paperparticle.plist");
  win_particle->setName("win_particle");
  win_particle->setPosition(at({512, 1024}));
  win_particle->setScale(DS(1));
  // Above everything but the icon frame (13) and the exit popup (14).
  win_particle->setGlobalZOrder(12);
  addChild(win_particle, 0);
}

// --- touches ---------------------------------------------------------------------------------

bool Abacus_Ball_Counting::onTouchBegan(engine::Touch* touch) {
  const Vec2 p = touchLocation(touch);
  if (nav::inside(home_button, p)) {
    play("button_touch.mp3");
    openExitPopup();  // once: it does nothing while a popup is open
  }
  if (nav::inside(more_games_button, p)) {
    play("button_touch.mp3");
    Vendrix::showMoreApps();
  }
  if (touch_locked != 0) return true;
  for (int i = 1; i <= kColours; ++i) {
    // A full rod's ball waits hidden on the panel for 0.1 s after touches open again before it
    // leaves; one more ball on that rod would count past its number and the game could never
    // be won (the ten-ball rod has no eleventh place at all).
    if (drag_state[i] == 0 && !rodFull(i) && nav::inside(panel_balls[i], p) &&
        panel_balls[i]->getOpacity() == kPickable)
      pickUp(i);
  }
  return true;
}

void Abacus_Ball_Counting::pickUp(int i) {
  play("button_touch.mp3");
  drag_state[i] = 1;
  touch_locked = 1;
  engine::Sprite* first = row_balls[i][1];
  if (!first->isVisible()) {
    // A faint ball where the first one will go.
    first->setVisible(true);
    first->setOpacity(kGhost);
  }
  for (int j = 1; j <= kColours; ++j) panel_balls[j]->setLocalZOrder(j == i ? 10 : 1);
}

void Abacus_Ball_Counting::onTouchMoved(engine::Touch* touch) {
  const Vec2 p = touchLocation(touch);
  for (int i = 1; i <= kColours; ++i)
    if (drag_state[i] == 1) panel_balls[i]->setPosition(p);
}

void Abacus_Ball_Counting::onTouchEnded(engine::Touch*) {
  for (int i = 1; i <= kColours; ++i) {
    if (drag_state[i] != 1) continue;
    if (panel_balls[i]->getBoundingBox().intersectsRect(rods[i]->getBoundingBox()))
      dropOnRod(i);
    else
      returnHome(i);
  }
}

void Abacus_Ball_Counting::onTouchCancelled(engine::Touch*) {
  for (int i = 1; i <= kColours; ++i)
    if (drag_state[i] == 1) returnHome(i);
}

void Abacus_Ball_Counting::dropOnRod(int i) {
  drag_state[i] = 2;
  drop_total += 1;
  rod_count[i] += 1;
  spoken_number = rod_count[i];
  Number_Count_Sound();

  const int k = rod_count[i];
  const Vec2 home = at(kColourTable[i].home);
  engine::Sprite* ball = panel_balls[i];
  ball->runAction(sequence(spawn(jumpTo(0.5f, row_balls[i][k]->getPosition(), 100, 1), rotateBy(0.5f, 360)), hide(),
                           moveTo(0.0001f, home), scaleTo(0.1f, 0), show(),
                           spawn(rotateBy(0.2f, 360), scaleTo(0.2f, DS(1)))));
  row_balls[i][k]->runAction(sequence(delay(0.5f), show()));
  row_balls[i][1]->runAction(sequence(fadeTo(0.5f, 255), show()));  // the ghost becomes solid
  if (rodFull(i)) ball->runAction(sequence(delay(0.6f), moveTo(0.0001f, at(kParked))));

  sparkle = engine::ParticleSystem::create("sparkls.plist");
  sparkle->setName("sparkle");
  sparkle->setPosition(number_labels[ballsFor(i)]->getPosition());
  sparkle->setScale(DS(1));
  addChild(sparkle, 0);

  scheduleOnce([this](float dt) { Touch_Method(dt); }, "Touch_Method", kLockAfterSuccess);
  scheduleOnce([this](float dt) { sound_play_action(dt); }, "sound_play_action", kLockAfterSuccess);
}

void Abacus_Ball_Counting::returnHome(int i) {
  play("return_tool.mp3");
  drag_state[i] = 0;
  panel_balls[i]->runAction(easeBackInOut(moveTo(kLockAfterMiss, at(kColourTable[i].home))));
  engine::Sprite* first = row_balls[i][1];
  if (first->getOpacity() == kGhost) {
    first->setOpacity(255);
    first->setVisible(false);
  }
  scheduleOnce([this](float dt) { Touch_Method(dt); }, "Touch_Method", kLockAfterMiss);
}
