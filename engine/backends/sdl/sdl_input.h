// Turns SDL events into the engine's input: mouse and fingers become the one touch, the back
// keys become KeyCode::Back, and window state drives the animation loop.
#pragma once
#include <SDL.h>

#include <functional>

#include "engine/core/geometry.h"

namespace engine {

class Director;

class SdlInput {
 public:
  explicit SdlInput(Director& director) : director_(director) {}
  // Asked with the window pixel of every new touch; true keeps it (and its moves and end) from
  // the game, as when a tap dismisses a desktop advert card.
  void setTouchFilter(std::function<bool(Vec2)> filter) { filter_ = std::move(filter); }
  // What minimising and restoring the window do; by default they stop and start the director's
  // animation loop (a game's application object usually does just that).
  void setLifecycle(std::function<void()> background, std::function<void()> foreground) {
    onBackground_ = std::move(background);
    onForeground_ = std::move(foreground);
  }
  // Handles one event. `windowSize` is the window in pixels, for finger positions (which SDL
  // gives as fractions of the window).
  void handle(const SDL_Event& event, SDL_Point windowSize);
  bool touchDown() const { return source_ != Source::None; }

 private:
  enum class Source { None, Mouse, Finger };
  void begin(Source source, SDL_FingerID finger, Vec2 pixel);
  void move(Vec2 pixel);
  void end(Vec2 pixel);
  void cancel();
  void background();
  void foreground();

  Director& director_;
  std::function<bool(Vec2)> filter_;
  std::function<void()> onBackground_, onForeground_;
  Source source_ = Source::None;
  SDL_FingerID finger_ = 0;
  bool filtered_ = false;  // the touch now down was taken by the filter
  Vec2 last_;
  int touchId_ = 0;
};

}  // namespace engine
