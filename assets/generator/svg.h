// The pack's vector drawing: pictures are written as SVG documents by small drawing functions (one
// per drawing kind), rendered in-process with librsvg and cairo, and the SVG text is kept beside
// the PNG so an artist can open and change it.
//
// SVG's own coordinates are used here: origin at the TOP-left, y down, one unit one pixel of the
// picture's manifest size. (The older Canvas code of raster.h has y up; manifest positions given
// with y up are flipped with Svg::flipY.)
#pragma once
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "colour.h"
#include "manifest.h"
#include "raster.h"

namespace assetgen {

// The house style, shared by every drawing so the screens look like one book.
namespace style {
inline constexpr const char* kOutline = "#4a3328";     // warm dark brown, never pure black
inline constexpr const char* kSkin = "#ffd9bf";        // the baby's skin
inline constexpr const char* kSkinShade = "#f4b996";
inline constexpr const char* kCheek = "#ff8fa3";
inline constexpr const char* kHair = "#8a5a3c";
inline constexpr const char* kEye = "#3b2a24";
inline constexpr const char* kTear = "#6ec6ff";
inline constexpr const char* kMouth = "#b8405e";
inline constexpr const char* kTongue = "#ff7b93";
inline constexpr const char* kPaper = "#fffdf7";
// Outline width for a figure whose smaller side is `size` pixels: thick enough to read on a phone,
// thin enough that small icons are not all outline.
inline float outlineWidth(float size) { return std::clamp(size * 0.035f, 1.5f, 7.f); }
}  // namespace style

// "#rrggbb" of a colour (alpha dropped; use opacity attributes for alpha).
std::string hexRgb(Colour c);
// A number with at most two decimals and no trailing zeros, for compact documents.
std::string num(double v);

// One SVG document under construction. Elements are appended as text; defs (gradients, clip
// paths) are collected apart and written first.
class Svg {
 public:
  Svg(float width, float height);
  float width() const { return w_; }
  float height() const { return h_; }
  // A y measured from the bottom (the manifest's convention) in this document's y-down space.
  float flipY(float yUp) const { return h_ - yUp; }

  // A fresh id for a def ("g12").
  std::string newId(const char* prefix = "d");
  void def(const std::string& element) { defs_ += element; defs_ += '\n'; }
  void add(const std::string& element) {
    body_ += element;
    body_ += '\n';
  }
  void open(const std::string& groupAttributes);  // <g ...>
  void close();                                   // </g>

  // Gradients return "url(#id)" for use as a fill. A vertical gradient goes from `top` to `bottom`.
  std::string vertical(Colour top, Colour bottom);
  std::string linear(Colour from, Colour to, float x1, float y1, float x2, float y2);  // user space
  // A soft radial fill: `centre` colour at (fx, fy) of the bounding box (0..1), `edge` outside.
  std::string radial(Colour centre, Colour edge, float fx = 0.38f, float fy = 0.32f);

  // Common figures, filled with `fill` (a colour "#..." or a "url(#...)") and outlined with the
  // house outline unless `stroke` is empty. Extra attributes are appended as they are.
  void rect(float x, float y, float w, float h, float radius, const std::string& fill,
            const std::string& stroke = style::kOutline, float strokeWidth = -1, const std::string& extra = "");
  void ellipse(float cx, float cy, float rx, float ry, const std::string& fill,
               const std::string& stroke = style::kOutline, float strokeWidth = -1, const std::string& extra = "");
  void path(const std::string& d, const std::string& fill, const std::string& stroke = style::kOutline,
            float strokeWidth = -1, const std::string& extra = "");
  void polygon(const std::vector<Point>& points, const std::string& fill, const std::string& stroke = style::kOutline,
               float strokeWidth = -1, const std::string& extra = "");
  // A stroked line with round caps.
  void line(float x1, float y1, float x2, float y2, const std::string& colour, float width,
            const std::string& extra = "");
  // Centred text in the pack's round font (only where the game itself shows words or numbers).
  void text(float cx, float cy, float size, const std::string& content, const std::string& fill,
            const std::string& stroke = "", float strokeWidth = 0);

  // A white highlight on the upper left of an ellipse-like shape: what makes things look glossy.
  void gloss(float cx, float cy, float rx, float ry, float opacity = 0.55f);
  // A soft shadow under an object standing on the ground (a blurred-looking ellipse built from
  // a radial gradient, far cheaper to render than a blur filter).
  void groundShadow(float cx, float cy, float rx, float ry, float opacity = 0.25f);

  std::string str() const;

 private:
  float w_, h_;
  int nextId_ = 0;
  std::string defs_, body_;
};

// The faces of every character: one function so the baby looks the same on every screen.
// `expression`: normal, happy, laughing, crying, sad, surprised, eating, eating_closed, sleepy,
// sleeping, angry, hey (calling out), blink (normal with the eyes shut). Draws eyes, brows,
// cheeks, mouth (and tears) centred on a head of radius `r` at (cx, cy).
void face(Svg& svg, float cx, float cy, float r, const std::string& expression);
// The baby's whole head (skin, ears, a curl of hair) with the face, at (cx, cy) with radius r;
// expression "none" leaves the face off.
void babyHead(Svg& svg, float cx, float cy, float r, const std::string& expression);

// Renders an SVG document at width x height pixels. On success fills `rgba` with straight
// (not premultiplied) RGBA bytes, top row first, and returns true; else sets `error`.
bool renderSvg(const std::string& svg, int width, int height, std::vector<unsigned char>& rgba, std::string& error);
// The same, as a Canvas (throws std::runtime_error naming `what` when librsvg refuses the document).
Canvas renderSvgCanvas(const std::string& svg, int width, int height, const std::string& what);

// The drawing kinds written as SVG. A drawer returns the document of an image entry at its
// manifest size (entry.props["size"]). Each art file registers its kinds; drawImage asks this
// table first and falls back to the older flat drawing for kinds that are not in it.
using SvgDrawer = std::string (*)(const Entry& entry);
const std::map<std::string, SvgDrawer>& svgKinds();
// The SVG of an image entry, when its kind has a vector drawing.
std::optional<std::string> imageSvg(const Entry& entry);

// Where the house's colour and pattern coats lie in their own box (w x h, drawn for 460 x 560 at
// (384, 504) over the house at (384, 339) and the roof at (383, 758)): the wall down to the box's
// lower edge and the roof's two lower courses, with the windows, the door and the roof's round
// window left out. An even-odd path, for a fill or a clip.
std::string houseCoatArea(float w, float h);

// Registration hooks, one per art file (each defined in its own .cpp).
void registerSceneKinds(std::map<std::string, SvgDrawer>& table);
void registerPlayKinds(std::map<std::string, SvgDrawer>& table);

// A deterministic scatter so that bubbles and crumbs sit the same way on every build.
struct Scatter {
  uint32_t state;
  explicit Scatter(const std::string& seed) : state(2166136261u) {
    for (unsigned char c : seed) state = (state ^ c) * 16777619u;
  }
  float next() {
    state = state * 1664525u + 1013904223u;
    return float(state >> 8) / float(1u << 24);
  }
  float in(float a, float b) { return a + (b - a) * next(); }
};

}  // namespace assetgen
