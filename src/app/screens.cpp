#include "src/app/screens.h"

#include "engine/core/scene.h"

// Every screen of the game by its class name, in the order of the roads through the game.
const std::vector<ScreenEntry>& allScreens() {
  static const std::vector<ScreenEntry> screens = {};
  return screens;
}

engine::Scene* createScreen(std::string_view className) {
  for (const ScreenEntry& e : allScreens())
    if (className == e.name) return e.createScene();
  return nullptr;
}

engine::Layer* createExitPopup() { return nullptr; }
