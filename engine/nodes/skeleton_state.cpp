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
  iks.resize(data_->ikConstraints.size());
  transformMixes.resize(data_->transformConstraints.size());
  skin_ = -1;
  updateActive();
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
  for (size_t i = 0; i < iks.size(); ++i) {
    const IkConstraintData& c = data_->ikConstraints[i];
    iks[i] = {c.mix, c.softness, c.bendPositive, c.compress, c.stretch};
  }
  for (size_t i = 0; i < transformMixes.size(); ++i)
    std::copy(std::begin(data_->transformConstraints[i].mix), std::end(data_->transformConstraints[i].mix),
              transformMixes[i].begin());
  updateWorld();
}

void SkeletonPose::setSlotsToSetupPose() {
  drawOrder.resize(slots.size());
  for (size_t i = 0; i < slots.size(); ++i) {
    const SlotData& s = data_->slots[i];
    drawOrder[i] = static_cast<int>(i);
    slots[i].color = s.color;
    slots[i].attachmentName = s.attachment;
    slots[i].attachment = resolve(static_cast<int>(i), s.attachment);
    slots[i].sequenceIndex = -1;
    slots[i].deform.clear();
    slots[i].deformSource = -1;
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
  updateActive();
  updateWorld();
}

void SkeletonPose::updateActive() {
  const SkeletonData& d = *data_;
  std::vector<char> listed(d.bones.size(), 0), ikListed(d.ikConstraints.size(), 0),
      transformListed(d.transformConstraints.size(), 0);
  // The default skin's attachments are always shown (resolve falls back to it), so what it
  // lists is always in force as well.
  for (const int s : {d.defaultSkin(), skin_}) {
    if (s < 0) continue;
    for (const int b : d.skins[s].bones) listed[b] = 1;
    for (const int c : d.skins[s].ikConstraints) ikListed[c] = 1;
    for (const int c : d.skins[s].transformConstraints) transformListed[c] = 1;
  }
  boneActive_.assign(d.bones.size(), 1);
  for (size_t i = 0; i < d.bones.size(); ++i) {
    const int parent = d.bones[i].parent;
    // Parents come first, so theirs is already known.
    boneActive_[i] = (!d.bones[i].skinRequired || listed[i]) && (parent < 0 || boneActive_[parent]);
  }
  // A constraint also needs every bone it reads or moves: an inactive bone's pose is not the
  // figure's, and moving one would move nothing that is drawn.
  auto bonesActive = [this](const std::vector<int>& bones, int target) {
    if (!boneActive_[target]) return false;
    for (const int b : bones)
      if (!boneActive_[b]) return false;
    return true;
  };
  ikActive_.resize(d.ikConstraints.size());
  for (size_t i = 0; i < d.ikConstraints.size(); ++i) {
    const IkConstraintData& c = d.ikConstraints[i];
    ikActive_[i] = (!c.skinRequired || ikListed[i]) && bonesActive(c.bones, c.target);
  }
  transformActive_.resize(d.transformConstraints.size());
  for (size_t i = 0; i < d.transformConstraints.size(); ++i) {
    const TransformConstraintData& c = d.transformConstraints[i];
    transformActive_[i] = (!c.skinRequired || transformListed[i]) && bonesActive(c.bones, c.target);
  }
}

void SkeletonPose::setAttachment(int slot, int name) {
  Slot& s = slots[slot];
  if (s.attachmentName == name) return;
  s.attachmentName = name;
  s.attachment = resolve(slot, name);
  // Another attachment starts from its own setup shape and first frame.
  s.sequenceIndex = -1;
}

namespace {

float wrapDegrees(float d) { return d - 360.0f * std::round(d / 360.0f); }
float atan2Deg(float y, float x) { return std::atan2(y, x) / kDegToRad; }

// The bone's local matrix without its position: rotation, scale and shear.
void localLinear(const SkeletonPose::Bone& b, float& la, float& lb, float& lc, float& ld) {
  const float rx = (b.rotation + b.shearX) * kDegToRad;
  const float ry = (b.rotation + 90 + b.shearY) * kDegToRad;
  la = std::cos(rx) * b.scaleX, lc = std::sin(rx) * b.scaleX;
  lb = std::cos(ry) * b.scaleY, ld = std::sin(ry) * b.scaleY;
}

}  // namespace

void SkeletonPose::computeWorld(size_t i, const std::vector<Bone>& local) {
  const Bone& b = local[i];
  float la, lb, lc, ld;
  localLinear(b, la, lb, lc, ld);
  World& w = world[i];
  const int parent = data_->bones[i].parent;
  if (parent < 0) {
    w = {la, lb, lc, ld, b.x, b.y};
    return;
  }
  World p = world[parent];
  w.x = p.a * b.x + p.b * b.y + p.x;
  w.y = p.c * b.x + p.d * b.y + p.y;
  // What is kept of the parent's linear part decides what the bone inherits.
  switch (data_->bones[i].inherit) {
    case BoneInherit::Normal: break;
    case BoneInherit::OnlyTranslation: p.a = 1, p.b = 0, p.c = 0, p.d = 1; break;
    case BoneInherit::NoRotationOrReflection: {
      // The parent's scale along its own axes, without its turn or mirror.
      const float sx = std::sqrt(p.a * p.a + p.c * p.c), sy = std::sqrt(p.b * p.b + p.d * p.d);
      p.a = sx, p.b = 0, p.c = 0, p.d = sy;
      break;
    }
    case BoneInherit::NoScale:
    case BoneInherit::NoScaleOrReflection: {
      // The parent's turn alone; a mirrored parent still mirrors unless told not to.
      const float r = std::atan2(p.c, p.a);
      const float flip = data_->bones[i].inherit == BoneInherit::NoScale && p.a * p.d - p.b * p.c < 0 ? -1.0f : 1.0f;
      p.a = std::cos(r), p.c = std::sin(r);
      p.b = -p.c * flip, p.d = p.a * flip;
      break;
    }
  }
  w.a = p.a * la + p.b * lc;
  w.b = p.a * lb + p.b * ld;
  w.c = p.c * la + p.d * lc;
  w.d = p.c * lb + p.d * ld;
}

void SkeletonPose::updateWorld() {
  applied_ = bones;
  for (size_t i = 0; i < bones.size(); ++i) computeWorld(i, applied_);
  if (data_->constraintOrder.empty()) return;
  std::vector<char>& moved = moved_;
  moved.resize(bones.size());
  for (const ConstraintRef& ref : data_->constraintOrder) {
    if (!(ref.kind == ConstraintRef::Ik ? ikActive_ : transformActive_)[ref.index]) continue;
    std::fill(moved.begin(), moved.end(), 0);
    if (ref.kind == ConstraintRef::Ik)
      applyIk(data_->ikConstraints[ref.index], iks[ref.index], applied_, moved);
    else
      applyTransform(data_->transformConstraints[ref.index], transformMixes[ref.index], moved);
    // Bones beneath a moved bone follow it (parents come first, so one pass does).
    for (size_t i = 0; i < bones.size(); ++i) {
      const int parent = data_->bones[i].parent;
      if (moved[i] == 1) {
        computeWorld(i, applied_);
      } else if (parent >= 0 && moved[parent]) {
        moved[i] = 1;
        computeWorld(i, applied_);
      }
    }
  }
}

// IK turns the constrained bones' local rotations (and for stretch their x scale) so the chain's
// end reaches the target; `moved` marks them with 1 so their world is remade. 2 marks a bone
// whose world the constraint set itself.
void SkeletonPose::applyIk(const IkConstraintData& c, const Ik& ik, std::vector<Bone>& local, std::vector<char>& moved) {
  if (ik.mix == 0) return;
  const World& target = world[c.target];
  const int pb = c.bones[0];
  const int pp = data_->bones[pb].parent;
  // Work in the space of the first bone's parent, where its local position and rotation live.
  World space = pp >= 0 ? world[pp] : World{};
  const float det = space.a * space.d - space.b * space.c;
  if (std::fabs(det) < 1e-12f) return;
  auto toSpace = [&](float x, float y) {
    const float dx = x - space.x, dy = y - space.y;
    return Vec2{(space.d * dx - space.b * dy) / det, (space.a * dy - space.c * dx) / det};
  };
  const Vec2 t = toSpace(target.x, target.y);
  Bone& p = local[pb];
  if (c.bones.size() == 1) {
    const float dx = t.x - p.x, dy = t.y - p.y;
    const float want = atan2Deg(dy, dx) - p.shearX;
    p.rotation += wrapDegrees(want - p.rotation) * ik.mix;
    const float length = data_->bones[pb].length * p.scaleX;
    if ((ik.compress || ik.stretch) && length > 1e-4f) {
      const float d = std::sqrt(dx * dx + dy * dy);
      if ((ik.compress && d < length) || (ik.stretch && d > length)) {
        const float s = (d / length - 1) * ik.mix + 1;
        p.scaleX *= s;
        if (c.uniform) p.scaleY *= s;
      }
    }
    moved[pb] = 1;
    return;
  }
  const int cb = c.bones[1];
  Bone& ch = local[cb];
  // The child's offset and length as the parent's scale and shear (but not its turn) make them.
  float a, b, cc, d;
  Bone unturned = p;
  unturned.rotation = 0;
  localLinear(unturned, a, b, cc, d);
  const Vec2 toChild{a * ch.x + b * ch.y, cc * ch.x + d * ch.y};
  float ca, cbm, ccm, cd;
  Bone childUnturned = ch;
  childUnturned.rotation = 0;
  localLinear(childUnturned, ca, cbm, ccm, cd);
  const float len2 = data_->bones[cb].length;
  const Vec2 childTip{a * ca * len2 + b * ccm * len2, cc * ca * len2 + d * ccm * len2};
  const float l1 = std::sqrt(toChild.x * toChild.x + toChild.y * toChild.y);
  const float l2 = std::sqrt(childTip.x * childTip.x + childTip.y * childTip.y);
  if (l1 < 1e-4f) return;
  const float dx = t.x - p.x, dy = t.y - p.y;
  float dist = std::sqrt(dx * dx + dy * dy);
  const float reach = l1 + l2;
  if (ik.softness > 0 && dist > reach - ik.softness) {
    // Softness: the last stretch of the reach is approached gradually instead of snapping straight.
    const float over = dist - (reach - ik.softness);
    dist = reach - ik.softness + ik.softness * (1 - std::exp(-over / ik.softness));
  }
  float stretchBy = 1;
  if (ik.stretch && dist > reach && reach > 1e-4f) stretchBy = (dist / reach - 1) * ik.mix + 1;
  const float dd = std::clamp(dist, std::fabs(l1 - l2), reach);
  const float bend = ik.bendPositive ? 1.0f : -1.0f;
  float angleAtParent = 0, turnAtJoint = 0;
  if (l2 > 1e-4f && dd > 1e-4f) {
    const float cosA = std::clamp((dd * dd + l1 * l1 - l2 * l2) / (2 * dd * l1), -1.0f, 1.0f);
    const float cosB = std::clamp((l1 * l1 + l2 * l2 - dd * dd) / (2 * l1 * l2), -1.0f, 1.0f);
    angleAtParent = std::acos(cosA) / kDegToRad;
    turnAtJoint = 180.0f - std::acos(cosB) / kDegToRad;
  }
  // Bending positive turns the child counter-clockwise, so the parent aims that much clockwise
  // of the target.
  const float aim = atan2Deg(dy, dx) - bend * angleAtParent;
  const float parentWant = aim - atan2Deg(toChild.y, toChild.x);
  // The child's bone direction in the parent's space, before its own turn.
  const float childOffset = atan2Deg(childTip.y, childTip.x) - atan2Deg(toChild.y, toChild.x);
  const float childWant = bend * turnAtJoint - childOffset;
  p.rotation += wrapDegrees(parentWant - p.rotation) * ik.mix;
  ch.rotation += wrapDegrees(childWant - ch.rotation) * ik.mix;
  if (stretchBy != 1) p.scaleX *= stretchBy;
  moved[pb] = 1;
  moved[cb] = 1;
}

// World-space transform constraint: each bone's world turn, position, scale and shear move
// towards the target's (plus the offsets) by the mixes.
void SkeletonPose::applyTransform(const TransformConstraintData& c, const std::array<float, 6>& mix,
                                  std::vector<char>& moved) {
  const World& t = world[c.target];
  constexpr float kPi = 3.14159265358979323846f;
  auto wrap = [&](float r) { return r - 2 * kPi * std::round(r / (2 * kPi)); };
  for (int bi : c.bones) {
    if (bi == c.target) continue;
    World& w = world[bi];
    if (mix[0] != 0) {
      float r = std::atan2(t.c, t.a) + c.offsetRotation * kDegToRad;
      if (!c.relative) r -= std::atan2(w.c, w.a);
      r = wrap(r) * mix[0];
      const float cs = std::cos(r), sn = std::sin(r);
      const float a = w.a, b = w.b, cc = w.c, d = w.d;
      w.a = cs * a - sn * cc, w.b = cs * b - sn * d;
      w.c = sn * a + cs * cc, w.d = sn * b + cs * d;
    }
    if (mix[1] != 0 || mix[2] != 0) {
      const Vec2 to = t.apply({c.offsetX, c.offsetY});
      if (c.relative) {
        w.x += to.x * mix[1];
        w.y += to.y * mix[2];
      } else {
        w.x += (to.x - w.x) * mix[1];
        w.y += (to.y - w.y) * mix[2];
      }
    }
    auto rescale = [&](float& x, float& y, float targetScale, float offset, float m) {
      const float s = std::sqrt(x * x + y * y);
      if (m == 0 || s < 1e-6f) return;
      const float want = c.relative ? s * (targetScale + offset) : targetScale + offset;
      const float k = (s + (want - s) * m) / s;
      x *= k, y *= k;
    };
    rescale(w.a, w.c, std::sqrt(t.a * t.a + t.c * t.c), c.offsetScaleX, mix[3]);
    rescale(w.b, w.d, std::sqrt(t.b * t.b + t.d * t.d), c.offsetScaleY, mix[4]);
    if (mix[5] != 0) {
      // Shear is the angle between the y axis and the x axis turned a quarter.
      const float by = std::atan2(w.d, w.b);
      float r = std::atan2(t.d, t.b) - std::atan2(t.c, t.a);
      r -= c.relative ? kPi / 2 : by - std::atan2(w.c, w.a);
      r = by + wrap(r + c.offsetShearY * kDegToRad) * mix[5];
      const float s = std::sqrt(w.b * w.b + w.d * w.d);
      w.b = std::cos(r) * s, w.d = std::sin(r) * s;
    }
    moved[bi] = 2;
  }
}

int SkeletonPose::sequenceFrame(int slot) const {
  const Slot& s = slots[slot];
  if (s.attachment < 0) return 0;
  const SequenceData& seq = data_->attachments[s.attachment].sequence;
  if (seq.count <= 0) return 0;
  return std::clamp(s.sequenceIndex < 0 ? seq.setup : s.sequenceIndex, 0, seq.count - 1);
}

void SkeletonPose::meshVertices(int slot, int attachment, std::vector<float>& out) const {
  const AttachmentData& att = data_->attachments[attachment];
  const Slot& s = slots[slot];
  out.resize(2 * static_cast<size_t>(att.vertexCount));
  const float* deform = s.deformSource == att.deformSource && s.deform.size() == static_cast<size_t>(att.deformLength())
                            ? s.deform.data()
                            : nullptr;
  if (!att.weighted()) {
    const World& w = world[data_->slots[slot].bone];
    for (int v = 0; v < att.vertexCount; ++v) {
      float x = att.vertices[2 * v], y = att.vertices[2 * v + 1];
      if (deform) x += deform[2 * v], y += deform[2 * v + 1];
      out[2 * v] = w.a * x + w.b * y + w.x;
      out[2 * v + 1] = w.c * x + w.d * y + w.y;
    }
    return;
  }
  // Each vertex is the weighted sum of its position in each of its bones.
  size_t bi = 0, wi = 0;
  for (int v = 0; v < att.vertexCount; ++v) {
    const int n = att.bones[bi++];
    float sx = 0, sy = 0;
    for (int k = 0; k < n; ++k, ++bi, wi += 3) {
      const World& w = world[att.bones[bi]];
      float x = att.vertices[wi], y = att.vertices[wi + 1];
      const float weight = att.vertices[wi + 2];
      if (deform) x += deform[wi / 3 * 2], y += deform[wi / 3 * 2 + 1];
      sx += (w.a * x + w.b * y + w.x) * weight;
      sy += (w.c * x + w.d * y + w.y) * weight;
    }
    out[2 * v] = sx;
    out[2 * v + 1] = sy;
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

    for (const DrawOrderTimeline& tl : anim.drawOrders) {
      const int i = static_cast<int>(std::upper_bound(tl.times.begin(), tl.times.end(), time) - tl.times.begin()) - 1;
      if (i < 0 && !first) continue;
      if (i < 0 || tl.orders[i].empty()) {
        for (size_t s = 0; s < pose.drawOrder.size(); ++s) pose.drawOrder[s] = static_cast<int>(s);
      } else {
        pose.drawOrder = tl.orders[i];
      }
    }

    // Deforms and sequence frames act on the attachment a slot shows now, so they come after
    // the attachment keys.
    for (const DeformTimeline& tl : anim.deforms) {
      SkeletonPose::Slot& slot = pose.slots[tl.slot];
      if (slot.attachment < 0 || data.attachments[slot.attachment].deformSource != tl.attachment) continue;
      if (tl.keys.keyAt(time) < 0) {
        if (first) slot.deform.clear();
        continue;
      }
      const float f = tl.keys.valueAt(time, 0);
      const int last = static_cast<int>(tl.offsets.size()) - 1;
      const int k = std::clamp(static_cast<int>(std::floor(f)), 0, last);
      const float frac = k < last ? std::clamp(f - k, 0.0f, 1.0f) : 0.0f;
      const std::vector<float>& a = tl.offsets[k];
      const std::vector<float>& b = tl.offsets[std::min(k + 1, last)];
      slot.deformSource = tl.attachment;
      slot.deform.resize(a.size());
      for (size_t v = 0; v < a.size(); ++v) slot.deform[v] = a[v] + (b[v] - a[v]) * frac;
    }

    for (const SequenceTimeline& tl : anim.sequences) {
      SkeletonPose::Slot& slot = pose.slots[tl.slot];
      if (slot.attachment != tl.attachment) continue;
      auto it = std::upper_bound(tl.keys.begin(), tl.keys.end(), time,
                                 [](float t, const SequenceTimeline::Key& k) { return t < k.time; });
      if (it == tl.keys.begin()) {
        if (first) slot.sequenceIndex = -1;
        continue;
      }
      const SequenceTimeline::Key& key = *(it - 1);
      slot.sequenceIndex = sequenceIndexAt(key, data.attachments[tl.attachment].sequence.count, time);
    }

    for (const IkTimeline& tl : anim.iks) {
      SkeletonPose::Ik& ik = pose.iks[tl.constraint];
      const IkConstraintData& setup = data.ikConstraints[tl.constraint];
      const int k = tl.keys.keyAt(time);
      if (k < 0) {
        if (first) ik = {setup.mix, setup.softness, setup.bendPositive, setup.compress, setup.stretch};
        continue;
      }
      ik.mix = tl.keys.valueAt(time, 0);
      ik.softness = std::max(0.0f, tl.keys.valueAt(time, 1));
      ik.bendPositive = tl.bendPositive[k];
      ik.compress = tl.compress[k];
      ik.stretch = tl.stretch[k];
    }

    for (const TransformTimeline& tl : anim.transforms) {
      std::array<float, 6>& mix = pose.transformMixes[tl.constraint];
      if (tl.keys.keyAt(time) < 0) {
        if (first) std::copy(std::begin(data.transformConstraints[tl.constraint].mix),
                             std::end(data.transformConstraints[tl.constraint].mix), mix.begin());
        continue;
      }
      for (int c = 0; c < 6; ++c) mix[c] = tl.keys.valueAt(time, c);
    }
  }
}

int sequenceIndexAt(const SequenceTimeline::Key& key, int count, float time) {
  if (count <= 0) return 0;
  int index = key.index;
  // A delay steps the frames on from the key's own index as time passes.
  if (key.delay > 0) index += static_cast<int>(std::floor((time - key.time) / key.delay + 1e-4f));
  const int bounce = 2 * count - 2;  // frames in one there-and-back, without repeating the ends
  switch (key.mode) {
    case SequenceTimeline::Hold: return std::min(key.index, count - 1);
    case SequenceTimeline::Once: return std::min(index, count - 1);
    case SequenceTimeline::Loop: return index % count;
    case SequenceTimeline::Pingpong: {
      if (bounce == 0) return 0;
      const int i = index % bounce;
      return i < count ? i : bounce - i;
    }
    case SequenceTimeline::OnceReverse: return std::max(count - 1 - index, 0);
    case SequenceTimeline::LoopReverse: return count - 1 - index % count;
    case SequenceTimeline::PingpongReverse: {
      if (bounce == 0) return 0;
      const int i = (index + count - 1) % bounce;
      return i < count ? i : bounce - i;
    }
  }
  return 0;
}

}  // namespace engine
