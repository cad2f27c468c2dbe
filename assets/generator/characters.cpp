// The pack's characters as rigs: the baby (standing, in the tub, in bed, in close-up, small on
// the trampoline and on the moon), its comfort items and foods, and the hub's and mini-games'
// little actors (sun, shooting star, activity previews). Each skeleton entry's "look" names its
// rig and the game's time scale for it, so keys here are in the real seconds a child sees.
#include <cmath>
#include <set>
#include <stdexcept>

#include "rig.h"

namespace assetgen::rig {
namespace {

constexpr float kPi = 3.14159265f;
constexpr float kLine = 3.5f;  // outline width of body parts, in rig units of the full-size baby

float wave(float t, float period, float phase = 0) { return std::sin(2 * kPi * (t / period + phase)); }
// 0 at t = 0, 1 half a period later, 0 again after a whole period.
float hop(float t, float period) { return 0.5f - 0.5f * std::cos(2 * kPi * t / period); }

std::string light(const std::string& hex, float a) { return hexRgb(mixWhite(parseColour(hex), a)); }
Colour col(const std::string& hex) { return parseColour(hex); }

// --- body parts --------------------------------------------------------------------------------

void drawLeg(Svg& s, const std::string& outfit, const std::string& shoe, float line) {
  const float w = s.width(), h = s.height();
  s.rect(w * 0.22f, h * 0.42f, w * 0.56f, h * 0.46f, w * 0.22f, style::kSkin, style::kOutline, line);
  s.rect(w * 0.1f, line, w * 0.8f, h * 0.56f, w * 0.32f, s.vertical(col(light(outfit, 0.2f)), col(outfit)),
         style::kOutline, line);
  s.ellipse(w * 0.5f, h * 0.88f, w * 0.46f, h * 0.09f, s.vertical(col(light(shoe, 0.25f)), col(shoe)),
            style::kOutline, line);
  s.gloss(w * 0.5f, h * 0.88f, w * 0.46f, h * 0.09f, 0.45f);
}

void drawTorso(Svg& s, const std::string& outfit, bool bib, float line, float extra) {
  const float w = s.width(), h = s.height(), L = line;
  // The lower `extra` of the region is the body lying on under the covers: the same cloth.
  const float bh = h - extra;
  s.path("M" + num(w * 0.2f) + "," + num(L) + " C" + num(w * 0.04f) + "," + num(bh * 0.1f) + " " + num(L) + "," +
             num(bh * 0.42f) + " " + num(L) + "," + num(bh * 0.7f + extra) + " Q" + num(L) + "," + num(h - L) + " " +
             num(w * 0.5f) + "," + num(h - L) + " Q" + num(w - L) + "," + num(h - L) + " " + num(w - L) + "," +
             num(bh * 0.7f + extra) + " C" + num(w - L) + "," + num(bh * 0.42f) + " " + num(w * 0.96f) + "," +
             num(bh * 0.1f) + " " + num(w * 0.8f) + "," + num(L) + " Z",
         s.vertical(col(light(outfit, 0.3f)), col(outfit)), style::kOutline, L);
  s.ellipse(w * 0.5f, bh * 0.66f, w * 0.27f, bh * 0.2f, light(outfit, 0.45f), "");
  if (bib) {
    s.path("M" + num(w * 0.26f) + "," + num(L) + " Q" + num(w * 0.22f) + "," + num(bh * 0.62f) + " " + num(w * 0.5f) +
               "," + num(bh * 0.62f) + " Q" + num(w * 0.78f) + "," + num(bh * 0.62f) + " " + num(w * 0.74f) + "," +
               num(L) + " Z",
           "#ffffff", style::kOutline, L * 0.8f);
    s.path("M" + num(w * 0.5f) + "," + num(bh * 0.46f) + " c" + num(-w * 0.09f) + "," + num(-bh * 0.1f) + " " +
               num(-w * 0.04f) + "," + num(-bh * 0.2f) + " 0," + num(-bh * 0.12f) + " c" + num(w * 0.04f) + "," +
               num(-bh * 0.08f) + " " + num(w * 0.09f) + "," + num(bh * 0.02f) + " 0," + num(bh * 0.12f) + "Z",
           style::kCheek, "");
  } else {
    s.path("M" + num(w * 0.3f) + "," + num(L) + " Q" + num(w * 0.5f) + "," + num(bh * 0.2f) + " " + num(w * 0.7f) + "," +
               num(L),
           "#ffffff", style::kOutline, L * 0.8f);
    for (float y : {0.32f, 0.46f}) s.ellipse(w * 0.5f, bh * y, w * 0.035f, w * 0.035f, "#ffffff", style::kOutline, L * 0.5f);
  }
}

void drawArm(Svg& s, const std::string& outfit, float line) {
  const float w = s.width(), h = s.height();
  s.rect(w * 0.2f, h * 0.25f, w * 0.6f, h * 0.55f, w * 0.3f, style::kSkin, style::kOutline, line);
  s.ellipse(w * 0.5f, h - w * 0.44f, w * 0.4f, w * 0.4f,
            s.radial(mixWhite(col(style::kSkin), 0.3f), col(style::kSkinShade)), style::kOutline, line);
  s.rect(line * 0.6f, line * 0.6f, w - 1.2f * line, h * 0.42f, w * 0.45f,
         s.vertical(col(light(outfit, 0.25f)), col(outfit)), style::kOutline, line);
}

// --- things the baby holds and wears -----------------------------------------------------------

void drawJar(Svg& s, float line) {
  const float w = s.width(), h = s.height();
  s.rect(w * 0.06f, h * 0.16f, w * 0.88f, h * 0.8f, w * 0.22f, "#e8f7ff", style::kOutline, line,
         "fill-opacity=\"0.38\"");
  for (auto [x, y] : {std::pair{0.3f, 0.82f}, {0.62f, 0.84f}, {0.46f, 0.72f}}) {
    s.ellipse(w * x, h * y, w * 0.13f, w * 0.1f, "#d4a373", style::kOutline, line * 0.7f);
    s.ellipse(w * x - w * 0.03f, h * y, w * 0.018f, w * 0.018f, "#6b3e26", "");
    s.ellipse(w * x + w * 0.04f, h * y - w * 0.03f, w * 0.018f, w * 0.018f, "#6b3e26", "");
  }
  s.rect(w * 0.16f, h * 0.02f, w * 0.68f, h * 0.16f, w * 0.05f, s.vertical(col("#ffd166"), col("#e09f3e")),
         style::kOutline, line);
  s.rect(w * 0.16f, h * 0.2f, w * 0.1f, h * 0.6f, w * 0.05f, "#ffffff", "", 0, "opacity=\"0.55\"");
}

void drawFood(Svg& s, const std::string& food, float line) {
  const float w = s.width(), h = s.height(), cx = w / 2, cy = h / 2, r = std::min(w, h) * 0.4f;
  if (food == "apple") {
    s.path("M" + num(cx) + "," + num(cy - r * 0.6f) + " C" + num(cx + r * 1.3f) + "," + num(cy - r * 1.2f) + " " +
               num(cx + r * 1.2f) + "," + num(cy + r * 1.1f) + " " + num(cx) + "," + num(cy + r * 0.95f) + " C" +
               num(cx - r * 1.2f) + "," + num(cy + r * 1.1f) + " " + num(cx - r * 1.3f) + "," + num(cy - r * 1.2f) +
               " " + num(cx) + "," + num(cy - r * 0.6f) + "Z",
           s.radial(col("#ff6b6b"), col("#d62828")), style::kOutline, line);
    s.line(cx, cy - r * 0.6f, cx + r * 0.15f, cy - r * 1.05f, "#6b3e26", line * 1.2f);
    s.ellipse(cx + r * 0.42f, cy - r * 0.88f, r * 0.3f, r * 0.14f, "#52b788", style::kOutline, line * 0.6f);
    s.gloss(cx, cy, r, r);
  } else if (food == "banana") {
    s.path("M" + num(cx - r) + "," + num(cy - r * 0.6f) + " Q" + num(cx - r * 0.6f) + "," + num(cy + r * 1.1f) + " " +
               num(cx + r) + "," + num(cy + r * 0.2f) + " Q" + num(cx - r * 0.2f) + "," + num(cy + r * 0.4f) + " " +
               num(cx - r * 0.6f) + "," + num(cy - r * 0.8f) + "Z",
           s.vertical(col("#ffe066"), col("#f4c20d")), style::kOutline, line);
    s.line(cx - r * 0.8f, cy - r * 0.7f, cx - r * 0.95f, cy - r * 0.95f, "#6b3e26", line * 1.2f);
  } else if (food == "milk") {
    s.rect(cx - r * 0.45f, cy - r * 0.5f, r * 0.9f, r * 1.4f, r * 0.25f, "#ffffff", style::kOutline, line);
    s.rect(cx - r * 0.45f, cy + r * 0.1f, r * 0.9f, r * 0.8f, r * 0.25f, "#fdf0d5", style::kOutline, line);
    s.rect(cx - r * 0.5f, cy - r * 0.72f, r, r * 0.24f, r * 0.08f, "#8ecae6", style::kOutline, line);
    s.path("M" + num(cx - r * 0.2f) + "," + num(cy - r * 0.72f) + " Q" + num(cx) + "," + num(cy - r * 1.3f) + " " +
               num(cx + r * 0.2f) + "," + num(cy - r * 0.72f) + "Z",
           "#ffb4a2", style::kOutline, line);
  } else if (food == "cornflakes") {
    s.path("M" + num(cx - r) + "," + num(cy - r * 0.1f) + " Q" + num(cx) + "," + num(cy + r * 1.5f) + " " + num(cx + r) +
               "," + num(cy - r * 0.1f) + "Z",
           s.vertical(col("#a0c4ff"), col("#4895ef")), style::kOutline, line);
    for (float dx : {-0.55f, -0.15f, 0.25f, 0.6f})
      s.ellipse(cx + dx * r, cy - r * 0.2f - std::fabs(dx) * r * 0.1f, r * 0.22f, r * 0.14f, "#f4a261",
                style::kOutline, line * 0.6f);
  } else {  // an ice-cream scoop of the flavour's colour on a cone
    const std::string c = food == "blue" ? "#74c0fc" : food == "green" ? "#8ce99a" : food == "pink" ? "#ffafcc" : "#b197fc";
    s.polygon({{cx - r * 0.55f, cy}, {cx + r * 0.55f, cy}, {cx, cy + r * 1.1f}}, "#e9b872", style::kOutline, line);
    s.ellipse(cx, cy - r * 0.2f, r * 0.7f, r * 0.6f, s.radial(col(light(c, 0.35f)), col(c)), style::kOutline, line);
    s.gloss(cx, cy - r * 0.2f, r * 0.7f, r * 0.6f);
  }
}

void drawRattle(Svg& s, float line) {
  const float w = s.width(), h = s.height();
  s.rect(w * 0.43f, h * 0.45f, w * 0.14f, h * 0.5f, w * 0.07f, "#ff8fab", style::kOutline, line);
  s.ellipse(w * 0.5f, h * 0.3f, w * 0.32f, h * 0.26f, s.radial(col("#fff3b0"), col("#ffbe0b")), style::kOutline, line);
  s.ellipse(w * 0.5f, h * 0.3f, w * 0.32f, h * 0.07f, "none", "#ff8fab", line * 1.2f);
  s.gloss(w * 0.5f, h * 0.3f, w * 0.32f, h * 0.26f);
}

void drawBook(Svg& s, float line, bool turned) {
  const float w = s.width(), h = s.height();
  s.rect(line, h * 0.08f, w - 2 * line, h * 0.86f, w * 0.04f, "#8ac926", style::kOutline, line);
  s.path("M" + num(w * 0.06f) + "," + num(h * 0.12f) + " Q" + num(w * 0.28f) + "," + num(h * 0.04f) + " " +
             num(w * 0.5f) + "," + num(h * 0.14f) + " L" + num(w * 0.5f) + "," + num(h * 0.9f) + " Q" + num(w * 0.28f) +
             "," + num(h * 0.8f) + " " + num(w * 0.06f) + "," + num(h * 0.86f) + "Z",
         style::kPaper, style::kOutline, line * 0.8f);
  s.path("M" + num(w * 0.94f) + "," + num(h * 0.12f) + " Q" + num(w * 0.72f) + "," + num(h * 0.04f) + " " +
             num(w * 0.5f) + "," + num(h * 0.14f) + " L" + num(w * 0.5f) + "," + num(h * 0.9f) + " Q" + num(w * 0.72f) +
             "," + num(h * 0.8f) + " " + num(w * 0.94f) + "," + num(h * 0.86f) + "Z",
         style::kPaper, style::kOutline, line * 0.8f);
  // Pictures on the pages (a sun and a house, or a ball and a tree after the page turns).
  const float lx = w * 0.28f, rx = w * 0.72f, y = h * 0.45f, r = h * 0.16f;
  if (!turned) {
    s.ellipse(lx, y, r, r, "#ffd60a", style::kOutline, line * 0.6f);
    s.polygon({{rx - r, y}, {rx, y - r}, {rx + r, y}}, "#e63946", style::kOutline, line * 0.6f);
    s.rect(rx - r * 0.75f, y, r * 1.5f, r * 1.1f, 1, "#ffd6a5", style::kOutline, line * 0.6f);
  } else {
    s.ellipse(lx, y + r * 0.3f, r, r, "#4cc9f0", style::kOutline, line * 0.6f);
    s.rect(rx - r * 0.15f, y, r * 0.3f, r * 1.2f, 1, "#8a5a3c", "");
    s.ellipse(rx, y - r * 0.2f, r * 0.8f, r * 0.8f, "#52b788", style::kOutline, line * 0.6f);
  }
}

void drawTeddy(Svg& s, float line) {
  const float w = s.width(), h = s.height();
  const std::string fur = "#c68b59", inner = "#f2d1a8";
  const Colour hi = col("#e0aa78"), lo = col(fur);
  s.ellipse(w * 0.5f, h * 0.7f, w * 0.34f, h * 0.27f, s.radial(hi, lo), style::kOutline, line);
  s.ellipse(w * 0.5f, h * 0.74f, w * 0.18f, h * 0.15f, inner, "");
  for (int side : {-1, 1}) s.ellipse(w * (0.5f + side * 0.3f), h * 0.14f, w * 0.12f, w * 0.12f, fur, style::kOutline, line);
  s.ellipse(w * 0.5f, h * 0.33f, w * 0.32f, h * 0.25f, s.radial(hi, lo), style::kOutline, line);
  s.ellipse(w * 0.5f, h * 0.4f, w * 0.13f, h * 0.09f, inner, style::kOutline, line * 0.6f);
  s.ellipse(w * 0.5f, h * 0.37f, w * 0.045f, h * 0.03f, style::kEye, "");
  for (int side : {-1, 1}) s.ellipse(w * (0.5f + side * 0.13f), h * 0.28f, w * 0.035f, w * 0.035f, style::kEye, "");
  s.path("M" + num(w * 0.36f) + "," + num(h * 0.62f) + " q" + num(w * 0.14f) + "," + num(h * 0.05f) + " " +
             num(w * 0.28f) + ",0",
         "none", "#e63946", line * 1.4f);
}

void drawRadio(Svg& s, float line) {
  const float w = s.width(), h = s.height();
  s.line(w * 0.7f, h * 0.25f, w * 0.88f, line, "#6c757d", line);
  s.rect(line, h * 0.25f, w - 2 * line, h * 0.72f, h * 0.14f, s.vertical(col("#7bdff2"), col("#4cc9f0")),
         style::kOutline, line);
  s.ellipse(w * 0.32f, h * 0.61f, h * 0.24f, h * 0.24f, "#3a86ff", style::kOutline, line);
  s.ellipse(w * 0.32f, h * 0.61f, h * 0.1f, h * 0.1f, "#1d3557", "");
  s.rect(w * 0.6f, h * 0.4f, w * 0.3f, h * 0.16f, h * 0.04f, "#fffdf7", style::kOutline, line * 0.7f);
  for (float x : {0.66f, 0.84f}) s.ellipse(w * x, h * 0.75f, h * 0.07f, h * 0.07f, "#ffd60a", style::kOutline, line * 0.6f);
}

void drawNotes(Svg& s, float line) {
  const float w = s.width(), h = s.height();
  for (auto [x, y, c] : {std::tuple{0.25f, 0.7f, "#7209b7"}, {0.7f, 0.35f, "#f72585"}}) {
    const float nx = w * x, ny = h * y, r = w * 0.11f;
    s.ellipse(nx, ny, r * 1.2f, r * 0.9f, c, style::kOutline, line * 0.6f, "transform=\"rotate(-20 " + num(nx) + " " + num(ny) + ")\"");
    s.line(nx + r, ny, nx + r, ny - h * 0.3f, c, line * 1.1f);
    s.path("M" + num(nx + r) + "," + num(ny - h * 0.3f) + " q" + num(w * 0.12f) + "," + num(h * 0.06f) + " " +
               num(w * 0.08f) + "," + num(h * 0.16f),
           "none", c, line * 1.1f);
  }
}

void drawPacifier(Svg& s, float line) {
  const float w = s.width(), h = s.height();
  s.ellipse(w * 0.5f, h * 0.55f, w * 0.44f, h * 0.3f, s.vertical(col("#ffc8dd"), col("#ff8fab")), style::kOutline, line);
  s.ellipse(w * 0.5f, h * 0.55f, w * 0.14f, h * 0.12f, "#ffffff", style::kOutline, line * 0.7f);
  s.ellipse(w * 0.5f, h * 0.2f, w * 0.16f, h * 0.16f, "none", "#ff8fab", line * 1.3f);
}

void drawTears(Svg& s, float r) {
  const float w = s.width();
  for (int side : {-1, 1}) {
    const float tx = w / 2 + side * 0.45f * r, ty = 0.2f * r;
    for (float dy : {0.f, 0.32f * r}) {
      const float y = ty + dy, q = 0.09f * r;
      s.path("M" + num(tx) + "," + num(y - q * 1.4f) + " C" + num(tx + q) + "," + num(y) + " " + num(tx + q) + "," +
                 num(y + q) + " " + num(tx) + "," + num(y + q) + " C" + num(tx - q) + "," + num(y + q) + " " +
                 num(tx - q) + "," + num(y) + " " + num(tx) + "," + num(y - q * 1.4f) + "Z",
             style::kTear, "#3d8fd1", 0.02f * r);
    }
  }
}

// --- the baby --------------------------------------------------------------------------------

struct BabyOptions {
  float k = 1;         // size against the full-size baby (400 units tall, head radius 68)
  float x = 0, y = 0;  // where its feet are
  std::string outfit = "#8ecae6", shoe = "#ff8fab";
  bool legs = true, bib = false;
  float torsoExtra = 0;  // the body reaching further down (lying under the covers)
  float armLength = 100;
  std::string prefix;  // bone and slot names, for a rig with more than one figure
};

// Bones: hips (everything), torso, legL/legR, armL/armR (shoulders), head (neck), tears;
// slots in draw order: legs, torso, prop, arms, item (in the left hand, on the side with room),
// head, face, tears, hat.
struct Baby {
  BabyOptions o;
  float r;  // head radius in rig units
  Rig* rig;
  std::set<std::string> faces;
  std::string n(const char* name) const { return o.prefix + name; }

  Baby(Rig& target, const BabyOptions& options) : o(options), r(68 * options.k), rig(&target) {
    const float k = o.k, L = kLine * k;
    Rig& g = *rig;
    if (!g.hasBone("root")) g.bone("root", "", 0, 0);
    g.bone(n("hips"), "root", o.x, o.y + 118 * k);
    g.bone(n("torso"), n("hips"), 0, 0);
    g.bone(n("prop"), n("torso"), 0, 0);
    if (o.legs) {
      g.bone(n("legL"), n("hips"), -28 * k, -6 * k);
      g.bone(n("legR"), n("hips"), 28 * k, -6 * k);
    }
    g.bone(n("armL"), n("torso"), -58 * k, 100 * k);
    g.bone(n("armR"), n("torso"), 58 * k, 100 * k);
    g.bone(n("head"), n("torso"), -5 * k, 112 * k);
    g.bone(n("tears"), n("head"), 0, 0);
    const std::string outfit = o.outfit, shoe = o.shoe;
    if (o.legs) {
      g.slot(n("legL"), n("legL"), n("leg"));
      g.slot(n("legR"), n("legR"), n("leg"));
      g.part(n("legL"), n("leg"), 50 * k, 118 * k, 0, -52 * k,
             [outfit, shoe, L](Svg& s) { drawLeg(s, outfit, shoe, L); });
      g.attachments.push_back({n("legR"), n("leg"), n("leg"), 0, -52 * k, 50 * k, 118 * k});
    }
    const float extra = o.torsoExtra * k;
    g.slot(n("torso"), n("torso"), n("torso"));
    g.part(n("torso"), n("torso"), 132 * k, 128 * k + extra, 0, 54 * k - extra / 2,
           [outfit, bib = o.bib, L, extra](Svg& s) { drawTorso(s, outfit, bib, L, extra); });
    g.slot(n("prop"), n("prop"));
    const float arm = o.armLength * k;
    g.slot(n("armL"), n("armL"), n("arm"));
    g.slot(n("armR"), n("armR"), n("arm"));
    g.part(n("armL"), n("arm"), 38 * k, arm, 0, 12 * k - arm / 2, [outfit, L](Svg& s) { drawArm(s, outfit, L); });
    g.attachments.push_back({n("armR"), n("arm"), n("arm"), 0, 12 * k - arm / 2, 38 * k, arm});
    g.slot(n("item"), n("armL"));
    g.slot(n("head"), n("head"), n("head"));
    const float rr = r;
    g.part(n("head"), n("head"), 2.4f * r, 2.5f * r, 0, headY(), [rr](Svg& s) {
      babyHead(s, s.width() / 2, s.height() / 2, rr, "none");
    });
    g.slot(n("face"), n("head"), n("face_normal"));
    useFace("normal");
    g.slot(n("tears"), n("tears"));
    g.part(n("tears"), n("tears"), 1.3f * r, 0.75f * r, 0, headY() - 0.42f * r, [rr](Svg& s) { drawTears(s, rr); });
    g.slot(n("hat"), n("head"));
  }
  float headY() const { return 1.03f * r; }  // head centre above the neck
  float handY() const { return 12 * o.k - o.armLength * o.k + 0.44f * 38 * o.k; }  // hand centre on the arm bone

  // The face attachment of an expression, made the first time it is used.
  std::string faceOf(const std::string& expression) {
    useFace(expression);
    return n("face_") + expression;
  }
  void useFace(const std::string& expression) {
    if (!faces.insert(expression).second) return;
    const float rr = r;
    rig->part(n("face"), n("face_") + expression, 1.6f * r, 1.2f * r, 0, headY() - 0.155f * r,
              [rr, expression](Svg& s) { face(s, s.width() / 2, s.height() / 2 - 0.075f * rr, rr, expression); });
  }
  // A held thing in the left hand (food, rattle), `size` units across.
  std::string item(const std::string& name, float size, Drawer draw) {
    const std::string att = n("item_") + name;
    for (const Attachment& a : rig->attachments)
      if (a.name == att) return att;
    rig->part(n("item"), att, size * o.k, size * o.k, 0, handY(), std::move(draw));
    return att;
  }
  // A thing in front of the body (a book, a teddy), placed relative to the torso bone.
  std::string prop(const std::string& name, float w, float h, float x, float y, Drawer draw) {
    const std::string att = n("prop_") + name;
    rig->part(n("prop"), att, w * o.k, h * o.k, x * o.k, y * o.k, std::move(draw));
    return att;
  }
  std::string hat() {
    const std::string att = n("hat_jar");
    for (const Attachment& a : rig->attachments)
      if (a.name == att) return att;
    const float L = kLine * o.k;
    rig->part(n("hat"), att, 2.3f * r, 2.3f * r, 0, headY() + 0.3f * r, [L](Svg& s) { drawJar(s, L); });
    return att;
  }

  // --- motions, in real seconds ---
  // Faces switched at the given times.
  void faces_(Animation& a, std::vector<std::pair<float, std::string>> keys) {
    for (auto& [t, e] : keys) a.show(n("face"), t, faceOf(e));
  }
  void breathe(Animation& a, float period, float depth = 0.02f) {
    a.scaleBy(n("torso"), [=](float t) { return std::pair{1.f, 1 + depth * hop(t, period)}; });
  }
  void blink(Animation& a, const std::string& expression, float at) {
    a.show(n("face"), 0, faceOf(expression));
    a.show(n("face"), at, faceOf("blink"));
    a.show(n("face"), at + 0.15f, faceOf(expression));
  }
  void arms(Animation& a, float left, float right) {
    a.rotateKeys(n("armL"), {{0, left}, {a.duration, left}});
    a.rotateKeys(n("armR"), {{0, right}, {a.duration, right}});
  }
  void cryTears(Animation& a, float period) {
    a.show(n("tears"), 0, n("tears"));
    const float fall = 0.35f * r;
    a.translateBy(n("tears"), [=](float t) { return std::pair{0.f, -fall * std::fmod(t / period, 1.f)}; }, 24);
  }

  void walk(Animation& a, float P = 0.8f) {
    if (o.legs) {
      a.scaleBy(n("legL"), [=](float t) { return std::pair{1.f, 1 - 0.16f * std::max(0.f, wave(t, P))}; });
      a.scaleBy(n("legR"), [=](float t) { return std::pair{1.f, 1 - 0.16f * std::max(0.f, -wave(t, P))}; });
      a.rotateBy(n("legL"), [=](float t) { return -7 * std::max(0.f, wave(t, P)); });
      a.rotateBy(n("legR"), [=](float t) { return 7 * std::max(0.f, -wave(t, P)); });
    }
    a.translateBy(n("hips"), [=, this](float t) { return std::pair{4 * o.k * wave(t, P), 3 * o.k * (1 + std::cos(4 * kPi * t / P))}; });
    a.rotateBy(n("torso"), [=](float t) { return 4 * wave(t, P); });
    a.rotateBy(n("armL"), [=](float t) { return -8 - 14 * wave(t, P); });
    a.rotateBy(n("armR"), [=](float t) { return 8 - 14 * wave(t, P); });
    a.rotateBy(n("head"), [=](float t) { return -3 * wave(t, P); });
    faces_(a, {{0, "happy"}});
  }
  void stand(Animation& a, const std::string& expression = "normal") {
    breathe(a, a.duration);
    a.rotateBy(n("head"), [d = a.duration](float t) { return 2.5f * wave(t, d); });
    a.rotateBy(n("armL"), [d = a.duration](float t) { return -3 - 2 * wave(t, d); });
    a.rotateBy(n("armR"), [d = a.duration](float t) { return 3 + 2 * wave(t, d); });
    // A blink every loop would be a blink a second on the skeletons the game plays at full speed.
    if (a.duration >= 2) blink(a, expression, a.duration * 0.7f);
    else faces_(a, {{0, expression}});
  }
  void cry(Animation& a, float raise = 30) {
    faces_(a, {{0, "crying"}});
    cryTears(a, a.duration / 2);
    a.translateBy(n("hips"), [=, this, d = a.duration](float t) { return std::pair{3 * o.k * wave(t, d / 8), 0.f}; }, 30);
    a.rotateBy(n("head"), [d = a.duration](float t) { return 5 * wave(t, d / 3); }, 24);
    a.rotateBy(n("armL"), [=, d = a.duration](float t) { return -raise + 10 * wave(t, d / 3); }, 24);
    a.rotateBy(n("armR"), [=, d = a.duration](float t) { return raise - 10 * wave(t, d / 3); }, 24);
    a.scaleBy(n("torso"), [d = a.duration](float t) { return std::pair{1.f, 1 + 0.03f * hop(t, d / 2)}; });
  }
  // Mouth open and closed in turn; the hands come up to the mouth when `hands`.
  void eat(Animation& a, float chew = 0.3f, bool hands = true, const char* open = "eating") {
    for (float t = 0; t < a.duration - 0.01f; t += 2 * chew) {
      a.show(n("face"), t, faceOf(open));
      a.show(n("face"), t + chew, faceOf("eating_closed"));
    }
    a.rotateBy(n("head"), [=](float t) { return 3 * wave(t, 2 * chew); });
    if (hands) {
      a.rotateBy(n("armL"), [=](float t) { return 122 + 6 * wave(t, 2 * chew); });
      a.rotateBy(n("armR"), [=](float t) { return -122 - 6 * wave(t, 2 * chew); });
    }
    breathe(a, 2 * chew, 0.015f);
  }
  void jump(Animation& a, float height, const std::string& top) {
    const float k = o.k;
    a.translateKeys(n("hips"), {{0, 0, 0}, {0.3f, 0, -22 * k}, {0.55f, 0, height * k}, {0.85f, 0, 0},
                                {1.0f, 0, -14 * k}, {1.3f, 0, 0}});
    if (o.legs) {
      for (const char* leg : {"legL", "legR"})
        a.scaleKeys(n(leg), {{0, 1, 1}, {0.3f, 1, 0.8f}, {0.45f, 1, 1.05f}, {0.6f, 1, 0.9f}, {0.85f, 1, 1},
                             {1.0f, 1, 0.88f}, {1.3f, 1, 1}});
      a.rotateKeys(n("legL"), {{0, 0}, {0.45f, 0}, {0.6f, -10}, {0.85f, 0}});
      a.rotateKeys(n("legR"), {{0, 0}, {0.45f, 0}, {0.6f, 10}, {0.85f, 0}});
    }
    a.rotateKeys(n("armL"), {{0, 0}, {0.3f, 28}, {0.55f, -155}, {0.85f, -60}, {1.3f, 0}});
    a.rotateKeys(n("armR"), {{0, 0}, {0.3f, -28}, {0.55f, 155}, {0.85f, 60}, {1.3f, 0}});
    a.rotateKeys(n("head"), {{0, 0}, {0.3f, -4}, {0.55f, 4}, {1.3f, 0}});
    faces_(a, {{0, "normal"}, {0.25f, "surprised"}, {0.5f, top}, {1.0f, "happy"}});
  }
  void push(Animation& a) {
    const float k = o.k;
    a.rotateBy(n("armL"), [](float t) { return 92 + 6 * wave(t, 0.5f); });
    a.rotateBy(n("armR"), [](float t) { return 80 + 6 * wave(t, 0.5f); });
    a.rotateKeys(n("torso"), {{0, 0}, {0.3f, -9}, {a.duration - 0.3f, -9}, {a.duration, 0}});
    a.translateBy(n("hips"), [=](float t) { return std::pair{8 * k * std::min(1.f, t / 0.3f) + 3 * k * wave(t, 0.5f), 0.f}; });
    if (o.legs) {
      a.scaleBy(n("legL"), [](float t) { return std::pair{1.f, 1 - 0.12f * std::max(0.f, wave(t, 0.5f))}; });
      a.scaleBy(n("legR"), [](float t) { return std::pair{1.f, 1 - 0.12f * std::max(0.f, -wave(t, 0.5f))}; });
      a.rotateKeys(n("legL"), {{0, 0}, {0.3f, 10}, {a.duration, 10}});
      a.rotateKeys(n("legR"), {{0, 0}, {0.3f, 8}, {a.duration, 8}});
    }
    faces_(a, {{0, "angry"}, {a.duration - 0.4f, "happy"}});
  }
  // Waves with the arm on the side `side` (-1 left, 1 right) of the picture.
  void hey(Animation& a, int side = -1) {
    const std::string waving = side < 0 ? n("armL") : n("armR"), other = side < 0 ? n("armR") : n("armL");
    const float d = a.duration;
    a.rotateBy(waving, [side, d](float t) { return side * (155 + 20 * wave(t, d / 3)); }, 24);
    a.rotateBy(other, [side, d](float t) { return -side * (6 + 3 * wave(t, d)); });
    a.translateBy(n("hips"), [=, this](float t) { return std::pair{0.f, 5 * o.k * hop(t, d / 2)}; });
    a.rotateBy(n("head"), [d](float t) { return 5 * wave(t, d); });
    faces_(a, {{0, "hey"}, {d * 0.6f, "happy"}});
  }
  void angry(Animation& a) {
    faces_(a, {{0, "angry"}});
    a.rotateBy(n("armL"), [](float t) { return -18 + 8 * wave(t, 0.2f); }, 30);
    a.rotateBy(n("armR"), [](float t) { return 18 - 8 * wave(t, 0.2f, 0.5f); }, 30);
    a.translateBy(n("hips"), [=, this](float t) { return std::pair{2.5f * o.k * wave(t, 0.2f), 2 * o.k * hop(t, 0.4f)}; }, 30);
    a.rotateBy(n("head"), [](float t) { return 4 * wave(t, 0.4f); }, 24);
    if (o.legs) {
      a.scaleBy(n("legL"), [](float t) { return std::pair{1.f, 1 - 0.12f * std::max(0.f, wave(t, 0.4f))}; }, 24);
      a.scaleBy(n("legR"), [](float t) { return std::pair{1.f, 1 - 0.12f * std::max(0.f, -wave(t, 0.4f))}; }, 24);
    }
  }
  // Winds the left arm up with the food in the hand and throws it; the hand is empty after.
  void throwIt(Animation& a, const std::string& food) {
    const float L = kLine * o.k;
    const std::string held = item(food, 62, [food, L](Svg& s) { drawFood(s, food, L); });
    a.show(n("item"), 0, held);
    a.show(n("item"), 0.5f, "");
    a.rotateKeys(n("armL"), {{0, 0}, {0.35f, -165}, {0.5f, -75}, {0.7f, -30}, {a.duration, 0}});
    a.rotateKeys(n("armR"), {{0, 0}, {0.35f, 25}, {0.5f, 10}, {a.duration, 0}});
    a.rotateKeys(n("torso"), {{0, 0}, {0.35f, -7}, {0.5f, 9}, {0.8f, 0}});
    a.rotateKeys(n("head"), {{0, 0}, {0.35f, -5}, {0.5f, 6}, {0.9f, 0}});
    faces_(a, {{0, "angry"}, {0.5f, "laughing"}, {a.duration - 0.2f, "happy"}});
  }
};

// --- whole characters ------------------------------------------------------------------------

// The longest loop, in real seconds, a rig may have: a screen that queues an animation after a
// looping one (addAnimation with no delay) waits for the loop to end, and the screens' timings
// were made with loops of one second of the skeleton's own time.
float loopLimit(const Rig& g) { return 1.0f / g.timeScale; }

std::string look(const Json& s, const char* key, const std::string& fallback) {
  return s.value("look", Json::object()).value(key, fallback);
}

// The standing baby: the bath and the cookie story (Baby), the title (Main_Screen), feeding
// (Baby_Eat), and the jumping baby of the cookie story (Jump).
void standingBaby(Rig& g, const Json& s, BabyOptions o) {
  o.outfit = look(s, "outfit", o.outfit);
  Baby b(g, o);
  const float most = loopLimit(g);
  for (const Json& name : s["animations"]) {
    const std::string n = name;
    if (n == "Walk") b.walk(g.animation(n, 1.6f));
    else if (n == "Stand" || n == "Normal") b.stand(g.animation(n, std::min(2.4f, most)));
    else if (n == "Cry" || n == "Crying") b.cry(g.animation(n, 1.2f));
    else if (n == "Eating") b.eat(g.animation(n, 1.2f));
    else if (n == "Drinking") b.eat(g.animation(n, 1.4f), 0.35f, true, "surprised");
    else if (n == "Jump") b.jump(g.animation(n, 1.3f), 55, "laughing");
    else if (n == "Jump2") b.jump(g.animation(n, 1.3f), 62, "happy");
    else if (n == "Push") b.push(g.animation(n, 2.0f));
    else if (n == "Hey") b.hey(g.animation(n, std::min(1.8f, most)));
    else if (n == "Angry") b.angry(g.animation(n, 1.2f));
    else if (n == "Jar_Head") {
      Animation& a = g.animation(n, 1.6f);
      a.show(b.n("hat"), 0, b.hat());
      a.rotateBy(b.n("armL"), [](float t) { return -168 + 8 * wave(t, 0.8f); });
      a.rotateBy(b.n("armR"), [](float t) { return 168 - 8 * wave(t, 0.8f); });
      a.translateBy(b.n("hips"), [k = o.k](float t) { return std::pair{6 * k * wave(t, 0.8f), 0.f}; });
      a.rotateBy(b.n("head"), [](float t) { return 6 * wave(t, 0.8f); });
      a.scaleBy(b.n("legL"), [](float t) { return std::pair{1.f, 1 - 0.14f * std::max(0.f, wave(t, 0.8f))}; });
      a.scaleBy(b.n("legR"), [](float t) { return std::pair{1.f, 1 - 0.14f * std::max(0.f, -wave(t, 0.8f))}; });
      b.faces_(a, {{0, "surprised"}, {0.8f, "laughing"}});
    } else if (n.size() > 6 && n.substr(n.size() - 6) == "_Throw") {
      std::string food = n.substr(0, n.size() - 6);
      for (char& c : food) c = char(std::tolower(static_cast<unsigned char>(c)));
      b.throwIt(g.animation(n, 1.3f), food);
    }
  }
}

// The baby in the tub: head, body and arms above the water.
void tubBaby(Rig& g, const Json& s) {
  BabyOptions o;
  o.k = 1.3f;
  // The head's centre at (-57, 388), where the goggles' two points fall on the eyes.
  o.x = -57 + 5 * o.k;
  o.y = 388 - 300 * o.k;
  o.legs = false;
  o.armLength = 78;
  o.outfit = look(s, "outfit", "#ffd6a5");
  Baby b(g, o);
  for (const Json& name : s["animations"]) {
    const std::string n = name;
    if (n == "Happy") {
      Animation& a = g.animation(n, 1.0f);
      a.rotateBy(b.n("armL"), [](float t) { return -160 + 14 * wave(t, 0.5f); }, 24);
      a.rotateBy(b.n("armR"), [](float t) { return 150 + 18 * wave(t, 0.5f, 0.25f); }, 24);
      a.translateBy(b.n("hips"), [k = o.k](float t) { return std::pair{0.f, 4 * k * hop(t, 0.5f)}; });
      a.rotateBy(b.n("head"), [](float t) { return 4 * wave(t, 1.0f); });
      b.faces_(a, {{0, "happy"}, {0.5f, "laughing"}});
    } else if (n == "Hi") {
      Animation& a = g.animation(n, 1.2f);
      b.hey(a, 1);
      a.rotateBy(b.n("armL"), [](float t) { return -20 - 4 * wave(t, 1.2f); });
    } else if (n == "Look") {
      Animation& a = g.animation(n, 2.4f);
      a.rotateKeys(b.n("head"), {{0, 0}, {0.5f, 10}, {1.1f, 10}, {1.7f, -10}, {2.2f, -10}, {2.4f, 0}});
      a.rotateKeys(b.n("torso"), {{0, 0}, {0.5f, 3}, {1.1f, 3}, {1.7f, -3}, {2.4f, 0}});
      b.arms(a, -25, 25);
      b.faces_(a, {{0, "surprised"}, {0.9f, "normal"}, {1.5f, "surprised"}, {2.1f, "happy"}});
    } else {
      b.stand(g.animation(n, 2.4f), "happy");
    }
  }
}

// The baby in bed (its face where the pacifier and the book are given) and its comfort scenes.
void bedBaby(Rig& g, const Json& s) {
  BabyOptions o;
  o.k = 66.f / 68;
  // Head centre at (23, 302): the mouth at (23, 270), the middle of the mouth targets.
  o.x = 23 + 5 * o.k;
  o.y = 302 - 300 * o.k;
  o.legs = false;
  o.torsoExtra = 90;  // the body goes on under the blanket
  o.outfit = look(s, "outfit", "#bde0fe");
  Baby b(g, o);
  const float L = kLine * o.k, r = b.r, d = loopLimit(g);
  const std::string scene = look(s, "scene", "");
  for (const Json& name : s["animations"]) {
    const std::string n = name;
    Animation& a = g.animation(n, d);
    if (scene == "pacifier") {
      g.bone("pacifier", b.n("head"), 0, b.headY() - 0.5f * r);
      g.slot("pacifier", "pacifier", "pacifier");
      g.part("pacifier", "pacifier", 0.55f * r, 0.45f * r, 0, 0, [L](Svg& s) { drawPacifier(s, L); });
      a.scaleBy("pacifier", [d](float t) { return std::pair{1 + 0.08f * hop(t, d / 2), 1 + 0.08f * hop(t, d / 2)}; });
      b.breathe(a, d, 0.025f);
      b.arms(a, -12, 12);
      b.faces_(a, {{0, "sleepy"}, {d * 0.55f, "sleeping"}});
    } else if (scene == "radio") {
      g.bone("radio", "root", 128, 40);
      g.bone("notes", "radio", 0, 60);
      g.slot("radio", "radio", "radio");
      g.slot("notes", "notes", "notes");
      g.part("radio", "radio", 120, 100, 0, 10, [L](Svg& s) { drawRadio(s, L); });
      g.part("notes", "notes", 70, 70, -10, 20, [L](Svg& s) { drawNotes(s, L); });
      a.scaleBy("radio", [d](float t) { return std::pair{1 + 0.05f * hop(t, d / 2), 1 - 0.04f * hop(t, d / 2)}; });
      a.translateBy("notes", [d](float t) { return std::pair{-12 * t / d, 40 * t / d}; }, 24);
      a.colour("notes", 0, "ffffffff");
      a.colour("notes", d * 0.8f, "ffffff00");
      a.rotateBy(b.n("head"), [d](float t) { return 5 * wave(t, d); });
      b.arms(a, -12, 12);
      b.breathe(a, d);
      b.faces_(a, {{0, "happy"}, {d * 0.6f, "sleepy"}});
    } else if (scene == "rattle") {
      a.show(b.n("item"), 0, b.item("rattle", 72, [L](Svg& s) { drawRattle(s, L); }));
      a.rotateBy(b.n("armL"), [d](float t) { return -140 + 24 * wave(t, d / 4); }, 30);
      a.rotateBy(b.n("armR"), [d](float t) { return 30 + 8 * wave(t, d / 2); });
      a.translateBy(b.n("hips"), [k = o.k, d](float t) { return std::pair{0.f, 4 * k * hop(t, d / 2)}; });
      b.faces_(a, {{0, "laughing"}, {d / 2, "happy"}});
    } else if (scene == "book") {
      for (bool turned : {false, true})
        b.prop(turned ? "book_turned" : "book", 150, 104, 0, 62, [L, turned](Svg& s) { drawBook(s, L, turned); });
      a.show(b.n("prop"), 0, b.n("prop_book"));
      a.show(b.n("prop"), d / 2, b.n("prop_book_turned"));
      a.rotateBy(b.n("prop"), [d](float t) { return 3 * wave(t, d); });
      b.arms(a, 38, -38);
      a.rotateBy(b.n("head"), [d](float t) { return -4 + 3 * wave(t, d); });
      b.faces_(a, {{0, "happy"}, {d * 0.35f, "surprised"}, {d * 0.6f, "laughing"}});
    } else if (scene == "teddy") {
      b.prop("teddy", 118, 130, 0, 48, [L](Svg& s) { drawTeddy(s, L); });
      a.show(b.n("prop"), 0, b.n("prop_teddy"));
      a.rotateBy(b.n("prop"), [d](float t) { return 3 * wave(t, d); });
      b.arms(a, 42, -42);
      b.breathe(a, d, 0.03f);
      a.rotateBy(b.n("head"), [d](float t) { return -5 + 2 * wave(t, d); });
      b.faces_(a, {{0, "sleeping"}});
    } else if (n == "Sad") {
      b.breathe(a, d, 0.015f);
      a.rotateBy(b.n("head"), [d](float t) { return -5 + 2 * wave(t, d); });
      b.arms(a, -6, 6);
      b.faces_(a, {{0, "sad"}});
    } else if (n == "Cry") {
      b.cry(a, 120);
    } else {
      b.stand(a, "happy");
      a.rotateBy(b.n("armL"), [d](float t) { return -20 - 10 * wave(t, d); });
      a.rotateBy(b.n("armR"), [d](float t) { return 20 + 10 * wave(t, d); });
    }
  }
}

// The close-up baby of the cookie story (in the box, looking up at the jar, caught in the net).
void closeUpBaby(Rig& g, const Json& s) {
  BabyOptions o;
  o.k = 2.0f;
  o.x = 5 * o.k;
  o.y = 400 - 300 * o.k;  // head centre at (0, 400); the raised hands reach the jar glass
  o.legs = false;
  o.outfit = look(s, "outfit", "#8ecae6");
  Baby b(g, o);
  for (const Json& name : s["animations"]) {
    const std::string n = name;
    Animation& a = g.animation(n, 2.0f);
    if (n == "Box_Sad") {
      b.breathe(a, 2.0f, 0.015f);
      a.rotateBy(b.n("head"), [](float t) { return -6 + 3 * wave(t, 2.0f); });
      b.arms(a, -8, 8);
      b.faces_(a, {{0, "sad"}, {1.4f, "blink"}, {1.55f, "sad"}});
    } else if (n == "Box_Happy" || n == "Jar_Happy") {
      a.rotateBy(b.n("armL"), [](float t) { return -160 + 12 * wave(t, 0.5f); }, 24);
      a.rotateBy(b.n("armR"), [](float t) { return 160 + 12 * wave(t, 0.5f, 0.25f); }, 24);
      a.translateBy(b.n("hips"), [k = o.k](float t) { return std::pair{0.f, 6 * k * hop(t, 0.5f)}; });
      a.rotateBy(b.n("head"), [](float t) { return 5 * wave(t, 1.0f); });
      b.faces_(a, {{0, "laughing"}, {1.0f, "happy"}});
    } else {  // looking up at the jar and reaching for it
      a.rotateKeys(b.n("armL"), {{0, 0}, {0.6f, -160}, {1.0f, -150}, {1.4f, -162}, {2.0f, -155}});
      a.rotateKeys(b.n("armR"), {{0, 0}, {0.6f, 150}, {1.0f, 162}, {1.4f, 150}, {2.0f, 158}});
      a.rotateKeys(b.n("head"), {{0, 0}, {0.6f, 4}, {1.4f, -4}, {2.0f, 0}});
      b.faces_(a, {{0, "normal"}, {0.5f, "surprised"}, {1.5f, "hey"}});
    }
  }
}

// --- the trampoline and the net close-up --------------------------------------------------------

void drawTrampolineFrame(Svg& s, float line) {
  const float w = s.width(), h = s.height();
  s.ellipse(w / 2, h / 2, w / 2 - line, h / 2 - line, "none", "#1d4ed8", line * 3.2f);
  s.ellipse(w / 2, h / 2, w / 2 - line, h / 2 - line, "none", "#60a5fa", line * 1.4f);
}

void drawTrampolineMat(Svg& s, float line) {
  const float w = s.width(), h = s.height();
  s.ellipse(w / 2, h / 2, w / 2 - line, h / 2 - line, s.radial(col("#4b5563"), col("#1f2937"), 0.5f, 0.4f),
            style::kOutline, line);
  s.ellipse(w / 2, h / 2, w * 0.22f, h * 0.2f, "none", "#ffd60a", line);
}

void drawTrampolineLegs(Svg& s, float line) {
  const float w = s.width(), h = s.height();
  for (float x : {0.12f, 0.38f, 0.62f, 0.88f}) {
    s.line(w * x, line, w * x + (x < 0.5f ? -1 : 1) * w * 0.03f, h - 2 * line, "#1d4ed8", line * 2.4f);
    s.ellipse(w * x + (x < 0.5f ? -1 : 1) * w * 0.03f, h - 2 * line, line * 2, line * 1.2f, style::kOutline, "");
  }
  s.groundShadow(w / 2, h - line * 2, w * 0.5f, h * 0.1f);
}

void drawNet(Svg& s, float line) {
  const float w = s.width(), h = s.height(), cx = w / 2, cy = h / 2, r = std::min(w, h) / 2 - 2 * line;
  const std::string clip = s.newId("c");
  s.def("<clipPath id=\"" + clip + "\"><circle cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" r=\"" + num(r) + "\"/></clipPath>");
  s.open("clip-path=\"url(#" + clip + ")\"");
  s.ellipse(cx, cy, r, r, "#bde0fe", "", 0, "opacity=\"0.35\"");
  for (float d = -2 * r; d <= 2 * r; d += r / 4) {
    s.line(cx + d - r, cy - r, cx + d + r, cy + r, "#f8f9fa", line * 1.4f);
    s.line(cx + d + r, cy - r, cx + d - r, cy + r, "#f8f9fa", line * 1.4f);
  }
  s.close();
  s.ellipse(cx, cy, r, r, "none", "#1d4ed8", line * 4);
  s.ellipse(cx, cy, r, r, "none", "#60a5fa", line * 1.6f);
}

void trampoline(Rig& g, const Json& s) {
  const float L = kLine;
  // The region's centre (-59, 138) is where the trampoline stands: the mat at y 92.
  g.bone("root", "", 0, 0);
  g.bone("frame", "root", -59, 92);
  g.bone("mat", "frame", 0, 0);
  g.slot("legs", "frame", "legs");
  g.part("legs", "legs", 250, 80, 0, -44, [L](Svg& s) { drawTrampolineLegs(s, L); });
  g.slot("mat", "mat", "mat");
  g.part("mat", "mat", 270, 60, 0, 0, [L](Svg& s) { drawTrampolineMat(s, L); });
  BabyOptions o;
  o.k = 0.42f;
  o.x = -59;
  o.y = 92;
  o.outfit = look(s, "outfit", "#8ecae6");
  o.prefix = "baby_";
  Baby b(g, o);
  g.slot("frame", "frame", "frame");
  g.part("frame", "frame", 290, 70, 0, 0, [L](Svg& s) { drawTrampolineFrame(s, L); });
  g.bone("net", "root", 0, 250);
  g.slot("net", "net");
  g.part("net", "net", 480, 480, 0, 0, [L](Svg& s) { drawNet(s, L * 1.6f); });
  std::vector<std::string> everyday = {"legs", "mat", "frame"};
  for (const Slot& sl : g.slots)
    if (sl.name.rfind("baby_", 0) == 0 && !sl.attachment.empty()) everyday.push_back(sl.name);
  for (const Json& name : s["animations"]) {
    const std::string n = name;
    if (n == "Trampoline_Zoom") {
      Animation& a = g.animation(n, 2.0f);
      for (const std::string& sl : everyday) a.show(sl, 0, "");
      a.show("net", 0, "net");
      a.scaleBy("net", [](float t) { return std::pair{1 - 0.03f * hop(t, 0.5f), 1 - 0.05f * hop(t, 0.5f)}; }, 24);
      a.rotateBy("net", [](float t) { return 2 * wave(t, 2.0f); });
    } else {
      // Bounces on the mat: the mat gives where the baby lands.
      Animation& a = g.animation(n, 1.0f);
      a.translateBy(b.n("hips"), [](float t) { return std::pair{0.f, 46 * std::fabs(std::sin(kPi * t))}; }, 24);
      a.scaleBy("mat", [](float t) {
        const float low = std::max(0.f, 1 - std::fabs(std::sin(kPi * t)) * 6);
        return std::pair{1 + 0.04f * low, 1 - 0.25f * low};
      }, 24);
      a.rotateBy(b.n("armL"), [](float t) { return -150 * std::fabs(std::sin(kPi * t)); }, 24);
      a.rotateBy(b.n("armR"), [](float t) { return 150 * std::fabs(std::sin(kPi * t)); }, 24);
      for (const char* leg : {"legL", "legR"})
        a.scaleBy(b.n(leg), [](float t) { return std::pair{1.f, 1 - 0.15f * std::max(0.f, 1 - std::fabs(std::sin(kPi * t)) * 5)}; }, 24);
      b.faces_(a, {{0, "happy"}, {0.2f, "laughing"}, {0.85f, "happy"}});
    }
  }
}

// --- the hub's and the balloon game's actors ------------------------------------------------------

void drawMoon(Svg& s, float line) {
  const float w = s.width(), h = s.height(), r = std::min(w, h) * 0.46f, cx = w * 0.5f, cy = h * 0.5f;
  // A crescent: a big disc less a disc shifted up and right.
  const std::string d = "M" + num(cx - r * 0.2f) + "," + num(cy - r) + " A" + num(r) + "," + num(r) + " 0 1 0 " +
                        num(cx + r) + "," + num(cy + r * 0.15f) + " A" + num(r * 0.82f) + "," + num(r * 0.82f) +
                        " 0 1 1 " + num(cx - r * 0.2f) + "," + num(cy - r) + "Z";
  s.path(d, s.radial(col("#fff8d6"), col("#ffd166"), 0.3f, 0.6f), style::kOutline, line);
  for (auto [x, y, q] : {std::tuple{0.26f, 0.55f, 0.07f}, {0.4f, 0.78f, 0.05f}, {0.2f, 0.36f, 0.04f}})
    s.ellipse(w * x, h * y, w * q, w * q, "#f4c95d", "", 0, "opacity=\"0.7\"");
}

void drawBundle(Svg& s, float line) {  // the baby wrapped in its blanket, lying on the moon
  const float w = s.width(), h = s.height();
  s.ellipse(w * 0.5f, h * 0.5f, w * 0.48f - line, h * 0.44f, s.vertical(col("#ffc8dd"), col("#ff8fab")),
            style::kOutline, line);
  s.path("M" + num(w * 0.2f) + "," + num(h * 0.3f) + " Q" + num(w * 0.5f) + "," + num(h * 0.62f) + " " +
             num(w * 0.85f) + "," + num(h * 0.35f),
         "none", "#ffffff", line);
}

void babyMoon(Rig& g, const Json& s) {
  const float L = 3;
  g.bone("root", "", 0, 0);
  g.bone("moon", "root", 0, -20);
  g.bone("baby", "moon", -10, 40);
  g.bone("head", "baby", -62, 10);
  g.slot("moon", "moon", "moon");
  g.part("moon", "moon", 250, 210, 10, 20, [L](Svg& s) { drawMoon(s, L); });
  g.slot("bundle", "baby", "bundle");
  g.part("bundle", "bundle", 130, 70, 20, 0, [L](Svg& s) { drawBundle(s, L); });
  g.slot("head", "head", "head");
  const float r = 34;
  g.part("head", "head", 2.4f * r, 2.5f * r, 0, 0, [r](Svg& s) { babyHead(s, s.width() / 2, s.height() / 2, r, "sleeping"); });
  for (const Json& name : s["animations"]) {
    const float d = loopLimit(g);
    Animation& a = g.animation(name.get<std::string>(), d);
    a.rotateBy("moon", [d](float t) { return 6 * wave(t, d); });
    a.scaleBy("baby", [d](float t) { return std::pair{1.f, 1 + 0.05f * hop(t, d / 2)}; });
    a.rotateBy("head", [d](float t) { return 4 * wave(t, d / 2); });
  }
}

void drawStar(Svg& s, float line, bool smile) {
  const float w = s.width(), h = s.height(), cx = w / 2, cy = h / 2, R = std::min(w, h) / 2 - line, q = R * 0.48f;
  std::vector<Point> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = -kPi / 2 + i * kPi / 5, rr = i % 2 ? q : R;
    pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  s.polygon(pts, s.radial(col("#fffbe0"), col("#ffd60a")), style::kOutline, line);
  if (smile) face(s, cx, cy + R * 0.05f, R * 0.5f, "happy");
}

void drawTrail(Svg& s) {
  const float w = s.width(), h = s.height();
  const std::string fill = s.linear({1, 0.95f, 0.7f, 0}, {1, 0.85f, 0.3f, 0.9f}, 0, 0, w, 0);
  s.path("M0," + num(h * 0.5f) + " Q" + num(w * 0.6f) + "," + num(h * 0.05f) + " " + num(w) + "," + num(h * 0.2f) +
             " L" + num(w) + "," + num(h * 0.8f) + " Q" + num(w * 0.6f) + "," + num(h * 0.95f) + " 0," + num(h * 0.5f) + "Z",
         fill, "");
  for (auto [x, y] : {std::pair{0.3f, 0.3f}, {0.55f, 0.75f}, {0.75f, 0.35f}})
    s.ellipse(w * x, h * y, h * 0.06f, h * 0.06f, "#ffffff", "", 0, "opacity=\"0.9\"");
}

void shootingStar(Rig& g, const Json& s) {
  g.bone("root", "", 0, 0);
  g.bone("trail", "root", -8, 0);
  g.bone("star", "root", 38, 0);
  g.slot("trail", "trail", "trail");
  g.part("trail", "trail", 96, 44, -14, 0, [](Svg& s) { drawTrail(s); });
  g.slot("star", "star", "star");
  g.part("star", "star", 62, 62, 0, 0, [](Svg& s) { drawStar(s, 2.5f, true); });
  for (const Json& name : s["animations"]) {
    Animation& a = g.animation(name.get<std::string>(), 1.0f);
    a.rotateBy("star", [](float t) { return 14 * wave(t, 0.5f); }, 24);
    a.scaleBy("star", [](float t) { return std::pair{1 + 0.08f * hop(t, 0.5f), 1 + 0.08f * hop(t, 0.5f)}; }, 24);
    a.scaleBy("trail", [](float t) { return std::pair{0.85f + 0.2f * hop(t, 0.25f), 1.f}; }, 24);
    for (float t = 0; t < 1; t += 0.25f) {
      a.colour("trail", t, "ffffffff");
      a.colour("trail", t + 0.125f, "ffffffb3");
    }
  }
}

void drawRays(Svg& s, float line) {
  const float w = s.width(), cx = w / 2, R = w / 2 - line;
  for (int i = 0; i < 12; ++i) {
    const float a = i * kPi / 6, b = 0.13f;
    const float rIn = R * 0.62f, rOut = i % 2 ? R * 0.86f : R;
    s.polygon({{cx + rIn * std::cos(a - b), cx + rIn * std::sin(a - b)}, {cx + rOut * std::cos(a), cx + rOut * std::sin(a)},
               {cx + rIn * std::cos(a + b), cx + rIn * std::sin(a + b)}},
              i % 2 ? "#ffb703" : "#ffd60a", style::kOutline, line);
  }
}

void sun(Rig& g, const Json& s) {
  const float L = 3;
  g.bone("root", "", 0, 0);
  g.bone("rays", "root", 0, 0);
  g.bone("face", "root", 0, 0);
  g.slot("rays", "rays", "rays");
  g.part("rays", "rays", 172, 172, 0, 0, [L](Svg& s) { drawRays(s, L); });
  g.slot("disc", "face", "disc");
  g.part("disc", "disc", 120, 120, 0, 0, [L](Svg& s) {
    s.ellipse(60, 60, 60 - L, 60 - L, s.radial(col("#fff3b0"), col("#ffd60a")), style::kOutline, L);
  });
  g.slot("face", "face", "face_happy");
  for (const char* e : {"happy", "blink", "laughing"})
    g.part("face", std::string("face_") + e, 100, 76, 0, -6, [e](Svg& s) { face(s, 50, 38 - 3, 50, e); });
  for (const Json& name : s["animations"]) {
    Animation& a = g.animation(name.get<std::string>(), 6.0f);
    a.rotateBy("rays", [](float t) { return -60 * t; }, 4);
    a.scaleBy("face", [](float t) { return std::pair{1 + 0.04f * hop(t, 1.5f), 1 + 0.04f * hop(t, 1.5f)}; });
    a.rotateBy("face", [](float t) { return 5 * wave(t, 3.0f); });
    a.show("face", 0, "face_happy");
    a.show("face", 2.0f, "face_blink");
    a.show("face", 2.15f, "face_happy");
    a.show("face", 4.0f, "face_laughing");
    a.show("face", 5.2f, "face_happy");
  }
}

// The hub's activity previews: a card with a picture of the activity, one animation each.
void drawPreview(Svg& s, const std::string& activity, float line) {
  const float w = s.width(), h = s.height(), cx = w / 2;
  auto sky = [&](const char* top, const char* bottom) {
    s.rect(line, line, w - 2 * line, h - 2 * line, w * 0.12f, s.vertical(col(top), col(bottom)), style::kOutline, line);
  };
  if (activity == "Bath_View") {
    sky("#caf0f8", "#90e0ef");
    babyHead(s, cx, h * 0.45f, w * 0.2f, "laughing");
    s.path("M" + num(w * 0.1f) + "," + num(h * 0.56f) + " L" + num(w * 0.9f) + "," + num(h * 0.56f) + " Q" +
               num(w * 0.86f) + "," + num(h * 0.86f) + " " + num(cx) + "," + num(h * 0.86f) + " Q" + num(w * 0.14f) + "," +
               num(h * 0.86f) + " " + num(w * 0.1f) + "," + num(h * 0.56f) + "Z",
           s.vertical(col("#ffffff"), col("#e9ecef")), style::kOutline, line);
    for (auto [x, y, r] : {std::tuple{0.2f, 0.5f, 0.07f}, {0.33f, 0.53f, 0.06f}, {0.7f, 0.52f, 0.075f}, {0.82f, 0.5f, 0.05f}})
      s.ellipse(w * x, h * y, w * r, w * r, "#ffffff", "#90e0ef", line * 0.6f);
  } else if (activity == "House_View") {
    sky("#d8f3dc", "#95d5b2");
    s.rect(w * 0.22f, h * 0.45f, w * 0.56f, h * 0.38f, 4, "#ffd6a5", style::kOutline, line);
    s.polygon({{w * 0.14f, h * 0.47f}, {cx, h * 0.2f}, {w * 0.86f, h * 0.47f}}, "#e63946", style::kOutline, line);
    s.rect(w * 0.44f, h * 0.62f, w * 0.14f, h * 0.21f, 3, "#8a5a3c", style::kOutline, line * 0.8f);
    s.rect(w * 0.27f, h * 0.53f, w * 0.12f, h * 0.1f, 2, "#a0c4ff", style::kOutline, line * 0.8f);
    s.rect(w * 0.62f, h * 0.53f, w * 0.12f, h * 0.1f, 2, "#a0c4ff", style::kOutline, line * 0.8f);
  } else if (activity == "Play_View") {
    sky("#e0fbfc", "#a9def9");
    for (auto [x, y, c] : {std::tuple{0.3f, 0.4f, "#ff006e"}, {0.55f, 0.32f, "#ffbe0b"}, {0.74f, 0.45f, "#3a86ff"}}) {
      s.line(w * x, h * y + w * 0.16f, w * x + 4, h * 0.85f, style::kOutline, line * 0.5f);
      s.ellipse(w * x, h * y, w * 0.13f, w * 0.16f, s.radial(col(light(c, 0.35f)), col(c)), style::kOutline, line);
      s.gloss(w * x, h * y, w * 0.13f, w * 0.16f);
    }
  } else if (activity == "Eating_View") {
    sky("#fff1e6", "#fde2e4");
    s.rect(w * 0.18f, h * 0.3f, w * 0.24f, h * 0.48f, w * 0.08f, "#ffffff", style::kOutline, line);
    s.rect(w * 0.18f, h * 0.5f, w * 0.24f, h * 0.28f, w * 0.08f, "#fdf0d5", "", 0);
    s.rect(w * 0.16f, h * 0.24f, w * 0.28f, h * 0.08f, 3, "#8ecae6", style::kOutline, line);
    s.path("M" + num(w * 0.5f) + "," + num(h * 0.55f) + " Q" + num(w * 0.68f) + "," + num(h * 0.85f) + " " +
               num(w * 0.86f) + "," + num(h * 0.55f) + "Z",
           "#ffafcc", style::kOutline, line);
    for (float x : {0.6f, 0.68f, 0.76f}) s.ellipse(w * x, h * 0.54f, w * 0.04f, w * 0.03f, "#f4a261", "");
  } else if (activity == "Sleeping_View") {
    sky("#3a0ca3", "#4361ee");
    s.ellipse(w * 0.55f, h * 0.45f, w * 0.22f, w * 0.22f, "#ffe8a3", style::kOutline, line);
    s.ellipse(w * 0.64f, h * 0.4f, w * 0.19f, w * 0.19f, "#4361ee", "");
    for (auto [x, y] : {std::pair{0.25f, 0.3f}, {0.8f, 0.75f}, {0.3f, 0.72f}, {0.78f, 0.22f}})
      s.ellipse(w * x, h * y, w * 0.025f, w * 0.025f, "#fff3b0", "");
  } else {  // Cookie_View: the cookie jar
    sky("#fefae0", "#faedcd");
    s.rect(w * 0.25f, h * 0.3f, w * 0.5f, h * 0.52f, w * 0.12f, "#e8f7ff", style::kOutline, line, "fill-opacity=\"0.7\"");
    s.rect(w * 0.3f, h * 0.24f, w * 0.4f, h * 0.08f, 3, "#e09f3e", style::kOutline, line);
    for (auto [x, y] : {std::pair{0.4f, 0.7f}, {0.6f, 0.72f}, {0.5f, 0.56f}})
      s.ellipse(w * x, h * y, w * 0.09f, w * 0.08f, "#d4a373", style::kOutline, line * 0.7f);
  }
}

void levelPreviews(Rig& g, const Json& s) {
  const float L = 3;
  const std::string card = s.value("colour", "#cdb4db");
  g.bone("root", "", 0, 0);
  g.bone("card", "root", 0, 204);
  g.bone("picture", "card", 0, 0);
  g.slot("card", "card", "card");
  g.part("card", "card", 216, 236, 0, 0, [L, card](Svg& s) {
    s.rect(L, L, s.width() - 2 * L, s.height() - 2 * L, 26, s.vertical(col(light(card, 0.4f)), col(card)),
           style::kOutline, L);
  });
  g.slot("picture", "picture");
  for (const Json& name : s["animations"]) {
    const std::string n = name;
    g.part("picture", "picture_" + n, 180, 190, 0, 0, [L, n](Svg& s) { drawPreview(s, n, L); });
    Animation& a = g.animation(n, 2.0f);
    // House_View plays at full speed: one second, as every loop of the previews.
    const float scale = s.value("look", Json::object()).value("time_scales", Json::object()).value(n, g.timeScale);
    a.duration = std::min(2.0f, 1 / scale);
    const float d = a.duration;
    a.show("picture", 0, "picture_" + n);
    if (n == "Play_View" || n == "Bath_View")
      a.translateBy("picture", [d](float t) { return std::pair{0.f, 6 * hop(t, d / 2)}; });
    else
      a.scaleBy("picture", [d](float t) { return std::pair{1 + 0.04f * hop(t, d / 2), 1 + 0.04f * hop(t, d / 2)}; });
    a.rotateBy("picture", [d](float t) { return 2.5f * wave(t, d); });
  }
}

// A skeleton with no rig of its own yet (a new entry): a soft figure of its colour filling its
// box, which each animation wobbles, bobs or sways, so the pack still builds and every
// animation can be told apart.
void plainFigure(Rig& g, const Json& s) {
  const float w = s["size"][0], h = s["size"][1];
  const Json centre = s.value("centre", Json::array({0, 0}));
  const std::string fill = s.value("colour", "#cccccc");
  const bool round = s.value("shape", "rounded") == "ellipse";
  g.bone("root", "", 0, 0);
  g.bone("body", "root", centre[0].get<float>(), centre[1].get<float>());
  g.slot("body", "body", "body");
  g.part("body", "body", w, h, 0, 0, [fill, round](Svg& s) {
    const float W = s.width(), H = s.height(), L = style::outlineWidth(std::min(W, H));
    const std::string paint = s.vertical(col(light(fill, 0.3f)), col(fill));
    if (round) s.ellipse(W / 2, H / 2, W / 2 - L, H / 2 - L, paint, style::kOutline, L);
    else s.rect(L, L, W - 2 * L, H - 2 * L, std::min(W, H) * 0.2f, paint, style::kOutline, L);
    s.gloss(W / 2, H / 2, W / 2, H / 2);
  });
  int i = 0;
  for (const Json& name : s["animations"]) {
    Animation& a = g.animation(name.get<std::string>(), loopLimit(g));
    const float d = a.duration;
    switch (i++ % 3) {
      case 0: a.rotateBy("body", [d](float t) { return 3 * wave(t, d); }); break;
      case 1: a.translateBy("body", [d](float t) { return std::pair{0.f, 8 * hop(t, d)}; }); break;
      default: a.translateBy("body", [d](float t) { return std::pair{6 * wave(t, d), 0.f}; }); break;
    }
  }
}

}  // namespace

Rig buildCharacter(const Entry& entry, const Fonts&) {
  const Json& s = entry.props;
  const Json lk = s.value("look", Json::object());
  const std::string kind = lk.value("rig", "");
  Rig g;
  g.timeScale = lk.value("time_scale", 1.f);
  if (kind == "baby") {
    BabyOptions o;
    o.k = lk.value("size", 1.f);
    o.x = lk.value("feet", Json::array({0, 0}))[0].get<float>();
    o.y = lk.value("feet", Json::array({0, 0}))[1].get<float>();
    o.bib = lk.value("bib", false);
    standingBaby(g, s, o);
  } else if (kind == "tub") {
    tubBaby(g, s);
  } else if (kind == "bed") {
    bedBaby(g, s);
  } else if (kind == "close_up") {
    closeUpBaby(g, s);
  } else if (kind == "trampoline") {
    trampoline(g, s);
  } else if (kind == "moon") {
    babyMoon(g, s);
  } else if (kind == "star") {
    shootingStar(g, s);
  } else if (kind == "sun") {
    sun(g, s);
  } else if (kind == "previews") {
    levelPreviews(g, s);
  } else if (kind.empty()) {
    plainFigure(g, s);
  } else {
    // A misspelt rig would silently become a plain figure: stop with the name instead.
    throw std::runtime_error("skeleton has a \"look\" rig the generator does not know: \"" + kind + "\"");
  }
  const Json scales = lk.value("time_scales", Json::object());
  for (auto& [name, value] : scales.items())
    if (Animation* a = g.find(name)) a->timeScale = value.get<float>();
  return g;
}

}  // namespace assetgen::rig
