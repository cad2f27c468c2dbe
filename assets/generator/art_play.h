// Shared pieces of the play drawings (art_play*.cpp): small icons, the activity pictures the hubs
// and help cards show, balloons and the vehicles' parts.
#pragma once
#include <string>

#include "svg.h"

namespace assetgen::play {

// The entry's `look` value for `key`, or `fallback` when the entry has none.
std::string lookText(const Entry& entry, const std::string& key, const std::string& fallback = "");
Colour paint(const Entry& entry);  // the entry's colour
std::string hex(Colour c);          // "#rrggbb"
// A darker and a lighter shade of a paint, for outlines of detail and for highlights.
inline Colour shade(Colour c, float amount = 0.25f) { return mixBlack(c, amount); }
inline Colour tint(Colour c, float amount = 0.4f) { return mixWhite(c, amount); }

// A little path builder: P().M(x, y).L(x, y).Q(...).Z().str().
struct P {
  std::string d;
  P& M(float x, float y);
  P& L(float x, float y);
  P& Q(float cx, float cy, float x, float y);
  P& C(float c1x, float c1y, float c2x, float c2y, float x, float y);
  P& A(float rx, float ry, float rotation, bool large, bool sweep, float x, float y);
  P& Z();
  const std::string& str() const { return d; }
};

// An icon drawn white (or in its own colours) with the house outline, centred at (cx, cy) in a
// square of side `size`. Names: house, next, play, tick, cross, go, more, video, tap, jump, page,
// tape, pacifier, radio, rattle, book, teddy, lock, exit, clock, star, screw.
void icon(Svg& s, const std::string& name, float cx, float cy, float size);

// A picture of an activity filling the rectangle (x, y, w, h): bath, house, play, eating,
// sleeping, cookies, balloons, rising, abacus, shadows, baby.
void activity(Svg& s, const std::string& name, float x, float y, float w, float h);

// A balloon body of radius (rx, ry) centred at (cx, cy) with its knot below it.
void balloon(Svg& s, float cx, float cy, float rx, float ry, Colour c);
// A five-pointed star with `points` points of outer radius r.
void star(Svg& s, float cx, float cy, float r, float inner, const std::string& fill, float strokeWidth = -1,
          int points = 5, float rotation = 0);
// A sleek round-cornered star path for stickers and icons.
std::string starPath(float cx, float cy, float r, float inner, int points, float rotation = 0);
std::string heartPath(float cx, float cy, float size);

// The vehicle kinds (art_play_vehicles.cpp).
std::string drawPart(const Entry& entry);
std::string drawPartShadow(const Entry& entry);
std::string drawBody(const Entry& entry);

// The app icon: a baby's head on a round bright badge, `size` pixels square.
std::string appIcon(float size);

}  // namespace assetgen::play
