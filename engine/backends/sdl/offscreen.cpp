// The offscreen target: an XRGB surface, the format of an X11 window's surface, so that blending
// gives the window's pixels.
#include "engine/backends/sdl/offscreen.h"

#include "engine/services/log.h"

namespace engine {

OffscreenCanvas::OffscreenCanvas(int width, int height) {
  if (width <= 0 || height <= 0) {
    warn("offscreen target " + std::to_string(width) + "x" + std::to_string(height) +
         ": the size must be positive; nothing will be drawn");
    return;
  }
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
  if (!surface_) {
    warn(std::string("offscreen target: cannot make a surface (") + SDL_GetError() + ")");
    return;
  }
  renderer_ = SdlRenderer::forSurface(surface_);
}

OffscreenCanvas::~OffscreenCanvas() {
  renderer_.reset();
  if (surface_) SDL_FreeSurface(surface_);
}

Color4B OffscreenCanvas::pixel(int x, int y) const {
  if (!surface_ || x < 0 || y < 0 || x >= surface_->w || y >= surface_->h) return {0, 0, 0, 255};
  const auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
  const uint32_t v = reinterpret_cast<const uint32_t*>(row)[x];
  Color4B c;
  SDL_GetRGBA(v, surface_->format, &c.r, &c.g, &c.b, &c.a);
  return c;
}

}  // namespace engine
