// The shadow-matching game's scene: the vehicles with their bodies, shadows and parts, the help
// card and Go, the way each vehicle falls apart, is found whole, drives off and brings the next.
// The touches that move parts live in ShadowMatching_touch.cpp.
#include "src/games/ShadowMatching.h"

#include <string>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/random.h"
#include "engine/services/services.h"
#include "src/app/globals.h"

using namespace engine::act;

namespace {

// Can be null, so every caller in this file tests the result before using it, and without it the
// game simply runs silent.
engine::AudioEngine* audio() { return engine::Director::get()->services().audio; }

void play(const char* file, bool loop = false) {
  if (engine::AudioEngine* a = audio()) a->playEffect(file, loop);
}

// Stops every effect at once, not one chosen sound, so each call has to be timed so that it
// doesn't cut off something that should go on sounding.
void stopEffects() {
  if (engine::AudioEngine* a = audio()) a->stopAllEffects();
}

// The second number is left out when it is 0: numbered("vehicle_bodies", 2) gives
// "vehicle_bodies_2", and numbered("shadows", 1, 3) gives "shadows_1_3".
std::string numbered(const char* field, int a, int b = 0) {
  std::string s = std::string(field) + "_" + std::to_string(a);
  if (b > 0) s += "_" + std::to_string(b);
  return s;
}

// A vehicle that has stopped stands in its setup pose until it is called again.
void park(engine::SkeletonNode* s) {
  s->clearTracks();
  s->setToSetupPose();
}

}  // namespace

ShadowMatching::ShadowMatching() : GameScreen(kClassName) {
  stopEffects();
  // Tells the exit popup that Yes leads back to the mini-game hub.
  Sub_Level_Var = 1;
}

engine::Scene* ShadowMatching::createScene() { return createScreenScene<ShadowMatching>(); }

ShadowMatching* ShadowMatching::create() { return createScreenLayer<ShadowMatching>(); }

bool ShadowMatching::init() {
  if (!beginScreen()) return false;
  const engine::Size win = engine::Director::get()->getWinSize();
  // Must be set before anything is built, because at() and sprite() both scale by them. In a 1536
  // x 1024 window SX is 2 and SY is 1, so design point {384, 512} lands at {768, 512}.
  SX = win.width / 768;
  SY = win.height / 1024;

  background = engine::Sprite::create("G_4_Bg.png");
  background->setName("background");
  background->setPosition(win.width / 2, win.height / 2);
  background->setScale(SX, SY);
  addChild(background, 0);
  buildVehicles();
  buildButtons();
  playIntro();

  finishScreen();
  setTag(kLayerTag);
  return true;
}

engine::Sprite* ShadowMatching::sprite(const char* name, const char* file, engine::Vec2 design, int z) {
  engine::Sprite* s = engine::Sprite::create(file);
  s->setName(name);
  s->setPosition(at(design));
  s->setScale(SX, SY);
  addChild(s, z);
  return s;
}

// Vehicles and parts are numbered from 1 in names and in row(), but the arrays start at 0, hence
// the "- 1" in each index. Bodies, shadows and parts start hidden; the skeleton alone stands for
// the vehicle until split_parts() swaps them.
void ShadowMatching::buildVehicles() {
  for (int v = 1; v <= int(shadow::kVehicleCount); ++v) {
    const shadow::VehicleRow& r = row(v);
    const std::string base(r.skeleton);
    engine::SkeletonNode* s = engine::SkeletonNode::create(base + ".json", base + ".atlas", (SX + SY) / 2);
    s->setName(numbered("vehicle_skeletons", v));
    // The 1000 is added in window units: every vehicle waits just as far beyond the right edge.
    s->setPosition(at(r.centre) + engine::Vec2{1000, 0});
    s->setScale(SX, SY);
    s->setTimeScale(shadow::kSkeletonTimeScale);
    addChild(s, 0);
    vehicle_skeletons[v - 1] = s;
    // Only the first vehicle plays from the start; the others get theirs when they are called.
    if (v == 1) s->setAnimation(0, r.animation, true);

    engine::Sprite* body = sprite(numbered("vehicle_bodies", v).c_str(), r.body, r.bodyAt, 0);
    body->setVisible(false);
    vehicle_bodies[v - 1] = body;

    for (int i = 1; i <= int(r.partCount); ++i) {
      const shadow::PartRow& p = r.parts[i - 1];
      engine::Sprite* sh = sprite(numbered("shadows", v, i).c_str(), p.shadowImage, p.shadowAt, r.partZ);
      sh->setVisible(false);
      shadows[v - 1][i - 1] = sh;
    }
    // A second loop, so that every shadow is added before the first part although both use partZ.
    // Parts start at `home` with their full picture, so the vehicle still looks whole at the
    // moment it is swapped for its pieces.
    for (int i = 1; i <= int(r.partCount); ++i) {
      const shadow::PartRow& p = r.parts[i - 1];
      engine::Sprite* part = sprite(numbered("parts", v, i).c_str(), p.image, p.home, r.partZ);
      part->setVisible(false);
      parts[v - 1][i - 1] = part;
    }
  }
}

void ShadowMatching::buildButtons() {
  help_screen = sprite("help_screen", "Help_Screen_G_4.png", {384, 512}, 0);
  help_screen->setScale(0);
  go_button = sprite("go_button", "Go_Button.png", {384, 512}, 0);
  go_button->setScale(0);
  home_button = sprite("home_button", "Level_Screen_Button.png", {63, 875}, 14);
  more_games_button = sprite("more_games_button", "More_Games.png", {63, 770}, 14);
  // Left of the window, and nothing here brings it in: after the last vehicle the game stays
  // until the child leaves by home or back. Its 110 lower is in window units.
  next_button = sprite("next_button", "Next_Button.png", {-200, 770}, 14);
  // With a window 2048 high SY is 2, so the button ends at 770 * 2 - 110 = 1430.
  next_button->setPositionY(next_button->getPositionY() - 110);
  hint_arrow = sprite("hint_arrow", "Arrow.png", {2000, 2000}, 14);
  hint_arrow->setVisible(false);
}

// The vehicle drives in from 0 to 2 s, then the help card and Go appear at 2.5 s. The effects are
// stopped on arrival, half a second before the popup sound, so that sound is not cut off.
void ShadowMatching::playIntro() {
  if (engine::AudioEngine* a = audio())
    for (const char* file : shadow::kPreloads) a->preloadEffect(file);
  runAction(sequence(delay(0), call([] { play("Car_horn.mp3"); })));
  engine::SkeletonNode* first = vehicle_skeletons[0];
  first->runAction(sequence(delay(0), call([] { play("car_sound.mp3"); }), moveTo(2, at(row(1).centre)),
                            call([first] {
                              first->clearTracks();
                              first->setSlotsToSetupPose();
                              stopEffects();
                            })));
  // Three actions run side by side on Go: it slides to its resting place, grows from scale 0, and
  // rocks without end from the start.
  go_button->runAction(sequence(delay(2.5f), moveTo(0.3f, at(shadow::kGoRestsAt))));
  go_button->runAction(sequence(delay(2.5f), easeBackOut(scaleTo(1, 1))));
  go_button->runAction(repeatForever(sequence(rotateTo(1, 20), rotateTo(1, -20))));
  help_screen->runAction(sequence(delay(2.5f), easeBackOut(scaleTo(1, 1))));
  runAction(sequence(delay(2.5f), call([] { play("popup_open.mp3"); })));
}

// onTouchBegan() calls this only while vehicle_stage is 0. From the tap, the card closes at 1 s,
// the shaking starts at 2 s, the clank at 2.5 s, and the vehicle splits at 3.2 s.
void ShadowMatching::startGame() {
  play("Button_Click_16.mp3");
  help_screen->runAction(sequence(delay(1), easeBackIn(scaleTo(1, 0))));
  go_button->runAction(sequence(rotateBy(0.5f, 360), fadeOut(0.5f)));
  runAction(sequence(delay(1), call([] { play("popup_close.mp3"); })));
  // Makes further taps on Go do nothing. Parts still can't be picked, because parts_locked stays
  // true until they have flown to the panel.
  vehicle_stage = 1;
  runAction(sequence(delay(3.2f), call([this] { split_parts(); })));
  runAction(sequence(delay(2.5f), call([] { play("Metal_Clank_Wobble.mp3", true); })));
  // The vehicle shakes before it falls apart.
  vehicle_skeletons[0]->runAction(
      sequence(delay(2), easeElasticInOut(jumpTo(2, at(row(1).centre), 30, 2), 0.3f)));
}

// Swaps the skeleton of the current vehicle for its body, shadows and loose parts, then sends the
// parts to the panel. A visible shadow means that its part is still missing; placePart() hides it
// again.
void ShadowMatching::split_parts() {
  if (selected_part != 0 || !inPlay()) return;
  const int v = vehicle_stage;
  const shadow::VehicleRow& r = row(v);
  vehicle_skeletons[v - 1]->setVisible(false);
  vehicle_bodies[v - 1]->setVisible(true);
  for (int i = 1; i <= int(r.partCount); ++i) {
    shadows[v - 1][i - 1]->setVisible(true);
    parts[v - 1][i - 1]->setVisible(true);
  }
  // The parts set off with their full pictures and change to the smaller panel ones in flight. `v`
  // is captured so that the change applies to the vehicle that was split.
  runAction(sequence(delay(0.38f), call([this, v] {
                       const shadow::VehicleRow& rv = row(v);
                       for (int i = 1; i <= int(rv.partCount); ++i)
                         parts[v - 1][i - 1]->setTexture(rv.parts[i - 1].panel);
                     })));
  // Ends the looping clank of the shaking vehicle.
  runAction(sequence(delay(0.44f), call([] { stopEffects(); })));
  for (int i = 1; i <= int(r.partCount); ++i) {
    engine::Action* fly = easeBackInOut(moveTo(1, at(r.parts[i - 1].panelAt)));
    // All flights last 1 s, so the last part's landing can unlock them all. This opens both
    // picking and check_car().
    if (i == int(r.partCount)) fly = sequence(fly, call([this] { parts_locked = false; }));
    parts[v - 1][i - 1]->runAction(fly);
  }
  // Scheduled for the first vehicle only: the check reads vehicle_stage on each run, so the same
  // timer serves the later ones too.
  if (v == 1) schedule([this](float dt) { check_car(dt); }, "check_car", 0.1f);
}

void ShadowMatching::check_car(float) {
  if (parts_locked || !inPlay()) return;
  const int v = vehicle_stage;
  const shadow::VehicleRow& r = row(v);
  for (int i = 1; i <= int(r.partCount); ++i)
    if (shadows[v - 1][i - 1]->isVisible()) return;

  // Both at once, so the next check (0.1 s later) cannot count this vehicle a second time.
  vehicle_stage = v + 1;
  // The next vehicle's shadows are still hidden from buildVehicles(). Without this lock the next
  // check would take it for finished before it had even arrived.
  parts_locked = true;
  vehicle_skeletons[v - 1]->setVisible(true);
  vehicle_bodies[v - 1]->setVisible(false);
  for (int i = 1; i <= int(r.partCount); ++i) parts[v - 1][i - 1]->setVisible(false);
  addBurst(r.completionParticle, shadow::kCompletionAt, 0.5f);
  rendomsound();
  // After the fourth vehicle the stage is 5, so inPlay() is false and both picking and checking
  // come to an end.
  if (v < int(shadow::kVehicleCount))
    leave(v);
  else
    celebrate();
}

// Sends vehicle `v` off to the left while the next one drives in. It relies on check_car() having
// already moved vehicle_stage on, since the split_parts() at the end acts on the stage's vehicle.
void ShadowMatching::leave(int v) {
  const shadow::VehicleRow& r = row(v);
  engine::SkeletonNode* going = vehicle_skeletons[v - 1];
  const char* animation = r.animation;
  going->runAction(sequence(delay(1), call([going, animation] {
                              going->setAnimation(0, animation, true);
                              play("car_sound.mp3");
                            }),
                            moveTo(2, at({shadow::kLeaveX, r.centre.y})), call([going] {
                              park(going);
                              // Comes at 3 s, before the clank starts at 3.8 s, and after the
                              // horn, whose delay for these vehicles is at most 1.7 s.
                              stopEffects();
                            })));
  const char* horn = r.leavingHorn;
  runAction(sequence(delay(r.leavingHornDelay), call([horn] { play(horn); })));

  // Needs `v` below kVehicleCount, which check_car() ensures. Vehicle v + 1 sits at index `v` in
  // the array.
  const shadow::VehicleRow& n = row(v + 1);
  engine::SkeletonNode* coming = vehicle_skeletons[v];
  coming->setAnimation(0, n.animation, true);
  coming->runAction(sequence(delay(1), moveTo(2, at(n.centre)), call([coming] { park(coming); }), delay(0.8f),
                             call([] { play("Metal_Clank_Wobble.mp3", true); }),
                             call([this] { split_parts(); })));
  // Runs beside the sequence above: the shake starts at 3 s, just as the drive ends, and
  // split_parts() hides the skeleton at 3.8 s, partway through it.
  coming->runAction(sequence(delay(3), easeElasticInOut(jumpTo(2, at(n.centre), 30, 2), 0.3f)));
}

void ShadowMatching::celebrate() {
  runAction(sequence(delay(0.1f), call([] { play("truck_horn_repet.mp3"); })));
  addBurst("star_final_one.plist", shadow::kCelebrationAt, -1);
  play("cheer.mp3");
}

// Depth 10 puts the effect above the parts, which reach 5 at most, and below the buttons at 14.
// The scale is the mean of both axes, so SX 2 and SY 1 give 1.5.
void ShadowMatching::addBurst(const char* file, engine::Vec2 design, float duration) {
  engine::ParticleSystem* p = engine::ParticleSystem::create(file);
  p->setName(file);
  p->setPosition(at(design));
  p->setScale((SX + SY) / 2);
  p->setDuration(duration);
  addChild(p, 10);
}

void ShadowMatching::rendomsound() {
  engine::Random* r = engine::Director::get()->services().random;
  // The remainder keeps the index inside the seven praises: 16 gives 2, "wonderful.mp3". Without a
  // random service it is 0, the first one.
  const uint32_t n = (r ? r->next32() : 0) % std::size(shadow::kPraise);
  play(shadow::kPraise[n]);
}

// Runs one second after the tap on the next button and replaces this scene with a fresh game, so
// no state has to be reset here.
void ShadowMatching::next_view(float) {
  engine::Director* d = engine::Director::get();
  // A scene already chosen this frame (the popup's Yes) wins; a second game is never built.
  if (d->isSceneChangePending()) return;
  stopEffects();
  d->replaceSceneMoveInFromRight(0.5f, createScene());
}

void ShadowMatching::get_touch(float) { parts_locked = false; }

void ShadowMatching::level_screen(float) { openExitPopup(); }
