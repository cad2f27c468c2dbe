// Placeholder adverts drawn over the game, where the desktop Java stand-in says they are, so the
// banner squeeze and the icon placement can be seen.
#pragma once
#include "engine/core/draw_list.h"
#include "platform/desktop/desktop_java_side.h"

namespace engine {
class Director;
}

namespace desktop {

// Appends plain filled quads (no texture) in design space for what `overlay` shows.
void appendAdOverlay(const AdOverlay& overlay, const engine::Director& director, engine::DrawList& out);

}  // namespace desktop
