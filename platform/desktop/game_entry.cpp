// The game the executable runs: its screen table and its application object. Another game (or
// a demo) is this file's includes and its one function.
#include "platform/desktop/game_entry.h"

#include "src/app/GameApplication.h"
#include "src/app/screens.h"

namespace desktop {

GameEntry gameEntry() {
  GameEntry game;
  for (const ScreenEntry& e : allScreens()) game.screens.emplace_back(e.name, e.createScene);
  game.firstScreen = "lodingscreen";
  game.makeApplication = [](const std::string& start) -> std::unique_ptr<engine::Application> {
    return std::make_unique<GameApplication>(start);
  };
  return game;
}

}  // namespace desktop
