// The demo screen. It uses the pack's start-screen art by name, so with the pack built it looks
// like a game screen, and without it every image is the placeholder checker.
#include "platform/desktop/demo_scene.h"

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/input/events.h"
#include "engine/nodes/label.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/key_value_store.h"
#include "engine/services/services.h"

namespace desktop {

namespace {

using namespace engine;

Scene* createDemo() {
  Scene* scene = Scene::create();
  Sprite* bg = Sprite::create("Loading_Screen_Portrait_BG.png");
  bg->setName("bg");
  bg->setPosition(384, 512);
  scene->addChild(bg, -1);

  Sprite* title = Sprite::create("Loading_Screen_Portrait_Tittle.png");
  title->setName("title");
  title->setPosition(384, 820);
  scene->addChild(title);
  title->runAction(act::repeatForever(act::sequence(act::scaleTo(0.8f, 1.05f), act::scaleTo(0.8f, 1.0f))));

  Sprite* pic = Sprite::create("Loading_Screen_Portrait_Pic.png");
  pic->setName("pic");
  pic->setPosition(384, 560);
  scene->addChild(pic);
  pic->runAction(act::repeatForever(act::sequence(act::rotateTo(1.0f, 8), act::rotateTo(1.0f, -8))));

  Label* label = Label::createWithTTF("Plumora demo", "fonts/Big_Bottom_Typeface_Normal.ttf", 48);
  label->setName("label");
  label->setPosition(384, 980);
  scene->addChild(label);

  Sprite* barBack = Sprite::create("Progress_Bar_1.png");
  barBack->setPosition(384, 140);
  scene->addChild(barBack);
  ProgressTimer* bar = ProgressTimer::create(Sprite::create("Progress_Bar_2.png"));
  bar->setName("bar");
  bar->setMidpoint({0, 0.5f});
  bar->setBarChangeRate({1, 0});
  bar->setPosition(384, 140);
  scene->addChild(bar);
  bar->runAction(act::repeatForever(act::progressFromTo(5.0f, 0, 100)));

  Sprite* play = Sprite::create("Loading_Screen_Play_Button.png");
  play->setName("play");
  play->setPosition(384, 300);
  scene->addChild(play);

  auto* touch = TouchListener::create();
  touch->onTouchBegan = [play](Touch* t) {
    if (!play->getBoundingBox().containsPoint(t->getLocation())) return false;
    Services& s = Director::get()->services();
    if (s.audio) s.audio->playEffect("button_touch.mp3");
    if (s.store) {
      s.store->setBool("demo_played", true);
      s.store->flush();
    }
    play->stopAllActions();
    play->setScale(1);
    play->runAction(act::sequence(act::scaleTo(0.1f, 0.9f), act::easeBackOut(act::scaleTo(0.3f, 1.0f))));
    return true;
  };
  Director::get()->eventDispatcher().addTouchListener(touch, play);

  auto* keys = KeyListener::create();
  keys->onKeyReleased = [](KeyCode k) {
    if (k == KeyCode::Back) Director::get()->end();
  };
  Director::get()->eventDispatcher().addKeyListener(keys, scene);
  return scene;
}

}  // namespace

const ScreenTable& demoScreens() {
  static const ScreenTable table = {{"demo", &createDemo}};
  return table;
}

void demoLaunch(const std::string& startScreen) {
  Director* d = Director::get();
  if (!d->hasView()) d->createView("Plumora_New");
  d->setDisplayStats(false);
  d->setAnimationInterval(1.0 / 60);
  d->setDesignResolutionSize({768, 1024});
  if (AudioEngine* a = d->services().audio) {
    a->playMusic("Mainscreen.mp3", true);
    a->setMusicVolume(0.1f);
  }
  d->runWithScene(createScreen(demoScreens(), startScreen.empty() ? "demo" : startScreen));
}

}  // namespace desktop
