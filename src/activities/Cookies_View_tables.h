// The cookie story's data: stage markers kept in opacity, the places objects go to, the press
// series of each jumping step and the sounds loaded before the story starts.
#pragma once
#include <cstdint>

#include "engine/core/geometry.h"
#include "src/app/design_space.h"

namespace cookies {

using engine::Vec2;

inline Vec2 at(Vec2 design) { return {DX(design.x), DY(design.y)}; }

// Stage markers. Values this close to 255 cannot be seen, so an object carries its own stage.
namespace marker {
constexpr uint8_t kReady = 255;    // button ready, tool waiting, box lying, net whole, jar on
constexpr uint8_t kBusy = 254;     // a jump running, a tool held, a net cut, the jar pushed once
constexpr uint8_t kDone = 253;     // tool placed or working, box thrown, jar broken
}  // namespace marker

// Where the icons wait in the tray, and off it to the right until their step.
constexpr Vec2 kTrayTableAndBoxes{664, 138};
constexpr Vec2 kTrayTrampoline{655, 149};
constexpr Vec2 kOffTrayBoxes{1664, 138};
// A released trampoline slides here, a little above its tray place, before its icon returns.
constexpr Vec2 kTrampolineReturn{653, 171};
constexpr Vec2 kCloseUpToolRest{646, 207};

constexpr Vec2 kBarIn{52, 420};
constexpr Vec2 kBarOut{-52, 420};

constexpr Vec2 kBoxShadows[] = {{346, 171}, {360, 261}, {334, 351}, {361, 442}};
// Where the jar's cookies land, in the order of the cookies.
constexpr Vec2 kCookieSpots[] = {{61, 142}, {71, 59}, {242, 65}, {356, 96}, {498, 43}, {584, 96}, {222, 123}};
constexpr Vec2 kCookieStart{305, 509};
constexpr Vec2 kMouth{300, 347};

// Drag targets: the lower-left corners of 30 x 30 rectangles.
constexpr Vec2 kTableTarget{385, 193};
constexpr Vec2 kTrampolineTarget{342, 146};
constexpr Vec2 kCutTarget{400, 149};
constexpr Vec2 kRightNetTarget{524, 227};
constexpr Vec2 kLeftNetTarget{268, 227};
constexpr Vec2 kJarTarget{456, 635};
constexpr float kTargetSide = 30;

// One series of presses on the jump button: the sound before "cookie7.mp3", the bar's gain, how
// long the bar takes to fill, and when the button is ready again.
struct JumpValues {
  const char* firstSound;
  float k, d, r;
};
constexpr JumpValues kFloorJump{"jump_once.mp3", 20, 0.36f, 1.3f};  // step 2
constexpr JumpValues kTableJump{"cookie9.mp3", 34, 0.45f, 1.3f};    // step 5
constexpr JumpValues kTrampolineJump{"jump_once.mp3", 50, 0.9f, 1.0f};  // step 17
// A press is refused from here on: a full bar waits for the driver.
constexpr float kBarNearlyFull = 90;

// The tag of the baby's walk-in motion, which the first touch on the baby stops.
constexpr int kWalkInTag = 7;

constexpr const char* kPreloads[] = {
    "cookie1.mp3", "cookie2.mp3", "cookie3.mp3", "cookie4.mp3", "cookie5.mp3", "cookie6.mp3", "cookie7.mp3",
    "cookie8.mp3", "cookie9.mp3", "jar_Crash.mp3", "popup_2.mp3", "falldown.mp3", "boxfallen.mp3",
    "crying-10.mp3", "glass_break.mp3", "jar_Crash.mp3", "jar_fumble.mp3", "jump_once.mp3", "Scissors.mp3",
    "particles_sparkle.mp3", "eating.mp3", "yummy.mp3", "win.mp3", "touch_.mp3", "Tap_sound.mp3"};

}  // namespace cookies
