// Shared pieces of the scene drawings (art_scenes*.cpp): a box to draw into, the entry's look,
// a small path builder and the painters table. Each subject painter fills the box it is given, so
// the same bottle serves the tool in the hand, its badge and the thought of a character.
#pragma once
#include <cmath>
#include <map>
#include <string>

#include "svg.h"

namespace assetgen::scenes {

struct Box {
  float x, y, w, h;
  float cx() const { return x + w / 2; }
  float cy() const { return y + h / 2; }
  float r() const { return x + w; }
  float b() const { return y + h; }
  float m() const { return std::min(w, h); }
  // A point given in fractions of the box.
  float X(float f) const { return x + w * f; }
  float Y(float f) const { return y + h * f; }
  Box inset(float f) const { return {x + w * f, y + h * f, w * (1 - 2 * f), h * (1 - 2 * f)}; }
  // The largest box of aspect w:h centred in this one.
  Box fit(float aw, float ah) const {
    const float k = std::min(w / aw, h / ah);
    return {cx() - aw * k / 2, cy() - ah * k / 2, aw * k, ah * k};
  }
};

// What a painter knows of its entry: the colour (the manifest's), the frame of a range, and the
// entry's "look" object for anything else (flavour, state, subject of a thought).
struct Look {
  Colour colour;
  int index = 1;
  Json look;
  std::string name;
  Json shapes;  // the entry's extra figures, for the rooms that must show them (a scoreboard's colours)
  static Look of(Colour c, const std::string& name = "") {
    Look l;
    l.colour = c;
    l.name = name;
    return l;
  }
  std::string str(const char* key, const std::string& fallback = "") const {
    return look.is_object() ? look.value(key, fallback) : fallback;
  }
  float number(const char* key, float fallback) const {
    return look.is_object() && look.contains(key) && look[key].is_number() ? look[key].get<float>() : fallback;
  }
};

using Painter = void (*)(Svg& s, const Box& b, const Look& l);

// A path under construction: "M x,y L x,y ..." with numbers kept short.
struct P {
  std::string d;
  P& M(float x, float y) { return add("M", x, y); }
  P& L(float x, float y) { return add("L", x, y); }
  P& Q(float x1, float y1, float x, float y) { return add("Q", x1, y1).pt(x, y); }
  P& C(float x1, float y1, float x2, float y2, float x, float y) { return add("C", x1, y1).pt(x2, y2).pt(x, y); }
  P& A(float rx, float ry, float rot, int large, int sweep, float x, float y) {
    d += "A" + num(rx) + "," + num(ry) + " " + num(rot) + " " + std::to_string(large) + " " + std::to_string(sweep);
    return pt(x, y);
  }
  P& Z() {
    d += "Z";
    return *this;
  }
  operator const std::string&() const { return d; }

 private:
  P& add(const char* op, float x, float y) {
    d += op;
    d += num(x) + "," + num(y);
    return *this;
  }
  P& pt(float x, float y) {
    d += " " + num(x) + "," + num(y);
    return *this;
  }
};

// Colour helpers written as the SVG wants them.
inline std::string hx(Colour c) { return hexRgb(c); }
inline std::string hx(const char* text) { return text; }
inline std::string light(Colour c, float t) { return hexRgb(mixWhite(c, t)); }
inline std::string dark(Colour c, float t) { return hexRgb(mixBlack(c, t)); }
inline Colour col(const char* hex) { return parseColour(hex); }
inline std::string op(float o) { return "opacity=\"" + num(o) + "\""; }
// A vertical soft-volume fill of a colour: lighter above, a little darker below.
inline std::string volume(Svg& s, Colour c, float up = 0.35f, float down = 0.12f) {
  return s.vertical(mixWhite(withAlpha(c, 1), up), mixBlack(withAlpha(c, 1), down));
}
inline std::string ball(Svg& s, Colour c) { return s.radial(mixWhite(withAlpha(c, 1), 0.45f), mixBlack(withAlpha(c, 1), 0.1f)); }
inline float ow(const Box& b) { return style::outlineWidth(b.m()); }

// Shapes shared by several files.
void bubble(Svg& s, float cx, float cy, float r, float opacity = 0.85f);
void sparkle(Svg& s, float cx, float cy, float r, const std::string& fill = "#ffffff");
void star(Svg& s, float cx, float cy, float r, const std::string& fill, float inner = 0.45f, float outline = -1);
void heart(Svg& s, float cx, float cy, float r, const std::string& fill);
// A round or rounded badge that a subject sits on (the icons of the tools and foods).
void badge(Svg& s, const Box& b, Colour colour, bool round);

// Registration of the subject painters, one per file.
void addBathPainters(std::map<std::string, Painter>& t);
void addFoodPainters(std::map<std::string, Painter>& t);
void addRoomPainters(std::map<std::string, Painter>& t);
void addStoryPainters(std::map<std::string, Painter>& t);

// Paints subject `name` into b (a flat rounded shape when the subject is unknown).
void paint(Svg& s, const std::string& name, const Box& b, const Look& l);

}  // namespace assetgen::scenes
