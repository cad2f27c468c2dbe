// The activity hub. Frames, previews and star paths are tables indexed by hub number
// (1 bath, 2 house decoration, 3 mini-game hub, 4 feeding, 5 bedtime, 6 cookie-jar story).
#include "src/screens/Level_Screen.h"

#include <cstdio>

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/key_value_store.h"
#include "engine/services/random.h"
#include "src/ads/ad_sponsor.h"
#include "src/ads/vendrix.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"
#include "src/screens/UiButton.h"
#include "src/screens/navigation.h"

namespace {

// Where nothing is drawn: lock 1 stays here, and every frame starts here before it is placed.
constexpr engine::Vec2 kParked{2000, 2000};

struct Activity {
  engine::Vec2 frame;    // the frame, and the lock badge over it
  engine::Vec2 preview;  // the preview skeleton, placed so that it covers the frame
  const char* animation;
  float timeScale;
  const char* screen;
};

// Index 0 is unused so that rows read by hub number. The house preview keeps its authored speed.
constexpr Activity kActivityTable[Level_Screen::kActivities + 1] = {
    {},
    {{386.00f, 779.00f}, {384.00f, 571}, "Bath_View", 0.1f, "bath_view"},
    {{636.00f, 554}, {619.00f, 353.00f}, "House_View", 1.0f, "Decoration_View"},
    {{634.00f, 251.00f}, {643.00f, 33.00f}, "Play_View", 0.1f, "Sub_Level_Screen"},
    {{386.00f, 131.00f}, {394.00f, -60}, "Eating_View", 0.1f, "EatingScene"},
    {{133.00f, 249.00f}, {137.00f, 43.00f}, "Sleeping_View", 0.1f, "Sleeping_View"},
    {{133.00f, 555}, {137.00f, 357.00f}, "Cookie_View", 0.1f, "Cookies_View"},
};

struct StarPath {
  engine::Vec2 start;
  bool mirrored;  // flies right to left
};

constexpr StarPath kStarPaths[] = {
    {{59.00f, 941.00f}, false},  {{389.00f, 955.00f}, false}, {{695.00f, 939.00f}, true},
    {{86.40f, 780.62f}, false},  {{679.20f, 746.37f}, true},  {{468.00f, 625.58f}, true},
};

constexpr float kStarInterval = 4.0f;
constexpr engine::Vec2 kStarParking{20000, 2000};
// Where the hub puts the icon advert's frame and the icon itself, without asking whether an icon
// advert is loaded.
constexpr engine::Vec2 kIconFrame{108.00f, 883.38f};
constexpr engine::Vec2 kIconAd{107, 894};

engine::Vec2 design(engine::Vec2 p) { return {DX(p.x), DY(p.y)}; }

std::string numbered(const char* format, int n) {
  char text[64];
  std::snprintf(text, sizeof text, format, n);
  return text;
}

}  // namespace

engine::Scene* Level_Screen::createScene() { return createScreenScene<Level_Screen>(); }

bool Level_Screen::init() {
  if (!beginScreen()) return false;
  using namespace engine::act;
  Vendrix::hideBannerAds();
  Vendrix::hideIconAd();

  overlay_ = UiButton::createOverlay();
  Level_Screen_Ui = overlay_;
  addChild(overlay_, 50);
  overlay_->icon_frame->setPosition(kIconFrame);
  Vendrix::showIconAd(DX(kIconAd.x), DY(kIconAd.y), 100, 100);

  if (engine::AudioEngine* a = nav::audio()) a->setMusicVolume(0.1f);
  Sub_Level_Var = 0;

  background = engine::Sprite::create("Level_Screen_Bg.png");
  background->setName("background");
  background->setPosition(DX(384), DY(512));
  background->setScale(DS(1));
  addChild(background, 0);

  moon_baby = engine::SkeletonNode::create("Baby_Moon.json", "Baby_Moon.atlas");
  moon_baby->setName("moon_baby");
  moon_baby->setPosition(DX(377.00f), DY(317.00f));
  moon_baby->setScale(DS(1));
  moon_baby->setAnimation(0, "Baby_Moon", true);
  moon_baby->setTimeScale(0.3f);
  addChild(moon_baby, 0);

  // The locks are loaded and placed but never shown: every activity can always be chosen.
  for (int n = 1; n <= kActivities; ++n) {
    engine::Sprite* lock = engine::Sprite::create(numbered("Level_Lock_%d.png", n));
    lock->setName(numbered("lock_images_%d", n));
    lock->setPosition(n == 1 ? kParked : design(kActivityTable[n].frame));
    lock->setScale(DS(1));
    lock->setVisible(false);
    addChild(lock, 0);
    lock_images[n] = lock;
  }
  for (int n = 1; n <= kActivities; ++n) {
    engine::Sprite* frame = engine::Sprite::create(numbered("Level_Frame_%d.png", n));
    frame->setName(numbered("activity_frames_%d", n));
    frame->setPosition(design(kActivityTable[n].frame));
    frame->setScale(DS(1));
    addChild(frame, 0);
    activity_frames[n] = frame;
  }
  for (int n = 1; n <= kActivities; ++n) {
    engine::SkeletonNode* preview = engine::SkeletonNode::create("Level.json", "Level.atlas");
    preview->setName(numbered("activity_previews_%d", n));
    preview->setPosition(design(kActivityTable[n].preview));
    preview->setScale(DS(1));
    preview->setAnimation(0, kActivityTable[n].animation, true);
    preview->setTimeScale(kActivityTable[n].timeScale);
    preview->setVisible(false);
    addChild(preview, 0);
    activity_previews[n] = preview;
  }

  schedule([this](float dt) { Arc_for_Random(dt); }, "Arc_for_Random", kStarInterval);

  // The flags are read back, but nothing here locks on them.
  engine::KeyValueStore* store = nav::store();
  for (int n = 2; n <= 7; ++n) {
    Level_[n] = store;
    if (!store) continue;
    store->flush();
    IsLevelOpen[n] = store->getBool(numbered("level%d", n));
  }

  video_sponsor_button = engine::Sprite::create("YoutubeButton.png");
  video_sponsor_button->setName("video_sponsor_button");
  video_sponsor_button->setPosition(DX(638), DY(80));
  video_sponsor_button->setScale(0, 0);
  addChild(video_sponsor_button, 12);
  // Grows from nothing to half size on its first beat, then pulses.
  video_sponsor_button->runAction(sequence(call([this] {
    video_sponsor_button->runAction(repeatForever(sequence(scaleTo(0.5f, DS(0.6f)), scaleTo(0.5f, DS(0.5f)))));
  })));

  finishScreen();
  return true;
}

void Level_Screen::Arc_for_Random(float) {
  using namespace engine::act;
  const StarPath& path = kStarPaths[nav::random()->next32() % 6];
  engine::SkeletonNode* star = engine::SkeletonNode::create("Star.json", "Star.atlas");
  star->setName("shooting_star");
  star->setScale(DS(1));
  star->setPosition(design(path.start));
  if (path.mirrored) star->setScaleX(-DS(1));
  // Earlier stars stay in the scene, hidden and parked, until the hub is left.
  shooting_star = star;
  addChild(star, 0);
  star->setTimeScale(0.2f);
  star->runAction(sequence(delay(4.0f), hide(), moveTo(0.1f, kStarParking)));
  star->runAction(sequence(call([star] {
                             star->clearTracks();
                             star->setAnimation(0, "Star_Shooting", true);
                           }),
                           delay(4.0f), call([star] {
                             star->setToSetupPose();
                             star->clearTracks();
                             star->setAnimation(0, "Star_Shooting", false);
                           })));
}

bool Level_Screen::onTouchBegan(engine::Touch* touch) {
  const engine::Vec2 p = touchLocation(touch);
  if (nav::inside(video_sponsor_button, p)) {
    nav::playClick();
    AdSponsor::showVideoSponsorAds();
    return true;
  }
  if (busy == 1) return true;
  // The frames do not overlap, so at most one of them is hit.
  for (int n = 1; n <= kActivities; ++n) {
    if (!nav::inside(activity_frames[n], p)) continue;
    activity_frames[n]->setVisible(false);
    activity_previews[n]->setVisible(true);
    sparkles = nav::addSparkles(this, activity_frames[n]->getPosition(), 0);
    chosen_activity = n;
    busy = 1;
    scheduleOnce([this](float dt) { Redirect(dt); }, "Redirect", 1.0f);
  }
  return true;
}

void Level_Screen::onKeyReleased(engine::KeyCode) {
  // Any key goes back to the title screen, and wins over a chosen activity whose second has not
  // run out yet.
  unschedule("Redirect");
  nav::openScreen("Main_Screen");
}

void Level_Screen::Redirect(float) {
  busy = 0;
  Vendrix::showInterstitialAds();
  Vendrix::hideIconAd();
  Vendrix::showBannerAdsTop();
  switch (chosen_activity) {
    case 1:
      level_count = 2;
      // The bath writes no flag of its own; the hub does it for it.
      nav::storeFlag(Level_[2], "level2");
      break;
    case 2:
      House_Making = 1;
      break;
    default:
      break;
  }
  if (chosen_activity >= 1 && chosen_activity <= kActivities) nav::openScreen(kActivityTable[chosen_activity].screen);
}
