// Text size from a TTF font, the same code for every backend so layout matches the window.
#pragma once
#include <string>

#include "engine/core/geometry.h"

namespace engine {

class FontMetrics {
 public:
  virtual ~FontMetrics() = default;
  // The size in design units of `text` set in `fontFile` at `points`; a zero size when the
  // font cannot be read.
  virtual Size measure(const std::string& fontFile, float points, const std::string& text) = 0;
};

}  // namespace engine
