// The child's side of the house decoration for tests: each step of both stages as the drags
// and taps a child makes, and the wait until the next step is open. Shared by the two screen
// tests and the playthrough.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "tests/support/harness.h"

namespace decoration_play {

using engine::Vec2;

// Stage one: the two outlines and the start of the tape strip.
constexpr Vec2 kUpperOutline{356, 703};
constexpr Vec2 kLowerOutline{401, 341};
constexpr Vec2 kTapeStart{95, 489};
// Stage two: the roof's outline and the places of the two stands.
constexpr Vec2 kRoofOutline{383, 758};
constexpr Vec2 kRightPlace{656, 220};
constexpr Vec2 kLeftPlace{137, 220};

inline int opacity(testing_support::Harness& h, const char* name) {
  engine::Node* n = h.node(name);
  return n ? n->getOpacity() : -1;
}

struct StageOne {
  testing_support::Harness& h;

  void waitForPageButton() { h.advance(1.6); }
  void layPage(Vec2 outline) {
    h.drag(h.centre("page_button"), outline, 10);
    h.advance(0.7);
  }
  void layBoth() {
    layPage(kUpperOutline);
    layPage(kLowerOutline);
    h.advance(1.0);  // the roll button is in
  }
  void fixTape() {
    h.drag(h.centre("roll_button"), kTapeStart, 12);
    h.advance(3.9);  // the tape unrolls and the next button comes in
  }
  void playAll() {
    waitForPageButton();
    layBoth();
    fixTape();
  }
};

struct StageTwo {
  testing_support::Harness& h;

  void waitForRoof() { h.advance(1.6); }
  void layRoof() {
    h.drag(h.centre("roof"), kRoofOutline, 10);
    h.advance(1.6);  // stand 1 is in
  }
  void placeStand(const char* stand, Vec2 place) {
    h.drag(h.centre(stand), place, 10);
    h.advance(1.6);
  }
  void placeBoth() {
    placeStand("stands_1", kRightPlace);
    placeStand("stands_2", kLeftPlace);
    h.advance(1.1);  // every colour tile is up
  }
  // A choice of the kind on show, then the select icon; the next kind's tiles are up after.
  void chooseAndGoOn(const char* tile) {
    h.tap(tile);
    h.advance(0.6);
    h.tap("select_icon");
    h.advance(3.0);
  }
  void untilTheBabyStands() {
    waitForRoof();
    layRoof();
    placeBoth();
    chooseAndGoOn("colour_tiles_2");
    chooseAndGoOn("pattern_tiles_3");
    chooseAndGoOn("garland_tiles_4");
    chooseAndGoOn("sticker_tiles_5");
    h.advance(2.0);  // walked in and standing
  }
};

}  // namespace decoration_play
