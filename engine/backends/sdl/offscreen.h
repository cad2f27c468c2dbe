// A surface with a software renderer on it: headless screenshots and the render tests draw here.
#pragma once
#include <SDL.h>

#include <memory>
#include <string>

#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/geometry.h"

namespace engine {

class OffscreenCanvas {
 public:
  // A width x height target in window pixels; valid() is false when SDL could not make it.
  OffscreenCanvas(int width, int height);
  ~OffscreenCanvas();
  OffscreenCanvas(const OffscreenCanvas&) = delete;
  OffscreenCanvas& operator=(const OffscreenCanvas&) = delete;

  bool valid() const { return renderer_ != nullptr; }
  SdlRenderer& renderer() { return *renderer_; }
  void draw(const DrawList& list, Size designSize) {
    if (renderer_) renderer_->draw(list, designSize);
  }
  bool savePng(const std::string& file) const { return renderer_ && renderer_->savePng(file); }
  int width() const { return surface_ ? surface_->w : 0; }
  int height() const { return surface_ ? surface_->h : 0; }
  // The colour at window pixel (x, y), origin top-left; opaque black outside the target.
  Color4B pixel(int x, int y) const;

 private:
  SDL_Surface* surface_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

}  // namespace engine
