// The bedtime comforters and the cookie-jar story's things: fridge, jar, cookies, table, boxes,
// trampoline, nets and tools; the decoration's props; the pointing hand, the hint shadows and
// the clouds.
#include "art_scenes.h"

namespace assetgen::scenes {
namespace {

const char* kCardboard = "#dda15e";
const char* kMetal = "#ced4da";

std::string tr(const Box& m, float unitW) {
  return "transform=\"translate(" + num(m.x) + " " + num(m.y) + ") scale(" + num(m.w / unitW) + ")\"";
}
std::string rot(float a, float x, float y) { return "transform=\"rotate(" + num(a) + " " + num(x) + " " + num(y) + ")\""; }

// --- Bedtime comforters, each in a 100 x 100 frame ---

void pacifier(Svg& s, const Box& b, const Look& l) {
  s.open(tr(b.fit(100, 100), 100));
  s.ellipse(50, 24, 16, 20, s.vertical(col("#ffe8cc"), col("#f4c27a")), style::kOutline, 4);
  s.path("M8,48 Q50,30 92,48 Q90,70 50,70 Q10,70 8,48 Z", volume(s, l.colour, 0.3f, 0.1f), style::kOutline, 4);
  s.ellipse(50, 56, 12, 10, hx(mixWhite(l.colour, 0.5f)), style::kOutline, 3);
  s.ellipse(50, 82, 18, 16, "none", style::kOutline, 11);
  s.ellipse(50, 82, 18, 16, "none", hx(l.colour), 6);
  s.close();
}

void radio(Svg& s, const Box& b, const Look& l) {
  s.open(tr(b.fit(100, 100), 100));
  s.line(70, 30, 88, 4, style::kOutline, 5);
  s.ellipse(88, 4, 4, 4, "#ff5d8f", "");
  s.rect(6, 28, 88, 66, 16, volume(s, l.colour, 0.3f, 0.15f), style::kOutline, 4);
  s.ellipse(34, 62, 20, 20, "#ffffff", style::kOutline, 4);
  for (int i = -1; i <= 1; ++i) s.line(24, 62 + i * 8, 44, 62 + i * 8, "#adb5bd", 3);
  s.rect(62, 44, 24, 14, 4, "#fff3b0", style::kOutline, 3);
  s.ellipse(68, 76, 6, 6, "#ffd166", style::kOutline, 2);
  s.ellipse(82, 76, 6, 6, "#ff8fab", style::kOutline, 2);
  s.close();
}

void rattle(Svg& s, const Box& b, const Look& l) {
  s.open(tr(b.fit(100, 100), 100));
  s.rect(45, 50, 12, 44, 6, "#ff8fab", style::kOutline, 4, rot(-30, 50, 60));
  s.ellipse(74, 92, 12, 7, "#ff8fab", style::kOutline, 4, rot(-30, 74, 92));
  s.ellipse(40, 36, 30, 30, ball(s, l.colour), style::kOutline, 4);
  for (int i = 0; i < 3; ++i) s.ellipse(26 + i * 14, 40 + (i % 2) * 6, 4, 4, "#ffffff", "", 0, op(0.9f));
  s.gloss(40, 36, 30, 30);
  s.close();
}

void book(Svg& s, const Box& b, const Look& l) {
  s.open(tr(b.fit(100, 100), 100));
  s.path("M50,22 Q28,10 6,16 L6,86 Q28,80 50,92 Z", volume(s, l.colour, 0.35f, 0.1f), style::kOutline, 4);
  s.path("M50,22 Q72,10 94,16 L94,86 Q72,80 50,92 Z", volume(s, l.colour, 0.2f, 0.2f), style::kOutline, 4);
  s.path("M50,26 Q32,18 14,22 L14,78 Q32,74 50,84 Z", "#ffffff", style::kOutline, 2);
  s.path("M50,26 Q68,18 86,22 L86,78 Q68,74 50,84 Z", "#ffffff", style::kOutline, 2);
  star(s, 30, 44, 10, "#ffd166");
  s.ellipse(70, 44, 10, 10, "#ff8fab", style::kOutline, 2);
  for (int i = 0; i < 2; ++i) {
    s.line(20, 62 + i * 8, 42, 64 + i * 8, "#adb5bd", 3);
    s.line(58, 64 + i * 8, 80, 62 + i * 8, "#adb5bd", 3);
  }
  s.close();
}

void teddy(Svg& s, const Box& b, const Look& l) {
  s.open(tr(b.fit(100, 100), 100));
  const std::string fur = ball(s, l.colour), inner = hx(mixWhite(l.colour, 0.45f));
  for (int side : {-1, 1}) {
    s.ellipse(50 + side * 24, 12, 11, 11, fur, style::kOutline, 3);
    s.ellipse(50 + side * 24, 12, 5, 5, inner, "");
    s.ellipse(50 + side * 28, 88, 13, 10, fur, style::kOutline, 3);
    s.ellipse(50 + side * 30, 62, 9, 14, fur, style::kOutline, 3);
  }
  s.ellipse(50, 70, 24, 26, fur, style::kOutline, 4);
  s.ellipse(50, 74, 13, 14, inner, "");
  s.ellipse(50, 32, 26, 23, fur, style::kOutline, 4);
  s.ellipse(50, 40, 11, 8, inner, style::kOutline, 2);
  s.ellipse(50, 37, 4, 3, style::kEye, "");
  s.ellipse(41, 28, 3.5f, 3.5f, style::kEye, "");
  s.ellipse(59, 28, 3.5f, 3.5f, style::kEye, "");
  s.path("M46,45 Q50,49 54,45", "none", style::kEye, 2);
  s.ellipse(50, 52, 8, 4, "#ff5d8f", style::kOutline, 2);
  s.close();
}

// --- The cookie story ---

void fridge(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(300, 600);
  s.open(tr(m, 300));
  s.groundShadow(150, 594, 150, 8);
  s.rect(8, 6, 284, 580, 30, s.linear(col("#ffffff"), mixBlack(withAlpha(l.colour, 1), 0.08f), 8, 0, 292, 0), style::kOutline, 6);
  s.line(10, 210, 290, 210, style::kOutline, 5);
  s.rect(240, 90, 16, 90, 8, kMetal, style::kOutline, 4);
  s.rect(240, 240, 16, 130, 8, kMetal, style::kOutline, 4);
  // Drawings and magnets on the door.
  s.rect(40, 260, 110, 90, 6, "#ffffff", style::kOutline, 3, rot(-6, 95, 305));
  s.ellipse(80, 290, 16, 16, "#ffd60a", "");
  s.path("M50,335 L80,305 L100,325 L120,300 L140,335 Z", "#95d5b2", "");
  heart(s, 70, 120, 16, "#ff5d8f");
  s.ellipse(130, 110, 14, 14, "#4cc9f0", style::kOutline, 3);
  star(s, 180, 420, 18, "#ffbe0b");
  s.rect(30, 560, 30, 24, 4, "#adb5bd", style::kOutline, 3);
  s.rect(240, 560, 30, 24, 4, "#adb5bd", style::kOutline, 3);
  s.add("<rect x=\"26\" y=\"30\" width=\"14\" height=\"160\" rx=\"7\" fill=\"#ffffff\" opacity=\"0.9\"/>");
  s.close();
}

void cookie(Svg& s, const Box& b, const Look&) {
  // Drawn narrow: the story shows its cookies stretched three times as wide.
  s.ellipse(b.cx(), b.cy(), b.w / 2, b.h / 2, s.radial(col("#f2c57c"), col("#c98a3d")), style::kOutline, std::max(1.f, b.w * 0.06f));
  Scatter r("chips");
  for (int i = 0; i < 5; ++i)
    s.ellipse(b.X(r.in(0.3f, 0.7f)), b.Y(r.in(0.2f, 0.8f)), b.w * 0.07f, b.h * 0.07f, "#6f3d1f", "");
}

void cookieRound(Svg& s, const Box& b, const Look&) {
  const Box m = b.fit(1, 1);
  s.ellipse(m.cx(), m.cy(), m.w / 2, m.h / 2, s.radial(col("#f2c57c"), col("#c98a3d")), style::kOutline, ow(m));
  Scatter r("chips");
  for (int i = 0; i < 6; ++i) s.ellipse(m.X(r.in(0.25f, 0.75f)), m.Y(r.in(0.25f, 0.75f)), m.w * 0.07f, m.w * 0.06f, "#6f3d1f", "");
}

// A glass jar of cookies in a 200 x 220 frame; `cracks` 0..2, or broken.
void jarGlass(Svg& s, const Box& b, int cracks, bool broken, bool small) {
  const Box m = b.fit(200, 220);
  s.open(tr(m, 200));
  if (broken) {
    // Shards on the floor and the cookies free.
    for (int i = 0; i < 5; ++i) {
      const float x = 20 + i * 38.f;
      s.path(P().M(x, 210).L(x + 14, 160 + (i % 2) * 20).L(x + 34, 210).Z(), "#e0f7ff", "#7fb8d8", 3, op(0.9f));
    }
    for (int i = 0; i < 3; ++i) cookieRound(s, {40 + i * 44.f, 150, 48, 48}, {});
    s.rect(56, 100, 88, 22, 8, "#e63946", style::kOutline, 4, rot(24, 100, 110));
    s.close();
    return;
  }
  s.rect(46, 10, 108, 30, 10, "#e63946", style::kOutline, 5);
  s.path("M40,40 L160,40 Q192,60 192,110 L192,190 Q192,214 166,214 L34,214 Q8,214 8,190 L8,110 Q8,60 40,40 Z",
         s.vertical({0.88f, 0.97f, 1, 0.7f}, {0.7f, 0.88f, 0.96f, 0.7f}), style::kOutline, 5);
  for (int i = 0; i < (small ? 4 : 7); ++i) cookieRound(s, {20 + (i % 4) * 40.f, 150 - (i / 4) * 44.f, 50, 50}, {});
  s.add("<rect x=\"24\" y=\"60\" width=\"14\" height=\"130\" rx=\"7\" fill=\"#ffffff\" opacity=\"0.7\"/>");
  if (cracks >= 1) s.path("M150,60 L128,92 L146,104 L120,140", "none", "#4a6f86", 4);
  if (cracks >= 2) s.path("M50,80 L76,110 L60,124 L90,170 M128,92 L104,96", "none", "#4a6f86", 4);
  s.close();
}

void jar(Svg& s, const Box& b, const Look& l) {
  const int i = std::clamp(l.index, 1, 4);
  jarGlass(s, b, i - 1, i == 4, false);
}
void cookieJar(Svg& s, const Box& b, const Look&) { jarGlass(s, b, 0, false, true); }

// The kitchen table in a 240 x 120 frame.
void table(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(240, 120);
  s.open(tr(m, 240));
  s.groundShadow(120, 116, 110, 6);
  const std::string wood = volume(s, l.colour, 0.25f, 0.1f);
  for (float x : {26.f, 198.f}) s.rect(x, 30, 16, 86, 5, wood, style::kOutline, 4);
  s.rect(4, 14, 232, 26, 10, wood, style::kOutline, 5);
  s.line(16, 22, 224, 22, "#ffffff", 4, op(0.4f));
  s.close();
}

// A cardboard box in a 150 x 90 frame, flaps closed with tape.
void cardboardBox(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(150, 90);
  s.open(tr(m, 150));
  s.rect(4, 10, 142, 76, 6, volume(s, l.colour, 0.2f, 0.12f), style::kOutline, 4);
  s.rect(4, 4, 142, 18, 4, hx(mixWhite(l.colour, 0.15f)), style::kOutline, 4);
  s.rect(64, 4, 22, 40, 2, "#f1e3c8", "#b08968", 2, op(0.9f));
  s.path("M20,54 L34,40 L48,54 M34,40 L34,72", "none", hx(mixBlack(l.colour, 0.3f)), 4);
  s.close();
}

void boxShadow(Svg& s, const Box& b, const Look&) {
  s.rect(b.x, b.y, b.w, b.h, b.m() * 0.1f, "#2b1d16", "", 0, op(0.28f));
  s.rect(b.x + 3, b.y + 3, b.w - 6, b.h - 6, b.m() * 0.1f, "none", "#ffffff", 3, "opacity=\"0.7\" stroke-dasharray=\"10 8\"");
}

void crushedBox(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(200, 130);
  s.open(tr(m, 200));
  s.path("M6,124 L10,70 L40,58 L70,76 L104,52 L140,74 L170,56 L194,72 L194,124 Z", volume(s, l.colour, 0.2f, 0.12f), style::kOutline, 5);
  s.path("M40,58 L52,100 M104,52 L100,96 M170,56 L160,104", "none", hx(mixBlack(l.colour, 0.3f)), 4);
  for (int i = 0; i < 3; ++i) star(s, 40 + i * 60.f, 26 + (i % 2) * 10, 12, "#ffd60a");
  s.close();
}

void brokenBox(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(150, 70);
  s.open(tr(m, 150));
  s.path("M4,66 L6,20 L30,8 L52,24 L80,6 L104,22 L128,10 L146,24 L146,66 Z", volume(s, l.colour, 0.2f, 0.12f), style::kOutline, 4);
  s.path("M30,8 L38,44 M80,6 L76,40 M128,10 L122,44", "none", hx(mixBlack(l.colour, 0.3f)), 3);
  s.close();
}

void babyUnderBox(Svg& s, const Box& b, const Look& l) {
  // The baby's head sticking out from under a collapsed box, calling for help.
  const Box m = b.fit(160, 120);
  s.open(tr(m, 160));
  babyHead(s, 80, 64, 40, "crying");
  s.path("M4,116 L8,92 L40,86 L80,98 L120,84 L156,92 L156,116 Z", volume(s, col(kCardboard), 0.2f, 0.12f), style::kOutline, 4);
  (void)l;
  s.close();
}

void trampoline(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(260, 100);
  s.open(tr(m, 260));
  s.groundShadow(130, 96, 120, 6);
  for (float x : {30.f, 90.f, 170.f, 230.f}) s.line(x, 40, x + (x < 130 ? -8 : 8), 94, style::kOutline, 8);
  s.ellipse(130, 36, 124, 26, volume(s, l.colour, 0.3f, 0.15f), style::kOutline, 5);
  s.ellipse(130, 34, 100, 16, s.vertical(col("#343a40"), col("#495057")), style::kOutline, 3);
  for (int i = 0; i < 10; ++i) s.line(20 + i * 24.f, 44 + (i % 2) * 6, 26 + i * 24.f, 50, "#ffffff", 3, op(0.7f));
  s.close();
}

// One half of a taped box seen close up (the cut line runs between the two halves).
void boxZoom(Svg& s, const Box& b, const Look& l) {
  const bool left = l.str("side", "left") == "left";
  const Box m = b.fit(230, 260);
  s.open(tr(m, 230));
  const float edge = left ? 226 : 4;
  s.rect(4, 30, 222, 226, 8, volume(s, l.colour, 0.2f, 0.12f), style::kOutline, 5);
  s.path(left ? "M4,30 L226,30 L226,6 L30,6 Z" : "M4,30 L226,30 L200,6 L4,6 Z", hx(mixWhite(l.colour, 0.2f)), style::kOutline, 5);
  s.rect(left ? 196 : 4, 4, 30, 140, 2, "#f1e3c8", "#b08968", 3, op(0.95f));
  s.path(left ? "M40,120 L70,90 L100,120 M70,90 L70,160" : "M130,120 L160,90 L190,120 M160,90 L160,160", "none",
         hx(mixBlack(l.colour, 0.3f)), 6);
  (void)edge;
  s.close();
}

void hintLine(Svg& s, const Box& b, const Look& l) {
  s.line(b.cx(), b.y + b.w / 2, b.cx(), b.b() - b.w / 2, hx(l.colour), b.w * 0.8f,
         "stroke-dasharray=\"" + num(b.w * 1.6f) + " " + num(b.w * 1.4f) + "\"");
}

void scissors(Svg& s, const Box& b, const Look& l) {
  // Frame 1 open, frame 2 closed.
  const float a = l.index == 2 ? 3 : 16;
  const Box m = b.fit(130, 130);
  s.open(tr(m, 130));
  for (int side : {-1, 1}) {
    s.open(rot(side * a, 65, 70));
    s.path("M65,70 L60,8 Q66,4 70,10 Z", s.linear(col("#f8f9fa"), col("#8d99ae"), 60, 0, 70, 0), style::kOutline, 3,
           "transform=\"translate(" + num(side * 4) + " 0)\"");
    s.ellipse(65 + side * 38, 104, 20, 17, "none", style::kOutline, 11);
    s.ellipse(65 + side * 38, 104, 20, 17, "none", hx(l.colour), 6);
    s.line(65, 70, 65 + side * 28, 94, style::kOutline, 12);
    s.line(65, 70, 65 + side * 28, 94, hx(l.colour), 7);
    s.close();
  }
  s.ellipse(65, 70, 5, 5, "#ffd166", style::kOutline, 2);
  s.close();
}

void net(Svg& s, const Box& b, const Look& l) {
  // A tangle of net around a leg: a rounded bundle of crossing cords with knots.
  const Box m = b.fit(160, 160);
  s.open(tr(m, 160));
  const std::string id = s.newId("netclip");
  s.def("<clipPath id=\"" + id + "\"><ellipse cx=\"80\" cy=\"80\" rx=\"74\" ry=\"70\"/></clipPath>");
  s.ellipse(80, 80, 74, 70, hx(l.colour), "", 0, op(0.25f));
  s.add("<g clip-path=\"url(#" + id + ")\">");
  for (int i = -4; i <= 4; ++i) {
    s.line(80 + i * 24.f - 80, 0, 80 + i * 24.f + 80, 160, hx(mixBlack(l.colour, 0.35f)), 6);
    s.line(80 + i * 24.f + 80, 0, 80 + i * 24.f - 80, 160, hx(mixBlack(l.colour, 0.35f)), 6);
  }
  s.add("</g>");
  s.ellipse(80, 80, 74, 70, "none", style::kOutline, 5);
  for (int i = 0; i < 5; ++i) s.ellipse(40 + i * 20.f, 80 + ((i % 2) ? 24 : -24), 6, 6, hx(mixBlack(l.colour, 0.2f)), style::kOutline, 2);
  s.close();
}

void cutter(Svg& s, const Box& b, const Look& l) {
  // Wire cutters: short jaws above the pivot, long red handles below; frame 2 squeezes the
  // handles together and closes the jaws.
  const float open = l.index == 2 ? 0 : 1;
  const Box m = b.fit(120, 120);
  s.open(tr(m, 120));
  for (int side : {-1, 1}) {
    const float tip = 60 + side * (2 + 12 * open), end = 60 + side * (20 + 18 * open);
    s.path("M60,50 Q" + num(60 + side * 14) + ",30 " + num(tip) + ",6 L" + num(60 - side * 2) + ",12 Z",
           s.vertical(col("#e9ecef"), col("#6c757d")), style::kOutline, 3);
    const std::string grip = "M60,50 Q" + num(60 + side * (10 + 10 * open)) + ",78 " + num(end) + ",108";
    s.path(grip, "none", style::kOutline, 18);
    s.path(grip, "none", hx(l.colour), 12);
  }
  s.ellipse(60, 50, 7, 7, "#adb5bd", style::kOutline, 3);
  s.close();
}

void hammer(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(150, 150);
  s.open(tr(m, 150) + " ");
  s.open(rot(-30, 75, 75));
  s.rect(68, 40, 16, 106, 7, s.linear(col("#e9c46a"), col("#b5838d"), 68, 0, 84, 0), style::kOutline, 4);
  s.rect(30, 14, 92, 38, 8, volume(s, l.colour, 0.35f, 0.15f), style::kOutline, 5);
  s.rect(24, 18, 12, 30, 4, hx(mixBlack(l.colour, 0.2f)), style::kOutline, 3);
  s.close();
  s.close();
}

// A hand that pushes: the flat palm, fingers up, for the "push" thought.
void pushHand(Svg& s, const Box& b, const Look&) {
  const Box m = b.fit(100, 100);
  s.open(tr(m, 100));
  for (int i = 0; i < 4; ++i) s.rect(24 + i * 14.f, 12 + std::abs(1.5f - i) * 6, 13, 44, 6.5f, style::kSkin, style::kOutline, 3);
  s.rect(20, 40, 62, 50, 18, style::kSkin, style::kOutline, 4);
  s.rect(6, 44, 26, 13, 6.5f, style::kSkin, style::kOutline, 3, rot(-35, 20, 50));
  s.path("M88,40 L98,36 M88,56 L100,56 M88,72 L98,76", "none", "#4cc9f0", 4);
  s.close();
}

void boxesStack(Svg& s, const Box& b, const Look&) {
  const Box m = b.fit(100, 100);
  s.open(tr(m, 100));
  cardboardBox(s, {6, 62, 88, 36}, Look::of(col(kCardboard)));
  cardboardBox(s, {14, 26, 72, 36}, Look::of(col("#bc6c25")));
  cardboardBox(s, {24, 0, 54, 28}, Look::of(col(kCardboard)));
  s.close();
}

// The hint hand: a pointing finger whose tip is at the bottom centre.
void hand(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(70, 90);
  s.open(tr(m, 70));
  const std::string skin = s.vertical(col("#ffe3cf"), col(style::kSkinShade));
  s.rect(26, 36, 18, 52, 9, skin, style::kOutline, 3.5f);
  s.path("M10,44 Q8,8 34,6 Q62,6 62,40 L60,52 Q58,60 48,60 L22,60 Q12,58 10,44 Z", skin, style::kOutline, 3.5f);
  for (int i = 0; i < 3; ++i) s.line(20 + i * 13.f, 14, 20 + i * 13.f, 28, style::kSkinShade, 3);
  s.rect(8, 0, 56, 12, 5, hx(l.colour), style::kOutline, 3);
  s.ellipse(35, 82, 5, 3, "#ffffff", "", 0, op(0.7f));
  s.close();
}

// Scene shadows: a dark see-through shape where something belongs.
void shadowShape(Svg& s, const Box& b, const Look& l) {
  const std::string shape = l.str("shape", "rounded");
  if (shape == "roof") {
    s.path(P().M(b.x, b.b()).L(b.cx(), b.y).L(b.r(), b.b()).Z(), "#2b1d16", "", 0, op(0.3f));
  } else if (shape == "strip") {
    // A light place with a dashed edge: where a page or a strip of tape is laid.
    const float r = std::min(b.h * 0.3f, 24.f);
    s.rect(b.x, b.y, b.w, b.h, r, "#ffffff", "", 0, op(0.35f));
    s.rect(b.x + 3, b.y + 3, b.w - 6, b.h - 6, r, "none", "#ffffff", 4, "opacity=\"0.9\" stroke-dasharray=\"14 10\"");
  } else {
    s.rect(b.x, b.y, b.w, b.h, b.m() * 0.12f, "#2b1d16", "", 0, op(0.3f));
  }
}

// --- Decoration props ---

void tapeRoll(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(1, 1);
  s.ellipse(m.cx(), m.cy(), m.w / 2, m.h / 2, volume(s, l.colour, 0.3f, 0.1f), style::kOutline, ow(m));
  s.ellipse(m.cx(), m.cy(), m.w * 0.22f, m.h * 0.22f, "#fff8e6", style::kOutline, ow(m) * 0.8f);
  s.ellipse(m.cx(), m.cy(), m.w * 0.38f, m.h * 0.38f, "none", "#ffffff", ow(m) * 0.5f, op(0.5f));
}

void stand(Svg& s, const Box& b, const Look& l) {
  // A wooden post the house stands on, with a flat cap and a foot.
  const Box m = b.fit(110, 180);
  s.open(tr(m, 110));
  const std::string wood = s.linear(mixWhite(withAlpha(l.colour, 1), 0.25f), mixBlack(withAlpha(l.colour, 1), 0.15f), 30, 0, 80, 0);
  s.rect(8, 4, 94, 24, 8, wood, style::kOutline, 4);
  s.rect(30, 24, 50, 132, 6, wood, style::kOutline, 4);
  s.rect(14, 152, 82, 24, 8, wood, style::kOutline, 4);
  for (int i = 0; i < 3; ++i) s.line(42 + i * 12.f, 40, 42 + i * 12.f, 140, hx(mixBlack(l.colour, 0.2f)), 2);
  s.close();
}

void house(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(440, 600);
  s.open(tr(m, 440));
  s.rect(10, 10, 420, 580, 10, volume(s, l.colour, 0.2f, 0.08f), style::kOutline, 6);
  for (int side : {0, 1}) {
    const float x = side ? 260 : 60;
    s.rect(x, 90, 120, 110, 8, s.vertical(col("#bde0fe"), col("#e7f5ff")), style::kOutline, 5);
    s.line(x + 60, 90, x + 60, 200, "#ffffff", 6);
    s.line(x, 145, x + 120, 145, "#ffffff", 6);
    s.rect(x - 10, 196, 140, 16, 5, "#ffffff", style::kOutline, 4);
  }
  s.rect(160, 330, 120, 260, 14, s.vertical(col("#d4a373"), col("#a47148")), style::kOutline, 5);
  s.ellipse(256, 470, 8, 8, "#ffd166", style::kOutline, 3);
  s.rect(60, 300, 80, 70, 8, s.vertical(col("#bde0fe"), col("#e7f5ff")), style::kOutline, 4);
  s.rect(300, 300, 80, 70, 8, s.vertical(col("#bde0fe"), col("#e7f5ff")), style::kOutline, 4);
  s.close();
}

void roof(Svg& s, const Box& b, const Look& l) {
  const Box m = b.fit(500, 240);
  s.open(tr(m, 500));
  s.path("M6,232 L250,8 L494,232 Z", volume(s, l.colour, 0.2f, 0.15f), style::kOutline, 6);
  for (int i = 1; i < 4; ++i) {
    const float y = 8 + i * 56.f, half = (y - 8) / 224 * 244;
    s.line(250 - half, y, 250 + half, y, hx(mixBlack(l.colour, 0.2f)), 4);
  }
  s.ellipse(250, 120, 30, 30, "#fff3b0", style::kOutline, 5);
  s.close();
}

void cloud(Svg& s, const Box& b, const Look& l) {
  // Overlapping puffs: all outlines first, then all fills over them, so only the outer edge shows.
  const float v = (l.index % 3) * 0.04f;
  struct Puff { float x, y, r; };
  const Puff puffs[] = {{0.2f, 0.64f, 0.28f}, {0.4f + v, 0.42f, 0.4f}, {0.63f, 0.46f - v, 0.36f}, {0.82f, 0.64f, 0.27f}};
  const float o = ow(b) * 0.9f;
  for (int pass = 0; pass < 2; ++pass) {
    const std::string fill = pass ? s.vertical(col("#ffffff"), col("#e3f0ff")) : "#9cb7d4";
    for (const Puff& p : puffs) {
      const float r = p.r * b.h + (pass ? 0 : o);
      s.ellipse(b.X(p.x), b.Y(p.y), r, r, fill, "");
    }
    s.rect(b.X(0.2f) - (pass ? 0 : o), b.Y(0.55f) - (pass ? 0 : o), b.w * 0.62f + (pass ? 0 : 2 * o), b.h * 0.37f + (pass ? 0 : 2 * o),
           b.h * 0.18f, fill, "");
  }
  s.ellipse(b.X(0.36f), b.Y(0.3f), b.h * 0.12f, b.h * 0.07f, "#ffffff", "", 0, op(0.9f));
}

}  // namespace

void addStoryPainters(std::map<std::string, Painter>& t) {
  t["pacifier"] = pacifier;
  t["radio"] = radio;
  t["rattle"] = rattle;
  t["book"] = book;
  t["teddy"] = teddy;
  t["fridge"] = fridge;
  t["cookie"] = cookie;
  t["cookie_round"] = cookieRound;
  t["jar"] = jar;
  t["cookie_jar"] = cookieJar;
  t["table"] = table;
  t["box"] = cardboardBox;
  t["box_shadow"] = boxShadow;
  t["crushed_box"] = crushedBox;
  t["broken_box"] = brokenBox;
  t["baby_under_box"] = babyUnderBox;
  t["trampoline"] = trampoline;
  t["box_zoom"] = boxZoom;
  t["hint_line"] = hintLine;
  t["scissors"] = scissors;
  t["net"] = net;
  t["cutter"] = cutter;
  t["hammer"] = hammer;
  t["push_hand"] = pushHand;
  t["boxes"] = boxesStack;
  t["hand"] = hand;
  t["shadow"] = shadowShape;
  t["tape_roll"] = tapeRoll;
  t["stand"] = stand;
  t["house"] = house;
  t["roof"] = roof;
  t["cloud"] = cloud;
}

}  // namespace assetgen::scenes
