// The interstitial screen: 2 s of waiting, then 1 % every 0.1 s; the step after 100 % hides the
// texts and opens the next activity of the chain.
#include "src/screens/Loading_AD.h"

#include <cstdio>

#include "engine/actions/actions.h"
#include "engine/nodes/label.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "src/ads/ad_sponsor.h"
#include "src/ads/vendrix.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"
#include "src/screens/navigation.h"

namespace {

constexpr float kFillDelay = 2.0f;
constexpr float kStepInterval = 0.1f;
constexpr const char* kFont = "fonts/Big_Bottom_Typeface_Normal.ttf";
constexpr engine::Color3B kTextColour{252, 241, 177};
// The icon advert's place on this screen, which draws its own frame instead of an overlay.
constexpr float kIconXY = 106.80f;

// The screen each value of level_count leads to: the activity after the one that finished.
const char* nextScreen(int hubNumber) {
  switch (hubNumber) {
    case 2: return "Decoration_View";
    case 3: return "Sub_Level_Screen";
    case 4: return "EatingScene";
    case 5: return "Sleeping_View";
    case 6: return "Cookies_View";
    default: return nullptr;
  }
}

engine::Label* addLabel(engine::Node* parent, const char* name, const char* text, engine::Vec2 at) {
  engine::Label* l = engine::Label::createWithTTF(text, kFont, 30);
  l->setName(name);
  l->setPosition(DX(at.x), DY(at.y));
  l->setScale(DS(1));
  l->setColor(kTextColour);
  parent->addChild(l, 0);
  return l;
}

}  // namespace

engine::Scene* Loading_AD::createScene() { return createScreenScene<Loading_AD>(); }

Loading_AD* Loading_AD::create() { return engine::make<Loading_AD>(); }

bool Loading_AD::init() {
  if (!beginScreen()) return false;
  using namespace engine::act;
  if (engine::AudioEngine* a = nav::audio()) a->stopAllEffects();
  Vendrix::hideIconAd();
  Vendrix::hideBannerAds();
  Vendrix::showInterstitialAds();
  if (engine::AudioEngine* a = nav::audio()) a->setMusicVolume(0.1f);

  // Parked far outside the window until an icon advert is known to be there.
  icon_frame = nav::addSprite(this, "icon_frame", "ad_frame_newloading.png", {0, 0}, 20);
  icon_frame->setPosition(DX(kIconXY) + 200000, DY(kIconXY) + 200000);
  icon_frame->runAction(repeatForever(sequence(scaleTo(0.1f, DX(0.8f), DY(1)), scaleTo(0.1f, DX(1), DY(0.8f)),
                                               scaleTo(0.1f, DX(1), DY(1)), scaleTo(0.1f, DX(1.1f), DY(0.9f)),
                                               scaleTo(0.1f, DX(0.9f), DY(1)), scaleTo(0.1f, DX(1), DY(1)))));
  if (Vendrix::isIconADLoaded()) {
    icon_frame->setPosition(kIconXY, kIconXY);
    // The exit popup puts the icon back at this height, 10 above the frame, as it is sent here.
    StoreiconadX = 106.79933f;
    StoreiconadY = 116.79933f;
    Vendrix::showIconAd(DX(kIconXY), DY(kIconXY) + 10, 100, 100);
  } else {
    Vendrix::hideIconAd();
  }

  background = nav::addSprite(this, "background", "G_2_Bg.png", {384, 512});
  banner_art = nav::addSprite(this, "banner_art", "Loading_2.png", {-384, 264.41f});
  banner_art->runAction(sequence(delay(1.0f), easeElasticInOut(moveTo(0.5f, {DX(384), DY(264.41f)}), 0.3f)));

  progress_bar = engine::ProgressTimer::create(engine::Sprite::create("Loading_1.png"));
  progress_bar->setName("progress_bar");
  progress_bar->setPosition(DX(194.00f), DY(296.00f));
  progress_bar->setScale(DS(1));
  progress_bar->setAnchorPoint({0.0f, 1.0f});
  progress_bar->setMidpoint({0.0f, 1.0f});
  progress_bar->setBarChangeRate({1, 0});
  progress_bar->setPercentage(0);
  addChild(progress_bar, 0);

  more_games_button = nav::addSprite(this, "more_games_button", "More_Games_Button.png", {1200, 392.00f});
  more_games_button->runAction(sequence(easeBackOut(moveTo(0.2f, {DX(686.00f), DY(392.00f)}))));

  percent_label = addLabel(this, "percent_label", "0%", {399.00f, 330.00f});
  loading_label = addLabel(this, "loading_label", "Loading.....", {389.00f, 212.00f});

  scheduleOnce([this](float dt) { progressbar_fill_start(dt); }, "progressbar_fill_start", kFillDelay);

  video_sponsor_button = nav::addSprite(this, "video_sponsor_button", "YoutubeButton.png", {638, 80}, 12);
  video_sponsor_button->setScale(0, 0);
  // Grows from nothing to half size on its first beat, then pulses.
  video_sponsor_button->runAction(sequence(call([this] {
    video_sponsor_button->runAction(
        engine::act::repeatForever(sequence(scaleTo(0.5f, DS(0.6f)), scaleTo(0.5f, DS(0.5f)))));
  })));

  finishScreen();
  return true;
}

void Loading_AD::progressbar_fill_start(float) {
  schedule([this](float dt) { progress_done(dt); }, "progress_done", kStepInterval);
}

void Loading_AD::progress_done(float) {
  const float p = progress_bar->getPercentage();
  if (p < 100) {
    progress_bar->setPercentage(p + 1);
    // The whole number right-aligned in three characters, then the percent sign: "  7%", "100%".
    char text[16];
    std::snprintf(text, sizeof text, "%3.0f%%", static_cast<double>(progress_bar->getPercentage()));
    percent_label->setString(text);
    return;
  }
  loading_label->setVisible(false);
  percent_label->setVisible(false);
  unschedule("progress_done");
  Vendrix::hideRectangleBanner();
  Vendrix::showBannerAdsTop();
  // Any other value leaves the screen as it is: there is no activity to go on to.
  if (const char* next = nextScreen(level_count)) nav::openScreen(next);
}

bool Loading_AD::onTouchBegan(engine::Touch* touch) {
  const engine::Vec2 p = touchLocation(touch);
  if (nav::inside(more_games_button, p)) {
    nav::playClick();
    Vendrix::showMoreApps();
  }
  if (nav::inside(video_sponsor_button, p)) {
    nav::playClick();
    AdSponsor::showVideoSponsorAds();
  }
  return true;
}
