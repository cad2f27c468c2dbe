// The concrete actions. Moves and jumps stack: each adds its own delta to whatever else moved
// the node since its last step, so two moves started on one node both take effect.
#include "engine/actions/actions.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/node.h"
#include "engine/services/log.h"

namespace engine {
namespace {

constexpr float kSlack = 1e-5f;

class MoveBy : public ActionInterval {
 public:
  MoveBy(float t, Vec2 d) : ActionInterval(t), delta_(d) {}
  void startWithTarget(Node* n) override {
    ActionInterval::startWithTarget(n);
    start_ = previous_ = n->getPosition();
  }
  void update(float t) override {
    if (!target_) return;
    const Vec2 now = target_->getPosition();
    start_ += now - previous_;
    previous_ = start_ + offset(t);
    target_->setPosition(previous_);
  }

 protected:
  virtual Vec2 offset(float t) const { return delta_ * t; }
  Vec2 delta_, start_, previous_;
};

class MoveTo : public MoveBy {
 public:
  MoveTo(float t, Vec2 p) : MoveBy(t, {}), end_(p) {}
  void startWithTarget(Node* n) override {
    MoveBy::startWithTarget(n);
    delta_ = end_ - n->getPosition();
  }

 private:
  Vec2 end_;
};

class JumpBy : public MoveBy {
 public:
  JumpBy(float t, Vec2 d, float h, int jumps) : MoveBy(t, d), height_(h), jumps_(std::max(jumps, 0)) {}

 protected:
  Vec2 offset(float t) const override {
    const float f = std::fmod(t * jumps_, 1.0f);
    const float y = height_ * 4 * f * (1 - f) + delta_.y * t;
    return {delta_.x * t, y};
  }
  float height_;
  int jumps_;
};

class JumpTo : public JumpBy {
 public:
  JumpTo(float t, Vec2 p, float h, int jumps) : JumpBy(t, {}, h, jumps), end_(p) {}
  void startWithTarget(Node* n) override {
    JumpBy::startWithTarget(n);
    delta_ = end_ - n->getPosition();
  }

 private:
  Vec2 end_;
};

class ScaleTo : public ActionInterval {
 public:
  ScaleTo(float t, float sx, float sy, bool by) : ActionInterval(t), endX_(sx), endY_(sy), by_(by) {}
  void startWithTarget(Node* n) override {
    ActionInterval::startWithTarget(n);
    sx_ = n->getScaleX();
    sy_ = n->getScaleY();
    dx_ = (by_ ? sx_ * endX_ : endX_) - sx_;
    dy_ = (by_ ? sy_ * endY_ : endY_) - sy_;
  }
  void update(float t) override {
    if (target_) target_->setScale(sx_ + dx_ * t, sy_ + dy_ * t);
  }

 private:
  float endX_, endY_;
  bool by_;
  float sx_ = 1, sy_ = 1, dx_ = 0, dy_ = 0;
};

class RotateTo : public ActionInterval {
 public:
  RotateTo(float t, float z, float y, bool hasY) : ActionInterval(t), dstZ_(z), dstY_(y), hasY_(hasY) {}
  void startWithTarget(Node* n) override {
    ActionInterval::startWithTarget(n);
    auto prepare = [](float& start, float dst, float& diff) {
      // Turn the short way from the current angle; a target of 720 still gives one full turn.
      start = std::fmod(start, 360.0f);
      diff = dst - start;
      if (diff > 180) diff -= 360;
      if (diff < -180) diff += 360;
    };
    startZ_ = n->getRotation();
    prepare(startZ_, dstZ_, diffZ_);
    if (hasY_) {
      startY_ = n->getRotationY();
      prepare(startY_, dstY_, diffY_);
    }
  }
  void update(float t) override {
    if (!target_) return;
    target_->setRotation(startZ_ + diffZ_ * t);
    if (hasY_) target_->setRotationY(startY_ + diffY_ * t);
  }

 private:
  float dstZ_, dstY_;
  bool hasY_;
  float startZ_ = 0, diffZ_ = 0, startY_ = 0, diffY_ = 0;
};

class RotateBy : public ActionInterval {
 public:
  RotateBy(float t, float a) : ActionInterval(t), angle_(a) {}
  void startWithTarget(Node* n) override {
    ActionInterval::startWithTarget(n);
    start_ = n->getRotation();
  }
  void update(float t) override {
    if (target_) target_->setRotation(start_ + angle_ * t);
  }

 private:
  float angle_, start_ = 0;
};

class FadeTo : public ActionInterval {
 public:
  FadeTo(float t, uint8_t o) : ActionInterval(t), to_(o) {}
  void startWithTarget(Node* n) override {
    ActionInterval::startWithTarget(n);
    from_ = n->getOpacity();
  }
  void update(float t) override {
    if (!target_) return;
    // Ends exactly on its value: screens test opacities such as 254 after a fade.
    if (t >= 1) {
      target_->setOpacity(to_);
      return;
    }
    const float v = from_ + (float(to_) - from_) * t;
    // Rounds half away from zero like lround, without the library call: v + 0.5 is exact in
    // double, and truncation is the floor for the non-negative values that are kept.
    const double r = double(v) + 0.5;
    target_->setOpacity(static_cast<uint8_t>(r > 0 ? (r >= 255 ? 255 : int(r)) : 0));
  }

 private:
  uint8_t to_, from_ = 255;
};

class TintTo : public ActionInterval {
 public:
  TintTo(float t, Color3B c) : ActionInterval(t), to_(c) {}
  void startWithTarget(Node* n) override {
    ActionInterval::startWithTarget(n);
    from_ = n->getColor();
  }
  void update(float t) override {
    if (!target_) return;
    auto mix = [t](uint8_t a, uint8_t b) { return static_cast<uint8_t>(std::lround(a + (float(b) - a) * t)); };
    target_->setColor({mix(from_.r, to_.r), mix(from_.g, to_.g), mix(from_.b, to_.b)});
  }

 private:
  Color3B to_, from_;
};

class Delay : public ActionInterval {
 public:
  explicit Delay(float t) : ActionInterval(t) {}
};

class Instant : public ActionInstant {
 public:
  explicit Instant(std::function<void(Node*)> fn) : fn_(std::move(fn)) {}

 protected:
  void execute() override {
    if (target_ && fn_) fn_(target_);
  }
  std::function<void(Node*)> fn_;
};

class Call : public ActionInstant {
 public:
  explicit Call(std::function<void()> fn) : fn_(std::move(fn)) {}

 protected:
  void execute() override {
    // A copy: the call may stop this action and free what holds the function.
    auto fn = fn_;
    if (fn) fn();
  }
  std::function<void()> fn_;
};

float durationOf(Action* a) { return a ? a->getDuration() : 0; }

// Runs its children one after another. Instant children run at their exact place, including
// those at the very start and end.
class Sequence : public ActionInterval {
 public:
  explicit Sequence(std::vector<Action*> list, float total) : ActionInterval(total), list_(std::move(list)) {
    for (Action* a : list_) {
      a->retain();
      durations_.push_back(durationOf(a));
    }
  }
  ~Sequence() override {
    for (Action* a : list_) a->release();
  }
  void startWithTarget(Node* n) override {
    ActionInterval::startWithTarget(n);
    current_ = 0;
    begin_ = 0;
    currentStarted_ = false;
  }
  void stop() override {
    if (current_ < list_.size() && currentStarted_) list_[current_]->stop();
    ActionInterval::stop();
  }
  void update(float t) override { advanceTo(t >= 1 ? duration_ : t * duration_, t >= 1); }
  // The interval's step with its update called directly: a sequence is stepped every frame of
  // every animated node, and this saves a virtual call there.
  void step(float dt) override { Sequence::update(advance(dt)); }

 private:
  void advanceTo(float now, bool finish) {
    float begin = begin_;
    // Most frames fall inside the child that is already running: the loop below would take
    // exactly this branch, without its other checks.
    if (!finish && currentStarted_ && current_ < list_.size() && target_) {
      const float d = durations_[current_];
      if (now + kSlack >= begin && now + kSlack < begin + d) {
        list_[current_]->update((now - begin) / d);
        return;
      }
    }
    while (current_ < list_.size()) {
      Node* target = target_;
      if (!target) return;  // stopped by one of its own calls
      Action* a = list_[current_];
      const float d = durations_[current_];
      if (!finish && now + kSlack < begin) return;
      if (!currentStarted_) {
        currentStarted_ = true;
        a->startWithTarget(target);
      }
      if (finish || now + kSlack >= begin + d) {
        a->update(1);
        if (!target_) return;
        a->stop();
        ++current_;
        currentStarted_ = false;
        begin += d;
        begin_ = begin;
        continue;
      }
      a->update(d > 0 ? (now - begin) / d : 1);
      return;
    }
  }
  std::vector<Action*> list_;
  // The children's durations never change, so they are read once; begin_ is where the current
  // child starts, summed in the same order as from scratch, so every frame's times are the same.
  std::vector<float> durations_;
  size_t current_ = 0;
  bool currentStarted_ = false;  // the children before current_ have all run and stopped
  float begin_ = 0;
};

class Spawn : public ActionInterval {
 public:
  explicit Spawn(std::vector<Action*> list, float total) : ActionInterval(total), list_(std::move(list)) {
    for (Action* a : list_) a->retain();
  }
  ~Spawn() override {
    for (Action* a : list_) a->release();
  }
  void startWithTarget(Node* n) override {
    ActionInterval::startWithTarget(n);
    done_.assign(list_.size(), false);
    for (Action* a : list_) a->startWithTarget(n);
  }
  void update(float t) override {
    const float now = t * duration_;
    for (size_t i = 0; i < list_.size(); ++i) {
      if (!target_) return;
      if (done_[i]) continue;
      const float d = durationOf(list_[i]);
      const bool end = t >= 1 || d <= 0 || now + kSlack >= d;
      list_[i]->update(end ? 1 : now / d);
      if (end) {
        done_[i] = true;
        list_[i]->stop();
      }
    }
  }

 private:
  std::vector<Action*> list_;
  std::vector<bool> done_;
};

class Repeat : public ActionInterval {
 public:
  Repeat(Action* inner, unsigned times)
      : ActionInterval(durationOf(inner) * times), inner_(inner), times_(times) {
    inner_->retain();
  }
  ~Repeat() override { inner_->release(); }
  void startWithTarget(Node* n) override {
    ActionInterval::startWithTarget(n);
    done_ = 0;
    if (times_ > 0) inner_->startWithTarget(n);
  }
  void stop() override {
    if (done_ < times_) inner_->stop();
    ActionInterval::stop();
  }
  void update(float t) override {
    const float cycles = t >= 1 ? float(times_) : t * times_;
    // Each finished cycle ends exactly on its end value before the next restarts cleanly.
    while (done_ < times_ && (t >= 1 || cycles + kSlack >= done_ + 1)) {
      inner_->update(1);
      if (!target_) return;
      inner_->stop();
      if (++done_ < times_) inner_->startWithTarget(target_);
    }
    if (done_ < times_) inner_->update(std::clamp(cycles - done_, 0.0f, 1.0f));
  }

 private:
  Action* inner_;
  unsigned times_;
  unsigned done_ = 0;
};

class RepeatForever : public Action {
 public:
  explicit RepeatForever(Action* inner) : inner_(inner) { inner_->retain(); }
  ~RepeatForever() override { inner_->release(); }
  void startWithTarget(Node* n) override {
    Action::startWithTarget(n);
    inner_->startWithTarget(n);
  }
  void stop() override {
    inner_->stop();
    Action::stop();
  }
  bool isDone() const override { return false; }
  float getDuration() const override { return std::numeric_limits<float>::infinity(); }
  void step(float dt) override {
    Node* target = target_;
    inner_->step(dt);
    if (!target_ || !inner_->isDone()) return;
    const float d = durationOf(inner_);
    // Carry the time past the end into the next cycle so that the loop keeps its period.
    for (int guard = 0; target_ && inner_->isDone() && guard < 64; ++guard) {
      auto* timed = dynamic_cast<ActionInterval*>(inner_);
      const float over = timed ? timed->getElapsed() - d : 0;
      inner_->stop();
      inner_->startWithTarget(target);
      if (d <= 0 || over <= kSlack) break;
      inner_->step(over);
    }
  }

 private:
  Action* inner_;
};

class Ease : public ActionInterval {
 public:
  Ease(Action* inner, std::function<float(float)> curve)
      : ActionInterval(durationOf(inner)), inner_(inner), curve_(std::move(curve)) {
    inner_->retain();
  }
  ~Ease() override { inner_->release(); }
  void startWithTarget(Node* n) override {
    ActionInterval::startWithTarget(n);
    inner_->startWithTarget(n);
  }
  void stop() override {
    inner_->stop();
    ActionInterval::stop();
  }
  void update(float t) override { inner_->update(t >= 1 ? 1 : curve_(t)); }

 private:
  Action* inner_;
  std::function<float(float)> curve_;
};

class Custom : public ActionInterval {
 public:
  Custom(float t, std::function<void(Node*)> start, std::function<void(Node*, float)> upd)
      : ActionInterval(t), start_(std::move(start)), update_(std::move(upd)) {}
  void startWithTarget(Node* n) override {
    ActionInterval::startWithTarget(n);
    if (start_) start_(n);
  }
  void update(float t) override {
    if (target_ && update_) update_(target_, t);
  }

 private:
  std::function<void(Node*)> start_;
  std::function<void(Node*, float)> update_;
};

template <class T, class... A>
Action* own(A&&... args) {
  T* a = new T(std::forward<A>(args)...);
  a->autorelease();
  return a;
}

std::vector<Action*> present(std::vector<Action*> list) {
  list.erase(std::remove(list.begin(), list.end(), nullptr), list.end());
  return list;
}

Action* finiteOnly(Action* a, const char* where) {
  if (a && std::isinf(a->getDuration())) {
    warn(std::string(where) + ": repeat-forever cannot be part of a finite action; it is left out");
    return nullptr;
  }
  return a;
}

}  // namespace

namespace act {

Action* moveTo(float t, Vec2 p) { return own<MoveTo>(t, p); }
Action* moveBy(float t, Vec2 d) { return own<MoveBy>(t, d); }
Action* jumpTo(float t, Vec2 p, float h, int n) { return own<JumpTo>(t, p, h, n); }
Action* jumpBy(float t, Vec2 d, float h, int n) { return own<JumpBy>(t, d, h, n); }
Action* scaleTo(float t, float s) { return own<ScaleTo>(t, s, s, false); }
Action* scaleTo(float t, float sx, float sy) { return own<ScaleTo>(t, sx, sy, false); }
Action* scaleBy(float t, float s) { return own<ScaleTo>(t, s, s, true); }
Action* rotateTo(float t, float deg) { return own<RotateTo>(t, deg, 0.0f, false); }
Action* rotateTo(float t, Vec3 deg) { return own<RotateTo>(t, deg.z, deg.y, true); }
Action* rotateBy(float t, float deg) { return own<RotateBy>(t, deg); }
Action* fadeIn(float t) { return own<FadeTo>(t, uint8_t(255)); }
Action* fadeOut(float t) { return own<FadeTo>(t, uint8_t(0)); }
Action* fadeTo(float t, uint8_t o) { return own<FadeTo>(t, o); }
Action* tintTo(float t, Color3B c) { return own<TintTo>(t, c); }
Action* show() { return own<Instant>([](Node* n) { n->setVisible(true); }); }
Action* hide() { return own<Instant>([](Node* n) { n->setVisible(false); }); }
Action* removeSelf() { return own<Instant>([](Node* n) { n->removeFromParent(); }); }
Action* delay(float t) { return own<Delay>(t); }
Action* call(std::function<void()> fn) { return own<Call>(std::move(fn)); }

Action* sequence(std::vector<Action*> list) {
  list = present(std::move(list));
  float total = 0;
  for (Action*& a : list) a = finiteOnly(a, "sequence");
  list = present(std::move(list));
  for (Action* a : list) total += durationOf(a);
  return own<Sequence>(std::move(list), total);
}

Action* spawn(std::vector<Action*> list) {
  for (Action*& a : list) a = finiteOnly(a, "spawn");
  list = present(std::move(list));
  float total = 0;
  for (Action* a : list) total = std::max(total, durationOf(a));
  return own<Spawn>(std::move(list), total);
}

Action* repeat(Action* inner, unsigned times) {
  inner = finiteOnly(inner, "repeat");
  if (!inner) return delay(0);
  return own<Repeat>(inner, times);
}

Action* repeatForever(Action* inner) {
  inner = finiteOnly(inner, "repeat-forever");
  if (!inner) return delay(0);
  return own<RepeatForever>(inner);
}

static Action* eased(Action* inner, std::function<float(float)> curve) {
  inner = finiteOnly(inner, "ease");
  if (!inner) return delay(0);
  return own<Ease>(inner, std::move(curve));
}

Action* easeBackOut(Action* a) { return eased(a, ease::backOut); }
Action* easeBackIn(Action* a) { return eased(a, ease::backIn); }
Action* easeBackInOut(Action* a) { return eased(a, ease::backInOut); }
Action* easeElasticIn(Action* a, float p) { return eased(a, [p](float t) { return ease::elasticIn(t, p); }); }
Action* easeElasticOut(Action* a, float p) { return eased(a, [p](float t) { return ease::elasticOut(t, p); }); }
Action* easeElasticInOut(Action* a, float p) {
  return eased(a, [p](float t) { return ease::elasticInOut(t, p); });
}
Action* easeSineInOut(Action* a) { return eased(a, ease::sineInOut); }

Action* custom(float t, std::function<void(Node*)> start, std::function<void(Node*, float)> update) {
  return own<Custom>(t, std::move(start), std::move(update));
}

}  // namespace act

namespace ease {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;

float backIn(float t) { return t * t * ((kBack + 1) * t - kBack); }
float backOut(float t) {
  t -= 1;
  return t * t * ((kBack + 1) * t + kBack) + 1;
}
float backInOut(float t) {
  const float s = kBack * 1.525f;
  t *= 2;
  if (t < 1) return 0.5f * (t * t * ((s + 1) * t - s));
  t -= 2;
  return 0.5f * (t * t * ((s + 1) * t + s) + 2);
}
float elasticIn(float t, float p) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  if (p <= 0) p = 0.3f;
  const float s = p / 4;
  t -= 1;
  return -std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / p);
}
float elasticOut(float t, float p) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  if (p <= 0) p = 0.3f;
  const float s = p / 4;
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) + 1;
}
float elasticInOut(float t, float p) {
  if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
  if (p <= 0) p = 0.3f * 1.5f;
  const float s = p / 4;
  t = t * 2 - 1;
  if (t < 0) return -0.5f * std::pow(2.0f, 10 * t) * std::sin((t - s) * 2 * kPi / p);
  return std::pow(2.0f, -10 * t) * std::sin((t - s) * 2 * kPi / p) * 0.5f + 1;
}
float sineInOut(float t) { return -0.5f * (std::cos(kPi * t) - 1); }

}  // namespace ease
}  // namespace engine
