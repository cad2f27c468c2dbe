// A node that plays a skeleton from skeleton JSON and its atlas: animation tracks, skins, setup
// pose and time scale, drawn in the pose's draw order as one textured quad per region attachment
// and one triangle mesh per mesh attachment. Child nodes sit in the skeleton's own coordinates.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/core/node.h"
#include "engine/nodes/skeleton_state.h"

namespace engine {

struct SkeletonAsset;

class SkeletonNode : public Node {
 public:
  // `scale` multiplies every length of the skeleton when it is read (the loader scale), apart
  // from the node's own scale. A file that cannot be read gives one warning (once per file, not
  // per node) and a placeholder: a checkered box standing on the node's origin, as large as
  // the atlas's first page when the atlas can be read and else kPlaceholderSize square, so a
  // screen that waits for a touch on it still plays.
  static constexpr float kPlaceholderSize = 100;
  static SkeletonNode* create(const std::string& jsonFile, const std::string& atlasFile, float scale = 1);
  // NAME.json with NAME.atlas.
  static SkeletonNode* create(const std::string& name);

  SkeletonNode() = default;
  ~SkeletonNode() override;
  bool isLoaded() const { return pose_ != nullptr; }
  const std::string& fileName() const { return jsonFile_; }

  // --- animation -------------------------------------------------------------------------
  // An unknown name or a track outside 0..15 leaves the track as it was and warns once per
  // file (a figure made again on a second visit says nothing more).
  bool setAnimation(int track, const std::string& name, bool loop);
  bool addAnimation(int track, const std::string& name, bool loop, float delay = 0);
  void clearTracks();
  void clearTrack(int track);
  // Pose changes apply at once; the tracks go on from their own times on the next update.
  void setToSetupPose();
  void setBonesToSetupPose();
  void setSlotsToSetupPose();
  bool setSkin(const std::string& name);
  // Speed of every track; 1 is as authored.
  void setTimeScale(float k);
  float getTimeScale() const { return timeScale_; }

  // Advances the tracks by dt (times the time scale) and poses the skeleton. Runs every frame
  // while the node is in a running scene; tests and benchmarks may call it directly.
  void update(float dt);

  // --- what tests read --------------------------------------------------------------------
  // The animation playing on a track, or "" when it is empty.
  std::string currentAnimation(int track) const;
  size_t queuedCount(int track) const;
  // Local values of a bone, or null for an unknown name.
  const SkeletonPose::Bone* bone(const std::string& name) const;
  // A bone's origin in the node's coordinates.
  Vec2 boneWorldPosition(const std::string& name) const;
  // The attachment a slot shows ("" for none), and its colour.
  std::string slotAttachment(const std::string& slot) const;
  Color4F slotColor(const std::string& slot) const;
  const SkeletonPose* pose() const { return pose_.get(); }

  // The box around what the current pose draws (attachments whose region the atlas has, on
  // bones active under the skin; a faded slot still counts), in the parent's space. A skeleton that draws
  // nothing has a 0 x 0 box at its position; a placeholder has its own box.
  Rect getBoundingBox() const override;
  void draw(DrawList& out, const Affine& world, uint8_t displayedOpacity) override;
  void onEnter() override;

 private:
  bool load(const std::string& jsonFile, const std::string& atlasFile, float scale);
  int lookupAnimation(int track, const std::string& name, const char* verb);
  void warnOnce(const std::string& key, const std::string& message);
  void drawPlaceholder(DrawList& out, const Affine& world, uint8_t displayedOpacity);
  template <class Fn>
  void forEachDrawnPoint(Fn fn) const;

  std::string jsonFile_;
  std::shared_ptr<const SkeletonAsset> asset_;
  std::unique_ptr<SkeletonPose> pose_;
  std::unique_ptr<AnimationState> state_;
  float timeScale_ = 1;
  Size placeholderSize_;  // 0 x 0 unless the files could not be used
  mutable std::vector<float> scratch_;
  std::vector<MeshVertex> meshScratch_;  // mesh vertices of the slot being drawn or measured
};

}  // namespace engine
