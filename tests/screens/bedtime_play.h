// The child's side of bedtime for tests: dragging the lit item from its button onto the baby
// and waiting out its scene. Shared by the bedtime screen tests and its playthrough.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.h"
#include "tests/support/harness.h"

namespace bedtime_play {

using engine::Vec2;

// The middle of each item's 50 x 50 target: the pacifier and the book at the mouth, the radio
// at the ear, the rattle at the hand, the teddy in the arms.
constexpr Vec2 kTargets[6] = {{}, {430, 545}, {445, 460}, {505, 385}, {430, 545}, {405, 430}};
constexpr double kSceneLength[6] = {0, 10, 10, 10, 19, 10};
// Far from every target, the buttons and the corner buttons.
constexpr Vec2 kNowhere{250, 850};
// From the start until button 1 has faded in: 1.7 s of delay and 0.5 s of fade.
constexpr double kFirstLit = 2.2;

inline std::string button(int n) { return "tool_buttons_" + std::to_string(n); }
inline std::string image(int n) { return "tool_images_" + std::to_string(n); }

inline int opacity(testing_support::Harness& h, const std::string& name) {
  engine::Node* n = h.node(name);
  return n ? n->getOpacity() : -1;
}

struct Bedtime {
  testing_support::Harness& h;

  // Item n from its button onto its target, finger lifted there.
  void give(int n, int steps = 10) { h.drag(h.centre(button(n)), kTargets[n], steps); }
  // The item's scene to its end, when the next button lights up.
  void waitScene(int n) { h.advance(kSceneLength[n] + 0.1); }
  void giveAndWait(int n) {
    give(n);
    waitScene(n);
  }
  // From the start of the screen to the celebration.
  void playAll() {
    h.advance(kFirstLit + 0.1);
    for (int n = 1; n <= 5; ++n) giveAndWait(n);
  }
};

}  // namespace bedtime_play
