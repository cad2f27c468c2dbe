// Feeds arbitrary bytes to the skeleton JSON reader, then plays every animation of what it
// accepted on a pose (queued, layered, skinned), so damaged curves and indices are exercised
// as well as parsing: constraints, deforms, sequences and draw orders act on the pose, and
// every mesh shown is turned into vertices.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "engine/formats/skeleton_json.h"
#include "engine/nodes/skeleton_state.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  SkeletonReadResult r = readSkeletonJson(text, 1);
  if (!r.data) return 0;
  const SkeletonData& d = *r.data;
  for (const SlotData& s : d.slots)
    if (s.bone < 0 || s.bone >= static_cast<int>(d.bones.size())) __builtin_trap();
  for (const BoneData& b : d.bones)
    if (b.parent >= static_cast<int>(&b - d.bones.data())) __builtin_trap();
  auto within = [](const std::vector<int>& list, size_t n) {
    for (int i : list)
      if (i < 0 || static_cast<size_t>(i) >= n) return false;
    return true;
  };
  for (const SkinData& skin : d.skins) {
    for (const SkinEntry& e : skin.entries)
      if (skin.find(e.slot, e.name) < 0) __builtin_trap();
    if (!within(skin.bones, d.bones.size()) || !within(skin.ikConstraints, d.ikConstraints.size()) ||
        !within(skin.transformConstraints, d.transformConstraints.size()))
      __builtin_trap();
  }
  for (const AttachmentData& att : d.attachments) {
    if (att.kind != AttachmentData::Mesh) continue;
    if (att.uvs.size() != 2 * static_cast<size_t>(att.vertexCount)) __builtin_trap();
    for (uint16_t i : att.triangles)
      if (i >= att.vertexCount) __builtin_trap();
  }
  for (const AnimationData& a : d.animations) {
    for (const DeformTimeline& tl : a.deforms)
      for (const std::vector<float>& o : tl.offsets)
        if (o.size() != static_cast<size_t>(d.attachments[tl.attachment].deformLength())) __builtin_trap();
    for (const DrawOrderTimeline& tl : a.drawOrders)
      for (const std::vector<int>& order : tl.orders) {
        if (order.empty()) continue;
        std::vector<char> seen(d.slots.size());
        if (order.size() != d.slots.size()) __builtin_trap();
        for (int s : order)
          if (s < 0 || s >= static_cast<int>(seen.size()) || seen[s]++) __builtin_trap();
      }
    for (const BoneTimeline& tl : a.bones)
      for (float t : {-1.0f, 0.0f, a.duration * 0.37f, a.duration, a.duration + 1})
        for (int c = 0; c < tl.keys.channels; ++c) (void)tl.keys.valueAt(t, c);
    for (const SlotColorTimeline& tl : a.colors)
      for (float t : {0.0f, a.duration * 0.5f})
        for (int c = 0; c < tl.keys.channels; ++c) (void)tl.keys.valueAt(t, c);
  }
  auto shared = std::make_shared<const SkeletonData>(std::move(*r.data));
  SkeletonPose pose(shared);
  AnimationState state(shared);
  for (size_t i = 0; i < shared->skins.size() + 1; ++i) {
    pose.setSkin(static_cast<int>(i) - 1);
    for (size_t a = 0; a < shared->animations.size(); ++a) {
      const int track = static_cast<int>(a % 3);
      state.setAnimation(track, static_cast<int>(a), a % 2 == 0);
      state.addAnimation(track + 1, static_cast<int>(a), a % 2 == 1, a % 4 == 0 ? -0.5f : 0.1f);
      for (int frame = 0; frame < 4; ++frame) {
        state.update(0.37f);
        state.apply(pose);
        pose.updateWorld();
        std::vector<float> vertices;
        for (size_t s = 0; s < pose.slots.size(); ++s) {
          const int shown = pose.slots[s].attachment;
          if (shown < 0) continue;
          const int frameIndex = pose.sequenceFrame(static_cast<int>(s));
          if (frameIndex < 0 || (frameIndex > 0 && frameIndex >= shared->attachments[shown].sequence.count))
            __builtin_trap();
          if (shared->attachments[shown].kind == AttachmentData::Mesh)
            pose.meshVertices(static_cast<int>(s), shown, vertices);
        }
      }
    }
    pose.setToSetupPose();
    state.clearTracks();
  }
  return 0;
}
