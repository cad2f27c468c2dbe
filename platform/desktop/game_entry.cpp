// The game the executable runs. Until the game's own launch lands this is the demo scene;
// swapping in the game is the include and the return below.
#include "platform/desktop/game_entry.h"

#include "engine/core/scene.h"
#include "platform/desktop/demo_scene.h"

namespace desktop {

GameEntry gameEntry() { return {&demoScreens(), &demoLaunch}; }

engine::Scene* createScreen(const ScreenTable& screens, const std::string& name) {
  for (const auto& [screenName, factory] : screens) {
    if (screenName != name) continue;
    engine::Scene* scene = factory ? factory() : nullptr;
    if (scene) scene->setName(name);
    return scene;
  }
  return nullptr;
}

}  // namespace desktop
