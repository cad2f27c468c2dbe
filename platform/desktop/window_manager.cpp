#include "platform/desktop/window_manager.h"

#include <SDL_syswm.h>

#include <vector>

#if defined(PLUMORA_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace desktop {

#if defined(PLUMORA_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
namespace {

bool x11Of(SDL_Window* window, Display*& display, Window& xwindow) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (!window || !SDL_GetWindowWMInfo(window, &info) || info.subsystem != SDL_SYSWM_X11) return false;
  display = info.info.x11.display;
  xwindow = info.info.x11.window;
  return display != nullptr;
}

// The window-typed (or atom-typed) values of property `name` on `w`.
template <class Value>
std::vector<Value> property(Display* d, Window w, const char* name, Atom type) {
  std::vector<Value> out;
  Atom actualType = None;
  int format = 0;
  unsigned long count = 0, after = 0;
  unsigned char* data = nullptr;
  const Atom atom = XInternAtom(d, name, True);
  if (atom == None) return out;
  if (XGetWindowProperty(d, w, atom, 0, 4096, False, type, &actualType, &format, &count, &after, &data) == Success &&
      data && actualType == type && format == 32) {
    // Format 32 properties come as longs whatever the server's word size.
    const auto* values = reinterpret_cast<const unsigned long*>(data);
    for (unsigned long i = 0; i < count; ++i) out.push_back(static_cast<Value>(values[i]));
  }
  if (data) XFree(data);
  return out;
}

}  // namespace

bool fullScreenIsCarriedOut(SDL_Window* window) {
  Display* d = nullptr;
  Window xwindow = 0;
  if (!x11Of(window, d, xwindow)) return true;
  const Window root = DefaultRootWindow(d);
  // EWMH: a running window manager names a window of its own on the root, and that window names
  // itself; a name left behind by a manager that has gone points at a window that no longer does.
  const auto check = property<Window>(d, root, "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  if (check.empty()) return false;
  // Asking a window that has gone raises an X error, and Xlib's own handler (behind SDL's) ends
  // the process: our own one stands in while we ask, and the answer is then simply empty.
  XSync(d, False);
  XErrorHandler before = XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
  const auto self = property<Window>(d, check[0], "_NET_SUPPORTING_WM_CHECK", XA_WINDOW);
  XSync(d, False);
  XSetErrorHandler(before);
  if (self.empty() || self[0] != check[0]) return false;
  const Atom fullscreen = XInternAtom(d, "_NET_WM_STATE_FULLSCREEN", True);
  if (fullscreen == None) return false;
  for (Atom a : property<Atom>(d, root, "_NET_SUPPORTED", XA_ATOM))
    if (a == fullscreen) return true;
  return false;
}

std::optional<SDL_Point> serverWindowSize(SDL_Window* window) {
  Display* d = nullptr;
  Window xwindow = 0;
  if (!x11Of(window, d, xwindow)) return std::nullopt;
  XWindowAttributes a{};
  if (!XGetWindowAttributes(d, xwindow, &a)) return std::nullopt;
  return SDL_Point{a.width, a.height};
}

#else

// Without X11 there is no window manager to be missing.
bool fullScreenIsCarriedOut(SDL_Window*) { return true; }
std::optional<SDL_Point> serverWindowSize(SDL_Window*) { return std::nullopt; }

#endif

}  // namespace desktop
