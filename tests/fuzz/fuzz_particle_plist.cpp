// Feeds arbitrary bytes to the particle plist reader and checks the values it hands on stay in
// the ranges the emitter relies on.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/formats/particle_plist.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace engine;
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const ParticleReadResult r = readParticlePlist(text);
  if (!r.config) return 0;
  const ParticleConfig& c = *r.config;
  if (c.maxParticles < 0 || c.maxParticles > kMaxParticlesPerEmitter) __builtin_trap();
  if (!(c.lifespan >= 0) || !std::isfinite(c.duration) || !std::isfinite(c.speed)) __builtin_trap();
  return 0;
}
