#include "src/app/GameApplication.h"

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/services/audio_engine.h"
#include "engine/services/file_lookup.h"
#include "engine/services/services.h"
#include "src/ads/vendrix.h"
#include "src/app/globals.h"
#include "src/app/screens.h"

GameApplication::GameApplication(std::string startScreen) : startScreen_(std::move(startScreen)) {}

void GameApplication::initGLContextAttrs() {
  engine::GLContextAttrs attrs;
  attrs.red = attrs.green = attrs.blue = attrs.alpha = 8;
  attrs.depth = 24;
  attrs.stencil = 8;
  attrs.multisamplingCount = 0;
  engine::Application::setGLContextAttrs(attrs);
}

bool GameApplication::applicationDidFinishLaunching() {
  engine::Director* director = engine::Director::get();
  if (!director->hasView()) director->createView("Plumora_New");
  director->setDisplayStats(false);
  director->setAnimationInterval(1.0 / 60);
  // Taken before the design size applies, while the window size is still the device's pixels.
  ResolutionSize = director->getFrameSize();
  Device_Resosultion_Height = ResolutionSize.height;
  director->setDesignResolutionSize({768, 1024});
  engine::Services& s = director->services();
  if (s.audio) {
    // The pattern is passed on as it is; nothing relies on what the preload makes of it.
    const std::string all = s.files ? s.files->fullPathForFilename("/assets/*.mp3") : "/assets/*.mp3";
    s.audio->preloadEffect(all);
    s.audio->playMusic("Mainscreen.mp3", true);
    s.audio->setMusicVolume(0.1f);
  }
  engine::Scene* first = createScreen(startScreen_);
  if (!first) first = createScreen("lodingscreen");
  director->runWithScene(first);
  return true;
}

void GameApplication::applicationDidEnterBackground() { engine::Director::get()->stopAnimation(); }

void GameApplication::applicationWillEnterForeground() { engine::Director::get()->startAnimation(); }

void GameApplication::GetBannerHeight(engine::Node* layer) {
  if (!layer || layer->getScaleY() != 1.0f) return;
  layer->setAnchorPoint({0.5f, 0.0f});
  const float b = static_cast<float>(Vendrix::getBannerHeight());
  // A height below 0 or not below the device height would stretch or flip the screen; and a
  // device height of 0 (launch never ran) would divide by zero. Neither is a banner to make
  // room for, so the layer stays as it is and can still be squeezed later.
  if (Device_Resosultion_Height <= 0 || b < 0 || b >= Device_Resosultion_Height) return;
  layer->setScaleY(layer->getScaleY() - b / Device_Resosultion_Height);
}
