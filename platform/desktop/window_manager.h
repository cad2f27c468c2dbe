// What a window's full screen rests on. SDL's full screen on the desktop (SDL_WINDOW_FULLSCREEN_DESKTOP)
// asks the window manager to cover the display with the window, and from that moment reports
// the display's size as the window's. On an X server where no window manager runs (a session
// that starts the game alone, as a kiosk may; Xvfb) nobody carries the request out: the window
// keeps its first size while SDL, the renderers and our layout all take it for the display's, so
// only the corner of the frame that fits the old size ever reaches the screen.
#pragma once
#include <SDL.h>

#include <optional>

namespace desktop {

// Whether something will carry out the window's full-screen request: on X11 a window manager that
// announces _NET_WM_STATE_FULLSCREEN (the EWMH way SDL asks); every other video driver (Wayland,
// the offscreen one, ...) does it itself or has nothing to cover.
bool fullScreenIsCarriedOut(SDL_Window* window);

// The window's size as the X server holds it, which under a window manager can lag SDL's and
// without one can differ from it for good; unset where the window is not an X11 one.
std::optional<SDL_Point> serverWindowSize(SDL_Window* window);

}  // namespace desktop
