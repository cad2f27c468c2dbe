// The shadow-matching vehicles: each body drawn as a real car, tractor or truck with its parts
// missing, the parts (wheels, doors, mirrors...) and their shadows. A shadow is the part's own
// outline filled dark, so a part laid on its shadow covers it exactly.
#include <cmath>

#include "art_play.h"

namespace assetgen::play {
namespace {

const char* kO = style::kOutline;

struct Box {
  float x, y, w, h;
};

struct PartLook {
  std::string vehicle, part;
  Colour paint;
};

PartLook partLook(const Entry& e) {
  return {lookText(e, "vehicle"), lookText(e, "part", "wheel"), paint(e)};
}

float partStroke(const Box& b) { return std::clamp(std::min(b.w, b.h) * 0.06f, 1.5f, 5.f); }

// The outer outline of a part inside its box, filled with `fill` and stroked with `stroke`. The
// stroke lies inside the box, so part and shadow cover the same pixels.
void outer(Svg& s, const std::string& part, const Box& b, const std::string& fill, const std::string& stroke) {
  const float sw = partStroke(b), i = sw / 2;
  const float x = b.x + i, y = b.y + i, w = b.w - sw, h = b.h - sw;
  if (part == "wheel") {
    const float r = std::min(w, h) / 2;
    s.ellipse(b.x + b.w / 2, b.y + b.h / 2, r, r, fill, stroke, sw);
  } else if (part == "mirror") {
    s.ellipse(b.x + b.w / 2, b.y + b.h / 2, w / 2, h / 2, fill, stroke, sw);
  } else if (part == "trolley") {
    // A tipping bed: wider at the top than at its hinge.
    s.path(P().M(x, y).L(x + w, y).L(x + w * 0.92f, y + h).L(x + w * 0.08f, y + h).Z().str(), fill, stroke, sw);
  } else {
    const float r = part == "bumper" || part == "pipe" ? std::min(w, h) / 2
                    : part == "roof"                  ? std::min(w, h) * 0.45f
                                                      : std::min(w, h) * 0.18f;
    s.rect(x, y, w, h, r, fill, stroke, sw);
  }
}

void details(Svg& s, const std::string& part, const Box& b, Colour c) {
  const float sw = partStroke(b);
  const float cx = b.x + b.w / 2, cy = b.y + b.h / 2, w = b.w, h = b.h;
  if (part == "wheel") {
    const float r = std::min(w, h) / 2;
    s.ellipse(cx, cy, r * 0.72f, r * 0.72f, "none", "#495057", sw * 0.6f);
    s.ellipse(cx, cy, r * 0.48f, r * 0.48f, s.radial(parseColour("#f8f9fa"), parseColour("#adb5bd")), kO, sw * 0.8f);
    for (int i = 0; i < 5; ++i) {
      const float a = i * 1.2566f;
      s.ellipse(cx + r * 0.28f * std::cos(a), cy + r * 0.28f * std::sin(a), r * 0.05f, r * 0.05f, "#6c757d", "");
    }
    s.ellipse(cx, cy, r * 0.12f, r * 0.12f, hex(c), kO, sw * 0.5f);
    s.path(P().M(cx - r * 0.62f, cy - r * 0.3f).Q(cx - r * 0.55f, cy - r * 0.6f, cx - r * 0.25f, cy - r * 0.66f).str(),
           "none", "#ffffff", sw * 0.6f, "opacity=\"0.35\"");
  } else if (part == "door") {
    s.rect(b.x + w * 0.14f, b.y + h * 0.12f, w * 0.72f, h * 0.38f, std::min(w, h) * 0.1f, s.vertical(parseColour("#e0fbfc"), parseColour("#a2d2ff")), kO, sw * 0.8f);
    s.line(b.x + w * 0.26f, b.y + h * 0.2f, b.x + w * 0.4f, b.y + h * 0.42f, "#ffffff", sw, "opacity=\"0.7\"");
    s.rect(b.x + w * 0.58f, b.y + h * 0.6f, w * 0.22f, h * 0.08f, h * 0.04f, "#dee2e6", kO, sw * 0.6f);
  } else if (part == "bumper") {
    s.rect(b.x + h * 0.35f, b.y + h * 0.25f, w - h * 0.7f, h * 0.16f, h * 0.08f, "#ffffff", "", 0, "opacity=\"0.6\"");
    s.ellipse(b.x + h * 0.6f, cy + h * 0.08f, h * 0.2f, h * 0.16f, "#ffd60a", kO, sw * 0.6f);
    s.ellipse(b.x + w - h * 0.6f, cy + h * 0.08f, h * 0.2f, h * 0.16f, "#e63946", kO, sw * 0.6f);
  } else if (part == "mirror") {
    s.ellipse(cx, cy, w * 0.3f, h * 0.28f, s.radial(parseColour("#ffffff"), parseColour("#8ecae6")), kO, sw * 0.6f);
  } else if (part == "roof") {
    s.rect(b.x + w * 0.08f, b.y + h * 0.22f, w * 0.84f, h * 0.18f, h * 0.09f, "#ffffff", "", 0, "opacity=\"0.5\"");
    s.ellipse(cx, cy + h * 0.05f, h * 0.2f, h * 0.2f, "#ffd60a", kO, sw * 0.6f);  // a rooftop beacon
  } else if (part == "front") {
    // The tractor's bonnet front: a grille and a headlight.
    for (int i = 0; i < 4; ++i)
      s.rect(b.x + w * 0.18f, b.y + h * (0.3f + i * 0.13f), w * 0.64f, h * 0.06f, h * 0.03f, "#495057", "", 0);
    s.ellipse(b.x + w * 0.3f, b.y + h * 0.16f, w * 0.11f, w * 0.11f, "#ffd60a", kO, sw * 0.6f);
    s.ellipse(b.x + w * 0.7f, b.y + h * 0.16f, w * 0.11f, w * 0.11f, "#ffd60a", kO, sw * 0.6f);
  } else if (part == "step") {
    for (int i = 1; i < 4; ++i)
      s.line(b.x + w * i / 4, b.y + h * 0.3f, b.x + w * i / 4, b.y + h * 0.7f, "#6c757d", sw * 0.7f);
  } else if (part == "box") {
    s.line(b.x + w * 0.12f, b.y + h * 0.36f, b.x + w * 0.88f, b.y + h * 0.36f, kO, sw * 0.6f);
    s.rect(cx - w * 0.14f, b.y + h * 0.5f, w * 0.28f, h * 0.14f, h * 0.07f, "#ffd60a", kO, sw * 0.5f);
  } else if (part == "pipe") {
    for (float t : {0.25f, 0.5f, 0.75f}) s.line(b.x + w * 0.2f, b.y + h * t, b.x + w * 0.8f, b.y + h * t, "#6c757d", sw * 0.6f);
    s.rect(b.x + w * 0.28f, b.y + h * 0.06f, w * 0.16f, h * 0.88f, w * 0.08f, "#ffffff", "", 0, "opacity=\"0.5\"");
  } else if (part == "trolley") {
    for (int i = 1; i < 4; ++i) {
      const float y = b.y + h * i / 4;
      s.line(b.x + w * (0.04f + 0.02f * i), y, b.x + w * (0.96f - 0.02f * i), y, hex(shade(c, 0.3f)), sw * 0.7f);
    }
    s.rect(b.x + w * 0.06f, b.y + h * 0.06f, w * 0.88f, h * 0.1f, h * 0.05f, "#ffffff", "", 0, "opacity=\"0.4\"");
  }
}

// The colour a part is painted: wheels and metal parts keep their own, the rest a lighter shade
// of the vehicle so a placed part stands out on the body.
std::string partFill(Svg& s, const std::string& part, const Box& b, Colour c) {
  if (part == "wheel") return s.radial(parseColour("#495057"), parseColour("#212529"), 0.4f, 0.35f);
  if (part == "bumper" || part == "step" || part == "pipe" || part == "mirror")
    return s.vertical(parseColour("#f1f3f5"), parseColour("#adb5bd"));
  return s.vertical(tint(c, 0.45f), tint(c, 0.1f));
}

void partAt(Svg& s, const PartLook& look, const Box& b) {
  outer(s, look.part, b, partFill(s, look.part, b, look.paint), kO);
  details(s, look.part, b, look.paint);
}

// --- the bodies ------------------------------------------------------------------------------

struct Body {
  Svg& s;
  Colour c;
  float sw;
  std::string paintFill() { return s.vertical(tint(c, 0.25f), shade(c, 0.12f)); }
  void shape(const std::string& d) { s.path(d, paintFill(), kO, sw); }
  void window(const std::vector<Point>& pts) {
    s.polygon(pts, s.vertical(parseColour("#e0fbfc"), parseColour("#90e0ef")), kO, sw * 0.8f);
  }
  // A dark arch where a wheel goes, so the body shows where its wheels are missing.
  void well(float cx, float cy, float r) {
    s.path(P().M(cx - r * 1.15f, cy).A(r * 1.15f, r * 1.15f, 0, false, true, cx + r * 1.15f, cy).Z().str(), "#343a40",
           kO, sw);
  }
  void light(float cx, float cy, float r, const char* colour) { s.ellipse(cx, cy, r, r * 0.8f, colour, kO, sw * 0.7f); }
  void shine(float x, float y, float w) {
    s.rect(x, y, w, sw * 1.6f, sw * 0.8f, "#ffffff", "", 0, "opacity=\"0.45\"");
  }
};

struct Wheel {
  float cx, cy, r;
};

std::vector<Wheel> wheelsOf(const Entry& e) {
  std::vector<Wheel> out;
  const float W = e.props["size"][0], H = e.props["size"][1];
  if (!e.props.contains("look") || !e.props["look"].contains("parts")) return out;
  for (const Json& p : e.props["look"]["parts"]) {
    if (p.value("part", "") != "wheel") continue;
    out.push_back({W / 2 + p["at"][0].get<float>(), H / 2 - p["at"][1].get<float>(), p["size"][0].get<float>() / 2});
  }
  return out;
}

void car(Body& b, float W, float H, const std::vector<Wheel>& wheels) {
  // A round little car facing left: bonnet, cabin with windows, boot.
  const float k = W / 460;
  auto X = [&](float u) { return u * k; };
  auto Y = [&](float u) { return u * H / 340; };
  b.s.groundShadow(W / 2, H - Y(14), W * 0.46f, Y(14));
  b.shape(P().M(X(150), Y(52)).L(X(330), Y(52)).Q(X(352), Y(52), X(362), Y(72)).L(X(398), Y(148))
              .L(X(430), Y(156)).Q(X(452), Y(162), X(452), Y(190)).L(X(452), Y(236)).Q(X(452), Y(258), X(430), Y(258))
              .L(X(30), Y(258)).Q(X(10), Y(258), X(10), Y(236)).L(X(10), Y(190)).Q(X(10), Y(160), X(40), Y(154))
              .L(X(104), Y(146)).L(X(130), Y(72)).Q(X(138), Y(52), X(150), Y(52)).Z().str());
  b.window({{X(146), Y(70)}, {X(182), Y(70)}, {X(182), Y(142)}, {X(118), Y(142)}});
  b.window({{X(322), Y(70)}, {X(344), Y(70)}, {X(378), Y(142)}, {X(322), Y(142)}});
  b.shine(X(160), Y(58), X(150));
  b.light(X(26), Y(186), X(12), "#fff3b0");
  b.light(X(440), Y(180), X(8), "#e63946");
  for (const Wheel& w : wheels) b.well(w.cx, w.cy, w.r);
}

void saloon(Body& b, float W, float H, const std::vector<Wheel>& wheels) {
  // A car facing right: boot at the left, cabin, windscreen and bonnet at the right.
  const float k = W / 440;
  auto X = [&](float u) { return u * k; };
  auto Y = [&](float u) { return u * H / 320; };
  b.s.groundShadow(W / 2, H - Y(14), W * 0.46f, Y(14));
  b.shape(P().M(X(120), Y(40)).L(X(300), Y(40)).Q(X(318), Y(40), X(330), Y(54)).L(X(372), Y(116))
              .L(X(412), Y(124)).Q(X(432), Y(130), X(432), Y(158)).L(X(432), Y(226)).Q(X(432), Y(244), X(414), Y(244))
              .L(X(24), Y(244)).Q(X(8), Y(244), X(8), Y(226)).L(X(8), Y(130)).Q(X(8), Y(112), X(28), Y(110))
              .L(X(92), Y(104)).L(X(104), Y(56)).Q(X(108), Y(40), X(120), Y(40)).Z().str());
  b.window({{X(116), Y(56)}, {X(158), Y(56)}, {X(158), Y(104)}, {X(104), Y(104)}});
  b.window({{X(290), Y(56)}, {X(318), Y(56)}, {X(352), Y(108)}, {X(290), Y(108)}});
  b.shine(X(130), Y(46), X(150));
  b.s.rect(X(6), Y(176), X(60), Y(16), Y(8), "#dee2e6", kO, b.sw * 0.8f);
  b.s.rect(X(372), Y(176), X(62), Y(16), Y(8), "#dee2e6", kO, b.sw * 0.8f);
  b.light(X(420), Y(148), X(10), "#fff3b0");
  b.light(X(18), Y(140), X(8), "#e63946");
  for (const Wheel& w : wheels) b.well(w.cx, w.cy, w.r);
}

void tractor(Body& b, float W, float H, const std::vector<Wheel>& wheels) {
  // A farm tractor facing left: the bonnet low at the front, the cab high at the back over the
  // big rear wheel.
  const float k = W / 400;
  auto X = [&](float u) { return u * k; };
  auto Y = [&](float u) { return u * H / 440; };
  b.s.groundShadow(W / 2, H - Y(20), W * 0.46f, Y(16));
  // The cab frame: two pillars under the roof and a window between them.
  b.shape(P().M(X(150), Y(60)).L(X(336), Y(60)).L(X(342), Y(250)).L(X(150), Y(250)).Z().str());
  b.window({{X(196), Y(82)}, {X(318), Y(82)}, {X(322), Y(196)}, {X(196), Y(196)}});
  b.s.line(X(200), Y(196), X(230), Y(120), "#ffffff", b.sw, "opacity=\"0.6\"");
  // The bonnet and the chassis.
  b.shape(P().M(X(28), Y(176)).L(X(156), Y(176)).L(X(156), Y(280)).L(X(28), Y(280)).Z().str());
  b.s.rect(X(120), Y(120), X(16), Y(58), X(6), "#adb5bd", kO, b.sw);  // exhaust
  b.shape(P().M(X(24), Y(270)).L(X(380), Y(270)).L(X(380), Y(312)).L(X(24), Y(312)).Z().str());
  b.s.rect(X(366), Y(250), X(30), Y(40), X(8), "#495057", kO, b.sw);  // the hitch
  // Mudguards over the wheels; a wheel hanging below the chassis gets an axle arm down to it.
  for (const Wheel& w : wheels) {
    const float guard = std::min(w.r * 1.3f, w.cx - b.sw * 2);  // kept inside the picture
    if (w.cy - w.r > Y(280)) {
      b.s.rect(w.cx - X(12), Y(276), X(24), w.cy - Y(276), X(8), "#495057", kO, b.sw);
      b.s.ellipse(w.cx, w.cy, w.r * 0.3f, w.r * 0.3f, "#495057", kO, b.sw);
    } else {
      b.well(w.cx, w.cy, w.r);
    }
    b.s.path(P().M(w.cx - guard, w.cy - w.r * 0.1f).A(guard, guard, 0, false, true, w.cx + guard, w.cy - w.r * 0.1f).str(),
             "none", kO, b.sw * 3.2f);
    b.s.path(P().M(w.cx - guard, w.cy - w.r * 0.1f).A(guard, guard, 0, false, true, w.cx + guard, w.cy - w.r * 0.1f).str(),
             "none", hex(shade(b.c, 0.15f)), b.sw * 1.6f);
  }
}

void truck(Body& b, float W, float H, const std::vector<Wheel>& wheels) {
  // A tipper truck facing left: the cab at the front, a long chassis with the tipping bed behind.
  const float k = W / 560;
  auto X = [&](float u) { return u * k; };
  auto Y = [&](float u) { return u * H / 340; };
  b.s.groundShadow(W / 2, H - Y(12), W * 0.47f, Y(12));
  b.s.rect(X(20), Y(232), X(530), Y(40), Y(10), "#495057", kO, b.sw);  // chassis
  b.shape(P().M(X(62), Y(66)).L(X(222), Y(66)).Q(X(236), Y(66), X(236), Y(80)).L(X(236), Y(244)).L(X(24), Y(244))
              .L(X(24), Y(150)).Q(X(24), Y(130), X(38), Y(110)).L(X(48), Y(80)).Q(X(52), Y(66), X(62), Y(66)).Z().str());
  b.window({{X(58), Y(84)}, {X(96), Y(84)}, {X(96), Y(150)}, {X(38), Y(150)}});
  b.shine(X(70), Y(72), X(140));
  b.s.rect(X(12), Y(204), X(36), Y(30), Y(8), "#dee2e6", kO, b.sw);  // bumper
  b.light(X(32), Y(180), X(11), "#fff3b0");
  // The bed's frame and its lifting ram.
  b.s.rect(X(296), Y(196), X(250), Y(38), Y(8), hex(shade(b.c, 0.2f)), kO, b.sw);
  b.s.line(X(330), Y(230), X(380), Y(198), kO, b.sw * 3.4f);
  b.s.line(X(330), Y(230), X(380), Y(198), "#ced4da", b.sw * 1.8f);
  b.light(X(540), Y(214), X(8), "#e63946");
  for (const Wheel& w : wheels) b.well(w.cx, w.cy, w.r);
}

}  // namespace

std::string drawPart(const Entry& e) {
  const float W = e.props["size"][0], H = e.props["size"][1];
  Svg s(W, H);
  const PartLook look = partLook(e);
  Box b{0, 0, W, H};
  // A part image shares its body's canvas and is drawn at its place on it; a panel image is the
  // part alone, filling its picture.
  if (e.props.contains("look") && e.props["look"].contains("at")) {
    const float pw = e.props["look"]["box"][0], ph = e.props["look"]["box"][1];
    const float cx = W / 2 + e.props["look"]["at"][0].get<float>(), cy = H / 2 - e.props["look"]["at"][1].get<float>();
    b = {cx - pw / 2, cy - ph / 2, pw, ph};
  }
  partAt(s, look, b);
  return s.str();
}

std::string drawPartShadow(const Entry& e) {
  const float W = e.props["size"][0], H = e.props["size"][1];
  Svg s(W, H);
  // The same outline as the part, in one dark colour under one opacity, so outline and fill do
  // not darken each other where they meet.
  s.open("opacity=\"0.55\"");
  outer(s, lookText(e, "part", "wheel"), {0, 0, W, H}, "#2b1d18", "#2b1d18");
  s.close();
  return s.str();
}

std::string drawBody(const Entry& e) {
  const float W = e.props["size"][0], H = e.props["size"][1];
  Svg s(W, H);
  Body b{s, paint(e), std::clamp(std::min(W, H) * 0.014f, 2.f, 5.f)};
  const std::string vehicle = lookText(e, "body", "car");
  const std::vector<Wheel> wheels = wheelsOf(e);
  if (vehicle == "tractor") tractor(b, W, H, wheels);
  else if (vehicle == "truck") truck(b, W, H, wheels);
  else if (vehicle == "saloon") saloon(b, W, H, wheels);
  else car(b, W, H, wheels);
  return s.str();
}

std::string appIcon(float size) {
  Svg s(size, size);
  const float r = size / 2, sw = std::max(1.f, size * 0.03f);
  s.ellipse(r, r, r - sw / 2, r - sw / 2, s.radial(parseColour("#fff3b0"), parseColour("#ff8fab"), 0.4f, 0.35f), kO, sw);
  if (size >= 48)
    for (int i = 0; i < 8; ++i) {
      const float a = i * 0.785f;
      star(s, r + r * 0.8f * std::cos(a), r + r * 0.8f * std::sin(a), r * 0.09f, r * 0.04f, "#ffffff", sw * 0.4f);
    }
  // Small icons are mostly face: the badge's rim and stars would only blur there.
  babyHead(s, r, r * 1.04f, r * (size >= 48 ? 0.56f : 0.7f), "happy");
  return s.str();
}

}  // namespace assetgen::play
