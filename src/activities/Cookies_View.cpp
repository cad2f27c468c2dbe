// The cookie story's scene: its objects and close-ups in their starting states, the action
// recipes the steps share, the once-a-second story driver and the small sound methods. The touch
// rules that carry out each step live in Cookies_View_touch.cpp.
#include "src/activities/Cookies_View.h"

#include <string>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/services.h"
#include "src/activities/Cookies_View_tables.h"
#include "src/app/design_space.h"

using namespace engine::act;
using cookies::at;

namespace {

engine::AudioEngine* audio() { return engine::Director::get()->services().audio; }

void play(const char* file, bool loop = false) {
  if (engine::AudioEngine* a = audio()) a->playEffect(file, loop);
}

// Every object is stretched with the window unless its row says otherwise.
template <class T>
T* place(engine::Node* parent, T* node, const char* name, engine::Vec2 design, int z) {
  node->setName(name);
  node->setPosition(at(design));
  node->setScale(DX(1), DY(1));
  parent->addChild(node, z);
  return node;
}

engine::Sprite* sprite(engine::Node* parent, const char* name, const char* file, engine::Vec2 design, int z = 0) {
  return place(parent, engine::Sprite::create(file), name, design, z);
}

engine::Sprite* hiddenSprite(engine::Node* parent, const char* name, const char* file, engine::Vec2 design) {
  engine::Sprite* s = sprite(parent, name, file, design);
  s->setVisible(false);
  return s;
}

engine::SkeletonNode* skeleton(engine::Node* parent, const char* name, const char* file, engine::Vec2 design,
                               float scale, const char* animation, bool loop, float timeScale) {
  engine::SkeletonNode* s = place(parent, engine::SkeletonNode::create(file), name, design, 0);
  s->setScale(DS(scale));
  s->setSkin("default");
  s->setAnimation(0, animation, loop);
  s->setTimeScale(timeScale);
  return s;
}

// A close-up starts closed, at scale 0, with the shared backdrop as its first child.
engine::Layer* closeUp(engine::Node* parent, const char* name, int z) {
  engine::Layer* layer = engine::Layer::create();
  layer->setName(name);
  layer->setPosition(0, 0);
  layer->setScale(0);
  parent->addChild(layer, z);
  sprite(layer, (std::string(name) + "_backdrop").c_str(), "Zoom_Screen.png", {384, 512});
  return layer;
}

}  // namespace

engine::Scene* Cookies_View::createScene() { return createScreenScene<Cookies_View>(); }

bool Cookies_View::init() {
  if (!beginScreen()) return false;
  if (engine::AudioEngine* a = audio())
    for (const char* file : cookies::kPreloads) a->preloadEffect(file);
  // Scheduled before Start_Story: both fall due at 2 s, and the stop must not cut the voice.
  later(&Cookies_View::Stop_sound, "Stop_sound", 2);

  buildScene();
  buildCloseUps();

  addTouchListener();
  addKeyListener();

  story_step = 1;
  box_index = 1;
  crack_stage = 1;

  schedule([this](float dt) { Progress_Update(dt); }, "Progress_Update", 1);
  later(&Cookies_View::Start_Story, "Start_Story", 2);

  tool_glow = place(this, engine::ParticleSystem::create("okicon.plist"), "tool_glow", {651, 208}, 0);
  tool_glow->setVisible(false);

  if (values().bannerSqueeze) startBannerSqueeze();
  setTag(kLayerTag);
  schedule([this](float dt) { IsBgSound(dt); }, "IsBgSound");
  return true;
}

void Cookies_View::buildScene() {
  using namespace cookies::marker;
  background = addBackground("Coockies_View_Bg.png", DX(1), DY(1));
  cookie_jar = sprite(this, "cookie_jar", "Cookie_Jar.png", {527, 832});
  cookie_jar->setOpacity(kReady);
  fridge = sprite(this, "fridge", "Refrigerator.png", {532, 472});

  thought_bubble = sprite(this, "thought_bubble", "Cookie_Thought.png", {74, 440});
  thought_bubble->setScale(0, DY(1));
  thought_bubble->runAction(sequence(delay(2), jellyPop()));

  jump_button = sprite(this, "jump_button", "Jump_Button.png", {679, 85});
  jump_button->setScale(0);
  jump_button->setOpacity(kReady);

  hint_arrow = sprite(this, "hint_arrow", "Cookies_Arrow.png", {181, 382}, 100);
  hint_arrow->setScale(DS(1));
  hint_arrow->setRotation(30);
  hint_arrow->setVisible(false);
  hint_arrow->runAction(repeatForever(pulse()));
  hint_arrow->runAction(sequence(delay(2), show()));

  home_button = sprite(this, "home_button", "Level_Screen_Button.png", {75, 830});
  more_games_button = sprite(this, "more_games_button", "More_Games.png", {75, 730});
  // Right of the window and never moved into it: the story ends without leading on.
  next_button = sprite(this, "next_button", "Next_Button.png", {900, 800});

  table_thumb = sprite(this, "table_thumb", "Table_Thumb.png", {1664, 138});
  table_thumb->setOpacity(kReady);
  table_tool = sprite(this, "table_tool", "Table_Use.png", {1664, 138});
  box_thumb = sprite(this, "box_thumb", "Box_2.png", {1664, 138});
  box_thumb->setOpacity(kReady);
  box_tool = sprite(this, "box_tool", "Box_1.png", {1664, 138});
  constexpr const char* kShadowNames[] = {"box_shadows_1", "box_shadows_2", "box_shadows_3", "box_shadows_4"};
  for (size_t i = 0; i < box_shadows.size(); ++i)
    box_shadows[i] = hiddenSprite(this, kShadowNames[i], "Box_Shadow.png", cookies::kBoxShadows[i]);

  crushed_baby = hiddenSprite(this, "crushed_baby", "Broken_Box_Down_Character.png", {344, 202});
  crushed_box = hiddenSprite(this, "crushed_box", "Broken_Box_Down.png", {350, 142});
  broken_box_bottom = hiddenSprite(this, "broken_box_bottom", "Broken_Box.png", {352, 219});
  broken_box_middle = hiddenSprite(this, "broken_box_middle", "Broken_Box.png", {350, 296});
  broken_box_top = hiddenSprite(this, "broken_box_top", "Broken_Box.png", {348, 373});
  for (engine::Sprite* b : {broken_box_bottom, broken_box_middle, broken_box_top}) b->setOpacity(kReady);

  trampoline_thumb = sprite(this, "trampoline_thumb", "Trampoline_Thumb.png", {1655, 149});
  trampoline_thumb->setOpacity(kReady);
  trampoline_tool = hiddenSprite(this, "trampoline_tool", "Trampoline_Use.png", {342, 146});

  baby = skeleton(this, "baby", "Baby", {-300, 119}, 0.7f, "Walk", true, 0.2f);
  engine::Action* walk = baby->runAction(moveTo(2, at({103, 37})));
  walk->setTag(cookies::kWalkInTag);
  baby->runAction(sequence(delay(2), call([this] { baby->clearTracks(); }), call([this] {
                             baby->addAnimation(1, "Stand", true, 0);
                             // The step is already 1 from the start; a step the child has
                             // taken during the walk-in is kept.
                             if (story_step < 1) story_step = 1;
                           })));

  jumping_baby = skeleton(this, "jumping_baby", "Jump", {444, 131}, 1, "Jump", false, 0.5f);
  jumping_baby->setVisible(false);
  trampoline = skeleton(this, "trampoline", "Trampoline", {401, 8}, 1, "Trampoline", true, 0.5f);
  trampoline->setVisible(false);

  progress_frame = sprite(this, "progress_frame", "Progress_Bar_2.png", cookies::kBarOut);
  progress_bar = engine::ProgressTimer::create(engine::Sprite::create("Progress_Bar_1.png"));
  progress_bar->setName("progress_bar");
  progress_bar->setPosition(at(cookies::kBarIn));
  // Fills from the bottom edge upward.
  progress_bar->setMidpoint({1, -1});
  progress_bar->setBarChangeRate({0, 1});
  progress_bar->setPercentage(0);
  addChild(progress_bar, 10);
}

void Cookies_View::buildCloseUps() {
  using namespace cookies::marker;
  box_zoom = closeUp(this, "box_zoom", 0);
  box_face = skeleton(box_zoom, "box_face", "Jar", {397, 94}, 1, "Box_Sad", true, 0.2f);
  box_left = sprite(box_zoom, "box_left", "Box_Zoom_Left.png", {287, 280});
  box_right = sprite(box_zoom, "box_right", "Box_Zoom_Right.png", {511, 280});
  cut_line = sprite(box_zoom, "cut_line", "Hint_Line.png", {402, 137});
  // The line rises from its foot, where the scissors must be brought.
  cut_line->setAnchorPoint({0.5f, 0});
  scissors = sprite(box_zoom, "scissors", "Scissor_1.png", {1646, 207});
  scissors->setOpacity(kReady);

  net_zoom = closeUp(this, "net_zoom", 0);
  net_face = skeleton(net_zoom, "net_face", "Trampoline", {397, 94}, 1, "Trampoline_Zoom", true, 0.4f);
  net_happy_face = skeleton(net_zoom, "net_happy_face", "Jar", {397, 94}, 1, "Jar_Happy", true, 0.4f);
  net_happy_face->setVisible(false);
  left_net = sprite(net_zoom, "left_net", "Left_Leg_Net.png", {275, 249});
  left_net->setOpacity(kReady);
  right_net = sprite(net_zoom, "right_net", "Right_Leg_Net.png", {532, 262});
  right_net->setOpacity(kReady);
  cutter = sprite(net_zoom, "cutter", "Cutter_1.png", {1646, 207});
  cutter->setOpacity(kReady);

  constexpr const char* kCookieNames[] = {"cookies_1", "cookies_2", "cookies_3", "cookies_4",
                                          "cookies_5", "cookies_6", "cookies_7"};
  for (size_t i = 0; i < cookies.size(); ++i) {
    cookies[i] = sprite(this, kCookieNames[i], "Cookie.png", cookies::kCookieStart, 9);
    // Three times as wide as the picture: the cookie art is drawn squeezed.
    cookies[i]->setScale(DX(3), DY(1));
    cookies[i]->setVisible(false);
  }

  jar_zoom = closeUp(this, "jar_zoom", 10);
  jar_face = skeleton(jar_zoom, "jar_face", "Jar", {397, 94}, 1, "Jar_Normal", false, 0.4f);
  jar_face->setOpacity(kReady);
  jar_glass = sprite(jar_zoom, "jar_glass", "Jar_1.png", {404, 593});
  hammer = sprite(jar_zoom, "hammer", "Hammer_Use.png", {646, 262});
  hammer->setOpacity(kReady);
}

void Cookies_View::later(void (Cookies_View::*method)(float), const char* key, float delay) {
  const std::string unique = std::string(key) + "#" + std::to_string(++later_count_);
  scheduleOnce([this, method](float dt) { (this->*method)(dt); }, unique, delay);
}

// --- recipes -----------------------------------------------------------------------------------

engine::Action* Cookies_View::jellyPop() const {
  return sequence(scaleTo(0.1f, DX(0.8f), DY(1)), scaleTo(0.1f, DX(1), DY(0.8f)), scaleTo(0.1f, DX(1), DY(1)),
                  scaleTo(0.1f, DX(1.1f), DY(0.9f)), scaleTo(0.1f, DX(0.9f), DY(1)), scaleTo(0.1f, DX(1), DY(1)));
}

engine::Action* Cookies_View::pulse() const { return sequence(scaleTo(0.5f, DS(1.1f)), scaleTo(0.5f, DS(1))); }

void Cookies_View::buttonReturn(bool forever) {
  jump_button->runAction(
      sequence(delay(1.5f), fadeTo(0.1f, cookies::marker::kReady), forever ? repeat(pulse(), 1000) : pulse()));
}

void Cookies_View::barReturn() {
  progress_frame->runAction(sequence(delay(1.5f), moveTo(0.5f, at(cookies::kBarIn))));
}

void Cookies_View::barLeaving() {
  progress_bar->setVisible(false);
  progress_frame->runAction(sequence(moveTo(0.5f, at(cookies::kBarOut))));
}

void Cookies_View::buttonLeaving() {
  jump_button->stopAllActions();
  jump_button->runAction(sequence(scaleTo(0.5f, 0)));
}

void Cookies_View::arrowPulseAt(engine::Vec2 p, float showAfter) {
  hint_arrow->setScale(DS(1));
  hint_arrow->setPosition(at(p));
  hint_arrow->runAction(repeatForever(pulse()));
  if (showAfter > 0)
    hint_arrow->runAction(sequence(delay(showAfter), show()));
  else
    hint_arrow->setVisible(true);
}

void Cookies_View::arrowSwipe(engine::Vec2 from, engine::Vec2 to) {
  hint_arrow->setPosition(at(from));
  hint_arrow->runAction(repeatForever(sequence(show(), moveTo(1, at(to)), hide(), moveTo(1, at(from)))));
}

void Cookies_View::openCloseUp(engine::Layer* layer) { layer->runAction(sequence(scaleTo(0.5f, DS(1)))); }

void Cookies_View::closeCloseUp(engine::Layer* layer, float after) {
  layer->runAction(sequence(delay(after), scaleTo(0.5f, 0)));
}

void Cookies_View::setThought(const char* picture) { thought_bubble->setTexture(picture); }

// --- the driver --------------------------------------------------------------------------------

void Cookies_View::Progress_Update(float) {
  // The bar clamps to 0..100, so a series that overshoots still ends exactly at 100.
  if (progress_bar->getPercentage() == 100) {
    barLeaving();
    if (trampoline->isVisible()) baby->setVisible(false);
    switch (story_step) {
      case 2:
        story_step = 3;
        thought_bubble->runAction(sequence(delay(0.5f), jellyPop()));
        setThought("Table_Thought.png");
        thought_bubble->setPosition(at({100, 440}));
        table_thumb->runAction(sequence(delay(0.5f), moveTo(0.5f, at(cookies::kTrayTableAndBoxes))));
        hint_arrow->setScale(DS(1));
        arrowSwipe({659, 274}, {402, 325});
        buttonLeaving();
        break;
      case 5:
        story_step = 6;
        arrowPulseAt({457, 578}, 0.5f);
        buttonLeaving();
        break;
      case 17:
        progress_bar->setPercentage(0);
        story_step = 18;
        arrowPulseAt({461, 394}, 0);
        buttonLeaving();
        trampoline_tool->runAction(sequence(hide()));
        baby->runAction(sequence(hide(), fadeTo(0.1f, 0)));
        trampoline->runAction(sequence(show()));
        break;
      case 22:
        story_step = 23;
        jumping_baby->clearTracks();
        jumping_baby->setSlotsToSetupPose();
        jumping_baby->addAnimation(3, "Jar_Head", true, 0);
        jumping_baby->setVisible(true);
        arrowPulseAt({400, 499}, 0.5f);
        buttonLeaving();
        baby->runAction(sequence(hide(), fadeTo(0.1f, 0)));
        break;
      default:
        break;
    }
  }

  // The net step ends once both nets have shrunk away.
  if (right_net->getScaleX() != 0 || left_net->getScaleX() != 0) return;
  // Not quite 0, so that this passes only once.
  right_net->setScale(0.01f);
  story_step = 21;
  net_face->runAction(sequence(hide()));
  net_happy_face->runAction(sequence(show()));
  closeCloseUp(net_zoom, 2);
  const engine::Vec2 c = cutter->getPosition();
  cutter->runAction(sequence(easeBackIn(moveTo(0.5f, {c.x + DX(1000), c.y})), hide()));
  baby->setPosition(at({145, 50}));
  baby->runAction(sequence(delay(2.5f), show(), fadeTo(0.1f, 255)));
  thought_bubble->runAction(sequence(delay(2.5f), jellyPop()));
  setThought("Push_Thought.png");
  later(&Cookies_View::Push_Fridge, "Push_Fridge", 2.5f);
  hint_arrow->setPosition(at({216, 373}));
  hint_arrow->runAction(sequence(delay(2.5f), show()));
}

// --- scheduled sounds and effects -------------------------------------------------------------

void Cookies_View::Stop_sound(float) {
  if (engine::AudioEngine* a = audio()) a->stopAllEffects();
}

void Cookies_View::Start_Story(float) { play("cookie1.mp3"); }
void Cookies_View::Trampoline_sound(float) { play("cookie8.mp3"); }
void Cookies_View::Push_Fridge(float) { play("cookie5.mp3"); }

void Cookies_View::Box_Fall(float) {
  play("boxfallen.mp3");
  // Cries until the next Stop_sound, two seconds after the box is cut open.
  play("crying-10.mp3", true);
}

void Cookies_View::Popup_sound(float) { play("popup_2.mp3"); }
void Cookies_View::Fall_down(float) { play("falldown.mp3"); }
void Cookies_View::Jar_Crash(float) { play("jar_Crash.mp3"); }
void Cookies_View::Baby_Happy(float) { play("laughs-50.mp3"); }

void Cookies_View::Eating_sound(float) {
  play("eating.mp3");
  engine::ParticleSystem* crumbs = engine::ParticleSystem::create("eating.plist");
  place(this, crumbs, "eating", cookies::kMouth, 200);
}

void Cookies_View::Level_Complete(float) {
  play("yummy.mp3");
  play("win.mp3");
  engine::ParticleSystem* confetti = engine::ParticleSystem::create("paperparticle.plist");
  place(this, confetti, "confetti", {384, 1024}, 0);
}
