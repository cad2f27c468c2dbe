// The SVG document builder, the shared faces and the librsvg/cairo renderer of the pack's pictures.
#include "svg.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>

namespace assetgen {

std::string hexRgb(Colour c) { return formatColour(c).substr(0, 7); }

std::string num(double v) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", v);
  std::string s = text;
  while (!s.empty() && s.back() == '0') s.pop_back();
  if (!s.empty() && s.back() == '.') s.pop_back();
  return s == "-0" ? "0" : s;
}

namespace {

std::string strokeAttributes(const std::string& stroke, float width, float size) {
  if (stroke.empty()) return "";
  const float w = width < 0 ? style::outlineWidth(size) : width;
  return " stroke=\"" + stroke + "\" stroke-width=\"" + num(w) + "\" stroke-linejoin=\"round\"";
}

std::string stopText(float offset, Colour c) {
  return "<stop offset=\"" + num(offset) + "\" stop-color=\"" + hexRgb(c) + "\" stop-opacity=\"" + num(c.a) + "\"/>";
}

}  // namespace

Svg::Svg(float width, float height) : w_(width), h_(height) {}

std::string Svg::newId(const char* prefix) { return prefix + std::to_string(++nextId_); }

void Svg::open(const std::string& groupAttributes) { add("<g " + groupAttributes + ">"); }
void Svg::close() { add("</g>"); }

std::string Svg::vertical(Colour top, Colour bottom) {
  const std::string id = newId("v");
  def("<linearGradient id=\"" + id + "\" x1=\"0\" y1=\"0\" x2=\"0\" y2=\"1\">" + stopText(0, top) +
      stopText(1, bottom) + "</linearGradient>");
  return "url(#" + id + ")";
}

std::string Svg::linear(Colour from, Colour to, float x1, float y1, float x2, float y2) {
  const std::string id = newId("l");
  def("<linearGradient id=\"" + id + "\" gradientUnits=\"userSpaceOnUse\" x1=\"" + num(x1) + "\" y1=\"" + num(y1) +
      "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) + "\">" + stopText(0, from) + stopText(1, to) + "</linearGradient>");
  return "url(#" + id + ")";
}

std::string Svg::radial(Colour centre, Colour edge, float fx, float fy) {
  const std::string id = newId("r");
  def("<radialGradient id=\"" + id + "\" cx=\"" + num(fx) + "\" cy=\"" + num(fy) + "\" r=\"0.8\">" +
      stopText(0, centre) + stopText(1, edge) + "</radialGradient>");
  return "url(#" + id + ")";
}

void Svg::rect(float x, float y, float w, float h, float radius, const std::string& fill, const std::string& stroke,
               float strokeWidth, const std::string& extra) {
  add("<rect x=\"" + num(x) + "\" y=\"" + num(y) + "\" width=\"" + num(w) + "\" height=\"" + num(h) + "\" rx=\"" +
      num(radius) + "\" fill=\"" + fill + "\"" + strokeAttributes(stroke, strokeWidth, std::min(w, h)) + " " + extra +
      "/>");
}

void Svg::ellipse(float cx, float cy, float rx, float ry, const std::string& fill, const std::string& stroke,
                  float strokeWidth, const std::string& extra) {
  add("<ellipse cx=\"" + num(cx) + "\" cy=\"" + num(cy) + "\" rx=\"" + num(rx) + "\" ry=\"" + num(ry) + "\" fill=\"" +
      fill + "\"" + strokeAttributes(stroke, strokeWidth, 2 * std::min(rx, ry)) + " " + extra + "/>");
}

void Svg::path(const std::string& d, const std::string& fill, const std::string& stroke, float strokeWidth,
               const std::string& extra) {
  add("<path d=\"" + d + "\" fill=\"" + fill + "\"" + strokeAttributes(stroke, strokeWidth, std::min(w_, h_)) +
      " stroke-linecap=\"round\" " + extra + "/>");
}

void Svg::polygon(const std::vector<Point>& points, const std::string& fill, const std::string& stroke,
                  float strokeWidth, const std::string& extra) {
  std::string list;
  for (const Point& p : points) list += num(p.x) + "," + num(p.y) + " ";
  add("<polygon points=\"" + list + "\" fill=\"" + fill + "\"" +
      strokeAttributes(stroke, strokeWidth, std::min(w_, h_)) + " " + extra + "/>");
}

void Svg::line(float x1, float y1, float x2, float y2, const std::string& colour, float width,
               const std::string& extra) {
  add("<line x1=\"" + num(x1) + "\" y1=\"" + num(y1) + "\" x2=\"" + num(x2) + "\" y2=\"" + num(y2) + "\" stroke=\"" +
      colour + "\" stroke-width=\"" + num(width) + "\" stroke-linecap=\"round\" " + extra + "/>");
}

void Svg::text(float cx, float cy, float size, const std::string& content, const std::string& fill,
               const std::string& stroke, float strokeWidth) {
  std::string escaped;
  for (char c : content) {
    if (c == '<') escaped += "&lt;";
    else if (c == '>') escaped += "&gt;";
    else if (c == '&') escaped += "&amp;";
    else escaped += c;
  }
  std::string outline;
  if (!stroke.empty())
    outline = " stroke=\"" + stroke + "\" stroke-width=\"" + num(strokeWidth) +
              "\" stroke-linejoin=\"round\" paint-order=\"stroke\"";
  // dominant-baseline is not honoured everywhere, so the baseline is placed at 0.36 of the size
  // below the centre, where a capital's middle sits in the DejaVu faces.
  add("<text x=\"" + num(cx) + "\" y=\"" + num(cy + size * 0.36f) + "\" font-family=\"DejaVu Sans\" font-weight=\"bold\"" +
      " font-size=\"" + num(size) + "\" text-anchor=\"middle\" fill=\"" + fill + "\"" + outline + ">" + escaped +
      "</text>");
}

void Svg::gloss(float cx, float cy, float rx, float ry, float opacity) {
  add("<ellipse cx=\"" + num(cx - rx * 0.32f) + "\" cy=\"" + num(cy - ry * 0.42f) + "\" rx=\"" + num(rx * 0.34f) +
      "\" ry=\"" + num(ry * 0.2f) + "\" fill=\"#ffffff\" opacity=\"" + num(opacity) + "\" transform=\"rotate(-28 " +
      num(cx - rx * 0.32f) + " " + num(cy - ry * 0.42f) + ")\"/>");
}

void Svg::groundShadow(float cx, float cy, float rx, float ry, float opacity) {
  const std::string fill = radial({0.18f, 0.1f, 0.08f, opacity}, {0.18f, 0.1f, 0.08f, 0}, 0.5f, 0.5f);
  ellipse(cx, cy, rx, ry, fill, "");
}

std::string Svg::str() const {
  return "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + num(w_) + "\" height=\"" + num(h_) +
         "\" viewBox=\"0 0 " + num(w_) + " " + num(h_) + "\">\n<defs>\n" + defs_ + "</defs>\n" + body_ + "</svg>\n";
}

// --- Faces ---------------------------------------------------------------------------------

namespace {

// Open eyes: dark ovals with two highlights, the look of a picture-book baby.
void openEyes(Svg& s, float cx, float cy, float r, float scale) {
  for (int side : {-1, 1}) {
    const float ex = cx + side * 0.36f * r, ey = cy - 0.04f * r;
    s.ellipse(ex, ey, 0.12f * r * scale, 0.155f * r * scale, style::kEye, "");
    s.ellipse(ex + 0.045f * r, ey - 0.06f * r, 0.045f * r * scale, 0.05f * r * scale, "#ffffff", "");
    s.ellipse(ex - 0.04f * r, ey + 0.06f * r, 0.02f * r, 0.02f * r, "#ffffff", "", 0, "opacity=\"0.8\"");
  }
}

// Closed eyes as arcs: `up` bends like "^" (laughing), else like a smile (sleeping, content).
void closedEyes(Svg& s, float cx, float cy, float r, bool up) {
  for (int side : {-1, 1}) {
    const float ex = cx + side * 0.36f * r, ey = cy - 0.02f * r, dx = 0.13f * r;
    const float bend = (up ? -1 : 1) * 0.12f * r;
    s.path("M" + num(ex - dx) + "," + num(ey) + " Q" + num(ex) + "," + num(ey + bend) + " " + num(ex + dx) + "," +
               num(ey),
           "none", style::kEye, 0.055f * r);
  }
}

// Brows: `tilt` > 0 raises the inner ends (sad, crying), < 0 lowers them (angry).
void brows(Svg& s, float cx, float cy, float r, float tilt, float lift = 0) {
  for (int side : {-1, 1}) {
    const float bx = cx + side * 0.36f * r, by = cy - (0.3f + lift) * r;
    const float inner = bx - side * 0.11f * r, outer = bx + side * 0.11f * r;
    s.line(inner, by - tilt * r, outer, by + tilt * r * 0.3f, style::kHair, 0.045f * r);
  }
}

void cheeks(Svg& s, float cx, float cy, float r, float opacity, float size = 1) {
  for (int side : {-1, 1})
    s.ellipse(cx + side * 0.58f * r, cy + 0.2f * r, 0.15f * r * size, 0.095f * r * size, style::kCheek, "", 0,
              "opacity=\"" + num(opacity) + "\"");
}

void tears(Svg& s, float cx, float cy, float r) {
  for (int side : {-1, 1}) {
    const float tx = cx + side * 0.42f * r, ty = cy + 0.12f * r;
    // A drop: round at the bottom, pointed at the top, and a trail back to the eye.
    s.path("M" + num(tx) + "," + num(ty - 0.12f * r) + " C" + num(tx + 0.09f * r) + "," + num(ty + 0.02f * r) + " " +
               num(tx + 0.07f * r) + "," + num(ty + 0.1f * r) + " " + num(tx) + "," + num(ty + 0.1f * r) + " C" +
               num(tx - 0.07f * r) + "," + num(ty + 0.1f * r) + " " + num(tx - 0.09f * r) + "," + num(ty + 0.02f * r) +
               " " + num(tx) + "," + num(ty - 0.12f * r) + "Z",
           style::kTear, "#3d8fd1", 0.018f * r);
    s.line(tx, ty - 0.13f * r, cx + side * 0.38f * r, cy + 0.02f * r, style::kTear, 0.05f * r, "opacity=\"0.8\"");
  }
}

// An open mouth of half-width w and depth d below my: a "D" for smiles, with a tongue.
void openSmile(Svg& s, float cx, float my, float w, float d, float r) {
  s.path("M" + num(cx - w) + "," + num(my) + " Q" + num(cx) + "," + num(my + 2 * d) + " " + num(cx + w) + "," +
             num(my) + " Q" + num(cx) + "," + num(my + 0.12f * d) + " " + num(cx - w) + "," + num(my) + "Z",
         style::kMouth, style::kOutline, 0.035f * r);
  s.ellipse(cx, my + d * 0.78f, w * 0.45f, d * 0.28f, style::kTongue, "");
}

void roundMouth(Svg& s, float cx, float my, float rx, float ry, float r, bool tongue) {
  s.ellipse(cx, my, rx, ry, style::kMouth, style::kOutline, 0.035f * r);
  if (tongue) s.ellipse(cx, my + ry * 0.5f, rx * 0.6f, ry * 0.35f, style::kTongue, "");
}

void arcMouth(Svg& s, float cx, float my, float w, float bend, float r) {
  s.path("M" + num(cx - w) + "," + num(my) + " Q" + num(cx) + "," + num(my + bend) + " " + num(cx + w) + "," + num(my),
         "none", style::kMouth, 0.05f * r);
}

}  // namespace

void face(Svg& s, float cx, float cy, float r, const std::string& e) {
  const float my = cy + 0.4f * r;
  if (e == "happy") {
    openEyes(s, cx, cy, r, 1);
    cheeks(s, cx, cy, r, 0.6f);
    openSmile(s, cx, my - 0.03f * r, 0.24f * r, 0.16f * r, r);
  } else if (e == "laughing") {
    closedEyes(s, cx, cy, r, true);
    cheeks(s, cx, cy, r, 0.75f, 1.15f);
    openSmile(s, cx, my - 0.06f * r, 0.3f * r, 0.22f * r, r);
  } else if (e == "crying") {
    closedEyes(s, cx, cy + 0.03f * r, r, false);
    brows(s, cx, cy, r, 0.07f);
    cheeks(s, cx, cy, r, 0.7f);
    // A wailing mouth: wide open and turned down at the corners.
    s.path("M" + num(cx - 0.22f * r) + "," + num(my + 0.14f * r) + " Q" + num(cx) + "," + num(my - 0.2f * r) + " " +
               num(cx + 0.22f * r) + "," + num(my + 0.14f * r) + " Q" + num(cx) + "," + num(my + 0.06f * r) + " " +
               num(cx - 0.22f * r) + "," + num(my + 0.14f * r) + "Z",
           style::kMouth, style::kOutline, 0.035f * r);
    tears(s, cx, cy, r);
  } else if (e == "sad") {
    openEyes(s, cx, cy + 0.02f * r, r, 0.9f);
    brows(s, cx, cy, r, 0.06f);
    cheeks(s, cx, cy, r, 0.35f);
    arcMouth(s, cx, my + 0.06f * r, 0.15f * r, -0.1f * r, r);
  } else if (e == "surprised") {
    openEyes(s, cx, cy, r, 1.2f);
    brows(s, cx, cy, r, 0, 0.08f);
    cheeks(s, cx, cy, r, 0.45f);
    roundMouth(s, cx, my, 0.09f * r, 0.12f * r, r, false);
  } else if (e == "eating") {
    closedEyes(s, cx, cy, r, true);
    cheeks(s, cx, cy, r, 0.6f);
    roundMouth(s, cx, my, 0.17f * r, 0.15f * r, r, true);
  } else if (e == "eating_closed") {
    closedEyes(s, cx, cy, r, true);
    cheeks(s, cx, cy, r, 0.8f, 1.3f);  // puffed, chewing cheeks
    s.path("M" + num(cx - 0.14f * r) + "," + num(my) + " q" + num(0.07f * r) + "," + num(0.06f * r) + " " +
               num(0.14f * r) + ",0 q" + num(0.07f * r) + "," + num(0.06f * r) + " " + num(0.14f * r) + ",0",
           "none", style::kMouth, 0.05f * r);
  } else if (e == "sleepy") {
    // Half-closed lids: the eye's lower half under a skin-coloured lid with a dark lash line.
    openEyes(s, cx, cy + 0.02f * r, r, 0.85f);
    for (int side : {-1, 1}) {
      const float ex = cx + side * 0.36f * r, ey = cy - 0.02f * r;
      s.rect(ex - 0.16f * r, ey - 0.2f * r, 0.32f * r, 0.2f * r, 0, style::kSkin, "");
      s.line(ex - 0.13f * r, ey, ex + 0.13f * r, ey, style::kEye, 0.045f * r);
    }
    cheeks(s, cx, cy, r, 0.45f);
    roundMouth(s, cx, my + 0.02f * r, 0.07f * r, 0.06f * r, r, false);
  } else if (e == "sleeping") {
    closedEyes(s, cx, cy, r, false);
    cheeks(s, cx, cy, r, 0.5f);
    arcMouth(s, cx, my, 0.08f * r, 0.05f * r, r);
  } else if (e == "angry") {
    openEyes(s, cx, cy + 0.03f * r, r, 0.9f);
    brows(s, cx, cy, r, -0.06f);
    cheeks(s, cx, cy, r, 0.85f, 1.1f);
    arcMouth(s, cx, my + 0.06f * r, 0.16f * r, -0.12f * r, r);
  } else if (e == "hey") {
    openEyes(s, cx, cy, r, 1.05f);
    brows(s, cx, cy, r, 0, 0.06f);
    cheeks(s, cx, cy, r, 0.6f);
    openSmile(s, cx, my - 0.04f * r, 0.2f * r, 0.18f * r, r);
  } else if (e == "blink") {
    // The normal face with the eyes shut for a moment: skeletons blink with it.
    closedEyes(s, cx, cy, r, false);
    cheeks(s, cx, cy, r, 0.5f);
    arcMouth(s, cx, my - 0.02f * r, 0.16f * r, 0.12f * r, r);
  } else {  // normal: a calm, content smile
    openEyes(s, cx, cy, r, 1);
    cheeks(s, cx, cy, r, 0.5f);
    arcMouth(s, cx, my - 0.02f * r, 0.16f * r, 0.12f * r, r);
  }
}

void babyHead(Svg& s, float cx, float cy, float r, const std::string& expression) {
  const float stroke = std::max(1.5f, r * 0.05f);
  for (int side : {-1, 1}) {
    s.ellipse(cx + side * 0.93f * r, cy + 0.08f * r, 0.2f * r, 0.24f * r, style::kSkin, style::kOutline, stroke);
    s.ellipse(cx + side * 0.95f * r, cy + 0.08f * r, 0.09f * r, 0.12f * r, style::kSkinShade, "");
  }
  s.ellipse(cx, cy, r, r * 0.96f, s.radial(mixWhite(parseColour(style::kSkin), 0.35f), parseColour(style::kSkinShade)),
            style::kOutline, stroke);
  // A few strands on top and the curl every baby in the book has.
  const std::string top = num(cy - 0.9f * r);
  s.path("M" + num(cx - 0.3f * r) + "," + num(cy - 0.8f * r) + " Q" + num(cx - 0.1f * r) + "," + num(cy - 1.08f * r) +
             " " + num(cx + 0.05f * r) + "," + top + " Q" + num(cx + 0.25f * r) + "," + num(cy - 1.12f * r) + " " +
             num(cx + 0.32f * r) + "," + num(cy - 0.78f * r),
         "none", style::kHair, r * 0.07f);
  s.path("M" + num(cx) + "," + top + " q" + num(0.02f * r) + "," + num(-0.28f * r) + " " + num(0.22f * r) + "," +
             num(-0.22f * r) + " q" + num(0.1f * r) + "," + num(0.1f * r) + " " + num(-0.04f * r) + "," +
             num(0.16f * r),
         "none", style::kHair, r * 0.065f);
  // "none" draws the head alone, for skeletons that lay their faces over it.
  if (expression != "none") face(s, cx, cy + 0.08f * r, r, expression);
}

// --- Rendering -----------------------------------------------------------------------------

bool renderSvg(const std::string& svg, int width, int height, std::vector<unsigned char>& rgba, std::string& error) {
  GError* gerror = nullptr;
  RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()), svg.size(), &gerror);
  if (!handle) {
    error = gerror ? gerror->message : "librsvg could not read the document";
    if (gerror) g_error_free(gerror);
    return false;
  }
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
  cairo_t* cr = cairo_create(surface);
  const RsvgRectangle viewport{0, 0, double(width), double(height)};
  const bool ok = rsvg_handle_render_document(handle, cr, &viewport, &gerror);
  if (!ok) {
    error = gerror ? gerror->message : "librsvg could not render the document";
    if (gerror) g_error_free(gerror);
  }
  cairo_destroy(cr);
  cairo_surface_flush(surface);
  if (ok) {
    // cairo keeps premultiplied native-endian ARGB words; the PNG wants straight RGBA bytes.
    const unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    rgba.assign(size_t(width) * height * 4, 0);
    for (int y = 0; y < height; ++y) {
      const uint32_t* row = reinterpret_cast<const uint32_t*>(data + size_t(y) * stride);
      unsigned char* out = &rgba[size_t(y) * width * 4];
      for (int x = 0; x < width; ++x) {
        const uint32_t p = row[x];
        const unsigned a = p >> 24;
        if (a == 0) continue;
        auto unpremultiply = [a](unsigned v) { return static_cast<unsigned char>(std::min(255u, (v * 255 + a / 2) / a)); };
        out[x * 4 + 0] = unpremultiply((p >> 16) & 0xff);
        out[x * 4 + 1] = unpremultiply((p >> 8) & 0xff);
        out[x * 4 + 2] = unpremultiply(p & 0xff);
        out[x * 4 + 3] = static_cast<unsigned char>(a);
      }
    }
  }
  cairo_surface_destroy(surface);
  g_object_unref(handle);
  return ok;
}

Canvas renderSvgCanvas(const std::string& svg, int width, int height, const std::string& what) {
  std::vector<unsigned char> rgba;
  std::string error;
  if (!renderSvg(svg, width, height, rgba, error)) throw std::runtime_error(what + ": SVG not rendered: " + error);
  return Canvas::fromRgba(width, height, rgba);
}

const std::map<std::string, SvgDrawer>& svgKinds() {
  static const std::map<std::string, SvgDrawer> table = [] {
    std::map<std::string, SvgDrawer> t;
    registerSceneKinds(t);
    registerPlayKinds(t);
    return t;
  }();
  return table;
}

std::optional<std::string> imageSvg(const Entry& entry) {
  const auto& table = svgKinds();
  const auto it = table.find(entry.props.value("kind", ""));
  if (it == table.end()) return std::nullopt;
  return it->second(entry);
}

}  // namespace assetgen
