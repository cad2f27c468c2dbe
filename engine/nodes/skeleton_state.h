// The moving parts of a skeleton, apart from any node: the pose (bones, slots, world
// transforms) and the animation state (tracks of playing and queued animations) that poses it.
#pragma once
#include <array>
#include <deque>
#include <memory>
#include <vector>

#include "engine/formats/skeleton_json.h"

namespace engine {

class SkeletonPose {
 public:
  struct Bone {
    float x = 0, y = 0, rotation = 0, scaleX = 1, scaleY = 1, shearX = 0, shearY = 0;
  };
  // Maps bone space to skeleton space: (a*x + b*y + x0, c*x + d*y + y0).
  struct World {
    float a = 1, b = 0, c = 0, d = 1, x = 0, y = 0;
    Vec2 apply(Vec2 p) const { return {a * p.x + b * p.y + x, c * p.x + d * p.y + y}; }
  };
  struct Slot {
    int attachmentName = -1;  // index into the data's attachment names, -1 for none
    int attachment = -1;      // the attachment shown, resolved through the skins; -1 for none
    Color4F color;
    int sequenceIndex = -1;   // the frame of a sequence attachment; -1 for its setup frame
    // Vertex offsets of the mesh shown, set by deform keys for the attachment `deformSource`
    // (empty: the mesh as set up).
    int deformSource = -1;
    std::vector<float> deform;
  };
  struct Ik {
    float mix = 1, softness = 0;
    bool bendPositive = true, compress = false, stretch = false;
  };

  explicit SkeletonPose(std::shared_ptr<const SkeletonData> data);
  const SkeletonData& data() const { return *data_; }

  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  // The active skin; slots keep the attachment names they show and look them up again.
  // -1 leaves only the default skin.
  void setSkin(int skin);
  int skin() const { return skin_; }
  void setAttachment(int slot, int name);
  // Bones and constraints marked as needing a skin are active only while the skin set (or the
  // default skin, which is always in force here) lists them; a bone whose parent is inactive
  // is inactive too. A slot on an inactive bone is neither drawn nor measured, and an inactive
  // constraint is not applied.
  bool boneActive(int bone) const { return boneActive_[bone] != 0; }
  bool slotActive(int slot) const { return boneActive_[data_->slots[slot].bone] != 0; }

  // Recomputes every bone's world transform from the local values (parents come first), then
  // applies the constraints in the file's order, each followed by the bones beneath it.
  void updateWorld();

  // The frame a slot's sequence attachment shows (0 for any other attachment).
  int sequenceFrame(int slot) const;
  // Skeleton-space positions of a mesh attachment shown by `slot`: two floats per vertex.
  void meshVertices(int slot, int attachment, std::vector<float>& out) const;

  std::vector<Bone> bones;
  std::vector<World> world;
  std::vector<Slot> slots;
  std::vector<int> drawOrder;  // slot indices, first drawn first
  std::vector<Ik> iks;
  std::vector<std::array<float, 6>> transformMixes;

 private:
  int resolve(int slot, int name) const;
  void updateActive();
  void computeWorld(size_t bone, const std::vector<Bone>& local);
  void applyIk(const IkConstraintData& c, const Ik& ik, std::vector<Bone>& local, std::vector<char>& moved);
  void applyTransform(const TransformConstraintData& c, const std::array<float, 6>& mix, std::vector<char>& moved);
  std::vector<Bone> applied_;  // the local values after constraints, remade every update
  std::vector<char> moved_;    // per bone, what the constraint being applied moved
  std::shared_ptr<const SkeletonData> data_;
  int skin_ = -1;
  std::vector<char> boneActive_, ikActive_, transformActive_;
};

class AnimationState {
 public:
  struct Entry {
    int animation = -1;
    bool loop = false;
    // The current entry: seconds left before it starts. A queued entry: the track time of the
    // entry before it at which it takes over.
    double delay = 0;
    double trackTime = 0;
  };
  struct Track {
    bool active = false;
    Entry current;
    std::deque<Entry> queue;
  };
  // More tracks than this are a mistake in the caller, not a layering need.
  static constexpr int kMaxTracks = 16;

  explicit AnimationState(std::shared_ptr<const SkeletonData> data) : data_(std::move(data)) {}

  // Replaces what the track plays and drops what was queued on it.
  void setAnimation(int track, int animation, bool loop);
  // Queues after the last entry of the track. A delay of zero or less counts from the end of
  // that entry (from its next loop completion when it loops), added to the delay; on an empty
  // track the animation starts once the delay has passed.
  void addAnimation(int track, int animation, bool loop, float delay);
  void clearTracks();
  void clearTrack(int track);

  void update(float dt);
  // Poses the skeleton: tracks in order, each later track overriding what it keys.
  void apply(SkeletonPose& pose) const;

  const Track* track(int index) const;
  // Time within the animation for the track's current entry (after looping or holding).
  float animationTime(const Entry& e) const;

 private:
  std::shared_ptr<const SkeletonData> data_;
  std::vector<Track> tracks_;
};

// The frame a sequence key shows at `time` (at or after the key) for a sequence of `count`.
int sequenceIndexAt(const SequenceTimeline::Key& key, int count, float time);

}  // namespace engine
