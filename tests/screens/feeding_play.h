// The child's side of the feeding activity for tests: each food prepared and fed with the
// touches a child would make, the waits until the next step opens, and the sponge scrubbing a
// mess. Shared by the feeding screen's tests and its playthrough.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.h"
#include "tests/support/harness.h"

namespace feeding_play {

using engine::Vec2;

inline int opacity(testing_support::Harness& h, const char* name) {
  engine::Node* n = h.node(name);
  return n ? n->getOpacity() : -1;
}

inline bool visible(testing_support::Harness& h, const char* name) {
  engine::Node* n = h.node(name);
  return n && n->isVisible();
}

// Scrub steps that clean a mess: one move event each over it.
constexpr int kScrubSteps = 90;

struct Feeding {
  testing_support::Harness& h;

  Vec2 at(const char* name) const { return h.centre(name); }

  // A thumb on the panel; its maker (or the food) is ready when this returns.
  void choose(const char* thumb) {
    h.tap(at(thumb));
    h.advance(0.6);
  }

  void feedApple() {
    choose("apple_thumb");
    h.drag("apple", "mouth_target");
  }

  void feedBanana() {
    choose("banana_thumb");
    // Picked from the peel; the bite follows the finger.
    h.drag(at("banana_peel"), at("mouth_target"));
  }

  // The milk maker up to the moment the finished bottle can be picked.
  void scoopPowder() {
    choose("milk_thumb");
    h.drag("powder_spoon", "full_powder_spoon");
    h.advance(1.1);
  }
  void powderIntoBottle() {
    scoopPowder();
    h.drag("full_powder_spoon", "cap_on_bottle");
    h.advance(2.1);
  }
  void pourWater() {
    powderIntoBottle();
    h.drag("water_jug", "cap_on_bottle");
    h.advance(3.6);
  }
  void prepareMilk() {
    pourWater();
    h.drag("bottle_cap", "cap_on_bottle");
    h.advance(5.1);
  }
  void feedMilk() {
    prepareMilk();
    h.drag("milk_bottle", "mouth_target");
  }

  // Tile 1..4 into the cup.
  void placeFlavour(int tile) { h.drag(at(("flavour_tiles_" + std::to_string(tile)).c_str()), at("cream_drop_zone")); }
  // Served when the maker has closed.
  void serveIceCream(int tile = 1) {
    choose("ice_cream_thumb");
    placeFlavour(tile);
    h.tap(at("done_tick"));
    h.advance(1.1);
  }

  void pourCornflakes() {
    choose("cornflakes_thumb");
    h.drag("cornflakes_box", "bowl_in_maker");
    h.advance(3.6);
  }
  void prepareCornflakes() {
    pourCornflakes();
    h.drag("milk_box", "bowl_in_maker");
    h.advance(4.7);
    h.drag("empty_corn_spoon", "corn_spoon");
  }
  void feedCornflakes() {
    prepareCornflakes();
    h.drag("corn_spoon", "mouth_target");
  }

  // Finger down on the resting sponge, over to the mess, `steps` small scrubs there, lifted
  // unless `lift` is false.
  void scrub(int steps, bool lift = true) {
    const Vec2 mess = at("dirt");
    h.down(at("cleaning_tool"));
    for (int i = 0; i < steps; ++i) h.move(mess + (i % 2 ? Vec2{6, 4} : Vec2{-6, -4}));
    if (lift) h.up(mess);
  }

  // After a food reached the baby: waits for the answer and, when it was thrown, cleans the
  // mess. Ends with the food reset. True when the baby threw the food.
  bool finishReaction() {
    h.advance(2.1);
    const bool thrown = visible(h, "dirt");
    if (thrown) {
      EXPECT_EQ(opacity(h, "dirt"), 255);
      scrub(kScrubSteps + 1);
      h.advance(1.2);
    } else {
      h.advance(1.0);
    }
    return thrown;
  }
};

}  // namespace feeding_play
