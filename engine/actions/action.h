// The action framework: an action changes its target over time and is stepped by the action
// manager once a frame while its target is running and the director is not paused.
#pragma once
#include <cstddef>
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
    Action* action;  // retained
    bool dead = false;
  };
  void compact();
  std::vector<Entry> entries_;
  bool updating_ = false;
  size_t deadCount_ = 0;
};

}  // namespace engine
