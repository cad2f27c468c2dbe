// The bedtime activity: the panel of five comfort items, the hint arrow, the baby's moods while
// the child hesitates, each item's scene and the celebration after the teddy.
#include "src/activities/Sleeping_View.h"

#include <cstdio>
#include <string>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/skeleton.h"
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

constexpr int kItems = Sleeping_View::kItems;

struct ItemRow {
  const char* skeleton;   // NAME.json with NAME.atlas: the baby together with the item
  const char* animation;
  Vec2 target;            // lower-left corner of the 50 x 50 rectangle the item must touch
  const char* music;
  bool musicLoops;
  float sceneLength;      // seconds before the next item is offered
  Vec2 hintTo;            // where the arrow points while the item is carried
};

// Indexed by item number; row 0 is unused so that the numbers read as the child sees them.
constexpr ItemRow kItemTable[kItems + 1] = {
    {},
    {"Pacifier", "Pacifier", {405, 520}, "pacifiers.mp3", true, 10, {467, 580}},
    {"Radio", "Radio", {420, 435}, "toy_radio.mp3", false, 10, {465, 435}},
    {"Toy", "Playing", {480, 360}, "toy-rattle.mp3", true, 10, {543, 380}},
    // The book's scene is long enough for the whole alphabet song.
    {"Reading", "Reading", {405, 520}, "abc.mp3", false, 19, {460, 420}},
    {"Teddy", "Sleeping", {380, 405}, "radio_lullaby.mp3", false, 10, {466, 432}},
};
constexpr float kTargetSide = 50;
constexpr int kTeddy = 5;

constexpr float kButtonX[kItems + 1] = {0, 84, 233, 385, 534, 684};
constexpr float kButtonY = 63;
// The buttons start this far (window pixels) below their rest height and rise into place.
constexpr float kButtonDrop = 150;

struct HintPath {
  Vec2 from, to;
};
// The arrow bobs at the lit button: the first at the start, the others as each scene ends.
constexpr HintPath kButtonHints[kItems + 1] = {
    {}, {{115, 95}, {130, 140}}, {{275, 93}, {300, 140}}, {{411, 98}, {435, 140}},
    {{570, 100}, {600, 144}}, {{707, 100}, {735, 144}},
};
constexpr float kHintStepAtButton = 0.3f;
constexpr float kHintStepCarried = 1.0f;

constexpr Vec2 kBabyAt{407, 275};
constexpr Vec2 kSuccessAt{405, 520};
constexpr Vec2 kSleepAt{380, 550};
constexpr Vec2 kConfettiAt{384, 1024};
constexpr Vec2 kParked{2000, 2000};
// Raw window points far outside the window: where a used item and the resting arrow go.
constexpr Vec2 kItemGone{20000, 20000};
constexpr Vec2 kArrowGone{2000, 20000};
constexpr float kNextRestX = 75;
constexpr float kNextRestY = 700;
constexpr float kNextBelow = 110;

constexpr const char* kPreloads[] = {
    "laughs-50.mp3", "Sad.mp3", "crying_baby.mp3", "hintsound.mp3", "win.mp3", "tool_back_at_panel.mp3",
    "excellent.mp3", "you_have_got_skills.mp3", "you_are_very_telented.mp3", "great.mp3", "perfect.mp3",
    "panel_come.mp3", "button_touch.mp3", "Tool_Pick.mp3", "particle.mp3", "pacifiers.mp3", "toy_radio.mp3",
    "toy-rattle.mp3", "abc.mp3", "radio_lullaby.mp3"};
constexpr const char* kPraise[] = {"excellent.mp3", "you_have_got_skills.mp3", "you_are_very_telented.mp3",
                                   "great.mp3", "perfect.mp3"};

// The baby's moods while it waits, in seconds counted by the mood check.
constexpr int kLaughUntil = 9;      // a laugh every 3 s up to here
constexpr int kSadFrom = 11;
constexpr int kSadUntil = 19;       // a sad voice every 3 s in this window
constexpr int kCryFrom = 31;
constexpr int kCryUntil = 49;

Vec2 design(Vec2 p) { return {DX(p.x), DY(p.y)}; }

engine::AudioEngine* audio() { return nav::audio(); }

unsigned play(const char* file, bool loop = false) {
  engine::AudioEngine* a = audio();
  return a ? a->playEffect(file, loop) : 0;
}

void stopEffect(unsigned id) {
  if (engine::AudioEngine* a = audio()) a->stopEffect(id);
}

void playMusic(const char* file, bool loop) {
  if (engine::AudioEngine* a = audio()) a->playMusic(file, loop);
}

void pauseAllEffects() {
  if (engine::AudioEngine* a = audio()) a->pauseAllEffects();
}

std::string numbered(const char* format, int n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

engine::Sprite* sprite(engine::Node* parent, const std::string& name, const std::string& file, Vec2 at) {
  engine::Sprite* s = engine::Sprite::create(file);
  s->setName(name);
  s->setPosition(at);
  s->setScale(DX(1), DY(1));
  parent->addChild(s, 0);
  return s;
}

// Skeletons keep the scale they were authored at; only sprites are stretched with the window.
engine::SkeletonNode* skeleton(engine::Node* parent, const std::string& name, const char* file) {
  const std::string base(file);
  engine::SkeletonNode* s = engine::SkeletonNode::create(base + ".json", base + ".atlas");
  s->setName(name);
  s->setPosition(design(kBabyAt));
  s->setSkin("default");
  parent->addChild(s, 0);
  return s;
}

}  // namespace

engine::Scene* Sleeping_View::createScene() { return createScreenScene<Sleeping_View>(); }

Sleeping_View* Sleeping_View::create() { return createScreenLayer<Sleeping_View>(); }

bool Sleeping_View::init() {
  if (!beginScreen()) return false;
  if (engine::AudioEngine* a = audio()) {
    for (const char* file : kPreloads) a->preloadEffect(file);
    // The item scenes play their sounds as music, at full volume.
    a->setMusicVolume(1);
  }

  step = 1;
  hint_step_time = kHintStepAtButton;
  level_count = 6;
  nav::storeFlag(Level_[6], "level6");

  buildObjects();
  flyButtonsIn();
  // One "panel come" sound for each arriving button.
  schedule([this](float dt) { Tool_come(dt); }, "Tool_come", 0.5f, 4, 0.2f);

  hint_from = design(kButtonHints[1].from);
  hint_to = design(kButtonHints[1].to);
  scheduleHint(2);
  scheduleMoodCheck();

  finishScreen();
  setTag(kLayerTag);
  return true;
}

void Sleeping_View::buildObjects() {
  background = sprite(this, "background", "Sleeping_View_Bg_1.png", design({384, 512}));
  home_button = sprite(this, "home_button", "Level_Screen_Button.png", design({75, 800}));
  more_games_button = sprite(this, "more_games_button", "More_Games.png", design({75, 700}));
  next_button = sprite(this, "next_button", "Next_Button.png", {DX(-2200), DY(kNextRestY) - kNextBelow});

  baby = skeleton(this, "baby", "Sleeping_Default");
  baby->addAnimation(0, "Happy", true, 0);
  for (int n = 1; n <= kItems; ++n) {
    tool_skeleton[n] = skeleton(this, numbered("tool_skeleton_%d", n), kItemTable[n].skeleton);
    tool_skeleton[n]->addAnimation(0, kItemTable[n].animation, false, 0);
    tool_skeleton[n]->setVisible(false);
  }

  // Drawn over the skeletons: the blanket tucks the baby in.
  foreground = sprite(this, "foreground", "Sleeping_View_Bg_2.png", design({384, 512}));

  for (int n = 1; n <= kItems; ++n) {
    tool_buttons[n] = sprite(this, numbered("tool_buttons_%d", n), numbered("Button_%d.png", n), design(kParked));
    tool_images[n] = sprite(this, numbered("tool_images_%d", n), numbered("Tool_Use_%d.png", n), design(kParked));
    tool_buttons[n]->setOpacity(kButtonDim);
  }

  hint_arrow = sprite(this, "hint_arrow", "Arrow.png", design(kParked));
  hint_arrow->setRotation(240);
  night_screen = sprite(this, "night_screen", "Night_Screen.png", design({384, 512}));
  night_screen->setVisible(false);

  for (int n = 1; n <= kItems; ++n) {
    const float startY = DY(kButtonY) - kButtonDrop;
    tool_buttons[n]->setPosition(DX(kButtonX[n]), startY);
    button_targets[n] = {DX(kButtonX[n]), startY + DY(kButtonDrop)};
  }
}

void Sleeping_View::flyButtonsIn() {
  for (int n = 1; n <= kItems; ++n) {
    const Vec2 rest = button_targets[n];
    // Each button overshoots its place by 100 pixels, drops into it and hops twice with a spin;
    // the later ones take longer, so they arrive one after another.
    tool_buttons[n]->runAction(sequence(delay(0.5f), easeElasticIn(moveTo(n * 0.2f, {rest.x, rest.y + 100}), 0.3f),
                                        moveTo(0.2f, rest),
                                        spawn(jumpBy(0.5f, {0, 10}, 20, 2), rotateBy(0.5f, 360))));
  }
  // The first item is offered once its button has landed.
  tool_buttons[1]->runAction(sequence(delay(1.7f), fadeTo(0.5f, kButtonLit)));
}

void Sleeping_View::scheduleMoodCheck() {
  schedule([this](float dt) { Check_Mood(dt); }, "Check_Mood", 1.0f);
}

void Sleeping_View::scheduleHint(float delay) {
  scheduleOnce([this](float dt) { Pointer_movement(dt); }, "Pointer_movement", delay);
}

engine::ParticleSystem* Sleeping_View::addEffect(const char* name, const char* file, Vec2 at) {
  engine::ParticleSystem* p = engine::ParticleSystem::create(file);
  p->setName(name);
  p->setPosition(at);
  p->setScale(DS(1));
  addChild(p, 0);
  return p;
}

// --- scheduled methods -----------------------------------------------------------------------

void Sleeping_View::Tool_come(float) { play("panel_come.mp3"); }

void Sleeping_View::Pointer_movement(float) {
  hint_arrow->stopAllActions();
  hint_arrow->setPosition(hint_from);
  hint_arrow->setVisible(true);
  hint_arrow->runAction(repeatForever(sequence(moveTo(hint_step_time, hint_to), moveTo(hint_step_time, hint_from))));
}

void Sleeping_View::Check_Mood(float) {
  const int s = ++mood_seconds;
  if (s <= kLaughUntil && s % 3 == 0) play("laughs-50.mp3");
  if (s >= kSadFrom && s <= kSadUntil) {
    if (s % 3 == 0) play("Sad.mp3");
    if (!sad_flag) {
      sad_flag = true;
      stopEffect(expression_sound);
      baby->addAnimation(0, "Sad", true, 0);
    }
  }
  // The flag is cleared here, so the crying starts once and goes on until an item is used.
  if (s >= kCryFrom && s <= kCryUntil && sad_flag) {
    sad_flag = false;
    stopEffect(expression_sound);
    expression_sound = play("crying_baby.mp3", true);
    baby->addAnimation(0, "Cry", true, 0);
  }
}

void Sleeping_View::Sound(float) {
  engine::Random* r = nav::random();
  const uint32_t n = (r ? r->next32() : 0) % std::size(kPraise);
  play(kPraise[n]);
}

void Sleeping_View::Change_Animation(float) {
  stopEffect(expression_sound);
  playMusic("Mainscreen.mp3", true);
  scheduleMoodCheck();

  baby->setVisible(true);
  tool_skeleton[step]->setVisible(false);
  baby->addAnimation(0, "Happy", true, 0);
  if (step == kTeddy) night_screen->setVisible(false);

  step += 1;
  if (step <= kItems) {
    hint_step_time = kHintStepAtButton;
    hint_from = design(kButtonHints[step].from);
    hint_to = design(kButtonHints[step].to);
    scheduleHint(2);
  }
  for (int n = 1; n < step && n <= kItems; ++n) tool_buttons[n]->setOpacity(kButtonDim);

  if (step <= kItems) {
    tool_buttons[step]->setOpacity(kButtonLit);
    play("hintsound.mp3");
    cue_effect = addEffect("cue_effect", "indication_particle.plist", tool_buttons[step]->getPosition());
    return;
  }
  play("win.mp3");
  cue_effect = addEffect("cue_effect", "paperparticle.plist", design(kConfettiAt));
  next_button->runAction(sequence(easeBackInOut(moveTo(0.5f, {DX(kNextRestX), DY(kNextRestY) - kNextBelow}))));
  unschedule("Check_Mood");
}

// --- touch -----------------------------------------------------------------------------------

bool Sleeping_View::onTouchBegan(engine::Touch* touch) {
  const Vec2 p = touchLocation(touch);
  for (int n = 1; n <= kItems; ++n) pickItem(n, p);
  touchHome(p);
  touchMoreGames(p);
  touchNext(p);
  return true;
}

void Sleeping_View::pickItem(int n, Vec2 p) {
  engine::Sprite* button = tool_buttons[n];
  if (!nav::inside(button, p) || button->getOpacity() != kButtonLit) return;
  play("button_touch.mp3");
  hint_step_time = kHintStepCarried;
  hint_arrow->stopAllActions();
  // From the button to the baby: hint_from stays at the button.
  hint_to = design(kItemTable[n].hintTo);
  scheduleHint(0.1f);
  selected_tool = n;
  engine::Sprite* image = tool_images[n];
  // Picked again while flying back from a miss: the flight must not pull it from the finger.
  image->stopAllActions();
  image->setVisible(true);
  tool_home = button->getPosition();
  image->setPosition(p);
}

void Sleeping_View::touchHome(Vec2 p) {
  if (!nav::inside(home_button, p)) return;
  play("Tap_sound.mp3");
  openExitPopup();
}

void Sleeping_View::touchMoreGames(Vec2 p) {
  if (!nav::inside(more_games_button, p)) return;
  pauseAllEffects();
  play("Tap_sound.mp3");
  Vendrix::showMoreApps();
}

void Sleeping_View::touchNext(Vec2 p) {
  if (!nav::inside(next_button, p)) return;
  pauseAllEffects();
  play("Tap_sound.mp3");
  level_count = 6;
  nav::openScreen("Loading_AD");
}

void Sleeping_View::onTouchMoved(engine::Touch* touch) {
  const Vec2 p = touchLocation(touch);
  // Only the selected item can match; it stays selected after a miss, so a later drag that
  // starts anywhere still carries it.
  for (int n = 1; n <= kItems; ++n) {
    if (selected_tool != n) continue;
    tool_images[n]->setPosition(p);
    const engine::Rect target(kItemTable[n].target.x, kItemTable[n].target.y, kTargetSide, kTargetSide);
    if (tool_images[n]->getBoundingBox().intersectsRect(target) && tool_used[n] == 0) giveItem(n);
  }
}

void Sleeping_View::giveItem(int n) {
  tool_buttons[n]->setOpacity(kButtonInScene);
  hint_arrow->stopAllActions();
  hint_arrow->setPosition(kArrowGone);
  // An arrow still due from the pick would otherwise come back during the scene.
  unschedule("Pointer_movement");

  play("particle.mp3");
  scheduleOnce([this](float dt) { Sound(dt); }, "Sound", 0.2f);
  // The moods start over after each item, sad phase included.
  mood_seconds = 0;
  sad_flag = false;
  unschedule("Check_Mood");
  stopEffect(expression_sound);

  success_effect = addEffect("success_effect", "ticket_success_particle.plist", design(kSuccessAt));
  playMusic(kItemTable[n].music, kItemTable[n].musicLoops);

  tool_images[n]->setPosition(kItemGone);
  tool_used[n] = 1;
  for (int k = 1; k <= kItems; ++k) tool_skeleton[k]->setVisible(k == n);
  tool_skeleton[n]->addAnimation(0, kItemTable[n].animation, true, 0);
  selected_tool = 0;
  baby->setVisible(false);

  if (n == kTeddy) {
    night_screen->setVisible(true);
    sleep_effect = addEffect("sleep_effect", "sleeping_node.plist", design(kSleepAt));
  }
  scheduleOnce([this](float dt) { Change_Animation(dt); }, "Change_Animation", kItemTable[n].sceneLength);
}

void Sleeping_View::onTouchEnded(engine::Touch* touch) {
  if (selected_tool == 0) return;
  play("panel_come.mp3");
  tool_images[selected_tool]->runAction(sequence(easeBackInOut(moveTo(0.5f, tool_home)), hide()));
}
