// A small anti-aliased rasteriser for the placeholder art: filled shapes from signed distance
// functions, polygons, lines and TTF text, written out as PNG. Coordinates are in pixels with the
// origin at the bottom-left and y up, like the game's design space, so manifest positions can be
// used as they are.
#pragma once
#include <string>
#include <vector>

#include "colour.h"

struct stbtt_fontinfo;

namespace assetgen {

struct Point {
  float x = 0, y = 0;
};

class Canvas {
 public:
  Canvas(int width, int height);
  int width() const { return width_; }
  int height() const { return height_; }

  void fill(Colour c);
  void verticalGradient(Colour bottom, Colour top);
  // Blends `c` over the pixel with the given coverage (0..1).
  void blend(int x, int y, Colour c, float coverage);

  void roundedRect(Point centre, float w, float h, float radius, Colour c);
  void roundedRectOutline(Point centre, float w, float h, float radius, float thickness, Colour c);
  void ellipse(Point centre, float w, float h, Colour c);
  void ellipseOutline(Point centre, float w, float h, float thickness, Colour c);
  void polygon(const std::vector<Point>& points, Colour c);
  void line(Point a, Point b, float thickness, Colour c);
  // A star with `points` tips between the two radii, first tip straight up.
  void star(Point centre, float outer, float inner, int points, Colour c);

  // PNG with straight alpha, top row first.
  bool writePng(const std::string& path) const;
  // A canvas holding straight-alpha RGBA bytes given top row first (a rendered SVG).
  static Canvas fromRgba(int width, int height, const std::vector<unsigned char>& rgba);
  // Straight-alpha RGBA bytes, top row first (for packing several drawings into one page).
  std::vector<unsigned char> rgba() const;
  void blit(const Canvas& from, int x, int y);  // copies `from` with its bottom-left at (x, y)

 private:
  template <class Distance>
  void fillDistance(float x0, float y0, float x1, float y1, Colour c, Distance distance);

  int width_, height_;
  std::vector<float> pixels_;  // premultiplied RGBA, row 0 at the bottom
};

// Text set in one TTF font, measured and drawn centred on a point.
class Font {
 public:
  explicit Font(const std::string& path);  // throws when the file cannot be read
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  float width(const std::string& text, float pixelHeight) const;
  // Draws one line centred on `centre` (vertically on the cap height).
  void drawLine(Canvas& canvas, const std::string& text, Point centre, float pixelHeight, Colour c) const;
  // Draws `text` (lines split at '\n') as large as fits in a w x h box centred on `centre`,
  // but never above `maxHeight` pixels a line; returns the size used.
  float drawFitted(Canvas& canvas, const std::string& text, Point centre, float w, float h, Colour c,
                   float maxHeight = 1e9f, Colour* halo = nullptr) const;

 private:
  std::vector<unsigned char> data_;
  stbtt_fontinfo* info_;
};

std::vector<std::string> splitLines(const std::string& text);
std::vector<uint32_t> decodeUtf8(const std::string& text);

}  // namespace assetgen
