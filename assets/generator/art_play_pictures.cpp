// Little pictures of each activity, for the hubs' frames, the mini-game tiles, the help cards and
// the loading pictures: a child picks the bath by seeing a bath.
#include <cmath>

#include "art_play.h"

namespace assetgen::play {
namespace {

const char* kO = style::kOutline;

// A picture is drawn in a 100 x 100 unit square centred in its rectangle; the background fills
// the whole rectangle, whose edges in units are x0..x1 and y0..y1.
struct Scene {
  Svg& s;
  float x0, y0, x1, y1;
  float sw;  // outline width in units
  void fill(const std::string& paint) const { s.rect(x0 - 1, y0 - 1, x1 - x0 + 2, y1 - y0 + 2, 0, paint, ""); }
  void floor(float fromY, const std::string& paint) const {
    s.rect(x0 - 1, fromY, x1 - x0 + 2, y1 - fromY + 1, 0, paint, "");
    s.line(x0 - 1, fromY, x1 + 1, fromY, kO, sw * 0.6f, "opacity=\"0.35\"");
  }
};

Colour C(const char* hex) { return parseColour(hex); }

void tiles(const Scene& sc, float step, const std::string& line) {
  for (float x = std::floor(sc.x0 / step) * step; x <= sc.x1; x += step)
    sc.s.line(x, sc.y0, x, sc.y1, line, sc.sw * 0.35f);
  for (float y = std::floor(sc.y0 / step) * step; y <= sc.y1; y += step)
    sc.s.line(sc.x0, y, sc.x1, y, line, sc.sw * 0.35f);
}

void cloud(const Scene& sc, float cx, float cy, float k) {
  Svg& s = sc.s;
  const std::string white = "#ffffff";
  for (auto [dx, dy, r] : {std::tuple{-9.f, 2.f, 7.f}, {0.f, -3.f, 9.f}, {9.f, 2.f, 7.f}})
    s.ellipse(cx + dx * k, cy + dy * k, r * k, r * k, white, kO, sc.sw * 0.7f);
  s.rect(cx - 15 * k, cy + 1 * k, 30 * k, 8 * k, 4 * k, white, kO, sc.sw * 0.7f);
  // Cover the inner outlines so the puffs read as one cloud.
  for (auto [dx, dy, r] : {std::tuple{-9.f, 2.f, 6.f}, {0.f, -3.f, 8.f}, {9.f, 2.f, 6.f}})
    s.ellipse(cx + dx * k, cy + dy * k, r * k, r * k, white, "");
  s.rect(cx - 14 * k, cy + 1.5f * k, 28 * k, 6.5f * k, 3 * k, white, "");
}

void sun(const Scene& sc, float cx, float cy, float r) {
  for (int i = 0; i < 10; ++i) {
    const float a = i * 3.14159265f / 5;
    sc.s.line(cx + r * 1.25f * std::cos(a), cy + r * 1.25f * std::sin(a), cx + r * 1.6f * std::cos(a),
              cy + r * 1.6f * std::sin(a), "#ffb703", sc.sw * 1.2f);
  }
  sc.s.ellipse(cx, cy, r, r, sc.s.radial(C("#fff3b0"), C("#ffd60a")), kO, sc.sw);
}

void bath(const Scene& sc) {
  Svg& s = sc.s;
  sc.fill(s.vertical(C("#caf0f8"), C("#90e0ef")));
  tiles(sc, 12.5f, "#ffffff");
  sc.floor(82, "#48cae4");
  // The baby sits in the tub, only the head above the foam.
  babyHead(s, 50, 44, 17, "laughing");
  s.path(P().M(8, 56).L(92, 56).L(86, 84).Q(84, 90, 76, 90).L(24, 90).Q(16, 90, 14, 84).Z().str(),
         s.vertical(C("#ffffff"), C("#dee2e6")), kO, sc.sw);
  s.rect(4, 52, 92, 8, 4, "#ffffff", kO, sc.sw);
  s.rect(22, 88, 7, 7, 2, "#ffd166", kO, sc.sw * 0.8f);
  s.rect(71, 88, 7, 7, 2, "#ffd166", kO, sc.sw * 0.8f);
  for (auto [x, y, r] : {std::tuple{20.f, 49.f, 6.f}, {30.f, 46.f, 5.f}, {70.f, 47.f, 6.f}, {79.f, 49.f, 5.f},
                         {60.f, 30.f, 3.f}, {66.f, 22.f, 4.f}, {34.f, 24.f, 3.f}}) {
    s.ellipse(x, y, r, r, "#ffffff", "#7fb8d4", sc.sw * 0.5f, "fill-opacity=\"0.85\"");
    s.ellipse(x - r * 0.35f, y - r * 0.35f, r * 0.25f, r * 0.25f, "#ffffff", "");
  }
  // A rubber duck on the rim.
  s.ellipse(86, 46, 8, 6, "#ffd60a", kO, sc.sw * 0.8f);
  s.ellipse(82, 39, 5, 5, "#ffd60a", kO, sc.sw * 0.8f);
  s.polygon({{77, 38}, {73, 40}, {77, 41}}, "#fb8500", kO, sc.sw * 0.5f);
  s.ellipse(81, 38, 0.9f, 0.9f, kO, "");
  s.groundShadow(50, 93, 40, 4);
}

void house(const Scene& sc) {
  Svg& s = sc.s;
  sc.fill(s.vertical(C("#a2d2ff"), C("#e0f2ff")));
  cloud(sc, 14, 16, 0.6f);
  sun(sc, 86, 14, 7);
  sc.floor(84, "#80ed99");
  s.groundShadow(50, 88, 40, 4);
  s.rect(20, 44, 60, 44, 2, s.vertical(C("#fff1e6"), C("#fde2e4")), kO, sc.sw);
  s.polygon({{50, 12}, {90, 46}, {10, 46}}, "#e63946", kO, sc.sw);
  s.rect(42, 62, 16, 26, 3, "#f4a261", kO, sc.sw);
  s.ellipse(54, 76, 1.3f, 1.3f, kO, "");
  for (float x : {25.f, 63.f}) {
    s.rect(x, 54, 12, 12, 2, "#caf0f8", kO, sc.sw * 0.8f);
    s.line(x + 6, 54, x + 6, 66, kO, sc.sw * 0.5f);
    s.line(x, 60, x + 12, 60, kO, sc.sw * 0.5f);
  }
  // Bunting under the roof: the decoration the activity is about.
  s.path(P().M(16, 48).Q(50, 58, 84, 48).str(), "none", kO, sc.sw * 0.5f);
  const char* flags[] = {"#ffbe0b", "#3a86ff", "#ff006e", "#8ac926", "#8338ec"};
  for (int i = 0; i < 5; ++i) {
    const float x = 22 + i * 14, y = 50.5f + 5 * std::sin((i + 0.5f) / 5 * 3.14159f) - 1;
    s.polygon({{x - 4, y}, {x + 4, y}, {x, y + 8}}, flags[i], kO, sc.sw * 0.5f);
  }
  star(s, 50, 33, 6, 2.8f, "#ffd60a", sc.sw * 0.6f);
}

void play(const Scene& sc) {
  Svg& s = sc.s;
  sc.fill(s.vertical(C("#d8f3dc"), C("#b7e4c7")));
  sc.floor(80, "#95d5b2");
  // Blocks, a beach ball and a balloon: toys and games.
  s.groundShadow(30, 88, 24, 4);
  s.rect(10, 60, 20, 20, 3, "#ff595e", kO, sc.sw);
  s.rect(32, 60, 20, 20, 3, "#1982c4", kO, sc.sw);
  s.rect(21, 40, 20, 20, 3, "#ffca3a", kO, sc.sw);
  s.text(20, 70, 13, "1", "#ffffff");
  s.text(42, 70, 13, "2", "#ffffff");
  s.text(31, 50, 13, "3", "#ffffff");
  s.groundShadow(72, 88, 17, 3.5f);
  s.ellipse(72, 70, 16, 16, "#ffffff", kO, sc.sw);
  s.path(P().M(72, 54).Q(60, 70, 72, 86).Q(66, 70, 72, 54).Z().str(), "#ff595e", kO, sc.sw * 0.5f);
  s.path(P().M(72, 54).Q(84, 70, 72, 86).Q(78, 70, 72, 54).Z().str(), "#1982c4", kO, sc.sw * 0.5f);
  s.path(P().M(56, 70).Q(72, 60, 88, 70).Q(72, 66, 56, 70).Z().str(), "#ffca3a", kO, sc.sw * 0.5f);
  s.gloss(72, 70, 16, 16);
  s.path(P().M(78, 36).Q(74, 46, 80, 54).str(), "none", kO, sc.sw * 0.5f);
  balloon(s, 78, 20, 9, 12, C("#ff70a6"));
}

void eating(const Scene& sc) {
  Svg& s = sc.s;
  sc.fill(s.vertical(C("#fff1e6"), C("#ffe5d9")));
  for (float x = std::floor(sc.x0 / 10) * 10; x <= sc.x1; x += 10)
    s.rect(x, sc.y0, 5, sc.y1 - sc.y0, 0, "#ffd7ba", "", 0, "opacity=\"0.6\"");
  sc.floor(76, "#e9c46a");
  babyHead(s, 34, 42, 20, "eating");
  // A bottle of milk held to the side and a bowl with a spoon on the table.
  s.rect(70, 28, 16, 34, 6, "#ffffff", kO, sc.sw);
  s.rect(71.5f, 40, 13, 20, 4, "#fffdf7", "", 0);
  s.rect(68, 22, 20, 8, 3, "#ff8fab", kO, sc.sw * 0.8f);
  s.path(P().M(74, 22).Q(78, 8, 82, 22).Z().str(), "#ffd6a5", kO, sc.sw * 0.8f);
  for (float y : {38.f, 46.f, 54.f}) s.line(72, y, 76, y, "#8ecae6", sc.sw * 0.6f);
  s.groundShadow(50, 93, 26, 3.5f);
  s.path(P().M(28, 78).L(72, 78).Q(70, 94, 50, 94).Q(30, 94, 28, 78).Z().str(), "#4cc9f0", kO, sc.sw);
  s.ellipse(50, 78, 22, 4, "#fff3b0", kO, sc.sw * 0.7f);
  s.line(60, 76, 78, 62, kO, sc.sw * 2.6f);
  s.line(60, 76, 78, 62, "#dee2e6", sc.sw * 1.3f);
  s.ellipse(86, 80, 7, 7, "#e63946", kO, sc.sw * 0.8f);  // an apple
  s.path(P().M(86, 73).Q(88, 69, 91, 68).str(), "none", "#2d6a4f", sc.sw * 0.8f);
}

void sleeping(const Scene& sc) {
  Svg& s = sc.s;
  sc.fill(s.vertical(C("#240046"), C("#5a189a")));
  for (auto [x, y, r] : {std::tuple{14.f, 14.f, 3.f}, {36.f, 8.f, 2.f}, {58.f, 18.f, 2.5f}, {8.f, 40.f, 2.f},
                         {92.f, 44.f, 2.f}, {46.f, 30.f, 1.6f}})
    star(s, x, y, r * 1.4f, r * 0.6f, "#fff3b0", sc.sw * 0.35f);
  // A crescent moon: a full disc with a disc of the sky's colour over it.
  s.path(P().M(74, 8).A(13, 13, 0, true, false, 92, 26).A(16, 16, 0, false, true, 74, 8).Z().str(), "#ffe8a3", kO,
         sc.sw);
  // The baby asleep on a pillow under a blanket.
  s.rect(6, 58, 88, 34, 8, "#8d6e63", kO, sc.sw);
  s.ellipse(30, 56, 22, 10, "#ffffff", kO, sc.sw);
  babyHead(s, 32, 48, 14, "sleeping");
  s.path(P().M(8, 66).Q(50, 56, 92, 62).L(92, 84).Q(50, 90, 8, 86).Z().str(), "#ff8fab", kO, sc.sw);
  for (float x : {30.f, 50.f, 70.f}) s.ellipse(x, 75, 3, 3, "#ffffff", "", 0, "opacity=\"0.8\"");
  s.text(58, 34, 10, "z", "#caf0f8");
  s.text(66, 26, 13, "Z", "#caf0f8");
}

void cookies(const Scene& sc) {
  Svg& s = sc.s;
  sc.fill(s.vertical(C("#ffe8d6"), C("#ffd7ba")));
  sc.floor(80, "#b08968");
  s.groundShadow(46, 90, 30, 4);
  // A glass jar full of cookies with a red lid, one cookie out on the table.
  s.rect(18, 24, 56, 64, 14, "#e0fbfc", kO, sc.sw, "fill-opacity=\"0.9\"");
  auto cookie = [&](float x, float y, float r) {
    s.ellipse(x, y, r, r, "#d4a373", kO, sc.sw * 0.7f);
    for (auto [dx, dy] : {std::pair{-0.4f, -0.3f}, {0.3f, -0.35f}, {0.1f, 0.3f}, {-0.35f, 0.35f}, {0.45f, 0.2f}})
      s.ellipse(x + dx * r, y + dy * r, r * 0.13f, r * 0.13f, "#6f4518", "");
  };
  cookie(34, 72, 10);
  cookie(56, 72, 10);
  cookie(45, 54, 10);
  cookie(32, 46, 8);
  cookie(60, 48, 8);
  s.rect(24, 16, 44, 12, 4, "#e63946", kO, sc.sw);
  s.gloss(46, 56, 26, 30, 0.45f);
  cookie(84, 84, 9);
}

void balloons(const Scene& sc) {
  Svg& s = sc.s;
  sc.fill(s.vertical(C("#a2d2ff"), C("#e0f2ff")));
  cloud(sc, 80, 16, 0.6f);
  sc.floor(88, "#80ed99");
  // A bunch of three balloons on strings to count.
  for (auto [x, y] : {std::pair{26.f, 34.f}, {50.f, 24.f}, {74.f, 36.f}})
    s.path(P().M(x, y + 17).Q(x + (50 - x) * 0.3f, y + 40, 50, 92).str(), "none", kO, sc.sw * 0.5f);
  balloon(s, 26, 34, 12, 16, C("#e63946"));
  balloon(s, 74, 36, 12, 16, C("#ffd60a"));
  balloon(s, 50, 24, 12, 16, C("#38b000"));
  s.text(26, 36, 12, "1", "#ffffff", kO, sc.sw * 0.8f);
  s.text(50, 26, 12, "2", "#ffffff", kO, sc.sw * 0.8f);
  s.text(74, 38, 12, "3", "#ffffff", kO, sc.sw * 0.8f);
}

void rising(const Scene& sc) {
  Svg& s = sc.s;
  sc.fill(s.vertical(C("#48cae4"), C("#caf0f8")));
  cloud(sc, 22, 20, 0.7f);
  cloud(sc, 80, 60, 0.5f);
  sun(sc, 84, 14, 7);
  // Balloons at different heights, each with the little lines of rising under it.
  for (auto [x, y, c] : {std::tuple{24.f, 62.f, "#ff70a6"}, {52.f, 38.f, "#fb8500"}, {76.f, 74.f, "#00b4d8"}}) {
    s.path(P().M(x, y + 14).Q(x - 3, y + 22, x, y + 28).str(), "none", kO, sc.sw * 0.5f);
    for (float dx : {-7.f, 7.f}) s.line(x + dx, y + 22, x + dx, y + 30, "#ffffff", sc.sw * 0.8f);
    balloon(s, x, y, 10, 13, C(c));
  }
  // A burst star: popping them is the game.
  star(s, 50, 82, 9, 4, "#fff3b0", sc.sw * 0.6f, 8);
}

void abacus(const Scene& sc) {
  Svg& s = sc.s;
  sc.fill(s.vertical(C("#fff3b0"), C("#ffe066")));
  sc.floor(88, "#e9c46a");
  s.groundShadow(50, 92, 42, 4);
  s.rect(8, 14, 84, 74, 6, "#9c6644", kO, sc.sw);
  s.rect(15, 21, 70, 60, 3, "#fff8e1", kO, sc.sw * 0.7f);
  const char* beads[] = {"#e63946", "#fb8500", "#ffd60a", "#38b000", "#3a86ff"};
  for (int row = 0; row < 5; ++row) {
    const float y = 28 + row * 11.5f;
    s.line(15, y, 85, y, "#6f4518", sc.sw * 0.8f);
    for (int i = 0; i <= row; ++i) s.ellipse(22 + i * 9, y, 4.2f, 4.8f, beads[row], kO, sc.sw * 0.5f);
  }
  s.rect(4, 86, 10, 8, 2, "#9c6644", kO, sc.sw * 0.8f);
  s.rect(86, 86, 10, 8, 2, "#9c6644", kO, sc.sw * 0.8f);
}

void shadows(const Scene& sc) {
  Svg& s = sc.s;
  sc.fill(s.vertical(C("#e9f5db"), C("#caf0f8")));
  sc.floor(82, "#adb5bd");
  // A car whose front wheel has come off, and the wheel's dark place waiting for it.
  auto car = [&](float dx, float dy, float k, bool dark) {
    const std::string body = dark ? "#495057" : "#e63946", glass = dark ? "#495057" : "#caf0f8";
    const std::string ink = dark ? "#495057" : kO;
    s.path(P().M(dx + 4 * k, dy + 30 * k).L(dx + 16 * k, dy + 28 * k).L(dx + 26 * k, dy + 12 * k)
               .L(dx + 60 * k, dy + 12 * k).L(dx + 72 * k, dy + 28 * k).L(dx + 86 * k, dy + 30 * k)
               .Q(dx + 92 * k, dy + 32 * k, dx + 92 * k, dy + 40 * k).L(dx + 92 * k, dy + 46 * k)
               .L(dx + 4 * k, dy + 46 * k).Z().str(),
           body, ink, sc.sw);
    s.polygon({{dx + 30 * k, dy + 17 * k}, {dx + 44 * k, dy + 17 * k}, {dx + 44 * k, dy + 28 * k},
               {dx + 22 * k, dy + 28 * k}},
              glass, ink, sc.sw * 0.7f);
    s.polygon({{dx + 48 * k, dy + 17 * k}, {dx + 58 * k, dy + 17 * k}, {dx + 66 * k, dy + 28 * k},
               {dx + 48 * k, dy + 28 * k}},
              glass, ink, sc.sw * 0.7f);
  };
  car(4, 22, 1, false);
  s.ellipse(73, 68, 9, 9, "#343a40", kO, sc.sw);  // back wheel in place
  s.ellipse(73, 68, 4, 4, "#ced4da", kO, sc.sw * 0.5f);
  s.ellipse(27, 68, 9.5f, 9.5f, "#343a40", "", 0, "opacity=\"0.45\"");  // the shadow to fill
  // The loose wheel, on its way to its shadow.
  s.ellipse(30, 90, 9, 9, "#343a40", kO, sc.sw);
  s.ellipse(30, 90, 4, 4, "#ced4da", kO, sc.sw * 0.5f);
  s.path(P().M(40, 86).Q(46, 78, 38, 74).str(), "none", "#ffffff", sc.sw * 1.2f, "stroke-dasharray=\"2 3\"");
}

void baby(const Scene& sc) {
  Svg& s = sc.s;
  sc.fill(s.vertical(C("#ffc8dd"), C("#ffafcc")));
  for (float x = std::floor(sc.x0 / 40) * 40; x <= sc.x1; x += 40)
    for (float y = std::floor(sc.y0 / 40) * 40; y <= sc.y1; y += 40)
      s.ellipse(x + 20, y + 20, 4, 4, "#ffffff", "", 0, "opacity=\"0.45\"");
  // The start screen lays its title over the top right and its two buttons down the right below
  // it, so the sun and the star keep to the gap between them and the toys to the left.
  const float right = std::min(sc.x1 - 13, 130.f);
  sun(sc, right, 33, 7);
  star(s, right - 20, 36, 5, 2.2f, "#ffd60a", sc.sw * 0.6f);
  cloud(sc, sc.x0 + 20, sc.y0 + 18, 0.7f);
  // Toys beside the baby: two balloons tied to a pair of blocks.
  const float left = std::max(sc.x0 + 14, -30.f);
  for (auto [x, y, c] : {std::tuple{left, 30.f, "#38b000"}, {left + 14, 40.f, "#e63946"}})
    balloon(s, x, y, 9, 12, C(c));
  s.path(P().M(left, 43).Q(left + 4, 66, left + 8, 78).str(), "none", kO, sc.sw * 0.5f);
  s.path(P().M(left + 14, 53).Q(left + 12, 68, left + 8, 78).str(), "none", kO, sc.sw * 0.5f);
  s.rect(left - 8, 80, 16, 16, 3, "#ffca3a", kO, sc.sw);
  s.text(left, 88, 11, "1", "#ffffff");
  s.rect(left + 2, 72, 16, 16, 3, "#1982c4", kO, sc.sw);
  s.text(left + 10, 80, 11, "2", "#ffffff");
  s.groundShadow(50, 96, 36, 4);
  s.ellipse(50, 92, 30, 14, "#a0c4ff", kO, sc.sw);  // body in a blue romper
  babyHead(s, 50, 54, 30, "laughing");
}

}  // namespace

void activity(Svg& s, const std::string& name, float x, float y, float w, float h) {
  const float k = std::min(w, h) / 100;
  const float ox = x + (w - 100 * k) / 2, oy = y + (h - 100 * k) / 2;
  const float sw = std::clamp(5.f / k, 1.4f, 2.6f);
  s.open("transform=\"translate(" + num(ox) + " " + num(oy) + ") scale(" + num(k) + ")\"");
  const Scene sc{s, (x - ox) / k, (y - oy) / k, (x + w - ox) / k, (y + h - oy) / k, sw};
  if (name == "bath") bath(sc);
  else if (name == "house") house(sc);
  else if (name == "play") play(sc);
  else if (name == "eating") eating(sc);
  else if (name == "sleeping") sleeping(sc);
  else if (name == "cookies") cookies(sc);
  else if (name == "balloons") balloons(sc);
  else if (name == "rising") rising(sc);
  else if (name == "abacus") abacus(sc);
  else if (name == "shadows") shadows(sc);
  else baby(sc);
  s.close();
}

}  // namespace assetgen::play
