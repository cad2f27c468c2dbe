// Vector drawings of the places and things of the activities: rooms, furniture, bath tools,
// foods and the mess, story props. An entry's kind says how a picture is framed (a tool's badge,
// a thought's cloud) and its look's "subject" says what is drawn in it.
#include "art_scenes.h"

#include <stdexcept>

#include "svg.h"

namespace assetgen {
namespace scenes {

void bubble(Svg& s, float cx, float cy, float r, float opacity) {
  const std::string fill = s.radial({1, 1, 1, 0.15f}, {0.75f, 0.9f, 1, 0.75f}, 0.42f, 0.4f);
  s.ellipse(cx, cy, r, r, fill, "#8fc9ef", std::max(1.f, r * 0.08f), op(opacity));
  s.ellipse(cx - r * 0.35f, cy - r * 0.38f, r * 0.28f, r * 0.18f, "#ffffff", "", 0,
            "opacity=\"0.9\" transform=\"rotate(-35 " + num(cx - r * 0.35f) + " " + num(cy - r * 0.38f) + ")\"");
  s.ellipse(cx + r * 0.4f, cy + r * 0.35f, r * 0.1f, r * 0.1f, "#ffffff", "", 0, op(0.7f));
}

void sparkle(Svg& s, float cx, float cy, float r, const std::string& fill) {
  const float k = r * 0.22f;
  s.path(P().M(cx, cy - r).Q(cx + k, cy - k, cx + r, cy).Q(cx + k, cy + k, cx, cy + r).Q(cx - k, cy + k, cx - r, cy)
             .Q(cx - k, cy - k, cx, cy - r).Z(),
         fill, "");
}

void star(Svg& s, float cx, float cy, float r, const std::string& fill, float inner, float outline) {
  std::vector<Point> pts;
  for (int i = 0; i < 10; ++i) {
    const float a = -float(M_PI) / 2 + i * float(M_PI) / 5, rr = i % 2 ? r * inner : r;
    pts.push_back({cx + rr * std::cos(a), cy + rr * std::sin(a)});
  }
  s.polygon(pts, fill, outline == 0 ? "" : style::kOutline, outline < 0 ? std::max(1.f, r * 0.1f) : outline);
}

void heart(Svg& s, float cx, float cy, float r, const std::string& fill) {
  s.path(P().M(cx, cy + r).C(cx - r * 1.4f, cy, cx - r * 0.9f, cy - r * 1.1f, cx, cy - r * 0.45f)
             .C(cx + r * 0.9f, cy - r * 1.1f, cx + r * 1.4f, cy, cx, cy + r).Z(),
         fill, style::kOutline, std::max(1.f, r * 0.12f));
}

void badge(Svg& s, const Box& b, Colour c, bool round) {
  const Colour base = withAlpha(c, 1);
  const std::string fill = s.radial(mixWhite(base, 0.8f), mixWhite(base, 0.35f), 0.4f, 0.3f);
  if (round) {
    const float r = b.m() / 2;
    s.ellipse(b.cx(), b.cy(), r, r, fill, style::kOutline, ow(b));
    s.ellipse(b.cx(), b.cy(), r * 0.84f, r * 0.84f, "none", "#ffffff", r * 0.06f, op(0.8f));
  } else {
    s.rect(b.x, b.y, b.w, b.h, b.m() * 0.26f, fill, style::kOutline, ow(b));
    s.rect(b.x + b.m() * 0.07f, b.y + b.m() * 0.07f, b.w - b.m() * 0.14f, b.h - b.m() * 0.14f, b.m() * 0.2f, "none",
           "#ffffff", b.m() * 0.03f, op(0.8f));
  }
}

namespace {

std::map<std::string, Painter>& painters() {
  static std::map<std::string, Painter> table = [] {
    std::map<std::string, Painter> t;
    addBathPainters(t);
    addFoodPainters(t);
    addRoomPainters(t);
    addStoryPainters(t);
    return t;
  }();
  return table;
}

// A soft rounded shape in the entry's colour: the picture of an entry nobody has drawn yet.
void plain(Svg& s, const Box& b, const Look& l) {
  s.rect(b.x, b.y, b.w, b.h, b.m() * 0.22f, volume(s, l.colour), style::kOutline, ow(b), op(l.colour.a));
}

// The thought cloud: a round cloud with two small puffs trailing to the lower left, where the
// thinker stands; the thought itself is drawn inside.
Box thoughtCloud(Svg& s, const Box& b) {
  const float o = ow(b);
  s.ellipse(b.X(0.1f), b.Y(0.9f), b.m() * 0.055f, b.m() * 0.05f, "#ffffff", style::kOutline, o * 0.7f);
  s.ellipse(b.X(0.2f), b.Y(0.78f), b.m() * 0.09f, b.m() * 0.08f, "#ffffff", style::kOutline, o * 0.8f);
  const Box c{b.X(0.2f), b.y, b.w * 0.8f, b.h * 0.76f};
  P p;
  const int bumps = 9;
  for (int i = 0; i <= bumps; ++i) {
    const float a = 2 * float(M_PI) * i / bumps;
    const float x = c.cx() + c.w * 0.44f * std::cos(a), y = c.cy() + c.h * 0.4f * std::sin(a);
    if (i == 0) {
      p.M(x, y);
    } else {
      const float am = 2 * float(M_PI) * (i - 0.5f) / bumps;
      p.Q(c.cx() + c.w * 0.6f * std::cos(am), c.cy() + c.h * 0.58f * std::sin(am), x, y);
    }
  }
  s.path(p.Z(), s.radial(col("#ffffff"), col("#e8f1fb"), 0.45f, 0.35f), style::kOutline, o);
  return {c.X(0.2f), c.Y(0.18f), c.w * 0.6f, c.h * 0.64f};
}

std::string defaultSubject(const std::string& kind) {
  static const std::map<std::string, std::string> table = {
      {"water", "puddle"}, {"bubbles", "bubbles"}, {"splash", "splash"}, {"drop", "drop"},
      {"drops", "drops"},  {"foam", "foam"},       {"mess", "mess"},     {"cloud", "cloud"},
      {"line", "hint_line"}, {"net", "net"},       {"hand", "hand"},     {"overlay", "overlay"},
      {"shadow", "shadow"}};
  const auto it = table.find(kind);
  return it == table.end() ? "" : it->second;
}

std::string drawSceneEntry(const Entry& e) {
  const Json& p = e.props;
  const float w = p["size"][0].get<float>(), h = p["size"][1].get<float>();
  const std::string kind = p.value("kind", "");
  Svg s(w, h);
  Look l{parseColour(p.value("colour", "#cccccc")), p.value("index", 1), p.value("look", Json::object()), e.name,
         p.value("shapes", Json::array())};
  // A thought or a badge may show its subject in the subject's own colour.
  if (l.look.contains("colour")) l.colour = parseColour(l.look["colour"].get<std::string>());
  std::string subject = l.str("subject", defaultSubject(kind));
  // A range whose frames are different things names one subject per frame.
  if (l.look.contains("subjects") && l.look["subjects"].is_array() && !l.look["subjects"].empty())
    subject = l.look["subjects"][std::clamp<size_t>(size_t(std::max(l.index, 1) - 1), 0, l.look["subjects"].size() - 1)];
  const bool fullBleed = kind == "background" || kind == "foreground" || kind == "overlay";
  const float o = fullBleed ? 0 : ow({0, 0, w, h});
  const Box box{o / 2, o / 2, w - o, h - o};
  if (kind == "thumb") {
    const bool round = std::abs(w - h) < 0.2f * std::max(w, h);
    badge(s, box, l.colour, round);
    paint(s, subject, round ? box.fit(1, 1).inset(0.17f) : box.inset(0.14f), l);
  } else if (kind == "thought") {
    paint(s, subject, thoughtCloud(s, box), l);
  } else {
    paint(s, subject, box, l);
  }
  return s.str();
}

}  // namespace

void paint(Svg& s, const std::string& name, const Box& b, const Look& l) {
  if (name.empty()) {
    plain(s, b, l);
    return;
  }
  const auto it = painters().find(name);
  // A subject nobody draws is a slip in the manifest: stop the build with the entry named rather
  // than ship a blank shape that looks like a finished picture.
  if (it == painters().end()) throw std::runtime_error(l.name + ": the look's subject \"" + name + "\" has no drawing");
  it->second(s, b, l);
}

}  // namespace scenes

void registerSceneKinds(std::map<std::string, SvgDrawer>& table) {
  for (const char* kind : {"background", "foreground", "overlay", "water", "bubbles", "splash", "prop", "tool",
                           "thumb", "drop", "drops", "foam", "item", "food", "mess", "thought", "cloud",
                           "character", "line", "net", "hand", "shadow"})
    table[kind] = scenes::drawSceneEntry;
}

}  // namespace assetgen
