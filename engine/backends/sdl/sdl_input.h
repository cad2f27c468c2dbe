// Turns SDL events into the engine's input: mouse and fingers become the one touch, the back
// keys become KeyCode::Back, and window state drives the animation loop.
#pragma once
#include <SDL.h>

#include <functional>
#include <optional>

#include "engine/core/geometry.h"

namespace engine {

class Director;

class SdlInput {
 public:
  explicit SdlInput(Director& director) : director_(director) {}
  // Asked with the window pixel of every new touch; true keeps it (and its moves and end) from
  // the game, as when a tap dismisses a desktop advert card.
  void setTouchFilter(std::function<bool(Vec2)> filter) { filter_ = std::move(filter); }
  // Maps window pixels to the game's pixels when the game is drawn in a part of the window.
  // For a new touch, nothing means it landed outside the game and is dropped with its moves and
  // end; for the moves and end of a kept touch the map must give a point.
  using PointMap = std::function<std::optional<Vec2>(Vec2 windowPixel, bool newTouch)>;
  void setPointMap(PointMap map) { map_ = std::move(map); }
  // What going away (minimised, hidden or out of focus) and coming back do; by default they stop
  // and start the director's animation loop (a game's application object usually does just that).
  void setLifecycle(std::function<void()> background, std::function<void()> foreground) {
    onBackground_ = std::move(background);
    onForeground_ = std::move(foreground);
  }
  // Handles one event. `windowSize` is the window in pixels, for finger positions (which SDL
  // gives as fractions of the window).
  void handle(const SDL_Event& event, SDL_Point windowSize);
  bool touchDown() const { return source_ != Source::None; }
  bool away() const { return away_ != 0; }

 private:
  enum class Source { None, Mouse, Finger };
  void begin(Source source, SDL_FingerID finger, Vec2 pixel);
  void move(Vec2 pixel);
  void end(Vec2 pixel);
  void cancel();
  void background();
  void foreground();
  // Each reason to be away is a bit; the game goes to the background when the first one comes
  // and returns when the last one goes.
  enum Away : unsigned { Hidden = 1, Unfocused = 2 };
  void setAway(unsigned reason, bool on);

  Director& director_;
  std::function<bool(Vec2)> filter_;
  PointMap map_;
  unsigned away_ = 0;
  bool dropped_ = false;  // the touch now down began outside the game
  std::function<void()> onBackground_, onForeground_;
  Source source_ = Source::None;
  SDL_FingerID finger_ = 0;
  bool filtered_ = false;  // the touch now down was taken by the filter
  Vec2 last_;
  int touchId_ = 0;
};

}  // namespace engine
