// The feeding screens' foods and kitchen things: the milk maker and its parts, fruit, ice cream,
// cornflakes, the mess on the baby's face.
#include "art_scenes.h"

namespace assetgen::scenes {
namespace {

const char* kMilk = "#fffdf5";
const char* kPowder = "#f3e6c8";
const char* kFlake = "#f4a261";

std::string tr(const Box& m, float unitW) {
  return "transform=\"translate(" + num(m.x) + " " + num(m.y) + ") scale(" + num(m.w / unitW) + ")\"";
}

// A baby bottle in a 110 x 200 frame: teat, screw ring and body; `fill` 0..1 of milk.
void babyBottle(Svg& s, const Box& b, float fill) {
  const Box m = b.fit(110, 200);
  s.open(tr(m, 110));
  s.path("M55,4 Q68,4 68,22 L70,40 L40,40 L42,22 Q42,4 55,4 Z", s.vertical(col("#ffd1a1"), col("#f4a261")), style::kOutline, 4);
  s.rect(26, 38, 58, 26, 8, s.vertical(col("#ff8fc0"), col("#ff5d8f")), style::kOutline, 4);
  s.path("M24,64 L86,64 Q98,80 98,100 L98,180 Q98,196 82,196 L28,196 Q12,196 12,180 L12,100 Q12,80 24,64 Z",
         s.vertical({0.92f, 0.97f, 1, 0.9f}, {0.8f, 0.9f, 0.98f, 0.9f}), style::kOutline, 4);
  if (fill > 0) {
    const float top = 190 - 110 * fill;
    s.path("M16," + num(top) + " Q55," + num(top - 8) + " 94," + num(top) + " L94,180 Q94,192 82,192 L28,192 Q16,192 16,180 Z",
           kMilk, "");
  }
  for (int i = 0; i < 4; ++i) s.line(70, 100 + i * 22, 86, 100 + i * 22, "#8ecae6", 3);
  s.add("<rect x=\"22\" y=\"80\" width=\"10\" height=\"96\" rx=\"5\" fill=\"#ffffff\" opacity=\"0.7\"/>");
  s.close();
}

void milkBottle(Svg& s, const Box& b, const Look&) { babyBottle(s, b, 0.85f); }

void bottleBack(Svg& s, const Box& b, const Look&) {
  // The bottle's inside behind the milk: its back wall, a little darker, the neck at the top.
  const Box m = b.fit(180, 340);
  s.open(tr(m, 180));
  s.path("M50,8 L130,8 L132,40 Q170,64 170,110 L170,306 Q170,332 144,332 L36,332 Q10,332 10,306 L10,110 Q10,64 48,40 Z",
         s.vertical({0.86f, 0.94f, 0.99f, 0.85f}, {0.74f, 0.86f, 0.95f, 0.85f}), style::kOutline, 5);
  s.path("M20,312 Q90,328 160,312", "none", "#a9cfe8", 6);
  s.close();
}

void powderInBottle(Svg& s, const Box& b, const Look&) {
  const Box m = b.fit(180, 340);
  s.open(tr(m, 180));
  s.path("M14,322 Q20,262 62,258 Q90,236 120,258 Q162,262 166,322 Z", s.vertical(col("#fff8e6"), col("#e9d8b4")), "#c9b38a", 3);
  for (int i = 0; i < 6; ++i) s.ellipse(40 + i * 20, 290 + (i % 2) * 12, 4, 3, "#d8c49a", "");
  s.close();
}

void milkLevel(Svg& s, const Box& b, const Look&) {
  P p;
  p.M(b.x, b.Y(0.04f));
  for (int i = 0; i < 4; ++i) p.Q(b.X((i + 0.5f) / 4), b.Y(i % 2 ? 0.0f : 0.08f), b.X((i + 1) / 4.f), b.Y(0.04f));
  p.L(b.r(), b.Y(0.94f)).Q(b.r(), b.b(), b.X(0.9f), b.b()).L(b.X(0.1f), b.b()).Q(b.x, b.b(), b.x, b.Y(0.94f)).Z();
  s.path(p, s.vertical(col("#ffffff"), col("#f4efe2")), "", 0, op(0.95f));
  s.rect(b.X(0.1f), b.Y(0.12f), b.w * 0.08f, b.h * 0.75f, b.w * 0.04f, "#ffffff", "", 0, op(0.8f));
}

void teat(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(100, 70);
  s.open(tr(m, 100));
  s.path("M50,4 Q64,4 64,22 L68,40 L32,40 L36,22 Q36,4 50,4 Z", s.vertical(col("#ffd1a1"), col("#f4a261")), style::kOutline, 4);
  s.rect(12, 38, 76, 28, 9, volume(s, l.colour, 0.35f, 0.15f), style::kOutline, 4);
  for (int i = 0; i < 5; ++i) s.line(24 + i * 13, 44, 24 + i * 13, 60, hx(mixBlack(l.colour, 0.2f)), 3);
  s.close();
}

void jug(Svg& s, const Box& b, const Look& l) {
  // A clear jug of water; in use it is tipped and pours from its spout.
  const bool pour = l.name.find("Use") != std::string::npos;
  const Box m = b.fit(150, 190);
  s.open(tr(m, 150));
  if (pour) s.add("<g transform=\"translate(18 34) scale(0.78) rotate(-38 75 110)\">");
  s.path("M30,20 L124,20 L110,176 Q108,186 96,186 L46,186 Q34,186 32,176 L18,40 Q8,30 2,22 Q14,18 30,20 Z",
         s.vertical({0.9f, 0.97f, 1, 0.85f}, {0.75f, 0.88f, 0.96f, 0.85f}), style::kOutline, 5);
  s.path("M26,80 L122,80 L110,176 Q108,182 96,182 L46,182 Q36,182 34,176 Z", s.vertical(col("#7fd3f7"), col("#2a9fd6")), "",
         0, op(0.85f));
  s.path("M122,46 Q150,50 148,92 Q146,130 114,138", "none", style::kOutline, 16);
  s.path("M122,46 Q150,50 148,92 Q146,130 114,138", "none", hx(l.colour), 9);
  s.add("<rect x=\"40\" y=\"36\" width=\"10\" height=\"130\" rx=\"5\" fill=\"#ffffff\" opacity=\"0.6\"/>");
  if (pour) {
    s.add("</g>");
    s.path("M8,64 Q2,120 12,190", "none", "#5cc8f0", 12, op(0.9f));
    s.path("M8,64 Q4,120 12,190", "none", "#ffffff", 3, op(0.6f));
  }
  s.close();
}

void powderTin(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(180, 200);
  s.open(tr(m, 180));
  s.groundShadow(90, 192, 80, 8);
  s.path("M14,40 L166,40 L160,180 Q158,192 146,192 L34,192 Q22,192 20,180 Z", s.linear(col("#f8f9fa"), col("#adb5bd"), 14, 0, 166, 0),
         style::kOutline, 5);
  s.rect(24, 84, 132, 70, 12, volume(s, col("#a0c4ff"), 0.3f, 0.1f), style::kOutline, 4);
  babyBottle(s, {66, 88, 40, 62}, 0.7f);
  s.ellipse(90, 40, 78, 20, "#ced4da", style::kOutline, 5);
  s.ellipse(90, 42, 66, 14, s.radial(col("#fffaf0"), col(kPowder)), "#c9b38a", 2);
  for (int i = 0; i < 5; ++i) s.ellipse(52 + i * 19, 42 + (i % 2) * 4, 5, 3, "#e0cfa8", "");
  (void)l;
  s.close();
}

// A measuring scoop lying down: bowl on the left, handle to the right; `load` is what it holds.
void scoop(Svg& s, const Box& b, const std::string& load, float tilt) {
  const Box m = b.fit(150, 70);
  s.open(tr(m, 150));
  s.add("<g transform=\"rotate(" + num(tilt) + " 50 40)\">");
  s.rect(76, 30, 70, 14, 7, s.vertical(col("#e9ecef"), col("#adb5bd")), style::kOutline, 4);
  s.path("M6,26 L94,26 Q92,62 50,64 Q8,62 6,26 Z", s.vertical(col("#f8f9fa"), col("#adb5bd")), style::kOutline, 4);
  if (!load.empty()) s.path("M10,28 Q30,4 50,10 Q72,2 90,28 Z", s.vertical(mixWhite(col(load.c_str()), 0.4f), col(load.c_str())), "#b79b6b", 3);
  else s.ellipse(50, 27, 42, 6, "#868e96", "", 0, op(0.5f));
  s.add("</g>");
  s.close();
}

void scoopEmpty(Svg& s, const Box& b, const Look&) { scoop(s, b, "", 0); }
void scoopFull(Svg& s, const Box& b, const Look&) { scoop(s, b, kPowder, 0); }
void scoopPouring(Svg& s, const Box& b, const Look&) {
  scoop(s, b.inset(0.05f), kPowder, -28);
  for (int i = 0; i < 6; ++i) s.ellipse(b.X(0.1f + 0.04f * i), b.Y(0.55f + 0.07f * i), 3.5f, 3.5f, kPowder, "#c9b38a", 1);
}

void heap(Svg& s, const Box& b, const Look& l) {
  s.path(P().M(b.x, b.Y(0.85f)).Q(b.X(0.1f), b.Y(0.3f), b.cx(), b.Y(0.15f)).Q(b.X(0.9f), b.Y(0.3f), b.r(), b.Y(0.85f)).Z(),
         volume(s, l.colour, 0.4f, 0.1f), style::kOutline, ow(b));
}

void banana(Svg& s, const Box& b, const Look& l) {
  // Whole on its badge, half peeled in the hand, bitten once eaten.
  const std::string state = l.str("state", "whole");
  const Box m = b.fit(160, 130);
  s.open(tr(m, 160));
  const std::string yellow = s.vertical(col("#fff3a3"), col("#f9c80e"));
  if (state == "whole") {
    s.path("M14,40 Q30,110 100,112 Q140,110 152,80 Q120,96 86,88 Q46,78 30,30 Z", yellow, style::kOutline, 5);
    s.path("M30,30 L22,12 L32,10 L36,28", "#8a5a3c", style::kOutline, 3);
    s.path("M30,60 Q60,96 120,98", "none", "#e0a800", 4);
  } else {
    // The fruit standing up out of its open peel.
    const bool bitten = state == "bitten";
    s.path(bitten ? "M62,44 Q58,26 70,20 Q76,32 86,26 Q94,34 100,30 L98,100 L62,100 Z" : "M62,40 Q64,4 82,4 Q98,4 100,40 L100,100 L62,100 Z",
           s.vertical(col("#fffbe6"), col("#f6e7b0")), style::kOutline, 5);
    s.path("M60,70 Q30,70 12,100 Q40,92 58,104 Z", yellow, style::kOutline, 5);
    s.path("M102,70 Q132,70 150,100 Q122,92 104,104 Z", yellow, style::kOutline, 5);
    s.path("M80,58 Q60,60 54,90 Q70,74 80,80 Q90,74 106,90 Q100,60 80,58 Z", yellow, style::kOutline, 4);
    s.path("M56,96 L106,96 L104,122 Q100,128 82,128 Q62,128 58,122 Z", yellow, style::kOutline, 5);
    s.path("M70,122 L74,128 L90,128 L92,122", "#8a5a3c", "", 0);
  }
  s.close();
}

void apple(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(100, 100);
  s.open(tr(m, 100));
  s.path("M50,26 Q70,12 86,24 Q100,40 94,64 Q86,96 64,96 Q56,92 50,94 Q44,92 36,96 Q14,96 6,64 Q0,40 14,24 Q30,12 50,26 Z",
         ball(s, l.colour), style::kOutline, 4);
  s.path("M50,28 Q48,14 54,4", "none", "#8a5a3c", 5);
  s.path("M54,14 Q70,2 82,10 Q70,22 54,14 Z", "#70c16b", style::kOutline, 3);
  s.gloss(36, 52, 22, 28, 0.6f);
  s.close();
}

// The ice-cream cup in a 200 x 200 frame: the waffle-patterned paper cup below, scoops above.
void cupBody(Svg& s, const std::string& fill, const std::string& stroke, bool pattern) {
  s.path("M24,96 L176,96 L156,192 Q154,198 146,198 L54,198 Q46,198 44,192 Z", fill, stroke, stroke.empty() ? 0 : 5);
  if (pattern) {
    for (int i = 0; i < 5; ++i) s.line(48 + i * 26, 100, 58 + i * 21, 194, "#ff5d8f", 6, op(0.8f));
    s.rect(18, 88, 164, 20, 10, "#ffffff", style::kOutline, 4);
  }
}

void scoopBall(Svg& s, Colour flavour, float cx, float cy, float r) {
  P p;
  p.M(cx - r, cy + r * 0.3f).Q(cx - r, cy - r, cx, cy - r).Q(cx + r, cy - r, cx + r, cy + r * 0.3f);
  for (int i = 0; i < 5; ++i) p.Q(cx + r - (i + 0.5f) * r * 0.4f, cy + r * 0.62f, cx + r - (i + 1) * r * 0.4f, cy + r * 0.3f);
  s.path(p.Z(), ball(s, flavour), style::kOutline, 5);
  s.gloss(cx, cy - r * 0.1f, r * 0.8f, r * 0.7f, 0.55f);
  for (int i = 0; i < 4; ++i) s.ellipse(cx - r * 0.4f + i * r * 0.3f, cy + r * (0.1f - 0.15f * (i % 2)), r * 0.05f, r * 0.05f, "#ffffff", "", 0, op(0.7f));
}

void cupEmpty(Svg& s, const Box& b, const Look&) {
  const Box m = b.fit(200, 200);
  s.open(tr(m, 200));
  cupBody(s, s.vertical(col("#ffffff"), col("#ffd6e0")), style::kOutline, true);
  s.close();
}

void cupHint(Svg& s, const Box& b, const Look&) {
  // Where the scoop will sit on the cup: a soft dark place with a dashed edge, the cup itself
  // left bright.
  const Box m = b.fit(200, 200);
  s.open(tr(m, 200));
  s.path("M40,86 Q40,8 100,8 Q160,8 160,86 Z", "#2b1d16", "", 0, op(0.22f));
  s.path("M40,86 Q40,8 100,8 Q160,8 160,86", "none", "#ffffff", 5, "stroke-dasharray=\"12 9\" opacity=\"0.9\"");
  s.close();
}

void scoopOnly(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(200, 200);
  s.open(tr(m, 200));
  scoopBall(s, l.colour, 100, 66, 60);
  s.close();
}

void cupFull(Svg& s, const Box& b, const Look& l) {
  // The finished cup (170 x 220): two scoops in the flavour with a wafer and a cherry.
  const Box m = b.fit(200, 260);
  s.open(tr(m, 200));
  s.add("<g transform=\"translate(0 60)\">");
  cupBody(s, s.vertical(col("#ffffff"), col("#ffd6e0")), style::kOutline, true);
  s.add("</g>");
  s.rect(128, 30, 22, 80, 6, "#f4c27a", style::kOutline, 4, "transform=\"rotate(18 139 70)\"");
  scoopBall(s, l.colour, 100, 120, 62);
  scoopBall(s, mixWhite(l.colour, 0.25f), 100, 66, 46);
  s.ellipse(100, 18, 13, 13, ball(s, col("#e63946")), style::kOutline, 3);
  s.path("M100,8 Q104,0 112,2", "none", "#6a994e", 3);
  s.close();
}

void iceCream(Svg& s, const Box& b, const Look& l) { cupFull(s, b, Look::of(col("#ffafcc"), l.name)); }

// A bowl in a 180 x 110 frame: `flakes`, `milk` say what is in it.
void bowl(Svg& s, const Box& b, bool flakes, bool milk) {
  const Box m = b.fit(180, 110);
  s.open(tr(m, 180));
  s.ellipse(90, 40, 84, 22, milk ? kMilk : "#e9ecef", style::kOutline, 4);
  if (flakes) {
    Scatter r("flakes");
    for (int i = 0; i < 16; ++i) {
      const float x = 22 + i * 9.f + r.in(-3, 3), y = (milk ? 38 : 30) + r.in(-10, 6) + (i % 3) * 3;
      s.ellipse(x, y, r.in(8, 12), r.in(5, 7), s.vertical(col("#ffd08a"), col(kFlake)), "#b5652b", 2,
                "transform=\"rotate(" + num(r.in(-40, 40)) + " " + num(x) + " " + num(y) + ")\"");
    }
  }
  s.path("M6,40 Q8,104 90,106 Q172,104 174,40 Q160,60 90,62 Q20,60 6,40 Z", volume(s, col("#74c0fc"), 0.3f, 0.15f), style::kOutline, 5);
  s.path("M30,74 Q90,92 150,74", "none", "#ffffff", 5, op(0.8f));
  s.close();
}

void bowlEmpty(Svg& s, const Box& b, const Look&) { bowl(s, b, false, false); }
void bowlFlakes(Svg& s, const Box& b, const Look&) { bowl(s, b, true, false); }
void bowlFull(Svg& s, const Box& b, const Look&) { bowl(s, b, true, true); }

void milkBox(Svg& s, const Box& b, const Look&) {
  const Box m = b.fit(100, 150);
  s.open(tr(m, 100));
  s.path("M10,40 L50,12 L90,40 Z", "#e9ecef", style::kOutline, 4);
  s.rect(40, 2, 20, 14, 3, "#4cc9f0", style::kOutline, 3);
  s.rect(10, 40, 80, 106, 4, s.linear(col("#ffffff"), col("#dee2e6"), 10, 0, 90, 0), style::kOutline, 4);
  s.rect(10, 80, 80, 40, 0, "#4cc9f0", style::kOutline, 3);
  // A cow's black-and-white patches and a drop of milk: a milk carton without words.
  s.ellipse(30, 60, 10, 7, "#5c4033", "");
  s.ellipse(70, 134, 12, 7, "#5c4033", "");
  s.path("M50,86 Q60,100 56,108 Q50,116 44,108 Q40,100 50,86 Z", "#ffffff", style::kOutline, 2);
  s.close();
}

void cerealBox(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(130, 180);
  s.open(tr(m, 130));
  s.rect(8, 6, 114, 170, 6, volume(s, l.colour, 0.25f, 0.15f), style::kOutline, 5);
  s.rect(8, 6, 114, 22, 4, hx(mixBlack(l.colour, 0.2f)), style::kOutline, 4);
  bowl(s, {18, 92, 94, 60}, true, true);
  s.ellipse(65, 62, 26, 18, "#ffd60a", style::kOutline, 3);
  for (int i = 0; i < 8; ++i) {
    const float a = i * float(M_PI) / 4;
    s.line(65 + 30 * std::cos(a), 62 + 22 * std::sin(a), 65 + 40 * std::cos(a), 62 + 30 * std::sin(a), "#ffd60a", 4);
  }
  s.close();
}

void spoon(Svg& s, const Box& b, bool flakes) {
  const Box m = b.fit(100, 40);
  s.open(tr(m, 100));
  s.rect(40, 16, 58, 9, 4.5f, s.vertical(col("#f8f9fa"), col("#adb5bd")), style::kOutline, 3);
  s.ellipse(22, 20, 20, 15, s.vertical(col("#f8f9fa"), col("#adb5bd")), style::kOutline, 3);
  if (flakes) {
    for (int i = 0; i < 4; ++i)
      s.ellipse(12 + i * 7, 14 + (i % 2) * 6, 7, 4.5f, kFlake, "#b5652b", 1.5f, "transform=\"rotate(" + num(i * 25 - 30) + " " + num(12 + i * 7) + " 16)\"");
  }
  s.close();
}
void spoonEmpty(Svg& s, const Box& b, const Look&) { spoon(s, b, false); }
void spoonFlakes(Svg& s, const Box& b, const Look&) { spoon(s, b, true); }

// The mess the baby makes: a splat in the food's colour with drips, and bits of the food in it.
void mess(Svg& s, const Box& b, const Look& l) {
  Scatter r(l.name);
  const Colour c = withAlpha(l.colour, 1);
  P p;
  const int n = 14;
  for (int i = 0; i <= n; ++i) {
    const float a = 2 * float(M_PI) * (i % n) / n;
    const float k = i % n == 0 ? 0.8f : (i % 2 ? r.in(0.85f, 1.0f) : r.in(0.55f, 0.7f));
    const float x = b.cx() + b.w * 0.48f * k * std::cos(a), y = b.cy() + b.h * 0.46f * k * std::sin(a);
    if (i == 0) p.M(x, y);
    else p.Q(b.cx() + b.w * 0.5f * std::cos(a - 0.22f), b.cy() + b.h * 0.48f * std::sin(a - 0.22f), x, y);
  }
  s.path(p.Z(), s.radial(mixWhite(c, 0.3f), c, 0.45f, 0.4f), hx(mixBlack(c, 0.25f)), ow(b) * 0.6f, op(std::max(0.75f, l.colour.a)));
  for (int i = 0; i < 6; ++i) {
    const float a = r.in(0, 2 * float(M_PI)), d = r.in(0.5f, 0.56f);
    s.ellipse(b.cx() + b.w * d * std::cos(a) * 0.9f, b.cy() + b.h * d * std::sin(a) * 0.85f, b.m() * 0.035f, b.m() * 0.035f, hx(c),
              hx(mixBlack(c, 0.25f)), 1.5f);
  }
  const std::string bits = l.str("bits");
  for (int i = 0; i < 7; ++i) {
    const float x = r.in(b.X(0.25f), b.X(0.75f)), y = r.in(b.Y(0.3f), b.Y(0.7f));
    if (bits == "flakes") s.ellipse(x, y, 10, 6, kFlake, "#b5652b", 2, "transform=\"rotate(" + num(r.in(-40, 40)) + " " + num(x) + " " + num(y) + ")\"");
    else if (bits == "apple") s.rect(x, y, 10, 9, 3, "#fff1c1", "#c9a56b", 1.5f);
    else if (bits == "banana") s.ellipse(x, y, 8, 5, "#fffbe6", "#d9c27a", 1.5f);
    else s.ellipse(x, y, 6, 4, "#ffffff", "", 0, op(0.6f));
  }
}

}  // namespace

void addFoodPainters(std::map<std::string, Painter>& t) {
  t["milk_bottle"] = milkBottle;
  t["bottle_back"] = bottleBack;
  t["powder_in_bottle"] = powderInBottle;
  t["milk_level"] = milkLevel;
  t["teat"] = teat;
  t["jug"] = jug;
  t["powder_tin"] = powderTin;
  t["scoop_empty"] = scoopEmpty;
  t["scoop_full"] = scoopFull;
  t["scoop_pouring"] = scoopPouring;
  t["heap"] = heap;
  t["banana"] = banana;
  t["apple"] = apple;
  t["ice_cream"] = iceCream;
  t["cup_full"] = cupFull;
  t["cup_empty"] = cupEmpty;
  t["cup_hint"] = cupHint;
  t["scoop"] = scoopOnly;
  t["bowl_empty"] = bowlEmpty;
  t["bowl_flakes"] = bowlFlakes;
  t["bowl_full"] = bowlFull;
  t["milk_box"] = milkBox;
  t["cereal_box"] = cerealBox;
  t["spoon_empty"] = spoonEmpty;
  t["spoon_flakes"] = spoonFlakes;
  t["mess"] = mess;
}

}  // namespace assetgen::scenes
