// The director: the running scene, the frame loop and its clock, the design space, pause and
// end, and the engine's one context (scheduler, actions, input and the services).
#pragma once
#include <functional>
#include <memory>
#include <string>

#include "engine/core/draw_list.h"
#include "engine/core/geometry.h"
#include "engine/core/scheduler.h"

namespace engine {

class Scene;
class ActionManager;
class EventDispatcher;
struct Services;

class Director {
 public:
  // The current context; the backend (or the test harness) makes one and installs it.
  static Director* get();
  explicit Director(Services& services);
  ~Director();
  Director(const Director&) = delete;
  Director& operator=(const Director&) = delete;

  Services& services() { return services_; }
  // Distinct for every director made in this process, so state kept for one run (warnings
  // already given) is not mistaken for the next run's when an address is reused.
  uint64_t instanceId() const { return instanceId_; }
  Scheduler& scheduler() { return scheduler_; }
  ActionManager& actionManager() { return *actions_; }
  EventDispatcher& eventDispatcher() { return *events_; }

  // --- scenes ----------------------------------------------------------------------------
  Scene* getRunningScene() const { return running_; }
  void runWithScene(Scene* scene);
  // Takes effect at the end of the current frame's updates, so the caller finishes on a live
  // screen.
  void replaceScene(Scene* scene);
  // The new scene slides in from the right over `seconds`; the old one stays beneath until then.
  void replaceSceneMoveInFromRight(float seconds, Scene* scene);
  bool isSceneChangePending() const { return pending_ != nullptr; }
  // Called after every scene change (the trace listens here).
  void setSceneChangedCallback(std::function<void(Scene*)> cb) { onSceneChanged_ = std::move(cb); }
  // Called with "pause", "resume" or "end" when the loop's state changes (the trace listens).
  void setStateChangedCallback(std::function<void(const char*)> cb) { onStateChanged_ = std::move(cb); }

  // --- loop ------------------------------------------------------------------------------
  void pause();
  void resume();
  bool isPaused() const { return paused_; }
  void end();
  bool hasEnded() const { return ended_; }
  // Asked before the game ends; false keeps it running (a child lock lets only a parent end it).
  void setEndGuard(std::function<bool()> allow) { endGuard_ = std::move(allow); }
  void stopAnimation() { animating_ = false; }
  void startAnimation() { animating_ = true; }
  bool isAnimating() const { return animating_; }
  void setAnimationInterval(double seconds) { interval_ = seconds > 0 ? seconds : 1.0 / 60; }
  double getAnimationInterval() const { return interval_; }
  void setDisplayStats(bool on) { stats_ = on; }
  bool isDisplayStats() const { return stats_; }
  // Game time in seconds: the sum of the frame times of every frame run so far.
  double getTotalTime() const { return totalTime_; }
  uint64_t getFrameCount() const { return frames_; }

  // One frame: queued input, then actions, then timers, then a pending scene change, then the
  // draw list, then the release pool. Does nothing while the animation loop is stopped.
  void mainLoop(float dt);
  const DrawList& drawList() const { return drawList_; }
  // Draws the running scene (and a transition's outgoing one) into a list.
  void render(DrawList& out);

  // --- view ------------------------------------------------------------------------------
  // The window (or, headless, its stand-in). The backend installs a factory that opens the
  // real window; without one the view is only named.
  bool hasView() const { return hasView_; }
  void createView(const std::string& name);
  const std::string& getViewName() const { return viewName_; }
  void setViewFactory(std::function<void(const std::string&)> f) { viewFactory_ = std::move(f); }

  // --- design space ----------------------------------------------------------------------
  // The window size in pixels, as the backend reports it.
  void setFrameSize(Size pixels) { frameSize_ = pixels; }
  Size getFrameSize() const { return frameSize_; }
  // Exact fit: the design area is stretched to the window, each axis on its own.
  void setDesignResolutionSize(Size design) { designSize_ = design; hasDesign_ = true; }
  // The visible size in design units: the design size once set, else the frame size.
  Size getWinSize() const { return hasDesign_ ? designSize_ : frameSize_; }
  Size getVisibleSize() const { return getWinSize(); }
  // A window pixel (origin top-left, y down) to a design point (origin bottom-left, y up).
  Vec2 convertToGL(Vec2 windowPixel) const;
  Vec2 convertToUI(Vec2 designPoint) const;

 private:
  void applyPendingScene();
  void finishTransition();

  Services& services_;
  uint64_t instanceId_ = 0;
  Scheduler scheduler_;
  std::unique_ptr<ActionManager> actions_;
  std::unique_ptr<EventDispatcher> events_;
  Scene* running_ = nullptr;
  Scene* pending_ = nullptr;
  Scene* outgoing_ = nullptr;  // the old scene while a move-in transition runs
  float pendingTransition_ = 0;
  double transitionLeft_ = 0;
  std::function<void(Scene*)> onSceneChanged_;
  std::function<void(const char*)> onStateChanged_;
  std::function<bool()> endGuard_;
  bool paused_ = false, ended_ = false, animating_ = true, stats_ = false;
  double interval_ = 1.0 / 60;
  double totalTime_ = 0;
  uint64_t frames_ = 0;
  Size frameSize_{768, 1024};
  Size designSize_{768, 1024};
  bool hasDesign_ = false;
  DrawList drawList_;
  Director* previous_ = nullptr;
  bool hasView_ = false;
  std::string viewName_;
  std::function<void(const std::string&)> viewFactory_;
};

}  // namespace engine
