// The child's side of the abacus game for tests: a panel ball dragged onto a rod (its own or
// another), a whole rod filled, and all ten filled one ball a rod at a time. Shared by the
// game's screen tests and its playthrough.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "src/games/Abacus_Ball_Counting.h"
#include "tests/support/harness.h"

namespace abacus_play {

using engine::Vec2;

inline std::string panelBall(int i) { return "panel_balls_" + std::to_string(i); }
inline std::string rod(int i) { return "rods_" + std::to_string(i); }
inline std::string rowBall(int i, int k) { return "row_balls_" + std::to_string(i) + "_" + std::to_string(k); }

// Touches open 3.7 s after the game is built, once the last panel ball is home.
constexpr double kIntro = 3.75;
// A dropped ball jumps to its place (0.5 s), then grows back on the panel (until 0.8 s).
constexpr double kBallBack = 0.85;

struct Abacus {
  testing_support::Harness& h;

  // Panel ball `colour` carried onto the middle of rod `target` and let go there, then the
  // wait until the ball is back on the panel.
  void drop(int colour, int target, double wait = kBallBack) {
    h.drag(panelBall(colour), rod(target));
    h.advance(wait);
  }
  void drop(int colour) { drop(colour, colour); }

  // Every rod filled, one ball on each rod that still takes one, round after round, the way a
  // child would spread the balls around rather than finish one rod first.
  void fillEveryRod() {
    for (int round = 1; round <= Abacus_Ball_Counting::kColours; ++round)
      for (int i = 1; i <= Abacus_Ball_Counting::kColours; ++i)
        if (round <= Abacus_Ball_Counting::ballsFor(i)) drop(i);
  }
};

}  // namespace abacus_play
