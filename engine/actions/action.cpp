#include "engine/actions/action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/services/log.h"

namespace engine {
namespace {
// Frame times add up in float; a one-second action should end on its 60th frame, not 61st.
constexpr float kTimeSlack = 1e-5f;
}  // namespace

ActionInterval::ActionInterval(float duration)
    : duration_(std::isfinite(duration) && duration > 0 ? duration : 0) {}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeSlack >= duration_; }

void ActionInterval::step(float dt) {
  if (std::isfinite(dt) && dt > 0) elapsed_ += dt;
  float t = 1;
  if (duration_ > 0 && elapsed_ + kTimeSlack < duration_) t = std::clamp(elapsed_ / duration_, 0.0f, 1.0f);
  update(t);
}

ActionManager::~ActionManager() {
  for (Entry& e : entries_) e.action->release();
}

void ActionManager::addAction(Action* action, Node* target) {
  if (!action || !target) return;
  for (const Entry& e : entries_) {
    if (!e.dead && e.action == action) {
      warn("runAction: this action is already running; the second start is ignored");
      return;
    }
  }
  action->retain();
  action->startWithTarget(target);
  entries_.push_back({target, action});
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  for (Entry& e : entries_) {
    if (!e.dead && e.target == target) {
      e.dead = true;
      ++deadCount_;
    }
  }
  if (!updating_) compact();
}

void ActionManager::removeAction(Action* action) {
  for (Entry& e : entries_) {
    if (!e.dead && e.action == action) {
      e.dead = true;
      ++deadCount_;
    }
  }
  if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  for (Entry& e : entries_) {
    if (!e.dead && e.target == target && e.action->getTag() == tag) {
      e.dead = true;
      ++deadCount_;
      break;
    }
  }
  if (!updating_) compact();
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
  size_t n = 0;
  for (const Entry& e : entries_) n += (!e.dead && e.target == target) ? 1 : 0;
  return n;
}

size_t ActionManager::size() const { return entries_.size() - deadCount_; }

void ActionManager::update(float dt) {
  updating_ = true;
  // Actions started during this loop are appended and first stepped next frame.
  const size_t n = entries_.size();
  for (size_t i = 0; i < n; ++i) {
    if (entries_[i].dead || !entries_[i].target->isRunning()) continue;
    Action* a = entries_[i].action;
    a->step(dt);
    // The step may have stopped this very action (stop-all-actions from one of its calls).
    if (!entries_[i].dead && a->isDone()) {
      entries_[i].dead = true;
      ++deadCount_;
    }
  }
  updating_ = false;
  compact();
}

void ActionManager::compact() {
  if (deadCount_ == 0) return;
  std::vector<Action*> finished;
  auto keep = std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) {
    if (e.dead) finished.push_back(e.action);
    return e.dead;
  });
  entries_.erase(keep, entries_.end());
  deadCount_ = 0;
  // Released after the list is consistent: an action's destructor may free nodes whose
  // cleanup comes back here.
  for (Action* a : finished) {
    a->stop();
    a->release();
  }
}

}  // namespace engine
