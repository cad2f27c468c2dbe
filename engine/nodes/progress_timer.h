// A bar-type progress timer: shows the part of a sprite's image that a percentage uncovers, growing
// from a fixed point (the midpoint) along the axes that its change rate selects.
#pragma once
#include "engine/actions/action.h"
#include "engine/core/node.h"

namespace engine {

class Sprite;

class ProgressTimer : public Node {
 public:
  // The timer keeps the sprite (it is not added to the tree) and takes its size; only the
  // sprite's picture, texture rect, flips, blend, colour and opacity are used, not its transform.
  static ProgressTimer* create(Sprite* sprite);

  // Public for make<ProgressTimer>(); code uses create().
  ProgressTimer();
  ~ProgressTimer() override;

  void setSprite(Sprite* sprite);
  Sprite* getSprite() const { return sprite_; }

  // 0..100; values outside are clamped, a value that is not a number counts as 0.
  void setPercentage(float p);
  float getPercentage() const { return percentage_; }

  // The point the bar grows from, as fractions of the size (0 = min edge, 1 = max edge, 0.5 =
  // centre); each axis is clamped to 0..1, so (1, -1) means "grows from the bottom edge".
  void setMidpoint(Vec2 m);
  Vec2 getMidpoint() const { return midpoint_; }
  // Per axis, how much the percentage shrinks the visible extent: 1 follows it fully, 0 keeps
  // that axis whole. Clamped to 0..1.
  void setBarChangeRate(Vec2 r);
  Vec2 getBarChangeRate() const { return rate_; }

  // The uncovered part of the image in content space (the whole image is the content box).
  Rect getVisibleRect() const;

  void draw(DrawList& out, const Affine& world, uint8_t displayedOpacity) override;

 private:
  Sprite* sprite_ = nullptr;  // retained
  float percentage_ = 0;
  Vec2 midpoint_{0.5f, 0.5f};
  Vec2 rate_{1, 1};
};

namespace act {
// Changes a progress timer's percentage from its value at the start to p over t seconds.
Action* progressTo(float t, float p);
Action* progressFromTo(float t, float from, float to);
}  // namespace act

}  // namespace engine
