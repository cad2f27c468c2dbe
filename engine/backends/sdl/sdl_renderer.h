// Draws the director's draw list into pixels: a surface for headless screenshots and tests, or
// a window's own surface. Both go through the same rasteriser (quad_raster.h), so a headless
// screenshot has exactly the pixels the window shows.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "engine/backends/sdl/quad_raster.h"
#include "engine/core/draw_list.h"
#include "engine/core/geometry.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FileLookup;
struct Texture;

class SdlRenderer {
 public:
  // Draws into `surface`, which the caller keeps alive for the renderer's lifetime. Surfaces in
  // SDL_PIXELFORMAT_RGB888 or ARGB8888 are drawn into directly; any other is drawn through a
  // canvas of its size and converted.
  static std::unique_ptr<SdlRenderer> forSurface(SDL_Surface* surface);
  // Draws into the window's own surface; the window outlives the renderer.
  static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window);
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Fonts named in text items are found here (else the name is opened as a path).
  void setFileLookup(const FileLookup* files) { files_ = files; }
  // Draws every item, the design size stretched over the viewport, each axis on its own; first
  // clears the viewport to black unless asked not to (an overlay drawn over the game). An image item
  // without a texture is a plain fill in its colour.
  void draw(const DrawList& list, Size designSize, bool clear = true);
  // Draws into this rectangle of the target from now on (target pixels, origin top-left);
  // an empty rectangle is the whole target. The rest of the target is the bars.
  void setViewport(SDL_Rect r) { viewport_ = r; }
  // Fills the bars with the average colour of the picture's pixels along the edges that touch
  // them, a little darker, so a wide window shows the screen's own colours around the game.
  void fillBars();
  // Shows what draw() produced (window targets; a surface already holds it).
  void present();
  // The target's size in pixels.
  SDL_Point outputSize() const;
  // The target's pixels as a 32-bit RGBA surface (the caller frees it); null on failure.
  SDL_Surface* readPixels() const;
  // Writes the current pixels as a PNG; false (with a warning) when it cannot.
  bool savePng(const std::string& file) const;
  size_t cachedTextCount() const { return text_.size(); }

  // Installed with TextureCache::setReleaseHook: frees the pixels attached to `t`.
  static void releaseTexture(Texture& t);
  // How a GL factor pair blends; pairs the rasteriser has no exact rule for take the nearest.
  static BlendKind blendKindFor(uint32_t glSrc, uint32_t glDst);

 private:
  void drawMesh(const RasterTarget& tg, const DrawList& list, const DrawItem& item, float sx, float sy);
  SdlRenderer(SDL_Surface* surface, SDL_Window* window);
  struct TextKey {
    std::string font;
    int points;
    std::string text;
    bool operator<(const TextKey& o) const {
      return std::tie(font, points, text) < std::tie(o.font, o.points, o.text);
    }
  };
  struct TextEntry {
    SDL_Surface* pixels = nullptr;  // null when the font could not be opened or the text is empty
    uint64_t lastFrame = 0;
  };

  SDL_Surface* target() const;
  SDL_Rect viewportIn(const SDL_Surface* out) const;
  SDL_Surface* drawTarget();
  const SDL_Surface* textureFor(const Texture* t, bool& opaque);
  const SDL_Surface* textFor(const DrawItem& item);
  TTF_Font* font(const std::string& name, int points);
  void evictOldText();

  SDL_Surface* surface_ = nullptr;  // the caller's, when drawing into a surface
  SDL_Window* window_ = nullptr;
  SDL_Surface* canvas_ = nullptr;   // ours, when the target's format is not one we draw
  std::vector<RasterVertex> meshVerts_;  // a mesh's vertices in target pixels, reused per item
  const FileLookup* files_ = nullptr;
  SDL_Surface* placeholder_ = nullptr;
  SDL_Surface* solid_ = nullptr;
  std::map<TextKey, TextEntry> text_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::vector<std::string> warnedFonts_;
  uint64_t frame_ = 0;
  SDL_Rect viewport_{0, 0, 0, 0};
};

}  // namespace engine
