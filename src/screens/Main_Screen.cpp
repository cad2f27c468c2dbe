// The title screen. Play is taken once (its opacity drops to 254) and the hub opens a second
// later, after the sparkles.
#include "src/screens/Main_Screen.h"

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "engine/services/audio_engine.h"
#include "engine/services/random.h"
#include "src/ads/ad_sponsor.h"
#include "src/ads/vendrix.h"
#include "src/app/design_space.h"
#include "src/screens/navigation.h"

namespace {

constexpr uint8_t kPlayAvailable = 255;
constexpr uint8_t kPlayTaken = 254;
constexpr engine::Vec2 kTitlePosition{386.40f, 771.61f};

// The title's turn: it grows to full size while spinning twice about its vertical axis.
engine::Action* titleSpin() {
  using namespace engine::act;
  return spawn(scaleTo(1.0f, DS(1)), rotateTo(1.0f, engine::Vec3{0, 720, 0}), delay(1.5f));
}

engine::Action* pulse(float big, float normal) {
  using namespace engine::act;
  return repeatForever(sequence(scaleTo(0.5f, big), scaleTo(0.5f, normal)));
}

}  // namespace

engine::Scene* Main_Screen::createScene() { return createScreenScene<Main_Screen>(); }

bool Main_Screen::init() {
  // Banner and icon go before the overlay asks whether an icon advert can be shown.
  Vendrix::hideBannerAds();
  Vendrix::hideIconAd();
  if (!beginScreen()) return false;
  using namespace engine::act;
  // A loop under the title music, ended by Redirect.
  if (engine::AudioEngine* a = nav::audio()) a->playEffect("jack_in_the_box-Quillfen.mp3", true, 1, 0, 1);

  background = nav::addSprite(this, "background", "Main_Screen_Bg.png", {384, 512}, 0);

  title_sprite = nav::addSprite(this, "title_sprite", "Main_Screen_Title.png", kTitlePosition, 0);
  title_sprite->setScale(DS(0));
  title_sprite->runAction(titleSpin());
  title_sprite->runAction(repeatForever(sequence(
      scaleTo(0.5f, DX(1.03f), DY(1)), delay(0.5f), scaleTo(0.5f, DS(1)), delay(0.5f),
      jumpTo(0.9f, {DX(kTitlePosition.x), DY(kTitlePosition.y)}, 20, 2), delay(0.1f), titleSpin())));

  music_notes = engine::ParticleSystem::create("music.plist");
  music_notes->setName("music_notes");
  music_notes->setPosition(DX(727.20f), DY(320.90f));
  music_notes->setScale(DS(1));
  addChild(music_notes, 0);

  title_character = engine::SkeletonNode::create("Main_Screen.json", "Main_Screen.atlas");
  title_character->setName("title_character");
  title_character->setPosition(DX(408.00f), DY(-13));
  title_character->setScale(DS(1) * 0.8f);
  title_character->setAnimation(0, "Normal", true);
  addChild(title_character, 0);

  ground_strip = nav::addSprite(this, "ground_strip", "Main_Screen_Bg_Part.png", {384, 48.68f}, 4);

  more_games_button = nav::addSprite(this, "more_games_button", "More_Games.png", {74.00f, 153.00f}, 4);
  more_games_button->runAction(pulse(DS(1.1f), DS(1)));

  play_button = nav::addSprite(this, "play_button", "Play_Button.png", {-213.60f, 256.00f}, 0);
  play_button->runAction(pulse(DS(1.1f), DS(1)));
  play_button->runAction(sequence(
      delay(1.5f), spawn(easeBackInOut(moveTo(2.0f, {DX(213.60f), DY(256.00f)})), rotateBy(2.0f, 720))));

  video_sponsor_button = nav::addSprite(this, "video_sponsor_button", "YoutubeButton.png", {638, 80}, 12);
  video_sponsor_button->setScale(0, 0);
  // Grows from nothing to half size on its first beat, then pulses.
  video_sponsor_button->runAction(
      sequence(call([this] { video_sponsor_button->runAction(pulse(DS(0.6f), DS(0.5f))); })));

  schedule([this](float dt) { Animation_Method(dt); }, "Animation_Method", 6.0f);
  finishScreen();
  return true;
}

void Main_Screen::Animation_Method(float) {
  const uint32_t r = nav::random()->next32();
  title_character->addAnimation(1, (r & 1) ? "Hey" : "Normal", true, 0);
}

bool Main_Screen::onTouchBegan(engine::Touch* touch) {
  const engine::Vec2 p = touchLocation(touch);
  if (nav::inside(video_sponsor_button, p)) {
    nav::playClick();
    AdSponsor::showVideoSponsorAds();
    return true;
  }
  if (nav::inside(more_games_button, p)) {
    nav::playClick();
    Vendrix::showMoreApps();
  }
  if (nav::inside(play_button, p) && play_button->getOpacity() == kPlayAvailable) {
    using namespace engine::act;
    nav::playClick();
    play_button->setOpacity(kPlayTaken);
    play_button->stopAllActions();
    play_button->runAction(jumpBy(1.0f, {0, 0}, 10, 2));
    play_button->runAction(rotateBy(1.0f, 360));
    sparkles = nav::addSparkles(this, play_button->getPosition(), 0);
    scheduleOnce([this](float dt) { Redirect(dt); }, "Redirect", 1.0f);
  }
  return true;
}

void Main_Screen::Redirect(float) {
  // Ends the jack-in-the-box loop; the title music goes on.
  if (engine::AudioEngine* a = nav::audio()) a->stopAllEffects();
  nav::openScreen("Level_Screen");
}
