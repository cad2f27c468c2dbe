#include "engine/actions/action.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node.h"
#include "engine/services/log.h"

namespace engine {

ActionInterval::ActionInterval(float duration)
    : duration_(std::isfinite(duration) && duration > 0 ? duration : 0) {}

void ActionInterval::startWithTarget(Node* target) {
  Action::startWithTarget(target);
  elapsed_ = 0;
}

bool ActionInterval::isDone() const { return elapsed_ + kTimeSlack >= duration_; }

void ActionInterval::step(float dt) { update(advance(dt)); }

ActionManager::~ActionManager() {
  for (Entry& e : entries_)
    if (e.action) e.action->release();
}

void ActionManager::addAction(Action* action, Node* target) {
  if (!action || !target) return;
  if (isLive(action)) {
    warn("runAction: this action is already running; the second start is ignored");
    return;
  }
  action->retain();
  action->startWithTarget(target);
  action->managerSlot_ = entries_.size();
  entries_.push_back({target, action});
  byTarget_[target].push_back(action);
}

void ActionManager::forget(const Node* target, const Action* action) {
  auto it = byTarget_.find(target);
  if (it == byTarget_.end()) return;
  std::vector<Action*>& list = it->second;
  list.erase(std::find(list.begin(), list.end(), action));
  if (list.empty()) byTarget_.erase(it);
}

void ActionManager::kill(size_t slot) {
  Entry& e = entries_[slot];
  e.dead = true;
  ++deadCount_;
  if (updating_) return;  // released when the update ends: it may be the very action stepping
  Action* a = e.action;
  e.action = nullptr;
  // The entry is already dead: an action's destructor may free nodes whose cleanup comes back.
  a->stop();
  a->release();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
  auto it = byTarget_.find(target);
  if (it == byTarget_.end()) return;
  std::vector<Action*> list = std::move(it->second);
  byTarget_.erase(it);
  // All are marked before any is released, so a release that comes back here finds none.
  for (Action* a : list) {
    Entry& e = entries_[a->managerSlot_];
    e.dead = true;
    ++deadCount_;
  }
  if (!updating_) {
    for (Action* a : list) {
      entries_[a->managerSlot_].action = nullptr;
      a->stop();
      a->release();
    }
  }
  compactIfWorthIt();
}

void ActionManager::removeAction(Action* action) {
  if (!action || !isLive(action)) return;
  const size_t slot = action->managerSlot_;
  forget(entries_[slot].target, action);
  kill(slot);
  compactIfWorthIt();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
  auto it = byTarget_.find(target);
  if (it == byTarget_.end()) return;
  for (Action* a : it->second) {
    if (a->getTag() != tag) continue;
    const size_t slot = a->managerSlot_;
    forget(target, a);
    kill(slot);
    break;
  }
  compactIfWorthIt();
}

size_t ActionManager::numberOfRunningActionsInTarget(const Node* target) const {
  auto it = byTarget_.find(target);
  return it == byTarget_.end() ? 0 : it->second.size();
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
      forget(entries_[i].target, a);
      entries_[i].dead = true;
      ++deadCount_;
    }
  }
  updating_ = false;
  compact();
}

void ActionManager::compactIfWorthIt() {
  // Outside an update the dead entries are already released; sweeping them when they are as
  // many as the live ones keeps every removal cheap and the list at most twice its size.
  if (!updating_ && deadCount_ > 16 && deadCount_ * 2 > entries_.size()) compact();
}

void ActionManager::compact() {
  if (deadCount_ == 0) return;
  std::vector<Action*> finished;
  size_t out = 0;
  for (size_t i = 0; i < entries_.size(); ++i) {
    Entry& e = entries_[i];
    if (e.dead) {
      if (e.action) finished.push_back(e.action);
      continue;
    }
    e.action->managerSlot_ = out;
    entries_[out++] = e;
  }
  entries_.resize(out);
  deadCount_ = 0;
  // Released after the list is consistent: an action's destructor may free nodes whose
  // cleanup comes back here. An action stopped and run again in the same frame has a live entry
  // too: it keeps its new target and loses only the old entry's hold.
  for (Action* a : finished) {
    if (!isLive(a)) a->stop();
    a->release();
  }
}

}  // namespace engine
