// The bathroom and its things: the tub (back and front), water, bubbles, the tap, the shower and
// the bath tools. Positions in the bathroom follow the bath screen's layout (y measured down from
// the top of the 768 x 1024 screen): the tub stands from x 74 to 694 with its feet at y 897.
#include "art_scenes.h"

namespace assetgen::scenes {
namespace {

std::string tr(const Box& m, float unitW) {
  return "transform=\"translate(" + num(m.x) + " " + num(m.y) + ") scale(" + num(m.w / unitW) + ")\"";
}

const char* kEnamel = "#fbfdff";
const char* kWater = "#5cc8f0";

// Tiles of side `tile` with grout lines, as a pattern fill.
std::string tilePattern(Svg& s, float tile, const char* face, const char* grout, float ox = 0, float oy = 0) {
  const std::string id = s.newId("tiles");
  const std::string g = s.radial(mixWhite(col(face), 0.45f), col(face), 0.3f, 0.25f);
  s.def("<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" x=\"" + num(ox) + "\" y=\"" + num(oy) +
        "\" width=\"" + num(tile) + "\" height=\"" + num(tile) + "\"><rect width=\"" + num(tile) + "\" height=\"" +
        num(tile) + "\" fill=\"" + grout + "\"/><rect x=\"2\" y=\"2\" width=\"" + num(tile - 4) + "\" height=\"" +
        num(tile - 4) + "\" rx=\"5\" fill=\"" + g + "\"/></pattern>");
  return "url(#" + id + ")";
}

void window(Svg& s, float x, float y, float w, float h, bool night) {
  const float o = style::outlineWidth(std::min(w, h));
  s.rect(x - 8, y - 8, w + 16, h + 16, 14, "#ffffff", style::kOutline, o);
  s.rect(x, y, w, h, 8, night ? s.vertical(col("#1b1f5e"), col("#4a3f8f")) : s.vertical(col("#7ccbff"), col("#d8f1ff")),
         style::kOutline, o * 0.7f);
  if (night) {
    s.ellipse(x + w * 0.68f, y + h * 0.3f, w * 0.16f, w * 0.16f, "#fff3b0", "");
    s.ellipse(x + w * 0.75f, y + h * 0.26f, w * 0.14f, w * 0.14f, "#3a3480", "");
    for (int i = 0; i < 5; ++i) sparkle(s, x + w * (0.15f + 0.17f * i), y + h * (0.62f + 0.12f * ((i * 7) % 3 - 1)), 6, "#fff7c2");
  } else {
    for (int i = 0; i < 2; ++i) {
      const float cx = x + w * (0.3f + 0.4f * i), cy = y + h * (0.3f + 0.25f * i);
      s.ellipse(cx, cy, w * 0.14f, h * 0.07f, "#ffffff", "", 0, op(0.9f));
      s.ellipse(cx + w * 0.08f, cy - h * 0.04f, w * 0.09f, h * 0.07f, "#ffffff", "", 0, op(0.9f));
    }
  }
  s.line(x + w / 2, y, x + w / 2, y + h, "#ffffff", o * 1.6f);
  s.line(x, y + h / 2, x + w, y + h / 2, "#ffffff", o * 1.6f);
}

void bathroom(Svg& s, const Box& b, const Look&) {
  const float floorY = 780;
  s.rect(0, 0, b.w, floorY, 0, tilePattern(s, 64, "#cfeaff", "#a9cde8", 0, 0), "");
  s.rect(0, 0, b.w, floorY, 0, s.vertical({1, 1, 1, 0.25f}, {0.4f, 0.6f, 0.8f, 0.15f}), "");
  // A band of darker tiles at hand height, as bathrooms have.
  s.rect(0, 600, b.w, 32, 0, "#7fb8e6", "");
  s.rect(0, 604, b.w, 24, 0, "#a9d4f5", "");
  // Below the corner button (down to y 125) and the shower head parked over the tub.
  window(s, 56, 150, 170, 170, false);
  // A hand towel (blue, unlike the orange bath towel the child uses) hanging on its hook and a shelf with a duck, on the wall to the right.
  s.line(560, 180, 720, 180, "#b08968", 10);
  s.path(P().M(585, 180).L(585, 330).Q(600, 345, 615, 330).Q(630, 345, 645, 330).Q(660, 345, 675, 330).Q(690, 345, 700, 330).L(700, 180).Z(),
         s.vertical(col("#9bf6ff"), col("#4cc9f0")), style::kOutline, 4);
  for (float yy : {240.f, 290.f}) s.line(588, yy, 697, yy, "#ffffff", 7);
  s.rect(540, 400, 190, 16, 6, "#ffffff", style::kOutline, 4);
  s.ellipse(690, 376, 28, 22, "#ffd60a", style::kOutline, 4);
  s.ellipse(668, 356, 15, 15, "#ffd60a", style::kOutline, 4);
  s.path(P().M(654, 356).L(640, 361).L(654, 366).Z(), "#f77f00", style::kOutline, 2);
  s.ellipse(666, 352, 3, 3, style::kEye, "");
  s.rect(565, 366, 26, 34, 8, "#c77dff", style::kOutline, 4);
  s.rect(600, 380, 22, 20, 6, "#90e0ef", style::kOutline, 4);
  // Floor tiles, a skirting board and the light on the floor.
  s.rect(0, floorY, b.w, b.h - floorY, 0, tilePattern(s, 96, "#f1e4d1", "#cdb79e", 0, floorY), "");
  s.rect(0, floorY, b.w, b.h - floorY, 0, s.vertical({0.3f, 0.2f, 0.1f, 0.15f}, {1, 1, 1, 0.1f}), "");
  s.rect(0, floorY - 14, b.w, 18, 0, "#ffffff", style::kOutline, 4);
  // The bath mat where the baby walks in.
  s.rect(-20, 930, 250, 60, 26, "#90be6d", style::kOutline, 5);
  s.rect(-10, 940, 230, 40, 18, "none", "#c5e6a6", 4, "stroke-dasharray=\"10 8\"");
}

// The tub's parts in the tub picture's own frame (620 x 600).
const float kBodyTop = 117, kBodyBottom = 440, kFrontTop = 210;

std::string tubBodyPath(float x0, float x1, float top, float bottom) {
  return P().M(x0, top).L(x1, top).C(x1, bottom - 60, x1 - 60, bottom, x1 - 150, bottom).L(x0 + 150, bottom)
      .C(x0 + 60, bottom, x0, bottom - 60, x0, top).Z();
}

void tubBack(Svg& s, const Box& b, const Look&) {
  const float sx = b.w / 620, sy = b.h / 600;
  s.open("transform=\"scale(" + num(sx) + " " + num(sy) + ")\"");
  s.groundShadow(310, 590, 300, 16, 0.3f);
  // Claw feet, gold.
  for (float fx : {116.f, 504.f}) {
    s.path(P().M(fx - 22, 420).L(fx + 22, 420).Q(fx + 18, 520, fx + 30, 575).Q(fx + 32, 596, fx + 10, 596)
               .L(fx - 10, 596).Q(fx - 32, 596, fx - 30, 575).Q(fx - 18, 520, fx - 22, 420).Z(),
           s.vertical(col("#ffd166"), col("#e09f3e")), style::kOutline, 5);
    s.ellipse(fx, 590, 34, 10, "#e09f3e", style::kOutline, 4);
  }
  s.path(tubBodyPath(12, 608, 205, kBodyBottom), s.vertical(col("#ffffff"), col("#cfdbe6")), style::kOutline, 6);
  // The rolled rim seen a little from above, and the inside of the tub within it: its upper
  // half shows over the front wall, the tub's back.
  s.ellipse(310, 205, 302, kFrontTop + 2 - kBodyTop, s.vertical(col("#ffffff"), col("#e6eef5")), style::kOutline, 6);
  s.ellipse(310, 214, 280, kFrontTop - 12 - kBodyTop, s.vertical(col("#a9c4da"), col("#e3edf5")), style::kOutline, 5);
  s.path(P().M(70, 170).Q(310, 118, 550, 170), "none", "#ffffff", 7, op(0.7f));
  s.close();
}

// The near half of the rim dips towards the middle, as a tub seen a little from above does: the
// ends stay at the rim's height (the faces above it), and in the middle the water the tap fills
// shows over it. The belly hangs below the flat bottom between the feet, so the legs of a baby
// standing in the tub stay inside it.
const float kNearLipDip = 312, kBellyDip = 530;

void tubFront(Svg& s, const Box& b, const Look&) {
  const float sx = b.w / 620, sy = b.h / 600;
  s.open("transform=\"scale(" + num(sx) + " " + num(sy) + ")\"");
  const float top = kFrontTop + 12, bottom = 444;
  // A quadratic's control point sits twice as far out as its middle reaches.
  const float lipCtl = 2 * kNearLipDip - top;
  s.path(P().M(6, top).Q(310, lipCtl, 614, top).C(614, bottom + 26, 460, kBellyDip, 310, kBellyDip)
             .C(160, kBellyDip, 6, bottom + 26, 6, top).Z(),
         s.vertical(col(kEnamel), col("#d5e2ee")), style::kOutline, 6);
  // The rolled rim: a thick rounded lip along the near edge, with its shine.
  const std::string lip = P().M(16, kFrontTop + 15).Q(310, 2 * (kNearLipDip - 12) - kFrontTop - 15, 604, kFrontTop + 15);
  s.path(lip, "none", style::kOutline, 36);
  s.path(lip, "none", "#ffffff", 24);
  s.path(P().M(34, kFrontTop + 9).Q(310, 2 * (kNearLipDip - 18) - kFrontTop - 9, 586, kFrontTop + 9), "none", "#e6eef5", 5,
         op(0.9f));
  // A soft shine and a row of painted waves along the side.
  s.path(P().M(60, 290).Q(80, 390, 170, 420), "none", "#ffffff", 14, op(0.9f));
  P waves;
  waves.M(120, 350);
  for (int i = 0; i < 8; ++i) waves.Q(150 + i * 50, 330 + (i % 2) * 40, 170 + i * 50, 350);
  s.path(waves, "none", "#8ecae6", 8);
  for (int i = 0; i < 4; ++i) bubble(s, 420 + i * 40, 400 - (i % 2) * 18, 12 + (i % 3) * 4, 0.9f);
  s.close();
}

void tubWater(Svg& s, const Box& b, const Look&) {
  // Only the top shows over the tub's near rim, so the surface is a calm, light band with small
  // ripples rather than tall waves.
  P p;
  p.M(b.x, b.Y(0.12f));
  for (int i = 0; i < 8; ++i) {
    const float x0 = b.X(i / 8.f), x1 = b.X((i + 1) / 8.f);
    p.Q((x0 + x1) / 2, b.Y(i % 2 ? 0.16f : 0.02f), x1, b.Y(0.12f));
  }
  p.L(b.r(), b.b()).L(b.x, b.b()).Z();
  s.path(p, s.vertical(col("#7fd8ff"), col("#1f8fd0")), "#1d7fb8", ow(b) * 0.8f, op(0.92f));
  s.ellipse(b.X(0.5f), b.Y(0.2f), b.w * 0.42f, b.h * 0.06f, "#ffffff", "", 0, op(0.45f));
  for (int i = 0; i < 5; ++i) s.line(b.X(0.1f + 0.18f * i), b.Y(0.32f), b.X(0.18f + 0.18f * i), b.Y(0.32f), "#ffffff", 4, op(0.7f));
}

void puddle(Svg& s, const Box& b, const Look& l) {
  Scatter r(l.name);
  P p;
  const int n = 10;
  for (int i = 0; i <= n; ++i) {
    const float a = 2 * float(M_PI) * (i % n) / n, k = i % n == 0 ? 1 : r.in(0.8f, 1.05f);
    const float x = b.cx() + b.w * 0.48f * k * std::cos(a), y = b.cy() + b.h * 0.46f * k * std::sin(a);
    if (i == 0) p.M(x, y);
    else p.Q(b.cx() + b.w * 0.56f * std::cos(a - 0.3f), b.cy() + b.h * 0.52f * std::sin(a - 0.3f), x, y);
  }
  s.path(p.Z(), s.radial(col("#bfe9ff"), col("#4aa8e8"), 0.4f, 0.35f), "#2f7fc1", ow(b) * 0.7f, op(0.9f));
  s.ellipse(b.X(0.33f), b.Y(0.38f), b.w * 0.14f, b.h * 0.1f, "#ffffff", "", 0, op(0.75f));
  s.ellipse(b.X(0.62f), b.Y(0.62f), b.w * 0.06f, b.h * 0.05f, "#ffffff", "", 0, op(0.6f));
}

void bubbles(Svg& s, const Box& b, const Look& l) {
  Scatter r(l.name);
  // A heap of foam: big bubbles along the bottom, smaller ones rising above.
  for (int row = 0; row < 4; ++row) {
    const int count = 11 - row * 2;
    const float rad = b.h * (0.2f - row * 0.035f);
    for (int i = 0; i < count; ++i) {
      const float x = b.X((i + 0.5f + r.in(-0.3f, 0.3f)) / count * (1 - row * 0.12f) + row * 0.06f);
      const float y = b.b() - rad - row * b.h * 0.22f - r.in(0, b.h * 0.06f);
      bubble(s, std::clamp(x, b.x + rad, b.r() - rad), y, rad * r.in(0.8f, 1.1f));
    }
  }
}

void splash(Svg& s, const Box& b, const Look& l) {
  // Six frames of a splash: a crown of water that rises (1-3) and falls back in drops (4-6).
  const int f = std::clamp(l.index, 1, 6);
  const float rise = f <= 3 ? f / 3.f : 1 - (f - 3) / 4.f;
  const float spread = 0.3f + 0.12f * f;
  s.ellipse(b.cx(), b.Y(0.88f), b.w * (0.25f + 0.04f * f), b.h * 0.1f, s.vertical(col("#bfefff"), col(kWater)), "#2a9fd6",
            ow(b) * 0.6f, op(0.9f));
  for (int i = -3; i <= 3; ++i) {
    const float tipX = b.cx() + i * b.w * spread / 6, tipY = b.Y(0.85f - 0.75f * rise * (1 - std::abs(i) * 0.15f));
    if (f <= 3) {
      s.path(P().M(b.cx() + i * b.w * 0.05f - 10, b.Y(0.86f)).Q(tipX - 6, (tipY + b.Y(0.86f)) / 2, tipX, tipY)
                 .Q(tipX + 6, (tipY + b.Y(0.86f)) / 2, b.cx() + i * b.w * 0.05f + 10, b.Y(0.86f)).Z(),
             s.vertical(col("#e6f9ff"), col(kWater)), "#2a9fd6", 2, op(0.9f));
    }
    const float dr = b.m() * (0.035f + 0.01f * (3 - std::abs(i) % 3));
    s.ellipse(tipX + i * 4.f * f, tipY - dr * 1.5f, dr, dr * 1.2f, "#a8e6ff", "#2a9fd6", 2, op(0.95f));
  }
}

void tapPipe(Svg& s, const Box& b, const Look&) {
  // A chrome spout from the wall on the right, its mouth turned down into the tub on the left.
  const float t = b.h * 0.36f;
  const std::string metal = s.vertical(col("#f4f7fa"), col("#8d99ae"));
  s.rect(b.r() - b.w * 0.12f, b.y, b.w * 0.12f, b.h, 6, metal, style::kOutline, ow(b));
  s.path(P().M(b.r() - b.w * 0.12f, b.y + b.h * 0.12f).L(b.X(0.2f), b.y + b.h * 0.12f).Q(b.x, b.y + b.h * 0.12f, b.x + 2, b.b() - 4)
             .L(b.x + 2 + t, b.b() - 4).Q(b.X(0.16f) + t * 0.6f, b.y + b.h * 0.12f + t, b.X(0.22f), b.y + b.h * 0.12f + t)
             .L(b.r() - b.w * 0.12f, b.y + b.h * 0.12f + t).Z(),
         metal, style::kOutline, ow(b));
  s.line(b.X(0.25f), b.y + b.h * 0.22f, b.X(0.8f), b.y + b.h * 0.22f, "#ffffff", 4, op(0.9f));
  s.ellipse(b.x + 2 + t / 2, b.b() - 4, t / 2, 4, "#5c677d", "");
}

// The bath tools. Each fills its box; `f` (the frame of a range) moves the tool in use.
void mop(Svg& s, const Box& b, const Look& l) {
  const int f = l.index;
  const float tilt = l.name.find("Thumb") != std::string::npos ? -20.f : (f - 2) * 9.f;
  const Box m = b.fit(150, 210);
  const float k = m.w / 150;
  s.open("transform=\"translate(" + num(m.x) + " " + num(m.y) + ") scale(" + num(k) + ") rotate(" + num(tilt) + " 75 140)\"");
  s.rect(68, 4, 14, 140, 7, s.linear(col("#d4a373"), col("#9c6644"), 68, 0, 82, 0), style::kOutline, 4);
  s.rect(40, 132, 70, 22, 8, "#6c757d", style::kOutline, 4);
  // The strands swing the other way as the mop is pushed.
  for (int i = 0; i < 7; ++i) {
    const float x = 40 + i * 11.5f, sway = (2 - f) * 6.f;
    s.path(P().M(x, 150).Q(x + sway, 178, x + sway * 1.6f, 204), "none", style::kOutline, 13);
    s.path(P().M(x, 150).Q(x + sway, 178, x + sway * 1.6f, 204), "none", hx(mixWhite(l.colour, 0.3f)), 8);
  }
  s.close();
}

void bottle(Svg& s, const Box& b, Colour c, float tilt, bool pump) {
  // A tipped bottle is drawn smaller so that its corners stay inside the box.
  const float fit = tilt != 0 && tilt != 180 ? 0.74f : 1;
  const Box m = b.fit(110, 170);
  const float k = m.w / 110 * fit;
  s.open("transform=\"translate(" + num(m.x + m.w * (1 - fit) / 2) + " " + num(m.y + m.h * (1 - fit) / 2) + ") scale(" +
         num(k) + ") rotate(" + num(tilt) + " 55 95)\"");
  if (pump) {
    s.rect(44, 6, 22, 34, 5, "#ffffff", style::kOutline, 4);
    s.rect(30, 2, 44, 12, 5, "#ffffff", style::kOutline, 4);
    s.rect(12, 4, 22, 8, 3, "#ffffff", style::kOutline, 3);
  } else {
    s.rect(38, 4, 34, 34, 8, hx(mixBlack(c, 0.25f)), style::kOutline, 4);
  }
  s.path(P().M(30, 36).L(80, 36).Q(104, 50, 104, 80).L(104, 150).Q(104, 166, 88, 166).L(22, 166).Q(6, 166, 6, 150)
             .L(6, 80).Q(6, 50, 30, 36).Z(),
         volume(s, c, 0.3f, 0.15f), style::kOutline, 4);
  s.rect(18, 84, 74, 54, 12, "#ffffff", style::kOutline, 3, op(0.9f));
  bubble(s, 44, 108, 12);
  bubble(s, 66, 118, 9);
  heart(s, 64, 98, 6, hx(c));
  s.add("<ellipse cx=\"24\" cy=\"70\" rx=\"7\" ry=\"22\" fill=\"#ffffff\" opacity=\"0.5\"/>");
  s.close();
}

void gel(Svg& s, const Box& b, const Look& l) {
  // Frame 2 tips the bottle over the tap to let the gel drip.
  const bool pour = l.index == 2 && l.name.find("Use") != std::string::npos;
  bottle(s, b, l.colour, pour ? -40 : 0, true);
}

void shampoo(Svg& s, const Box& b, const Look& l) {
  // Held upside down over the sponge in use, upright on its badge.
  const bool use = l.name.find("Use") != std::string::npos;
  bottle(s, b, l.colour, use ? 180 : 0, false);
  if (use) {
    const Box m = b.fit(110, 170);
    s.path(P().M(m.cx(), m.b() - 2).Q(m.cx() + 8, m.b() - 12, m.cx(), m.b() - 20), "none", "#ffffff", 3, op(0.6f));
  }
}

void drop(Svg& s, const Box& b, const Look& l) {
  s.path(P().M(b.cx(), b.y).C(b.X(0.75f), b.Y(0.35f), b.r(), b.Y(0.55f), b.r(), b.Y(0.7f)).A(b.w / 2, b.h * 0.3f, 0, 0, 1, b.x, b.Y(0.7f))
             .C(b.x, b.Y(0.55f), b.X(0.25f), b.Y(0.35f), b.cx(), b.y).Z(),
         s.radial(mixWhite(withAlpha(l.colour, 1), 0.5f), withAlpha(l.colour, 1), 0.35f, 0.6f), style::kOutline,
         std::max(1.5f, b.w * 0.06f));
  s.ellipse(b.X(0.35f), b.Y(0.66f), b.w * 0.1f, b.h * 0.08f, "#ffffff", "", 0, op(0.8f));
}

void drops(Svg& s, const Box& b, const Look& l) {
  Scatter r(l.name);
  for (int i = 0; i < 14; ++i) {
    const float dw = b.m() * r.in(0.07f, 0.12f);
    const float x = r.in(b.x, b.r() - dw), y = r.in(b.y, b.b() - dw * 1.5f);
    const Look water = Look::of(col("#7fd3f7"));
    drop(s, {x, y, dw, dw * 1.45f}, water);
  }
}

void soap(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(120, 80);
  s.rect(m.X(0.05f), m.Y(0.2f), m.w * 0.9f, m.h * 0.72f, m.h * 0.3f, volume(s, l.colour, 0.4f, 0.1f), style::kOutline, ow(m));
  s.rect(m.X(0.18f), m.Y(0.32f), m.w * 0.64f, m.h * 0.3f, m.h * 0.15f, hx(mixWhite(l.colour, 0.5f)), "");
  heart(s, m.cx(), m.Y(0.47f), m.h * 0.1f, "#ff8fab");
  bubble(s, m.X(0.82f), m.Y(0.18f), m.h * 0.16f);
  bubble(s, m.X(0.64f), m.Y(0.1f), m.h * 0.1f);
}

void foam(Svg& s, const Box& b, const Look& l) {
  Scatter r(l.name);
  // One soft white cloud of lather with a few bubbles showing in it.
  for (int i = 0; i < 9; ++i) {
    const float a = 2 * float(M_PI) * i / 9;
    const float rr = b.m() * r.in(0.2f, 0.26f);
    s.ellipse(b.cx() + (b.w / 2 - rr) * std::cos(a), b.cy() + (b.h / 2 - rr) * std::sin(a), rr, rr, "#ffffff",
              "#b8d8ee", 3);
  }
  s.ellipse(b.cx(), b.cy(), b.w * 0.36f, b.h * 0.33f, "#ffffff", "");
  for (int i = 0; i < 6; ++i) bubble(s, r.in(b.X(0.2f), b.X(0.8f)), r.in(b.Y(0.25f), b.Y(0.75f)), b.m() * r.in(0.06f, 0.11f));
}

void sponge(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(150, 90);
  s.path(P().M(m.X(0.08f), m.Y(0.15f)).Q(m.cx(), m.Y(0.02f), m.X(0.92f), m.Y(0.15f)).Q(m.r(), m.cy(), m.X(0.92f), m.Y(0.88f))
             .Q(m.cx(), m.b(), m.X(0.08f), m.Y(0.88f)).Q(m.x, m.cy(), m.X(0.08f), m.Y(0.15f)).Z(),
         volume(s, l.colour, 0.2f, 0.12f), style::kOutline, ow(m));
  s.path(P().M(m.X(0.08f), m.Y(0.66f)).Q(m.cx(), m.Y(0.58f), m.X(0.92f), m.Y(0.66f)), "none", "#90be6d", m.h * 0.06f);
  Scatter r(l.name);
  for (int i = 0; i < 9; ++i)
    s.ellipse(r.in(m.X(0.16f), m.X(0.84f)), r.in(m.Y(0.22f), m.Y(0.52f)), m.h * r.in(0.03f, 0.06f), m.h * r.in(0.03f, 0.05f),
              hx(mixBlack(l.colour, 0.2f)), "");
}

void goggles(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(130, 64);
  const float o = ow(m);
  s.path(P().M(m.x, m.cy()).Q(m.X(0.1f), m.Y(0.3f), m.X(0.2f), m.Y(0.4f)), "none", hx(mixBlack(l.colour, 0.2f)), m.h * 0.14f);
  s.path(P().M(m.r(), m.cy()).Q(m.X(0.9f), m.Y(0.3f), m.X(0.8f), m.Y(0.4f)), "none", hx(mixBlack(l.colour, 0.2f)), m.h * 0.14f);
  for (int side : {-1, 1}) {
    const float cx = m.cx() + side * m.w * 0.2f;
    s.ellipse(cx, m.cy(), m.w * 0.19f, m.h * 0.42f, hx(l.colour), style::kOutline, o);
    s.ellipse(cx, m.cy(), m.w * 0.14f, m.h * 0.3f, s.radial(col("#e0f7ff"), col("#7fd3f7")), style::kOutline, o * 0.6f);
    s.gloss(cx, m.cy(), m.w * 0.14f, m.h * 0.3f, 0.8f);
  }
  s.rect(m.cx() - m.w * 0.05f, m.cy() - m.h * 0.08f, m.w * 0.1f, m.h * 0.16f, 3, hx(l.colour), style::kOutline, o * 0.6f);
}

void shower(Svg& s, const Box& b, const Look& l) {
  // A hand shower seen from the front: the hose comes down from above, the head sprays below.
  const Box m = b.fit(220, 200);
  const float k = m.w / 220;
  s.open("transform=\"translate(" + num(m.x) + " " + num(m.y) + ") scale(" + num(k) + ")\"");
  s.path("M110,0 Q100,40 110,70", "none", style::kOutline, 20);
  s.path("M110,0 Q100,40 110,70", "none", "#adb5bd", 13);
  s.rect(96, 60, 28, 50, 10, s.linear(col("#f4f7fa"), col("#8d99ae"), 96, 0, 124, 0), style::kOutline, 4);
  s.path("M40,110 L180,110 Q200,110 196,128 L186,150 Q183,158 174,158 L46,158 Q37,158 34,150 L24,128 Q20,110 40,110 Z",
         volume(s, l.colour, 0.35f, 0.15f), style::kOutline, 5);
  s.rect(44, 150, 132, 14, 7, "#dee2e6", style::kOutline, 4);
  for (int i = 0; i < 7; ++i) s.ellipse(56 + i * 18, 157, 3, 3, "#495057", "");
  for (int i = 0; i < 7; ++i) {
    const float x = 56 + i * 18;
    s.line(x, 170, x + (i - 3) * 5, 196, "#7fd3f7", 5, op(0.9f));
  }
  s.close();
}

void towel(Svg& s, const Box& b, const Look& l) {
  // A fluffy towel folded over once, with two stripes and a row of soft tassels.
  const Box m = b.fit(190, 150);
  s.open(tr(m, 190));
  s.rect(8, 10, 174, 118, 22, volume(s, l.colour, 0.25f, 0.1f), style::kOutline, 5);
  s.rect(8, 10, 174, 46, 20, hx(mixWhite(l.colour, 0.3f)), style::kOutline, 5);
  s.path("M20,46 Q95,58 170,46", "none", hx(mixBlack(l.colour, 0.12f)), 4);
  for (float y : {82.f, 100.f}) s.line(12, y, 178, y, "#ffffff", 7);
  for (int i = 0; i < 8; ++i) s.ellipse(26 + i * 20.f, 138, 6, 9, hx(mixBlack(l.colour, 0.05f)), style::kOutline, 3);
  s.close();
}

}  // namespace

void addBathPainters(std::map<std::string, Painter>& t) {
  t["bathroom"] = bathroom;
  t["tub_back"] = tubBack;
  t["tub_front"] = tubFront;
  t["tub_water"] = tubWater;
  t["puddle"] = puddle;
  t["bubbles"] = bubbles;
  t["splash"] = splash;
  t["tap_pipe"] = tapPipe;
  t["mop"] = mop;
  t["gel"] = gel;
  t["shampoo"] = shampoo;
  t["drop"] = drop;
  t["drops"] = drops;
  t["soap"] = soap;
  t["foam"] = foam;
  t["sponge"] = sponge;
  t["goggles"] = goggles;
  t["shower"] = shower;
  t["towel"] = towel;
}

}  // namespace assetgen::scenes
