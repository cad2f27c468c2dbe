#include "engine/backends/headless/headless_runner.h"

#include <algorithm>

#include "engine/core/director.h"

namespace engine {

HeadlessRunner::HeadlessRunner(Director& director, double step)
    : director_(director), step_(step > 0 ? step : 1.0 / 60) {
  director_.setAnimationInterval(step_);
}

void HeadlessRunner::frame() {
  director_.mainLoop(static_cast<float>(step_));
  time_ += step_;
}

void HeadlessRunner::advance(double seconds) {
  if (!(seconds > 0)) return;
  carry_ += seconds;
  // Half a microsecond of slack so that advance(1.0) is exactly 60 frames.
  while (carry_ + 5e-7 >= step_) {
    carry_ -= step_;
    frame();
  }
  carry_ = std::max(carry_, 0.0);
}

void HeadlessRunner::frames(int n) {
  for (int i = 0; i < n; ++i) frame();
}

Vec2 HeadlessRunner::toPixel(Vec2 p) const { return director_.convertToUI(p); }

void HeadlessRunner::touchDown(Vec2 p) {
  ++touchId_;
  director_.eventDispatcher().queueTouchBegan(touchId_, toPixel(p));
  frame();
}

void HeadlessRunner::touchMove(Vec2 p) {
  director_.eventDispatcher().queueTouchMoved(touchId_, toPixel(p));
  frame();
}

void HeadlessRunner::touchUp(Vec2 p) {
  director_.eventDispatcher().queueTouchEnded(touchId_, toPixel(p));
  frame();
}

void HeadlessRunner::touchCancel(Vec2 p) {
  director_.eventDispatcher().queueTouchCancelled(touchId_, toPixel(p));
  frame();
}

void HeadlessRunner::tap(Vec2 p) {
  touchDown(p);
  touchUp(p);
}

void HeadlessRunner::drag(Vec2 from, Vec2 to, int steps) {
  steps = std::max(steps, 1);
  touchDown(from);
  for (int i = 1; i <= steps; ++i) touchMove(from + (to - from) * (float(i) / steps));
  touchUp(to);
}

void HeadlessRunner::keyRelease(KeyCode key) {
  director_.eventDispatcher().queueKeyReleased(key);
  frame();
}

}  // namespace engine
