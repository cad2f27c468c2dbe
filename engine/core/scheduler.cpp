#include "engine/core/scheduler.h"

#include <algorithm>

#include "engine/core/node.h"

namespace engine {
namespace {
// Frame times are sums of 1/60 in float; without a little slack a 0.1 s timer would slip a
// frame now and then.
constexpr double kSlack = 1e-6;
// A timer shorter than a frame fires several times in one frame, but never without bound.
constexpr int kMaxRunsPerFrame = 64;
}  // namespace

void Scheduler::schedule(Node* target, std::function<void(float)> fn, const std::string& key,
                         float interval, unsigned repeat, float delay) {
  if (!fn) return;
  auto reuse = [&](std::vector<Timer>& list) {
    for (Timer& t : list) {
      if (!t.dead && t.target == target && t.key == key) {
        // Scheduling a key again starts it over with its new timing: a hint asked for "in 1.5 s"
        // comes 1.5 s from now, not from when it was first asked for. It keeps its place in
        // the order of timers.
        t.fn = std::move(fn);
        t.interval = interval > 0 ? interval : 0;
        t.repeat = repeat;
        t.delay = delay > 0 ? delay : 0;
        t.elapsed = 0;
        t.runs = 0;
        t.delayDone = false;
        return true;
      }
    }
    return false;
  };
  if (reuse(timers_) || reuse(added_)) return;
  Timer t{target, key, std::move(fn), interval > 0 ? interval : 0.0, repeat, delay > 0 ? delay : 0.0};
  (updating_ ? added_ : timers_).push_back(std::move(t));
}

void Scheduler::unschedule(Node* target, const std::string& key) {
  for (auto* list : {&timers_, &added_})
    for (Timer& t : *list)
      if (t.target == target && t.key == key) t.dead = true;
  if (!updating_) compact();
}

void Scheduler::unscheduleAllFor(Node* target) {
  for (auto* list : {&timers_, &added_})
    for (Timer& t : *list)
      if (t.target == target) t.dead = true;
  if (!updating_) compact();
}

bool Scheduler::isScheduled(const Node* target, const std::string& key) const {
  for (auto* list : {&timers_, &added_})
    for (const Timer& t : *list)
      if (!t.dead && t.target == target && t.key == key) return true;
  return false;
}

size_t Scheduler::timerCount() const {
  size_t n = 0;
  for (auto* list : {&timers_, &added_})
    for (const Timer& t : *list) n += t.dead ? 0 : 1;
  return n;
}

void Scheduler::update(float dt) {
  updating_ = true;
  // Index loop: callbacks may schedule (into added_) but never reallocate timers_.
  for (size_t i = 0; i < timers_.size(); ++i) {
    Timer& t = timers_[i];
    if (t.dead || (t.target && !t.target->isRunning())) continue;
    t.elapsed += dt;
    int runs = 0;
    while (!t.dead) {
      const double due = (!t.delayDone && t.delay > 0) ? t.delay : t.interval;
      if (t.elapsed + kSlack < due) break;
      t.elapsed -= due;
      t.delayDone = true;
      ++t.runs;
      if (t.repeat != kRepeatForever && t.runs > t.repeat) t.dead = true;
      // A copy: the callback may reschedule its own key, replacing t.fn while it runs.
      auto fn = t.fn;
      fn(dt);
      if (t.interval <= 0 || ++runs >= kMaxRunsPerFrame) {
        // Every-frame timers run once a frame; a runaway timer drops what it could not catch up.
        if (t.elapsed > t.interval) t.elapsed = 0;
        break;
      }
    }
  }
  updating_ = false;
  compact();
}

void Scheduler::compact() {
  timers_.erase(std::remove_if(timers_.begin(), timers_.end(), [](const Timer& t) { return t.dead; }),
                timers_.end());
  for (Timer& t : added_)
    if (!t.dead) timers_.push_back(std::move(t));
  added_.clear();
}

}  // namespace engine
