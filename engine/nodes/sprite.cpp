// Sprites: one textured quad over the content box.
#include "engine/nodes/sprite.h"

#include <algorithm>
#include <cmath>

#include "engine/core/director.h"
#include "engine/services/log.h"
#include "engine/services/services.h"
#include "engine/services/texture_cache.h"

namespace engine {
namespace {

Texture* loadTexture(const std::string& file) {
  Director* d = Director::get();
  TextureCache* cache = d ? d->services().textures : nullptr;
  if (!cache) {
    warn("sprite '" + file + "': no texture cache is installed; the sprite stays empty");
    return nullptr;
  }
  return cache->addImage(file);
}

}  // namespace

Size textureSize(const Texture* texture) {
  if (!texture) return {};
  // A placeholder already carries the size it stands in for (the pack's, else the default).
  return texture->size;
}

Sprite::Sprite() { anchor_ = {0.5f, 0.5f}; }

Sprite* Sprite::create() { return make<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
  Sprite* s = make<Sprite>();
  if (s) s->setTexture(loadTexture(file));
  return s;
}

Sprite* Sprite::createWithTexture(Texture* texture) {
  Sprite* s = make<Sprite>();
  if (s) s->setTexture(texture);
  return s;
}

void Sprite::setTexture(const std::string& file) { setTexture(loadTexture(file)); }

void Sprite::setTexture(Texture* texture) {
  texture_ = texture;
  const Size s = textureSize(texture);
  rect_ = {0, 0, s.width, s.height};
  uvs_.valid = false;
  setContentSize(s);
}

void Sprite::setTextureRect(const Rect& pixels) {
  if (!std::isfinite(pixels.minX()) || !std::isfinite(pixels.minY()) ||
      !std::isfinite(pixels.size.width) || !std::isfinite(pixels.size.height)) {
    warn("sprite '" + name_ + "': texture rect is not a finite number; the whole image is shown");
    setTexture(texture_);
    return;
  }
  const Size full = textureSize(texture_);
  // A rect reaching past the image would sample outside it; keep it inside and say so.
  const float x0 = std::clamp(pixels.minX(), 0.0f, full.width);
  const float y0 = std::clamp(pixels.minY(), 0.0f, full.height);
  const float x1 = std::clamp(pixels.maxX(), x0, full.width);
  const float y1 = std::clamp(pixels.maxY(), y0, full.height);
  const Rect clamped{x0, y0, x1 - x0, y1 - y0};
  if (clamped.origin != pixels.origin || clamped.size != pixels.size) {
    warn("sprite '" + name_ + "': texture rect reaches outside the " + std::to_string(int(full.width)) +
         " x " + std::to_string(int(full.height)) + " image; it is cut to the image");
  }
  rect_ = clamped;
  uvs_.valid = false;
  setContentSize(clamped.size);
}

Vec2 Sprite::uvAt(Vec2 f) const {
  const Size full = textureSize(texture_);
  if (full.width <= 0 || full.height <= 0) return {f.x, 1 - f.y};
  if (flipX_) f.x = 1 - f.x;
  if (flipY_) f.y = 1 - f.y;
  // Image rows run downward, content y upward: the top of the content is the rect's first row.
  const float u = (rect_.minX() + f.x * rect_.size.width) / full.width;
  const float v = (rect_.maxY() - f.y * rect_.size.height) / full.height;
  return {u, v};
}

void Sprite::draw(DrawList& out, const Affine& world, uint8_t displayedOpacity) {
  if (!texture_) return;
  // The corners' texture coordinates cost four divisions; for an animated sprite they almost
  // never change, so they are made only when the rect, a flip or the texture does.
  UvCache& u = uvs_;
  const Size full = texture_->size;
  if (!u.valid || u.texture != texture_ || u.full != full) {
    const Vec2 corners[4] = {uvAt({0, 0}), uvAt({1, 0}), uvAt({1, 1}), uvAt({0, 1})};
    for (int i = 0; i < 4; ++i) u.uvs[i] = corners[i];
    u.texture = texture_;
    u.full = full;
    u.valid = true;
  }
  // The content box starts at the origin, so the corners are the transform's terms with the
  // zero products left out: the same sums as Affine::apply for every finite transform.
  DrawItem& item = out.emplace();
  const float w = contentSize_.width, h = contentSize_.height;
  const float aw = world.a * w, bw = world.b * w, ch = world.c * h, dh = world.d * h;
  item.node = this;
  item.texture = texture_;
  item.verts[0] = {world.tx, world.ty};
  item.verts[1] = {aw + world.tx, bw + world.ty};
  item.verts[2] = {aw + ch + world.tx, bw + dh + world.ty};
  item.verts[3] = {ch + world.tx, dh + world.ty};
  for (int i = 0; i < 4; ++i) item.uvs[i] = u.uvs[i];
  item.color = {color_.r, color_.g, color_.b, displayedOpacity};
  item.blend = blend_;
  item.globalZ = globalZ_;
}

}  // namespace engine
