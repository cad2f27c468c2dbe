// What the executable needs from a game: its screens by class name, the one it opens first, and
// its application object.
#pragma once
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Application;
class Scene;
}  // namespace engine

namespace desktop {

using ScreenFactory = engine::Scene* (*)();
using ScreenTable = std::vector<std::pair<std::string, ScreenFactory>>;

struct GameEntry {
  ScreenTable screens;
  std::string firstScreen;  // opened when --start names none
  // The application object, which opens `startScreen` when it is launched.
  std::unique_ptr<engine::Application> (*makeApplication)(const std::string& startScreen) = nullptr;
};

// The game this executable runs (game_entry.cpp).
GameEntry gameEntry();

}  // namespace desktop
