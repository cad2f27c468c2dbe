// Draws the director's draw list with SDL's software renderer, into a window or into a surface.
// Both targets share this code, so a headless screenshot has the pixels the window shows.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/core/geometry.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FileLookup;
struct Texture;

class SdlRenderer {
 public:
  // Draws into `surface`, which the caller keeps alive for the renderer's lifetime.
  static std::unique_ptr<SdlRenderer> forSurface(SDL_Surface* surface);
  // Draws into the window's own surface; the window outlives the renderer.
  static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Fonts named in text items are found here first (else the name is opened as a path).
  void setFileLookup(const FileLookup* files) { files_ = files; }
  // Draws every item, the design size stretched over the whole target; first clears to black
  // unless asked not to (an overlay drawn over the game). An image item without a texture is a
  // plain fill in its colour.
  void draw(const DrawList& list, Size designSize, bool clear = true);
  // Shows what draw() produced (window targets only; a surface already holds it).
  void present();
  // The target's size in pixels.
  SDL_Point outputSize() const;
  // The target's pixels as a 32-bit RGBA surface (the caller frees it); null on failure.
  SDL_Surface* readPixels() const;
  // Writes the current pixels as a PNG; false (with a warning) when it cannot.
  bool savePng(const std::string& file) const;

  SDL_Renderer* sdl() const { return renderer_; }
  size_t cachedTextCount() const { return text_.size(); }

  // Installed with TextureCache::setReleaseHook: frees what any renderer attached to `t`.
  static void releaseTexture(Texture& t);

  // The SDL blend mode used for a GL factor pair. Exposed for tests.
  static SDL_BlendMode blendModeFor(uint32_t glSrc, uint32_t glDst);
  // The nearest of SDL's own modes, for renderers that take no composed one.
  static SDL_BlendMode nearestModeFor(uint32_t glSrc, uint32_t glDst);

 private:
  explicit SdlRenderer(SDL_Renderer* r);
  struct TextKey {
    std::string font;
    int points;
    std::string text;
    bool operator<(const TextKey& o) const {
      return std::tie(font, points, text) < std::tie(o.font, o.points, o.text);
    }
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;  // null when the font could not be opened
    uint64_t lastFrame = 0;
  };

  SDL_Texture* textureFor(const Texture* t);
  SDL_Texture* textTextureFor(const DrawItem& item);
  SDL_Texture* placeholder();
  SDL_Texture* solid();
  TTF_Font* font(const std::string& name, int points);
  void flush();
  void applyBlend(SDL_Texture* tex, const BlendFunc& blend);
  static bool isAxisAligned(const DrawItem& item);
  void drawRect(SDL_Texture* tex, const DrawItem& item, const SDL_FPoint* p, SDL_FRect bounds);
  void evictOldText();
  friend struct SdlTextureSlot;
  void forget(struct SdlTextureSlot* slot);

  SDL_Renderer* renderer_ = nullptr;
  const FileLookup* files_ = nullptr;
  SDL_Texture* placeholder_ = nullptr;
  SDL_Texture* solid_ = nullptr;
  std::vector<struct SdlTextureSlot*> slots_;  // textures this renderer attached pixels to
  std::map<TextKey, TextEntry> text_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::vector<std::string> warnedFonts_;
  uint64_t frame_ = 0;

  // The batch being built: consecutive items with one texture and one blend mode.
  SDL_Texture* batchTexture_ = nullptr;
  BlendFunc batchBlend_;
  std::vector<SDL_Vertex> verts_;
  std::vector<int> indices_;
};

}  // namespace engine
