// What the executable needs from a game: its screens by class name and its launch.
#pragma once
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Scene;
}

namespace desktop {

using ScreenFactory = engine::Scene* (*)();
using ScreenTable = std::vector<std::pair<std::string, ScreenFactory>>;

struct GameEntry {
  const ScreenTable* screens = nullptr;
  // Runs the game's launch steps and its first scene: the named screen, or the game's own first
  // one for an empty name. The director and its services exist when it is called.
  void (*launch)(const std::string& startScreen) = nullptr;
};

// The game this executable runs (game_entry.cpp).
GameEntry gameEntry();

// The scene of the screen called `name`, named after it so traces and tests can tell it; null
// for a name the table lacks.
engine::Scene* createScreen(const ScreenTable& screens, const std::string& name);

}  // namespace desktop
