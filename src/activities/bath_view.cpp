// The bath's scene: its objects in their starting stages, the hint arrow, the baby's moods and
// the celebration. The touch rules that move the bath on live in bath_view_touch.cpp.
#include "src/activities/bath_view.h"

#include <string>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/nodes/frame_animation.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/random.h"
#include "engine/services/services.h"
#include "src/activities/bath_view_internal.h"
#include "src/activities/bath_view_tables.h"
#include "src/app/design_space.h"

using namespace engine::act;
using bath::at;

namespace bath {

// Looks the service up on each call instead of caching it. The pointer can be null, so callers
// test it before use and the scene runs on without sound.
engine::AudioEngine* audio() { return engine::Director::get()->services().audio; }

// Hands back the id of the started effect, or 0 when there is no audio service.
unsigned play(const char* file) {
  engine::AudioEngine* a = audio();
  return a ? a->playEffect(file) : 0;
}

engine::Action* markerFadeTo(float t, uint8_t opacity) {
  // The opacity is the object's stage: a gradual fade would pass through the values of other
  // stages (a calmed baby fading to 255 would be "ready to leave the tub" at 254 for a frame),
  // and a touch in that frame would run the wrong step. The step between these values cannot
  // be seen, so the value is held and set when the fade would end.
  return sequence(delay(t), fadeTo(0, opacity));
}

engine::Action* markerFadeIn(float t) { return markerFadeTo(t, 255); }

// The tracks go first, so that no running animation is left to overwrite the setup pose applied
// after it.
void clearToPose(engine::SkeletonNode* skeleton) {
  skeleton->clearTracks();
  skeleton->setToSetupPose();
}

}  // namespace bath

namespace {

// Every object is stretched with the window unless its row says otherwise.
template <class T>
T* place(engine::Node* parent, T* node, const char* name, engine::Vec2 design, int z) {
  // DX(1) and DY(1) are separate factors for width and height, so a node may be stretched
  // unevenly. Position and scale are set here before the node is returned, so a caller that wants
  // other values must set them afterwards, as the water, the sponge foam and the buttons do.
  node->setName(name);
  node->setPosition(at(design));
  node->setScale(DX(1), DY(1));
  parent->addChild(node, z);
  return node;
}

engine::Sprite* sprite(engine::Node* parent, const char* name, const char* file, engine::Vec2 design, int z) {
  return place(parent, engine::Sprite::create(file), name, design, z);
}

// The system starts hidden, and whoever needs it must make it visible. The confetti in
// end_particle() goes through place() directly and so shows at once.
engine::ParticleSystem* particles(engine::Node* parent, const char* name, const char* file, engine::Vec2 design,
                                  int z) {
  engine::ParticleSystem* p = place(parent, engine::ParticleSystem::create(file), name, design, z);
  p->setVisible(false);
  return p;
}

// `file` is a base name: "Tub" loads Tub.json and Tub.atlas. Opacity starts at 254 and not 255
// because the value is read as a stage, so changing it for looks would change which touch rules
// apply.
engine::SkeletonNode* skeleton(engine::Node* parent, const char* name, const char* file, engine::Vec2 design,
                               int z) {
  const std::string base(file);
  engine::SkeletonNode* s = engine::SkeletonNode::create(base + ".json", base + ".atlas", 1);
  place(parent, s, name, design, z);
  s->setTimeScale(0.2f);
  s->setOpacity(254);
  return s;
}

}  // namespace

engine::Scene* bath_view::createScene() { return createScreenScene<bath_view>(); }

bath_view* bath_view::create() { return createScreenLayer<bath_view>(); }

bool bath_view::init() {
  if (engine::AudioEngine* a = bath::audio()) {
    for (const char* file : bath::kPreloads) a->preloadEffect(file);
    // Silences whatever is still sounding, loops included, before this screen plays anything of
    // its own.
    a->stopAllEffects();
  }
  // On failure nothing has been built yet and the node fields are still null.
  if (!beginScreen()) return false;
  // Must be read before buildTools(), which places the progress bar as a fraction of the window.
  window_size = engine::Director::get()->getWinSize();

  // The scene comes first because buildTools() attaches the water drops and the worn goggles to
  // `baby`, which buildScene() creates.
  buildScene();
  buildTools();
  buildButtonsAndHint();

  hint_from = at(bath::kHintStart.from);
  hint_to = at(bath::kHintStart.to);
  // The path is stored before the timer is set, since Pointer_movement() reads hint_from and
  // hint_to when it fires, not when it is scheduled.
  scheduleNamed(&bath_view::Pointer_movement, "Pointer_movement", 0.1f);

  finishScreen();
  setTag(kLayerTag);
  return true;
}

// Depth makes the tub hollow: its back and the bathing baby are at 0, the water at 2, the front
// wall at 4, and the walking baby and the tap at 5, in front of it all.
void bath_view::buildScene() {
  background = sprite(this, "background", "Bath_View_Bg.png", {384, 512}, 0);
  tub_back = sprite(this, "tub_back", "Back_View_Tub.png", {384, 427}, 0);

  // The bathing baby is a skeleton of its own, hidden while the other one, `baby`, is outside the
  // tub.
  tub_baby = skeleton(this, "tub_baby", "Tub", {370, 176}, 0);
  tub_baby->setAnimation(0, "Happy", true);
  tub_baby->setVisible(false);

  tub_water = sprite(this, "tub_water", "Tub_Water.png", {373, 435}, 2);
  tub_water->setScale(0, 0);

  // Foam and bubbles start just above the tub baby; the gel later tucks them behind the rim.
  tub_foam = particles(this, "tub_foam", "foam-ld-bubble.plist", {374, 434}, tub_baby->getLocalZOrder() + 1);
  // A duration of -1 means it emits without end; it stays unseen because particles() has hidden
  // it.
  tub_foam->setDuration(-1);
  bubble_layer = sprite(this, "bubble_layer", "Shampoo_Bubble.png", {382, 568}, tub_baby->getLocalZOrder() + 1);
  // The 10 is taken off after scaling, so it is in window units. Where DY doubles, this gives 1136
  // - 10 = 1126, while DY(558) would give 1116.
  bubble_layer->setPosition(DX(382), DY(568) - 10);
  bubble_layer->setOpacity(0);

  tap_splash = particles(this, "tap_splash", "tapparticle.plist", {626, 557}, 0);
  tub_front = sprite(this, "tub_front", "Front_View_Tub.png", {384, 427}, 4);
  sponge_foam = particles(this, "sponge_foam", "foam-ld (1).plist", {57, 58}, 4);
  sponge_foam->setScale(DX(0.8f), DY(0.8f));

  // Starts beyond the left edge with "Walk" on track 0, the track that change_animation() later
  // clears.
  baby = skeleton(this, "baby", "Baby", {-150, 113}, 5);
  baby->setAnimation(0, "Walk", true);

  water_stream = sprite(this, "water_stream", "Water_Animation_1.png", {416, 440}, 5);
  water_stream->setVisible(false);
  tap_pipe = sprite(this, "tap_pipe", "Tap_Pipe.png", {679, 535}, 5);
  tap_handle = sprite(this, "tap_handle", "Tap_On_Off.png", {743, 512}, 5);
  tap_handle->setOpacity(bath::marker::kTapUnused);

  puddle_1 = sprite(this, "puddle_1", "Water_Floor_1.png", {127, 123}, 0);
  puddle_1->setVisible(false);
  puddle_2 = sprite(this, "puddle_2", "Water_Floor_2.png", {597, 84}, 0);
  puddle_2->setVisible(false);
}

void bath_view::buildTools() {
  using namespace bath::marker;
  // Tools come in pairs: an icon parked at kOffPanelX, whose opacity holds its stage, and a hidden
  // larger picture for use in the hand.
  mop_thumb = sprite(this, "mop_thumb", "Mop_Thumb.png", {bath::kOffPanelX, 180}, 0);
  mop_thumb->setOpacity(kMopHidden);
  mop_tool = sprite(this, "mop_tool", "Mop_Use_1.png", {679, 217}, 5);
  mop_tool->setVisible(false);

  progress_frame = sprite(this, "progress_frame", "Progress_Bar_2.png", {-50, 508}, 5);
  progress_bar = place(this, engine::ProgressTimer::create(engine::Sprite::create("Progress_Bar_1.png")),
                       "progress_bar", {0, 0}, 5);
  // Off screen to the left until the first rubbing step slides it in.
  progress_bar->setPosition(window_size.width * -50 / 1024, window_size.height * 253 / 768);
  progress_bar->setAnchorPoint({0.1f, 0});
  progress_bar->setMidpoint({1, 0});
  progress_bar->setBarChangeRate({0, 1});
  progress_bar->setPercentage(0);

  gel_thumb = sprite(this, "gel_thumb", "Bubble_Gel_Thumb.png", {bath::kOffPanelX, 155}, 0);
  gel_thumb->setOpacity(kParked);
  gel_tool = sprite(this, "gel_tool", "Bubble_Gel_Use_1.png", {675, 155}, 5);
  gel_tool->setVisible(false);
  gel_drop = sprite(this, "gel_drop", "Shampoo_Drop.png", {561, 536}, 5);
  gel_drop->setOpacity(0);

  soap_thumb = sprite(this, "soap_thumb", "Soap_Thumb.png", {bath::kOffPanelX, 110}, 0);
  soap_thumb->setOpacity(kParked);
  soap_foam = sprite(this, "soap_foam", "Foam_Use.png", {339, 521}, 5);
  soap_foam->setOpacity(0);
  soap_tool = sprite(this, "soap_tool", "Soap_Use.png", {676, 110}, 5);
  soap_tool->setVisible(false);

  shampoo_thumb = sprite(this, "shampoo_thumb", "Shampoo_Thumb.png", {bath::kOffPanelX, 158}, 0);
  shampoo_thumb->setOpacity(kParked);
  // Waits below the bottom edge, at a negative height, instead of beside the panel like the icons.
  sponge = sprite(this, "sponge", "Sponge.png", {406, -80}, 5);
  sponge->setOpacity(kParked);
  shampoo_tool = sprite(this, "shampoo_tool", "Shampoo_Use.png", {674, 158}, 5);
  shampoo_tool->setVisible(false);
  shampoo_drop = sprite(this, "shampoo_drop", "Shampoo_Drop.png", {395, 156}, 5);
  shampoo_drop->setOpacity(0);

  goggles_thumb = sprite(this, "goggles_thumb", "Goggles_Thumb.png", {bath::kOffPanelX, 158}, 5);
  goggles_thumb->setOpacity(kParked);

  // Both ride on the baby, in its own coordinates.
  water_drops = sprite(baby, "water_drops", "Water_Dropes_Use.png", {-5, 374}, 0);
  water_drops->setVisible(false);
  baby_goggles = sprite(baby, "baby_goggles", "Goggles_Use.png", bath::kGogglesOnFace, 0);
  baby_goggles->setVisible(false);

  shower_spray = particles(this, "shower_spray", "shower_particle_top.plist", {354, 764}, 5);
  shower = sprite(this, "shower", "Shower_Use.png", bath::kShowerUp, 5);
  shower->setOpacity(kShowerParked);

  towel_thumb = sprite(this, "towel_thumb", "Towel_Thumb.png", {bath::kOffPanelX, 94}, 0);
  towel_thumb->setOpacity(kParked);
  towel_tool = sprite(this, "towel_tool", "Towel_Use.png", {675, 112}, 6);
  towel_tool->setVisible(false);
}

void bath_view::buildButtonsAndHint() {
  more_games_button = sprite(this, "more_games_button", "bathview_more.png", {53, 0}, 6);
  more_games_button->setPosition(DX(53), DY(894) + 50);
  home_button = sprite(this, "home_button", "bathview_level.png", {719, 0}, 6);
  home_button->setPosition(DX(719), DY(894) + 50);
  next_button = sprite(this, "next_button", "bathview_next.png", {53, 0}, 6);
  // The offsets +50 and -60 are window units, so this button sits 110 units below
  // more_games_button at any stretch.
  next_button->setPosition(DX(53), DY(894) - 60);
  // Zero scale keeps it out of sight and out of reach until the celebration grows it.
  next_button->setScale(0, 0);

  constexpr engine::Vec2 kFaceMarkers[] = {{361, 384}, {314, 374}, {413, 386}};
  constexpr const char* kFaceMarkerNames[] = {"face_markers_1", "face_markers_2", "face_markers_3"};
  // The bound comes from the field while the positions and names come from the two tables above,
  // so all three must keep the same length or the loop reads past a table.
  for (size_t i = 0; i < face_markers.size(); ++i) {
    // Invisible touch zones over the face of the baby once it stands outside the tub.
    face_markers[i] = sprite(this, kFaceMarkerNames[i], "CloseNormal.png", kFaceMarkers[i], 6);
    face_markers[i]->setVisible(false);
    face_markers[i]->setOpacity(bath::marker::kFaceBeforeDrying);
  }

  hint_arrow = sprite(this, "hint_arrow", "Arrow.png", {266, 578}, 10);
  hint_arrow->setRotation(150);
  hint_arrow->setVisible(false);
}

// The lambda turns a member function into the plain callback scheduleOnce() takes; the method runs
// one time, `delay` seconds later.
void bath_view::scheduleNamed(void (bath_view::*method)(float), const char* key, float delay) {
  scheduleOnce([this, method](float dt) { (this->*method)(dt); }, key, delay);
}

// Stopping the old actions keeps two bobbing loops from pulling the arrow apart. One round trip
// takes a second. The running loop holds the path it was started with, so new values in hint_from
// and hint_to need another call to show.
void bath_view::Pointer_movement(float) {
  hint_arrow->stopAllActions();
  hint_arrow->setPosition(hint_from);
  hint_arrow->setVisible(true);
  hint_arrow->runAction(repeatForever(sequence(moveTo(0.5f, hint_to), moveTo(0.5f, hint_from))));
}

// The path changes at once but the arrow moves only when the timer fires. Without `hide` it stands
// still at its old place for `delay` seconds.
void bath_view::moveHint(const bath::HintPath& path, float delay, bool hide) {
  hint_arrow->stopAllActions();
  if (hide) hint_arrow->setVisible(false);
  hint_from = at(path.from);
  hint_to = at(path.to);
  scheduleNamed(&bath_view::Pointer_movement, "Pointer_movement", delay);
}

namespace {
// The tub baby's reactions: start from the setup pose so the new animation plays cleanly.
void playTubAnimation(engine::SkeletonNode* tub_baby, const char* name, float timeScale) {
  tub_baby->runAction(sequence(call([tub_baby] { tub_baby->clearTracks(); }),
                               call([tub_baby] { tub_baby->setToSetupPose(); }),
                               call([tub_baby, name] { tub_baby->addAnimation(1, name, true, 0); }),
                               call([tub_baby, timeScale] { tub_baby->setTimeScale(timeScale); })));
}
}  // namespace

void bath_view::hi_ani(float) { playTubAnimation(tub_baby, "Hi", 0.5f); }

// The time scale belongs to the skeleton, not to the animation, so 0.2 has to be set again here or
// the 0.5 of hi_ani() would carry over.
void bath_view::look_ani(float) { playTubAnimation(tub_baby, "Look", 0.2f); }

// Clears just the track that holds "Walk"; "Stand" then loops on track 1.
void bath_view::change_animation(float) {
  baby->clearTrack(0);
  baby->setBonesToSetupPose();
  baby->addAnimation(1, "Stand", true, 0);
}

void bath_view::cry_animation(float) {
  // Not kept: the crying ends when all effects stop (calming, the tub, leaving).
  if (engine::AudioEngine* a = bath::audio()) a->playEffect("crying_baby.mp3", true);
  // Set directly and not through markerFadeTo(), so the crying stage applies from the same moment
  // as the sound and the animation.
  baby->setOpacity(bath::marker::kBabyCrying);
  bath::clearToPose(baby);
  baby->addAnimation(2, "Cry", true, 0);
}

// Calms the baby and starts the next round. The ready stage begins after 0.1 s and cry_animation()
// ends it at 5 s, which leaves the child about 4.9 s to act before calming is needed again.
void bath_view::stand_ani(float) {
  if (engine::AudioEngine* a = bath::audio()) a->stopAllEffects();
  engine::SkeletonNode* b = baby;
  baby->runAction(sequence(call([b] { b->clearTracks(); }), call([b] { b->setToSetupPose(); }),
                           call([b] { b->addAnimation(1, "Stand", true, 0); }),
                           bath::markerFadeTo(0.1f, bath::marker::kBabyReady)));
  // Unless the child puts the baby into the tub first, it cries again.
  scheduleNamed(&bath_view::cry_animation, "cry_animation", 5);
}

void bath_view::random_sound_bathview() {
  engine::Random* r = engine::Director::get()->services().random;
  // The remainder keeps the index inside the table; without a random service it is 0, the first
  // line of praise.
  const uint32_t n = (r ? r->next32() : 0) % std::size(bath::kPraise);
  bath::play(bath::kPraise[n]);
}

// Meant to run once per bath: each call adds another endless confetti system and another pulse on
// the button.
void bath_view::end_particle() {
  engine::ParticleSystem* confetti = engine::ParticleSystem::create("paperparticle.plist");
  place(this, confetti, "confetti", {404, 997}, 10);
  confetti->setDuration(-1);
  bath::play("Claping.mp3");
  bath::play("cheer.mp3");
  // The first scaleTo also brings the button up from the zero scale it was built with, which gives
  // it a box that can be touched. After that it swings between 1.1 and 1, one second per cycle.
  next_button->runAction(repeatForever(sequence(scaleTo(0.5f, DS(1.1f)), scaleTo(0.5f, DS(1)))));
}

// Three frames of 0.1 s make a 0.3 s cycle that runs until the actions of mop_tool are stopped.
void bath_view::mop_animation() {
  mop_tool->runAction(repeatForever(
      sequence(frameAnimation({"Mop_Use_1.png", "Mop_Use_2.png", "Mop_Use_3.png"}, 0.1f))));
}

// Added to the layer at the puddle's position, not to the puddle itself, so hiding or fading the
// puddle leaves the sparkle visible.
void bath_view::addSparkle(const engine::Sprite* puddle) {
  engine::ParticleSystem* sparkle = engine::ParticleSystem::create("start.plist");
  sparkle->setName("sparkle");
  sparkle->setPosition(puddle->getPosition());
  sparkle->setScale(DX(0.6f), DY(0.6f));
  sparkle->setDuration(0.5f);
  addChild(sparkle, 10);
}

float bath_view::progress() const { return progress_bar->getPercentage(); }

// `k` is in percentage points and adds to what is there: ten strokes of 2.5 from empty give 25.
void bath_view::progressBy(float k) { progress_bar->setPercentage(progress() + k); }

// Frame and bar are separate nodes, so both get the same delay and the same one-second move to
// travel as one.
void bath_view::slideProgressIn(float after) {
  progress_frame->runAction(sequence(delay(after), moveTo(1, at(bath::kProgressFrameIn))));
  progress_bar->runAction(sequence(delay(after), moveTo(1, at(bath::kProgressBarIn))));
}

// Only `x` varies; the heights stay those of the slid-in position. With `empty` the bar drains
// after it has arrived: for `after` = 2 it slides from 2 s to 3 s and reaches zero at 3.1 s.
// Progress added during that drain would be lost. Without `empty` the percentage is kept.
void bath_view::slideProgressOut(float after, float x, bool empty) {
  progress_frame->runAction(sequence(delay(after), moveTo(1, at({x, bath::kProgressFrameIn.y}))));
  if (empty)
    progress_bar->runAction(sequence(delay(after), moveTo(1, at({x, bath::kProgressBarIn.y})), progressTo(0.1f, 0)));
  else
    progress_bar->runAction(sequence(delay(after), moveTo(1, at({x, bath::kProgressBarIn.y}))));
}

uint32_t bath_view::startRubbingSound(const char* file) {
  engine::AudioEngine* a = bath::audio();
  if (!a) return 0;
  const uint32_t id = a->playEffect(file, true);
  // Paused right after starting, so the id is valid for later resuming. A result of 0 means there
  // is no audio service.
  a->pauseEffect(id);
  return id;
}

// Reads touch_point, so the touch handler must store the current position first. Visibility and
// opacity are not looked at: a hidden node can still be hit, and the rules have to check its stage
// themselves.
bool bath_view::touched(const engine::Node* node) const {
  const engine::Rect box = node->getBoundingBox();
  return box.containsPoint(touch_point);
}

// Compares the boxes, not the drawn shapes, so transparent corners count as contact.
bool bath_view::overlaps(const engine::Node* a, const engine::Node* b) const {
  return a->getBoundingBox().intersectsRect(b->getBoundingBox());
}
