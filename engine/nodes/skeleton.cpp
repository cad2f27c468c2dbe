// SkeletonNode: loads (and shares) the skeleton and its atlas, runs the animation state once a
// frame through the scheduler, and draws and measures the region and mesh attachments of the pose.
#include "engine/nodes/skeleton.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <optional>
#include <set>

#include "engine/core/director.h"
#include "engine/core/draw_list.h"
#include "engine/formats/atlas.h"
#include "engine/services/file_lookup.h"
#include "engine/services/log.h"
#include "engine/services/services.h"
#include "engine/services/texture_cache.h"

namespace engine {

// What every node made from the same files shares: the parsed data and, per attachment, one
// picture per sequence frame (one for a plain attachment): a region's quad in bone space with
// its page coordinates, or a mesh's page coordinates per vertex.
struct SkeletonAsset {
  struct Frame {
    Vec2 corners[4];  // region: bottom-left, bottom-right, top-right, top-left, in bone space
    Vec2 uvs[4];
    std::vector<Vec2> meshUvs;  // mesh: page coordinates per vertex
    int page = -1;    // -1: the atlas lacks the region, so nothing is drawn for it
  };
  std::shared_ptr<const SkeletonData> data;
  std::vector<std::string> pageImages;  // texture cache names
  // Pages the atlas marks "pma: true" are asked of the cache as premultiplied textures: their
  // own cache entries, which the backend makes straight when it decodes them. That keeps the
  // renderer's single straight-alpha blend (game code draws straight PNGs with the
  // premultiplied factor pair, so the pair cannot be taken at its word), and leaves a sprite
  // that draws the same file as it stands untouched. Only the line decides: 3.7 and 3.8
  // exports write none and are read as straight, whatever the packer did.
  std::vector<bool> pagePma;
  std::vector<std::vector<Frame>> frames;  // per attachment
};

namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr const char* kUpdateKey = "skeleton.update";

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// The page corners of a region's image: top-left, top-right, bottom-right, bottom-left. Stored
// turned k quarter turns counter-clockwise, image corner i lies at footprint corner i - k.
void imageCorners(const AtlasRegion* region, Size pageSize, Vec2 out[4]) {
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
  const Vec2 footprint[4] = {{u0, v0}, {u1, v0}, {u1, v1}, {u0, v1}};
  for (int i = 0; i < 4; ++i) out[i] = footprint[((i - quarterTurns) % 4 + 4) % 4];
}

// A mesh's texture positions are fractions of the region's original image; the packer may have
// trimmed that image and turned it on the page.
std::vector<Vec2> meshUvs(const AttachmentData& att, const AtlasRegion* region, Size pageSize) {
  Vec2 c[4];
  imageCorners(region, pageSize, c);
  float ow = 1, oh = 1, w = 1, h = 1, left = 0, top = 0;
  if (region && region->width > 0 && region->height > 0) {
    w = region->width, h = region->height;
    ow = region->originalWidth > 0 ? region->originalWidth : w;
    oh = region->originalHeight > 0 ? region->originalHeight : h;
    left = region->offsetX;
    top = oh - region->offsetY - h;  // the offset is from the bottom edge
  }
  std::vector<Vec2> out(att.vertexCount);
  for (int i = 0; i < att.vertexCount; ++i) {
    const float s = (att.uvs[2 * i] * ow - left) / w, t = (att.uvs[2 * i + 1] * oh - top) / h;
    out[i] = {c[0].x + s * (c[1].x - c[0].x) + t * (c[3].x - c[0].x),
              c[0].y + s * (c[1].y - c[0].y) + t * (c[3].y - c[0].y)};
  }
  return out;
}

SkeletonAsset::Frame makeQuad(const AttachmentData& att, const AtlasRegion* region, Size pageSize) {
  SkeletonAsset::Frame q;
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

  Vec2 image[4];
  imageCorners(region, pageSize, image);
  q.uvs[0] = image[3];  // bottom-left
  q.uvs[1] = image[2];  // bottom-right
  q.uvs[2] = image[1];  // top-right
  q.uvs[3] = image[0];  // top-left
  return q;
}

// The region a sequence frame shows: the path followed by its number, zero-padded.
std::string framePath(const AttachmentData& att, int frame) {
  if (att.sequence.count <= 0) return att.path;
  std::string n = std::to_string(att.sequence.start + frame);
  if (static_cast<int>(n.size()) < att.sequence.digits) n.insert(0, att.sequence.digits - n.size(), '0');
  return att.path + n;
}

// Parsed skeletons shared by content, so the six previews of one file (or a star made every
// few seconds) read it once, while a changed file under the same name is read afresh.
std::map<std::string, std::weak_ptr<const SkeletonAsset>>& assetCache() {
  static std::map<std::string, std::weak_ptr<const SkeletonAsset>> cache;
  return cache;
}

// A file's warnings are printed the first time it is made, not each time a screen makes it
// again: keyed by what was said about which file, so a changed file speaks again.
void warnOncePerFile(const std::string& file, const std::string& message) {
  static std::set<size_t> said;
  if (said.insert(std::hash<std::string>{}(file + '\n' + message)).second) warn(message);
}

// Builds the shared asset; null when the files cannot be used. Everything worth saying about
// the files is passed to `say`, one line per file.
template <class Say>
std::shared_ptr<const SkeletonAsset> buildAsset(const std::string& jsonFile, const std::string& atlasFile,
                                                const std::string& jsonText, const std::optional<Atlas>& atlas,
                                                const std::string& atlasError, float scale, TextureCache* textures,
                                                Say say) {
  SkeletonReadResult read = readSkeletonJson(jsonText, scale);
  if (!read.data) {
    say(jsonFile, "skeleton '" + jsonFile + "' is damaged (" + read.error + "); a placeholder stands in");
    return nullptr;
  }
  if (!atlas) {
    say(atlasFile, "atlas '" + atlasFile + "' is damaged (" + atlasError + "); skeleton '" + jsonFile +
                       "' is a placeholder");
    return nullptr;
  }
  if (!read.skipped.empty() || !read.versionNote.empty()) {
    std::string line = "skeleton '" + jsonFile + "': ";
    if (!read.versionNote.empty()) line += read.versionNote + (read.skipped.empty() ? "" : "; ");
    if (!read.skipped.empty()) line += "skipped " + read.skipped;
    say(jsonFile, line + "; the rest plays");
  }

  auto asset = std::make_shared<SkeletonAsset>();
  const std::string folder = folderOf(atlasFile);
  std::vector<Size> pageSizes;
  for (const AtlasPage& page : atlas->pages) {
    asset->pageImages.push_back(folder + page.name);
    asset->pagePma.push_back(page.pma);
    Size size = page.size;
    // Older exports may leave the page size out; the image itself knows it.
    if ((size.width <= 0 || size.height <= 0) && textures)
      size = textures->addImage(asset->pageImages.back(), page.pma)->size;
    pageSizes.push_back(size);
  }
  std::string missing;
  unsigned missingCount = 0;
  for (const AttachmentData& att : read.data->attachments) {
    std::vector<SkeletonAsset::Frame> frames;
    const int count = std::max(1, att.sequence.count);
    for (int f = 0; f < count; ++f) {
      const std::string path = framePath(att, f);
      const AtlasRegion* region = atlas->find(path);
      if (!region && missingCount++ == 0) missing = path;
      const Size pageSize = region ? pageSizes[region->page] : Size{};
      SkeletonAsset::Frame frame;
      if (att.kind == AttachmentData::Mesh) frame.meshUvs = meshUvs(att, region, pageSize);
      else frame = makeQuad(att, region, pageSize);
      // A linked mesh whose parent is missing has no triangles to draw.
      frame.page = region && (att.kind == AttachmentData::Region || !att.triangles.empty()) ? region->page : -1;
      frames.push_back(std::move(frame));
    }
    asset->frames.push_back(std::move(frames));
  }
  if (missingCount > 0)
    say(atlasFile, "atlas '" + atlasFile + "' has no region '" + missing + "'" +
                       (missingCount > 1 ? " (nor " + std::to_string(missingCount - 1) + " more)" : std::string()) +
                       "; those attachments of '" + jsonFile + "' are not drawn");
  asset->data = std::make_shared<const SkeletonData>(std::move(*read.data));
  return asset;
}

// Rounds to the nearest byte without a library call: this runs for every quad of every frame.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// The factor pairs name the page's own convention, as a GL backend would want them. The SDL
// backend blends both alpha pairs alike, from the straight pixels it decoded the page into.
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
  const bool haveJson = files && files->readFile(jsonFile, jsonText);
  const bool haveAtlas = files && files->readFile(atlasFile, atlasText);
  std::string atlasError;
  std::optional<Atlas> atlas;
  if (haveAtlas) atlas = readAtlas(atlasText, &atlasError);
  // Whatever goes wrong, the node keeps a size a finger can find: the atlas page's, when known.
  auto standIn = [&] {
    placeholderSize_ = {kPlaceholderSize, kPlaceholderSize};
    if (atlas && !atlas->pages.empty()) {
      Size page = atlas->pages[0].size;
      if ((page.width <= 0 || page.height <= 0) && textures)
        if (const Texture* t = textures->find(folderOf(atlasFile) + atlas->pages[0].name, atlas->pages[0].pma))
          page = t->size;
      if (page.width > 0 && page.height > 0) placeholderSize_ = page;
    }
    return false;
  };
  if (!haveJson) {
    warnOncePerFile(jsonFile, "skeleton file '" + jsonFile + "' was not found; a placeholder stands in");
    return standIn();
  }
  if (!haveAtlas) {
    warnOncePerFile(atlasFile, "atlas file '" + atlasFile + "' was not found; skeleton '" + jsonFile + "' is a placeholder");
    return standIn();
  }

  auto& cache = assetCache();
  std::string key = jsonFile + '\n' + atlasFile + '\n' + std::to_string(scale) + '\n';
  key += jsonText;
  key += '\n';
  key += atlasText;
  std::shared_ptr<const SkeletonAsset> asset = cache[key].lock();
  if (!asset) {
    for (auto it = cache.begin(); it != cache.end();) it = it->second.expired() ? cache.erase(it) : std::next(it);
    asset = buildAsset(jsonFile, atlasFile, jsonText, atlas, atlasError, scale, textures,
                       [](const std::string& file, const std::string& line) { warnOncePerFile(file, line); });
    if (!asset) {
      cache.erase(key);
      return standIn();
    }
    cache[key] = asset;
  }
  asset_ = asset;
  // Asked for now, so a missing page image is reported when the skeleton is made.
  if (textures)
    for (size_t p = 0; p < asset_->pageImages.size(); ++p) textures->addImage(asset_->pageImages[p], asset_->pagePma[p]);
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

// Per file, not per node: a screen that makes the same figure again asks the same wrong thing
// again, and the log needs it once.
void SkeletonNode::warnOnce(const std::string& key, const std::string& message) {
  static std::set<std::string> said;
  if (said.insert(jsonFile_ + '\n' + key).second) warn(message);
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

// A placeholder warned once when it was made; its calls do nothing, quietly.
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

namespace {

// The one texture every skeleton placeholder draws with: the backends show a texture marked
// as a placeholder as their checkered stand-in.
const Texture* placeholderTexture() {
  static const Texture t{"skeleton placeholder", "", {TextureCache::kPlaceholderSize, TextureCache::kPlaceholderSize},
                         true, nullptr};
  return &t;
}

}  // namespace

// Calls `fn(point)` for every skeleton-space point of what the pose draws.
template <class Fn>
void SkeletonNode::forEachDrawnPoint(Fn fn) const {
  const SkeletonData& data = pose_->data();
  for (size_t i = 0; i < pose_->slots.size(); ++i) {
    const SkeletonPose::Slot& slot = pose_->slots[i];
    const int a = slot.attachment;
    if (a < 0 || !pose_->slotActive(static_cast<int>(i))) continue;
    const SkeletonAsset::Frame& frame = asset_->frames[a][pose_->sequenceFrame(static_cast<int>(i))];
    const AttachmentData& att = data.attachments[a];
    // A faded slot still counts, so a screen can fade a part and still have it touched.
    if (frame.page < 0) continue;
    if (att.kind == AttachmentData::Mesh) {
      pose_->meshVertices(static_cast<int>(i), a, scratch_);
      for (size_t v = 0; v + 1 < scratch_.size(); v += 2) fn(Vec2{scratch_[v], scratch_[v + 1]});
    } else {
      const SkeletonPose::World& bw = pose_->world[data.slots[i].bone];
      for (const Vec2& corner : frame.corners) fn(bw.apply(corner));
    }
  }
}

Rect SkeletonNode::getBoundingBox() const {
  const Affine toParent = nodeToParentTransform();
  bool any = false;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  auto add = [&](Vec2 q) {
    const Vec2 p = toParent.apply(q);
    if (!any) {
      x0 = x1 = p.x;
      y0 = y1 = p.y;
      any = true;
    }
    x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
  };
  if (pose_) {
    forEachDrawnPoint(add);
  } else if (placeholderSize_.width > 0) {
    const float w = placeholderSize_.width, h = placeholderSize_.height;
    for (Vec2 c : {Vec2{-w / 2, 0}, Vec2{w / 2, 0}, Vec2{w / 2, h}, Vec2{-w / 2, h}}) add(c);
  }
  if (!any) {
    const Vec2 origin = toParent.apply({0, 0});
    return {origin.x, origin.y, 0, 0};
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

void SkeletonNode::drawPlaceholder(DrawList& out, const Affine& world, uint8_t displayedOpacity) {
  if (placeholderSize_.width <= 0 || displayedOpacity == 0) return;
  const float w = placeholderSize_.width, h = placeholderSize_.height;
  DrawItem item;
  item.node = this;
  item.texture = placeholderTexture();
  const Vec2 corners[4] = {{-w / 2, 0}, {w / 2, 0}, {w / 2, h}, {-w / 2, h}};
  const Vec2 uvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (int k = 0; k < 4; ++k) {
    item.verts[k] = world.apply(corners[k]);
    item.uvs[k] = uvs[k];
  }
  item.color = {color_.r, color_.g, color_.b, displayedOpacity};
  item.globalZ = globalZ_;
  out.add(std::move(item));
}

void SkeletonNode::draw(DrawList& out, const Affine& world, uint8_t displayedOpacity) {
  if (!pose_) {
    drawPlaceholder(out, world, displayedOpacity);
    return;
  }
  Director* director = Director::get();
  TextureCache* textures = director ? director->services().textures : nullptr;
  // Looked up each frame, not kept: the cache may drop its textures between frames.
  Texture* pages[8] = {};
  const SkeletonData& data = pose_->data();
  const float opacity = displayedOpacity / 255.0f;
  for (const int i : pose_->drawOrder) {
    const SkeletonPose::Slot& slot = pose_->slots[i];
    if (slot.attachment < 0 || !pose_->slotActive(i)) continue;
    const SkeletonAsset::Frame& q = asset_->frames[slot.attachment][pose_->sequenceFrame(i)];
    if (q.page < 0) continue;
    const AttachmentData& att = data.attachments[slot.attachment];
    const float alpha = opacity * slot.color.a * att.color.a;
    if (alpha <= 0) continue;

    Texture* texture = nullptr;
    if (textures) {
      if (q.page < 8) {
        if (!pages[q.page]) pages[q.page] = textures->addImage(asset_->pageImages[q.page], asset_->pagePma[q.page]);
        texture = pages[q.page];
      } else {
        texture = textures->addImage(asset_->pageImages[q.page], asset_->pagePma[q.page]);
      }
    }
    DrawItem item;
    item.node = this;
    item.texture = texture;
    item.color = {toByte(color_.r / 255.0f * slot.color.r * att.color.r),
                  toByte(color_.g / 255.0f * slot.color.g * att.color.g),
                  toByte(color_.b / 255.0f * slot.color.b * att.color.b), toByte(alpha)};
    item.blend = blendFor(data.slots[i].blend, asset_->pagePma[q.page]);
    item.globalZ = globalZ_;
    if (att.kind == AttachmentData::Mesh) {
      pose_->meshVertices(i, slot.attachment, scratch_);
      meshScratch_.resize(att.vertexCount);
      float x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
      for (int v = 0; v < att.vertexCount; ++v) {
        const Vec2 p = world.apply({scratch_[2 * v], scratch_[2 * v + 1]});
        meshScratch_[v] = {p, q.meshUvs[v], item.color};
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
      }
      item.verts[0] = {x0, y0}, item.verts[1] = {x1, y0}, item.verts[2] = {x1, y1}, item.verts[3] = {x0, y1};
      out.addMesh(std::move(item), meshScratch_.data(), meshScratch_.size(), att.triangles.data(), att.triangles.size());
      continue;
    }
    const SkeletonPose::World& bw = pose_->world[data.slots[i].bone];
    for (int k = 0; k < 4; ++k) {
      item.verts[k] = world.apply(bw.apply(q.corners[k]));
      item.uvs[k] = q.uvs[k];
    }
    out.add(std::move(item));
  }
}

}  // namespace engine
