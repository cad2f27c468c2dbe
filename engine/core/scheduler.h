// Calls functions later or repeatedly. Timers due in the same frame run in the order they were
// scheduled; repeating timers keep their remainder so they do not drift.
#pragma once
#include <functional>
#include <string>
#include <vector>

namespace engine {

class Node;

class Scheduler {
 public:
  static constexpr unsigned kRepeatForever = 0xffffffffu;

  // target may be null for engine-owned timers; a target's timers run only while it is running.
  // Scheduling a key that is already scheduled starts it over with the new timing.
  void schedule(Node* target, std::function<void(float)> fn, const std::string& key,
                float interval, unsigned repeat, float delay);
  void unschedule(Node* target, const std::string& key);
  void unscheduleAllFor(Node* target);
  bool isScheduled(const Node* target, const std::string& key) const;
  size_t timerCount() const;

  // Runs every timer that falls due within dt seconds.
  void update(float dt);

 private:
  struct Timer {
    Node* target;
    std::string key;
    std::function<void(float)> fn;
    double interval;
    unsigned repeat;  // extra runs after the first
    double delay;
    double elapsed = 0;
    unsigned runs = 0;
    bool delayDone = false;
    bool dead = false;
  };
  void compact();
  std::vector<Timer> timers_;
  std::vector<Timer> added_;  // scheduled while update() runs; joined at its end
  bool updating_ = false;
};

}  // namespace engine
