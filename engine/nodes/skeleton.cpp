// SkeletonNode: loads (and shares) the skeleton and its atlas, runs the animation state once a
// frame through the scheduler, and draws and measures the region attachments of the pose.
#include "engine/nodes/skeleton.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/director.h"
#include "engine/core/draw_list.h"
#include "engine/formats/atlas.h"
#include "engine/services/file_lookup.h"
#include "engine/services/log.h"
#include "engine/services/services.h"
#include "engine/services/texture_cache.h"

namespace engine {

// What every node made from the same files shares: the parsed data and, per attachment, its
// quad in bone space with the texture coordinates of its atlas region.
struct SkeletonAsset {
  struct Quad {
    Vec2 corners[4];  // bottom-left, bottom-right, top-right, top-left, in bone space
    Vec2 uvs[4];
    int page = -1;    // -1: the atlas lacks the region, so nothing is drawn for it
  };
  std::shared_ptr<const SkeletonData> data;
  std::vector<std::string> pageImages;  // texture cache names
  std::vector<bool> pagePma;
  std::vector<Quad> quads;
};

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr const char* kUpdateKey = "skeleton.update";

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

SkeletonAsset::Quad makeQuad(const RegionAttachmentData& att, const AtlasRegion* region, Size pageSize) {
  SkeletonAsset::Quad q;
  // The packer may have cut transparent borders away: the region's offset and packed size
  // place the pixels that remain inside the attachment's original rectangle.
  float x0 = -att.width / 2 * att.scaleX, y0 = -att.height / 2 * att.scaleY;
  float x1 = -x0, y1 = -y0;
  if (region && region->originalWidth > 0 && region->originalHeight > 0) {
    const float sx = att.width / region->originalWidth * att.scaleX;
    const float sy = att.height / region->originalHeight * att.scaleY;
    x0 += region->offsetX * sx;
    y0 += region->offsetY * sy;
    x1 = x0 + region->width * sx;
    y1 = y0 + region->height * sy;
  }
  const float c = std::cos(att.rotation * kDegToRad), s = std::sin(att.rotation * kDegToRad);
  const Vec2 local[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  for (int i = 0; i < 4; ++i)
    q.corners[i] = {att.x + c * local[i].x - s * local[i].y, att.y + s * local[i].x + c * local[i].y};

  float u0 = 0, v0 = 0, u1 = 1, v1 = 1;
  int quarterTurns = 0;
  if (region && pageSize.width > 0 && pageSize.height > 0) {
    const bool sideways = region->degrees == 90 || region->degrees == 270;
    const float w = sideways ? region->height : region->width;
    const float h = sideways ? region->width : region->height;
    u0 = region->x / pageSize.width;
    v0 = region->y / pageSize.height;
    u1 = (region->x + w) / pageSize.width;
    v1 = (region->y + h) / pageSize.height;
    quarterTurns = region->degrees / 90;
  }
  // Image corners top-left, top-right, bottom-right, bottom-left. Stored turned k quarter
  // turns counter-clockwise, image corner i lies on the page at footprint corner i - k.
  const Vec2 footprint[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  auto uvOf = [&](int imageCorner) { return footprint[((imageCorner - quarterTurns) % 4 + 4) % 4]; };
  q.uvs[0] = uvOf(3);  // bottom-left
  q.uvs[1] = uvOf(2);  // bottom-right
  q.uvs[2] = uvOf(1);  // top-right
  q.uvs[3] = uvOf(0);  // top-left
  return q;
}

// Parsed skeletons shared by content, so the six previews of one file (or a star made every
// few seconds) read it once, while a changed file under the same name is read afresh.
std::map<std::string, std::weak_ptr<const SkeletonAsset>>& assetCache() {
  static std::map<std::string, std::weak_ptr<const SkeletonAsset>> cache;
  return cache;
}

std::shared_ptr<const SkeletonAsset> buildAsset(const std::string& jsonFile, const std::string& atlasFile,
                                                const std::string& jsonText, const std::string& atlasText,
                                                float scale, TextureCache* textures) {
  SkeletonReadResult read = readSkeletonJson(jsonText, scale);
  if (!read.data) {
    warn("skeleton '" + jsonFile + "' is damaged (" + read.error + "); an empty node stands in");
    return nullptr;
  }
  std::string atlasError;
  std::optional<Atlas> atlas = readAtlas(atlasText, &atlasError);
  if (!atlas) {
    warn("atlas '" + atlasFile + "' is damaged (" + atlasError + "); skeleton '" + jsonFile +
         "' is an empty node");
    return nullptr;
  }
  if (!read.skipped.empty())
    warn("skeleton '" + jsonFile + "': left out " + read.skipped + "; the rest plays");

  auto asset = std::make_shared<SkeletonAsset>();
  const std::string folder = folderOf(atlasFile);
  std::vector<Size> pageSizes;
  for (const AtlasPage& page : atlas->pages) {
    asset->pageImages.push_back(folder + page.name);
    asset->pagePma.push_back(page.pma);
    Size size = page.size;
    // Older exports may leave the page size out; the image itself knows it.
    if ((size.width <= 0 || size.height <= 0) && textures)
      size = textures->addImage(asset->pageImages.back())->size;
    pageSizes.push_back(size);
  }
  std::string missing;
  unsigned missingCount = 0;
  for (const RegionAttachmentData& att : read.data->attachments) {
    const AtlasRegion* region = atlas->find(att.path);
    if (!region && missingCount++ == 0) missing = att.path;
    SkeletonAsset::Quad q = makeQuad(att, region, region ? pageSizes[region->page] : Size{});
    q.page = region ? region->page : -1;
    asset->quads.push_back(q);
  }
  if (missingCount > 0)
    warn("atlas '" + atlasFile + "' has no region '" + missing + "'" +
         (missingCount > 1 ? " (nor " + std::to_string(missingCount - 1) + " more)" : std::string()) +
         "; those attachments of '" + jsonFile + "' are not drawn");
  asset->data = std::make_shared<const SkeletonData>(std::move(*read.data));
  return asset;
}

// Rounds to the nearest byte without a library call: this runs for every quad of every frame.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

BlendFunc blendFor(SlotBlend blend, bool pma) {
  constexpr uint32_t kOne = 1, kSrcAlpha = 0x0302, kOneMinusSrcAlpha = 0x0303, kDstColor = 0x0306,
                     kOneMinusSrcColor = 0x0301;
  switch (blend) {
    case SlotBlend::Additive: return {pma ? kOne : kSrcAlpha, kOne};
    case SlotBlend::Multiply: return {kDstColor, kOneMinusSrcAlpha};
    case SlotBlend::Screen: return {kOne, kOneMinusSrcColor};
    case SlotBlend::Normal: break;
  }
  return {pma ? kOne : kSrcAlpha, kOneMinusSrcAlpha};
}

}  // namespace

SkeletonNode* SkeletonNode::create(const std::string& jsonFile, const std::string& atlasFile, float scale) {
  SkeletonNode* node = make<SkeletonNode>();
  node->load(jsonFile, atlasFile, scale);
  return node;
}

SkeletonNode* SkeletonNode::create(const std::string& name) {
  return create(name + ".json", name + ".atlas", 1);
}

SkeletonNode::~SkeletonNode() = default;

bool SkeletonNode::load(const std::string& jsonFile, const std::string& atlasFile, float scale) {
  jsonFile_ = jsonFile;
  if (!std::isfinite(scale) || scale <= 0) {
    warn("skeleton '" + jsonFile + "': scale " + std::to_string(scale) + " is not a positive number; 1 is used");
    scale = 1;
  }
  Director* director = Director::get();
  FileLookup* files = director ? director->services().files : nullptr;
  TextureCache* textures = director ? director->services().textures : nullptr;
  std::string jsonText, atlasText;
  if (!files || !files->readFile(jsonFile, jsonText)) {
    warn("skeleton file '" + jsonFile + "' was not found; an empty node stands in");
    return false;
  }
  if (!files->readFile(atlasFile, atlasText)) {
    warn("atlas file '" + atlasFile + "' was not found; skeleton '" + jsonFile + "' is an empty node");
    return false;
  }

  auto& cache = assetCache();
  std::string key = jsonFile + '\n' + atlasFile + '\n' + std::to_string(scale) + '\n';
  key += jsonText;
  key += '\n';
  key += atlasText;
  std::shared_ptr<const SkeletonAsset> asset = cache[key].lock();
  if (!asset) {
    for (auto it = cache.begin(); it != cache.end();) it = it->second.expired() ? cache.erase(it) : std::next(it);
    asset = buildAsset(jsonFile, atlasFile, jsonText, atlasText, scale, textures);
    if (!asset) return false;
    cache[key] = asset;
  }
  asset_ = asset;
  // Asked for now, so a missing page image is reported when the skeleton is made.
  if (textures)
    for (const std::string& page : asset_->pageImages) textures->addImage(page);
  pose_ = std::make_unique<SkeletonPose>(asset_->data);
  state_ = std::make_unique<AnimationState>(asset_->data);
  return true;
}

void SkeletonNode::onEnter() {
  Node::onEnter();
  if (pose_ && !isScheduled(kUpdateKey)) schedule([this](float dt) { update(dt); }, kUpdateKey);
}

void SkeletonNode::update(float dt) {
  if (!state_) return;
  state_->update(dt * timeScale_);
  state_->apply(*pose_);
  pose_->updateWorld();
}

void SkeletonNode::warnOnce(const std::string& key, const std::string& message) {
  if (warned_.insert(key).second) warn(message);
}

int SkeletonNode::lookupAnimation(int track, const std::string& name, const char* verb) {
  if (track < 0 || track >= AnimationState::kMaxTracks) {
    warnOnce("track:" + std::to_string(track),
             "skeleton '" + jsonFile_ + "': track " + std::to_string(track) + " is outside 0.." +
                 std::to_string(AnimationState::kMaxTracks - 1) + "; " + verb + " '" + name + "' is ignored");
    return -1;
  }
  const int index = pose_->data().findAnimation(name);
  if (index < 0)
    warnOnce("animation:" + name, "skeleton '" + jsonFile_ + "' has no animation '" + name + "'; track " +
                                      std::to_string(track) + " is unchanged");
  return index;
}

// An empty node warned once when it was made; its calls do nothing, quietly.
bool SkeletonNode::setAnimation(int track, const std::string& name, bool loop) {
  if (!state_) return false;
  const int index = lookupAnimation(track, name, "set-animation");
  if (index < 0) return false;
  state_->setAnimation(track, index, loop);
  return true;
}

bool SkeletonNode::addAnimation(int track, const std::string& name, bool loop, float delay) {
  if (!state_) return false;
  const int index = lookupAnimation(track, name, "add-animation");
  if (index < 0) return false;
  state_->addAnimation(track, index, loop, delay);
  return true;
}

void SkeletonNode::clearTracks() {
  if (state_) state_->clearTracks();
}

void SkeletonNode::clearTrack(int track) {
  if (state_) state_->clearTrack(track);
}

void SkeletonNode::setToSetupPose() {
  if (pose_) pose_->setToSetupPose();
}

void SkeletonNode::setBonesToSetupPose() {
  if (pose_) pose_->setBonesToSetupPose();
}

void SkeletonNode::setSlotsToSetupPose() {
  if (pose_) pose_->setSlotsToSetupPose();
}

bool SkeletonNode::setSkin(const std::string& name) {
  if (!pose_) return false;
  const int skin = pose_->data().findSkin(name);
  if (skin < 0) {
    warnOnce("skin:" + name, "skeleton '" + jsonFile_ + "' has no skin '" + name + "'; the skin is unchanged");
    return false;
  }
  pose_->setSkin(skin);
  return true;
}

void SkeletonNode::setTimeScale(float k) {
  if (!std::isfinite(k) || k < 0) {
    warn("skeleton '" + jsonFile_ + "': time scale " + std::to_string(k) +
         " is not a number of zero or more; it stays " + std::to_string(timeScale_));
    return;
  }
  timeScale_ = k;
}

std::string SkeletonNode::currentAnimation(int track) const {
  const AnimationState::Track* t = state_ ? state_->track(track) : nullptr;
  return t ? pose_->data().animations[t->current.animation].name : std::string();
}

size_t SkeletonNode::queuedCount(int track) const {
  const AnimationState::Track* t = state_ ? state_->track(track) : nullptr;
  return t ? t->queue.size() : 0;
}

const SkeletonPose::Bone* SkeletonNode::bone(const std::string& name) const {
  const int i = pose_ ? pose_->data().findBone(name) : -1;
  return i < 0 ? nullptr : &pose_->bones[i];
}

Vec2 SkeletonNode::boneWorldPosition(const std::string& name) const {
  const int i = pose_ ? pose_->data().findBone(name) : -1;
  return i < 0 ? Vec2{} : Vec2{pose_->world[i].x, pose_->world[i].y};
}

std::string SkeletonNode::slotAttachment(const std::string& slot) const {
  const int i = pose_ ? pose_->data().findSlot(slot) : -1;
  if (i < 0 || pose_->slots[i].attachment < 0) return {};
  return pose_->data().attachmentNames[pose_->slots[i].attachmentName];
}

Color4F SkeletonNode::slotColor(const std::string& slot) const {
  const int i = pose_ ? pose_->data().findSlot(slot) : -1;
  return i < 0 ? Color4F{} : pose_->slots[i].color;
}

Rect SkeletonNode::getBoundingBox() const {
  const Affine toParent = nodeToParentTransform();
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  if (pose_) {
    const SkeletonData& data = pose_->data();
    for (size_t i = 0; i < pose_->slots.size(); ++i) {
      const int a = pose_->slots[i].attachment;
      if (a < 0) continue;
      const SkeletonPose::World& bw = pose_->world[data.slots[i].bone];
      for (const Vec2& corner : asset_->quads[a].corners) {
        const Vec2 p = toParent.apply(bw.apply(corner));
        if (!any) {
          x0 = x1 = p.x;
          y0 = y1 = p.y;
          any = true;
        }
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
    }
  }
  if (!any) {
    const Vec2 origin = toParent.apply({0, 0});
    return {origin.x, origin.y, 0, 0};
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void SkeletonNode::draw(DrawList& out, const Affine& world, uint8_t displayedOpacity) {
  if (!pose_) return;
  Director* director = Director::get();
  TextureCache* textures = director ? director->services().textures : nullptr;
  // Looked up each frame, not kept: the cache may drop its textures between frames.
  Texture* pages[8] = {};
  const SkeletonData& data = pose_->data();
  const float opacity = displayedOpacity / 255.0f;
  for (size_t i = 0; i < pose_->slots.size(); ++i) {
    const SkeletonPose::Slot& slot = pose_->slots[i];
    if (slot.attachment < 0) continue;
    const SkeletonAsset::Quad& q = asset_->quads[slot.attachment];
    if (q.page < 0) continue;
    const RegionAttachmentData& att = data.attachments[slot.attachment];
    const float alpha = opacity * slot.color.a * att.color.a;
    if (alpha <= 0) continue;

    Texture* texture = nullptr;
    if (textures) {
      if (q.page < 8) {
        if (!pages[q.page]) pages[q.page] = textures->addImage(asset_->pageImages[q.page]);
        texture = pages[q.page];
      } else {
        texture = textures->addImage(asset_->pageImages[q.page]);
      }
    }
    DrawItem item;
    item.node = this;
    item.texture = texture;
    const SkeletonPose::World& bw = pose_->world[data.slots[i].bone];
    for (int k = 0; k < 4; ++k) {
      item.verts[k] = world.apply(bw.apply(q.corners[k]));
      item.uvs[k] = q.uvs[k];
    }
    item.color = {toByte(color_.r / 255.0f * slot.color.r * att.color.r),
                  toByte(color_.g / 255.0f * slot.color.g * att.color.g),
                  toByte(color_.b / 255.0f * slot.color.b * att.color.b), toByte(alpha)};
    item.blend = blendFor(data.slots[i].blend, asset_->pagePma[q.page]);
    item.globalZ = globalZ_;
    out.add(std::move(item));
  }
}

}  // namespace engine
