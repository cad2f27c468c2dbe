// Bar-type progress timers and the actions that fill them.
#include "engine/nodes/progress_timer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/draw_list.h"
#include "engine/nodes/quad.h"
#include "engine/nodes/sprite.h"
#include "engine/services/log.h"

namespace engine {
namespace {

float clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// One axis of the bar: the visible extent as a fraction of the size, placed so that the
// midpoint stays where it is while the extent grows.
void axis(float size, float mid, float rate, float p, float& lo, float& hi) {
  const float extent = rate * p + (1 - rate);
  const float start = mid * (1 - extent);
  lo = start * size;
  hi = (start + extent) * size;
}

}  // namespace

ProgressTimer::ProgressTimer() { anchor_ = {0.5f, 0.5f}; }

ProgressTimer::~ProgressTimer() {
  if (sprite_) sprite_->release();
}

ProgressTimer* ProgressTimer::create(Sprite* sprite) {
  ProgressTimer* t = make<ProgressTimer>();
  if (!t) return nullptr;
  if (!sprite) warn("progress timer: created without a sprite; it draws nothing");
  t->setSprite(sprite);
  return t;
}

void ProgressTimer::setSprite(Sprite* sprite) {
  if (sprite == sprite_) return;
  if (sprite) sprite->retain();
  if (sprite_) sprite_->release();
  sprite_ = sprite;
  setContentSize(sprite ? sprite->getContentSize() : Size{});
}

void ProgressTimer::setPercentage(float p) {
  percentage_ = std::isfinite(p) ? std::clamp(p, 0.0f, 100.0f) : 0.0f;
}

void ProgressTimer::setMidpoint(Vec2 m) { midpoint_ = {clamp01(m.x), clamp01(m.y)}; }

void ProgressTimer::setBarChangeRate(Vec2 r) { rate_ = {clamp01(r.x), clamp01(r.y)}; }

Rect ProgressTimer::getVisibleRect() const {
  const float p = percentage_ / 100;
  float x0, x1, y0, y1;
  axis(contentSize_.width, midpoint_.x, rate_.x, p, x0, x1);
  axis(contentSize_.height, midpoint_.y, rate_.y, p, y0, y1);
  return {x0, y0, x1 - x0, y1 - y0};
}

void ProgressTimer::draw(DrawList& out, const Affine& world, uint8_t displayedOpacity) {
  if (!sprite_ || !sprite_->getTexture()) return;
  const Rect r = getVisibleRect();
  if (r.size.width <= 0 || r.size.height <= 0) return;  // nothing uncovered yet
  const float w = contentSize_.width, h = contentSize_.height;
  auto frac = [&](float x, float y) { return sprite_->uvAt({x / w, y / h}); };
  const Vec2 uvs[4] = {frac(r.minX(), r.minY()), frac(r.maxX(), r.minY()),
                       frac(r.maxX(), r.maxY()), frac(r.minX(), r.maxY())};
  // The bar and its sprite can both be tinted or faded; screens set either.
  const uint8_t alpha = static_cast<uint8_t>(displayedOpacity * sprite_->getOpacity() / 255);
  DrawItem item = makeQuad(this, world, r, uvs, alpha);
  const Color3B mine = color_, theirs = sprite_->getColor();
  item.color.r = static_cast<uint8_t>(mine.r * theirs.r / 255);
  item.color.g = static_cast<uint8_t>(mine.g * theirs.g / 255);
  item.color.b = static_cast<uint8_t>(mine.b * theirs.b / 255);
  item.texture = sprite_->getTexture();
  item.blend = sprite_->getBlendFunc();
  out.add(std::move(item));
}

namespace {

class ProgressFromTo : public ActionInterval {
 public:
  ProgressFromTo(float t, bool fromCurrent, float from, float to)
      : ActionInterval(t), fromCurrent_(fromCurrent), from_(from), to_(to) {}
  void startWithTarget(Node* target) override {
    ActionInterval::startWithTarget(target);
    bar_ = dynamic_cast<ProgressTimer*>(target);
    if (!bar_ && target)
      warn("progress action on node '" + target->getName() + "': it is not a progress timer; ignored");
    start_ = fromCurrent_ && bar_ ? bar_->getPercentage() : from_;
  }
  void stop() override {
    bar_ = nullptr;
    ActionInterval::stop();
  }
  void update(float t) override {
    if (bar_) bar_->setPercentage(start_ + (to_ - start_) * t);
  }

 private:
  bool fromCurrent_;
  float from_, to_;
  float start_ = 0;
  ProgressTimer* bar_ = nullptr;
};

}  // namespace

namespace act {

Action* progressTo(float t, float p) {
  auto* a = new ProgressFromTo(t, true, 0, p);
  a->autorelease();
  return a;
}

Action* progressFromTo(float t, float from, float to) {
  auto* a = new ProgressFromTo(t, false, from, to);
  a->autorelease();
  return a;
}

}  // namespace act
}  // namespace engine
