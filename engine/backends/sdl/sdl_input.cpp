// SDL event mapping. Only one touch is followed: whichever of the mouse or a finger went down
// first owns it until it lifts, as on the phone where the game listens to one finger.
#include "engine/backends/sdl/sdl_input.h"

#include "engine/core/director.h"
#include "engine/input/events.h"

namespace engine {

namespace {
bool isBackKey(SDL_Keycode k) { return k == SDLK_ESCAPE || k == SDLK_BACKSPACE || k == SDLK_AC_BACK; }
}  // namespace

void SdlInput::begin(Source source, SDL_FingerID finger, Vec2 windowPixel) {
  source_ = source;
  finger_ = finger;
  const std::optional<Vec2> mapped = map_ ? map_(windowPixel, true) : windowPixel;
  dropped_ = !mapped;
  // A touch outside the game is nobody's: it is followed only to know when it lifts.
  filtered_ = dropped_;
  if (filtered_) return;
  const Vec2 pixel = *mapped;
  last_ = pixel;
  filtered_ = filter_ && filter_(pixel);
  if (filtered_) return;
  director_.eventDispatcher().queueTouchBegan(++touchId_, pixel);
}

void SdlInput::move(Vec2 windowPixel) {
  if (dropped_) return;
  const Vec2 pixel = map_ ? map_(windowPixel, false).value_or(last_) : windowPixel;
  last_ = pixel;
  if (!filtered_) director_.eventDispatcher().queueTouchMoved(touchId_, pixel);
}

void SdlInput::end(Vec2 windowPixel) {
  const Vec2 pixel = map_ && !dropped_ ? map_(windowPixel, false).value_or(last_) : windowPixel;
  if (!filtered_) director_.eventDispatcher().queueTouchEnded(touchId_, pixel);
  source_ = Source::None;
  filtered_ = dropped_ = false;
}

void SdlInput::cancel() {
  if (source_ == Source::None) return;
  if (!filtered_) director_.eventDispatcher().queueTouchCancelled(touchId_, last_);
  source_ = Source::None;
  filtered_ = dropped_ = false;
}

void SdlInput::setAway(unsigned reason, bool on) {
  const unsigned before = away_;
  away_ = on ? away_ | reason : away_ & ~reason;
  if (!before && away_) background();
  if (before && !away_) foreground();
}

void SdlInput::background() {
  // A finger still down when the window goes away would never lift for the game.
  cancel();
  if (onBackground_)
    onBackground_();
  else
    director_.stopAnimation();
}

void SdlInput::foreground() {
  if (onForeground_)
    onForeground_();
  else
    director_.startAnimation();
}

void SdlInput::handle(const SDL_Event& e, SDL_Point win) {
  switch (e.type) {
    case SDL_MOUSEBUTTONDOWN:
      // Touches also arrive as synthesised mouse events; the finger events already count.
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (source_ == Source::None) begin(Source::Mouse, 0, {float(e.button.x), float(e.button.y)});
      break;
    case SDL_MOUSEMOTION:
      if (e.motion.which == SDL_TOUCH_MOUSEID || source_ != Source::Mouse) break;
      move({float(e.motion.x), float(e.motion.y)});
      break;
    case SDL_MOUSEBUTTONUP:
      if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
      if (source_ == Source::Mouse) end({float(e.button.x), float(e.button.y)});
      break;
    case SDL_FINGERDOWN:
      if (source_ == Source::None)
        begin(Source::Finger, e.tfinger.fingerId, {e.tfinger.x * win.x, e.tfinger.y * win.y});
      break;
    case SDL_FINGERMOTION:
      if (source_ == Source::Finger && e.tfinger.fingerId == finger_)
        move({e.tfinger.x * win.x, e.tfinger.y * win.y});
      break;
    case SDL_FINGERUP:
      if (source_ == Source::Finger && e.tfinger.fingerId == finger_)
        end({e.tfinger.x * win.x, e.tfinger.y * win.y});
      break;
    case SDL_KEYDOWN:
      if (isBackKey(e.key.keysym.sym) && !e.key.repeat) director_.eventDispatcher().queueKeyPressed(KeyCode::Back);
      break;
    case SDL_KEYUP:
      if (isBackKey(e.key.keysym.sym)) director_.eventDispatcher().queueKeyReleased(KeyCode::Back);
      break;
    case SDL_WINDOWEVENT:
      switch (e.window.event) {
        case SDL_WINDOWEVENT_MINIMIZED:
        case SDL_WINDOWEVENT_HIDDEN: setAway(Hidden, true); break;
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_SHOWN: setAway(Hidden, false); break;
        // A window in the background is a phone's app in the background: a child who clicked
        // another window comes back to the game where it was.
        case SDL_WINDOWEVENT_FOCUS_LOST: setAway(Unfocused, true); break;
        case SDL_WINDOWEVENT_FOCUS_GAINED: setAway(Unfocused, false); break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
          director_.setFrameSize({float(e.window.data1), float(e.window.data2)});
          break;
        case SDL_WINDOWEVENT_CLOSE: director_.end(); break;
        default: break;
      }
      break;
    case SDL_APP_WILLENTERBACKGROUND: setAway(Hidden, true); break;
    case SDL_APP_DIDENTERFOREGROUND: setAway(Hidden, false); break;
    case SDL_QUIT: director_.end(); break;
    default: break;
  }
}

}  // namespace engine
