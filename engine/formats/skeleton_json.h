// Reader for the published skeleton JSON format (versions 3.7 to 4.x): bones, slots, skins with
// region and mesh attachments, IK and transform constraints, and animations made of bone, slot,
// deform, draw-order, sequence and constraint timelines. Everything the node needs to pose and
// draw is resolved here to indices, so a frame never looks a name up.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

enum class SlotBlend : uint8_t { Normal, Additive, Multiply, Screen };

// What a bone takes from its parent's transform ("inherit" in 4.x, "transform" in 3.x).
enum class BoneInherit : uint8_t { Normal, OnlyTranslation, NoRotationOrReflection, NoScale, NoScaleOrReflection };

struct BoneData {
  std::string name;
  int parent = -1;  // always an earlier bone, so bones can be posed in order
  float length = 0;
  float x = 0, y = 0, rotation = 0;  // rotation in degrees, counter-clockwise as the format has it
  float scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  BoneInherit inherit = BoneInherit::Normal;
  // "skin": true: the bone (and what hangs on it) is there only while a skin that lists it is.
  bool skinRequired = false;
};

struct SlotData {
  std::string name;
  int bone = 0;
  int attachment = -1;  // index into SkeletonData::attachmentNames; -1 for none
  Color4F color;
  SlotBlend blend = SlotBlend::Normal;
};

// Frames of an attachment drawn from numbered regions: frame i shows PATH followed by
// start + i, zero-padded to `digits`.
struct SequenceData {
  int count = 0;  // 0: not a sequence
  int start = 1, digits = 0, setup = 0;
};

struct AttachmentData {
  enum Kind : uint8_t { Region, Mesh };
  Kind kind = Region;
  std::string name;  // the name the skin knows it by
  std::string path;  // the atlas region to draw
  float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, width = 0, height = 0;
  Color4F color;
  SequenceData sequence;
  // Mesh: per vertex its texture position in the region's original image (0..1, v down) and,
  // unweighted, its bone-space position in `vertices`; weighted, `bones` holds per vertex a
  // count n and then n bone indices, and `vertices` holds x, y, weight for each of those bones.
  std::vector<float> uvs;
  std::vector<uint16_t> triangles;
  std::vector<int> bones;
  std::vector<float> vertices;
  int vertexCount = 0;
  // The attachment whose deform keys move this one: itself, or for a linked mesh that keeps its
  // parent's deforms, the parent.
  int deformSource = -1;
  bool weighted() const { return !bones.empty(); }
  // Numbers a deform key holds: two per vertex, or two per bone weight when weighted.
  int deformLength() const { return weighted() ? static_cast<int>(vertices.size() / 3 * 2) : vertexCount * 2; }
};
using RegionAttachmentData = AttachmentData;

struct IkConstraintData {
  std::string name;
  int order = 0;
  std::vector<int> bones;  // one or two, parent first
  int target = 0;
  float mix = 1, softness = 0;
  bool bendPositive = true, compress = false, stretch = false, uniform = false;
  bool skinRequired = false;  // applied only while a skin that lists it is set
};

struct TransformConstraintData {
  std::string name;
  int order = 0;
  std::vector<int> bones;
  int target = 0;
  // Offsets added to what is taken from the target, and how much of it each bone takes:
  // rotate, x, y, scale x, scale y, shear y.
  float offsetRotation = 0, offsetX = 0, offsetY = 0, offsetScaleX = 0, offsetScaleY = 0, offsetShearY = 0;
  float mix[6] = {1, 1, 1, 1, 1, 1};
  bool relative = false;
  bool skinRequired = false;
};

// A constraint in the order the file asks them to be applied.
struct ConstraintRef {
  enum Kind : uint8_t { Ik, Transform };
  Kind kind = Ik;
  int index = 0;
};

struct SkinEntry {
  int slot = 0;
  int name = 0;        // index into attachmentNames
  int attachment = 0;  // index into SkeletonData::attachments
};

struct SkinData {
  std::string name;
  std::vector<SkinEntry> entries;  // sorted by (slot, name) for lookup
  // What the skin brings with it (3.8 and later): bones and constraints that are marked as
  // needing a skin are active only while one that lists them is set.
  std::vector<int> bones, ikConstraints, transformConstraints;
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

// Keys with 1 to 6 numeric channels: times[i] holds key i, values and curves hold `channels`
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

// Deform keys: `keys` has one channel whose value at key i is i, so its value at a time is the
// key index plus the curve's fraction towards the next key; offsets[i] holds the vertex offsets
// of key i, deformLength() numbers, zero where the file left them out.
struct DeformTimeline {
  int slot = 0;
  int attachment = 0;  // the attachment (or linked meshes' parent) it moves
  KeyTrack keys;
  std::vector<std::vector<float>> offsets;
};

// Each key gives a whole draw order (slot indices, first drawn first); an empty one is the setup
// order.
struct DrawOrderTimeline {
  std::vector<float> times;
  std::vector<std::vector<int>> orders;
};

struct SequenceTimeline {
  enum Mode : uint8_t { Hold, Once, Loop, Pingpong, OnceReverse, LoopReverse, PingpongReverse };
  struct Key {
    float time = 0;
    Mode mode = Hold;
    int index = 0;
    float delay = 0;  // seconds per frame
  };
  int slot = 0;
  int attachment = 0;
  std::vector<Key> keys;
};

struct IkTimeline {
  int constraint = 0;
  KeyTrack keys;  // mix, softness
  std::vector<uint8_t> bendPositive, compress, stretch;  // per key, held until the next
};

struct TransformTimeline {
  int constraint = 0;
  KeyTrack keys;  // the six mixes
};

struct AnimationData {
  std::string name;
  // The last key of any timeline in the file, whether this engine plays it or not, so loops
  // and queued animations keep the artist's timing.
  float duration = 0;
  std::vector<BoneTimeline> bones;
  std::vector<SlotColorTimeline> colors;
  std::vector<SlotAttachmentTimeline> attachments;
  std::vector<DeformTimeline> deforms;
  std::vector<SequenceTimeline> sequences;
  std::vector<IkTimeline> iks;
  std::vector<TransformTimeline> transforms;
  std::vector<DrawOrderTimeline> drawOrders;  // at most one
};

struct SkeletonData {
  std::string version;
  int versionMajor = 0, versionMinor = 0;  // as the file was read (an unknown major is guessed)
  std::vector<BoneData> bones;
  std::vector<SlotData> slots;  // in setup draw order
  std::vector<std::string> attachmentNames;
  std::vector<AttachmentData> attachments;
  std::vector<IkConstraintData> ikConstraints;
  std::vector<TransformConstraintData> transformConstraints;
  std::vector<ConstraintRef> constraintOrder;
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
  // What was left out, counted by kind ("3 path constraints, 1 clipping attachment"); empty
  // when the whole file is played.
  std::string skipped;
  // Set when the version is not one this reader knows, naming it and how it was read instead.
  std::string versionNote;
};

// Parses skeleton JSON. `scale` multiplies every length (bone positions and lengths, attachment
// offsets and sizes, mesh vertices, translations and deforms), as a loader scale does. Unknown
// fields, attachment types, constraints and timelines are skipped and counted; structural damage (a bone whose parent is missing, a slot on an
// unknown bone, malformed JSON) fails the whole read.
SkeletonReadResult readSkeletonJson(std::string_view text, float scale = 1);

}  // namespace engine
