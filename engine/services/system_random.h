// The random services: the C library's arc4random() for the game, a seeded generator for
// reproducible runs (--seed), and a scripted one that tests fill with the draws they need.
#pragma once
#include <cstddef>
#include <cstdint>
#include <deque>
#include <initializer_list>

#include "engine/services/random.h"

namespace engine {

// Maps a 32-bit draw to [lo, hi), never reaching hi even where float rounding would.
float uniformFromBits(uint32_t bits, float lo, float hi);

// arc4random() from glibc (2.36 and later): seeded by the kernel, never repeats across runs.
class SystemRandom final : public Random {
 public:
  uint32_t next32() override;
  float uniform(float lo, float hi) override;
  int uniformInt(int lo, int hi) override;
};

// xoshiro256** seeded through splitmix64: the same seed gives the same sequence on every
// machine and build.
class SeededRandom final : public Random {
 public:
  explicit SeededRandom(uint64_t seed = 1) { reseed(seed); }
  void reseed(uint64_t seed);
  uint64_t seed() const { return seed_; }
  uint32_t next32() override;
  float uniform(float lo, float hi) override;

 private:
  uint64_t next64();
  uint64_t seed_ = 0;
  uint64_t s_[4] = {};
};

// Returns the values queued for each kind of draw, exactly as queued, then falls back to a
// seeded generator. A queued uniform value is returned as it is even outside [lo, hi), so a
// test can put a balloon precisely where it wants it.
class ScriptedRandom final : public Random {
 public:
  explicit ScriptedRandom(uint64_t fallbackSeed = 1) : fallback_(fallbackSeed) {}
  void pushNext32(std::initializer_list<uint32_t> values);
  void pushUniform(std::initializer_list<float> values);
  void pushUniformInt(std::initializer_list<int> values);
  void clearScript();
  // Scripted values not yet drawn.
  size_t pending() const { return next32_.size() + uniform_.size() + uniformInt_.size(); }
  SeededRandom& fallback() { return fallback_; }

  uint32_t next32() override;
  float uniform(float lo, float hi) override;
  int uniformInt(int lo, int hi) override;

 private:
  std::deque<uint32_t> next32_;
  std::deque<float> uniform_;
  std::deque<int> uniformInt_;
  SeededRandom fallback_;
};

}  // namespace engine
