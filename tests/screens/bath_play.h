// The child's side of the bath for tests: each of the fifteen steps as the touches a child
// would make (taps, drags, rubbing strokes) and the wait until the next step opens. Shared by
// the bath's screen tests and its playthrough.
#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/core/node.h"
#include "tests/support/harness.h"

namespace bath_play {

using engine::Vec2;

// Drag targets that are points rather than nodes: where the gel drips into the tub, a spot on
// the sponge for the shampoo, the tub baby's eye for the goggles, and the standing baby's
// chest for the towel.
constexpr Vec2 kGelSpout{624.5f, 522.5f};
constexpr Vec2 kOnSponge{367, 128};
constexpr Vec2 kEye{345, 564};
constexpr Vec2 kChest{277, 405};
constexpr Vec2 kFace{361, 384};

// Enough strokes to finish any rubbing step: 245 for a puddle, 238 for soap and sponge, 243 for
// the towel.
constexpr int kAllStrokes = 260;

inline int opacity(testing_support::Harness& h, const char* name) {
  engine::Node* n = h.node(name);
  return n ? n->getOpacity() : -1;
}

// Finger down on `from`, over to `target`, then `strokes` small back-and-forth rubs there,
// one move a frame. The finger is lifted unless `lift` is false.
inline void rub(testing_support::Harness& h, Vec2 from, Vec2 target, int strokes, bool lift = true) {
  h.down(from);
  for (int i = 1; i <= 5; ++i) h.move(from + (target - from) * (i / 5.0f));
  for (int i = 0; i < strokes; ++i) h.move(target + (i % 2 ? Vec2{6, 4} : Vec2{-6, -4}));
  if (lift) h.up(target);
}

// The steps, each ending once the next one is open (its marker set and its arrow shown).
struct Bath {
  testing_support::Harness& h;

  Vec2 at(const char* name) const { return h.centre(name); }

  void turnOnTap() {  // 1
    h.tap(at("tap_handle"));
    h.advance(6.2);
  }
  void babyIntoTub() {  // 2
    h.tap(at("baby"));
    h.advance(5.2);
  }
  void mopPuddle(const char* puddle, int strokes = kAllStrokes) {  // 3, 4
    rub(h, at("mop_thumb"), at(puddle), strokes);
  }
  void mopBoth() {
    mopPuddle("puddle_1");
    h.advance(0.2);
    mopPuddle("puddle_2");
    h.advance(2.2);
  }
  void pourGel() {  // 5
    h.drag(at("gel_thumb"), kGelSpout, 10);
    h.advance(6.2);
  }
  void rinse(double wait) {  // 6, 8, 12
    h.tap(at("shower"));
    h.advance(wait);
  }
  void soap(int strokes = kAllStrokes) {  // 7
    rub(h, at("soap_thumb"), at("soap_foam"), strokes);
  }
  void shampoo() {  // 9
    h.drag(at("shampoo_thumb"), kOnSponge, 10);
    h.advance(3.3);
  }
  void scrub() {  // 10
    rub(h, at("sponge"), at("soap_foam"), kAllStrokes);
    h.advance(3.2);
  }
  void goggles() {  // 11
    h.drag(at("goggles_thumb"), kEye, 10);
  }
  void babyOut() {  // 13
    h.tap(at("baby"));
    h.advance(2.7);
  }
  void towel(int strokes = kAllStrokes) {  // 14
    rub(h, at("towel_thumb"), kChest, strokes);
  }
  void gogglesOff() {  // 15
    h.tap(kFace);
  }

  // The bath up to the moment the named step is next.
  void playUntilSecondRinse() {
    turnOnTap();
    babyIntoTub();
    mopBoth();
    pourGel();
    rinse(4.7);
    soap();
    h.advance(3.2);
  }
  void playUntilThirdRinse() {
    playUntilSecondRinse();
    rinse(4.2);
    shampoo();
    scrub();
    goggles();
    h.advance(3.2);
  }
  void playUntilTowel() {
    playUntilThirdRinse();
    rinse(4.2);
    babyOut();
  }
  void playAll() {
    playUntilTowel();
    towel();
    h.advance(1.2);
    gogglesOff();
  }
};

}  // namespace bath_play
