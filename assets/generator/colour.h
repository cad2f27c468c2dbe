// Colours as the manifest writes them ("#rrggbb" or "#rrggbbaa") and the few operations the
// drawing code needs on them.
#pragma once
#include <algorithm>
#include <cstdio>
#include <stdexcept>
#include <string>

namespace assetgen {

struct Colour {
  float r = 1, g = 1, b = 1, a = 1;  // straight (not premultiplied) alpha, 0..1
};

inline Colour parseColour(const std::string& text) {
  unsigned r = 0, g = 0, b = 0, a = 255;
  const bool ok = (text.size() == 7 && std::sscanf(text.c_str(), "#%02x%02x%02x", &r, &g, &b) == 3) ||
                  (text.size() == 9 && std::sscanf(text.c_str(), "#%02x%02x%02x%02x", &r, &g, &b, &a) == 4);
  if (!ok) throw std::runtime_error("colour \"" + text + "\" is not #rrggbb or #rrggbbaa");
  return {r / 255.f, g / 255.f, b / 255.f, a / 255.f};
}

inline std::string formatColour(Colour c) {
  char text[10];
  auto byte = [](float v) { return unsigned(std::clamp(v, 0.f, 1.f) * 255.f + 0.5f); };
  std::snprintf(text, sizeof text, "#%02x%02x%02x%02x", byte(c.r), byte(c.g), byte(c.b), byte(c.a));
  return text;
}

// Mixes towards white by `amount` (0 keeps the colour, 1 gives white).
inline Colour mixWhite(Colour c, float amount) {
  return {c.r + (1 - c.r) * amount, c.g + (1 - c.g) * amount, c.b + (1 - c.b) * amount, c.a};
}

inline Colour mixBlack(Colour c, float amount) {
  return {c.r * (1 - amount), c.g * (1 - amount), c.b * (1 - amount), c.a};
}

inline Colour withAlpha(Colour c, float a) { return {c.r, c.g, c.b, a}; }

inline std::string lighten(const std::string& hex, float amount) {
  return formatColour(mixWhite(parseColour(hex), amount));
}

// Perceived brightness, to choose dark or light text on a fill.
inline float luminance(Colour c) { return 0.299f * c.r + 0.587f * c.g + 0.114f * c.b; }

}  // namespace assetgen
