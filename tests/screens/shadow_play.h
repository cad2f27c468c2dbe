// The child's side of the shadow-matching game for tests: Go, and each part dragged from where
// it lies onto its own shadow, with the waits the game's timeline needs. Shared by the screen's
// tests and its playthrough.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.h"
#include "src/games/ShadowMatching.h"
#include "tests/support/harness.h"

namespace shadow_play {

// The Go button has popped up and settled (it grows from 2.5 s for 1 s).
constexpr double kGoReady = 3.6;
// From Go: the split at 3.2 s and the 1 s flight of the parts to the panel.
constexpr double kFirstUnlocked = 4.3;
// From the completion: the next vehicle splits at 3.8 s and its parts land 1 s later.
constexpr double kNextUnlocked = 4.9;
// The placing jump (0.5 s) and the next completion check (every 0.1 s).
constexpr double kLanded = 0.65;

inline std::string part(int v, int i) { return "parts_" + std::to_string(v) + "_" + std::to_string(i); }
inline std::string shadowOf(int v, int i) { return "shadows_" + std::to_string(v) + "_" + std::to_string(i); }

struct Game {
  testing_support::Harness& h;

  ShadowMatching* screen() const { return dynamic_cast<ShadowMatching*>(runningScreen()); }

  void go() {
    h.advance(kGoReady);
    h.tap("go_button");
    h.advance(kFirstUnlocked);
  }
  // Drags part i of vehicle v onto its shadow and waits for it to land.
  void place(int v, int i) {
    h.drag(part(v, i), shadowOf(v, i));
    h.advance(kLanded);
  }
  void placeAll(int v) {
    for (int i = 1; i <= int(shadow::kVehicles[v - 1].partCount); ++i) place(v, i);
  }
};

}  // namespace shadow_play
