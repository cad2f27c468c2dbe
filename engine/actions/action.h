// The action framework: an action changes its target over time and is stepped by the action
// manager once a frame while its target is running and the director is not paused.
#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <unordered_map>
#include <vector>

#include "engine/core/ref.h"

namespace engine {

class Node;

class Action : public Ref {
 public:
  virtual void startWithTarget(Node* target) { target_ = target; }
  virtual void stop() { target_ = nullptr; }
  virtual bool isDone() const = 0;
  // dt: seconds since the last step.
  virtual void step(float dt) = 0;
  // t: progress 0..1 of a finite action.
  virtual void update(float t) {}
  virtual float getDuration() const { return 0; }
  Node* getTarget() const { return target_; }
  int getTag() const { return tag_; }
  void setTag(int t) { tag_ = t; }
  bool init() { return true; }

 protected:
  Node* target_ = nullptr;
  int tag_ = -1;

 private:
  friend class ActionManager;
  // Where the manager keeps this action, so that finding it again costs nothing.
  size_t managerSlot_ = static_cast<size_t>(-1);
};

// A finite action with a duration; a duration of zero or less completes on its first step.
class ActionInterval : public Action {
 public:
  void startWithTarget(Node* target) override;
  bool isDone() const override;
  void step(float dt) override;
  float getDuration() const override { return duration_; }
  float getElapsed() const { return elapsed_; }

 protected:
  explicit ActionInterval(float duration);
  // Adds dt to the elapsed time and returns the progress to update to.
  float advance(float dt) {
    if (std::isfinite(dt) && dt > 0) elapsed_ += dt;
    if (duration_ > 0 && elapsed_ + kTimeSlack < duration_) return std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
    return 1;
  }
  // Frame times add up in float; a one-second action should end on its 60th frame, not 61st.
  static constexpr float kTimeSlack = 1e-5f;
  float duration_;
  float elapsed_ = 0;
};

// Runs its effect once, at the point of a sequence where it stands.
class ActionInstant : public ActionInterval {
 public:
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    done_ = false;
  }
  void update(float) override {
    if (done_) return;
    done_ = true;
    execute();
  }

 protected:
  ActionInstant() : ActionInterval(0) {}
  virtual void execute() = 0;
  bool done_ = false;
};

// Owns the running actions; actions of one node run in the order they were started.
class ActionManager {
 public:
  ~ActionManager();
  void addAction(Action* action, Node* target);
  void removeAllActionsFromTarget(Node* target);
  void removeAction(Action* action);
  void removeActionByTag(int tag, Node* target);
  size_t numberOfRunningActionsInTarget(const Node* target) const;
  size_t size() const;
  void update(float dt);

 private:
  struct Entry {
    Node* target;
    Action* action;  // retained; null once a dead entry's action was released
    bool dead = false;
  };
  bool isLive(const Action* action) const {
    const size_t i = action->managerSlot_;
    return i < entries_.size() && entries_[i].action == action && !entries_[i].dead;
  }
  // Marks a live entry dead and takes it out of its target's list; outside an update its
  // action is stopped and released at once.
  void kill(size_t slot);
  void forget(const Node* target, const Action* action);
  void compact();
  void compactIfWorthIt();
  // Every action in start order; dead entries wait for the next compaction. Entries of one node
  // are found through byTarget_, so starting, stopping and tearing down a screen of thousands
  // of animated nodes never scans the whole list per node.
  std::vector<Entry> entries_;
  std::unordered_map<const Node*, std::vector<Action*>> byTarget_;  // live actions, in start order
  bool updating_ = false;
  size_t deadCount_ = 0;
};

}  // namespace engine
