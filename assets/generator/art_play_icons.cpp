// The small icons of the buttons (a house for home, an arrow for next...), stars, hearts and
// balloons: everything a child reads without words.
#include <cmath>

#include "art_play.h"

namespace assetgen::play {

std::string lookText(const Entry& entry, const std::string& key, const std::string& fallback) {
  const Json& s = entry.props;
  if (s.contains("look") && s["look"].is_object() && s["look"].contains(key) && s["look"][key].is_string())
    return s["look"][key].get<std::string>();
  return fallback;
}

Colour paint(const Entry& entry) { return parseColour(entry.props.value("colour", "#cccccc")); }
std::string hex(Colour c) { return hexRgb(c); }

P& P::M(float x, float y) { d += "M" + num(x) + "," + num(y) + " "; return *this; }
P& P::L(float x, float y) { d += "L" + num(x) + "," + num(y) + " "; return *this; }
P& P::Q(float cx, float cy, float x, float y) {
  d += "Q" + num(cx) + "," + num(cy) + " " + num(x) + "," + num(y) + " ";
  return *this;
}
P& P::C(float c1x, float c1y, float c2x, float c2y, float x, float y) {
  d += "C" + num(c1x) + "," + num(c1y) + " " + num(c2x) + "," + num(c2y) + " " + num(x) + "," + num(y) + " ";
  return *this;
}
P& P::A(float rx, float ry, float rotation, bool large, bool sweep, float x, float y) {
  d += "A" + num(rx) + "," + num(ry) + " " + num(rotation) + " " + (large ? "1" : "0") + " " + (sweep ? "1" : "0") +
       " " + num(x) + "," + num(y) + " ";
  return *this;
}
P& P::Z() { d += "Z "; return *this; }

std::string starPath(float cx, float cy, float r, float inner, int points, float rotation) {
  P p;
  const float pi = 3.14159265f;
  for (int i = 0; i < points * 2; ++i) {
    const float a = rotation * pi / 180 - pi / 2 + i * pi / points;
    const float rr = i % 2 ? inner : r;
    const float x = cx + rr * std::cos(a), y = cy + rr * std::sin(a);
    if (i == 0) p.M(x, y); else p.L(x, y);
  }
  return p.Z().str();
}

void star(Svg& s, float cx, float cy, float r, float inner, const std::string& fill, float strokeWidth, int points,
          float rotation) {
  s.path(starPath(cx, cy, r, inner, points, rotation), fill, style::kOutline,
         strokeWidth < 0 ? style::outlineWidth(2 * r) : strokeWidth);
}

std::string heartPath(float cx, float cy, float size) {
  const float h = size / 2;
  return P().M(cx, cy + h * 0.9f)
      .C(cx - h * 1.3f, cy + h * 0.05f, cx - h * 1.0f, cy - h * 1.05f, cx, cy - h * 0.45f)
      .C(cx + h * 1.0f, cy - h * 1.05f, cx + h * 1.3f, cy + h * 0.05f, cx, cy + h * 0.9f)
      .Z()
      .str();
}

void balloon(Svg& s, float cx, float cy, float rx, float ry, Colour c) {
  const float sw = style::outlineWidth(2 * rx);
  // The knot: a small triangle under the body, a shade darker.
  s.polygon({{cx, cy + ry - sw}, {cx - rx * 0.16f, cy + ry + ry * 0.12f}, {cx + rx * 0.16f, cy + ry + ry * 0.12f}},
            hex(shade(c, 0.15f)), style::kOutline, sw * 0.8f);
  // An egg: fuller at the top, narrowing to the knot.
  const std::string body = P().M(cx, cy - ry)
                               .C(cx + rx * 1.36f, cy - ry, cx + rx * 1.3f, cy + ry * 0.55f, cx, cy + ry)
                               .C(cx - rx * 1.3f, cy + ry * 0.55f, cx - rx * 1.36f, cy - ry, cx, cy - ry)
                               .Z()
                               .str();
  s.path(body, s.radial(tint(c, 0.45f), shade(c, 0.12f), 0.35f, 0.3f), style::kOutline, sw);
  s.gloss(cx, cy - ry * 0.05f, rx * 0.95f, ry * 0.95f, 0.7f);
  s.ellipse(cx + rx * 0.45f, cy + ry * 0.35f, rx * 0.07f, ry * 0.12f, "#ffffff", "", 0, "opacity=\"0.35\"");
}

namespace {

const char* kWhite = "#ffffff";

// Icons are drawn in a 100-unit box and scaled into place, so each is written once.
struct Box {
  Svg& s;
  float cx, cy, k;  // centre and the size of one icon unit
  float X(float u) const { return cx + (u - 50) * k; }
  float Y(float u) const { return cy + (u - 50) * k; }
  float L(float u) const { return u * k; }
  float sw() const { return std::max(1.5f, 6.f * k); }
  void poly(std::initializer_list<Point> pts, const std::string& fill, float width = -1) const {
    std::vector<Point> out;
    for (const Point& p : pts) out.push_back({X(p.x), Y(p.y)});
    s.polygon(out, fill, style::kOutline, width < 0 ? sw() : width);
  }
  void rect(float x, float y, float w, float h, float r, const std::string& fill, float width = -1) const {
    s.rect(X(x), Y(y), L(w), L(h), L(r), fill, style::kOutline, width < 0 ? sw() : width);
  }
  void circle(float x, float y, float r, const std::string& fill, float width = -1) const {
    s.ellipse(X(x), Y(y), L(r), L(r), fill, style::kOutline, width < 0 ? sw() : width);
  }
  void ellipse(float x, float y, float rx, float ry, const std::string& fill, float width = -1) const {
    s.ellipse(X(x), Y(y), L(rx), L(ry), fill, style::kOutline, width < 0 ? sw() : width);
  }
  void stroke(std::initializer_list<Point> pts, const std::string& colour, float width) const {
    // A polyline drawn as an outlined stroke: the dark line first, the colour on top.
    std::string d;
    bool first = true;
    for (const Point& p : pts) {
      d += (first ? "M" : "L") + num(X(p.x)) + "," + num(Y(p.y)) + " ";
      first = false;
    }
    s.path(d, "none", style::kOutline, L(width) + 2 * sw());
    s.path(d, "none", colour, L(width));
  }
};

void house(const Box& b) {
  b.rect(60, 14, 12, 26, 2, "#ff8c69");  // chimney
  b.poly({{50, 8}, {94, 46}, {84, 46}, {84, 90}, {16, 90}, {16, 46}, {6, 46}}, kWhite);
  b.rect(40, 58, 20, 32, 4, "#ffb703");  // door
  b.circle(55, 75, 2.2f, style::kOutline, 0);
}

void arrowRight(const Box& b) {
  b.poly({{12, 36}, {52, 36}, {52, 14}, {92, 50}, {52, 86}, {52, 64}, {12, 64}}, kWhite);
}

void triangle(const Box& b) {
  b.s.path(P().M(b.X(28), b.Y(14)).Q(b.X(24), b.Y(12), b.X(24), b.Y(20)).L(b.X(24), b.Y(80))
               .Q(b.X(24), b.Y(88), b.X(31), b.Y(84)).L(b.X(86), b.Y(54)).Q(b.X(91), b.Y(50), b.X(86), b.Y(46))
               .Z().str(),
           kWhite, style::kOutline, b.sw());
}

void tickMark(const Box& b, const std::string& colour = kWhite) {
  b.stroke({{16, 52}, {40, 76}, {86, 26}}, colour, 14);
}

void crossMark(const Box& b) {
  b.stroke({{22, 22}, {78, 78}}, kWhite, 15);
  b.stroke({{78, 22}, {22, 78}}, kWhite, 15);
}

void chevrons(const Box& b) {
  b.poly({{14, 18}, {34, 18}, {64, 50}, {34, 82}, {14, 82}, {44, 50}}, kWhite);
  b.poly({{44, 18}, {64, 18}, {94, 50}, {64, 82}, {44, 82}, {74, 50}}, kWhite);
}

void moreGames(const Box& b) {
  // Four little game tiles: more to play.
  const char* fills[] = {"#ff595e", "#ffca3a", "#8ac926", "#1982c4"};
  for (int i = 0; i < 4; ++i) b.rect(12 + (i % 2) * 40, 12 + (i / 2) * 40, 36, 36, 8, fills[i]);
  b.circle(30, 30, 7, kWhite, b.sw() * 0.6f);
  star(b.s, b.X(70), b.Y(30), b.L(11), b.L(5), kWhite, b.sw() * 0.6f);
  b.poly({{22, 60}, {40, 70}, {22, 80}}, kWhite, b.sw() * 0.6f);
  b.s.path(heartPath(b.X(70), b.Y(71), b.L(20)), kWhite, style::kOutline, b.sw() * 0.6f);
}

void video(const Box& b) {
  // A little television with a play triangle on its screen.
  b.stroke({{36, 8}, {50, 22}, {64, 8}}, "#adb5bd", 4);
  b.rect(8, 22, 84, 64, 14, "#ffffff");
  b.rect(16, 30, 68, 48, 9, "#3a0ca3", b.sw() * 0.6f);
  b.poly({{42, 40}, {62, 54}, {42, 68}}, kWhite, b.sw() * 0.6f);
  b.rect(26, 86, 10, 8, 3, "#adb5bd", b.sw() * 0.6f);
  b.rect(64, 86, 10, 8, 3, "#adb5bd", b.sw() * 0.6f);
}

void tap(const Box& b) {
  // A tap with a drop falling from its spout.
  b.rect(40, 8, 20, 14, 5, "#e9ecef");
  b.rect(20, 4, 60, 10, 5, "#e9ecef");
  b.s.path(P().M(b.X(34), b.Y(22)).L(b.X(66), b.Y(22)).L(b.X(66), b.Y(40)).Q(b.X(90), b.Y(40), b.X(90), b.Y(62))
               .L(b.X(72), b.Y(62)).Q(b.X(72), b.Y(54), b.X(62), b.Y(54)).L(b.X(34), b.Y(54)).Z().str(),
           "#e9ecef", style::kOutline, b.sw());
  b.s.path(P().M(b.X(81), b.Y(70)).C(b.X(90), b.Y(84), b.X(88), b.Y(94), b.X(81), b.Y(94))
               .C(b.X(74), b.Y(94), b.X(72), b.Y(84), b.X(81), b.Y(70)).Z().str(),
           "#6ec6ff", style::kOutline, b.sw() * 0.7f);
}

void jump(const Box& b) {
  // An arc going up and over: the hop the button makes the baby do.
  b.s.path(P().M(b.X(12), b.Y(88)).Q(b.X(30), b.Y(10), b.X(70), b.Y(30)).str(), "none", style::kOutline,
           b.L(13) + 2 * b.sw());
  b.s.path(P().M(b.X(12), b.Y(88)).Q(b.X(30), b.Y(10), b.X(70), b.Y(30)).str(), "none", kWhite, b.L(13));
  b.poly({{58, 12}, {92, 40}, {54, 50}}, kWhite);
  b.rect(6, 86, 40, 8, 4, "#ffd166", b.sw() * 0.6f);
}

void page(const Box& b) {
  b.poly({{18, 8}, {66, 8}, {84, 26}, {84, 92}, {18, 92}}, kWhite);
  b.poly({{66, 8}, {66, 26}, {84, 26}}, "#e9ecef", b.sw() * 0.7f);
  for (float y : {40.f, 54.f, 68.f}) b.s.line(b.X(28), b.Y(y), b.X(74), b.Y(y), "#a0c4ff", b.L(5));
}

void tape(const Box& b) {
  // A roll with its strip pulled out to the right.
  b.poly({{50, 58}, {94, 62}, {94, 84}, {86, 78}, {80, 86}, {50, 80}}, "#ffe66d", b.sw() * 0.8f);
  b.circle(42, 50, 36, "#ffd60a");
  b.circle(42, 50, 16, "#fff3c4");
  b.s.ellipse(b.X(42), b.Y(50), b.L(26), b.L(26), "none", "#f4a300", b.L(2.5f));
}

void pacifier(const Box& b) {
  b.ellipse(50, 70, 24, 20, "#ff8fab");  // teat
  b.ellipse(50, 50, 40, 14, "#8ecae6");  // shield
  b.circle(50, 22, 16, "none", b.L(7));  // ring
  b.s.ellipse(b.X(50), b.Y(22), b.L(16), b.L(16), "none", "#ffd166", b.L(4));
  b.circle(50, 50, 6, kWhite, b.sw() * 0.6f);
}

void radio(const Box& b) {
  b.s.line(b.X(60), b.Y(30), b.X(82), b.Y(6), style::kOutline, b.L(5));
  b.rect(8, 30, 84, 60, 12, "#ff6b6b");
  b.circle(34, 60, 17, "#ffe66d");
  b.circle(34, 60, 7, "#f4a300", b.sw() * 0.6f);
  b.rect(58, 42, 26, 12, 4, "#caf0f8", b.sw() * 0.6f);
  b.circle(64, 72, 5, kWhite, b.sw() * 0.6f);
  b.circle(80, 72, 5, kWhite, b.sw() * 0.6f);
}

void rattle(const Box& b) {
  b.s.line(b.X(56), b.Y(50), b.X(86), b.Y(92), style::kOutline, b.L(14) + 2 * b.sw());
  b.s.line(b.X(56), b.Y(50), b.X(86), b.Y(92), "#ffd166", b.L(14));
  b.circle(40, 36, 30, "#ff70a6");
  b.s.ellipse(b.X(40), b.Y(36), b.L(30), b.L(8), "none", "#ffffff", b.L(4), "opacity=\"0.8\"");
  b.s.gloss(b.X(40), b.Y(36), b.L(30), b.L(30));
  b.circle(86, 92, 7, "#ff70a6", b.sw() * 0.7f);
}

void book(const Box& b) {
  b.poly({{50, 22}, {92, 12}, {92, 82}, {50, 92}}, "#fffdf7");
  b.poly({{50, 22}, {8, 12}, {8, 82}, {50, 92}}, "#fffdf7");
  b.poly({{54, 26}, {88, 18}, {88, 78}, {54, 86}}, "#a0c4ff", b.sw() * 0.5f);
  star(b.s, b.X(71), b.Y(50), b.L(12), b.L(5.5f), "#ffd60a", b.sw() * 0.5f);
  for (float y : {34.f, 48.f, 62.f}) b.s.line(b.X(16), b.Y(y - 6), b.X(42), b.Y(y), "#adb5bd", b.L(4));
}

void teddy(const Box& b) {
  const std::string fur = "#c68b59", light = "#e8c39e";
  b.circle(26, 20, 12, fur);
  b.circle(74, 20, 12, fur);
  b.ellipse(50, 74, 30, 24, fur);
  b.circle(50, 38, 28, fur);
  b.ellipse(50, 48, 13, 10, light, b.sw() * 0.6f);
  b.circle(40, 32, 3.5f, style::kOutline, 0);
  b.circle(60, 32, 3.5f, style::kOutline, 0);
  b.ellipse(50, 44, 5, 3.5f, style::kOutline, 0);
  b.ellipse(50, 78, 14, 12, light, b.sw() * 0.6f);
}

void lock(const Box& b) {
  b.s.path(P().M(b.X(28), b.Y(46)).L(b.X(28), b.Y(32)).A(b.L(22), b.L(22), 0, false, true, b.X(72), b.Y(32))
               .L(b.X(72), b.Y(46)).str(),
           "none", style::kOutline, b.L(14) + 2 * b.sw());
  b.s.path(P().M(b.X(28), b.Y(46)).L(b.X(28), b.Y(32)).A(b.L(22), b.L(22), 0, false, true, b.X(72), b.Y(32))
               .L(b.X(72), b.Y(46)).str(),
           "none", "#ced4da", b.L(14));
  b.rect(12, 42, 76, 54, 12, b.s.vertical(parseColour("#ffd166"), parseColour("#f4a261")));
  b.circle(50, 64, 8, style::kOutline, 0);
  b.rect(46, 66, 8, 16, 3, style::kOutline, 0);
}

void exitDoor(const Box& b) {
  // An open door with an arrow stepping out of it: leaving.
  b.rect(10, 6, 50, 88, 6, "#ffd6a5");
  b.poly({{14, 10}, {44, 18}, {44, 94}, {14, 90}}, "#f4a261");
  b.circle(38, 56, 3, style::kOutline, 0);
  b.poly({{50, 40}, {70, 40}, {70, 26}, {94, 50}, {70, 74}, {70, 60}, {50, 60}}, "#70e000");
}

void clock(const Box& b) {
  b.circle(28, 14, 10, "#ffd166");
  b.circle(72, 14, 10, "#ffd166");
  b.circle(50, 54, 42, kWhite);
  for (int i = 0; i < 12; ++i) {
    const float a = i * 3.14159265f / 6;
    b.s.line(b.X(50 + 32 * std::cos(a)), b.Y(54 + 32 * std::sin(a)), b.X(50 + 36 * std::cos(a)),
             b.Y(54 + 36 * std::sin(a)), style::kOutline, b.L(3));
  }
  b.s.line(b.X(50), b.Y(54), b.X(50), b.Y(30), style::kOutline, b.L(6));
  b.s.line(b.X(50), b.Y(54), b.X(68), b.Y(62), "#e63946", b.L(5));
  b.circle(50, 54, 4, style::kOutline, 0);
}

void screw(const Box& b) {
  b.circle(50, 50, 44, b.s.radial(parseColour("#f1f3f5"), parseColour("#868e96")));
  b.s.line(b.X(24), b.Y(50), b.X(76), b.Y(50), style::kOutline, b.L(12));
}

void bigStar(const Box& b) { star(b.s, b.X(50), b.Y(52), b.L(46), b.L(21), "#ffd60a", b.sw()); }

}  // namespace

void icon(Svg& s, const std::string& name, float cx, float cy, float size) {
  const Box b{s, cx, cy, size / 100};
  if (name == "house") house(b);
  else if (name == "next") arrowRight(b);
  else if (name == "play") triangle(b);
  else if (name == "tick") tickMark(b);
  else if (name == "cross") crossMark(b);
  else if (name == "go") chevrons(b);
  else if (name == "more") moreGames(b);
  else if (name == "video") video(b);
  else if (name == "tap") tap(b);
  else if (name == "jump") jump(b);
  else if (name == "page") page(b);
  else if (name == "tape") tape(b);
  else if (name == "pacifier") pacifier(b);
  else if (name == "radio") radio(b);
  else if (name == "rattle") rattle(b);
  else if (name == "book") book(b);
  else if (name == "teddy") teddy(b);
  else if (name == "lock") lock(b);
  else if (name == "exit") exitDoor(b);
  else if (name == "clock") clock(b);
  else if (name == "screw") screw(b);
  else bigStar(b);
}

}  // namespace assetgen::play
