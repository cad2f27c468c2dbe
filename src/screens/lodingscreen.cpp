// The start screen: title flip (1.0 to 2.5 s), reveal in 2 % steps every 0.1 s, then the two
// buttons slide in; play opens the title screen.
#include "src/screens/lodingscreen.h"

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "src/ads/vendrix.h"
#include "src/screens/navigation.h"

namespace {
constexpr float kRevealStep = 2;       // percent per step
constexpr float kRevealInterval = 0.1f;
}  // namespace

engine::Scene* lodingscreen::createScene() { return createScreenScene<lodingscreen>(); }

lodingscreen* lodingscreen::create() { return engine::make<lodingscreen>(); }

bool lodingscreen::init() {
  if (!beginScreen()) return false;
  using namespace engine::act;
  window_size = engine::Director::get()->getWinSize();
  width_factor = window_size.width / 768;
  height_factor = window_size.height * (1.0f / 1024);
  startBannerSqueeze();

  background = engine::Sprite::create("Loading_Screen_Portrait_BG.png");
  background->setName("background");
  background->setPosition(window_size.width / 2, window_size.height / 2);
  background->setScale(width_factor, height_factor);
  addChild(background, 0);

  reveal_picture = engine::ProgressTimer::create(engine::Sprite::create("Loading_Screen_Portrait_Pic.png"));
  reveal_picture->setName("reveal_picture");
  reveal_picture->setPosition(at(1, 465));
  reveal_picture->setScale(width_factor, height_factor);
  reveal_picture->setAnchorPoint({0.0f, 0.5f});
  // Clamped to (1, 0): the picture grows upward from its bottom edge, across its whole width.
  reveal_picture->setMidpoint({1.0f, -1.0f});
  reveal_picture->setBarChangeRate({0, 1});
  reveal_picture->setPercentage(0);
  reveal_picture->setVisible(false);
  addChild(reveal_picture, 0);

  title_sprite = engine::Sprite::create("Loading_Screen_Portrait_Tittle.png");
  title_sprite->setName("title_sprite");
  title_sprite->setPosition(at(547, 735));
  // Starts as a vertical line, opens, closes and opens again: a card flipping over.
  title_sprite->setScale(0, height_factor);
  title_sprite->runAction(sequence(delay(1.0f), scaleTo(0.5f, width_factor, height_factor),
                                   scaleTo(0.5f, 0, height_factor), scaleTo(0.5f, width_factor, height_factor),
                                   call([this] { progressbar_fill_start(); })));
  addChild(title_sprite, 0);

  more_games_button = engine::Sprite::create("Loading_Screen_More_Games_Button.png");
  more_games_button->setName("more_games_button");
  more_games_button->setPosition(at(1500, 120));
  more_games_button->setScale(width_factor, height_factor);
  const float mean = (width_factor + height_factor) * 0.5f;
  more_games_button->runAction(repeatForever(sequence(scaleTo(0.5f, mean * 1.02f), scaleTo(0.5f, mean))));
  addChild(more_games_button, 0);

  play_button = engine::Sprite::create("Loading_Screen_Play_Button.png");
  play_button->setName("play_button");
  play_button->setPosition(at(1220, 200));
  play_button->setScale(width_factor, height_factor);
  addChild(play_button, 0);

  // No key listener: the back key does nothing here, and the launch music keeps playing.
  addTouchListener();
  return true;
}

void lodingscreen::progressbar_fill_start() {
  schedule([this](float dt) { progress_done(dt); }, "progress_done", kRevealInterval);
}

void lodingscreen::progress_done(float) {
  reveal_picture->setVisible(true);
  if (reveal_picture->getPercentage() < 100) {
    reveal_picture->setPercentage(reveal_picture->getPercentage() + kRevealStep);
    return;
  }
  // One step after the picture is whole, the buttons come in.
  unschedule("progress_done");
  using namespace engine::act;
  more_games_button->runAction(easeBackOut(moveTo(1.0f, at(657, 228))));
  play_button->runAction(easeBackOut(moveTo(1.0f, at(657, 405))));
}

bool lodingscreen::onTouchBegan(engine::Touch* touch) {
  // Window coordinates: the buttons are placed by the window factors, not by the layer.
  const engine::Vec2 p = windowLocation(touch);
  if (nav::inside(play_button, p) && !engine::Director::get()->isSceneChangePending()) {
    nav::playClick();
    Vendrix::ShowOverlayAD();
    nav::openScreen("Main_Screen");
  }
  if (nav::inside(more_games_button, p)) {
    nav::playClick();
    Vendrix::showMoreApps();
  }
  return true;
}

// Nothing on this screen is dragged.
void lodingscreen::onTouchesMoved(engine::Touch*) {}

void lodingscreen::onTouchesEnded(engine::Touch*) {}
