// Balloon game two: the sky with its clouds and sun, the help card and Go button, the rising
// balloons and their bursts, the score, the 60-second timer and the confetti at the end.
#include "src/games/Game_View_2.h"

#include <cstdio>
#include <string>
#include <vector>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/nodes/frame_animation.h"
#include "engine/nodes/label.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/skeleton.h"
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
  int tagBase;
  uint8_t opacityCode;  // 255 - colour: tells the colour of a balloon apart
};

// Indexed by colour 1..6; row 0 is unused so the colour number is the index.
constexpr ColourRow kColourRows[Game_View_2::kColours + 1] = {
    {"", 0, 0},
    {"G_2_Red_Blast_%d.png", 10000, 254},
    {"G_2_Orange_Blast_%d.png", 9000, 253},
    {"G_2_Pink_Blast_%d.png", 8000, 252},
    {"G_2_Aqua_Blast_%d.png", 7000, 251},
    {"G_2_Green_Blast_%d.png", 6000, 250},
    {"G_2_Yellow_Blast_%d.png", 5000, 249},
};

struct CloudRow {
  engine::Vec2 from, to;
  float pause;  // before it sets off again
  float crossing;
};

constexpr CloudRow kClouds[] = {
    {{-400, 836.5f}, {1200, 836.5f}, 0, 20},
    {{1200, 606.0f}, {-400, 606.0f}, 1, 25},
    {{-400, 467.0f}, {1200, 467.0f}, 1, 10},
};

// Balloons start this far below their sprite's own y (0) and rise by kRise in kRiseTime seconds,
// ending at 1400: above the top edge, out of reach of taps there.
constexpr float kStartBelow = 500;
constexpr float kRise = 1900;
constexpr float kRiseTime = 3;
constexpr float kMinX = 20, kMaxX = 730;
constexpr int kBurstFrames = 5;
constexpr int kSeconds = 60;

constexpr const char* kPraise[] = {"amazing.mp3",   "awesome.mp3",   "perfect.mp3",
                                   "fantastic.mp3", "great.mp3",     "perfect.mp3",
                                   "welldone.mp3",  "wonderful.mp3", "you_are_very_telented.mp3",
                                   "you_have_got_skills.mp3", "excellent.mp3"};

// The reward effect after a burst, by arc4random() % 11.
constexpr const char* kGifts[] = {
    "cleanParticles.plist", "okicon (2017-11-15T11.45.22 1).plist", "day.plist",
    "cleanParticles.plist", "okicon (2017-11-15T11.45.22 1).plist", "day.plist",
    "cleanParticles.plist", "okicon (2017-11-15T11.45.22 1).plist", "day.plist",
    "cleanParticles.plist", "day.plist"};

constexpr const char* kPreloads[] = {"scale_up.mp3", "star_animation.mp3", "change_background_button.mp3",
                                     "particals sound 2_FINAL.mp3", "baloon_pop.mp3"};

constexpr const char* kFont = "fonts/Big_Bottom_Typeface_Normal.ttf";
constexpr engine::Color3B kLabelColour = {252, 241, 177};
constexpr engine::Vec2 kParked = {2000, 20000};

engine::Vec2 at(engine::Vec2 design) { return {DX(design.x), DY(design.y)}; }

std::string format(const char* pattern, int n) {
  char buf[96];
  std::snprintf(buf, sizeof buf, pattern, n);
  return buf;
}

uint32_t draw32() {
  engine::Random* r = nav::random();
  return r ? r->next32() : 0;
}

engine::Label* addBoardLabel(engine::Sprite* board, const char* name, const char* text, engine::Vec2 inside) {
  engine::Label* label = engine::Label::createWithTTF(text, kFont, 25);
  label->setName(name);
  label->setPosition(at(inside));
  label->setScale(DS(1));
  label->setGlobalZOrder(1);
  label->setColor(kLabelColour);
  board->addChild(label);
  return label;
}

}  // namespace

engine::Scene* Game_View_2::createScene() { return createScreenScene<Game_View_2>(); }

bool Game_View_2::init() {
  if (!beginScreen()) return false;
  // Above the boards and the help card (1), below the icon frame (13).
  if (overlay_) overlay_->setGlobalZOrder(11);
  if (engine::AudioEngine* a = nav::audio())
    for (const char* file : kPreloads) a->preloadEffect(file);
  // Tells the exit popup that Yes leads back to the mini-game hub.
  Sub_Level_Var = 1;

  background = nav::addSprite(this, "background", "G_2_Bg.png", {384, 512});
  for (int n = 1; n <= 3; ++n) {
    const CloudRow& row = kClouds[n - 1];
    engine::Sprite* cloud = nav::addSprite(this, format("clouds_%d", n).c_str(), format("Cloud_%d.png", n).c_str(),
                                           row.from);
    std::vector<engine::Action*> trip = {moveTo(0.1f, at(row.from)), show()};
    if (row.pause > 0) trip.push_back(delay(row.pause));
    trip.push_back(moveTo(row.crossing, at(row.to)));
    trip.push_back(hide());
    cloud->runAction(repeatForever(sequence(trip)));
    clouds[n] = cloud;
  }

  sun = engine::SkeletonNode::create("Sun.json", "Sun.atlas", DS(1));
  sun->setName("sun");
  sun->setPosition(at({536.0f, 661.0f}));
  addChild(sun);
  sun->setTimeScale(0.1f);
  sun->setAnimation(0, "Sun_Rotate", true);

  timer_board = nav::addSprite(this, "timer_board", "Timer.png", {680.0f, 704.0f});
  timer_board->setGlobalZOrder(1);
  score_board = nav::addSprite(this, "score_board", "Score.png", {683.5f, 773.5f});
  score_board->setGlobalZOrder(1);
  score_label = addBoardLabel(score_board, "score_label", "0", {118.0f, 44.0f});
  timer_label = addBoardLabel(timer_board, "timer_label", "60", {118.8f, 42.65f});

  help_screen = nav::addSprite(this, "help_screen", "Help_Screen_Game_2.png", {384, 512});
  help_screen->setScale(0);
  help_screen->setGlobalZOrder(1);
  help_screen->runAction(sequence(delay(0.1f), easeBackOut(scaleTo(1, DS(1)))));
  go_button = nav::addSprite(this, "go_button", "done_Go_Button.png", {380.0f, 371.0f});
  go_button->setScale(0);
  go_button->setGlobalZOrder(1);
  go_button->runAction(sequence(delay(1.1f), easeBackOut(scaleTo(1, DS(1)))));
  go_button->runAction(repeatForever(sequence(rotateTo(1, 20), rotateTo(1, -20))));

  more_games_button = nav::addSprite(this, "more_games_button", "More_Games.png", {698.0f, 860.0f});
  more_games_button->runAction(repeatForever(sequence(scaleTo(0.5f, DS(1)), scaleTo(0.5f, DS(0.9f)))));
  home_button = nav::addSprite(this, "home_button", "Level_Screen_Button.png", {698.0f, 960.0f});
  home_button->runAction(repeatForever(sequence(scaleTo(0.5f, DS(0.9f)), scaleTo(0.5f, DS(1)))));

  play("scale_up.mp3");
  finishScreen();
  setTag(kLayerTag);
  return true;
}

bool Game_View_2::onTouchBegan(engine::Touch* touch) {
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
  for (int c = 1; c <= kColours; ++c) {
    const ColourRow& row = kColourRows[c];
    if (last_tag[c] <= row.tagBase) continue;
    const engine::Node* newest = getChildByTag(last_tag[c]);
    if (!newest || newest->getOpacity() != row.opacityCode) continue;
    // Newest first: of two overlapping balloons the one drawn on top bursts.
    for (int t = last_tag[c]; t > row.tagBase; --t) {
      auto* balloon = dynamic_cast<engine::Sprite*>(getChildByTag(t));
      if (!balloon || bursting_.count(balloon) || !nav::inside(balloon, touch_point)) continue;
      burst(balloon, c);
      return true;
    }
  }
  return true;
}

void Game_View_2::onTouchMoved(engine::Touch* touch) { touch_point = touchLocation(touch); }

void Game_View_2::onTouchEnded(engine::Touch* touch) { touch_point = touchLocation(touch); }

void Game_View_2::addGoParticle() {
  const engine::Vec2 where = go_button->getPosition() + engine::Vec2{0, 10};
  gift_particle = addParticles(this, "gift_particle", "cleanParticles.plist", where, 1.1f, 0.9f, 50);
}

void Game_View_2::pressGo() {
  play("particals sound 2_FINAL.mp3");
  addGoParticle();
  // 254 keeps a second tap out while it spins; the fade then takes it to 0, which sound_pop waits for.
  go_button->setOpacity(254);
  go_button->runAction(sequence(rotateBy(0.5f, 360), fadeOut(0.5f), call([this] { sound_pop(0); })));
}

void Game_View_2::sound_pop(float) {
  if (go_button->getOpacity() != 0) return;
  play("scale_up.mp3");
  // 1 so that a later call finds the help stage already over.
  go_button->setOpacity(1);
  addGoParticle();
  help_screen->runAction(sequence(scaleTo(0.9f, 0), call([this] { start_method(0); })));
}

void Game_View_2::start_method(float) {
  play("change_background_button.mp3");
  for (int c = 1; c <= kColours; ++c) last_tag[c] = kColourRows[c].tagBase;
  time_left = kSeconds;
  schedule([this](float dt) { Random_obj(dt); }, "Random_obj", 0.6f);
  schedule([this](float dt) { count_time_method(dt); }, "count_time_method", 1.0f);
}

void Game_View_2::Random_obj(float) {
  const int c = spawn_colour + 1;
  spawn_colour = c;
  engine::Sprite* balloon = engine::Sprite::create(format("G_2_baloon_%d.png", c));
  latest_balloon[c] = balloon;
  balloon->setScale(DS(1));
  addChild(balloon, 0);

  engine::Random* r = nav::random();
  const float x = DX(r ? r->uniform(kMinX, kMaxX) : kMinX);
  const float y = balloon->getPositionY() - kStartBelow;
  balloon->setOpacity(255);
  balloon->setPosition(x, y);
  balloon->runAction(repeatForever(sequence(rotateTo(0.5f, 10), rotateTo(0.5f, -10))));
  balloon->runAction(moveTo(kRiseTime, {x, y + kRise}));

  balloon->setTag(++last_tag[c]);
  char name[32];
  std::snprintf(name, sizeof name, "balloon_%d_%d", c, last_tag[c] - kColourRows[c].tagBase);
  balloon->setName(name);
  balloon->setOpacity(kColourRows[c].opacityCode);
  if (c == kColours) spawn_colour = 0;
}

void Game_View_2::burst(engine::Sprite* balloon, int c) {
  balloon->stopAllActions();
  play("baloon_pop.mp3");
  ++pop_count;
  const engine::Vec2 where = balloon->getPosition();
  if (pop_count < kPopPositions) pop_positions[pop_count] = where;
  bursting_.insert(balloon);

  std::vector<std::string> frames;
  for (int f = 1; f <= kBurstFrames; ++f) frames.push_back(format(kColourRows[c].burstFrames, f));
  // The reward shows where this balloon burst, even when another burst since.
  balloon->runAction(sequence(frameAnimation(frames, 0.08f), call([this, where] { giftAt(where); }),
                              moveTo(0.01f, at(kParked)), call([this, balloon] { bursting_.erase(balloon); })));
}

void Game_View_2::random_gift_come1(float) {
  giftAt(pop_positions[pop_count < kPopPositions ? pop_count : 0]);
}

void Game_View_2::giftAt(engine::Vec2 where) {
  const uint32_t n = draw32() % std::size(kGifts);
  play("star_animation.mp3");
  gift_particle = addParticles(this, "gift_particle", kGifts[n], where, 1, 0.5f, 0);
  score_count(0);
}

void Game_View_2::score_count(float) {
  ++score;
  score_label->setString(std::to_string(score));
  if (score % 2 == 0) appreciate_sound(0);
}

void Game_View_2::appreciate_sound(float) { play(kPraise[draw32() % std::size(kPraise)]); }

void Game_View_2::count_time_method(float) {
  const int v = time_left;
  time_left = v - 1;
  if (v >= 1) {
    timer_label->setString(std::to_string(v - 1));
    return;
  }
  unscheduleAllCallbacks();
  stopAllActions();
  play("celebrate.mp3");
  final_confetti = addParticles(this, "final_confetti", "paperparticle.plist", at({384, 1024}), 1, -1, 20);
}
