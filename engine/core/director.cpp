#include "engine/core/director.h"

#include <algorithm>

#include "engine/actions/action.h"
#include "engine/actions/actions.h"
#include "engine/core/ref.h"
#include "engine/core/scene.h"
#include "engine/input/events.h"
#include "engine/services/audio_engine.h"
#include "engine/services/services.h"

namespace engine {
namespace {
Director*& currentDirector() {
  static Director* d = nullptr;
  return d;
}
}  // namespace

Director* Director::get() { return currentDirector(); }

Director::Director(Services& services)
    : services_(services),
      actions_(std::make_unique<ActionManager>()),
      events_(std::make_unique<EventDispatcher>()) {
  static uint64_t made = 0;
  instanceId_ = ++made;
  previous_ = currentDirector();
  currentDirector() = this;
}

Director::~Director() {
  for (Scene** s : {&outgoing_, &running_, &pending_}) {
    if (!*s) continue;
    if ((*s)->isRunning()) (*s)->onExit();
    (*s)->cleanup();
    (*s)->release();
    *s = nullptr;
  }
  ReleasePool::current().drain();
  events_.reset();
  actions_.reset();
  currentDirector() = previous_;
}

void Director::runWithScene(Scene* scene) {
  if (!scene) return;
  if (running_) {
    replaceScene(scene);
    return;
  }
  scene->retain();
  running_ = scene;
  running_->onEnter();
  if (onSceneChanged_) onSceneChanged_(running_);
}

void Director::replaceScene(Scene* scene) {
  if (!scene || ended_) return;
  scene->retain();
  // Two replacements in one frame: the later one wins, the earlier scene is never shown.
  if (pending_) pending_->release();
  pending_ = scene;
  pendingTransition_ = 0;
}

void Director::replaceSceneMoveInFromRight(float seconds, Scene* scene) {
  replaceScene(scene);
  pendingTransition_ = seconds > 0 ? seconds : 0;
}

void Director::applyPendingScene() {
  if (!pending_) return;
  if (outgoing_) finishTransition();
  Scene* next = pending_;
  pending_ = nullptr;
  Scene* old = running_;
  running_ = next;
  if (pendingTransition_ > 0 && old) {
    // The old scene stays drawn beneath while the new one slides over it; input waits.
    outgoing_ = old;
    transitionLeft_ = pendingTransition_;
    const float w = getWinSize().width;
    next->setPosition({w, 0});
    next->onEnter();
    next->runAction(act::moveTo(pendingTransition_, {0, 0}));
  } else {
    if (old) {
      old->onExit();
      old->cleanup();
      old->autorelease();
    }
    next->onEnter();
  }
  pendingTransition_ = 0;
  if (onSceneChanged_) onSceneChanged_(running_);
}

void Director::finishTransition() {
  if (!outgoing_) return;
  outgoing_->onExit();
  outgoing_->cleanup();
  outgoing_->autorelease();
  outgoing_ = nullptr;
  if (running_) running_->setPosition({0, 0});
}

void Director::createView(const std::string& name) {
  viewName_ = name;
  hasView_ = true;
  if (viewFactory_) viewFactory_(name);
}

void Director::pause() {
  if (paused_) return;
  paused_ = true;
  // A screen that stands still must not go on following a finger that was already on it.
  events_->cancelTouch();
  if (onStateChanged_) onStateChanged_("pause");
}

void Director::resume() {
  if (!paused_) return;
  paused_ = false;
  if (onStateChanged_) onStateChanged_("resume");
}

void Director::end() {
  if (ended_ || (endGuard_ && !endGuard_())) return;
  ended_ = true;
  if (onStateChanged_) onStateChanged_("end");
}

void Director::mainLoop(float dt) {
  if (!animating_ || ended_) return;
  if (!(dt >= 0)) dt = 0;
  totalTime_ += dt;
  ++frames_;
  // Input first, so that what a touch starts is stepped in the same frame; none while a
  // transition slides, so a tap cannot land on a screen that is leaving.
  if (!outgoing_) events_->dispatchQueued();
  // A key that ended the game ends this frame too: no timer, action or scene change may build
  // a screen (and make its advert and music calls) after the end.
  if (ended_) {
    ReleasePool::current().drain();
    return;
  }
  if (!paused_) {
    actions_->update(dt);
    scheduler_.update(dt);
    if (outgoing_ && (transitionLeft_ -= dt) <= 1e-6) finishTransition();
  }
  if (services_.audio) services_.audio->update(dt);
  applyPendingScene();
  render(drawList_);
  ReleasePool::current().drain();
}

void Director::render(DrawList& out) {
  out.clear();
  const Affine identity;
  if (outgoing_) outgoing_->visit(out, identity, 255);
  if (running_) running_->visit(out, identity, 255);
  // A higher global draw order draws later wherever the node sits; ties keep tree order. Most
  // frames have no raised node at all, so the (costly, items are large) sort is skipped then.
  auto byGlobalZ = [](const DrawItem& a, const DrawItem& b) { return a.globalZ < b.globalZ; };
  std::vector<DrawItem>& items = out.items();
  if (std::is_sorted(items.begin(), items.end(), byGlobalZ)) return;
  // Sort positions, then move each item once.
  std::vector<uint32_t> order(items.size());
  for (uint32_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(),
                   [&](uint32_t a, uint32_t b) { return items[a].globalZ < items[b].globalZ; });
  std::vector<DrawItem> sorted;
  sorted.reserve(items.size());
  for (uint32_t i : order) sorted.push_back(std::move(items[i]));
  items.swap(sorted);
}

Vec2 Director::convertToGL(Vec2 px) const {
  const Size win = getWinSize();
  const float fw = frameSize_.width > 0 ? frameSize_.width : win.width;
  const float fh = frameSize_.height > 0 ? frameSize_.height : win.height;
  return {px.x * win.width / fw, (fh - px.y) * win.height / fh};
}

Vec2 Director::convertToUI(Vec2 p) const {
  const Size win = getWinSize();
  const float fw = frameSize_.width > 0 ? frameSize_.width : win.width;
  const float fh = frameSize_.height > 0 ? frameSize_.height : win.height;
  return {p.x * fw / win.width, fh - p.y * fh / win.height};
}

}  // namespace engine
