#include "src/screens/UiButton.h"

#include "engine/actions/actions.h"
#include "engine/core/director.h"
#include "engine/input/events.h"
#include "engine/nodes/sprite.h"
#include "src/ads/vendrix.h"
#include "src/app/design_space.h"
#include "src/app/globals.h"

engine::Scene* UiButton::createScene() {
  engine::Scene* scene = engine::Scene::create();
  if (UiButton* overlay = createOverlay()) scene->addChild(overlay);
  return scene;
}

UiButton* UiButton::createOverlay() { return engine::make<UiButton>(); }

bool UiButton::init() {
  if (!Layer::init()) return false;
  icon_frame = engine::Sprite::create("ad_frame_newloading.png");
  icon_frame->setName("icon_frame");
  // Far outside the window until an icon advert is placed.
  icon_frame->setPosition(10000, 100010);
  icon_frame->setScale(DS(1));
  addChild(icon_frame, 20);
  engine::TouchListener* l = engine::TouchListener::create();
  l->setSwallowTouches(false);
  l->onTouchBegan = [](engine::Touch*) { return true; };
  engine::Director::get()->eventDispatcher().addTouchListener(l, this);
  return true;
}

void UiButton::addIcon(float x, float y) {
  // A banner of 20 pixels or less counts as no banner at all.
  if (!Vendrix::isIconADLoaded() || Vendrix::getBannerHeight() <= 20) {
    Vendrix::hideIconAd();
    return;
  }
  using namespace engine::act;
  icon_frame->runAction(repeatForever(sequence(scaleTo(0.1f, DX(0.8f), DY(1)), scaleTo(0.1f, DX(1), DY(0.8f)),
                                               scaleTo(0.1f, DX(1), DY(1)), scaleTo(0.1f, DX(1.1f), DY(0.9f)),
                                               scaleTo(0.1f, DX(0.9f), DY(1)), scaleTo(0.1f, DX(1), DY(1)))));
  // The raw values: the overlay sits in the screen layer, which is already in design units.
  icon_frame->setPosition(x, y - 10);
  // Above every other node of the game, wherever the overlay sits in the tree.
  icon_frame->setGlobalZOrder(13);
  const float b = static_cast<float>(Vendrix::getBannerHeight());
  // Where height y lies once the screen layer is squeezed below the banner.
  const float squeezedY = Device_Resosultion_Height > 0 ? y - b * y / Device_Resosultion_Height : y;
  Vendrix::showIconAd(DX(x), DY(squeezedY), 100, 100);
  StoreiconadX = x;
  StoreiconadY = y;
}

void UiButton::menuCloseCallback(engine::Ref*) { engine::Director::get()->end(); }
