// Where the portrait game sits in a window of any shape: the largest 3:4 rectangle that fits,
// centred, so nothing is stretched (or the whole window, stretched, when asked). The game sees
// the viewport as its window; touches outside it belong to nobody.
#pragma once
#include <optional>

#include "engine/core/geometry.h"
#include "platform/desktop/options.h"

namespace desktop {

struct PixelRect {
  int x = 0, y = 0, w = 0, h = 0;  // window pixels, origin top-left
  bool operator==(const PixelRect&) const = default;
};

// The design space's shape, width to height.
constexpr int kAspectW = 3, kAspectH = 4;

PixelRect fitViewport(int windowW, int windowH, Fit fit);
// A window pixel as a pixel of the viewport; nothing when it lies outside.
std::optional<engine::Vec2> toViewport(const PixelRect& viewport, engine::Vec2 windowPixel);
// The same, kept on the viewport's edge: the moves of a touch that began inside and strayed.
engine::Vec2 toViewportClamped(const PixelRect& viewport, engine::Vec2 windowPixel);
// A 3:4 window about 85 % of the display's height that also fits its width.
PixelRect defaultWindowSize(int displayW, int displayH);

}  // namespace desktop
