// The desktop's own keys and the child lock's held Escape.
#include "platform/desktop/controls.h"

#include <algorithm>
#include <cmath>

namespace desktop {

namespace {
bool isBackKey(SDL_Keycode k) { return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK; }
}  // namespace

Command DesktopControls::onEvent(const SDL_Event& e, double now) {
  switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
      const SDL_Keycode k = e.key.keysym.sym;
      const bool down = e.type == SDL_KEYDOWN;
      if (kiosk_) {
        if (k == SDLK_ESCAPE && !e.key.repeat) heldSince_ = down ? now : -1;
        // The back key still works as on a phone (the exit popup, a hub up); nothing else does.
        return isBackKey(k) ? Command::Pass : Command::Drop;
      }
      if (k == SDLK_F11 || k == SDLK_m || k == SDLK_s) {
        if (!down || e.key.repeat) return Command::Drop;
        return k == SDLK_F11 ? Command::ToggleFullscreen : k == SDLK_m ? Command::ToggleMusic : Command::ToggleEffects;
      }
      return Command::Pass;
    }
    case SDL_WINDOWEVENT:
      if (!kiosk_) return Command::Pass;
      if (e.window.event == SDL_WINDOWEVENT_CLOSE) {
        hintUntil_ = now + kHintSeconds;
        return Command::Drop;
      }
      // A key held while the window lost focus may never report its release to us.
      if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) heldSince_ = -1;
      return Command::Pass;
    default: return Command::Pass;
  }
}

bool DesktopControls::leaving(double now) const { return kiosk_ && heldSince_ >= 0 && now - heldSince_ >= kHoldSeconds; }

float DesktopControls::ringProgress(double now) const {
  if (!kiosk_) return -1;
  if (heldSince_ >= 0) return static_cast<float>(std::clamp((now - heldSince_) / kHoldSeconds, 0.0, 1.0));
  return now < hintUntil_ ? 0.0f : -1.0f;
}

void appendHoldRing(float progress, engine::Size design, engine::DrawList& out) {
  constexpr int kSegments = 60;
  constexpr float kPi = 3.14159265f;
  constexpr engine::Color4B kFilled{255, 255, 255, 235}, kEmpty{20, 20, 30, 160};
  const engine::Vec2 c{design.width / 2, design.height / 2};
  const float outer = std::min(design.width, design.height) * 0.15f, inner = outer * 0.72f;
  const int filled = static_cast<int>(std::lround(std::clamp(progress, 0.0f, 1.0f) * kSegments));
  for (int i = 0; i < kSegments; ++i) {
    // Clockwise from twelve o'clock, in design space (y up).
    const float a0 = kPi / 2 - 2 * kPi * i / kSegments, a1 = kPi / 2 - 2 * kPi * (i + 1) / kSegments;
    engine::DrawItem item;
    item.color = i < filled ? kFilled : kEmpty;
    item.verts[0] = {c.x + inner * std::cos(a0), c.y + inner * std::sin(a0)};
    item.verts[1] = {c.x + outer * std::cos(a0), c.y + outer * std::sin(a0)};
    item.verts[2] = {c.x + outer * std::cos(a1), c.y + outer * std::sin(a1)};
    item.verts[3] = {c.x + inner * std::cos(a1), c.y + inner * std::sin(a1)};
    item.uvs[0] = {0, 1}; item.uvs[1] = {1, 1}; item.uvs[2] = {1, 0}; item.uvs[3] = {0, 0};
    out.add(item);
  }
}

}  // namespace desktop
