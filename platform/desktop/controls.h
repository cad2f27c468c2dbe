// The keys and window events that belong to the desktop, not to the game: F11 full screen, M
// music, S sound effects, and the child lock (--kiosk), in which only the back keys reach the
// game, closing the window is refused, and leaving needs Escape held for three seconds while
// a ring fills. Pure decisions on SDL events and a clock, so tests drive them without a window.
#pragma once
#include <SDL.h>

#include "engine/core/draw_list.h"
#include "engine/core/geometry.h"

namespace desktop {

enum class Command {
  Pass,              // the game's: hand it to the input
  Drop,              // nobody's
  ToggleFullscreen,
  ToggleMusic,
  ToggleEffects,
};

class DesktopControls {
 public:
  static constexpr double kHoldSeconds = 3.0;
  // After a refused close, how long the empty ring shows where the way out is.
  static constexpr double kHintSeconds = 2.0;

  explicit DesktopControls(bool kiosk) : kiosk_(kiosk) {}
  bool kiosk() const { return kiosk_; }
  // `now` is wall-clock seconds: the hold is the parent's time, not the game's.
  Command onEvent(const SDL_Event& event, double now);
  // True once Escape has been held for kHoldSeconds (kiosk only).
  bool leaving(double now) const;
  // How full the ring is, 0 to 1, while Escape is held or just after a refused close; below 0
  // when there is no ring to show.
  float ringProgress(double now) const;

 private:
  bool kiosk_;
  double heldSince_ = -1;  // below 0 while Escape is up
  double hintUntil_ = -1;
};

// A ring in the middle of the design space, filled clockwise from the top to `progress`, as
// plain filled quads.
void appendHoldRing(float progress, engine::Size design, engine::DrawList& out);

}  // namespace desktop
