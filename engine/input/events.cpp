#include "engine/input/events.h"

#include <algorithm>
#include <unordered_map>

#include "engine/core/director.h"
#include "engine/core/node.h"
#include "engine/core/scene.h"

namespace engine {

TouchListener* TouchListener::create() { return make<TouchListener>(); }
KeyListener* KeyListener::create() { return make<KeyListener>(); }

EventDispatcher::~EventDispatcher() {
  for (auto* l : touch_) l->release();
  for (auto* l : keys_) l->release();
  for (auto* l : claimers_) l->release();
}

void EventDispatcher::addTouchListener(TouchListener* l, Node* node) {
  if (!l || !node || l->node_) return;
  l->retain();
  l->node_ = node;
  touch_.push_back(l);
}

void EventDispatcher::addKeyListener(KeyListener* l, Node* node) {
  if (!l || !node || l->node_) return;
  l->retain();
  l->node_ = node;
  keys_.push_back(l);
}

void EventDispatcher::removeListener(Ref* listener) {
  for (auto* l : touch_)
    if (l == listener) l->removed_ = true;
  for (auto* l : keys_)
    if (l == listener) l->removed_ = true;
  compact();
}

void EventDispatcher::removeListenersForNode(Node* node) {
  // A node's cleanup lands here, so a modal node never outlives its pointer.
  if (node == modal_) modal_ = nullptr;
  for (auto* l : touch_)
    if (l->node_ == node) l->removed_ = true;
  for (auto* l : keys_)
    if (l->node_ == node) l->removed_ = true;
  compact();
}

void EventDispatcher::pauseEventListenersForTarget(Node* node) {
  for (auto* l : touch_)
    if (l->node_ == node) l->paused_ = true;
  for (auto* l : keys_)
    if (l->node_ == node) l->paused_ = true;
}

void EventDispatcher::resumeEventListenersForTarget(Node* node) {
  for (auto* l : touch_)
    if (l->node_ == node) l->paused_ = false;
  for (auto* l : keys_)
    if (l->node_ == node) l->paused_ = false;
}

size_t EventDispatcher::listenerCount() const {
  size_t n = 0;
  for (auto* l : touch_) n += l->removed_ ? 0 : 1;
  for (auto* l : keys_) n += l->removed_ ? 0 : 1;
  return n;
}

void EventDispatcher::compact() {
  // While a handler runs the lists are being walked; removal waits for the walk to end.
  if (dispatching_ > 0) return;
  auto sweep = [](auto& list) {
    auto keep = std::stable_partition(list.begin(), list.end(), [](auto* l) { return !l->removed_; });
    for (auto it = keep; it != list.end(); ++it) {
      (*it)->node_ = nullptr;
      (*it)->release();
    }
    list.erase(keep, list.end());
  };
  sweep(touch_);
  sweep(keys_);
}

void EventDispatcher::queueTouchBegan(int id, Vec2 px) { queue_.push_back({Phase::Began, id, px, KeyCode::Unknown}); }
void EventDispatcher::queueTouchMoved(int id, Vec2 px) { queue_.push_back({Phase::Moved, id, px, KeyCode::Unknown}); }
void EventDispatcher::queueTouchEnded(int id, Vec2 px) { queue_.push_back({Phase::Ended, id, px, KeyCode::Unknown}); }
void EventDispatcher::queueTouchCancelled(int id, Vec2 px) {
  queue_.push_back({Phase::Cancelled, id, px, KeyCode::Unknown});
}
void EventDispatcher::queueKeyReleased(KeyCode key) { queue_.push_back({Phase::KeyUp, 0, {}, key}); }
void EventDispatcher::queueKeyPressed(KeyCode key) { queue_.push_back({Phase::KeyDown, 0, {}, key}); }

void EventDispatcher::deliverCancel(TouchListener* l) {
  if (l->removed_ || l->paused_ || !l->onTouchCancelled) return;
  auto fn = l->onTouchCancelled;  // a copy: the handler may replace its own listener
  fn(&touch_state_);
}

void EventDispatcher::cancelTouch() {
  if (!active_ || cancelled_) return;
  cancelled_ = true;
  std::vector<TouchListener*> owners;
  owners.swap(claimers_);
  ++dispatching_;
  for (auto* l : owners) deliverCancel(l);
  for (auto* l : owners) l->release();
  --dispatching_;
  compact();
}

void EventDispatcher::setModalNode(Node* node) {
  modal_ = node;
  if (node) cancelTouch();
}

Node* EventDispatcher::getModalNode() const {
  return modal_ && modal_->isRunning() ? modal_ : nullptr;
}

bool EventDispatcher::mayHear(const Node* n) const {
  const Node* modal = getModalNode();
  if (!modal) {
    // The game pauses when its exit popup comes up, and the popup sets itself as the modal node
    // in the same handler; a pause without one (a popup that could not be made) still leaves
    // nothing on the paused screen to touch.
    const Director* d = Director::get();
    return !(d && d->isPaused());
  }
  for (; n; n = n->getParent())
    if (n == modal) return true;
  return false;
}

void EventDispatcher::dispatchQueued() {
  std::vector<Queued> batch;
  batch.swap(queue_);
  for (const Queued& q : batch) {
    // Whatever arrived after the event that ended the game is not handled.
    if (Director* d = Director::get(); d && d->hasEnded()) break;
    if (q.phase == Phase::KeyDown || q.phase == Phase::KeyUp)
      dispatchKey(q.phase, q.key);
    else
      dispatchTouch(q.phase, q.id, q.pixel);
  }
}

namespace {
// Nodes of the running scene in draw order: by global draw order, then tree order.
void collect(Node* n, std::vector<std::pair<Node*, float>>& out) {
  n->sortChildren();
  const auto& kids = n->getChildren();
  size_t i = 0;
  for (; i < kids.size() && kids[i]->getLocalZOrder() < 0; ++i) collect(kids[i], out);
  out.push_back({n, n->getGlobalZOrder()});
  for (; i < kids.size(); ++i) collect(kids[i], out);
}
}  // namespace

std::vector<TouchListener*> EventDispatcher::touchListenersInPriorityOrder() {
  std::vector<TouchListener*> result;
  Director* d = Director::get();
  Scene* scene = d ? d->getRunningScene() : nullptr;
  if (!scene) return result;
  std::vector<std::pair<Node*, float>> order;
  collect(scene, order);
  std::stable_sort(order.begin(), order.end(), [](auto& a, auto& b) { return a.second < b.second; });
  std::unordered_map<const Node*, size_t> rank;
  for (size_t i = 0; i < order.size(); ++i) rank[order[i].first] = i;
  std::vector<std::pair<size_t, TouchListener*>> ranked;
  for (size_t i = 0; i < touch_.size(); ++i) {
    TouchListener* l = touch_[i];
    if (l->removed_ || !l->node_ || !l->node_->isRunning()) continue;
    auto it = rank.find(l->node_);
    if (it == rank.end()) continue;
    ranked.push_back({it->second, l});
  }
  // Topmost-drawn first; listeners on one node in the order they were added.
  std::stable_sort(ranked.begin(), ranked.end(), [](auto& a, auto& b) { return a.first > b.first; });
  for (auto& [r, l] : ranked) result.push_back(l);
  return result;
}

void EventDispatcher::dispatchTouch(Phase phase, int id, Vec2 pixel) {
  Director* d = Director::get();
  const Vec2 loc = d ? d->convertToGL(pixel) : pixel;
  ++dispatching_;
  if (phase == Phase::Began) {
    if (active_) {
      // One touch at a time: a second finger is ignored until the first is lifted.
      --dispatching_;
      return;
    }
    active_ = true;
    cancelled_ = false;
    activeId_ = id;
    touch_state_ = Touch{id, loc, loc, loc, pixel};
    std::vector<TouchListener*> order = touchListenersInPriorityOrder();
    for (auto* l : order) l->retain();
    for (auto* l : order) {
      // A listener above opened a dialogue (or paused the game): nobody else hears this touch.
      if (cancelled_) break;
      if (l->removed_ || !l->enabled_ || l->paused_ || !l->onTouchBegan) continue;
      // Only the began is gated: a touch held across a pause or a dialogue was cancelled then,
      // so whoever claims a touch here may hear the rest of it.
      if (!l->node_ || !l->node_->isRunning() || !mayHear(l->node_)) continue;
      auto began = l->onTouchBegan;  // a copy: the handler may replace its own listener
      if (began(&touch_state_)) {
        if (cancelled_) {
          // Its own began took the touch away (a home button): what it just picked up goes home.
          ++dispatching_;
          deliverCancel(l);
          --dispatching_;
          break;
        }
        l->retain();
        claimers_.push_back(l);
        if (l->swallow_) break;
      }
    }
    for (auto* l : order) l->release();
  } else {
    if (!active_ || id != activeId_) {
      --dispatching_;
      return;
    }
    touch_state_.previous = touch_state_.location;
    touch_state_.location = loc;
    touch_state_.locationInView = pixel;
    std::vector<TouchListener*> owners = claimers_;
    for (auto* l : owners) l->retain();
    for (auto* l : owners) {
      // A handler before this one took the touch away: the rest already heard its cancel.
      if (cancelled_) break;
      if (l->removed_ || l->paused_) continue;
      std::function<void(Touch*)> fn = phase == Phase::Moved   ? l->onTouchMoved
                                       : phase == Phase::Ended ? l->onTouchEnded
                                                               : l->onTouchCancelled;
      if (fn) fn(&touch_state_);
    }
    for (auto* l : owners) l->release();
    if (phase == Phase::Ended || phase == Phase::Cancelled) {
      for (auto* l : claimers_) l->release();
      claimers_.clear();
      active_ = false;
      cancelled_ = false;
    }
  }
  --dispatching_;
  compact();
}

void EventDispatcher::dispatchKey(Phase phase, KeyCode key) {
  ++dispatching_;
  std::vector<KeyListener*> order = keys_;
  for (auto* l : order) l->retain();
  for (auto* l : order) {
    if (l->removed_ || l->paused_ || !l->node_ || !l->node_->isRunning()) continue;
    auto fn = phase == Phase::KeyUp ? l->onKeyReleased : l->onKeyPressed;
    if (fn) fn(key);
  }
  for (auto* l : order) l->release();
  --dispatching_;
  compact();
}

}  // namespace engine
