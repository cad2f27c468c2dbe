// Vector drawings of what the child presses and plays with: buttons, the hubs' frames, balloons,
// the abacus, the vehicles and their shadows, the decoration's tiles.
#include <cmath>

#include "art_play.h"

namespace assetgen {
namespace {

using play::P;
using play::hex;
using play::lookText;
using play::paint;
using play::shade;
using play::tint;

const char* kO = style::kOutline;

float widthOf(const Entry& e) { return e.props["size"][0].get<float>(); }
float heightOf(const Entry& e) { return e.props["size"][1].get<float>(); }
bool isCircle(const Entry& e) { return e.props.value("shape", "") == "circle"; }

// The raised body every button shares: a darker lip under a rounded top lit from above.
void buttonBody(Svg& s, float x, float y, float w, float h, float radius, Colour c) {
  const float sw = style::outlineWidth(std::min(w, h));
  const float lip = std::min(w, h) * 0.07f;
  s.rect(x + sw / 2, y + sw / 2, w - sw, h - sw, radius, hex(shade(c, 0.3f)), kO, sw);
  s.rect(x + sw / 2, y + sw / 2, w - sw, h - sw - lip, radius, s.vertical(tint(c, 0.3f), shade(c, 0.05f)), kO, sw);
  s.rect(x + w * 0.14f, y + sw + h * 0.05f, w * 0.72f, (h - lip) * 0.22f, (h - lip) * 0.11f, "#ffffff", "", 0,
         "opacity=\"0.35\"");
}

std::string button(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const Colour c = paint(e);
  const std::string iconName = lookText(e, "icon", "star");
  if (isCircle(e)) {
    const float d = std::min(w, h);
    buttonBody(s, (w - d) / 2, (h - d) / 2, d, d, d / 2, c);
  } else {
    // A go button is a round-ended pill; the rest are soft squares.
    const float r = iconName == "go" ? std::min(w, h) / 2 : std::min(w, h) * 0.28f;
    buttonBody(s, 0, 0, w, h, r, c);
  }
  const float lip = std::min(w, h) * 0.07f;
  const float size = std::min(w, h - lip) * (isCircle(e) ? 0.56f : 0.66f);
  play::icon(s, iconName, w / 2 + (iconName == "play" ? size * 0.06f : 0), (h - lip) / 2 + size * 0.01f, size);
  return s.str();
}

std::string iconKind(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  play::icon(s, lookText(e, "icon", "star"), w / 2, h / 2, std::min(w, h));
  return s.str();
}

// A picture card: a coloured frame with a window holding a picture of the activity.
void card(Svg& s, float w, float h, Colour c, const std::string& scene, float border) {
  const float sw = style::outlineWidth(std::min(w, h));
  const float r = std::min(w, h) * 0.12f;
  s.rect(sw / 2, sw / 2, w - sw, h - sw, r, s.vertical(tint(c, 0.2f), shade(c, 0.12f)), kO, sw);
  const float ix = border, iy = border, iw = w - 2 * border, ih = h - 2 * border;
  const std::string clip = s.newId("clip");
  s.def("<clipPath id=\"" + clip + "\"><rect x=\"" + num(ix) + "\" y=\"" + num(iy) + "\" width=\"" + num(iw) +
        "\" height=\"" + num(ih) + "\" rx=\"" + num(r * 0.6f) + "\"/></clipPath>");
  s.open("clip-path=\"url(#" + clip + ")\"");
  play::activity(s, scene, ix, iy, iw, ih);
  s.close();
  s.rect(ix, iy, iw, ih, r * 0.6f, "none", kO, sw * 0.8f);
  // Little studs on the frame, like a toy's.
  for (auto [x, y] : {std::pair{border / 2, border / 2}, {w - border / 2, border / 2}, {border / 2, h - border / 2},
                      {w - border / 2, h - border / 2}})
    s.ellipse(x, y, border * 0.22f, border * 0.22f, "#ffffff", kO, sw * 0.5f, "fill-opacity=\"0.9\"");
}

// --- decoration: patterns, stickers and garlands, full size and on the panel's tiles ---------

void patternIn(Svg& s, const std::string& kind, float x, float y, float w, float h, Colour c, float unit) {
  const std::string ink = hex(c), light = hex(tint(c, 0.45f));
  if (kind == "dots") {
    int row = 0;
    for (float py = y + unit * 0.5f; py < y + h + unit; py += unit * 0.9f, ++row)
      for (float px = x + (row % 2 ? unit * 0.5f : 0); px < x + w + unit; px += unit)
        s.ellipse(px, py, unit * 0.24f, unit * 0.24f, ink, "");
  } else if (kind == "checks") {
    for (float px = x; px < x + w; px += unit * 2) s.rect(px, y, unit, h, 0, ink, "", 0, "opacity=\"0.55\"");
    for (float py = y; py < y + h; py += unit * 2) s.rect(x, py, w, unit, 0, ink, "", 0, "opacity=\"0.55\"");
  } else if (kind == "hearts") {
    int row = 0;
    for (float py = y + unit * 0.5f; py < y + h + unit; py += unit, ++row)
      for (float px = x + (row % 2 ? unit * 0.5f : 0); px < x + w + unit; px += unit)
        s.path(play::heartPath(px, py, unit * 0.5f), ink, "");
  } else {  // stripes: a wide band, a thin line, like wallpaper
    for (float px = x; px < x + w; px += unit * 1.5f) {
      s.rect(px, y, unit * 0.7f, h, 0, ink, "");
      s.rect(px + unit * 1.0f, y, unit * 0.12f, h, 0, light, "");
    }
  }
}

std::string pattern(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const Colour c = paint(e);
  // The pattern lies where the colour coat does: on the wall and the roof's lower courses, not
  // on the windows, the door or the sky beside the house.
  const std::string clip = s.newId("coat");
  s.def("<clipPath id=\"" + clip + "\"><path d=\"" + houseCoatArea(w, h) + "\" clip-rule=\"evenodd\"/></clipPath>");
  s.open("clip-path=\"url(#" + clip + ")\" opacity=\"" + num(c.a) + "\"");
  patternIn(s, lookText(e, "style", e.props.value("style", "stripes")), 0, 0, w, h, withAlpha(c, 1), w / 10);
  s.close();
  return s.str();
}

void stickerIn(Svg& s, const std::string& subject, float cx, float cy, float size, Colour c) {
  const float r = size / 2, sw = style::outlineWidth(size);
  // A white sticker border round every sticker, as on a real sheet.
  if (subject == "flower") {
    for (int i = 0; i < 6; ++i) {
      const float a = i * 3.14159265f / 3;
      s.ellipse(cx + r * 0.52f * std::cos(a), cy + r * 0.52f * std::sin(a), r * 0.38f, r * 0.38f, hex(c), kO, sw);
    }
    s.ellipse(cx, cy, r * 0.38f, r * 0.38f, "#ffd60a", kO, sw);
    face(s, cx, cy, r * 0.3f, "happy");
  } else if (subject == "heart") {
    s.path(play::heartPath(cx, cy, size * 0.95f), s.radial(tint(c, 0.4f), c), kO, sw);
    s.gloss(cx - r * 0.2f, cy - r * 0.1f, r * 0.5f, r * 0.5f);
  } else if (subject == "sun") {
    for (int i = 0; i < 12; ++i) {
      const float a = i * 3.14159265f / 6;
      s.polygon({{cx + r * 0.95f * std::cos(a), cy + r * 0.95f * std::sin(a)},
                 {cx + r * 0.6f * std::cos(a + 0.22f), cy + r * 0.6f * std::sin(a + 0.22f)},
                 {cx + r * 0.6f * std::cos(a - 0.22f), cy + r * 0.6f * std::sin(a - 0.22f)}},
                hex(tint(c, 0.3f)), kO, sw * 0.8f);
    }
    s.ellipse(cx, cy, r * 0.62f, r * 0.62f, s.radial(tint(c, 0.5f), c), kO, sw);
    face(s, cx, cy, r * 0.55f, "laughing");
  } else {  // a star, smiling when it is the first sticker
    s.path(play::starPath(cx, cy + r * 0.05f, r * 0.98f, r * 0.5f, 5), s.radial(tint(c, 0.45f), c), kO, sw);
    if (subject == "star_face") face(s, cx, cy + r * 0.12f, r * 0.36f, "happy");
    else s.gloss(cx, cy, r * 0.6f, r * 0.6f);
  }
}

std::string sticker(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  stickerIn(s, lookText(e, "subject", "star"), w / 2, h / 2, std::min(w, h) * 0.96f, paint(e));
  return s.str();
}

void garlandIn(Svg& s, float x, float y, float w, float h, Colour c) {
  const float sw = style::outlineWidth(h);
  const float sag = h * 0.12f;
  s.path(P().M(x, y + h * 0.1f).Q(x + w / 2, y + h * 0.1f + 2 * sag, x + w, y + h * 0.1f).str(), "none", kO,
         std::max(1.5f, h * 0.035f));
  const int flags = std::max(3, int(std::round(w / (h * 0.7f))));
  const float fw = w / flags;
  for (int i = 0; i < flags; ++i) {
    const float mx = x + (i + 0.5f) * fw;
    const float t = (i + 0.5f) / flags;
    const float top = y + h * 0.1f + 4 * sag * t * (1 - t);
    const Colour flag = i % 2 ? tint(c, 0.5f) : c;
    // Pennants alternate with strings of round flowers, like a door garland.
    if (i % 2 == 0) {
      s.polygon({{mx - fw * 0.42f, top}, {mx + fw * 0.42f, top}, {mx, y + h * 0.92f}}, hex(flag), kO, sw);
      s.ellipse(mx, top + (y + h * 0.92f - top) * 0.3f, fw * 0.1f, fw * 0.1f, "#ffffff", "", 0, "opacity=\"0.8\"");
    } else {
      const float r = std::min(fw * 0.2f, h * 0.1f);
      for (int k = 0; k < 3; ++k)
        s.ellipse(mx, top + r * 1.2f + k * r * 2.1f, r, r, k % 2 ? "#ffd60a" : hex(flag), kO, sw * 0.7f);
      s.polygon({{mx - r, top + r * 7.2f}, {mx + r, top + r * 7.2f}, {mx, top + r * 9.6f}}, "#52b788", kO, sw * 0.7f);
    }
  }
}

std::string garland(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  garlandIn(s, 0, 0, w, h, paint(e));
  return s.str();
}

// The decoration panel's choices and the feeding's flavours: what they give, on a small card.
std::string tile(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const Colour c = paint(e);
  const std::string show = lookText(e, "show", "activity");
  if (show == "activity") {
    card(s, w, h, c, lookText(e, "scene", "baby"), std::min(w, h) * 0.1f);
    return s.str();
  }
  const float sw = style::outlineWidth(std::min(w, h));
  if (show == "scoop") {
    // A round card with a cone of the flavour's ice cream.
    const float d = std::min(w, h);
    s.ellipse(w / 2, h / 2, d / 2 - sw / 2, d / 2 - sw / 2, s.radial(parseColour("#ffffff"), tint(c, 0.6f)), kO, sw);
    const float cx = w / 2, cy = h / 2;
    s.polygon({{cx - d * 0.2f, cy}, {cx + d * 0.2f, cy}, {cx, cy + d * 0.38f}}, "#e9b872", kO, sw);
    for (float t : {0.1f, 0.2f}) s.line(cx - d * (0.2f - t * 0.7f), cy + d * t, cx + d * (0.2f - t * 0.7f), cy + d * t, "#c68b59", sw * 0.6f);
    s.ellipse(cx, cy - d * 0.07f, d * 0.24f, d * 0.2f, s.radial(tint(c, 0.45f), c), kO, sw);
    s.ellipse(cx, cy + d * 0.02f, d * 0.25f, d * 0.06f, hex(c), kO, sw * 0.6f);
    s.gloss(cx, cy - d * 0.07f, d * 0.24f, d * 0.2f);
    s.ellipse(cx + d * 0.02f, cy - d * 0.3f, d * 0.05f, d * 0.05f, "#e63946", kO, sw * 0.6f);
    return s.str();
  }
  // The decoration's choices: a white card, the choice inside.
  s.rect(sw / 2, sw / 2, w - sw, h - sw, h * 0.22f, "#fffdf7", kO, sw);
  const std::string clip = s.newId("clip");
  s.def("<clipPath id=\"" + clip + "\"><rect x=\"" + num(sw * 1.5f) + "\" y=\"" + num(sw * 1.5f) + "\" width=\"" +
        num(w - 3 * sw) + "\" height=\"" + num(h - 3 * sw) + "\" rx=\"" + num(h * 0.16f) + "\"/></clipPath>");
  if (show == "colour") {
    // A blob of paint with a brush dipped in it.
    s.path(P().M(w * 0.18f, h * 0.5f).C(w * 0.2f, h * 0.12f, w * 0.58f, h * 0.1f, w * 0.7f, h * 0.32f)
               .C(w * 0.86f, h * 0.5f, w * 0.78f, h * 0.86f, w * 0.5f, h * 0.82f)
               .C(w * 0.3f, h * 0.86f, w * 0.16f, h * 0.76f, w * 0.18f, h * 0.5f).Z().str(),
           s.radial(tint(c, 0.35f), c), kO, sw);
    s.gloss(w * 0.46f, h * 0.46f, w * 0.28f, h * 0.3f);
    s.line(w * 0.62f, h * 0.5f, w * 0.9f, h * 0.14f, kO, sw * 3.4f);
    s.line(w * 0.62f, h * 0.5f, w * 0.9f, h * 0.14f, "#c68b59", sw * 2);
    s.ellipse(w * 0.62f, h * 0.5f, sw * 1.8f, sw * 1.8f, hex(c), kO, sw * 0.7f);
  } else if (show == "pattern") {
    s.open("clip-path=\"url(#" + clip + ")\"");
    patternIn(s, lookText(e, "style", "stripes"), 0, 0, w, h, c, h / 3.2f);
    s.close();
    s.rect(sw * 1.5f, sw * 1.5f, w - 3 * sw, h - 3 * sw, h * 0.16f, "none", kO, sw * 0.6f);
  } else if (show == "sticker") {
    stickerIn(s, lookText(e, "subject", "star"), w / 2, h / 2, h * 0.8f, c);
  } else if (show == "garland") {
    garlandIn(s, w * 0.08f, h * 0.12f, w * 0.84f, h * 0.78f, c);
  }
  return s.str();
}

// A hand with its finger pointing down at what to tap.
void pointingHand(Svg& s, float tipX, float tipY, float size) {
  const float k = size / 100, sw = style::outlineWidth(size * 0.5f);
  auto X = [&](float u) { return tipX + (u - 50) * k; };
  auto Y = [&](float u) { return tipY + u * k; };
  for (float r : {14.f, 24.f})
    s.ellipse(tipX, tipY, r * k, r * k * 0.5f, "none", "#ffffff", sw * 0.8f, "opacity=\"0.9\"");
  s.rect(X(41), Y(2), 18 * k, 50 * k, 9 * k, style::kSkin, kO, sw);
  s.rect(X(30), Y(38), 48 * k, 46 * k, 18 * k, style::kSkin, kO, sw);
  s.rect(X(42), Y(4), 16 * k, 42 * k, 8 * k, style::kSkin, "");
  for (float u : {50.f, 62.f}) s.line(X(u), Y(44), X(u), Y(54), style::kSkinShade, sw * 0.8f);
  s.rect(X(36), Y(80), 38 * k, 18 * k, 6 * k, "#4cc9f0", kO, sw);
}

std::string panel(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const Colour c = paint(e);
  const float sw = style::outlineWidth(std::min(w, h));
  const std::string subject = lookText(e, "subject", "shelf");
  if (subject == "help") {
    // A card with the game's picture and a hand showing what to do. The screens lay their go
    // button over the card's lower part, so the picture keeps to the upper half.
    s.rect(sw / 2, sw / 2, w - sw, h - sw, w * 0.08f, s.vertical(parseColour("#fffdf7"), c), kO, sw);
    const float m = w * 0.08f, ph = h * 0.5f;
    const std::string clip = s.newId("clip");
    s.def("<clipPath id=\"" + clip + "\"><rect x=\"" + num(m) + "\" y=\"" + num(m) + "\" width=\"" + num(w - 2 * m) +
          "\" height=\"" + num(ph) + "\" rx=\"" + num(w * 0.05f) + "\"/></clipPath>");
    s.open("clip-path=\"url(#" + clip + ")\"");
    play::activity(s, lookText(e, "scene", "baby"), m, m, w - 2 * m, ph);
    s.close();
    s.rect(m, m, w - 2 * m, ph, w * 0.05f, "none", kO, sw);
    // The hand points at what the child is to touch in each game's picture (in the picture's
    // 100-unit square): a balloon to pop, or the wheel's shadow to fill.
    const std::string scene = lookText(e, "scene", "baby");
    const Point target = scene == "shadows" ? Point{27, 68} : scene == "rising" ? Point{52, 40} : Point{74, 38};
    const float k = std::min(w - 2 * m, ph) / 100;
    pointingHand(s, m + (w - 2 * m - 100 * k) / 2 + target.x * k, m + (ph - 100 * k) / 2 + target.y * k, w * 0.2f);
    for (int i = 0; i < 3; ++i) play::star(s, w * (0.3f + i * 0.2f), h * 0.9f, w * 0.05f, w * 0.022f, "#ffd60a");
    return s.str();
  }
  if (subject == "ground") {
    s.rect(0, h * 0.3f, w, h * 0.7f, 0, s.vertical(tint(c, 0.2f), shade(c, 0.2f)), "");
    P grass;
    grass.M(0, h * 0.34f);
    for (float x = 0; x < w; x += 24) grass.Q(x + 12, h * 0.08f, x + 24, h * 0.34f);
    grass.L(w, h).L(0, h).Z();
    s.path(grass.str(), hex(c), kO, sw);
    const char* petals[] = {"#ff70a6", "#ffd60a", "#ffffff", "#a0c4ff"};
    for (int i = 0; i < 9; ++i) {
      const float x = w * (0.06f + i * 0.11f), y = h * (0.55f + 0.18f * ((i * 7) % 3) / 2);
      for (int p = 0; p < 5; ++p) {
        const float a = p * 1.2566f;
        s.ellipse(x + h * 0.06f * std::cos(a), y + h * 0.06f * std::sin(a), h * 0.05f, h * 0.05f, petals[i % 4], kO,
                  sw * 0.4f);
      }
      s.ellipse(x, y, h * 0.04f, h * 0.04f, "#fb8500", "");
    }
    return s.str();
  }
  if (subject == "exit") {
    // The popup's card: an open door stepping out, between two question marks.
    s.rect(sw / 2, sw / 2, w - sw, h - sw, h * 0.25f, s.vertical(parseColour("#ffffff"), c), kO, sw);
    s.rect(sw * 2, sw * 2, w - sw * 4, h - sw * 4, h * 0.2f, "none", "#ffd166", sw, "stroke-dasharray=\"14 10\"");
    play::icon(s, "exit", w / 2, h / 2, h * 0.7f);
    babyHead(s, w * 0.2f, h * 0.52f, h * 0.28f, "sad");
    s.text(w * 0.8f, h * 0.5f, h * 0.55f, "?", "#ff9f1c", kO, sw);
    return s.str();
  }
  // A wooden shelf or tray: planks with a lighter top edge.
  const float r = std::min(w, h) * 0.22f;
  s.rect(sw / 2, sw / 2, w - sw, h - sw, r, s.vertical(tint(c, 0.25f), shade(c, 0.15f)), kO, sw);
  const int planks = std::max(1, int(h / 50));
  for (int i = 1; i < planks; ++i) s.line(r, h * i / planks, w - r, h * i / planks, hex(shade(c, 0.35f)), sw * 0.6f);
  for (int i = 0; i < 6; ++i) {
    const float x = w * (0.1f + i * 0.16f), y = h * (0.3f + 0.4f * (i % 2));
    s.path(P().M(x, y).Q(x + w * 0.03f, y - h * 0.06f, x + w * 0.06f, y).str(), "none", hex(shade(c, 0.3f)), sw * 0.5f);
  }
  s.rect(sw * 2, sw * 1.5f, w - sw * 4, h * 0.12f, h * 0.06f, "#ffffff", "", 0, "opacity=\"0.25\"");
  return s.str();
}

std::string picture(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const float sw = style::outlineWidth(std::min(w, h));
  const std::string subject = lookText(e, "subject", "baby");
  if (subject == "page") {
    // A sheet of drawing paper: soft border, faint lines and a few doodles.
    const Colour c = paint(e);
    s.rect(sw / 2, sw / 2, w - sw, h - sw, h * 0.04f, s.vertical(parseColour("#ffffff"), c), kO, sw);
    for (float y = h * 0.22f; y < h * 0.9f; y += h * 0.12f) s.line(w * 0.06f, y, w * 0.94f, y, "#bde0fe", sw * 0.5f);
    s.line(w * 0.12f, sw, w * 0.12f, h - sw, "#ffafcc", sw * 0.5f);
    play::star(s, w * 0.8f, h * 0.25f, h * 0.09f, h * 0.04f, "#ffd60a", sw * 0.6f);
    s.path(play::heartPath(w * 0.26f, h * 0.7f, h * 0.16f), "#ff8fab", kO, sw * 0.6f);
    s.path(P().M(w * 0.4f, h * 0.5f).Q(w * 0.5f, h * 0.36f, w * 0.6f, h * 0.5f).Q(w * 0.7f, h * 0.64f, w * 0.8f, h * 0.5f)
               .str(),
           "none", "#90be6d", sw);
    return s.str();
  }
  if (subject == "banner") {
    // The loading screen writes its bar and words across the middle: the baby waves from the
    // left, balloons float on the right, and a soft band between them keeps the words readable.
    s.rect(sw / 2, sw / 2, w - sw, h - sw, h * 0.12f, s.vertical(parseColour("#ffc8dd"), parseColour("#ffafcc")), kO, sw);
    for (int i = 0; i < 14; ++i)
      s.ellipse(w * (0.04f + i * 0.071f), h * (i % 2 ? 0.12f : 0.88f), h * 0.03f, h * 0.03f, "#ffffff", "", 0,
                "opacity=\"0.7\"");
    // The words are pale yellow: a deep plum band under them keeps them readable.
    s.rect(w * 0.27f, h * 0.2f, w * 0.46f, h * 0.6f, h * 0.2f, "#7b2cbf", kO, sw * 0.6f, "fill-opacity=\"0.85\"");
    babyHead(s, w * 0.14f, h * 0.52f, h * 0.28f, "laughing");
    for (auto [x, y, col] : {std::tuple{0.82f, 0.36f, "#38b000"}, {0.9f, 0.44f, "#ffd60a"}, {0.86f, 0.58f, "#e63946"}}) {
      s.path(P().M(w * x, h * y + h * 0.16f).Q(w * (x - 0.02f), h * 0.8f, w * 0.86f, h * 0.92f).str(), "none", kO, sw * 0.5f);
      play::balloon(s, w * x, h * y, h * 0.11f, h * 0.14f, parseColour(col));
    }
    play::star(s, w * 0.3f, h * 0.16f, h * 0.06f, h * 0.027f, "#ffd60a", sw * 0.5f);
    play::star(s, w * 0.7f, h * 0.86f, h * 0.06f, h * 0.027f, "#ffd60a", sw * 0.5f);
    return s.str();
  }
  play::activity(s, "baby", 0, 0, w, h);
  s.rect(sw / 2, sw / 2, w - sw, h - sw, std::min(w, h) * 0.06f, "none", kO, sw);
  return s.str();
}

std::string bar(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const Colour c = paint(e);
  const std::string subject = lookText(e, "subject", "fill");
  const float t = std::min(w, h);
  if (subject == "rod") {
    // A polished rod the beads slide on.
    s.open("opacity=\"" + num(std::max(c.a, 0.7f)) + "\"");
    s.rect(0.5f, 0.5f, w - 1, h - 1, h / 2, s.vertical(tint(c, 0.45f), shade(c, 0.2f)), kO, std::max(1.f, h * 0.12f));
    s.rect(h / 2, h * 0.22f, w - h, h * 0.18f, h * 0.09f, "#ffffff", "", 0, "opacity=\"0.5\"");
    s.close();
    return s.str();
  }
  if (subject == "tape") {
    // A strip of sticky tape with torn, zig-zag ends.
    const float z = h * 0.16f;
    P p;
    p.M(z, 0).L(w - z, 0);
    for (int i = 0; i <= 6; ++i) p.L(w - (i % 2 ? 0 : z), h * i / 6);
    p.L(z, h);
    for (int i = 6; i >= 0; --i) p.L(i % 2 ? z * 2 : z, h * i / 6);
    p.Z();
    s.path(p.str(), hex(c), kO, style::outlineWidth(t) * 0.7f, "fill-opacity=\"0.85\"");
    s.rect(z * 2, h * 0.18f, w - z * 4, h * 0.14f, h * 0.07f, "#ffffff", "", 0, "opacity=\"0.5\"");
    return s.str();
  }
  // A filling bar: sweet stripes under a gloss, rounded at both ends.
  const float r = t / 2, sw = style::outlineWidth(t) * 0.8f;
  const std::string clip = s.newId("clip");
  s.def("<clipPath id=\"" + clip + "\"><rect x=\"0\" y=\"0\" width=\"" + num(w) + "\" height=\"" + num(h) + "\" rx=\"" +
        num(r) + "\"/></clipPath>");
  s.rect(0, 0, w, h, r, s.radial(tint(c, 0.35f), c, 0.35f, 0.3f), "");
  s.open("clip-path=\"url(#" + clip + ")\"");
  const float step = t * 0.9f;
  const std::string stripe = hex(tint(c, 0.45f));
  for (float u = -std::max(w, h); u < std::max(w, h) * 2; u += step * 2) {
    if (w >= h)
      s.polygon({{u, 0}, {u + step, 0}, {u + step - h, h}, {u - h, h}}, stripe, "", 0, "opacity=\"0.7\"");
    else
      s.polygon({{0, u}, {0, u + step}, {w, u + step - w}, {w, u - w}}, stripe, "", 0, "opacity=\"0.7\"");
  }
  s.close();
  if (w >= h) s.rect(r * 0.6f, h * 0.14f, w - r * 1.2f, h * 0.2f, h * 0.1f, "#ffffff", "", 0, "opacity=\"0.55\"");
  else s.rect(w * 0.16f, r * 0.6f, w * 0.2f, h - r * 1.2f, w * 0.1f, "#ffffff", "", 0, "opacity=\"0.55\"");
  s.rect(sw / 2, sw / 2, w - sw, h - sw, r - sw / 2, "none", hex(shade(c, 0.3f)), sw);
  return s.str();
}

std::string barFrame(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const Colour c = paint(e);
  const float sw = style::outlineWidth(std::min(w, h));
  if (lookText(e, "subject") == "bottle") {
    // The baby bottle's glass in front of the milk: an outline, a neck ring, marks and shine,
    // clear in the middle so the milk shows through.
    const float neck = h * 0.16f;
    s.rect(w * 0.2f, sw, w * 0.6f, neck, w * 0.08f, hex(tint(c, 0.2f)), kO, sw);
    s.rect(w * 0.04f + sw / 2, neck, w * 0.92f - sw, h - neck - sw / 2, w * 0.2f, hex(tint(c, 0.7f)), kO, sw * 1.2f,
           "fill-opacity=\"0.18\"");
    for (int i = 1; i <= 5; ++i) {
      const float y = neck + (h - neck) * (0.18f + i * 0.12f);
      s.line(w * 0.66f, y, w * (i % 2 ? 0.84f : 0.78f), y, "#1d3557", sw * 0.5f, "opacity=\"0.7\"");
    }
    s.rect(w * 0.14f, neck + h * 0.08f, w * 0.1f, h * 0.55f, w * 0.05f, "#ffffff", "", 0, "opacity=\"0.55\"");
    s.ellipse(w * 0.3f, neck + h * 0.05f, w * 0.06f, w * 0.04f, "#ffffff", "", 0, "opacity=\"0.6\"");
    return s.str();
  }
  // A see-through tube around a progress bar, with a star at its top.
  const float r = std::min(w, h) / 2;
  s.rect(sw / 2, sw / 2, w - sw, h - sw, r - sw / 2, hex(tint(c, 0.75f)), hex(c), std::max(sw * 1.6f, 6.f),
         "fill-opacity=\"0.35\"");
  s.rect(sw / 2, sw / 2, w - sw, h - sw, r - sw / 2, "none", kO, sw * 0.6f);
  const float m = std::max(sw * 1.6f, 6.f);
  s.rect(m, m, w - 2 * m, h - 2 * m, r - m, "none", kO, sw * 0.4f, "opacity=\"0.6\"");
  return s.str();
}

std::string board(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const Colour c = paint(e);
  const float sw = style::outlineWidth(std::min(w, h));
  s.rect(sw / 2, sw / 2, w - sw, h - sw, h * 0.35f, s.vertical(tint(c, 0.25f), shade(c, 0.1f)), kO, sw);
  // The game writes the number round the slot point (given from the bottom edge); the left end
  // shows what the number counts.
  float sx = w * 0.66f, sy = h / 2;
  if (e.props.contains("slot")) {
    sx = e.props["slot"][0].get<float>();
    sy = h - e.props["slot"][1].get<float>();
  }
  const float slotW = std::min(2 * (w - sx) - 2 * sw, w * 0.5f), slotH = h * 0.64f;
  // The game writes its numbers in pale yellow: the slot is a deep well for them.
  s.rect(sx - slotW / 2, sy - slotH / 2, slotW, slotH, slotH * 0.4f, s.vertical(shade(c, 0.55f), shade(c, 0.35f)), kO,
         sw * 0.7f);
  const float left = sx - slotW / 2;
  play::icon(s, lookText(e, "icon", "star"), left / 2, h / 2, std::min(left * 0.9f, h * 0.82f));
  return s.str();
}

std::string arrow(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const Colour c = paint(e);
  const float sw = style::outlineWidth(w);
  const float i = sw / 2;
  // Tip at the middle of the top edge: the screens rotate it to aim at the next target.
  s.polygon({{w / 2, i}, {w - i, h * 0.48f}, {w * 0.7f, h * 0.48f}, {w * 0.7f, h - i}, {w * 0.3f, h - i},
             {w * 0.3f, h * 0.48f}, {i, h * 0.48f}},
            s.vertical(tint(c, 0.3f), shade(c, 0.1f)), kO, sw);
  s.polygon({{w / 2, h * 0.1f}, {w * 0.32f, h * 0.38f}, {w * 0.44f, h * 0.38f}}, "#ffffff", "", 0, "opacity=\"0.5\"");
  return s.str();
}

std::string title(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const std::string word = e.props.value("label", "Plumora");
  const size_t letters = std::max<size_t>(1, word.size());
  const float size = std::min(h * 0.62f, w * 0.88f / (letters * 0.74f));
  const float sw = size * 0.12f;
  // A puffy cloud plaque behind the word, then the word in bouncing, many-coloured letters.
  const Colour c = paint(e);
  const float py = h * 0.55f;
  for (int i = 0; i < 6; ++i) {
    const float x = w * (0.12f + i * 0.152f), r = h * (i % 2 ? 0.26f : 0.32f);
    s.ellipse(x, py - h * 0.06f * (i % 2 ? -1 : 1), r * w / h * 0.33f, r, "#ffffff", kO, sw * 0.5f);
  }
  s.rect(w * 0.08f, py - h * 0.22f, w * 0.84f, h * 0.44f, h * 0.2f, "#ffffff", "");
  const char* colours[] = {"#ff595e", "#ffca3a", "#8ac926", "#1982c4", "#6a4c93", "#ff70a6", "#fb8500"};
  std::string tspans;
  for (size_t i = 0; i < word.size(); ++i) {
    const std::string letter = word[i] == '&' ? "&amp;" : word[i] == '<' ? "&lt;" : std::string(1, word[i]);
    const float dy = i == 0 ? 0 : size * 0.08f * (i % 2 ? -1 : 1) * (i == 1 ? 1 : 2);
    const std::string fill = i == 0 ? hex(c) : colours[i % 7];
    tspans += "<tspan dy=\"" + num(dy) + "\" fill=\"" + fill + "\">" + letter + "</tspan>";
  }
  s.add("<text x=\"" + num(w / 2) + "\" y=\"" + num(py + size * 0.36f) +
        "\" font-family=\"DejaVu Sans\" font-weight=\"bold\" font-size=\"" + num(size) +
        "\" text-anchor=\"middle\" stroke=\"" + kO + "\" stroke-width=\"" + num(sw) +
        "\" stroke-linejoin=\"round\" paint-order=\"stroke\">" + tspans + "</text>");
  play::star(s, w * 0.08f, h * 0.2f, h * 0.1f, h * 0.045f, "#ffd60a", sw * 0.4f);
  play::star(s, w * 0.93f, h * 0.78f, h * 0.08f, h * 0.036f, "#ffd60a", sw * 0.4f);
  return s.str();
}

std::string tick(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const Colour c = paint(e);
  const float d = std::min(w, h), sw = style::outlineWidth(d);
  s.ellipse(w / 2, h / 2, d / 2 - sw / 2, d / 2 - sw / 2, s.radial(tint(c, 0.35f), c), kO, sw);
  s.gloss(w / 2, h / 2, d / 2, d / 2, 0.45f);
  play::icon(s, "tick", w / 2, h / 2, d * 0.62f);
  return s.str();
}

std::string frame(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const Colour c = paint(e);
  float ow = w * 0.8f, oh = h * 0.8f;
  if (e.props.contains("opening")) {
    ow = e.props["opening"][0].get<float>();
    oh = e.props["opening"][1].get<float>();
  }
  const float ox = (w - ow) / 2, oy = (h - oh) / 2, t = std::min(ox, oy);
  const float sw = std::max(1.f, t * 0.18f), r = t * 1.2f;
  // One path with the opening cut out (even-odd), so the opening stays clear.
  const std::string ring = P().M(r, 0).L(w - r, 0).Q(w, 0, w, r).L(w, h - r).Q(w, h, w - r, h).L(r, h).Q(0, h, 0, h - r)
                               .L(0, r).Q(0, 0, r, 0).Z()
                               .M(ox, oy).L(ox, oy + oh).L(ox + ow, oy + oh).L(ox + ow, oy).Z()
                               .str();
  s.path(ring, s.vertical(tint(c, 0.45f), shade(c, 0.2f)), kO, sw, "fill-rule=\"evenodd\"");
  for (int i = 0; i < 4; ++i) {
    const float x = i % 2 ? w - t / 2 : t / 2, y = i / 2 ? h - t / 2 : t / 2;
    s.ellipse(x, y, t * 0.22f, t * 0.22f, "#ffffff", "", 0, "opacity=\"0.8\"");
  }
  return s.str();
}

// The abacus: two posts, a top beam and a base, with the rods at the rows the game uses.
std::string frameArt(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const Colour c = paint(e);
  const float sw = style::outlineWidth(std::min(w, h));
  float px = w / 2, py = h / 2;  // the image's centre in design coordinates (y up)
  if (e.props.contains("placed_at")) {
    px = e.props["placed_at"][0].get<float>();
    py = e.props["placed_at"][1].get<float>();
  }
  const std::string wood = s.linear(tint(c, 0.25f), shade(c, 0.15f), 0, 0, 40, 0);
  std::vector<float> rods;
  for (const Json& shape : e.props.value("shapes", Json::array())) {
    const float x = shape["at"][0].get<float>() - px + w / 2, y = h / 2 - (shape["at"][1].get<float>() - py);
    const float rw = shape["size"][0].get<float>(), rh = std::max(8.f, shape["size"][1].get<float>() * 1.6f);
    const Colour rc = parseColour(shape.value("colour", "#432818"));
    s.rect(x - rw / 2, y - rh / 2, rw, rh, rh / 2, s.vertical(tint(rc, 0.5f), rc), kO, sw * 0.35f);
    rods.push_back(y);
  }
  const float post = w * 0.06f;
  for (float x : {post * 0.3f, w - post * 1.3f}) {
    s.rect(x, h * 0.02f, post, h * 0.93f, post * 0.3f, s.linear(tint(c, 0.3f), shade(c, 0.2f), x, 0, x + post, 0), kO, sw);
    s.ellipse(x + post / 2, h * 0.02f + post * 0.4f, post * 0.7f, post * 0.5f, hex(tint(c, 0.2f)), kO, sw);
  }
  (void)wood;
  s.rect(post * 0.2f, h * 0.02f, w - post * 0.4f, post * 0.55f, post * 0.25f, s.vertical(tint(c, 0.3f), c), kO, sw);
  s.rect(0 + sw / 2, h * 0.93f, w - sw, h * 0.065f, h * 0.02f, s.vertical(c, shade(c, 0.25f)), kO, sw);
  return s.str();
}

std::string zone(const Entry& e) {
  // A touch zone the screens keep hidden: a soft dashed ring, so it can be found when shown.
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const Colour c = paint(e);
  const float sw = style::outlineWidth(std::min(w, h));
  s.ellipse(w / 2, h / 2, w / 2 - sw, h / 2 - sw, hex(c), hex(shade(c, 0.2f)), sw,
            "fill-opacity=\"0.25\" stroke-dasharray=\"" + num(sw * 2) + " " + num(sw * 1.5f) + "\"");
  return s.str();
}

// Balloons hang from anchor (0.4, 0.1): their knot sits at 40 % across, 10 % above the bottom.
struct BalloonPlace {
  float cx, cy, rx, ry;
};
BalloonPlace balloonPlace(float w, float h) { return {w * 0.45f, h * 0.42f, w * 0.4f, h * 0.38f}; }

std::string balloonKind(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const BalloonPlace b = balloonPlace(w, h);
  const float sw = style::outlineWidth(w);
  s.path(P().M(w * 0.4f, b.cy + b.ry).Q(w * 0.3f, h * 0.9f, w * 0.44f, h - 1).str(), "none", kO, sw * 0.5f);
  play::balloon(s, w * 0.4f + (b.cx - w * 0.4f) * 0.5f, b.cy, b.rx, b.ry * 0.92f, paint(e));
  return s.str();
}

// The burst of a balloon, one moment per index: 1 the bang, 2 the flash, 3 the rubber flying
// apart, 4 the bits falling, 5 the last sparkles fading.
std::string burst(const Entry& e) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const Colour c = paint(e);
  const BalloonPlace b = balloonPlace(w, h);
  const int frame = std::clamp(e.props.value("index", 1), 1, 5);
  const float sw = style::outlineWidth(w) * 0.8f, R = std::min(b.rx, b.ry);
  if (frame == 1) {
    // The balloon swells round on its string and a white crack flashes on it.
    s.path(P().M(w * 0.4f, b.cy + b.ry).Q(w * 0.3f, h * 0.9f, w * 0.44f, h - 1).str(), "none", kO, sw * 0.6f);
    s.ellipse(b.cx, b.cy, b.rx * 1.05f, b.ry * 0.95f, s.radial(tint(c, 0.5f), c), kO, sw);
    play::star(s, b.cx, b.cy, R * 0.75f, R * 0.3f, "#ffffff", sw * 0.6f, 8);
    return s.str();
  }
  if (frame == 2) {
    play::star(s, b.cx, b.cy, R * 1.12f, R * 0.6f, hex(c), sw, 10, 9);
    play::star(s, b.cx, b.cy, R * 0.7f, R * 0.36f, "#fffdf7", sw * 0.6f, 10);
    return s.str();
  }
  // Scraps of rubber fly out from the centre, further and fainter each frame.
  const float dist = R * (frame == 3 ? 0.8f : frame == 4 ? 1.05f : 1.15f);
  const float size = R * (frame == 3 ? 0.22f : frame == 4 ? 0.17f : 0.1f);
  const float fade = frame == 3 ? 1.f : frame == 4 ? 0.75f : 0.45f;
  const float fall = frame == 3 ? 0 : frame == 4 ? R * 0.15f : R * 0.35f;
  s.open("opacity=\"" + num(fade) + "\"");
  for (int i = 0; i < 8; ++i) {
    const float a = i * 3.14159265f / 4 + 0.3f;
    const float x = b.cx + dist * std::cos(a), y = b.cy + dist * std::sin(a) * 0.9f + fall;
    s.path(P().M(x - size, y).Q(x, y - size * 2.f, x + size, y).Q(x, y + size * 0.5f, x - size, y).Z().str(),
           hex(c), kO, sw * 0.6f, "transform=\"rotate(" + num(a * 57.3f + 90) + " " + num(x) + " " + num(y) + ")\"");
  }
  if (frame == 3) play::star(s, b.cx, b.cy, R * 0.45f, R * 0.2f, "#fffdf7", sw * 0.5f, 8);
  for (int i = 0; i < 5; ++i) {
    const float a = i * 1.2566f + (frame == 5 ? 0.6f : 0);
    const float d = dist * (frame == 5 ? 0.6f : 0.5f);
    play::star(s, b.cx + d * std::cos(a), b.cy + d * std::sin(a), size * 0.6f, size * 0.25f, "#fff3b0", sw * 0.3f, 4);
  }
  s.close();
  return s.str();
}

// A round badge or bead with the number the game shows on it.
std::string numbered(const Entry& e, bool bead) {
  const float w = widthOf(e), h = heightOf(e);
  Svg s(w, h);
  const Colour c = paint(e);
  const float d = std::min(w, h), sw = style::outlineWidth(d);
  s.ellipse(w / 2, h / 2, d / 2 - sw / 2, d / 2 - sw / 2, s.radial(tint(c, 0.45f), shade(c, 0.12f)), kO, sw);
  if (bead) s.ellipse(w / 2, h / 2, d * 0.44f, d * 0.1f, hex(shade(c, 0.2f)), "", 0, "opacity=\"0.25\"");
  s.gloss(w / 2, h / 2, d / 2, d / 2, 0.6f);
  const std::string text = e.props.value("label", "");
  if (!text.empty()) {
    const float size = d * (text.size() > 1 ? 0.46f : 0.58f);
    s.text(w / 2, h / 2, size, text, "#ffffff", kO, size * 0.16f);
  }
  return s.str();
}

std::string number(const Entry& e) { return numbered(e, false); }
std::string ball(const Entry& e) { return numbered(e, true); }

}  // namespace

void registerPlayKinds(std::map<std::string, SvgDrawer>& table) {
  table["button"] = button;
  table["icon"] = iconKind;
  table["tile"] = tile;
  table["picture"] = picture;
  table["panel"] = panel;
  table["bar"] = bar;
  table["bar_frame"] = barFrame;
  table["board"] = board;
  table["arrow"] = arrow;
  table["title"] = title;
  table["tick"] = tick;
  table["frame"] = frame;
  table["frame_art"] = frameArt;
  table["zone"] = zone;
  table["balloon"] = balloonKind;
  table["burst"] = burst;
  table["number"] = number;
  table["ball"] = ball;
  table["pattern"] = pattern;
  table["sticker"] = sticker;
  table["garland"] = garland;
  table["part"] = play::drawPart;
  table["part_shadow"] = play::drawPartShadow;
  table["body"] = play::drawBody;
}

}  // namespace assetgen
