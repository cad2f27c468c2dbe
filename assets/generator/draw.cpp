// The look of each image kind; see draw.h. Every picture shows its label (and, when there is
// room, its file name) so that a placeholder on screen says what it stands for.
#include "draw.h"
#include "svg.h"
#include "writers.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace assetgen {
namespace {

const Colour kInk{0.11f, 0.11f, 0.13f, 1};
const Colour kPaper{1, 1, 1, 1};

Colour textOn(Colour fill) { return luminance(fill) > 0.6f ? kInk : kPaper; }
Colour haloOn(Colour fill) { return luminance(fill) > 0.6f ? withAlpha(kPaper, 0.7f) : withAlpha(kInk, 0.6f); }

void label(Canvas& c, const Fonts& fonts, const std::string& text, Point centre, float w, float h, Colour fill,
           float maxHeight = 1e9f) {
  Colour halo = haloOn(fill);
  fonts.label.drawFitted(c, text, centre, w, h, textOn(fill), maxHeight, &halo);
}

// The file name in small print along the bottom edge, for artists matching pictures to files.
void caption(Canvas& c, const Fonts& fonts, const std::string& name, Colour fill) {
  if (c.width() < 120 || c.height() < 50) return;
  const float size = std::clamp(c.height() * 0.07f, 9.f, 14.f);
  Colour ink = withAlpha(textOn(fill), 0.75f);
  fonts.label.drawFitted(c, name, {c.width() / 2.f, size * 0.9f}, c.width() * 0.92f, size * 1.2f, ink, size);
}

void blobs(Canvas& c, const std::string& seed, Colour colour, int count, float minR, float maxR) {
  Scatter rnd(seed);
  const float w = float(c.width()), h = float(c.height());
  for (int i = 0; i < count; ++i) {
    const float r = minR + (maxR - minR) * rnd.next();
    const float x = r + (w - 2 * r) * rnd.next(), y = r + (h - 2 * r) * rnd.next();
    c.ellipse({x, y}, 2 * r, 2 * r, colour);
  }
}

void arrowUp(Canvas& c, Colour fill) {
  const float w = float(c.width()), h = float(c.height());
  c.polygon({{w * 0.5f, h}, {w, h * 0.55f}, {w * 0.68f, h * 0.55f}, {w * 0.68f, 0}, {w * 0.32f, 0},
             {w * 0.32f, h * 0.55f}, {0, h * 0.55f}},
            fill);
}

// A hand whose finger points down: the hints start above an item and slide to the target.
void handDown(Canvas& c, Colour fill) {
  const float w = float(c.width()), h = float(c.height());
  const Colour edge = mixBlack(fill, 0.35f);
  c.roundedRect({w * 0.5f, h * 0.68f}, w * 0.86f, h * 0.58f, w * 0.3f, edge);
  c.roundedRect({w * 0.5f, h * 0.68f}, w * 0.78f, h * 0.52f, w * 0.26f, fill);
  c.roundedRect({w * 0.5f, h * 0.3f}, w * 0.3f, h * 0.58f, w * 0.15f, edge);
  c.roundedRect({w * 0.5f, h * 0.31f}, w * 0.22f, h * 0.54f, w * 0.11f, fill);
}

void tick(Canvas& c, Point centre, float size, Colour fill) {
  c.ellipse(centre, size, size, fill);
  const float t = size * 0.12f;
  const Point a{centre.x - size * 0.24f, centre.y + size * 0.0f}, b{centre.x - size * 0.06f, centre.y - size * 0.2f},
              d{centre.x + size * 0.27f, centre.y + size * 0.22f};
  c.line(a, b, t, kPaper);
  c.line(b, d, t, kPaper);
}

void cross(Canvas& c, Point centre, float size, float thickness, Colour ink) {
  const float r = size * 0.3f;
  c.line({centre.x - r, centre.y - r}, {centre.x + r, centre.y + r}, thickness, ink);
  c.line({centre.x - r, centre.y + r}, {centre.x + r, centre.y - r}, thickness, ink);
}

// A filled figure with a darker edge, the common look of buttons, tools and props.
void figure(Canvas& c, const std::string& shape, Point centre, float w, float h, Colour fill, float edge) {
  const Colour dark = mixBlack(fill, 0.3f);
  if (shape == "ellipse" || shape == "circle") {
    const float d = shape == "circle" ? std::min(w, h) : 0;
    const float ew = d ? d : w, eh = d ? d : h;
    c.ellipse(centre, ew, eh, dark);
    c.ellipse(centre, ew - 2 * edge, eh - 2 * edge, fill);
  } else if (shape == "star") {
    const float r = std::min(w, h) / 2;
    c.star(centre, r, r * 0.5f, 5, dark);
    c.star(centre, r - edge * 1.5f, (r - edge * 1.5f) * 0.5f, 5, fill);
  } else if (shape == "wheel") {
    const float d = std::min(w, h);
    c.ellipse(centre, d, d, fill);
    c.ellipse(centre, d * 0.45f, d * 0.45f, Colour{0.75f, 0.77f, 0.8f, 1});
  } else if (shape == "rect") {
    c.roundedRect(centre, w, h, 0, fill);
  } else {  // rounded
    const float r = std::min(w, h) * 0.22f;
    c.roundedRect(centre, w, h, r, dark);
    c.roundedRect(centre, w - 2 * edge, h - 2 * edge, std::max(0.f, r - edge), fill);
  }
}

}  // namespace

void drawShape(Canvas& canvas, const Json& shape, Point origin, float scale, const Fonts& fonts) {
  const std::string kind = shape.value("shape", "rounded");
  const Point at{origin.x + shape["at"][0].get<float>() * scale, origin.y + shape["at"][1].get<float>() * scale};
  const float w = shape["size"][0].get<float>() * scale, h = shape["size"][1].get<float>() * scale;
  const Colour fill = parseColour(shape.value("colour", "#ffffff"));
  if (kind == "rect")
    canvas.roundedRect(at, w, h, 0, fill);
  else
    figure(canvas, kind, at, w, h, fill, std::max(1.f, std::min(w, h) * 0.05f));
  const std::string text = shape.value("label", "");
  if (!text.empty()) label(canvas, fonts, text, at, w * 0.85f, h * 0.6f, fill);
}

Canvas drawImage(const Entry& entry, const Fonts& fonts) {
  const Json& s = entry.props;
  const int W = s["size"][0], H = s["size"][1];
  if (const std::optional<std::string> svg = imageSvg(entry)) return renderSvgCanvas(*svg, W, H, entry.name);
  const float w = float(W), h = float(H);
  const Point mid{w / 2, h / 2};
  Canvas c(W, H);
  const std::string kind = s["kind"];
  const Colour fill = parseColour(s.value("colour", "#cccccc"));
  const std::string text = s.value("label", "");
  const std::string shape = s.value("shape", "rounded");
  const float edge = std::max(1.5f, std::min(w, h) * 0.04f);
  bool showCaption = true;

  if (kind == "background") {
    c.verticalGradient(fill, mixWhite(fill, 0.35f));
    // A faint 128-unit grid: positions on screen can be read off a screenshot.
    const Colour grid = withAlpha(mixBlack(fill, 0.4f), 0.12f);
    for (int x = 128; x < W; x += 128) c.line({float(x), 0}, {float(x), h}, 1.5f, grid);
    for (int y = 128; y < H; y += 128) c.line({0, float(y)}, {w, float(y)}, 1.5f, grid);
    // The title goes near the top unless the screen's own art is there (label_at moves it).
    if (s.contains("label_at"))
      label(c, fonts, text, {s["label_at"][0].get<float>(), s["label_at"][1].get<float>()}, w * 0.4f, h * 0.05f, fill);
    else
      label(c, fonts, text, {mid.x, h * 0.9f}, w * 0.8f, h * 0.08f, fill);
  } else if (kind == "overlay") {
    c.fill(fill);
    if (!text.empty()) label(c, fonts, text, mid, w * 0.6f, std::min(h * 0.1f, 80.f), withAlpha(fill, 1));
  } else if (kind == "foreground" || kind == "part") {
    showCaption = kind == "foreground";
  } else if (kind == "button" || kind == "tile" || kind == "picture" || kind == "panel" || kind == "title" ||
             kind == "prop" || kind == "item" || kind == "tool" || kind == "thumb" || kind == "food" ||
             kind == "icon" || kind == "sticker" || kind == "character") {
    const std::string form = kind == "character" && !s.contains("shape") ? "ellipse" : shape;
    figure(c, form, mid, w, h, fill, edge);
    if (kind == "button" && form == "rounded")  // a lighter top half reads as a raised button
      c.roundedRect({mid.x, h * 0.7f}, w - 4 * edge, h * 0.4f - edge, std::min(w, h) * 0.15f,
                    withAlpha(kPaper, 0.22f));
    const float inset = form == "rounded" || form == "rect" ? 0.84f : 0.66f;
    label(c, fonts, text, mid, w * inset, h * (form == "star" ? 0.3f : 0.5f), fill);
  } else if (kind == "board") {
    figure(c, "rounded", mid, w, h, fill, edge);
    const Point slot{s["slot"][0].get<float>(), s["slot"][1].get<float>()};
    const float slotW = std::min(2 * (w - slot.x), w * 0.5f) - 2 * edge;
    c.roundedRect(slot, slotW, h * 0.6f, h * 0.2f, mixWhite(fill, 0.35f));
    label(c, fonts, text, {(slot.x - slotW / 2) / 2, mid.y}, slot.x - slotW / 2 - 2 * edge, h * 0.45f, fill);
    showCaption = false;
  } else if (kind == "thought") {
    const Colour dark = mixBlack(fill, 0.3f);
    c.ellipse({w * 0.56f, h * 0.6f}, w * 0.86f, h * 0.76f, dark);
    c.ellipse({w * 0.56f, h * 0.6f}, w * 0.86f - 2 * edge, h * 0.76f - 2 * edge, fill);
    c.ellipse({w * 0.16f, h * 0.16f}, w * 0.16f, w * 0.16f, dark);
    c.ellipse({w * 0.07f, h * 0.05f}, w * 0.08f, w * 0.08f, dark);
    label(c, fonts, text, {w * 0.56f, h * 0.6f}, w * 0.64f, h * 0.4f, fill);
    showCaption = false;
  } else if (kind == "net") {
    const Colour strand = mixBlack(fill, 0.2f);
    for (float t = -h; t < w; t += w / 6) {
      c.line({t, 0}, {t + h, h}, edge, strand);
      c.line({t + h, 0}, {t, h}, edge, strand);
    }
    label(c, fonts, text, mid, w * 0.7f, h * 0.3f, kPaper);
  } else if (kind == "frame_art") {
    c.roundedRectOutline(mid, w, h, std::min(w, h) * 0.06f, std::min(w, h) * 0.05f, fill);
    c.roundedRect(mid, w * 0.92f, h * 0.92f, 8, withAlpha(mixWhite(fill, 0.8f), 0.35f));
  } else if (kind == "ball") {
    figure(c, "circle", mid, w, h, fill, edge);
    c.ellipse({w * 0.36f, h * 0.66f}, w * 0.26f, h * 0.2f, withAlpha(kPaper, 0.55f));
    label(c, fonts, text, mid, w * 0.6f, h * 0.5f, fill);
    showCaption = false;
  } else if (kind == "balloon") {
    // The game hangs balloons from anchor (0.4, 0.1): the knot sits there.
    const Point knot{w * 0.4f, h * 0.1f};
    c.line({knot.x, 0}, knot, std::max(1.f, w * 0.02f), mixBlack(fill, 0.5f));
    c.polygon({{knot.x, knot.y + h * 0.04f}, {knot.x - w * 0.07f, knot.y - h * 0.03f}, {knot.x + w * 0.07f, knot.y - h * 0.03f}},
              mixBlack(fill, 0.2f));
    const Point body{w * 0.45f, h * 0.57f};
    c.ellipse(body, w * 0.86f, h * 0.84f, mixBlack(fill, 0.25f));
    c.ellipse(body, w * 0.86f - 2 * edge, h * 0.84f - 2 * edge, fill);
    c.ellipse({w * 0.32f, h * 0.74f}, w * 0.18f, h * 0.16f, withAlpha(kPaper, 0.5f));
    showCaption = false;
  } else if (kind == "burst") {
    // Frames 1..5 of a burst: a growing, fading star.
    const int frame = s.value("index", 1);
    const float grow = 0.45f + 0.12f * frame, fade = 1.f - 0.15f * (frame - 1);
    const float r = std::min(w, h) * 0.5f * grow;
    const Point at{w * 0.45f, h * 0.57f};
    c.star(at, r, r * 0.55f, 9, withAlpha(fill, fade));
    c.star(at, r * 0.6f, r * 0.33f, 9, withAlpha(kPaper, fade * 0.8f));
    label(c, fonts, text, at, r * 1.1f, r * 0.5f, fill);
    showCaption = false;
  } else if (kind == "number") {
    figure(c, "circle", mid, w, h, fill, edge);
    label(c, fonts, text, mid, w * 0.62f, h * 0.55f, fill);
    showCaption = false;
  } else if (kind == "frame") {
    const float ow = s["opening"][0], oh = s["opening"][1];
    const float t = std::min(w - ow, h - oh) / 2;
    c.roundedRectOutline(mid, w, h, t * 1.2f, t, fill);
    c.roundedRectOutline(mid, w - t * 0.5f, h - t * 0.5f, t, std::max(1.f, t * 0.25f), mixBlack(fill, 0.3f));
    if (!text.empty()) label(c, fonts, text, {mid.x, h - t / 2}, t * 2.5f, t * 0.8f, fill);
    showCaption = false;
  } else if (kind == "bar") {
    const float r = std::min(w, h) * 0.35f;
    c.roundedRect(mid, w, h, r, fill);
    const Colour stripe = withAlpha(kPaper, 0.25f);
    const float step = std::max(8.f, std::min(w, h) * 0.8f);
    for (float t = -std::max(w, h); t < std::max(w, h) * 2; t += step)
      c.line({t, 0}, {t + std::min(w, h), std::min(w, h) > 0 ? h : 0}, step * 0.25f, stripe);
    if (!text.empty()) label(c, fonts, text, mid, w * 0.8f, h * 0.6f, fill);
    showCaption = false;
  } else if (kind == "bar_frame") {
    c.roundedRect(mid, w, h, std::min(w, h) * 0.3f, withAlpha(fill, 0.18f));
    c.roundedRectOutline(mid, w, h, std::min(w, h) * 0.3f, std::max(2.f, std::min(w, h) * 0.1f), fill);
    if (!text.empty()) label(c, fonts, text, {mid.x, h * 0.85f}, w * 0.8f, h * 0.08f, fill);
    showCaption = false;
  } else if (kind == "shadow") {
    const Colour shade{0, 0, 0, 0.35f};
    if (shape == "circle" || shape == "ellipse") {
      const float d = shape == "circle" ? std::min(w, h) : 0;
      c.ellipse(mid, d ? d : w, d ? d : h, shade);
    } else {
      c.roundedRect(mid, w, h, std::min(w, h) * 0.2f, shade);
      c.roundedRectOutline(mid, w, h, std::min(w, h) * 0.2f, std::max(1.5f, edge * 0.6f), Colour{0, 0, 0, 0.3f});
    }
    if (!text.empty()) label(c, fonts, text, mid, w * 0.7f, h * 0.4f, Colour{0.3f, 0.3f, 0.3f, 1});
    showCaption = false;
  } else if (kind == "zone") {
    c.ellipse(mid, w, h, withAlpha(fill, 0.45f));
    cross(c, mid, std::min(w, h), std::min(w, h) * 0.1f, withAlpha(kPaper, 0.9f));
    showCaption = false;
  } else if (kind == "arrow") {
    arrowUp(c, mixBlack(fill, 0.25f));
    showCaption = false;
  } else if (kind == "hand") {
    handDown(c, fill);
    showCaption = false;
  } else if (kind == "tick") {
    tick(c, mid, std::min(w, h), fill);
    showCaption = false;
  } else if (kind == "line") {
    const float dash = std::max(8.f, w * 1.5f);
    for (float y = 0; y < h; y += dash * 2) c.roundedRect({mid.x, y + dash / 2}, w, dash, w / 2, fill);
    showCaption = false;
  } else if (kind == "water" || kind == "splash" || kind == "drops" || kind == "bubbles" || kind == "foam" ||
             kind == "mess" || kind == "cloud") {
    if (kind == "water" || kind == "mess") c.ellipse(mid, w, h, fill);
    const int count = kind == "drops" ? 14 : kind == "cloud" ? 9 : 10;
    const float minR = std::min(w, h) * (kind == "cloud" ? 0.25f : 0.08f);
    const float maxR = std::min(w, h) * (kind == "cloud" ? 0.45f : 0.2f);
    Colour blob = kind == "mess" ? mixBlack(fill, 0.2f) : kind == "water" ? mixWhite(fill, 0.3f) : fill;
    if (kind == "water" || kind == "mess") blob = withAlpha(blob, fill.a);
    blobs(c, entry.name, blob, count, minR, maxR);
    if (kind == "bubbles" || kind == "foam")
      blobs(c, entry.name + "+", withAlpha(kPaper, 0.6f), count / 2, minR * 0.4f, maxR * 0.4f);
    if (!text.empty()) label(c, fonts, text, mid, w * 0.6f, h * 0.4f, withAlpha(fill, 1));
    showCaption = kind != "drops" && kind != "cloud";
  } else if (kind == "drop") {
    c.ellipse({mid.x, h * 0.35f}, w * 0.9f, w * 0.9f, fill);
    c.polygon({{mid.x, h}, {mid.x + w * 0.42f, h * 0.38f}, {mid.x - w * 0.42f, h * 0.38f}}, fill);
    showCaption = false;
  } else if (kind == "pattern") {
    const std::string style = s.value("style", "stripes");
    const float step = std::min(w, h) / 8;
    if (style == "dots") {
      for (float y = step / 2; y < h; y += step)
        for (float x = step / 2; x < w; x += step) c.ellipse({x, y}, step * 0.45f, step * 0.45f, fill);
    } else if (style == "checks") {
      for (int j = 0; j * step < h; ++j)
        for (int i = 0; i * step < w; ++i)
          if ((i + j) % 2 == 0) c.roundedRect({(i + 0.5f) * step, (j + 0.5f) * step}, step, step, 0, fill);
    } else {
      for (float t = -h; t < w; t += step * 1.5f) c.line({t, 0}, {t + h, h}, step * 0.5f, fill);
    }
    label(c, fonts, text, mid, w * 0.5f, h * 0.08f, withAlpha(fill, 1));
  } else if (kind == "garland") {
    const Colour string{0.35f, 0.25f, 0.2f, 1};
    c.line({0, h * 0.85f}, {w, h * 0.85f}, std::max(2.f, h * 0.04f), string);
    const int flags = std::max(3, int(w / (h * 0.6f)));
    for (int i = 0; i < flags; ++i) {
      const float x0 = w * i / flags, x1 = w * (i + 1) / flags;
      const Colour flag = i % 2 ? mixWhite(fill, 0.4f) : fill;
      c.polygon({{x0 + 2, h * 0.85f}, {x1 - 2, h * 0.85f}, {(x0 + x1) / 2, h * 0.15f}}, flag);
    }
    showCaption = false;
  } else if (kind == "body") {
    showCaption = true;
  }

  if (s.contains("shapes")) {
    // Shapes are given in design coordinates when the entry says where the image is drawn,
    // otherwise relative to the image's centre.
    Point origin = mid;
    if (s.contains("placed_at"))
      origin = {mid.x - s["placed_at"][0].get<float>(), mid.y - s["placed_at"][1].get<float>()};
    for (const Json& shape : s["shapes"]) drawShape(c, shape, origin, 1.f, fonts);
  }
  if (kind == "body") label(c, fonts, text, {mid.x, h * 0.45f}, w * 0.4f, h * 0.12f, fill);
  if (showCaption) caption(c, fonts, entry.name, kind == "foreground" || kind == "part" ? kPaper : fill);
  return c;
}

Canvas drawRegion(const Json& skeleton, const std::string& title, float width, float height, float scale,
                  const Fonts& fonts) {
  const int W = std::max(1, int(std::lround(width * scale))), H = std::max(1, int(std::lround(height * scale)));
  const float w = float(W), h = float(H);
  Canvas c(W, H);
  const Colour fill = parseColour(skeleton.value("colour", "#cccccc"));
  const std::string shape = skeleton.value("shape", "rounded");
  const Point mid{w / 2, h / 2};
  if (shape != "none") figure(c, shape, mid, w, h, fill, std::max(1.5f, std::min(w, h) * 0.03f));
  for (const char* key : {"draw", "spots"})
    if (skeleton.contains(key))
      for (const Json& spot : skeleton[key]) drawShape(c, spot, mid, scale, fonts);
  // The animation's name large in the middle, the skeleton's own name small above it: every
  // animation looks different on screen even before its bone starts to move.
  // title_at moves the names up for skeletons whose lower part is hidden (the baby in the tub).
  const float at = skeleton.value("title_at", 0.42f);
  const float inset = shape == "ellipse" || shape == "star" ? 0.62f : 0.82f;
  Colour halo = haloOn(fill);
  fonts.label.drawFitted(c, title, {mid.x, h * at}, w * inset, h * 0.16f, textOn(fill), 1e9f, &halo);
  fonts.label.drawFitted(c, skeleton["name"].get<std::string>(), {mid.x, h * (at + 0.16f)}, w * inset * 0.8f,
                         h * 0.07f, withAlpha(textOn(fill), 0.8f), 1e9f, &halo);
  return c;
}

Canvas drawParticleTexture(const std::string& kind, const Fonts& fonts) {
  return renderSvgCanvas(particleTextureSvg(kind), kParticleTextureSize, kParticleTextureSize,
                         particleTextureName(kind));
}

}  // namespace assetgen
