// Posing a skeleton: timelines set bone and slot values from the setup pose plus what is keyed,
// and the animation state decides which entry of each track is playing and at what time.
#include "engine/nodes/skeleton_state.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
}

SkeletonPose::SkeletonPose(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {
  bones.resize(data_->bones.size());
  world.resize(data_->bones.size());
  slots.resize(data_->slots.size());
  skin_ = -1;
  setToSetupPose();
}

void SkeletonPose::setToSetupPose() {
  setBonesToSetupPose();
  setSlotsToSetupPose();
}

void SkeletonPose::setBonesToSetupPose() {
  for (size_t i = 0; i < bones.size(); ++i) {
    const BoneData& b = data_->bones[i];
    bones[i] = {b.x, b.y, b.rotation, b.scaleX, b.scaleY, b.shearX, b.shearY};
  }
  updateWorld();
}

void SkeletonPose::setSlotsToSetupPose() {
  for (size_t i = 0; i < slots.size(); ++i) {
    const SlotData& s = data_->slots[i];
    slots[i].color = s.color;
    slots[i].attachmentName = s.attachment;
    slots[i].attachment = resolve(static_cast<int>(i), s.attachment);
  }
}

int SkeletonPose::resolve(int slot, int name) const {
  if (name < 0) return -1;
  if (skin_ >= 0) {
    const int a = data_->skins[skin_].find(slot, name);
    if (a >= 0) return a;
  }
  // Attachments not in the active skin come from the default skin, as the format intends.
  const int def = data_->defaultSkin();
  return def >= 0 && def != skin_ ? data_->skins[def].find(slot, name) : -1;
}

void SkeletonPose::setSkin(int skin) {
  skin_ = skin >= 0 && skin < static_cast<int>(data_->skins.size()) ? skin : -1;
  for (size_t i = 0; i < slots.size(); ++i)
    slots[i].attachment = resolve(static_cast<int>(i), slots[i].attachmentName);
}

void SkeletonPose::setAttachment(int slot, int name) {
  Slot& s = slots[slot];
  if (s.attachmentName == name) return;
  s.attachmentName = name;
  s.attachment = resolve(slot, name);
}

void SkeletonPose::updateWorld() {
  for (size_t i = 0; i < bones.size(); ++i) {
    const Bone& b = bones[i];
    const float rx = (b.rotation + b.shearX) * kDegToRad;
    const float ry = (b.rotation + 90 + b.shearY) * kDegToRad;
    const float la = std::cos(rx) * b.scaleX, lc = std::sin(rx) * b.scaleX;
    const float lb = std::cos(ry) * b.scaleY, ld = std::sin(ry) * b.scaleY;
    World& w = world[i];
    const int parent = data_->bones[i].parent;
    if (parent < 0) {
      w = {la, lb, lc, ld, b.x, b.y};
      continue;
    }
    const World& p = world[parent];
    w.a = p.a * la + p.b * lc;
    w.b = p.a * lb + p.b * ld;
    w.c = p.c * la + p.d * lc;
    w.d = p.c * lb + p.d * ld;
    w.x = p.a * b.x + p.b * b.y + p.x;
    w.y = p.c * b.x + p.d * b.y + p.y;
  }
}

// --- animation state -----------------------------------------------------------------------

void AnimationState::setAnimation(int track, int animation, bool loop) {
  if (track < 0 || track >= kMaxTracks) return;
  if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
  Track& t = tracks_[track];
  t.queue.clear();
  t.active = true;
  t.current = {animation, loop, 0, 0};
}

void AnimationState::addAnimation(int track, int animation, bool loop, float delay) {
  if (track < 0 || track >= kMaxTracks) return;
  if (!std::isfinite(delay)) delay = 0;
  if (static_cast<int>(tracks_.size()) <= track) tracks_.resize(track + 1);
  Track& t = tracks_[track];
  if (!t.active) {
    t.active = true;
    t.current = {animation, loop, std::max(delay, 0.0f), 0};
    return;
  }
  const Entry& last = t.queue.empty() ? t.current : t.queue.back();
  double at = delay;
  if (delay <= 0) {
    const double d = data_->animations[last.animation].duration;
    if (d > 0)
      at += last.loop ? d * (1 + std::floor(last.trackTime / d)) : std::max(d, last.trackTime);
    else
      at += last.trackTime;
  }
  t.queue.push_back({animation, loop, std::max(at, 0.0), 0});
}

void AnimationState::clearTracks() { tracks_.clear(); }

void AnimationState::clearTrack(int track) {
  if (track >= 0 && track < static_cast<int>(tracks_.size())) tracks_[track] = Track{};
}

const AnimationState::Track* AnimationState::track(int index) const {
  if (index < 0 || index >= static_cast<int>(tracks_.size()) || !tracks_[index].active) return nullptr;
  return &tracks_[index];
}

void AnimationState::update(float dt) {
  if (!(dt > 0)) return;
  for (Track& t : tracks_) {
    if (!t.active) continue;
    double step = dt;
    Entry& cur = t.current;
    if (cur.delay > 0) {
      cur.delay -= step;
      if (cur.delay > 0) continue;
      step = -cur.delay;
      cur.delay = 0;
    }
    cur.trackTime += step;
    // Each pass promotes one queued entry, carrying the time past its start into it, so a
    // frame that crosses several short entries lands in the right one.
    while (!t.queue.empty() && t.current.trackTime >= t.queue.front().delay) {
      const double over = t.current.trackTime - t.queue.front().delay;
      t.current = t.queue.front();
      t.queue.pop_front();
      t.current.delay = 0;
      t.current.trackTime = over;
    }
  }
}

float AnimationState::animationTime(const Entry& e) const {
  const float d = data_->animations[e.animation].duration;
  if (d <= 0) return 0;
  if (e.loop) return static_cast<float>(std::fmod(e.trackTime, static_cast<double>(d)));
  return static_cast<float>(std::min<double>(e.trackTime, d));
}

void AnimationState::apply(SkeletonPose& pose) const {
  const SkeletonData& data = pose.data();
  for (size_t ti = 0; ti < tracks_.size(); ++ti) {
    const Track& t = tracks_[ti];
    if (!t.active || t.current.delay > 0) continue;
    const AnimationData& anim = data.animations[t.current.animation];
    const float time = animationTime(t.current);
    // Before its first key a timeline on the lowest track restores the setup value; on higher
    // tracks it leaves what the tracks beneath set.
    const bool first = ti == 0;

    for (const BoneTimeline& tl : anim.bones) {
      SkeletonPose::Bone& b = pose.bones[tl.bone];
      const BoneData& setup = data.bones[tl.bone];
      const bool before = tl.keys.keyAt(time) < 0;
      if (before && !first) continue;
      auto v = [&](int c, float setupValue) { return before ? setupValue : tl.keys.valueAt(time, c); };
      switch (tl.kind) {
        case BoneTimeline::Rotate: b.rotation = setup.rotation + v(0, 0); break;
        case BoneTimeline::Translate:
          b.x = setup.x + v(0, 0);
          b.y = setup.y + v(1, 0);
          break;
        case BoneTimeline::Scale:
          b.scaleX = setup.scaleX * v(0, 1);
          b.scaleY = setup.scaleY * v(1, 1);
          break;
        case BoneTimeline::Shear:
          b.shearX = setup.shearX + v(0, 0);
          b.shearY = setup.shearY + v(1, 0);
          break;
        case BoneTimeline::TranslateX: b.x = setup.x + v(0, 0); break;
        case BoneTimeline::TranslateY: b.y = setup.y + v(0, 0); break;
        case BoneTimeline::ScaleX: b.scaleX = setup.scaleX * v(0, 1); break;
        case BoneTimeline::ScaleY: b.scaleY = setup.scaleY * v(0, 1); break;
        case BoneTimeline::ShearX: b.shearX = setup.shearX + v(0, 0); break;
        case BoneTimeline::ShearY: b.shearY = setup.shearY + v(0, 0); break;
      }
    }

    for (const SlotColorTimeline& tl : anim.colors) {
      Color4F& c = pose.slots[tl.slot].color;
      const Color4F& setup = data.slots[tl.slot].color;
      const bool before = tl.keys.keyAt(time) < 0;
      if (before && !first) continue;
      auto v = [&](int ch) { return std::clamp(tl.keys.valueAt(time, ch), 0.0f, 1.0f); };
      switch (tl.kind) {
        case SlotColorTimeline::Rgba: c = before ? setup : Color4F{v(0), v(1), v(2), v(3)}; break;
        case SlotColorTimeline::Rgb:
          if (before) c = {setup.r, setup.g, setup.b, c.a};
          else c = {v(0), v(1), v(2), c.a};
          break;
        case SlotColorTimeline::Alpha: c.a = before ? setup.a : v(0); break;
      }
    }

    for (const SlotAttachmentTimeline& tl : anim.attachments) {
      const int i = static_cast<int>(std::upper_bound(tl.times.begin(), tl.times.end(), time) -
                                     tl.times.begin()) - 1;
      if (i < 0) {
        if (first) pose.setAttachment(tl.slot, data.slots[tl.slot].attachment);
        continue;
      }
      pose.setAttachment(tl.slot, tl.names[i]);
    }
  }
}

}  // namespace engine
