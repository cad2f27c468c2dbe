// Turns draw items into rasterised quads. Images are decoded once with SDL2_image into 32-bit
// ARGB surfaces shared by every renderer; text is set with SDL2_ttf and cached per string.
#include "engine/backends/sdl/sdl_renderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <vector>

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
  uint64_t pixelsId = 0;
  bool opaque = false;
  bool undecodable = false;  // warned once; never tried again
};

// Names every set of decoded pixels, across renderers, for telling frames apart.
uint64_t newPixelsId() {
  static std::atomic<uint64_t> next{1};
  return next.fetch_add(1);
}

// A frame smaller than this is drawn on one thread: waking the pool costs more than it saves.
constexpr int64_t kPixelsWorthBands = 64 * 1024;
// Bands per thread: a few more bands than threads even out busy and empty parts of the screen.
constexpr int kBandsPerThread = 3;
constexpr int kMaxThreads = 8;
// A band's share of the target that stays in a core's cache while the band is drawn.
constexpr int kBandBytes = 128 * 1024;

// GL renderers that are the CPU drawing: "auto" does not count them as a GPU.
bool softwareGl(const std::string& name) {
  for (const char* s : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
    if (name.find(s) != std::string::npos) return true;
  return false;
}

std::string glRendererName() {
  using GetString = const unsigned char* (*)(unsigned);
  auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* name = get ? get(0x1F01 /* GL_RENDERER */) : nullptr;
  return name ? reinterpret_cast<const char*>(name) : "";
}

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

// Divides premultiplied colours back out, in place: the rasteriser and the GPU path blend every
// texture by straight alpha (see blendKindFor), so a premultiplied page is made straight once,
// when it is decoded, rather than taught to every blend of both paths. A colour can only have
// been at most its alpha, so the quotient is clamped; what is lost is the rounding of the low
// bits at small alphas, which the blend multiplies away again. A fully transparent texel keeps
// no colour.
void unpremultiply(SDL_Surface* s) {
  for (int y = 0; y < s->h; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
    for (int x = 0; x < s->w; ++x) {
      const uint32_t p = row[x], a = p >> 24;
      if (a == 255) continue;
      if (a == 0) {
        row[x] = 0;
        continue;
      }
      auto straight = [a](uint32_t c) { return std::min(255u, (c * 255 + a / 2) / a); };
      row[x] = (a << 24) | (straight((p >> 16) & 0xffu) << 16) | (straight((p >> 8) & 0xffu) << 8) | straight(p & 0xffu);
    }
  }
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

std::unique_ptr<SdlRenderer> SdlRenderer::forWindow(SDL_Window* window, RendererKind kind) {
  if (!window) return nullptr;
  if (kind != RendererKind::Software) {
    SDL_Renderer* gpu = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED);
    SDL_RendererInfo info{};
    if (gpu && SDL_GetRendererInfo(gpu, &info) == 0 && (info.flags & SDL_RENDERER_ACCELERATED) &&
        std::string(info.name) != "software") {
      const std::string gl = std::string(info.name).find("opengl") != std::string::npos ? glRendererName() : "";
      if (kind == RendererKind::Gpu || !softwareGl(gl)) {
        std::unique_ptr<SdlRenderer> r(new SdlRenderer(nullptr, window));
        r->gpu_ = gpu;
        r->describe_ = std::string(info.name) + (gl.empty() ? "" : " (" + gl + ")");
        return r;
      }
      // "auto" on a machine whose GL is the CPU: our own rasteriser is the faster of the two.
    } else if (kind == RendererKind::Gpu) {
      warn(std::string("window: no accelerated renderer (") + (gpu ? "only SDL's software one" : SDL_GetError()) +
           "); drawing in software instead");
    }
    if (gpu) SDL_DestroyRenderer(gpu);
  }
  // The window's own framebuffer: SDL would otherwise load OpenGL just to show our pixels.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (!SDL_GetWindowSurface(window)) {
    warn(std::string("window: it has no surface to draw into (") + SDL_GetError() + "); nothing will be drawn");
    return nullptr;
  }
  return std::unique_ptr<SdlRenderer>(new SdlRenderer(nullptr, window));
}

bool SdlRenderer::parseKind(const std::string& name, RendererKind& kind) {
  if (name == "software") kind = RendererKind::Software;
  else if (name == "gpu") kind = RendererKind::Gpu;
  else if (name == "auto") kind = RendererKind::Auto;
  else return false;
  return true;
}

SdlRenderer::SdlRenderer(SDL_Surface* surface, SDL_Window* window) : surface_(surface), window_(window) {
  setThreads(BandPool::machineThreads(kMaxThreads));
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
  for (auto& [id, t] : gpuTextures_)
    if (t.texture) SDL_DestroyTexture(t.texture);
  if (gpu_) SDL_DestroyRenderer(gpu_);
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

const SDL_Surface* SdlRenderer::placeholder(uint64_t& pixelsId) {
  if (!placeholder_) {
    placeholder_ = makeChecker();
    placeholderId_ = newPixelsId();
  }
  pixelsId = placeholderId_;
  return placeholder_;
}

const SDL_Surface* SdlRenderer::textureFor(const Texture* t, bool& opaque, uint64_t& pixelsId) {
  opaque = true;
  if (!t) {
    if (!solid_)
      if ((solid_ = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_ARGB8888))) {
        *static_cast<uint32_t*>(solid_->pixels) = 0xFFFFFFFFu;
        solidId_ = newPixelsId();
      }
    pixelsId = solidId_;
    return solid_;
  }
  if (t->placeholder || t->path.empty()) return placeholder(pixelsId);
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
      // The slot's pixels are the ones both paths draw (the GPU uploads them as they are), so
      // this one pass serves the rasteriser and SDL_RenderGeometry alike.
      if (t->premultiplied) unpremultiply(slot->pixels);
      slot->opaque = allOpaque(slot->pixels);
      slot->pixelsId = newPixelsId();
    }
  }
  if (slot->undecodable) return placeholder(pixelsId);
  opaque = slot->opaque;
  pixelsId = slot->pixelsId;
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

const SDL_Surface* SdlRenderer::textFor(const DrawList& list, const DrawItem& item, uint64_t& pixelsId) {
  const DrawText* text = list.textOf(item);
  if (!text || text->text.empty()) return nullptr;
  const int points = std::max(1, static_cast<int>(std::lround(text->fontSize)));
  TextKey key{text->font, points, text->text};
  auto it = text_.find(key);
  if (it == text_.end()) {
    TextEntry entry;
    if (TTF_Font* f = font(text->font, points))
      // White glyphs, so the item's colour tints them like any image.
      entry.pixels = toArgb(TTF_RenderUTF8_Blended_Wrapped(f, text->text.c_str(), SDL_Color{255, 255, 255, 255}, 0));
    entry.pixelsId = newPixelsId();
    it = text_.emplace(std::move(key), entry).first;
  }
  it->second.lastFrame = frame_;
  pixelsId = it->second.pixelsId;
  if (it->second.pixels) return it->second.pixels;
  return placeholder(pixelsId);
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
  if (gpu_) {
    SDL_Point p{0, 0};
    SDL_GetRendererOutputSize(gpu_, &p.x, &p.y);
    return p;
  }
  const SDL_Surface* t = target();
  return t ? SDL_Point{t->w, t->h} : SDL_Point{0, 0};
}

bool SdlRenderer::Prepared::operator==(const Prepared& o) const {
  return std::memcmp(v, o.v, sizeof v) == 0 && texture.pixels == o.texture.pixels && texture.width == o.texture.width &&
         texture.height == o.texture.height && texture.pitch == o.texture.pitch && texture.opaque == o.texture.opaque &&
         pixelsId == o.pixelsId && color == o.color && blend == o.blend;
}

// A mesh goes to the rasteriser and the GPU as one item a triangle: a quad whose last corner
// repeats the third, which both draw exactly as the triangle, so quads stay the only primitive.
void SdlRenderer::prepareMesh(const DrawList& list, const DrawItem& item, float sx, float sy, SDL_Rect area,
                              std::vector<Prepared>& into) {
  bool opaque = false;
  Prepared p;
  const SDL_Surface* pixels = textureFor(item.texture, opaque, p.pixelsId);
  if (!pixels) return;
  p.texture = rasterOf(pixels, opaque);
  p.color = item.color;
  p.blend = blendKindFor(item.blend.src, item.blend.dst);
  const MeshVertex* mv = list.meshVertices(item);
  const uint16_t* index = list.meshIndices(item);
  for (uint32_t t = 0; t + 2 < item.meshIndexCount; t += 3) {
    float y0 = INFINITY, y1 = -INFINITY;
    bool valid = true;
    for (int k = 0; k < 3; ++k) {
      const uint16_t i = index[t + k];
      if (i >= item.meshVertexCount) valid = false;
      if (!valid) break;
      p.v[k] = {mv[i].pos.x * sx, area.h - mv[i].pos.y * sy, mv[i].uv.x, mv[i].uv.y};
      y0 = std::min(y0, p.v[k].y);
      y1 = std::max(y1, p.v[k].y);
    }
    if (!valid) continue;
    p.v[3] = p.v[2];
    p.top = std::clamp(static_cast<int>(std::floor(y0)) - 1, 0, area.h);
    p.bottom = std::clamp(static_cast<int>(std::ceil(y1)) + 1, 0, area.h);
    if (p.bottom > p.top) into.push_back(p);
  }
}

void SdlRenderer::prepare(const DrawList& list, Size design, SDL_Rect area, std::vector<Prepared>& into) {
  // Vertices are in the area's own pixels: the rasteriser and the GPU both draw into the area
  // as into a target of its size.
  const float sx = design.width > 0 ? area.w / design.width : 1.0f;
  const float sy = design.height > 0 ? area.h / design.height : 1.0f;
  for (const DrawItem& item : list.items()) {
    if (item.color.a == 0) continue;
    if (item.kind == DrawItem::Kind::Mesh) {
      prepareMesh(list, item, sx, sy, area, into);
      continue;
    }
    Prepared p;
    float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
    for (int i = 0; i < 4; ++i) {
      // Design space has y up; pixels have y down.
      p.v[i] = {item.verts[i].x * sx, area.h - item.verts[i].y * sy, item.uvs[i].x, item.uvs[i].y};
      x0 = std::min(x0, p.v[i].x); x1 = std::max(x1, p.v[i].x);
      y0 = std::min(y0, p.v[i].y); y1 = std::max(y1, p.v[i].y);
    }
    // Objects parked off screen, such as at (2000, 2000), cost nothing.
    if (!(x1 >= 0 && y1 >= 0 && x0 <= area.w && y0 <= area.h)) continue;
    bool opaque = false;
    const SDL_Surface* pixels = nullptr;
    if (item.kind == DrawItem::Kind::Text) {
      pixels = textFor(list, item, p.pixelsId);
    } else {
      pixels = textureFor(item.texture, opaque, p.pixelsId);
    }
    if (!pixels) continue;
    p.texture = rasterOf(pixels, opaque);
    p.color = item.color;
    p.blend = blendKindFor(item.blend.src, item.blend.dst);
    // A row more each way than the rasteriser's own rule, which rounds pixel centres.
    p.top = std::clamp(static_cast<int>(std::floor(y0)) - 1, 0, area.h);
    p.bottom = std::clamp(static_cast<int>(std::ceil(y1)) + 1, 0, area.h);
    into.push_back(p);
  }
}

namespace {

// Whether `p` alone sets every pixel of rows [first, end) of a target `width` wide, whatever was
// there: an opaque, upright copy that covers them all. Then clearing those rows first is wasted.
bool coversRows(const SdlRenderer::Prepared& p, int width, int first, int end) {
  const bool opaqueCopy = p.blend == BlendKind::Copy ||
                          (p.blend == BlendKind::Blend && p.texture.opaque && p.color.a == 255);
  if (!opaqueCopy) return false;
  float x0 = INFINITY, x1 = -INFINITY, y0 = INFINITY, y1 = -INFINITY;
  for (const RasterVertex& v : p.v) {
    x0 = std::min(x0, v.x); x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y); y1 = std::max(y1, v.y);
  }
  // Upright: every corner on the box's edges.
  for (const RasterVertex& v : p.v)
    if ((v.x != x0 && v.x != x1) || (v.y != y0 && v.y != y1)) return false;
  // The rasteriser draws the pixels whose centres lie inside.
  return std::ceil(x0 - 0.5f) <= 0 && std::ceil(x1 - 0.5f) >= width && std::ceil(y0 - 0.5f) <= first &&
         std::ceil(y1 - 0.5f) >= end;
}

}  // namespace

void SdlRenderer::rasterise(SDL_Surface* out, SDL_Rect area, const std::vector<Prepared>& items, Rows rows, bool clear) {
  rows.first = std::max(rows.first, 0);
  rows.end = std::min(rows.end, area.h);
  if (rows.empty()) return;
  presentPending_ = true;
  const bool known = clearedTarget_ == out && clearedW_ == out->w && clearedH_ == out->h;
  // Drawing leaves the target's alpha bytes as the clear set them, so once the target has
  // been cleared, an opaque picture over all of it may stand in for the clear.
  if (clear && !(known && !items.empty() && coversRows(items.front(), area.w, rows.first, rows.end))) {
    SDL_Rect r{area.x, area.y + rows.first, area.w, rows.end - rows.first};
    // The first time, the bars outside the area too.
    if (!known) r = {0, 0, out->w, out->h};
    SDL_FillRect(out, &r, SDL_MapRGB(out->format, 0, 0, 0));
    if (!known && r.w == out->w && r.h == out->h) {
      clearedTarget_ = out;
      clearedW_ = out->w;
      clearedH_ = out->h;
    }
  }
  if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
  // The area as a target of its own: its first pixel, its size, the surface's row pitch.
  auto* first = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out->pixels) + area.y * out->pitch) + area.x;
  const RasterTarget target{first, area.w, area.h, out->pitch};
  auto drawBand = [&](int from, int to) {
    RasterTarget tg = target;
    tg.firstRow = from;
    tg.endRow = to;
    for (const Prepared& p : items)
      if (p.bottom > from && p.top < to) drawQuad(tg, p.v, p.texture, p.color, p.blend);
  };
  const int height = rows.end - rows.first;
  const int threads = this->threads();
  // Even on one thread the frame is drawn a band at a time: a band of the target stays in the
  // cache while every item is drawn over it, instead of each item walking the whole target.
  const int cacheRows = std::max(8, kBandBytes / std::max(1, area.w * 4));
  int bands = (height + cacheRows - 1) / cacheRows;
  if (threads > 1 && int64_t(height) * area.w >= kPixelsWorthBands) bands = std::max(bands, threads * kBandsPerThread);
  bands = std::clamp(bands, 1, height);
  auto band = [&](int b) {
    drawBand(rows.first + int(int64_t(height) * b / bands), rows.first + int(int64_t(height) * (b + 1) / bands));
  };
  if (threads <= 1 || int64_t(height) * area.w < kPixelsWorthBands)
    for (int b = 0; b < bands; ++b) band(b);
  else
    pool_->run(bands, band);
  if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
}

SDL_Rect SdlRenderer::areaIn(int w, int h) const {
  if (!viewport_) return {0, 0, w, h};
  SDL_Rect r = *viewport_;
  r.x = std::clamp(r.x, 0, w);
  r.y = std::clamp(r.y, 0, h);
  r.w = std::clamp(r.w, 0, w - r.x);
  r.h = std::clamp(r.h, 0, h - r.y);
  return r;
}

void SdlRenderer::setViewport(std::optional<SDL_Rect> area) {
  if (area && (area->w <= 0 || area->h <= 0)) area.reset();
  const bool same = area.has_value() == viewport_.has_value() &&
                    (!area || (area->x == viewport_->x && area->y == viewport_->y && area->w == viewport_->w &&
                               area->h == viewport_->h));
  if (same) return;
  viewport_ = area;
  // The bars change with the area: clear everything once more.
  clearedTarget_ = nullptr;
  redrawAll();
}

void SdlRenderer::fillBars() {
  const SDL_Point size = outputSize();
  const SDL_Rect vp = areaIn(size.x, size.y);
  if (vp.w <= 0 || vp.h <= 0) return;
  const SDL_Rect bars[4] = {{0, 0, vp.x, size.y},
                            {vp.x + vp.w, 0, size.x - vp.x - vp.w, size.y},
                            {vp.x, 0, vp.w, vp.y},
                            {vp.x, vp.y + vp.h, vp.w, size.y - vp.y - vp.h}};
  // The picture's pixels next to each bar: its first and last columns, or rows.
  const SDL_Rect edges[4] = {{vp.x, vp.y, 1, vp.h}, {vp.x + vp.w - 1, vp.y, 1, vp.h},
                             {vp.x, vp.y, vp.w, 1}, {vp.x, vp.y + vp.h - 1, vp.w, 1}};
  uint64_t sum[3] = {0, 0, 0}, n = 0;
  auto add = [&](Uint8 r, Uint8 g, Uint8 b) { sum[0] += r, sum[1] += g, sum[2] += b, ++n; };
  SDL_Surface* out = nullptr;
  // Waiting for the GPU every frame would cost more than the bars are worth: their colour
  // follows the screen half a second late at most, and at once when the window or the area
  // changes.
  const bool readGpu = gpu_ && (gpuBarFramesLeft_ <= 0 || gpuBarSize_.x != size.x || gpuBarSize_.y != size.y ||
                                !SDL_RectEquals(&gpuBarArea_, &vp));
  if (gpu_ && !readGpu) {
    --gpuBarFramesLeft_;
  } else if (gpu_) {
    // The GPU's back buffer is read along the edges only: a line of pixels each, read after the
    // frame and before it is shown, so the bars take this frame's colours as the software ones do.
    std::vector<uint32_t> line;
    SDL_RenderSetViewport(gpu_, nullptr);
    for (int b = 0; b < 4; ++b) {
      if (bars[b].w <= 0 || bars[b].h <= 0) continue;
      const SDL_Rect& e = edges[b];
      line.resize(size_t(e.w) * e.h);
      if (SDL_RenderReadPixels(gpu_, &e, SDL_PIXELFORMAT_RGBA32, line.data(), e.w * 4) != 0) continue;
      for (uint32_t p : line) {
        const auto* c = reinterpret_cast<const uint8_t*>(&p);
        add(c[0], c[1], c[2]);
      }
    }
  } else {
    out = drawTarget();
    if (!out) return;
    if (SDL_MUSTLOCK(out)) SDL_LockSurface(out);
    for (int b = 0; b < 4; ++b) {
      if (bars[b].w <= 0 || bars[b].h <= 0) continue;
      const SDL_Rect& e = edges[b];
      for (int y = e.y; y < e.y + e.h; ++y) {
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(out->pixels) + y * out->pitch);
        for (int x = e.x; x < e.x + e.w; ++x) {
          Uint8 r, g, bl;
          SDL_GetRGB(row[x], out->format, &r, &g, &bl);
          add(r, g, bl);
        }
      }
    }
    if (SDL_MUSTLOCK(out)) SDL_UnlockSurface(out);
  }
  if (readGpu && n > 0) {
    // Three quarters of the edge's brightness: the bars belong to the picture but do not pass for it.
    gpuBarColour_ = {static_cast<Uint8>(sum[0] / n * 3 / 4), static_cast<Uint8>(sum[1] / n * 3 / 4),
                     static_cast<Uint8>(sum[2] / n * 3 / 4), 255};
    gpuBarFramesLeft_ = kBarReadInterval - 1;
    gpuBarSize_ = size;
    gpuBarArea_ = vp;
  }
  if (gpu_) {
    SDL_RenderSetViewport(gpu_, nullptr);
    SDL_SetRenderDrawBlendMode(gpu_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(gpu_, gpuBarColour_.r, gpuBarColour_.g, gpuBarColour_.b, 255);
    for (const SDL_Rect& b : bars)
      if (b.w > 0 && b.h > 0) SDL_RenderFillRect(gpu_, &b);
  } else {
    if (n == 0) return;
    auto dim = [&](int c) { return static_cast<Uint8>(sum[c] / n * 3 / 4); };
    const Uint32 colour = SDL_MapRGB(out->format, dim(0), dim(1), dim(2));
    for (const SDL_Rect& b : bars)
      if (b.w > 0 && b.h > 0) SDL_FillRect(out, &b, colour);
  }
  presentPending_ = true;
}

void SdlRenderer::setThreads(int threads) {
  threads = std::clamp(threads, 1, kMaxThreads);
  if (threads == this->threads()) return;
  pool_ = threads > 1 ? std::make_unique<BandPool>(threads) : nullptr;
}

void SdlRenderer::draw(const DrawList& list, Size design, bool clear) {
  ++frame_;
  // These pixels are not any frame drawFrame knows of.
  previousValid_ = false;
  const SDL_Point size = outputSize();
  const SDL_Rect area = areaIn(size.x, size.y);
  SDL_Surface* out = gpu_ ? nullptr : drawTarget();
  if (!gpu_ && !out) return;
  current_.clear();
  prepare(list, design, area, current_);
  if (gpu_)
    drawWithGpu(current_, area, clear);
  else
    rasterise(out, area, current_, {0, area.h}, clear);
  evictOldText();
}

SdlRenderer::Rows SdlRenderer::drawFrame(std::initializer_list<const DrawList*> layers, Size design) {
  ++frame_;
  const SDL_Point size = outputSize();
  const SDL_Rect area = areaIn(size.x, size.y);
  SDL_Surface* out = gpu_ ? nullptr : drawTarget();
  if (!gpu_ && !out) return {};
  const void* targetId = gpu_ ? static_cast<const void*>(gpu_) : out;
  current_.clear();
  for (const DrawList* list : layers)
    if (list) prepare(*list, design, area, current_);
  Rows rows{0, area.h};
  if (previousValid_ && previousTarget_ == targetId && previousW_ == size.x && previousH_ == size.y) {
    // Only the items that differ change pixels, and only on their rows: compare from both ends,
    // so an item added or removed in the middle does not count as all the rest changing.
    const size_t n = current_.size(), m = previous_.size();
    size_t head = 0, tail = 0;
    while (head < n && head < m && current_[head] == previous_[head]) ++head;
    while (tail < n - head && tail < m - head && current_[n - 1 - tail] == previous_[m - 1 - tail]) ++tail;
    rows = {area.h, 0};
    auto touch = [&rows](const Prepared& p) {
      rows.first = std::min(rows.first, p.top);
      rows.end = std::max(rows.end, p.bottom);
    };
    for (size_t i = head; i < n - tail; ++i) touch(current_[i]);
    for (size_t i = head; i < m - tail; ++i) touch(previous_[i]);
  }
  if (!rows.empty()) {
    if (gpu_) {
      // The GPU draws the whole frame: it costs it little, and its buffers hold no old frame.
      rows = {0, area.h};
      drawWithGpu(current_, area, true);
    } else {
      rasterise(out, area, current_, rows, true);
    }
  }
  previousValid_ = true;
  previousTarget_ = targetId;
  previousW_ = size.x;
  previousH_ = size.y;
  current_.swap(previous_);
  evictOldText();
  return rows.empty() ? Rows{} : rows;
}

void SdlRenderer::present() {
  if (!window_ || !presentPending_) return;
  presentPending_ = false;
  if (gpu_) {
    SDL_RenderPresent(gpu_);
    return;
  }
  SDL_Surface* t = target();
  if (t && canvas_ && !drawable(t)) SDL_BlitSurface(canvas_, nullptr, t, nullptr);
  SDL_UpdateWindowSurface(window_);
}

// --- the GPU path --------------------------------------------------------------------------

namespace {

SDL_BlendMode sdlBlendFor(BlendKind k) {
  switch (k) {
    case BlendKind::Blend: return SDL_BLENDMODE_BLEND;
    case BlendKind::Add: return SDL_BLENDMODE_ADD;
    case BlendKind::Mod: return SDL_BLENDMODE_MOD;
    case BlendKind::Copy: return SDL_BLENDMODE_NONE;
  }
  return SDL_BLENDMODE_BLEND;
}

}  // namespace

SDL_Texture* SdlRenderer::gpuTexture(const Prepared& p) {
  auto it = gpuTextures_.find(p.pixelsId);
  if (it == gpuTextures_.end()) {
    SDL_Texture* t = SDL_CreateTexture(gpu_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, p.texture.width,
                                       p.texture.height);
    if (t) {
      SDL_UpdateTexture(t, nullptr, p.texture.pixels, p.texture.pitch);
      // The software renderer takes the nearest texel too.
      SDL_SetTextureScaleMode(t, SDL_ScaleModeNearest);
    } else {
      warn(std::string("GPU renderer: a ") + std::to_string(p.texture.width) + " x " + std::to_string(p.texture.height) +
           " texture cannot be made (" + SDL_GetError() + "); it is not drawn");
    }
    it = gpuTextures_.emplace(p.pixelsId, GpuTexture{t, frame_}).first;
  }
  it->second.lastFrame = frame_;
  return it->second.texture;
}

void SdlRenderer::drawWithGpu(const std::vector<Prepared>& items, SDL_Rect area, bool clear) {
  presentPending_ = true;
  SDL_RenderSetViewport(gpu_, nullptr);
  if (clear) {
    SDL_SetRenderDrawBlendMode(gpu_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(gpu_, 0, 0, 0, 255);
    SDL_RenderClear(gpu_);
  }
  SDL_RenderSetViewport(gpu_, &area);
  // Items in their global order, runs of one texture and blend mode in one call.
  SDL_Texture* texture = nullptr;
  SDL_BlendMode mode = SDL_BLENDMODE_BLEND;
  gpuVertices_.clear();
  gpuIndices_.clear();
  auto flush = [&] {
    if (texture && !gpuIndices_.empty()) {
      SDL_SetTextureBlendMode(texture, mode);
      SDL_RenderGeometry(gpu_, texture, gpuVertices_.data(), int(gpuVertices_.size()), gpuIndices_.data(),
                         int(gpuIndices_.size()));
    }
    gpuVertices_.clear();
    gpuIndices_.clear();
  };
  for (const Prepared& p : items) {
    SDL_Texture* t = gpuTexture(p);
    if (!t) continue;
    const SDL_BlendMode m = sdlBlendFor(p.blend);
    if (t != texture || m != mode) {
      flush();
      texture = t;
      mode = m;
    }
    // Mesh items: their own triangles (positions, colours, uvs) go into these same vertex and
    // index lists here, drawn by the same SDL_RenderGeometry call as the quads around them.
    const int base = static_cast<int>(gpuVertices_.size());
    for (const RasterVertex& v : p.v)
      gpuVertices_.push_back({{v.x, v.y}, {p.color.r, p.color.g, p.color.b, p.color.a}, {v.u, v.v}});
    for (int i : {0, 1, 2, 0, 2, 3}) gpuIndices_.push_back(base + i);
  }
  flush();
  SDL_RenderSetViewport(gpu_, nullptr);
  // Textures not drawn for a while are dropped, as text surfaces are.
  for (auto it = gpuTextures_.begin(); it != gpuTextures_.end();) {
    if (frame_ - it->second.lastFrame > kTextKeepFrames) {
      if (it->second.texture) SDL_DestroyTexture(it->second.texture);
      it = gpuTextures_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Surface* SdlRenderer::readPixels() const {
  if (gpu_) {
    const SDL_Point size = outputSize();
    SDL_Surface* rgba = SDL_CreateRGBSurfaceWithFormat(0, size.x, size.y, 32, SDL_PIXELFORMAT_RGBA32);
    if (!rgba) return nullptr;
    if (SDL_RenderReadPixels(gpu_, nullptr, SDL_PIXELFORMAT_RGBA32, rgba->pixels, rgba->pitch) != 0) {
      SDL_FreeSurface(rgba);
      return nullptr;
    }
    return rgba;
  }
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
