// Touch and key input: one-touch-at-a-time listeners tried topmost-drawn first, key listeners,
// and the queue that the backend fills between frames.
#pragma once
#include <functional>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

class Node;

struct Touch {
  int id = 0;
  Vec2 location;       // design point, origin bottom-left, y up
  Vec2 previous;       // the location of the previous event of this touch
  Vec2 start;          // where the touch began
  Vec2 locationInView; // window pixel, origin top-left, y down
  Vec2 getLocation() const { return location; }
  Vec2 getPreviousLocation() const { return previous; }
  Vec2 getStartLocation() const { return start; }
  Vec2 getLocationInView() const { return locationInView; }
  Vec2 getDelta() const { return location - previous; }
};

enum class KeyCode { Unknown, Back, Escape, Backspace, Enter, Space, Other };

class TouchListener : public Ref {
 public:
  static TouchListener* create();
  bool init() { return true; }
  // Returning true claims the touch: its moved, ended and cancelled events come here.
  std::function<bool(Touch*)> onTouchBegan;
  std::function<void(Touch*)> onTouchMoved;
  std::function<void(Touch*)> onTouchEnded;
  std::function<void(Touch*)> onTouchCancelled;
  // A claiming listener that swallows hides the touch from the listeners below it.
  void setSwallowTouches(bool v) { swallow_ = v; }
  bool isSwallowTouches() const { return swallow_; }
  void setEnabled(bool v) { enabled_ = v; }
  bool isEnabled() const { return enabled_; }
  Node* getNode() const { return node_; }

 private:
  friend class EventDispatcher;
  bool swallow_ = false;
  bool enabled_ = true;
  bool paused_ = false;
  bool removed_ = false;
  Node* node_ = nullptr;
};

class KeyListener : public Ref {
 public:
  static KeyListener* create();
  bool init() { return true; }
  std::function<void(KeyCode)> onKeyPressed;
  std::function<void(KeyCode)> onKeyReleased;
  Node* getNode() const { return node_; }

 private:
  friend class EventDispatcher;
  bool paused_ = false;
  bool removed_ = false;
  Node* node_ = nullptr;
};

class EventDispatcher {
 public:
  ~EventDispatcher();
  // The listener lives as long as `node` (it ends with the node's cleanup).
  void addTouchListener(TouchListener* l, Node* node);
  void addKeyListener(KeyListener* l, Node* node);
  void removeListener(Ref* listener);
  void removeListenersForNode(Node* node);
  // The touch and key listeners registered with `node` itself (not with its children) receive
  // nothing until resumed: no new touches, no moves or ends of a touch they hold, no keys.
  void pauseEventListenersForTarget(Node* node);
  void resumeEventListenersForTarget(Node* node);
  size_t listenerCount() const;

  // Backend side: events are queued in window pixels and dispatched at the start of a frame.
  // Only one touch is followed at a time: a second finger is ignored while one is down.
  void queueTouchBegan(int id, Vec2 windowPixel);
  void queueTouchMoved(int id, Vec2 windowPixel);
  void queueTouchEnded(int id, Vec2 windowPixel);
  void queueTouchCancelled(int id, Vec2 windowPixel);
  void queueKeyReleased(KeyCode key);
  void queueKeyPressed(KeyCode key);
  void dispatchQueued();
  bool isTouchDown() const { return active_; }

  // Takes the touch in progress away from the listeners that hold it, as a phone does when a
  // dialogue comes over the screen: each of them hears its cancelled event now (a carried item
  // goes home as on a lifted finger) and nothing more of that touch. Called from inside the
  // touch's own began, the listener claiming it hears the cancel as soon as its began returns.
  void cancelTouch();
  // While a modal node is set, new touches reach only the listeners of that node and of the
  // nodes inside it, so nothing beneath a dialogue can be touched. Setting one cancels the touch
  // in progress; nullptr (or the node leaving the running scene) lifts it.
  // While the director is paused, touches reach the modal node alone, and none at all when there
  // is none: a paused screen takes no touch. Keys still arrive (the back key works while paused).
  void setModalNode(Node* node);
  Node* getModalNode() const;

 private:
  enum class Phase { Began, Moved, Ended, Cancelled, KeyDown, KeyUp };
  struct Queued {
    Phase phase;
    int id;
    Vec2 pixel;
    KeyCode key;
  };
  void dispatchTouch(Phase phase, int id, Vec2 pixel);
  void dispatchKey(Phase phase, KeyCode key);
  std::vector<TouchListener*> touchListenersInPriorityOrder();
  void compact();
  void deliverCancel(TouchListener* l);
  // Whether a listener of `n` may hear touches now: inside the modal node, and not while paused without one.
  bool mayHear(const Node* n) const;

  std::vector<TouchListener*> touch_;  // retained
  std::vector<KeyListener*> keys_;     // retained
  std::vector<TouchListener*> claimers_;  // retained while the touch is down
  std::vector<Queued> queue_;
  bool active_ = false;
  int activeId_ = 0;
  Touch touch_state_;
  int dispatching_ = 0;
  bool cancelled_ = false;  // the touch in progress was taken away; the rest of it goes nowhere
  Node* modal_ = nullptr;   // counts only while in the running scene; cleared by its cleanup
};

}  // namespace engine
