// Random generators behind the one random service.
#include "engine/services/system_random.h"

#include <cmath>
#include <cstdlib>

namespace engine {
namespace {
// 24 bits: as many as a float's mantissa holds, so every value is equally likely.
constexpr uint32_t kFloatBits = 24;
constexpr float kFloatScale = 1.0f / float(1u << kFloatBits);
}  // namespace

int Random::uniformInt(int lo, int hi) {
  if (hi <= lo) return lo;
  uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
  if (span > UINT32_MAX) return int(int64_t(lo) + int64_t(next32()));
  uint32_t n = uint32_t(span);
  // Values below 2^32 mod n would make the low results more likely; draw again instead.
  uint32_t threshold = uint32_t(-n) % n;
  uint32_t r;
  do r = next32();
  while (r < threshold);
  return int(int64_t(lo) + int64_t(r % n));
}

float uniformFromBits(uint32_t bits, float lo, float hi) {
  if (!(hi > lo) || !std::isfinite(lo) || !std::isfinite(hi)) return lo;
  float u = float(bits >> (32 - kFloatBits)) * kFloatScale;
  float v = lo + (hi - lo) * u;
  // lo + (hi - lo) * u can round up to hi when u is close to 1.
  return v < hi ? v : std::nextafter(hi, lo);
}

uint32_t SystemRandom::next32() { return ::arc4random(); }

float SystemRandom::uniform(float lo, float hi) {
  return uniformFromBits(::arc4random_uniform(1u << kFloatBits) << (32 - kFloatBits), lo, hi);
}

int SystemRandom::uniformInt(int lo, int hi) {
  if (hi <= lo) return lo;
  uint64_t span = uint64_t(int64_t(hi) - int64_t(lo)) + 1;
  if (span > UINT32_MAX) return int(int64_t(lo) + int64_t(::arc4random()));
  return int(int64_t(lo) + int64_t(::arc4random_uniform(uint32_t(span))));
}

void SeededRandom::reseed(uint64_t seed) {
  seed_ = seed;
  // splitmix64 spreads any seed, 0 included, over the whole state.
  uint64_t x = seed;
  for (auto& s : s_) {
    uint64_t z = (x += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    s = z ^ (z >> 31);
  }
}

uint64_t SeededRandom::next64() {
  auto rotl = [](uint64_t x, int k) { return (x << k) | (x >> (64 - k)); };
  uint64_t result = rotl(s_[1] * 5, 7) * 9;
  uint64_t t = s_[1] << 17;
  s_[2] ^= s_[0];
  s_[3] ^= s_[1];
  s_[1] ^= s_[2];
  s_[0] ^= s_[3];
  s_[2] ^= t;
  s_[3] = rotl(s_[3], 45);
  return result;
}

// The high bits of xoshiro256** are its best ones.
uint32_t SeededRandom::next32() { return uint32_t(next64() >> 32); }

float SeededRandom::uniform(float lo, float hi) { return uniformFromBits(next32(), lo, hi); }

void ScriptedRandom::pushNext32(std::initializer_list<uint32_t> values) {
  next32_.insert(next32_.end(), values);
}
void ScriptedRandom::pushUniform(std::initializer_list<float> values) {
  uniform_.insert(uniform_.end(), values);
}
void ScriptedRandom::pushUniformInt(std::initializer_list<int> values) {
  uniformInt_.insert(uniformInt_.end(), values);
}
void ScriptedRandom::clearScript() {
  next32_.clear();
  uniform_.clear();
  uniformInt_.clear();
}

uint32_t ScriptedRandom::next32() {
  if (next32_.empty()) return fallback_.next32();
  uint32_t v = next32_.front();
  next32_.pop_front();
  return v;
}

float ScriptedRandom::uniform(float lo, float hi) {
  if (uniform_.empty()) return fallback_.uniform(lo, hi);
  float v = uniform_.front();
  uniform_.pop_front();
  return v;
}

int ScriptedRandom::uniformInt(int lo, int hi) {
  if (uniformInt_.empty()) return fallback_.uniformInt(lo, hi);
  int v = uniformInt_.front();
  uniformInt_.pop_front();
  return v;
}

}  // namespace engine
