// The table of every screen by its class name: the desktop's --start flag, the back key's
// roads and the tests open screens through it.
#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
class Layer;
}

struct ScreenEntry {
  const char* name;
  engine::Scene* (*createScene)();
};

const std::vector<ScreenEntry>& allScreens();
// A new scene of the screen with that class name; nullptr for an unknown name.
engine::Scene* createScreen(std::string_view className);
// A new exit popup layer, to be added over the running screen.
engine::Layer* createExitPopup();
