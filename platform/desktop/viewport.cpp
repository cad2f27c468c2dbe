// The viewport's arithmetic in whole pixels: the game's size is rounded once, and the bars take
// the odd pixel, so the picture is never a pixel wider than its 3:4 shape allows.
#include "platform/desktop/viewport.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
// Room for the window's title bar and the desktop's panels.
constexpr double kDisplayShare = 0.85;
}  // namespace

PixelRect fitViewport(int windowW, int windowH, Fit fit) {
  windowW = std::max(windowW, 0);
  windowH = std::max(windowH, 0);
  if (fit == Fit::Stretch || windowW == 0 || windowH == 0) return {0, 0, windowW, windowH};
  // Wider than 3:4: full height, bars left and right; else full width, bars above and below.
  if (int64_t(windowW) * kAspectH > int64_t(windowH) * kAspectW) {
    const int w = std::max(1, int(std::lround(double(windowH) * kAspectW / kAspectH)));
    return {(windowW - w) / 2, 0, w, windowH};
  }
  const int h = std::max(1, int(std::lround(double(windowW) * kAspectH / kAspectW)));
  return {0, (windowH - h) / 2, windowW, h};
}

std::optional<engine::Vec2> toViewport(const PixelRect& v, engine::Vec2 p) {
  const engine::Vec2 q{p.x - float(v.x), p.y - float(v.y)};
  if (!(q.x >= 0 && q.y >= 0 && q.x < float(v.w) && q.y < float(v.h))) return std::nullopt;
  return q;
}

engine::Vec2 toViewportClamped(const PixelRect& v, engine::Vec2 p) {
  const float right = std::max(0.0f, float(v.w) - 1), bottom = std::max(0.0f, float(v.h) - 1);
  const float x = std::isfinite(p.x) ? p.x - float(v.x) : 0, y = std::isfinite(p.y) ? p.y - float(v.y) : 0;
  return {std::clamp(x, 0.0f, right), std::clamp(y, 0.0f, bottom)};
}

PixelRect defaultWindowSize(int displayW, int displayH) {
  if (displayW <= 0 || displayH <= 0) return {0, 0, 600, 800};
  int h = int(displayH * kDisplayShare);
  int w = h * kAspectW / kAspectH;
  if (w > displayW * kDisplayShare) {
    w = int(displayW * kDisplayShare);
    h = w * kAspectH / kAspectW;
  }
  return {0, 0, std::max(w, 16), std::max(h, 16)};
}

}  // namespace desktop
