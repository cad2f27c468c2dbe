// Random draws: 32-bit values in the manner of arc4random() and a uniform float in a range.
#pragma once
#include <cstdint>

namespace engine {

class Random {
 public:
  virtual ~Random() = default;
  virtual uint32_t next32() = 0;
  // Uniform in [lo, hi).
  virtual float uniform(float lo, float hi) = 0;
};

}  // namespace engine
