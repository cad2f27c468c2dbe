// The scene-graph node: transform, appearance, children, and the per-node entry points to the
// action manager, the scheduler and the input dispatcher (all of which end with the node).
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "engine/core/ref.h"

namespace engine {

class Action;
class DrawList;

class Node : public Ref {
 public:
  static Node* create() { return make<Node>(); }
  ~Node() override;
  virtual bool init() { return true; }

  // --- transform -------------------------------------------------------------------------
  void setPosition(Vec2 p);
  void setPosition(float x, float y) { setPosition({x, y}); }
  Vec2 getPosition() const { return position_; }
  float getPositionX() const { return position_.x; }
  float getPositionY() const { return position_.y; }
  void setPositionX(float x) { setPosition({x, position_.y}); }
  void setPositionY(float y) { setPosition({position_.x, y}); }
  void setAnchorPoint(Vec2 a) { anchor_ = a; dirty(); }
  Vec2 getAnchorPoint() const { return anchor_; }
  virtual void setContentSize(Size s) { contentSize_ = s; dirty(); }
  Size getContentSize() const { return contentSize_; }
  void setScale(float s) { scaleX_ = scaleY_ = s; linear_.valid = false; }
  void setScale(float sx, float sy) { scaleX_ = sx; scaleY_ = sy; linear_.valid = false; }
  void setScaleX(float s) { scaleX_ = s; linear_.valid = false; }
  void setScaleY(float s) { scaleY_ = s; linear_.valid = false; }
  float getScaleX() const { return scaleX_; }
  float getScaleY() const { return scaleY_; }
  // The uniform scale; meaningful when x and y agree.
  float getScale() const { return scaleX_; }
  // Degrees, clockwise on screen.
  void setRotation(float deg) { rotation_ = deg; linear_.valid = false; }
  float getRotation() const { return rotation_; }
  // Rotation about the vertical axis in degrees, drawn as an orthographic turn (width × cos).
  void setRotationY(float deg) { rotationY_ = deg; linear_.valid = false; }
  float getRotationY() const { return rotationY_; }
  // Layers and scenes place their bottom-left corner at their position, whatever their anchor.
  void setIgnoreAnchorPointForPosition(bool v) { ignoreAnchor_ = v; dirty(); }
  bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }

  // Inline, as every node of every frame asks for it; the rotation and scale part is made again
  // out of line only after one of the setters it comes from was called.
  Affine nodeToParentTransform() const {
    const LinearPart& l = linear_;
    if (!l.valid) refreshLinearPart();
    const float ax = anchor_.x * contentSize_.width;
    const float ay = anchor_.y * contentSize_.height;
    Affine m;
    m.a = l.a;
    m.b = l.b;
    m.c = l.c;
    m.d = l.d;
    float px = position_.x, py = position_.y;
    if (ignoreAnchor_) {
      px += ax;
      py += ay;
    }
    m.tx = px - (m.a * ax + m.c * ay);
    m.ty = py - (m.b * ax + m.d * ay);
    return m;
  }
  Affine nodeToWorldTransform() const;
  Affine worldToNodeTransform() const { return nodeToWorldTransform().inverse(); }
  Vec2 convertToNodeSpace(Vec2 worldPoint) const;
  Vec2 convertToWorldSpace(Vec2 nodePoint) const;
  // The axis-aligned box of the transformed content rectangle, in the parent's space.
  virtual Rect getBoundingBox() const;

  // --- appearance ------------------------------------------------------------------------
  // Opacity is an exact integer: screens keep state in values such as 254.
  void setOpacity(uint8_t o) { opacity_ = o; }
  uint8_t getOpacity() const { return opacity_; }
  // Children multiply their own opacity by this node's when set (off by default).
  void setCascadeOpacityEnabled(bool v) { cascadeOpacity_ = v; }
  bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
  void setColor(Color3B c) { color_ = c; }
  Color3B getColor() const { return color_; }
  void setVisible(bool v) { visible_ = v; }
  bool isVisible() const { return visible_; }
  // A global draw order above another node's draws this one later, wherever it is in the tree.
  void setGlobalZOrder(float z) { globalZ_ = z; }
  float getGlobalZOrder() const { return globalZ_; }
  void setLocalZOrder(int z);
  int getLocalZOrder() const { return localZ_; }

  // --- identity and tree -----------------------------------------------------------------
  void setTag(int t) { tag_ = t; }
  int getTag() const { return tag_; }
  void setName(std::string n) { name_ = std::move(n); }
  const std::string& getName() const { return name_; }

  void addChild(Node* child);
  void addChild(Node* child, int localZ);
  void addChild(Node* child, int localZ, int tag);
  void addChild(Node* child, int localZ, const std::string& name);
  Node* getParent() const { return parent_; }
  const std::vector<Node*>& getChildren() const { return children_; }
  Node* getChildByTag(int tag) const;
  Node* getChildByName(const std::string& name) const;
  // Depth-first search of the whole subtree; the harness finds nodes by their field name.
  Node* findByName(const std::string& name);
  // Detaches the node; with cleanup its actions, timers and listeners end. The node itself is
  // freed at the end of the frame, so removing it from inside its own callback is safe.
  void removeFromParent(bool cleanup = true);
  void removeChild(Node* child, bool cleanup = true);
  void removeChildByTag(int tag, bool cleanup = true);
  void removeAllChildren(bool cleanup = true);
  // Children sorted by local z, ties kept in insertion order.
  void sortChildren();

  bool isRunning() const { return running_; }
  virtual void onEnter();
  virtual void onExit();
  // Ends every action, timer and listener of this node and its subtree.
  void cleanup();

  // --- actions ---------------------------------------------------------------------------
  Action* runAction(Action* action);
  void stopAllActions();
  void stopAction(Action* action);
  void stopActionByTag(int tag);
  size_t getNumberOfRunningActions() const;

  // --- scheduling ------------------------------------------------------------------------
  // Every interval seconds (every frame for 0); repeat counts the extra runs after the first,
  // kRepeatForever for no end; delay comes before the first run. The same key starts over.
  static constexpr unsigned kRepeatForever = 0xffffffffu;
  void schedule(std::function<void(float)> fn, const std::string& key, float interval = 0,
                unsigned repeat = kRepeatForever, float delay = 0);
  void scheduleOnce(std::function<void(float)> fn, const std::string& key, float delay);
  void unschedule(const std::string& key);
  void unscheduleAllCallbacks();
  bool isScheduled(const std::string& key) const;

  // --- drawing ---------------------------------------------------------------------------
  // Appends what this node alone draws; `world` maps its content space to design space.
  virtual void draw(DrawList& out, const Affine& world, uint8_t displayedOpacity) {}
  // The node and its subtree in draw order (negative z children, self, the rest).
  void visit(DrawList& out, const Affine& parentWorld, uint8_t parentOpacity);

 public:
  // Public so that make<T>() can build any node; use create() or make<T>() in code.
  Node() = default;

 protected:
  void dirty() {}

  Vec2 position_;
  Vec2 anchor_;
  Size contentSize_;
  // Set through their setters only: those mark the cached rotation and scale part stale.
  float scaleX_ = 1, scaleY_ = 1;
  float rotation_ = 0, rotationY_ = 0;
  bool ignoreAnchor_ = false;
  uint8_t opacity_ = 255;
  bool cascadeOpacity_ = false;
  Color3B color_;
  bool visible_ = true;
  float globalZ_ = 0;
  int localZ_ = 0;
  int tag_ = -1;
  std::string name_;
  Node* parent_ = nullptr;
  std::vector<Node*> children_;
  bool running_ = false;
  bool childrenSorted_ = true;
  uint64_t orderOfArrival_ = 0;

 private:
  // The rotation and scale part of the transform, kept until a rotation or scale is set.
  struct LinearPart {
    float a = 1, b = 0, c = 0, d = 1;
    bool valid = false;
  };
  mutable LinearPart linear_;
  void refreshLinearPart() const;

  void insertChild(Node* child, int localZ);
};

}  // namespace engine
