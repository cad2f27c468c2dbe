// Frame animations: the frame shown follows the action's progress, so the timing stays right
// however the frames of the game loop fall, and a repeat restarts it from its first image.
#include "engine/nodes/frame_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/nodes/sprite.h"
#include "engine/services/log.h"
#include "engine/services/services.h"
#include "engine/services/texture_cache.h"

namespace engine {
namespace {

float safeDelay(float d) { return std::isfinite(d) && d > 0 ? d : 0; }

}  // namespace

FrameAnimation::FrameAnimation(std::vector<std::string> files, float delayPerFrame, unsigned loops,
                               bool restoreOriginal)
    : ActionInterval(safeDelay(delayPerFrame) * float(files.size()) * float(std::max(loops, 1u))),
      loops_(std::max(loops, 1u)),
      restoreOriginal_(restoreOriginal) {
  Director* d = Director::get();
  TextureCache* cache = d ? d->services().textures : nullptr;
  if (files.empty()) warn("frame animation: no image files given; the animation shows nothing");
  if (!cache && !files.empty()) {
    warn("frame animation of '" + files.front() + "': no texture cache is installed; it shows nothing");
    return;
  }
  frames_.reserve(files.size());
  for (const std::string& f : files) frames_.push_back(cache->addImage(f));
}

void FrameAnimation::startWithTarget(Node* target) {
  ActionInterval::startWithTarget(target);
  sprite_ = dynamic_cast<Sprite*>(target);
  if (!sprite_ && target) {
    warn("frame animation on node '" + target->getName() + "': it is not a sprite; nothing is shown");
  }
  original_ = sprite_ ? sprite_->getTexture() : nullptr;
  hasShown_ = false;
}

void FrameAnimation::stop() {
  // The target may be in its destructor here, so it is not touched: no restore on an early stop.
  sprite_ = nullptr;
  ActionInterval::stop();
}

size_t FrameAnimation::frameAt(float t) const {
  if (frames_.empty()) return 0;
  const size_t total = frames_.size() * loops_;
  // Frame times add up in float: 0.1 s after the start must already show the second frame,
  // not one game frame later, so a thousandth of a frame of slack is allowed.
  const float pos = std::clamp(t, 0.0f, 1.0f) * float(total) + 1e-3f;
  const size_t index = std::min(total - 1, static_cast<size_t>(pos));
  return index % frames_.size();
}

void FrameAnimation::update(float t) {
  if (!sprite_ || frames_.empty()) return;
  if (t >= 1 && restoreOriginal_) {
    sprite_->setTexture(original_);
    hasShown_ = false;
    return;
  }
  const size_t index = frameAt(t);
  if (hasShown_ && index == shown_) return;
  sprite_->setTexture(frames_[index]);
  shown_ = index;
  hasShown_ = true;
}

namespace act {

Action* frameAnimation(std::vector<std::string> files, float delayPerFrame, unsigned loops,
                       bool restoreOriginal) {
  auto* a = new FrameAnimation(std::move(files), delayPerFrame, loops, restoreOriginal);
  a->autorelease();
  return a;
}

}  // namespace act
}  // namespace engine
