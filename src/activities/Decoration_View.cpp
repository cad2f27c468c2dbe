// The first house decoration stage: building the board, the page and tape drags, and the road
// on to the second stage.
#include "src/activities/Decoration_View.h"

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/nodes/particle_system.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "src/activities/Decoration_View_2.h"
#include "src/activities/decoration_common.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"
#include "src/screens/navigation.h"

using namespace engine::act;
using decoration::at;
using decoration::play;
using engine::Vec2;

namespace {

// One row per page: its outline, when the outline fades in, and where the arrow points while
// the page is carried.
struct PageRow {
  const char* shadowName;
  const char* pageName;
  Vec2 outline;
  float fadeDelay;
  Vec2 hintTarget;
};
constexpr PageRow kPages[] = {
    {"page_shadows_1", "pages_1", {356, 703}, 0.5f, {335, 675}},  // upper, laid first
    {"page_shadows_2", "pages_2", {401, 341}, 0.7f, {384, 341}},  // lower
};

// Pages and the roll wait far right of the window until they are picked.
constexpr Vec2 kPageParked{2000, 876};
constexpr Vec2 kRollParked{20000, 526};
constexpr Vec2 kButtonHidden{675, -108};
constexpr Vec2 kButtonShown{675, 108};
constexpr Vec2 kArrowAway{20000, 20000};

// The arrow bobs just below the button that is to be touched.
constexpr Vec2 kHintButtonFrom{700, 30};
constexpr Vec2 kHintButtonTo{700, 50};
constexpr Vec2 kHintTapeFrom{103, 423};
constexpr Vec2 kHintTapeTo{668, 505};
constexpr float kHintQuick = 0.3f;
constexpr float kHintSlow = 1.0f;

// A page counts as laid when its box reaches this far round the outline's centre.
constexpr float kLayRadius = 20;
// The start of the tape: the roll fixes the tape when its box touches this square.
constexpr engine::Rect kTapeStart{90, 484, 10, 10};
constexpr Vec2 kRollFixed{97, 488};
constexpr Vec2 kRollEnd{700, 569};

}  // namespace

engine::Scene* Decoration_View::createScene() { return createScreenScene<Decoration_View>(); }

Decoration_View* Decoration_View::create() { return createScreenLayer<Decoration_View>(); }

bool Decoration_View::init() {
  if (!beginScreen()) return false;
  decoration::preloadAll();
  House_Making = 1;
  level_count = 3;
  nav::storeFlag(Level_[3], "level3");
  page_index = 1;

  buildObjects();

  hint_from = at(kHintButtonFrom);
  hint_to = at(kHintButtonTo);
  hint_step_time = kHintQuick;
  schedulePointer(1.5f);

  finishScreen();
  return true;
}

void Decoration_View::buildObjects() {
  using decoration::addSprite;
  next_button = addSprite(this, "next_button", "Next_Button.png", decoration::kNextWaiting, 10);
  background = addSprite(this, "background", "Blue_Bg.png", {384, 512});
  for (size_t n = 1; n <= 2; ++n) {
    const PageRow& row = kPages[n - 1];
    page_shadows[n] = addSprite(this, row.shadowName, "Page_Shadow_Use.png", row.outline);
    page_shadows[n]->setOpacity(0);
    page_shadows[n]->runAction(sequence(delay(row.fadeDelay), fadeIn(0.5f)));
  }
  for (size_t n = 1; n <= 2; ++n) pages[n] = addSprite(this, kPages[n - 1].pageName, "Page_Use.png", kPageParked);
  page_button = addSprite(this, "page_button", "Page_Button.png", kButtonHidden);
  page_button->runAction(sequence(delay(1.2f), easeBackOut(moveTo(0.3f, at(kButtonShown)))));
  page_hint = addSprite(this, "page_hint", "Page_Hint.png", {377, 522});
  page_hint->setVisible(false);

  tape_bar = engine::ProgressTimer::create(engine::Sprite::create("Roll_Tap_Use.png"));
  tape_bar->setName("tape_bar");
  tape_bar->setPosition(at({377, 516}));
  tape_bar->setScale(DX(1), DY(1));
  tape_bar->setMidpoint({0, 1});
  tape_bar->setBarChangeRate({1, 0});
  tape_bar->setPercentage(0);
  addChild(tape_bar, 0);

  roll_button = addSprite(this, "roll_button", "Roll_Button.png", kButtonHidden);
  tape_roll = addSprite(this, "tape_roll", "Roll_Use.png", kRollParked);
  home_button = addSprite(this, "home_button", "Level_Screen_Button.png", {-53, decoration::kHomeButton.y});
  home_button->runAction(sequence(delay(0.2f), easeBackOut(moveTo(0.3f, at(decoration::kHomeButton)))));
  more_games_button = addSprite(this, "more_games_button", "More_Games.png", {-53, decoration::kMoreGamesButton.y});
  more_games_button->runAction(sequence(delay(0.5f), easeBackOut(moveTo(0.3f, at(decoration::kMoreGamesButton)))));
  hint_arrow = addSprite(this, "hint_arrow", "Arrow.png", {2000, 2000});
}

void Decoration_View::schedulePointer(float delay) {
  scheduleOnce([this](float dt) { Pointer_movement(dt); }, "Pointer_movement", delay);
}

void Decoration_View::Pointer_movement(float) { decoration::bob(hint_arrow, hint_from, hint_to, hint_step_time); }

void Decoration_View::Sound(float) { decoration::playPraise(); }

// --- touch began -----------------------------------------------------------------------------

bool Decoration_View::onTouchBegan(engine::Touch* touch) {
  const Vec2 p = touchLocation(touch);
  if (nav::inside(home_button, p)) decoration::openPopupFromHome(this);
  if (nav::inside(more_games_button, p)) decoration::openMoreGames();
  if (nav::inside(next_button, p)) {
    decoration::pauseAllEffects();
    play("button.mp3");
    next_button->setPosition(at(decoration::kNextGone));
    ++NextVar;
    nav::openScreen(Decoration_View_2::kClassName);
    return true;
  }
  if (House_Making != 1) return true;
  if (page_index != 3 && nav::inside(page_button, p)) pickPage(p);
  if (tape_state != 2 && nav::inside(roll_button, p)) pickRoll(p);
  return true;
}

void Decoration_View::pickPage(Vec2 p) {
  page_dragging = true;
  play("button.mp3");
  engine::Sprite* page = pages[page_index];
  // A page still flying home from a missed drop would go on moving, and hide itself, under
  // the finger.
  page->stopAllActions();
  page->setVisible(true);
  page->setPosition(p);
  hint_step_time = kHintSlow;
  hint_arrow->stopAllActions();
  hint_to = at(kPages[page_index - 1].hintTarget);
  schedulePointer(0.1f);
}

void Decoration_View::pickRoll(Vec2 p) {
  play("button.mp3");
  tape_state = 1;
  tape_roll->stopAllActions();  // as for a page: a roll on its way back must not hide in the hand
  tape_roll->setPosition(p);
  tape_roll->setVisible(true);
  page_hint->setVisible(true);
  hint_step_time = kHintSlow;
  hint_arrow->stopAllActions();
  hint_from = at(kHintTapeFrom);
  hint_to = at(kHintTapeTo);
  schedulePointer(0.1f);
}

// --- touch moved -----------------------------------------------------------------------------

void Decoration_View::onTouchMoved(engine::Touch* touch) {
  if (House_Making != 1) return;
  const Vec2 p = touchLocation(touch);
  if (page_dragging) pages[page_index]->setPosition(p);
  if (tape_state == 1) {
    tape_roll->setPosition(p);
    const engine::Rect start{DX(kTapeStart.minX()), DY(kTapeStart.minY()), DX(kTapeStart.size.width),
                             DY(kTapeStart.size.height)};
    if (tape_roll->getBoundingBox().intersectsRect(start)) fixTape();
  }
}

void Decoration_View::fixTape() {
  hint_arrow->stopAllActions();
  hint_arrow->setPosition(at(kArrowAway));
  tape_state = 2;
  tape_roll->setPosition(at(kRollFixed));
  play("Tape.mp3");
  play("particle.mp3");
  tape_roll->runAction(sequence(delay(0.2f), moveTo(2.0f, at(kRollEnd)),
                                easeBackInOut(moveTo(0.5f, roll_button->getPosition())), hide()));
  tape_bar->runAction(sequence(delay(0.2f), engine::act::progressTo(2.0f, 100)));
  roll_button->runAction(sequence(delay(2.8f), moveTo(0.5f, {DX(900), roll_button->getPositionY()})));
  next_button->runAction(sequence(delay(3.3f), moveTo(0.5f, at(decoration::kNextShown))));
}

// --- touch ended -----------------------------------------------------------------------------

void Decoration_View::onTouchEnded(engine::Touch*) {
  if (House_Making != 1) return;
  if (page_dragging) dropPage();
  if (tape_state == 1) {
    tape_roll->runAction(sequence(easeBackInOut(moveTo(0.5f, roll_button->getPosition())), hide()));
    tape_state = 0;
  }
}

void Decoration_View::onTouchCancelled(engine::Touch*) {
  if (House_Making != 1) return;
  if (page_dragging) {
    page_dragging = false;
    pages[page_index]->runAction(sequence(easeBackInOut(moveTo(0.5f, page_button->getPosition())), hide()));
  }
  if (tape_state == 1) {
    tape_roll->runAction(sequence(easeBackInOut(moveTo(0.5f, roll_button->getPosition())), hide()));
    tape_state = 0;
  }
}

void Decoration_View::dropPage() {
  engine::Sprite* page = pages[page_index];
  engine::Sprite* outline = page_shadows[page_index];
  page_dragging = false;
  if (!decoration::reachesCircle(page->getBoundingBox(), outline->getPosition(), DS(kLayRadius))) {
    play("close.mp3");
    page->runAction(sequence(easeBackInOut(moveTo(0.5f, page_button->getPosition())), hide()));
    return;
  }
  page->setVisible(true);
  page->runAction(sequence(jumpBy(0.3f, {0, 0}, 20, 1), moveTo(0.3f, outline->getPosition())));
  hint_step_time = kHintQuick;
  hint_arrow->stopAllActions();
  hint_from = at(kHintButtonFrom);
  hint_to = at(kHintButtonTo);
  schedulePointer(0.1f);
  scheduleOnce([this](float dt) { Sound(dt); }, "Sound", 0.1f);
  play("particle.mp3");
  decoration::addParticles(this, "trainEndParticles.plist", page->getPosition());
  ++page_index;
  if (page_index == 3) bothPagesLaid();
}

void Decoration_View::bothPagesLaid() {
  play("close.mp3");
  hint_arrow->setPosition(at(kArrowAway));
  page_button->runAction(sequence(delay(0.2f), easeBackOut(moveTo(0.5f, at(kButtonHidden)))));
  roll_button->runAction(sequence(delay(1.0f), easeBackOut(moveTo(0.5f, at(kButtonShown)))));
  hint_from = at(kHintButtonFrom);
  hint_to = at(kHintButtonTo);
  hint_step_time = kHintQuick;
  // Replaces the run due 0.1 s after the drop: the arrow comes back with the roll button.
  schedulePointer(1.5f);
}
