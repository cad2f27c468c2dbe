#include "engine/core/node.h"

#include <algorithm>
#include <cmath>

#include "engine/actions/action.h"
#include "engine/core/director.h"
#include "engine/core/draw_list.h"
#include "engine/input/events.h"
#include "engine/services/log.h"

namespace engine {
namespace {
uint64_t nextArrival() {
  static uint64_t n = 0;
  return ++n;
}
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}  // namespace

Node::~Node() {
  // A node that never joined a tree (or lost it without cleanup) may still own timers,
  // actions and listeners; they must not outlive it.
  cleanup();
  for (Node* c : children_) {
    c->parent_ = nullptr;
    c->release();
  }
}

void Node::setPosition(Vec2 p) {
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
    warn("node '" + name_ + "': position is not a finite number; the node stays where it was");
    return;
  }
  position_ = p;
  dirty();
}

void Node::setLocalZOrder(int z) {
  if (z == localZ_) return;
  localZ_ = z;
  orderOfArrival_ = nextArrival();
  if (parent_) parent_->childrenSorted_ = false;
}

void Node::refreshLinearPart() const {
  // Most animated nodes only move: the rotation and scale part, with its sine and cosine, is
  // kept until a rotation or scale is set. Most nodes that scale are not
  // turned: cos 0 and sin 0 are exactly 1 and 0, so the library calls are left out then without
  // changing a bit of the result.
  LinearPart& l = linear_;
  const float sx = rotationY_ == 0 ? scaleX_ : scaleX_ * std::cos(rotationY_ * kDegToRad);
  const float sy = scaleY_;
  const float c = rotation_ == 0 ? 1.0f : std::cos(rotation_ * kDegToRad);
  const float s = rotation_ == 0 ? 0.0f : std::sin(rotation_ * kDegToRad);
  // Clockwise rotation on screen with y pointing up.
  l.a = c * sx;
  l.b = -s * sx;
  l.c = s * sy;
  l.d = c * sy;
  l.valid = true;
}

Affine Node::nodeToWorldTransform() const {
  Affine m = nodeToParentTransform();
  for (const Node* p = parent_; p; p = p->parent_) m = p->nodeToParentTransform() * m;
  return m;
}

Vec2 Node::convertToNodeSpace(Vec2 worldPoint) const { return worldToNodeTransform().apply(worldPoint); }
Vec2 Node::convertToWorldSpace(Vec2 nodePoint) const { return nodeToWorldTransform().apply(nodePoint); }

Rect Node::getBoundingBox() const {
  return nodeToParentTransform().applyRect({0, 0, contentSize_.width, contentSize_.height});
}

void Node::insertChild(Node* child, int localZ) {
  child->retain();
  child->parent_ = this;
  child->localZ_ = localZ;
  child->orderOfArrival_ = nextArrival();
  children_.push_back(child);
  childrenSorted_ = false;
  if (running_) child->onEnter();
}

void Node::addChild(Node* child) { addChild(child, child ? child->localZ_ : 0); }

void Node::addChild(Node* child, int localZ) {
  if (!child || child == this) {
    warn("addChild: a node cannot be added to itself or as null; ignored");
    return;
  }
  if (child->parent_) {
    warn("addChild: node '" + child->name_ + "' already has a parent; ignored");
    return;
  }
  for (Node* p = this; p; p = p->parent_) {
    if (p == child) {
      warn("addChild: node '" + child->name_ + "' is an ancestor of its new parent; ignored");
      return;
    }
  }
  insertChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, int tag) {
  if (child) child->tag_ = tag;
  addChild(child, localZ);
}

void Node::addChild(Node* child, int localZ, const std::string& name) {
  if (child) child->name_ = name;
  addChild(child, localZ);
}

Node* Node::getChildByTag(int tag) const {
  for (Node* c : children_)
    if (c->tag_ == tag) return c;
  return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
  for (Node* c : children_)
    if (c->name_ == name) return c;
  return nullptr;
}

Node* Node::findByName(const std::string& name) {
  if (name_ == name) return this;
  for (Node* c : children_)
    if (Node* f = c->findByName(name)) return f;
  return nullptr;
}

void Node::removeFromParent(bool doCleanup) {
  if (parent_) parent_->removeChild(this, doCleanup);
}

void Node::removeChild(Node* child, bool doCleanup) {
  auto it = std::find(children_.begin(), children_.end(), child);
  if (it == children_.end()) return;  // removing twice, or a stranger: nothing to do
  children_.erase(it);
  if (child->running_) child->onExit();
  if (doCleanup) child->cleanup();
  child->parent_ = nullptr;
  // Freed at the end of the frame: the caller may be running inside the child's own callback.
  child->autorelease();
}

void Node::removeChildByTag(int tag, bool doCleanup) {
  if (Node* c = getChildByTag(tag)) removeChild(c, doCleanup);
}

void Node::removeAllChildren(bool doCleanup) {
  std::vector<Node*> old;
  old.swap(children_);
  for (Node* c : old) {
    if (c->running_) c->onExit();
    if (doCleanup) c->cleanup();
    c->parent_ = nullptr;
    c->autorelease();
  }
}

void Node::sortChildren() {
  if (childrenSorted_) return;
  std::stable_sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
    if (a->localZ_ != b->localZ_) return a->localZ_ < b->localZ_;
    return a->orderOfArrival_ < b->orderOfArrival_;
  });
  childrenSorted_ = true;
}

void Node::onEnter() {
  running_ = true;
  // Copy: a child's onEnter may add or remove siblings.
  std::vector<Node*> kids = children_;
  for (Node* c : kids)
    if (c->parent_ == this && !c->running_) c->onEnter();
}

void Node::onExit() {
  running_ = false;
  std::vector<Node*> kids = children_;
  for (Node* c : kids)
    if (c->parent_ == this && c->running_) c->onExit();
}

void Node::cleanup() {
  if (Director* d = Director::get()) {
    d->actionManager().removeAllActionsFromTarget(this);
    d->scheduler().unscheduleAllFor(this);
    d->eventDispatcher().removeListenersForNode(this);
  }
  for (Node* c : children_) c->cleanup();
}

Action* Node::runAction(Action* action) {
  if (!action) return nullptr;
  if (Director* d = Director::get()) d->actionManager().addAction(action, this);
  return action;
}

void Node::stopAllActions() {
  if (Director* d = Director::get()) d->actionManager().removeAllActionsFromTarget(this);
}

void Node::stopAction(Action* action) {
  if (Director* d = Director::get()) d->actionManager().removeAction(action);
}

void Node::stopActionByTag(int tag) {
  if (Director* d = Director::get()) d->actionManager().removeActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
  if (Director* d = Director::get()) return d->actionManager().numberOfRunningActionsInTarget(this);
  return 0;
}

void Node::schedule(std::function<void(float)> fn, const std::string& key, float interval,
                    unsigned repeat, float delay) {
  if (Director* d = Director::get()) d->scheduler().schedule(this, std::move(fn), key, interval, repeat, delay);
}

void Node::scheduleOnce(std::function<void(float)> fn, const std::string& key, float delay) {
  schedule(std::move(fn), key, 0, 0, delay);
}

void Node::unschedule(const std::string& key) {
  if (Director* d = Director::get()) d->scheduler().unschedule(this, key);
}

void Node::unscheduleAllCallbacks() {
  if (Director* d = Director::get()) d->scheduler().unscheduleAllFor(this);
}

bool Node::isScheduled(const std::string& key) const {
  if (Director* d = Director::get()) return d->scheduler().isScheduled(this, key);
  return false;
}

void Node::visit(DrawList& out, const Affine& parentWorld, uint8_t parentOpacity) {
  if (!visible_) return;
  const Affine world = parentWorld * nodeToParentTransform();
  const uint8_t shown = static_cast<uint8_t>(opacity_ * parentOpacity / 255);
  const uint8_t forChildren = cascadeOpacity_ ? shown : 255;
  // Most nodes are leaves: no sort and no child loops for them.
  if (children_.empty()) {
    draw(out, world, shown);
    return;
  }
  sortChildren();
  size_t i = 0;
  for (; i < children_.size() && children_[i]->localZ_ < 0; ++i) children_[i]->visit(out, world, forChildren);
  draw(out, world, shown);
  for (; i < children_.size(); ++i) children_[i]->visit(out, world, forChildren);
}

}  // namespace engine
