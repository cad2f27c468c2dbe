// Draws the director's draw list into pixels: a surface for headless screenshots and tests, or
// a window's own surface. Both go through the same rasteriser (quad_raster.h), so a headless
// screenshot has exactly the pixels the window shows.
#pragma once
#include <SDL.h>

#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "engine/backends/sdl/band_pool.h"
#include "engine/backends/sdl/quad_raster.h"
#include "engine/core/draw_list.h"
#include "engine/core/geometry.h"

typedef struct _TTF_Font TTF_Font;

namespace engine {

class FileLookup;
struct Texture;

// How a window draws: our own rasteriser into the window's surface, SDL's accelerated renderer,
// or the accelerated one where the machine has a real GPU.
enum class RendererKind { Software, Gpu, Auto };

class SdlRenderer {
 public:
  // Draws into `surface`, which the caller keeps alive for the renderer's lifetime. Surfaces in
  // SDL_PIXELFORMAT_RGB888 or ARGB8888 are drawn into directly; any other is drawn through a
  // canvas of its size and converted.
  static std::unique_ptr<SdlRenderer> forSurface(SDL_Surface* surface);
  // Draws into the window, the window outliving the renderer: in software into its own surface,
  // or through SDL's accelerated renderer (SDL_RenderGeometry with the same quads, blend modes
  // and order). Gpu falls back to software with a warning where there is no accelerated
  // renderer; Auto takes the GPU unless the only GL is the CPU's (Mesa's llvmpipe and the like).
  static std::unique_ptr<SdlRenderer> forWindow(SDL_Window* window, RendererKind kind = RendererKind::Software);
  // "software", "gpu" or "auto"; false for anything else.
  static bool parseKind(const std::string& name, RendererKind& kind);
  // Whether this renderer draws through the accelerated renderer, and which one it is.
  bool usesGpu() const { return gpu_ != nullptr; }
  const std::string& description() const { return describe_; }
  // The game is drawn into `area` of the target (a letterbox, black outside it); unset or an
  // empty rectangle, into all of it.
  void setViewport(std::optional<SDL_Rect> area);
  // Fills the bars outside the viewport with the average colour of the picture's pixels along
  // the edges that touch them, a little darker, so a wide window shows the screen's own colours
  // around the game. Called after a frame and before present(); on the GPU path the edges are
  // read back from the frame just drawn (a wait for the GPU to finish it, a line of pixels
  // each), so that is done only every kBarReadInterval frames, and whenever the window or the
  // game's area in it changes, and the colour kept between.
  void fillBars();
  static constexpr int kBarReadInterval = 30;
  ~SdlRenderer();
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  // Fonts named in text items are found here (else the name is opened as a path).
  void setFileLookup(const FileLookup* files) { files_ = files; }
  // Draws every item, the design size stretched over the whole target, each axis on its own;
  // first clears to black unless asked not to (an overlay drawn over the game). An image item
  // without a texture is a plain fill in its colour.
  void draw(const DrawList& list, Size designSize, bool clear = true);
  // Rows of the target, first <= y < end.
  struct Rows {
    int first = 0, end = 0;
    bool empty() const { return end <= first; }
  };
  // Draws one window frame made of `layers` in order (the game, then overlays over it), cleared
  // to black first. Only the rows where something differs from the last frame drawn this way
  // are drawn again, so a screen where nothing moves costs no drawing at all and present() then
  // shows nothing new. Returns the rows drawn (none when nothing changed).
  Rows drawFrame(std::initializer_list<const DrawList*> layers, Size designSize);
  // Shows what was drawn since the last present (window targets; a surface already holds it).
  void present();
  // Threads that draw a frame in bands: the machine's, at most 8, unless set here (tests and
  // benchmarks); 1 draws on the caller's thread alone. Pixels are the same for every count.
  void setThreads(int threads);
  int threads() const { return pool_ ? pool_->threads() : 1; }
  // Forgets what the target shows, so the next drawFrame draws all of it (the window was
  // uncovered, or something else drew into it).
  void redrawAll() {
    previousValid_ = false;
    presentPending_ = true;
  }

  // One item ready for the rasteriser, in target pixels. Two frames whose prepared items are
  // equal have equal pixels; pixelsId names the decoded image, so a texture decoded anew at the
  // same address still counts as a change.
  struct Prepared {
    RasterVertex v[4];
    RasterTexture texture;
    uint64_t pixelsId = 0;
    Color4B color;
    BlendKind blend = BlendKind::Blend;
    int top = 0, bottom = 0;  // the rows it may touch
    bool operator==(const Prepared& o) const;
  };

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
    uint64_t pixelsId = 0;
    uint64_t lastFrame = 0;
  };

  SDL_Surface* target() const;
  SDL_Surface* drawTarget();
  const SDL_Surface* textureFor(const Texture* t, bool& opaque, uint64_t& pixelsId);
  const SDL_Surface* textFor(const DrawList& list, const DrawItem& item, uint64_t& pixelsId);
  const SDL_Surface* placeholder(uint64_t& pixelsId);
  // Appends the visible items of `list` to `out`.
  void prepare(const DrawList& list, Size design, SDL_Rect area, std::vector<Prepared>& into);
  void prepareMesh(const DrawList& list, const DrawItem& item, float sx, float sy, SDL_Rect area,
                   std::vector<Prepared>& into);
  SDL_Rect areaIn(int w, int h) const;
  // Draws `items` over rows [rows.first, rows.end) of `out`, cleared to black first when asked;
  // in bands on the pool when the area pays for it.
  void rasterise(SDL_Surface* out, SDL_Rect area, const std::vector<Prepared>& items, Rows rows, bool clear);
  void drawWithGpu(const std::vector<Prepared>& items, SDL_Rect area, bool clear);
  SDL_Texture* gpuTexture(const Prepared& p);
  TTF_Font* font(const std::string& name, int points);
  void evictOldText();

  SDL_Surface* surface_ = nullptr;  // the caller's, when drawing into a surface
  SDL_Window* window_ = nullptr;
  SDL_Surface* canvas_ = nullptr;   // ours, when the target's format is not one we draw
  const FileLookup* files_ = nullptr;
  SDL_Surface* placeholder_ = nullptr;
  SDL_Surface* solid_ = nullptr;
  std::map<TextKey, TextEntry> text_;
  std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
  std::vector<std::string> warnedFonts_;
  uint64_t frame_ = 0;
  uint64_t placeholderId_ = 0, solidId_ = 0;

  std::unique_ptr<BandPool> pool_;
  std::vector<Prepared> current_, previous_;
  // What the target held after the last drawFrame; any other drawing makes it unknown.
  bool previousValid_ = false;
  const void* previousTarget_ = nullptr;
  int previousW_ = 0, previousH_ = 0;
  // The target has been cleared once at its size, so its alpha bytes are known.
  const SDL_Surface* clearedTarget_ = nullptr;
  int clearedW_ = 0, clearedH_ = 0;
  bool presentPending_ = true;
  std::optional<SDL_Rect> viewport_;

  SDL_Renderer* gpu_ = nullptr;  // set when drawing through the accelerated renderer
  // The GPU bars' colour and how many more frames it serves before the edges are read again.
  SDL_Color gpuBarColour_{0, 0, 0, 255};
  int gpuBarFramesLeft_ = 0;
  SDL_Point gpuBarSize_{0, 0};
  SDL_Rect gpuBarArea_{0, 0, 0, 0};
  std::string describe_ = "software";
  struct GpuTexture {
    SDL_Texture* texture = nullptr;
    uint64_t lastFrame = 0;
  };
  std::map<uint64_t, GpuTexture> gpuTextures_;  // by pixelsId
  std::vector<SDL_Vertex> gpuVertices_;
  std::vector<int> gpuIndices_;
};

}  // namespace engine
