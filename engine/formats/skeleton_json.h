// Reader for the published skeleton JSON format (versions 3.7 to 4.x): bones, slots, skins with
// region attachments, and animations made of bone and slot timelines. Everything the node needs
// to pose and draw is resolved here to indices, so a frame never looks a name up.
#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

enum class SlotBlend : uint8_t { Normal, Additive, Multiply, Screen };

struct BoneData {
  std::string name;
  int parent = -1;  // always an earlier bone, so bones can be posed in order
  float length = 0;
  float x = 0, y = 0, rotation = 0;  // rotation in degrees, counter-clockwise as the format has it
  float scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
};

struct SlotData {
  std::string name;
  int bone = 0;
  int attachment = -1;  // index into SkeletonData::attachmentNames; -1 for none
  Color4F color;
  SlotBlend blend = SlotBlend::Normal;
};

struct RegionAttachmentData {
  std::string name;  // the name the skin knows it by
  std::string path;  // the atlas region to draw
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  Color4F color;
};

struct SkinEntry {
  int slot = 0;
  int name = 0;        // index into attachmentNames
  int attachment = 0;  // index into SkeletonData::attachments
};

struct SkinData {
  std::string name;
  std::vector<SkinEntry> entries;  // sorted by (slot, name) for lookup
  // The attachment a slot shows under this name, or -1.
  int find(int slot, int name) const;
};

// One interpolation from a key to the next, per value channel. Bezier handles are absolute
// (time, value) points, whichever convention the file used.
struct Curve {
  enum Type : uint8_t { Linear, Stepped, Bezier };
  Type type = Linear;
  float cx1 = 0, cy1 = 0, cx2 = 0, cy2 = 0;
};

// Keys with 1 to 4 numeric channels: times[i] holds key i, values and curves hold `channels`
// entries per key (the curve of the last key is unused).
struct KeyTrack {
  int channels = 1;
  std::vector<float> times;
  std::vector<float> values;
  std::vector<Curve> curves;
  // Index of the last key at or before t; -1 before the first key.
  int keyAt(float t) const;
  // Channel c at time t (t at or after the first key).
  float valueAt(float t, int c) const;
};

struct BoneTimeline {
  enum Kind : uint8_t { Rotate, Translate, Scale, Shear, TranslateX, TranslateY, ScaleX, ScaleY, ShearX, ShearY };
  int bone = 0;
  Kind kind = Rotate;
  KeyTrack keys;
};

struct SlotColorTimeline {
  enum Kind : uint8_t { Rgba, Rgb, Alpha };
  int slot = 0;
  Kind kind = Rgba;
  KeyTrack keys;  // 4, 3 or 1 channels of 0..1
};

struct SlotAttachmentTimeline {
  int slot = 0;
  std::vector<float> times;
  std::vector<int> names;  // index into attachmentNames, -1 to clear the slot
};

struct AnimationData {
  std::string name;
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotColorTimeline> colors;
  std::vector<SlotAttachmentTimeline> attachments;
};

struct SkeletonData {
  std::string version;
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in draw order
  std::vector<std::string> attachmentNames;
  std::vector<RegionAttachmentData> attachments;
  std::vector<SkinData> skins;
  std::vector<AnimationData> animations;

  int findBone(std::string_view name) const;
  int findSlot(std::string_view name) const;
  int findSkin(std::string_view name) const;
  int findAnimation(std::string_view name) const;
  int findAttachmentName(std::string_view name) const;
  int defaultSkin() const { return findSkin("default"); }
};

struct SkeletonReadResult {
  std::optional<SkeletonData> data;
  std::string error;    // why nothing could be read
  std::string skipped;  // the first entry that was left out, and how many were, when any
};

// Parses skeleton JSON. `scale` multiplies every length (bone positions and lengths, attachment
// offsets and sizes, translations), as a loader scale does. Unknown fields, attachment types
// and timelines are skipped; structural damage (a bone whose parent is missing, a slot on an
// unknown bone, malformed JSON) fails the whole read.
SkeletonReadResult readSkeletonJson(std::string_view text, float scale = 1);

}  // namespace engine
