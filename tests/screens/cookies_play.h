// The child's side of the cookie story for tests: each step as the taps, presses and drags a
// child would make, and the wait until the next step is open. Shared by the story's screen
// tests and its playthrough.
#pragma once
#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "tests/support/harness.h"

namespace cookies_play {

using engine::Vec2;

// The centres of the 30 x 30 drag targets.
constexpr Vec2 kTablePlace{400, 208};
constexpr Vec2 kTrampolinePlace{357, 161};
constexpr Vec2 kCutFoot{415, 164};
constexpr Vec2 kRightNet{539, 242};
constexpr Vec2 kLeftNet{283, 242};
constexpr Vec2 kJar{471, 650};

inline int opacity(testing_support::Harness& h, const char* name) {
  // A missing node gives -1, which no real opacity equals, so a check against 255, 254 or 253
  // fails plainly instead of crashing on null.
  engine::Node* n = h.node(name);
  return n ? n->getOpacity() : -1;
}

struct Story {
  testing_support::Harness& h;

  // Looked up at the moment of the call, so a tap lands where the object stands now, even after it
  // has moved.
  Vec2 at(const char* name) const { return h.centre(name); }

  // `n` presses of the jump button, each once the button is ready again.
  void press(int n, double between) {
    for (int i = 0; i < n; ++i) {
      // A tap while a jump still runs is ignored without a sound, so `between` must outlast the
      // jump or the bar ends up short.
      h.tap(at("jump_button"));
      h.advance(between);
    }
  }
  // The first voice and the hint arrow come at 2 s; the extra 0.1 s steps past them.
  void walkIn() { h.advance(2.1); }
  void toTheFloor() {  // step 1
    h.tap(at("baby"));
    h.advance(2.1);
  }
  void jumpOnTheFloor() {  // 2
    // Each press adds 20 to the bar, so five reach 100; the wait after them gives the driver,
    // which ends the series within a second, time to run.
    press(5, 1.5);
    h.advance(1.1);
  }
  void table() {  // 3
    h.drag(at("table_thumb"), kTablePlace, 12);
    h.advance(0.2);
  }
  void ontoTheTable() {  // 4
    h.tap(at("baby"));
    h.advance(2.1);
  }
  void jumpOnTheTable() {  // 5
    // Two presses bring the bar to 68 and the third overshoots to a full 100.
    press(3, 1.5);
    h.advance(1.1);
  }
  void downFromTheTable() {  // 6
    h.tap(at("jumping_baby"));
    h.advance(1.6);
  }
  void stackBoxes() {  // 7
    for (const char* outline : {"box_shadows_1", "box_shadows_2", "box_shadows_3", "box_shadows_4"}) {
      const Vec2 thumb = at("box_thumb");
      h.down(thumb);
      const Vec2 to = h.node(outline)->getPosition();
      // Ten equal moves from thumb to outline; at i = 10 the factor is 1, so the last move is on
      // the outline itself.
      for (int i = 1; i <= 10; ++i) h.move(thumb + (to - thumb) * (i / 10.0f));
      h.up(to);
      h.advance(0.1);
    }
    h.advance(0.6);
  }
  void ontoTheStack() {  // 8
    h.tap(at("jumping_baby"));
    h.advance(2.2);
  }
  void collapse() {  // 9
    h.tap(at("jump_button"));
    h.advance(2.0);
  }
  // Finger down on the box, one move to the side, lifted.
  void throwBox(const char* name, float dx) {
    // The sign of `dx` picks the side: the top box, at x 348, moved by -100 reaches 248 and flies
    // left. Once thrown, later moves do not turn it.
    const Vec2 from = at(name);
    h.down(from);
    h.move(from + Vec2{dx, 0});
    h.up(from + Vec2{dx, 0});
    h.advance(0.2);
  }
  void throwBoxes() {  // 10, 11, 12
    throwBox("broken_box_top", -100);
    throwBox("broken_box_middle", 100);
    throwBox("broken_box_bottom", 100);
  }
  void openBox() {  // 13
    h.tap(at("crushed_box"));
    h.advance(1.6);
  }
  void cutBox() {  // 14
    h.drag(at("scissors"), kCutFoot, 12);
    h.advance(5.6);
  }
  void trampoline() {  // 15
    h.drag(at("trampoline_thumb"), kTrampolinePlace, 12);
    h.advance(0.2);
  }
  void ontoTheTrampoline() {  // 16
    h.tap(at("baby"));
    h.advance(2.2);
  }
  void bounce() {  // 17
    // Each jump fills half the bar, and the second drops the baby into the net about 1 s later.
    press(2, 1.2);
    h.advance(1.1);
  }
  void openNet() {  // 18
    h.tap(at("trampoline"));
    h.advance(1.6);
  }
  void cutNets() {  // 19
    h.drag(at("cutter"), kRightNet, 12);
    // The cutter follows a finger again only after the first cut has played out.
    h.advance(0.7);
    h.drag(at("cutter"), kLeftNet, 12);
    h.advance(2.2);
  }
  void toTheFridge() {  // 21
    h.advance(2.7);
    h.tap(at("baby"));
    h.advance(2.2);
  }
  void pushTheFridge() {  // 22
    h.tap(at("jump_button"));
    h.advance(2.0);
    h.tap(at("jump_button"));
    h.advance(3.0);
  }
  void openJar() {  // 23
    h.tap(at("jumping_baby"));
    h.advance(0.6);
  }
  void hammerOnJar() {  // 24
    // The drop is itself the first strike, so breakJar needs just two taps to reach the last crack
    // picture.
    h.drag(at("hammer"), kJar, 12);
    h.advance(0.8);
  }
  void breakJar() {  // 25
    h.tap(at("hammer"));
    h.advance(0.8);
    h.tap(at("hammer"));
    h.advance(2.0);
  }
  void eatCookies() {
    for (const char* c : {"cookies_1", "cookies_2", "cookies_3", "cookies_4", "cookies_5", "cookies_6", "cookies_7"}) {
      h.tap(at(c));
      // Returns before the celebration, which starts about 1 s after the seventh tap.
      h.advance(0.1);
    }
  }

  // The story up to the moment the named step is next.
  void playUntilTable() {
    // Replays from the walk-in, so this and the longer variants need a freshly started screen.
    walkIn();
    toTheFloor();
    jumpOnTheFloor();
  }
  void playUntilBoxes() {
    playUntilTable();
    table();
    ontoTheTable();
    jumpOnTheTable();
    downFromTheTable();
  }
  void playUntilThrowing() {
    playUntilBoxes();
    stackBoxes();
    ontoTheStack();
    collapse();
  }
  void playUntilTrampoline() {
    playUntilThrowing();
    throwBoxes();
    openBox();
    cutBox();
  }
  void playUntilNets() {
    playUntilTrampoline();
    trampoline();
    ontoTheTrampoline();
    bounce();
    openNet();
  }
  void playUntilHammer() {
    playUntilNets();
    cutNets();
    toTheFridge();
    pushTheFridge();
    openJar();
  }
  void playUntilCookies() {
    playUntilHammer();
    hammerOnJar();
    breakJar();
  }
};

}  // namespace cookies_play
