// Random draws: 32-bit values in the manner of arc4random() and a uniform float in a range.
#pragma once
#include <cstdint>

namespace engine {

class Random {
 public:
  virtual ~Random() = default;
  virtual uint32_t next32() = 0;
  // Uniform in [lo, hi); lo when the range is empty or not finite.
  virtual float uniform(float lo, float hi) = 0;
  // Uniform over the integers lo..hi, both included (the games' uniform integer draws);
  // lo when hi < lo. Unbiased: draws from next32() are rejected rather than folded.
  virtual int uniformInt(int lo, int hi);
};

}  // namespace engine
