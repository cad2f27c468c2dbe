// Turns draw items into rasterised quads. Images are decoded once with SDL2_image into 32-bit
// ARGB surfaces shared by every renderer; text is set with SDL2_ttf and cached per string.
#include "engine/backends/sdl/sdl_renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/backends/sdl/triangle_raster.h"
#include "engine/services/file_lookup.h"
#include "engine/services/log.h"
#include "engine/services/texture_cache.h"

namespace engine {

namespace {

constexpr uint32_t kGlZero = 0, kGlOne = 1, kGlSrcColor = 0x300, kGlSrcAlpha = 0x302, kGlOneMinusSrcAlpha = 0x303,
                   kGlDstColor = 0x306;

// Text surfaces not drawn for this many frames are dropped: labels whose string changes every
// second (timers, counters) would otherwise pile up.
constexpr uint64_t kTextKeepFrames = 120;

// What a Texture's backendHandle points to. Pixels do not belong to any one renderer, so a
// texture drawn by the window and by a screenshot is decoded once.
struct SdlTextureSlot {
  SDL_Surface* pixels = nullptr;  // ARGB8888
  bool opaque = false;
  bool undecodable = false;  // warned once; never tried again
};

bool drawable(const SDL_Surface* s) {
  return s && (s->format->format == SDL_PIXELFORMAT_RGB888 || s->format->format == SDL_PIXELFORMAT_ARGB8888);
}

SDL_Surface* toArgb(SDL_Surface* s) {
  if (!s) return nullptr;
  if (s->format->format == SDL_PIXELFORMAT_ARGB8888) return s;
  SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(s);
  return c;
}

bool allOpaque(const SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x)
      if ((row[x] >> 24) != 255) return false;
  }
  return true;
}

SDL_Surface* makeChecker() {
  constexpr int kSize = 64, kCell = 8;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, kSize, kSize, 32, SDL_PIXELFORMAT_ARGB8888);
  if (!s) return nullptr;
  for (int y = 0; y < kSize; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < kSize; ++x) row[x] = ((x / kCell + y / kCell) % 2) ? 0xFFFFFFFFu : 0xFFFF00FFu;
  }
  return s;
}

RasterTexture rasterOf(const SDL_Surface* s, bool opaque) {
  return {static_cast<const uint32_t*>(s->pixels), s->w, s->h, s->pitch, opaque};
}

}  // namespace

BlendKind SdlRenderer::blendKindFor(uint32_t src, uint32_t dst) {
  // Pixels are kept with straight alpha, so the engine's "premultiplied" default pair and the
  // plain alpha pair both blend by the image's alpha.
  if (dst == kGlOneMinusSrcAlpha && (src == kGlOne || src == kGlSrcAlpha)) return BlendKind::Blend;
  if (dst == kGlOne) return BlendKind::Add;
  if ((src == kGlDstColor && dst == kGlZero) || (src == kGlZero && dst == kGlSrcColor)) return BlendKind::Mod;
  if (src == kGlOne && dst == kGlZero) return BlendKind::Copy;
  return BlendKind::Blend;
}

std::unique_ptr<SdlRenderer> SdlRenderer::forSurface(SDL_Surface* surface) {
  if (!surface) return nullptr;
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(surface, nullptr));
}

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window) {
  // The window's own framebuffer: SDL would otherwise load OpenGL just to show our pixels.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!window || !SDL_GetWindowSurface(window)) {
    warn(std::string("window: it has no surface to draw into (") + SDL_GetError() + "); nothing will be drawn");
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(nullptr, window));
}

SdlRenderer::SdlRenderer(SDL_Surface* surface, SDL_Window* window) : surface_(surface), window_(window) {
  if (TTF_Init() != 0)
    warn(std::string("SDL_ttf failed to start (") + TTF_GetError() + "); text is drawn as placeholders");
}

SdlRenderer::~SdlRenderer() {
  for (auto& [key, entry] : text_)
    if (entry.pixels) SDL_FreeSurface(entry.pixels);
  for (auto& [key, f] : fonts_)
    if (f) TTF_CloseFont(f);
  if (placeholder_) SDL_FreeSurface(placeholder_);
  if (solid_) SDL_FreeSurface(solid_);
  if (canvas_) SDL_FreeSurface(canvas_);
  TTF_Quit();
}

void SdlRenderer::releaseTexture(Texture& t) {
  auto* slot = static_cast<SdlTextureSlot*>(t.backendHandle);
  if (!slot) return;
  if (slot->pixels) SDL_FreeSurface(slot->pixels);
  delete slot;
  t.backendHandle = nullptr;
}

SDL_Surface* SdlRenderer::target() const {
  // A window's surface is made anew when the window is resized, so it is asked for each time.
  return window_ ? SDL_GetWindowSurface(window_) : surface_;
}

SDL_Surface* SdlRenderer::drawTarget() {
  SDL_Surface* t = target();
  if (!t || drawable(t)) return t;
  if (!canvas_ || canvas_->w != t->w || canvas_->h != t->h) {
    if (canvas_) SDL_FreeSurface(canvas_);
    canvas_ = SDL_CreateRGBSurfaceWithFormat(0, t->w, t->h, 32, SDL_PIXELFORMAT_RGB888);
  }
  return canvas_;
}

const SDL_Surface* SdlRenderer::textureFor(const Texture* t, bool& opaque) {
  opaque = true;
  if (!t) {
    if (!solid_)
      if ((solid_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888)))
        *static_cast<uint32_t*>(solid_->pixels) = 0xFFFFFFFFu;
    return solid_;
  }
  if (!placeholder_) placeholder_ = makeChecker();
  if (t->placeholder || t->path.empty()) return placeholder_;
  // The handle belongs to the backend; the draw list only hands out const textures.
  auto* tex = const_cast<Texture*>(t);
  auto* slot = static_cast<SdlTextureSlot*>(tex->backendHandle);
  if (!slot) {
    slot = new SdlTextureSlot;
    tex->backendHandle = slot;
    slot->pixels = toArgb(IMG_Load(t->path.c_str()));
    if (!slot->pixels) {
      warn("image '" + t->path + "': cannot be decoded (" + IMG_GetError() + "); drawn as a placeholder");
      slot->undecodable = true;
    } else {
      slot->opaque = allOpaque(slot->pixels);
    }
  }
  if (slot->undecodable) return placeholder_;
  opaque = slot->opaque;
  return slot->pixels;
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
    warn("font '" + name + "': " +
         (path.empty() ? std::string("not found in the assets") : "cannot be opened (" + std::string(TTF_GetError()) + ")") +
         "; its text is drawn as a placeholder");
  }
  fonts_[key] = f;
  return f;
}

const SDL_Surface* SdlRenderer::textFor(const DrawItem& item) {
  if (item.text.empty()) return nullptr;
  const int points = std::max(1, static_cast<int>(std::lround(item.fontSize)));
  TextKey key{item.font, points, item.text};
  auto it = text_.find(key);
  if (it == text_.end()) {
    TextEntry entry;
    if (TTF_Font* f = font(item.font, points))
      // White glyphs, so the item's colour tints them like any image.
      entry.pixels = toArgb(TTF_RenderUTF8_Blended_Wrapped(f, item.text.c_str(), SDL_Color{255, 255, 255, 255}, 0));
    it = text_.emplace(std::move(key), entry).first;
  }
  it->second.lastFrame = frame_;
  if (it->second.pixels) return it->second.pixels;
  if (!placeholder_) placeholder_ = makeChecker();
  return placeholder_;
}

void SdlRenderer::evictOldText() {
  for (auto it = text_.begin(); it != text_.end();) {
    if (frame_ - it->second.lastFrame > kTextKeepFrames) {
      if (it->second.pixels) SDL_FreeSurface(it->second.pixels);
      it = text_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Point SdlRenderer::outputSize() const {
  const SDL_Surface* t = target();
  return t ? SDL_Point{t->w, t->h} : SDL_Point{0, 0};
}

void SdlRenderer::draw(const DrawList& list, Size design, bool clear) {
  ++frame_;
  SDL_Surface* out = drawTarget();
  if (!out) return;
  const SDL_Rect vp = viewportIn(out);
  if (clear) SDL_FillRect(out, &vp, SDL_MapRGB(out->format, 0, 0, 0));
  if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
  // The viewport is a surface of its own to the rasteriser: the same pixels, a later start.
  const RasterTarget tg{reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + vp.y * out->pitch) + vp.x,
                        vp.w, vp.h, out->pitch};
  const float sx = design.width > 0 ? tg.width / design.width : 1.0f;
  const float sy = design.height > 0 ? tg.height / design.height : 1.0f;
  for (const DrawItem& item : list.items()) {
    if (item.color.a == 0) continue;
    if (item.kind == DrawItem::Kind::Mesh) {
      drawMesh(tg, list, item, sx, sy);
      continue;
    }
    RasterVertex v[4];
    float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
      // Design space has y up; pixels have y down.
      v[i] = {item.verts[i].x * sx, tg.height - item.verts[i].y * sy, item.uvs[i].x, item.uvs[i].y};
      x0 = std::min(x0, v[i].x); x1 = std::max(x1, v[i].x);
      y0 = std::min(y0, v[i].y); y1 = std::max(y1, v[i].y);
    }
    // Objects parked off screen, such as at (2000, 2000), cost nothing.
    if (!(x1 >= 0 && y1 >= 0 && x0 <= tg.width && y0 <= tg.height)) continue;
    bool opaque = false;
    const SDL_Surface* pixels = item.kind == DrawItem::Kind::Text ? textFor(item) : textureFor(item.texture, opaque);
    if (item.kind == DrawItem::Kind::Text) opaque = false;
    if (!pixels) continue;
    drawQuad(tg, v, rasterOf(pixels, opaque), item.color, blendKindFor(item.blend.src, item.blend.dst));
  }
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  evictOldText();
}

SDL_Rect SdlRenderer::viewportIn(const SDL_Surface* out) const {
  const SDL_Rect whole{0, 0, out->w, out->h};
  SDL_Rect r;
  if (viewport_.w <= 0 || viewport_.h <= 0 || !SDL_IntersectRect(&viewport_, &whole, &r)) return whole;
  return r;
}

void SdlRenderer::fillBars() {
  SDL_Surface* out = drawTarget();
  if (!out) return;
  const SDL_Rect vp = viewportIn(out);
  const SDL_Rect bars[4] = {{0, 0, vp.x, out->h},
                            {vp.x + vp.w, 0, out->w - vp.x - vp.w, out->h},
                            {vp.x, 0, vp.w, vp.y},
                            {vp.x, vp.y + vp.h, vp.w, out->h - vp.y - vp.h}};
  // The picture's pixels next to each bar: its first and last columns, or rows.
  const SDL_Rect edges[4] = {{vp.x, vp.y, 1, vp.h}, {vp.x + vp.w - 1, vp.y, 1, vp.h},
                             {vp.x, vp.y, vp.w, 1}, {vp.x, vp.y + vp.h - 1, vp.w, 1}};
  uint64_t sum[3] = {0, 0, 0}, n = 0;
  if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
  for (int b = 0; b < 4; ++b) {
    if (bars[b].w <= 0 || bars[b].h <= 0) continue;
    const SDL_Rect& e = edges[b];
    for (int y = e.y; y < e.y + e.h; ++y) {
      const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(out->pixels) + y * out->pitch);
      for (int x = e.x; x < e.x + e.w; ++x) {
        Uint8 r, g, bl;
        SDL_GetRGB(row[x], out->format, &r, &g, &bl);
        sum[0] += r, sum[1] += g, sum[2] += bl, ++n;
      }
    }
  }
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  if (n == 0) return;
  // Three quarters of the edge's brightness: the bars belong to the picture but do not pass for it.
  auto dim = [&](int c) { return static_cast<Uint8>(sum[c] / n * 3 / 4); };
  const Uint32 colour = SDL_MapRGB(out->format, dim(0), dim(1), dim(2));
  for (const SDL_Rect& b : bars)
    if (b.w > 0 && b.h > 0) SDL_FillRect(out, &b, colour);
}

void SdlRenderer::drawMesh(const RasterTarget& tg, const DrawList& list, const DrawItem& item, float sx, float sy) {
  bool opaque = false;
  const SDL_Surface* pixels = textureFor(item.texture, opaque);
  if (!pixels) return;
  const MeshVertex* mv = list.meshVertices(item);
  meshVerts_.resize(item.meshVertexCount);
  for (uint32_t i = 0; i < item.meshVertexCount; ++i)
    meshVerts_[i] = {mv[i].pos.x * sx, tg.height - mv[i].pos.y * sy, mv[i].uv.x, mv[i].uv.y};
  drawTriangles(tg, meshVerts_.data(), meshVerts_.size(), list.meshIndices(item), item.meshIndexCount,
                rasterOf(pixels, opaque), item.color, blendKindFor(item.blend.src, item.blend.dst));
}

void SdlRenderer::present() {
  if (!window_) return;
  SDL_Surface* t = target();
  if (t && canvas_ && !drawable(t)) SDL_BlitSurface(canvas_, nullptr, t, nullptr);
  SDL_UpdateWindowSurface(window_);
}

SDL_Surface* SdlRenderer::readPixels() const {
  SDL_Surface* t = target();
  if (t && !drawable(t) && canvas_) t = canvas_;
  if (!t) return nullptr;
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(t, SDL_PIXELFORMAT_RGBA32, 0);
  if (!rgba) return nullptr;
  // The target's alpha byte is not a picture's alpha: a screenshot is opaque.
  for (int y = 0; y < rgba->h; ++y) {
    auto* row = static_cast<uint8_t*>(rgba->pixels) + y * rgba->pitch;
    for (int x = 0; x < rgba->w; ++x) row[x * 4 + 3] = 255;
  }
  return rgba;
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
