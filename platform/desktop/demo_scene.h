// A small scene that shows what the desktop backend draws and plays, until the game's screens
// take its place: sprites, a label, a progress bar and a button with a sound.
#pragma once
#include <string>

#include "platform/desktop/game_entry.h"

namespace desktop {

const ScreenTable& demoScreens();
// The launch steps a game does (view, frame interval, design size, title music), then the
// named demo screen.
void demoLaunch(const std::string& startScreen);

}  // namespace desktop
