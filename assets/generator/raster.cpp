// Rasteriser and text; see raster.h.
#include "raster.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "stb_image_write.h"
#include "stb_truetype.h"

namespace assetgen {

Canvas::Canvas(int width, int height)
    : width_(width), height_(height), pixels_(size_t(width) * height * 4, 0.f) {}

void Canvas::fill(Colour c) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) blend(x, y, c, 1.f);
}

void Canvas::verticalGradient(Colour bottom, Colour top) {
  for (int y = 0; y < height_; ++y) {
    const float t = height_ > 1 ? float(y) / float(height_ - 1) : 0.f;
    const Colour c{bottom.r + (top.r - bottom.r) * t, bottom.g + (top.g - bottom.g) * t,
                   bottom.b + (top.b - bottom.b) * t, bottom.a + (top.a - bottom.a) * t};
    for (int x = 0; x < width_; ++x) blend(x, y, c, 1.f);
  }
}

void Canvas::blend(int x, int y, Colour c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_ || coverage <= 0.f) return;
  const float a = std::min(1.f, coverage) * c.a;
  float* p = &pixels_[(size_t(y) * width_ + x) * 4];
  p[0] = c.r * a + p[0] * (1 - a);
  p[1] = c.g * a + p[1] * (1 - a);
  p[2] = c.b * a + p[2] * (1 - a);
  p[3] = a + p[3] * (1 - a);
}

// Coverage from the signed distance at the pixel centre: a one-pixel ramp across the edge is
// enough anti-aliasing for flat placeholder shapes and costs one evaluation per pixel.
template <class Distance>
void Canvas::fillDistance(float x0, float y0, float x1, float y1, Colour c, Distance distance) {
  const int ix0 = std::max(0, int(std::floor(x0)) - 1), iy0 = std::max(0, int(std::floor(y0)) - 1);
  const int ix1 = std::min(width_ - 1, int(std::ceil(x1)) + 1), iy1 = std::min(height_ - 1, int(std::ceil(y1)) + 1);
  for (int y = iy0; y <= iy1; ++y)
    for (int x = ix0; x <= ix1; ++x) {
      const float d = distance(x + 0.5f, y + 0.5f);
      blend(x, y, c, std::clamp(0.5f - d, 0.f, 1.f));
    }
}

static float roundedRectDistance(float px, float py, Point c, float hw, float hh, float r) {
  const float qx = std::fabs(px - c.x) - (hw - r), qy = std::fabs(py - c.y) - (hh - r);
  const float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
  return std::sqrt(ox * ox + oy * oy) + std::min(std::max(qx, qy), 0.f) - r;
}

void Canvas::roundedRect(Point centre, float w, float h, float radius, Colour c) {
  const float hw = w / 2, hh = h / 2, r = std::clamp(radius, 0.f, std::min(hw, hh));
  fillDistance(centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh, c,
               [&](float x, float y) { return roundedRectDistance(x, y, centre, hw, hh, r); });
}

void Canvas::roundedRectOutline(Point centre, float w, float h, float radius, float thickness, Colour c) {
  const float hw = w / 2 - thickness / 2, hh = h / 2 - thickness / 2;
  const float r = std::clamp(radius - thickness / 2, 0.f, std::min(hw, hh));
  fillDistance(centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2, c, [&](float x, float y) {
    return std::fabs(roundedRectDistance(x, y, centre, hw, hh, r)) - thickness / 2;
  });
}

// Scaled-circle distance: exact for circles, close enough near the edge of flat ellipses.
static float ellipseDistance(float px, float py, Point c, float rx, float ry) {
  const float dx = (px - c.x) / rx, dy = (py - c.y) / ry;
  return (std::sqrt(dx * dx + dy * dy) - 1.f) * std::min(rx, ry);
}

void Canvas::ellipse(Point centre, float w, float h, Colour c) {
  const float rx = w / 2, ry = h / 2;
  if (rx <= 0 || ry <= 0) return;
  fillDistance(centre.x - rx, centre.y - ry, centre.x + rx, centre.y + ry, c,
               [&](float x, float y) { return ellipseDistance(x, y, centre, rx, ry); });
}

void Canvas::ellipseOutline(Point centre, float w, float h, float thickness, Colour c) {
  const float rx = w / 2 - thickness / 2, ry = h / 2 - thickness / 2;
  if (rx <= 0 || ry <= 0) return;
  fillDistance(centre.x - w / 2, centre.y - h / 2, centre.x + w / 2, centre.y + h / 2, c, [&](float x, float y) {
    return std::fabs(ellipseDistance(x, y, centre, rx, ry)) - thickness / 2;
  });
}

static float segmentDistance(float px, float py, Point a, Point b) {
  const float vx = b.x - a.x, vy = b.y - a.y, wx = px - a.x, wy = py - a.y;
  const float len2 = vx * vx + vy * vy;
  const float t = len2 > 0 ? std::clamp((wx * vx + wy * vy) / len2, 0.f, 1.f) : 0.f;
  const float dx = wx - vx * t, dy = wy - vy * t;
  return std::sqrt(dx * dx + dy * dy);
}

void Canvas::polygon(const std::vector<Point>& pts, Colour c) {
  if (pts.size() < 3) return;
  float x0 = pts[0].x, x1 = x0, y0 = pts[0].y, y1 = y0;
  for (const Point& p : pts) {
    x0 = std::min(x0, p.x); x1 = std::max(x1, p.x);
    y0 = std::min(y0, p.y); y1 = std::max(y1, p.y);
  }
  fillDistance(x0, y0, x1, y1, c, [&](float x, float y) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
      const Point a = pts[j], b = pts[i];
      d = std::min(d, segmentDistance(x, y, a, b));
      if ((b.y > y) != (a.y > y) && x < (a.x - b.x) * (y - b.y) / (a.y - b.y) + b.x) inside = !inside;
    }
    return inside ? -d : d;
  });
}

void Canvas::line(Point a, Point b, float thickness, Colour c) {
  const float r = thickness / 2;
  fillDistance(std::min(a.x, b.x) - r, std::min(a.y, b.y) - r, std::max(a.x, b.x) + r, std::max(a.y, b.y) + r, c,
               [&](float x, float y) { return segmentDistance(x, y, a, b) - r; });
}

void Canvas::star(Point centre, float outer, float inner, int points, Colour c) {
  std::vector<Point> pts;
  for (int i = 0; i < points * 2; ++i) {
    const float angle = float(M_PI) / 2 + float(M_PI) * i / points;
    const float r = i % 2 == 0 ? outer : inner;
    pts.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
  }
  polygon(pts, c);
}

std::vector<unsigned char> Canvas::rgba() const {
  std::vector<unsigned char> out(size_t(width_) * height_ * 4);
  for (int y = 0; y < height_; ++y) {
    const float* row = &pixels_[size_t(y) * width_ * 4];
    unsigned char* dst = &out[size_t(height_ - 1 - y) * width_ * 4];
    for (int x = 0; x < width_; ++x) {
      const float a = row[x * 4 + 3];
      for (int k = 0; k < 3; ++k) {
        const float v = a > 0 ? row[x * 4 + k] / a : 0.f;
        dst[x * 4 + k] = static_cast<unsigned char>(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f);
      }
      dst[x * 4 + 3] = static_cast<unsigned char>(std::clamp(a, 0.f, 1.f) * 255.f + 0.5f);
    }
  }
  return out;
}

void Canvas::blit(const Canvas& from, int x, int y) {
  for (int sy = 0; sy < from.height_; ++sy)
    for (int sx = 0; sx < from.width_; ++sx) {
      const int dx = x + sx, dy = y + sy;
      if (dx < 0 || dy < 0 || dx >= width_ || dy >= height_) continue;
      const float* s = &from.pixels_[(size_t(sy) * from.width_ + sx) * 4];
      float* d = &pixels_[(size_t(dy) * width_ + dx) * 4];
      std::copy(s, s + 4, d);
    }
}

Canvas Canvas::fromRgba(int width, int height, const std::vector<unsigned char>& rgba) {
  Canvas c(width, height);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const unsigned char* s = &rgba[(size_t(height - 1 - y) * width + x) * 4];
      float* d = &c.pixels_[(size_t(y) * width + x) * 4];
      const float a = s[3] / 255.f;
      d[0] = s[0] / 255.f * a;
      d[1] = s[1] / 255.f * a;
      d[2] = s[2] / 255.f * a;
      d[3] = a;
    }
  return c;
}

bool Canvas::writePng(const std::string& path) const {
  const std::vector<unsigned char> bytes = rgba();
  return stbi_write_png(path.c_str(), width_, height_, 4, bytes.data(), width_ * 4) != 0;
}

std::vector<std::string> splitLines(const std::string& text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t at; (at = text.find('\n', start)) != std::string::npos; start = at + 1)
    lines.push_back(text.substr(start, at - start));
  lines.push_back(text.substr(start));
  return lines;
}

std::vector<uint32_t> decodeUtf8(const std::string& text) {
  std::vector<uint32_t> out;
  for (size_t i = 0; i < text.size();) {
    const unsigned char c = text[i];
    int extra = c < 0x80 ? 0 : c < 0xE0 ? 1 : c < 0xF0 ? 2 : 3;
    uint32_t cp = extra == 0 ? c : c & (0x3F >> extra);
    for (int k = 1; k <= extra && i + k < text.size(); ++k) cp = (cp << 6) | (text[i + k] & 0x3F);
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

Font::Font(const std::string& path) : info_(new stbtt_fontinfo) {
  std::ifstream in(path, std::ios::binary);
  data_.assign(std::istreambuf_iterator<char>(in), {});
  if (data_.empty() || !stbtt_InitFont(info_, data_.data(), stbtt_GetFontOffsetForIndex(data_.data(), 0))) {
    delete info_;
    throw std::runtime_error("font " + path + " cannot be read");
  }
}

Font::~Font() { delete info_; }


float Font::width(const std::string& text, float pixelHeight) const {
  const float scale = stbtt_ScaleForPixelHeight(info_, pixelHeight);
  const std::vector<uint32_t> cps = decodeUtf8(text);
  float w = 0;
  for (size_t i = 0; i < cps.size(); ++i) {
    int advance, lsb;
    stbtt_GetCodepointHMetrics(info_, int(cps[i]), &advance, &lsb);
    w += advance * scale;
    if (i + 1 < cps.size()) w += stbtt_GetCodepointKernAdvance(info_, int(cps[i]), int(cps[i + 1])) * scale;
  }
  return w;
}

void Font::drawLine(Canvas& canvas, const std::string& text, Point centre, float pixelHeight, Colour c) const {
  const float scale = stbtt_ScaleForPixelHeight(info_, pixelHeight);
  int ascent, descent, gap;
  stbtt_GetFontVMetrics(info_, &ascent, &descent, &gap);
  // Centre on the middle between baseline and ascent of capitals, which reads as centred for
  // the short mixed-case labels we draw.
  const float capHeight = ascent * scale * 0.72f;
  float penX = centre.x - width(text, pixelHeight) / 2;
  const float baseline = centre.y - capHeight / 2;
  const std::vector<uint32_t> cps = decodeUtf8(text);
  for (size_t i = 0; i < cps.size(); ++i) {
    int advance, lsb;
    stbtt_GetCodepointHMetrics(info_, int(cps[i]), &advance, &lsb);
    int bw = 0, bh = 0, xoff = 0, yoff = 0;
    unsigned char* bitmap = stbtt_GetCodepointBitmapSubpixel(info_, scale, scale, penX - std::floor(penX), 0.f,
                                                             int(cps[i]), &bw, &bh, &xoff, &yoff);
    const int ox = int(std::floor(penX)) + xoff;
    for (int by = 0; by < bh; ++by)
      for (int bx = 0; bx < bw; ++bx) {
        const float coverage = bitmap[by * bw + bx] / 255.f;
        // stb's rows run downwards from the glyph's top (yoff above the baseline is negative).
        const int py = int(std::lround(baseline)) - (yoff + by) - 1;
        canvas.blend(ox + bx, py, c, coverage);
      }
    stbtt_FreeBitmap(bitmap, nullptr);
    penX += advance * scale;
    if (i + 1 < cps.size()) penX += stbtt_GetCodepointKernAdvance(info_, int(cps[i]), int(cps[i + 1])) * scale;
  }
}

float Font::drawFitted(Canvas& canvas, const std::string& text, Point centre, float w, float h, Colour c,
                       float maxHeight, Colour* halo) const {
  if (text.empty() || w <= 2 || h <= 2) return 0;
  const std::vector<std::string> lines = splitLines(text);
  const float lineGap = 1.15f;
  float size = std::min(maxHeight, h / (lines.size() * lineGap));
  for (const std::string& line : lines) {
    const float lw = width(line, size);
    if (lw > w) size *= w / lw;
  }
  size = std::max(size, 6.f);
  const float total = size * lineGap * lines.size();
  for (size_t i = 0; i < lines.size(); ++i) {
    const Point at{centre.x, centre.y + total / 2 - size * lineGap * (i + 0.5f)};
    if (halo) {
      // A thin halo in the contrasting colour keeps labels legible on busy or mid-tone fills.
      const float o = std::max(1.f, size / 18.f);
      for (const Point d : {Point{-o, 0}, Point{o, 0}, Point{0, -o}, Point{0, o}})
        drawLine(canvas, lines[i], {at.x + d.x, at.y + d.y}, size, *halo);
    }
    drawLine(canvas, lines[i], at, size, c);
  }
  return size;
}

}  // namespace assetgen
