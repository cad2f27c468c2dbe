// The fixture of the navigation screen tests: fresh globals, a fresh harness, and a few ways to
// ask what was called on the Java side.
#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/input/events.h"
#include "src/app/globals.h"
#include "tests/support/harness.h"

namespace nav_testing {

class NavTest : public ::testing::Test {
 protected:
  NavTest() { resetGlobalsForTest(); }
  ~NavTest() override { resetGlobalsForTest(); }

  // An icon advert is loaded (or not) and the banner is `banner` pixels on a 1024-pixel device.
  void ads(bool iconLoaded, const std::string& banner) {
    h.java().answer("isIconLoaded", iconLoaded ? "YES" : "NO");
    h.java().answer("bannerHeight", banner);
    Device_Resosultion_Height = 1024;
  }

  size_t calls(const std::string& method) { return h.java().count(method); }

  // The Java methods called so far, in order.
  std::vector<std::string> javaMethods() {
    std::vector<std::string> out;
    for (const engine::JavaCall& c : h.java().calls()) out.push_back(c.method);
    return out;
  }

  // Two whole taps delivered in one frame, as a phone does when the game runs slowly.
  void twoTapsInOneFrame(engine::Vec2 a, engine::Vec2 b) {
    engine::EventDispatcher& events = h.director().eventDispatcher();
    int id = 100;
    for (engine::Vec2 p : {a, b}) {
      const engine::Vec2 pixel = h.director().convertToUI(p);
      events.queueTouchBegan(++id, pixel);
      events.queueTouchEnded(id, pixel);
    }
    h.frames(1);
  }

  testing_support::Harness h;
};

// The showIconAd rectangle that hides the icon on the harness's 768 × 1024 window.
inline const std::vector<int> kHiddenIcon{0, 1024, 0, 0};

}  // namespace nav_testing
