// The rooms and places behind every screen, and the overlays drawn over whole screens. Each room
// is seen from the front, a patterned wall above a floor, and leaves free the places where its
// screen puts its own pictures (positions measured down from the top of the 768 x 1024 screen).
#include "art_scenes.h"

namespace assetgen::scenes {
namespace {

// Wallpaper: a base colour with a repeating motif ("stripes", "dots", "stars", "tiles").
std::string wallpaper(Svg& s, const std::string& motif, const char* base, const char* ink, float step) {
  const std::string id = s.newId("wall");
  std::string inner = "<rect width=\"" + num(step) + "\" height=\"" + num(step) + "\" fill=\"" + base + "\"/>";
  const std::string h = num(step / 2);
  if (motif == "stripes") {
    inner += "<rect width=\"" + num(step * 0.36f) + "\" height=\"" + num(step) + "\" fill=\"" + ink + "\"/>";
  } else if (motif == "dots") {
    inner += "<circle cx=\"" + h + "\" cy=\"" + h + "\" r=\"" + num(step * 0.1f) + "\" fill=\"" + ink + "\"/>";
    inner += "<circle cx=\"0\" cy=\"0\" r=\"" + num(step * 0.06f) + "\" fill=\"" + ink + "\"/>";
  } else if (motif == "stars") {
    std::string pts;
    for (int i = 0; i < 10; ++i) {
      const float a = -float(M_PI) / 2 + i * float(M_PI) / 5, r = (i % 2 ? 0.45f : 1.f) * step * 0.13f;
      pts += num(step / 2 + r * std::cos(a)) + "," + num(step / 2 + r * std::sin(a)) + " ";
    }
    inner += "<polygon points=\"" + pts + "\" fill=\"" + ink + "\"/>";
    inner += "<circle cx=\"0\" cy=\"0\" r=\"" + num(step * 0.05f) + "\" fill=\"" + ink + "\"/>";
  } else {  // tiles
    inner = "<rect width=\"" + num(step) + "\" height=\"" + num(step) + "\" fill=\"" + ink + "\"/><rect x=\"2\" y=\"2\" width=\"" +
            num(step - 4) + "\" height=\"" + num(step - 4) + "\" rx=\"4\" fill=\"" + base + "\"/>";
  }
  s.def("<pattern id=\"" + id + "\" patternUnits=\"userSpaceOnUse\" width=\"" + num(step) + "\" height=\"" + num(step) +
        "\">" + inner + "</pattern>");
  return "url(#" + id + ")";
}

// Wooden floor boards from y0 to the bottom.
void boards(Svg& s, float y0, float w, float h, const char* wood) {
  s.rect(0, y0, w, h - y0, 0, s.vertical(mixBlack(col(wood), 0.12f), col(wood)), "");
  for (float y = y0 + 36; y < h; y += 44) s.line(0, y, w, y, hx(mixBlack(col(wood), 0.25f)), 3);
  int row = 0;
  for (float y = y0; y < h; y += 44, ++row)
    for (float x = (row % 2) * 90 + 40; x < w; x += 180) s.line(x, y + 2, x, std::min(h, y + 36), hx(mixBlack(col(wood), 0.25f)), 3);
  s.rect(0, y0 - 16, w, 20, 0, "#ffffff", style::kOutline, 4);
}

void windowFrame(Svg& s, float x, float y, float w, float h, bool night, const char* curtain) {
  s.rect(x - 10, y - 10, w + 20, h + 20, 12, "#ffffff", style::kOutline, 5);
  s.rect(x, y, w, h, 6, night ? s.vertical(col("#1b1f5e"), col("#5a4fa0")) : s.vertical(col("#74c0fc"), col("#d0ebff")),
         style::kOutline, 4);
  if (night) {
    s.ellipse(x + w * 0.66f, y + h * 0.32f, w * 0.17f, w * 0.17f, "#fff3b0", "");
    s.ellipse(x + w * 0.74f, y + h * 0.27f, w * 0.15f, w * 0.15f, "#2f2a78", "");
    for (int i = 0; i < 4; ++i) sparkle(s, x + w * (0.16f + 0.2f * i), y + h * (0.7f - 0.15f * (i % 2)), 7, "#fff7c2");
  } else {
    s.ellipse(x + w * 0.3f, y + h * 0.3f, w * 0.16f, h * 0.07f, "#ffffff", "");
    s.ellipse(x + w * 0.38f, y + h * 0.25f, w * 0.1f, h * 0.07f, "#ffffff", "");
    s.ellipse(x + w * 0.78f, y + h * 0.22f, w * 0.09f, w * 0.09f, "#ffd60a", "");
    s.path(P().M(x, y + h).Q(x + w * 0.3f, y + h * 0.7f, x + w * 0.6f, y + h * 0.85f).Q(x + w * 0.8f, y + h * 0.72f, x + w, y + h * 0.8f)
               .L(x + w, y + h).Z(),
           "#95d5b2", "");
  }
  s.line(x + w / 2, y, x + w / 2, y + h, "#ffffff", 8);
  s.line(x, y + h / 2, x + w, y + h / 2, "#ffffff", 8);
  if (curtain) {
    for (int side : {0, 1}) {
      const float cx = side ? x + w + 4 : x - 4, dir = side ? -1.f : 1.f;
      s.path(P().M(cx - dir * 20, y - 20).L(cx + dir * w * 0.22f, y - 20).Q(cx + dir * w * 0.05f, y + h * 0.5f, cx + dir * w * 0.18f, y + h + 20)
                 .L(cx - dir * 20, y + h + 20).Z(),
             s.vertical(col(curtain), mixBlack(col(curtain), 0.15f)), style::kOutline, 4);
    }
    s.rect(x - 40, y - 30, w + 80, 14, 7, "#b08968", style::kOutline, 4);
  }
}

void cupboard(Svg& s, float x, float y, float w, float h, const char* wood) {
  s.rect(x, y, w, h, 8, s.vertical(col(wood), mixBlack(col(wood), 0.1f)), style::kOutline, 5);
  const float dw = w / std::max(1, int(w / 110));
  for (float dx = x; dx + 1 < x + w; dx += dw) {
    s.rect(dx + 8, y + 8, dw - 16, h - 16, 6, hx(mixWhite(col(wood), 0.15f)), style::kOutline, 3);
    s.ellipse(dx + dw - 22, y + h / 2, 6, 6, "#ffd166", style::kOutline, 2);
  }
}

void kitchen(Svg& s, const Box& b, const Look&) {
  s.rect(0, 0, b.w, b.h, 0, wallpaper(s, "tiles", "#fff3e6", "#f3d9c4", 48), "");
  windowFrame(s, 254, 120, 260, 210, false, "#ff8fab");
  // The left cupboard and shelf keep right of the screen's column of buttons (x up to 100).
  cupboard(s, 108, 40, 100, 170, "#ffd6a5");
  cupboard(s, 568, 40, 200, 170, "#ffd6a5");
  // Shelves with jars on the sides, a clock over the window.
  s.ellipse(384, 60, 36, 36, "#ffffff", style::kOutline, 5);
  s.line(384, 60, 384, 38, style::kOutline, 4);
  s.line(384, 60, 400, 66, style::kOutline, 4);
  for (int side : {0, 1}) {
    const float x0 = side ? 580 : 110;
    s.rect(x0, 420, 168, 12, 5, "#b08968", style::kOutline, 4);
    s.rect(x0 + 20, 370, 40, 50, 10, "#caf0f8", style::kOutline, 4);
    s.rect(x0 + 26, 362, 28, 12, 4, "#e76f51", style::kOutline, 3);
    s.rect(x0 + 80, 384, 34, 36, 8, "#ffe066", style::kOutline, 4);
    s.ellipse(x0 + 140, 402, 16, 18, "#ef476f", style::kOutline, 4);
  }
  // The back of the baby's high chair, showing round the baby who sits in it (mouth at y 629).
  s.rect(282, 452, 256, 300, 60, s.vertical(col("#ffd166"), col("#f4a261")), style::kOutline, 6);
  s.rect(306, 476, 208, 250, 46, s.vertical(col("#fff1c1"), col("#ffd6a5")), style::kOutline, 4);
  for (int i = 0; i < 3; ++i) heart(s, 340 + i * 70.f, 500, 9, "#ff8fab");
  // The table the baby eats at, with a checked cloth; the food panel covers the floor below.
  s.rect(0, 720, b.w, b.h - 720, 0, "#cb997e", "");
  s.rect(-10, 728, b.w + 20, 90, 10, wallpaper(s, "tiles", "#ffffff", "#ff8fab", 40), style::kOutline, 5);
  s.rect(-10, 728, b.w + 20, 90, 10, s.vertical({1, 1, 1, 0.2f}, {0.6f, 0.2f, 0.3f, 0.15f}), "");
  s.rect(-10, 810, b.w + 20, 40, 6, "#b5838d", style::kOutline, 5);
}

void counter(Svg& s, const Box& b, const Look&) {
  // The maker's close-up: a tiled wall and the kitchen counter the things stand on.
  s.rect(0, 0, b.w, b.h, 0, wallpaper(s, "tiles", "#e3f6fb", "#b5e2ee", 64), "");
  windowFrame(s, 470, 90, 220, 170, false, nullptr);
  s.rect(60, 150, 300, 14, 6, "#b08968", style::kOutline, 4);
  s.rect(80, 96, 44, 54, 10, "#ffd6a5", style::kOutline, 4);
  s.rect(140, 110, 40, 40, 8, "#bde0fe", style::kOutline, 4);
  s.ellipse(230, 128, 24, 22, "#ffafcc", style::kOutline, 4);
  s.rect(280, 104, 46, 46, 8, "#caffbf", style::kOutline, 4);
  // The worktop is seen a little from above, deep enough that everything the screen stands on it
  // touches it: the powder tin and the milk box at the back (bottoms at y 621 and 604), the
  // bottle, the jug and the cereal box at the front (y 677..683).
  s.rect(-10, 588, b.w + 20, 104, 4, s.vertical(col("#f3e9cf"), col("#fffbea")), style::kOutline, 6);
  s.line(0, 600, b.w, 600, "#e0d2b0", 4, op(0.8f));
  s.rect(-10, 688, b.w + 20, 34, 6, s.vertical(col("#fefae0"), col("#e9d8a6")), style::kOutline, 6);
  s.line(0, 697, b.w, 697, "#ffffff", 5, op(0.8f));
  cupboard(s, -6, 718, b.w + 12, 320, "#a3c4f3");
  // An open drawer under the bottle: the teat waits in it (its bottom at y 798).
  s.polygon({{128, 772}, {282, 772}, {294, 800}, {116, 800}}, "#6f8fb8", style::kOutline, 4);
  s.rect(112, 798, 186, 56, 8, s.vertical(col("#c9dcf7"), col("#a3c4f3")), style::kOutline, 5);
  s.rect(180, 818, 50, 12, 6, "#ffd166", style::kOutline, 3);
}

void parlour(Svg& s, const Box& b, const Look&) {
  // The ice-cream parlour: striped wallpaper, an awning, the counter under the cup.
  s.rect(0, 0, b.w, b.h, 0, wallpaper(s, "stripes", "#ffe5f1", "#ffd1e6", 64), "");
  for (int i = 0; i < 8; ++i) {
    const float x = i * 96.f;
    s.path(P().M(x, 0).L(x + 96, 0).L(x + 96, 110).Q(x + 48, 150, x, 110).Z(), i % 2 ? "#ffffff" : "#ff5d8f", style::kOutline, 5);
  }
  // Cones on a shelf at the left, below the buttons' column.
  s.rect(440, 250, 300, 14, 6, "#b08968", style::kOutline, 4);
  for (int i = 0; i < 4; ++i) {
    const float x = 470 + i * 70.f;
    s.path(P().M(x - 18, 206).L(x + 18, 206).L(x, 250).Z(), "#f4c27a", style::kOutline, 3);
    s.ellipse(x, 200, 20, 18, i % 2 ? "#80ed99" : "#ffafcc", style::kOutline, 3);
  }
  s.rect(-10, 490, b.w + 20, 40, 10, s.vertical(col("#ffffff"), col("#f1e3f3")), style::kOutline, 6);
  s.rect(-10, 528, b.w + 20, 500, 0, s.vertical(col("#ffc8dd"), col("#ff8fab")), style::kOutline, 6);
  for (int i = 0; i < 12; ++i) s.ellipse(32 + i * 64.f, 540, 30, 14, "#ffffff", "", 0, op(0.6f));
}

void bedroom(Svg& s, const Box& b, const Look&) {
  s.rect(0, 0, b.w, b.h, 0, wallpaper(s, "stars", "#d7c4ec", "#e9dcf7", 80), "");
  windowFrame(s, 480, 80, 210, 200, true, "#9d8df1");
  // A shelf with a night light and books; the bed stands across the middle.
  s.rect(180, 300, 220, 14, 6, "#b08968", style::kOutline, 4);
  s.ellipse(230, 270, 26, 30, s.radial(col("#fffbe0"), col("#ffd166")), style::kOutline, 4);
  s.rect(216, 296, 28, 8, 3, "#b08968", "");
  for (int i = 0; i < 4; ++i) s.rect(290 + i * 22.f, 250 + (i % 2) * 8, 18, 50 - (i % 2) * 8, 3, i % 2 ? "#90dbf4" : "#f9c74f", style::kOutline, 3);
  boards(s, 880, b.w, b.h, "#c08552");
  s.groundShadow(407, 880, 300, 18, 0.3f);
  // Headboard, mattress and the front of the bed frame (the blanket is drawn over the baby).
  s.path("M150,860 L150,560 Q150,500 210,500 L604,500 Q664,500 664,560 L664,860 Z", s.vertical(col("#a2d2ff"), col("#74a9e0")),
         style::kOutline, 6);
  s.path("M190,640 L190,560 Q190,536 214,536 L600,536 Q624,536 624,560 L624,640 Z", "#bde0fe", style::kOutline, 4);
  for (int i = 0; i < 3; ++i) star(s, 300 + i * 107.f, 586, 16, "#fff3b0");
  s.rect(130, 700, 554, 90, 24, "#ffffff", style::kOutline, 5);
  // The pillow under the baby's head, above the blanket's edge (y 719).
  s.rect(236, 628, 342, 96, 44, s.vertical(col("#ffffff"), col("#e9e3f5")), style::kOutline, 5);
  s.path("M262,650 Q407,636 552,650", "none", "#d9cff0", 4);
  s.rect(120, 780, 574, 80, 16, s.vertical(col("#8fb8ec"), col("#5b8bd0")), style::kOutline, 6);
  s.rect(130, 850, 30, 40, 6, "#5b8bd0", style::kOutline, 5);
  s.rect(654, 850, 30, 40, 6, "#5b8bd0", style::kOutline, 5);
}

void blanket(Svg& s, const Box& b, const Look& l) {
  // Only the blanket across the bed; the rest of this foreground is transparent.
  const Colour c = withAlpha(l.colour, 1);
  s.path("M127,740 Q407,700 687,740 L692,820 Q407,848 122,820 Z", s.vertical(mixWhite(c, 0.2f), mixBlack(c, 0.08f)), style::kOutline, 6);
  s.path("M127,740 Q407,700 687,740 L688,770 Q407,734 126,770 Z", "#ffffff", style::kOutline, 5);
  for (int i = 0; i < 6; ++i) heart(s, 190 + i * 88.f, 800 - (i % 2) * 10, 11, hx(mixWhite(c, 0.55f)));
  (void)b;
}

void night(Svg& s, const Box& b, const Look& l) {
  // The dark of the night falling over the bedroom, with a few stars.
  s.rect(0, 0, b.w, b.h, 0, s.vertical(withAlpha(mixBlack(l.colour, 0.2f), std::min(1.f, l.colour.a + 0.15f)), l.colour), "");
  Scatter r(l.name);
  for (int i = 0; i < 18; ++i) sparkle(s, r.in(20, b.w - 20), r.in(20, b.h * 0.45f), r.in(5, 11), "#fff7c2");
}

// A coat of paint over the house: the layer is drawn at (384, 504) and the house's front wall
// (440 x 600 at (384, 339)) starts 145 below the layer's top edge, so only the wall is painted.
void housePaint(Svg& s, const Box& b, const Look& l) {
  const float k = b.w / 460;
  const std::string id = s.newId("coat");
  s.def("<clipPath id=\"" + id + "\"><path d=\"" + houseCoatArea(b.w, b.h) + "\" clip-rule=\"evenodd\"/></clipPath>");
  s.open("clip-path=\"url(#" + id + ")\"");
  s.rect(0, 0, b.w, b.h, 0, hx(l.colour), "", 0, op(l.colour.a));
  // Brush strokes down the wall, so the coat reads as fresh paint.
  for (int i = 0; i < 6; ++i) {
    const float x = (20 + 420 * (0.1f + 0.15f * i)) * k;
    s.path(P().M(x, 175 * k).Q(x + 17 * k, 350 * k, x, 540 * k), "none", "#ffffff", 10 * k, op(0.15f));
  }
  s.close();
  // A painted rail where the coat ends above the house's base, either side of the door.
  for (const float x0 : {20.f, 292.f})
    s.rect(x0 * k, 546 * k, 148 * k, 12 * k, 4 * k, hx(mixWhite(withAlpha(l.colour, 1), 0.5f)), style::kOutline, 3 * k);
}

void overlay(Svg& s, const Box& b, const Look& l) {
  s.rect(0, 0, b.w, b.h, 0, hx(l.colour), "", 0, op(l.colour.a));
}


// --- Outdoor places and the screens between the activities ---

void sky(Svg& s, const Box& b, const char* top, const char* bottom) { s.rect(0, 0, b.w, b.h, 0, s.vertical(col(top), col(bottom)), ""); }

void cloudAt(Svg& s, float x, float y, float w, const std::string& seed) {
  const Look l = Look::of(col("#ffffff"), seed);
  paint(s, "cloud", {x, y, w, w * 0.46f}, l);
}

void hills(Svg& s, const Box& b, float y, const char* back, const char* front) {
  s.path(P().M(0, y + 40).Q(b.w * 0.25f, y - 50, b.w * 0.55f, y + 20).Q(b.w * 0.8f, y - 60, b.w, y).L(b.w, b.h).L(0, b.h).Z(), back,
         style::kOutline, 5);
  s.path(P().M(0, y + 110).Q(b.w * 0.35f, y + 30, b.w * 0.7f, y + 100).Q(b.w * 0.88f, y + 70, b.w, y + 90).L(b.w, b.h).L(0, b.h).Z(),
         front, style::kOutline, 5);
}

void starField(Svg& s, const Box& b, const std::string& seed, int count, float maxY) {
  Scatter r(seed);
  for (int i = 0; i < count; ++i) {
    const float x = r.in(10, b.w - 10), y = r.in(10, maxY), k = r.in(3, 9);
    if (i % 3 == 0) sparkle(s, x, y, k * 1.6f, "#fff7c2");
    else s.ellipse(x, y, k * 0.4f, k * 0.4f, "#ffffff", "", 0, op(r.in(0.5f, 0.9f)));
  }
}

void tree(Svg& s, float x, float ground, float size) {
  s.rect(x - size * 0.1f, ground - size * 0.9f, size * 0.2f, size * 0.9f, size * 0.05f, "#9c6644", style::kOutline, 4);
  s.ellipse(x, ground - size * 1.1f, size * 0.55f, size * 0.5f, s.radial(col("#95d5b2"), col("#40916c")), style::kOutline, 5);
  s.ellipse(x - size * 0.2f, ground - size * 1.2f, size * 0.12f, size * 0.1f, "#ffffff", "", 0, op(0.3f));
}

void flower(Svg& s, float x, float y, float r, const char* petal) {
  s.line(x, y, x, y + r * 3, "#52b788", r * 0.4f);
  for (int i = 0; i < 5; ++i) {
    const float a = i * 2 * float(M_PI) / 5;
    s.ellipse(x + r * std::cos(a), y + r * std::sin(a), r * 0.7f, r * 0.7f, petal, style::kOutline, 2);
  }
  s.ellipse(x, y, r * 0.6f, r * 0.6f, "#ffd60a", style::kOutline, 2);
}

void cookieKitchen(Svg& s, const Box& b, const Look&) {
  s.rect(0, 0, b.w, b.h, 0, wallpaper(s, "dots", "#fff0f3", "#ffc2d1", 56), "");
  windowFrame(s, 170, 120, 180, 170, false, "#ffb3c6");
  // A lamp over the room and a framed picture; the fridge is drawn apart at the right.
  s.line(250, 0, 250, 34, style::kOutline, 4);
  s.path("M222,62 Q222,32 250,32 Q278,32 278,62 Z", s.vertical(col("#ffafcc"), col("#ff8fab")), style::kOutline, 4);
  s.ellipse(250, 64, 9, 7, "#fff3b0", style::kOutline, 3);
  s.rect(160, 380, 130, 100, 8, "#ffffff", style::kOutline, 5);
  s.ellipse(200, 420, 16, 16, "#ffd60a", "");
  s.path("M172,470 L210,432 L236,456 L256,440 L280,470 Z", "#95d5b2", "");
  s.rect(0, 680, 120, 170, 8, "#ffd6a5", style::kOutline, 5);
  s.rect(10, 690, 100, 150, 6, "#ffe8cc", style::kOutline, 3);
  s.ellipse(96, 766, 6, 6, "#b08968", "");
  // The wall meets the floor where the fridge's feet are (its picture ends at y 852); the baby,
  // the table and the boxes stand further forward on the boards.
  boards(s, 850, b.w, b.h, "#d4a373");
}

void closeUp(Svg& s, const Box& b, const Look& l) {
  // The close-up's backdrop: a soft spotlight in the middle, a rounded white frame around it.
  const Colour c = withAlpha(l.colour, 1);
  s.rect(0, 0, b.w, b.h, 0, s.radial(mixWhite(c, 0.5f), mixBlack(c, 0.08f), 0.5f, 0.45f), "", 0, op(l.colour.a));
  s.rect(18, 18, b.w - 36, b.h - 36, 40, "none", "#ffffff", 14, op(0.8f));
  s.rect(30, 30, b.w - 60, b.h - 60, 32, "none", hx(mixBlack(c, 0.2f)), 4, "stroke-dasharray=\"18 12\"");
}

void paperBoard(Svg& s, const Box& b, const Look& l) {
  // A blue craft board with a faint grid, pins in the corners and crayons along the bottom.
  const Colour c = withAlpha(l.colour, 1);
  s.rect(0, 0, b.w, b.h, 0, s.radial(mixWhite(c, 0.25f), mixBlack(c, 0.15f), 0.5f, 0.4f), "");
  for (float x = 48; x < b.w; x += 48) s.line(x, 0, x, b.h, "#ffffff", 1.5f, op(0.12f));
  for (float y = 48; y < b.h; y += 48) s.line(0, y, b.w, y, "#ffffff", 1.5f, op(0.12f));
  for (float x : {40.f, 728.f})
    for (float y : {40.f, 984.f}) s.ellipse(x, y, 12, 12, ball(s, col("#ff5d8f")), style::kOutline, 3);
  const char* crayons[] = {"#ffbe0b", "#fb5607", "#8338ec", "#06d6a0"};
  for (int i = 0; i < 4; ++i) {
    const float x = 120 + i * 40.f;
    s.rect(x, 930, 24, 80, 6, crayons[i], style::kOutline, 3, "transform=\"rotate(" + num(-20 + i * 5) + " " + num(x) + " 970)\"");
  }
}

void garden(Svg& s, const Box& b, const Look&) {
  sky(s, b, "#8ecae6", "#e0f7fa");
  s.ellipse(660, 110, 60, 60, s.radial(col("#fff3b0"), col("#ffd60a")), style::kOutline, 5);
  // The clouds keep clear of the corner buttons and of the roof's shadow (its tip at (383, 146)).
  cloudAt(s, 110, 40, 180, "g1");
  cloudAt(s, 440, 30, 140, "g2");
  s.rect(0, 760, b.w, b.h - 760, 0, s.vertical(col("#95d5b2"), col("#52b788")), style::kOutline, 5);
  // A picket fence behind the house, trees at the sides, flowers in the grass.
  for (float x = 10; x < b.w; x += 46)
    s.path(P().M(x, 780).L(x, 690).L(x + 16, 672).L(x + 32, 690).L(x + 32, 780).Z(), "#ffffff", style::kOutline, 3);
  s.rect(0, 716, b.w, 14, 0, "#ffffff", style::kOutline, 3);
  tree(s, 60, 800, 110);
  tree(s, 712, 800, 100);
  const char* petals[] = {"#ff8fab", "#ffbe0b", "#c77dff", "#ff5d8f"};
  for (int i = 0; i < 8; ++i) flower(s, 40 + i * 96.f + (i % 2) * 20, 900 + (i % 3) * 36, 10, petals[i % 4]);
}

void classroom(Svg& s, const Box& b, const Look&) {
  s.rect(0, 0, b.w, b.h, 0, wallpaper(s, "stripes", "#fff6c8", "#ffefa6", 72), "");
  // A blue board beside the abacus's right post, under the screen's white numbers (x about 733,
  // y 256..872), which would not show on the pale wall.
  s.rect(716, 226, 70, 676, 14, s.vertical(col("#5a8fd8"), col("#3d6fb8")), style::kOutline, 4);
  boards(s, 900, b.w, b.h, "#c08552");
  // Letter blocks in the corners of the floor, where the abacus leaves room.
  const char* blocks[] = {"#ff5d8f", "#4cc9f0", "#80ed99"};
  for (int i = 0; i < 3; ++i) {
    const float x = 20 + i * 44.f;
    s.rect(x, 944, 40, 40, 6, blocks[i], style::kOutline, 4);
    s.ellipse(x + 20, 964, 8, 8, "#ffffff", "", 0, op(0.7f));
  }
  s.rect(640, 944, 44, 44, 6, "#ffd60a", style::kOutline, 4);
  s.rect(690, 950, 40, 38, 6, "#c77dff", style::kOutline, 4);
}

void fairground(Svg& s, const Box& b, const Look& l) {
  sky(s, b, "#90e0ef", "#f1fbfc");
  cloudAt(s, 500, 60, 200, "f1");
  cloudAt(s, 40, 300, 150, "f2");
  hills(s, b, 880, "#b7e4c7", "#74c69d");
  // The scoreboard's colour keys stay where the game counts beside them.
  for (const Json& shape : l.shapes) {
    const float x = shape["at"][0].get<float>(), y = b.h - shape["at"][1].get<float>();
    const float w = shape["size"][0].get<float>(), h = shape["size"][1].get<float>();
    const Colour c = parseColour(shape.value("colour", "#ffffff"));
    s.ellipse(x, y, w / 2, h / 2, ball(s, c), style::kOutline, style::outlineWidth(std::min(w, h)));
    s.gloss(x, y, w / 2, h / 2);
  }
}

void playroom(Svg& s, const Box& b, const Look& l) {
  // The hub's night sky: the baby rides the moon among the stars.
  const Colour c = withAlpha(l.colour, 1);
  s.rect(0, 0, b.w, b.h, 0, s.vertical(mixBlack(c, 0.35f), mixWhite(c, 0.2f)), "");
  starField(s, b, l.name, 60, b.h);
  s.ellipse(70, 975, 40, 40, ball(s, col("#ff9f1c")), style::kOutline, 5);
  s.ellipse(70, 975, 64, 12, "none", "#ffd6a5", 5, "transform=\"rotate(-15 70 975)\"");
  s.ellipse(700, 140, 34, 34, ball(s, col("#80ed99")), style::kOutline, 4);
}

void skyPlace(Svg& s, const Box& b, const Look&) {
  sky(s, b, "#74c0fc", "#e7f5ff");
  cloudAt(s, 30, 120, 220, "s1");
  cloudAt(s, 470, 260, 240, "s2");
  cloudAt(s, 160, 560, 180, "s3");
  hills(s, b, 900, "#b7e4c7", "#74c69d");
}

void playground(Svg& s, const Box& b, const Look&) {
  sky(s, b, "#8ecae6", "#e9fbf5");
  cloudAt(s, 420, 40, 200, "p1");
  s.rect(0, 830, b.w, b.h - 830, 0, s.vertical(col("#95d5b2"), col("#40916c")), style::kOutline, 5);
  tree(s, 50, 860, 110);
  tree(s, 720, 860, 90);
  const char* petals[] = {"#ff8fab", "#ffbe0b", "#c77dff"};
  for (int i = 0; i < 6; ++i) flower(s, 160 + i * 90.f, 900 + (i % 2) * 40, 9, petals[i % 3]);
}

void garage(Svg& s, const Box& b, const Look&) {
  // A workshop wall of panels with a tool board, a concrete floor with a yellow stripe.
  s.rect(0, 0, b.w, b.h, 0, "#dbe7ef", "");
  for (float x = 0; x < b.w; x += 128) s.rect(x + 4, 4, 120, 800, 6, s.vertical(col("#eef4f8"), col("#c9d9e5")), "#a9bccb", 3);
  s.rect(250, 60, 270, 130, 10, "#d4a373", style::kOutline, 5);
  for (int i = 0; i < 4; ++i) {
    const float x = 290 + i * 62.f;
    s.ellipse(x, 80, 5, 5, "#6c757d", "");
    s.rect(x - 7, 88, 14, 80, 5, i % 2 ? "#e63946" : "#adb5bd", style::kOutline, 3);
  }
  s.rect(0, 800, b.w, b.h - 800, 0, s.vertical(col("#adb5bd"), col("#8d99ae")), style::kOutline, 5);
  for (float x = -40; x < b.w; x += 120) s.path(P().M(x, 1000).L(x + 60, 1000).L(x + 100, 960).L(x + 40, 960).Z(), "#ffd60a", "");
  s.ellipse(660, 880, 70, 14, "#6c757d", "", 0, op(0.4f));
}

void startScene(Svg& s, const Box& b, const Look& l) {
  const Colour c = withAlpha(l.colour, 1);
  s.rect(0, 0, b.w, b.h, 0, s.radial(mixWhite(c, 0.3f), mixBlack(c, 0.3f), 0.5f, 0.35f), "");
  starField(s, b, l.name, 50, b.h);
  for (int i = 0; i < 5; ++i) s.ellipse(80 + i * 150.f, 980 - (i % 2) * 30, 120, 70, hx(mixWhite(c, 0.15f)), "", 0, op(0.5f));
}

void titleScene(Svg& s, const Box& b, const Look&) {
  sky(s, b, "#74c0fc", "#e0f7ff");
  const char* bands[] = {"#ff595e", "#ffca3a", "#8ac926", "#1982c4", "#6a4c93"};
  for (int i = 0; i < 5; ++i)
    s.path(P().M(-60, 760).A(444 - i * 26.f, 420 - i * 26.f, 0, 0, 1, 828 - i * 0.f, 760), "none", bands[i], 26,
           "transform=\"translate(" + num(i * 0.f) + " " + num(i * 26.f) + ")\" opacity=\"0.85\"");
  cloudAt(s, -20, 660, 240, "t1");
  cloudAt(s, 560, 640, 240, "t2");
  hills(s, b, 860, "#b7e4c7", "#74c69d");
}

}  // namespace

void addRoomPainters(std::map<std::string, Painter>& t) {
  t["kitchen"] = kitchen;
  t["counter"] = counter;
  t["ice_cream_parlour"] = parlour;
  t["bedroom"] = bedroom;
  t["blanket"] = blanket;
  t["night"] = night;
  t["overlay"] = overlay;
  t["house_paint"] = housePaint;
  t["cookie_kitchen"] = cookieKitchen;
  t["close_up"] = closeUp;
  t["paper_board"] = paperBoard;
  t["garden"] = garden;
  t["classroom"] = classroom;
  t["fairground"] = fairground;
  t["playroom"] = playroom;
  t["sky"] = skyPlace;
  t["playground"] = playground;
  t["garage"] = garage;
  t["start_scene"] = startScene;
  t["title_scene"] = titleScene;
}

}  // namespace assetgen::scenes

namespace assetgen {

std::string houseCoatArea(float w, float h) {
  using scenes::P;
  const float k = w / 460, bottom = std::min(h, 548 * k);
  P p;
  auto poly = [&](std::initializer_list<Point> points) {
    bool first = true;
    for (const Point& q : points) {
      if (first) p.M(q.x * k, q.y * k);
      else p.L(q.x * k, q.y * k);
      first = false;
    }
    p.Z();
  };
  // The wall, inside its outline, with its rounded top corners.
  p.M(22 * k, bottom).L(22 * k, 167 * k).Q(22 * k, 157 * k, 32 * k, 157 * k).L(428 * k, 157 * k)
      .Q(438 * k, 157 * k, 438 * k, 167 * k).L(438 * k, bottom).Z();
  // The upper windows with their sills, the lower windows and the door.
  for (const float x : {0.f, 200.f})
    poly({{x + 68, 243}, {x + 192, 243}, {x + 192, 349}, {x + 202, 349}, {x + 202, 369}, {x + 58, 369}, {x + 58, 349},
          {x + 68, 349}});
  for (const float x : {68.f, 308.f}) poly({{x, 453}, {x + 84, 453}, {x + 84, 527}, {x, 527}});
  p.M(168 * k, bottom).L(168 * k, 483 * k).L(292 * k, 483 * k).L(292 * k, bottom).Z();
  // The roof's two lower courses, from the tile line at 26 down to the eaves, inside the outline.
  poly({{108, 29}, {350, 29}, {466, 135}, {-8, 135}});
  const float r = 35 * k;
  p.M(229 * k - r, 26 * k).A(r, r, 0, 1, 0, 229 * k + r, 26 * k).A(r, r, 0, 1, 0, 229 * k - r, 26 * k).Z();
  return p.d;
}

}  // namespace assetgen
