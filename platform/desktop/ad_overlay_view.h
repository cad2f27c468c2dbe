// Placeholder adverts drawn over the game, where the desktop Java stand-in says they are, so the
// banner squeeze and the icon placement can be seen.
#pragma once
#include <optional>

#include "engine/core/draw_list.h"
#include "platform/desktop/desktop_java_side.h"

namespace engine {
class Director;
}

namespace desktop {

// Window pixels, origin top-left.
struct OverlayRect {
  float x, y, w, h;
};
// Where the rectangle banner goes in a W x H window: centred in the room above the exit popup
// whose top edge is at `popupTopPx` (so every popup button stays visible), or near the top.
OverlayRect rectangleBannerPlace(float W, float H, std::optional<float> popupTopPx);

// Appends plain filled quads (no texture) in design space for what `overlay` shows.
void appendAdOverlay(const AdOverlay& overlay, const engine::Director& director, engine::DrawList& out);

}  // namespace desktop
