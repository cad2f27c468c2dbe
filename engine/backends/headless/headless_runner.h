// The headless frame loop: a fixed 1/60 s clock that tests and the executable advance by hand,
// and touches and keys injected at design points, each on its own frame.
#pragma once
#include "engine/core/geometry.h"
#include "engine/input/events.h"

namespace engine {

class Director;

class HeadlessRunner {
 public:
  explicit HeadlessRunner(Director& director, double step = 1.0 / 60);
  // Runs as many whole frames as fit in `seconds`, carrying the remainder to the next call.
  void advance(double seconds);
  void frames(int n);
  // Each queues one event at a design point and runs the frame that delivers it.
  void touchDown(Vec2 designPoint);
  void touchMove(Vec2 designPoint);
  void touchUp(Vec2 designPoint);
  void touchCancel(Vec2 designPoint);
  void tap(Vec2 designPoint);
  // down, `steps` moves along the straight line, up.
  void drag(Vec2 from, Vec2 to, int steps = 10);
  void keyRelease(KeyCode key = KeyCode::Back);
  double step() const { return step_; }
  // Game time run by this runner.
  double time() const { return time_; }

 private:
  void frame();
  Vec2 toPixel(Vec2 p) const;
  Director& director_;
  double step_;
  double carry_ = 0;
  double time_ = 0;
  int touchId_ = 1;
};

}  // namespace engine
