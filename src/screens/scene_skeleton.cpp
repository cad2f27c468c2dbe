#include "src/screens/scene_skeleton.h"

#include <array>

#include "engine/actions/actions.h"
#include "engine/nodes/sprite.h"
#include "src/app/design_space.h"
#include "engine/services/audio_engine.h"
#include "engine/services/services.h"
#include "src/app/GameApplication.h"
#include "src/app/globals.h"
#include "src/app/screens.h"
#include "src/screens/UiButton.h"

namespace {

using enum BackKey;

// Icon positions are design coordinates given to addIcon.
const std::array kScreens = {
    ScreenValues{"lodingscreen", 0, false, 0, 0, None, false, true, false, nullptr},
    ScreenValues{"Main_Screen", 50, true, 88.80f, 713.01f, EndApplication, false, false, false, &Main_Screen_Ui},
    // The hub places its overlay and icon itself.
    ScreenValues{"Level_Screen", 0, false, 0, 0, ToTitle, false, false, false, &Level_Screen_Ui},
    ScreenValues{"Sub_Level_Screen", 50, true, 642.00f, 902.31f, ToActivityHub, true, true, false,
                 &Sub_Level_Screen_Ui},
    ScreenValues{"Loading_AD", 0, false, 0, 0, None, false, false, false, nullptr},
    ScreenValues{"bath_view", 50, true, 689.80f, 783.01f, PopupAudioFirst, true, true, true, &bathView_Ui},
    ScreenValues{"EatingScene", 50, true, 524.20f, 920.01f, PopupPopupFirst, true, true, true, &EatingScene_Ui},
    ScreenValues{"Sleeping_View", 50, true, 667.20f, 909.52f, PopupPopupFirst, false, true, false,
                 &Sleeping_View_Ui},
    ScreenValues{"Cookies_View", 50, true, 670, 919, PopupAudioFirst, true, true, false, &Cookies_View_Ui},
    ScreenValues{"Decoration_View", 50, true, 674.40f, 901.41f, PopupPopupFirst, true, true, false,
                 &Decoration_View_Ui},
    ScreenValues{"Decoration_View_2", 50, true, 674.40f, 901.41f, PopupPopupFirst, true, true, false,
                 &Decoration_View_2_Ui},
    ScreenValues{"Game_View_1", 100, true, 684.09f, 928.57f, PopupAudioFirst, false, true, false, &Game_View_1_Ui},
    ScreenValues{"Game_View_2", 100, true, 85, 905.57f, PopupAudioFirst, false, true, false, &Game_View_2_Ui},
    ScreenValues{"Abacus_Ball_Counting", 50, true, 684.09f, 928.57f, PopupAudioFirst, false, true, false,
                 &Abacus_Ball_Counting_Ui},
    ScreenValues{"ShadowMatching", 50, true, 684.09f, 928.57f, PopupAudioFirst, false, true, true,
                 &ShadowMatching_Ui},
};

engine::AudioEngine* audio() { return engine::Director::get()->services().audio; }

}  // namespace

const ScreenValues& screenValues(std::string_view className) {
  for (const ScreenValues& v : kScreens)
    if (className == v.className) return v;
  return kScreens[0];
}

bool GameScreen::beginScreen() {
  if (!Layer::init()) return false;
  if (values_.overlayZ > 0) {
    overlay_ = UiButton::createOverlay();
    if (values_.overlay) *values_.overlay = overlay_;
    addChild(overlay_, values_.overlayZ);
    if (values_.hasIcon) overlay_->addIcon(values_.iconX, values_.iconY);
  }
  return true;
}

void GameScreen::finishScreen() {
  addTouchListener();
  addKeyListener();
  if (values_.musicCheck) schedule([this](float dt) { IsBgSound(dt); }, "IsBgSound");
  if (values_.bannerSqueeze) startBannerSqueeze();
}

void GameScreen::addTouchListener() {
  engine::TouchListener* l = engine::TouchListener::create();
  l->setSwallowTouches(values_.swallowTouches);
  l->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
  l->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
  l->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
  // A touch the system takes away ends like a lifted finger, so a carried tool goes home.
  l->onTouchCancelled = [this](engine::Touch* t) { onTouchCancelled(t); };
  engine::Director::get()->eventDispatcher().addTouchListener(l, this);
}

void GameScreen::addKeyListener() {
  if (values_.backKey == None) return;
  engine::KeyListener* k = engine::KeyListener::create();
  k->onKeyReleased = [this](engine::KeyCode key) { onKeyReleased(key); };
  engine::Director::get()->eventDispatcher().addKeyListener(k, this);
}

engine::Sprite* GameScreen::addBackground(const char* file) { return addBackground(file, DS(1), DS(1)); }

engine::Sprite* GameScreen::addBackground(const char* file, float scaleX, float scaleY) {
  engine::Sprite* bg = engine::Sprite::create(file);
  bg->setName("background");
  bg->setPosition(DX(384), DY(512));
  bg->setScale(scaleX, scaleY);
  addChild(bg, 0);
  return bg;
}

void GameScreen::startBannerSqueeze() {
  GameApplication::GetBannerHeight(this);
  runAction(engine::act::repeatForever(engine::act::sequence(
      engine::act::delay(1.0f), engine::act::call([this] { GameApplication::GetBannerHeight(this); }))));
}

void GameScreen::onKeyReleased(engine::KeyCode) {
  // The key code is not examined: on a phone the only key that arrives is back.
  engine::Director* d = engine::Director::get();
  switch (values_.backKey) {
    case None:
      return;
    case EndApplication:
      d->end();
      return;
    case ToTitle:
      d->replaceScene(createScreen("Main_Screen"));
      return;
    case ToActivityHub:
      d->replaceScene(createScreen("Level_Screen"));
      return;
    case PopupAudioFirst:
    case PopupPopupFirst:
      openExitPopup();
      return;
  }
}

void GameScreen::openExitPopup() {
  if (open_check != 0) return;
  engine::Director* d = engine::Director::get();
  // A screen already being replaced (Yes, or a button, earlier in this frame) would take its
  // popup with it and leave the game paused with nothing to resume it.
  if (d->isSceneChangePending()) return;
  auto pauseAll = [d] {
    if (engine::AudioEngine* a = audio()) {
      a->pauseAllEffects();
      a->pauseMusic();
    }
    d->pause();
  };
  const bool audioFirst = values_.backKey != PopupPopupFirst;
  if (audioFirst) pauseAll();
  if (engine::Layer* popup = createExitPopup()) addChild(popup, 100);
  if (!audioFirst) pauseAll();
}

void GameScreen::IsBgSound(float) {
  engine::AudioEngine* a = audio();
  if (!a || a->isMusicPlaying()) return;
  a->playMusic("Mainscreen.mp3", true);
  a->setMusicVolume(0.1f);
}

void GameScreen::menuCloseCallback(engine::Ref*) { engine::Director::get()->end(); }

engine::Vec2 GameScreen::windowLocation(engine::Touch* touch) const {
  return engine::Director::get()->convertToGL(touch->getLocationInView());
}

engine::Vec2 GameScreen::touchLocation(engine::Touch* touch) const {
  return convertToNodeSpace(windowLocation(touch));
}

GameScreen* runningScreen() {
  engine::Director* d = engine::Director::get();
  engine::Scene* s = d ? d->getRunningScene() : nullptr;
  if (!s || s->getChildren().empty()) return nullptr;
  return dynamic_cast<GameScreen*>(s->getChildren().front());
}
