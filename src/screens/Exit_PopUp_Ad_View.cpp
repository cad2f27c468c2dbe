// The exit popup: a dimmed backdrop that takes every touch, the question and three buttons,
// drawn above the whole screen beneath and above the icon-advert frame.
#include "src/screens/Exit_PopUp_Ad_View.h"

#include "engine/core/director.h"
#include "engine/services/audio_engine.h"
#include "src/ads/vendrix.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"
#include "src/screens/navigation.h"

namespace {

// Above the icon-advert frame (13) and every ordinary node (0).
constexpr float kPopupDrawOrder = 14;
// The one place the game ever asks for the rectangle banner (1).
constexpr int kRectangleBannerPosition = Vendrix::RECT_BANNER_CENTER;
// A banner this low or lower counts as none: no icon advert goes with it.
constexpr int kNoBannerHeight = 20;

struct Widget {
  engine::ImageButton* Exit_PopUp_Ad_View::*field;
  const char* name;
  const char* image;
  float x, y;
  // The question and the buttons stand 90 units below their nominal places.
  bool lowered;
};

constexpr Widget kWidgets[] = {
    {&Exit_PopUp_Ad_View::backdrop, "backdrop", "Black_Screen.png", 384, 512, false},
    {&Exit_PopUp_Ad_View::dialogue, "dialogue", "Exit_Dialogue.png", 383.00f, 323.00f, true},
    {&Exit_PopUp_Ad_View::yes_button, "yes_button", "Yes_Button.png", 132.00f, 170.00f, true},
    {&Exit_PopUp_Ad_View::no_button, "no_button", "No_Buton.png", 636.00f, 170.00f, true},
    {&Exit_PopUp_Ad_View::more_button, "more_button", "More_Games_Button.png", 387.00f, 170.00f, true},
};

}  // namespace

Exit_PopUp_Ad_View* Exit_PopUp_Ad_View::create() { return engine::make<Exit_PopUp_Ad_View>(); }

engine::Scene* Exit_PopUp_Ad_View::scene() {
  engine::Scene* s = engine::Scene::create();
  if (Exit_PopUp_Ad_View* popup = create()) s->addChild(popup);
  return s;
}

bool Exit_PopUp_Ad_View::init() {
  if (!Layer::init()) return false;
  // First of all the screen beneath loses the finger it was following (a rub, a carried item),
  // so what it does on a lifted finger is paused with everything else just below.
  engine::Director::get()->eventDispatcher().setModalNode(this);
  // Paused, not stopped: No resumes the screen where it was, its looping sounds included (a
  // stopped loop could never be resumed); Yes stops them all before the hub opens.
  if (engine::AudioEngine* a = nav::audio()) a->pauseAllEffects();
  open_check = 1;
  Vendrix::hideBannerAds();
  Vendrix::hideIconAd();
  Vendrix::showRectangleBanner(kRectangleBannerPosition);

  for (const Widget& w : kWidgets) {
    engine::ImageButton* b = engine::ImageButton::create(w.image);
    b->setName(w.name);
    b->setPosition(DX(w.x), w.lowered ? DY(w.y) - 90 : DY(w.y));
    b->setGlobalZOrder(kPopupDrawOrder);
    addChild(b, 0);
    this->*w.field = b;
  }
  backdrop->setTouchHandler([this](engine::ImageButton* s, engine::TouchPhase t) { touchEvent(s, t); });
  yes_button->setTouchHandler([this](engine::ImageButton* s, engine::TouchPhase t) { Yes_touchEvent(s, t); });
  no_button->setTouchHandler([this](engine::ImageButton* s, engine::TouchPhase t) { No_touchEvent(s, t); });
  more_button->setTouchHandler([this](engine::ImageButton* s, engine::TouchPhase t) { More_touchEvent(s, t); });

  engine::TouchListener* l = engine::TouchListener::create();
  l->setSwallowTouches(false);
  l->onTouchBegan = [this](engine::Touch* t) { return onTouchBegan(t); };
  l->onTouchMoved = [this](engine::Touch* t) { onTouchMoved(t); };
  l->onTouchEnded = [this](engine::Touch* t) { onTouchEnded(t); };
  engine::Director::get()->eventDispatcher().addTouchListener(l, this);
  return true;
}

// The backdrop only takes the touch, so that the paused screen beneath never sees it.
void Exit_PopUp_Ad_View::touchEvent(engine::ImageButton*, engine::TouchPhase) {}

void Exit_PopUp_Ad_View::Yes_touchEvent(engine::ImageButton*, engine::TouchPhase type) {
  if (type != engine::TouchPhase::Began) return;
  open_check = 0;
  engine::Director::get()->eventDispatcher().setModalNode(nullptr);
  engine::AudioEngine* a = nav::audio();
  if (a) a->stopAllEffects();
  stopAllActions();
  unscheduleAllCallbacks();
  removeAllChildren();
  engine::Director::get()->resume();
  Vendrix::hideRectangleBanner();
  Vendrix::showInterstitialAds();
  // The title music starts again from its beginning on the hub, at the title music's own volume
  // (a screen with music of its own may have left it louder).
  if (a) {
    a->stopMusic();
    a->playMusic("Mainscreen.mp3", true);
    a->setMusicVolume(0.1f);
  }
  nav::openScreen(Sub_Level_Var != 0 ? "Sub_Level_Screen" : "Level_Screen");
}

void Exit_PopUp_Ad_View::No_touchEvent(engine::ImageButton*, engine::TouchPhase type) {
  if (type != engine::TouchPhase::Began) return;
  // Sub_Level_Var stays as it is: the mini-game beneath is still running, and a later Yes in it
  // has to lead back to the mini-game hub.
  open_check = 0;
  engine::Director::get()->eventDispatcher().setModalNode(nullptr);
  if (engine::AudioEngine* a = nav::audio()) {
    a->resumeEffect(expression_sound);
    a->resumeAllEffects();
    a->resumeMusic();
  }
  engine::Director::get()->resume();
  Vendrix::showBannerAdsTop();
  Vendrix::hideRectangleBanner();
  restoreIconAd();
  // The popup stays in the screen, empty, until the screen is replaced.
  for (const Widget& w : kWidgets) (this->*w.field)->setPosition(10000, 10000);
}

void Exit_PopUp_Ad_View::More_touchEvent(engine::ImageButton*, engine::TouchPhase type) {
  if (type != engine::TouchPhase::Began) return;
  Vendrix::showMoreApps();
}

void Exit_PopUp_Ad_View::restoreIconAd() {
  // StoreiconadX is 0 until some screen placed an icon advert: then there is nothing to restore.
  if (!Vendrix::isIconADLoaded() || Vendrix::getBannerHeight() <= kNoBannerHeight || StoreiconadX <= 0) {
    Vendrix::hideIconAd();
    return;
  }
  const float b = static_cast<float>(Vendrix::getBannerHeight());
  // The same place the overlay chose: height y as it lies once the layer is squeezed.
  const float y = Device_Resosultion_Height > 0
                      ? StoreiconadY - StoreiconadY * b / Device_Resosultion_Height
                      : StoreiconadY;
  Vendrix::showIconAd(DX(StoreiconadX), DY(y), 100, 100);
}
