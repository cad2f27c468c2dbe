// Turns draw items into SDL_RenderGeometry batches on the software renderer.
#include "engine/backends/sdl/sdl_renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/services/file_lookup.h"
#include "engine/services/log.h"
#include "engine/services/texture_cache.h"

namespace engine {

// What a Texture's backendHandle points to: the SDL texture each renderer made of it. A slot
// outlives the renderers that filled it (they remove their entries when destroyed), and the
// texture cache's release hook frees the slot.
struct SdlTextureSlot {
  struct Entry {
    SdlRenderer* owner;
    SDL_Texture* texture;  // null when the file could not be decoded: drawn as a placeholder
  };
  std::vector<Entry> entries;
  bool undecodable = false;  // warned once; no renderer tries the file again
};

namespace {

constexpr uint32_t kGlZero = 0, kGlOne = 1, kGlSrcColor = 0x300, kGlOneMinusSrcColor = 0x301,
                   kGlSrcAlpha = 0x302, kGlOneMinusSrcAlpha = 0x303, kGlDstAlpha = 0x304,
                   kGlOneMinusDstAlpha = 0x305, kGlDstColor = 0x306, kGlOneMinusDstColor = 0x307;

// Text textures not drawn for this many frames are dropped: labels whose string changes every
// second (timers, counters) would otherwise pile up.
constexpr uint64_t kTextKeepFrames = 120;

bool glToSdlFactor(uint32_t gl, SDL_BlendFactor& out) {
  switch (gl) {
    case kGlZero: out = SDL_BLENDFACTOR_ZERO; return true;
    case kGlOne: out = SDL_BLENDFACTOR_ONE; return true;
    case kGlSrcColor: out = SDL_BLENDFACTOR_SRC_COLOR; return true;
    case kGlOneMinusSrcColor: out = SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR; return true;
    case kGlSrcAlpha: out = SDL_BLENDFACTOR_SRC_ALPHA; return true;
    case kGlOneMinusSrcAlpha: out = SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA; return true;
    case kGlDstAlpha: out = SDL_BLENDFACTOR_DST_ALPHA; return true;
    case kGlOneMinusDstAlpha: out = SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA; return true;
    case kGlDstColor: out = SDL_BLENDFACTOR_DST_COLOR; return true;
    case kGlOneMinusDstColor: out = SDL_BLENDFACTOR_ONE_MINUS_DST_COLOR; return true;
    default: return false;
  }
}

// Pixels are kept with straight alpha, so the engine's "premultiplied" default pair and the
// plain alpha pair both come out as SDL's ordinary blend.
bool standardMode(uint32_t src, uint32_t dst, SDL_BlendMode& out) {
  if (dst == kGlOneMinusSrcAlpha && (src == kGlOne || src == kGlSrcAlpha)) {
    out = SDL_BLENDMODE_BLEND;
  } else if (dst == kGlOne && (src == kGlOne || src == kGlSrcAlpha)) {
    out = SDL_BLENDMODE_ADD;
  } else if ((src == kGlDstColor && dst == kGlZero) || (src == kGlZero && dst == kGlSrcColor)) {
    out = SDL_BLENDMODE_MOD;
  } else if (src == kGlOne && dst == kGlZero) {
    out = SDL_BLENDMODE_NONE;
  } else {
    return false;
  }
  return true;
}

SDL_Surface* makeChecker() {
  constexpr int kSize = 64, kCell = 8;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < kSize; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kSize; ++x)
      row[x] = ((x / kCell + y / kCell) % 2) ? 0xFFFFFFFFu : 0xFFFF00FFu;
  }
  return s;
}

}  // namespace

SDL_BlendMode SdlRenderer::nearestModeFor(uint32_t glSrc, uint32_t glDst) {
  SDL_BlendMode mode;
  if (standardMode(glSrc, glDst, mode)) return mode;
  return glDst == kGlOne ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
}

SDL_BlendMode SdlRenderer::blendModeFor(uint32_t glSrc, uint32_t glDst) {
  SDL_BlendMode mode;
  if (standardMode(glSrc, glDst, mode)) return mode;
  SDL_BlendFactor s, d;
  if (glToSdlFactor(glSrc, s) && glToSdlFactor(glDst, d))
    return SDL_ComposeCustomBlendMode(s, d, SDL_BLENDOPERATION_ADD, s, d, SDL_BLENDOPERATION_ADD);
  return SDL_BLENDMODE_BLEND;
}

std::unique_ptr<SdlRenderer> SdlRenderer::forSurface(SDL_Surface* surface) {
  if (!surface) return nullptr;
  SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
  if (!r) {
    warn(std::string("offscreen renderer: SDL_CreateSoftwareRenderer failed (") + SDL_GetError() +
         "); nothing will be drawn");
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r));
}

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window) {
  // The software renderer on purpose: the pixels must match the offscreen screenshots exactly.
  // And the window's own framebuffer under it: SDL would otherwise load OpenGL just to show
  // the software pixels, which needs a GL driver and brings nothing here.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!r) {
    warn(std::string("window renderer: SDL_CreateRenderer failed (") + SDL_GetError() +
         "); nothing will be drawn");
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(r));
}

SdlRenderer::SdlRenderer(SDL_Renderer* r) : renderer_(r) {
  if (TTF_Init() != 0) warn(std::string("SDL_ttf failed to start (") + TTF_GetError() + "); text is drawn as placeholders");
}

SdlRenderer::~SdlRenderer() {
  for (SdlTextureSlot* slot : slots_) {
    auto& e = slot->entries;
    for (auto it = e.begin(); it != e.end();) {
      if (it->owner == this) {
        if (it->texture) SDL_DestroyTexture(it->texture);
        it = e.erase(it);
      } else {
        ++it;
      }
    }
  }
  for (auto& [key, entry] : text_)
    if (entry.texture) SDL_DestroyTexture(entry.texture);
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (placeholder_) SDL_DestroyTexture(placeholder_);
  if (solid_) SDL_DestroyTexture(solid_);
  SDL_DestroyRenderer(renderer_);
  TTF_Quit();
}

void SdlRenderer::releaseTexture(Texture& t) {
  auto* slot = static_cast<SdlTextureSlot*>(t.backendHandle);
  if (!slot) return;
  for (auto& e : slot->entries) {
    e.owner->forget(slot);
    if (e.texture) SDL_DestroyTexture(e.texture);
  }
  delete slot;
  t.backendHandle = nullptr;
}

void SdlRenderer::forget(SdlTextureSlot* slot) {
  slots_.erase(std::remove(slots_.begin(), slots_.end(), slot), slots_.end());
}

SDL_Texture* SdlRenderer::placeholder() {
  if (!placeholder_) {
    SDL_Surface* s = makeChecker();
    if (s) {
      placeholder_ = SDL_CreateTextureFromSurface(renderer_, s);
      SDL_FreeSurface(s);
    }
  }
  return placeholder_;
}

SDL_Texture* SdlRenderer::solid() {
  if (!solid_) {
    if (SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888)) {
      *static_cast<uint32_t*>(s->pixels) = 0xFFFFFFFFu;
      solid_ = SDL_CreateTextureFromSurface(renderer_, s);
      SDL_FreeSurface(s);
    }
  }
  return solid_;
}

SDL_Texture* SdlRenderer::textureFor(const Texture* t) {
  if (!t) return solid();
  if (t->placeholder || t->path.empty()) return placeholder();
  // The handle belongs to the backend; the draw list only hands out const textures.
  auto* tex = const_cast<Texture*>(t);
  auto* slot = static_cast<SdlTextureSlot*>(tex->backendHandle);
  if (!slot) {
    slot = new SdlTextureSlot;
    tex->backendHandle = slot;
  }
  if (slot->undecodable) return placeholder();
  for (auto& e : slot->entries)
    if (e.owner == this) return e.texture;

  SDL_Texture* made = nullptr;
  if (SDL_Surface* loaded = IMG_Load(t->path.c_str())) {
    // One pixel format for every texture: the software blitters are fastest on it.
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (argb) {
      made = SDL_CreateTextureFromSurface(renderer_, argb);
      SDL_FreeSurface(argb);
    }
  }
  if (!made) {
    warn("image '" + t->path + "': cannot be decoded (" + IMG_GetError() + "); drawn as a placeholder");
    slot->undecodable = true;
    return placeholder();
  }
  slot->entries.push_back({this, made});
  slots_.push_back(slot);
  return made;
}

TTF_Font* SdlRenderer::font(const std::string& name, int points) {
  auto key = std::make_pair(name, points);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  // Through the lookup only what it finds inside the asset root is opened; without one (tests)
  // the name is a path.
  const std::string path = files_ ? files_->resolve(name) : name;
  TTF_Font* f = TTF_WasInit() && !path.empty() ? TTF_OpenFont(path.c_str(), points) : nullptr;
  if (!f && std::find(warnedFonts_.begin(), warnedFonts_.end(), name) == warnedFonts_.end()) {
    warnedFonts_.push_back(name);
    warn("font '" + name + "': " + (path.empty() ? std::string("not found in the assets") : "cannot be opened (" + std::string(TTF_GetError()) + ")") +
         "; its text is drawn as a placeholder");
  }
  fonts_[key] = f;
  return f;
}

SDL_Texture* SdlRenderer::textTextureFor(const DrawItem& item) {
  const int points = std::max(1, static_cast<int>(std::lround(item.fontSize)));
  TextKey key{item.font, points, item.text};
  auto it = text_.find(key);
  if (it == text_.end()) {
    TextEntry entry;
    if (TTF_Font* f = font(item.font, points)) {
      // White glyphs, so the item's colour can tint them like any texture.
      SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, item.text.c_str(), SDL_Color{255, 255, 255, 255}, 0);
      if (s) {
        entry.texture = SDL_CreateTextureFromSurface(renderer_, s);
        SDL_FreeSurface(s);
      }
    }
    it = text_.emplace(std::move(key), entry).first;
  }
  it->second.lastFrame = frame_;
  if (it->second.texture) return it->second.texture;
  // An empty string has nothing to draw; a string that could not be set is shown as missing.
  return item.text.empty() ? nullptr : placeholder();
}

void SdlRenderer::evictOldText() {
  for (auto it = text_.begin(); it != text_.end();) {
    if (frame_ - it->second.lastFrame > kTextKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = text_.erase(it);
    } else {
      ++it;
    }
  }
}

void SdlRenderer::flush() {
  if (!verts_.empty()) {
    applyBlend(batchTexture_, batchBlend_);
    SDL_RenderGeometry(renderer_, batchTexture_, verts_.data(), static_cast<int>(verts_.size()),
                       indices_.data(), static_cast<int>(indices_.size()));
  }
  verts_.clear();
  indices_.clear();
}

void SdlRenderer::applyBlend(SDL_Texture* tex, const BlendFunc& blend) {
  // The software renderer knows only SDL's own modes; a composed one falls back to the nearest.
  if (SDL_SetTextureBlendMode(tex, blendModeFor(blend.src, blend.dst)) != 0)
    SDL_SetTextureBlendMode(tex, nearestModeFor(blend.src, blend.dst));
}

bool SdlRenderer::isAxisAligned(const DrawItem& item) {
  // Unrotated quads go through SDL's scaled blit: it samples texel centres exactly, where the
  // triangle rasteriser stretches the last texel row and column to the far edge.
  constexpr float kEps = 1e-3f;
  auto same = [](float a, float b) { return std::fabs(a - b) < kEps; };
  const Vec2* v = item.verts;
  const Vec2* t = item.uvs;
  return same(v[0].y, v[1].y) && same(v[1].x, v[2].x) && same(v[2].y, v[3].y) && same(v[3].x, v[0].x) &&
         same(t[0].y, t[1].y) && same(t[1].x, t[2].x) && same(t[2].y, t[3].y) && same(t[3].x, t[0].x);
}

void SdlRenderer::drawRect(SDL_Texture* tex, const DrawItem& item, const SDL_FPoint* p,
                           SDL_FRect bounds) {
  int tw = 0, th = 0;
  SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
  const float u0 = std::min(item.uvs[0].x, item.uvs[1].x), u1 = std::max(item.uvs[0].x, item.uvs[1].x);
  const float v0 = std::min(item.uvs[0].y, item.uvs[3].y), v1 = std::max(item.uvs[0].y, item.uvs[3].y);
  SDL_Rect src{static_cast<int>(std::lround(u0 * tw)), static_cast<int>(std::lround(v0 * th)), 0, 0};
  src.w = static_cast<int>(std::lround(u1 * tw)) - src.x;
  src.h = static_cast<int>(std::lround(v1 * th)) - src.y;
  // Whole pixels from rounded edges, so that neighbouring quads meet without a gap or overlap.
  SDL_Rect dst{static_cast<int>(std::lround(bounds.x)), static_cast<int>(std::lround(bounds.y)), 0, 0};
  dst.w = static_cast<int>(std::lround(bounds.x + bounds.w)) - dst.x;
  dst.h = static_cast<int>(std::lround(bounds.y + bounds.h)) - dst.y;
  if (src.w <= 0 || src.h <= 0 || dst.w <= 0 || dst.h <= 0) return;
  int flip = SDL_FLIP_NONE;
  if ((p[1].x - p[0].x) * (item.uvs[1].x - item.uvs[0].x) < 0) flip |= SDL_FLIP_HORIZONTAL;
  if ((p[3].y - p[0].y) * (item.uvs[3].y - item.uvs[0].y) < 0) flip |= SDL_FLIP_VERTICAL;
  applyBlend(tex, item.blend);
  SDL_SetTextureColorMod(tex, item.color.r, item.color.g, item.color.b);
  SDL_SetTextureAlphaMod(tex, item.color.a);
  if (flip == SDL_FLIP_NONE)
    SDL_RenderCopy(renderer_, tex, &src, &dst);
  else
    SDL_RenderCopyEx(renderer_, tex, &src, &dst, 0, nullptr, static_cast<SDL_RendererFlip>(flip));
  // Geometry batches carry their colour in the vertices and expect an unmodulated texture.
  SDL_SetTextureColorMod(tex, 255, 255, 255);
  SDL_SetTextureAlphaMod(tex, 255);
}

SDL_Point SdlRenderer::outputSize() const {
  SDL_Point p{0, 0};
  SDL_GetRendererOutputSize(renderer_, &p.x, &p.y);
  return p;
}

void SdlRenderer::draw(const DrawList& list, Size design, bool clear) {
  ++frame_;
  const SDL_Point out = outputSize();
  const float sx = design.width > 0 ? out.x / design.width : 1.0f;
  const float sy = design.height > 0 ? out.y / design.height : 1.0f;
  if (clear) {
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
  }

  batchTexture_ = nullptr;
  for (const DrawItem& item : list.items()) {
    if (item.color.a == 0) continue;
    SDL_FPoint p[4];
    float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
      // Design space has y up; window pixels have y down.
      p[i] = {item.verts[i].x * sx, out.y - item.verts[i].y * sy};
      x0 = std::min(x0, p[i].x); x1 = std::max(x1, p[i].x);
      y0 = std::min(y0, p[i].y); y1 = std::max(y1, p[i].y);
    }
    // Objects parked off screen, such as at (2000, 2000), cost nothing.
    if (x1 < 0 || y1 < 0 || x0 > out.x || y0 > out.y) continue;

    SDL_Texture* tex = item.kind == DrawItem::Kind::Text ? textTextureFor(item) : textureFor(item.texture);
    if (!tex) continue;
    if (isAxisAligned(item)) {
      flush();
      drawRect(tex, item, p, {x0, y0, x1 - x0, y1 - y0});
      continue;
    }
    if (tex != batchTexture_ || !(item.blend == batchBlend_)) {
      flush();
      batchTexture_ = tex;
      batchBlend_ = item.blend;
    }
    const int base = static_cast<int>(verts_.size());
    const SDL_Color c{item.color.r, item.color.g, item.color.b, item.color.a};
    for (int i = 0; i < 4; ++i) verts_.push_back({p[i], c, {item.uvs[i].x, item.uvs[i].y}});
    for (int i : {0, 1, 2, 0, 2, 3}) indices_.push_back(base + i);
  }
  flush();
  evictOldText();
}

void SdlRenderer::present() { SDL_RenderPresent(renderer_); }

SDL_Surface* SdlRenderer::readPixels() const {
  const SDL_Point size = outputSize();
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
  if (!s) return nullptr;
  if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

bool SdlRenderer::savePng(const std::string& file) const {
  SDL_Surface* s = readPixels();
  if (!s) {
    warn("screenshot '" + file + "': the pixels cannot be read (" + SDL_GetError() + "); no file written");
    return false;
  }
  const bool ok = IMG_SavePNG(s, file.c_str()) == 0;
  if (!ok) warn("screenshot '" + file + "': cannot be written (" + IMG_GetError() + ")");
  SDL_FreeSurface(s);
  return ok;
}

}  // namespace engine
