// Reader for particle emitter descriptions in the published plist format: an XML property list
// whose keys describe a gravity or radial emitter. Missing keys take the defaults below.
#pragma once
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/geometry.h"

namespace engine {

struct ParticleConfig {
  enum class Emitter { Gravity, Radial };

  int maxParticles = 100;
  float duration = -1;  // seconds of emission; -1 for no end
  Emitter emitterType = Emitter::Gravity;
  float angle = 90, angleVariance = 0;  // degrees, counter-clockwise from +x
  float lifespan = 1, lifespanVariance = 0;
  Color4F startColor{1, 1, 1, 1}, startColorVariance{0, 0, 0, 0};
  Color4F finishColor{1, 1, 1, 1}, finishColorVariance{0, 0, 0, 0};
  float startSize = 16, startSizeVariance = 0;
  float finishSize = -1, finishSizeVariance = 0;  // -1: keep the start size
  float rotationStart = 0, rotationStartVariance = 0, rotationEnd = 0, rotationEndVariance = 0;
  Vec2 sourcePosition, sourcePositionVariance;

  // Gravity emitters.
  float speed = 0, speedVariance = 0;
  Vec2 gravity;
  float radialAcceleration = 0, radialAccelerationVariance = 0;
  float tangentialAcceleration = 0, tangentialAccelerationVariance = 0;

  // Radial emitters: particles turn about the source from maxRadius towards minRadius.
  float maxRadius = 0, maxRadiusVariance = 0, minRadius = 0, minRadiusVariance = 0;
  float rotatePerSecond = 0, rotatePerSecondVariance = 0;

  BlendFunc blend = BlendFunc::alphaNonPremultiplied();
  std::string textureFileName;
};

struct ParticleReadResult {
  std::optional<ParticleConfig> config;
  std::string error;    // why nothing could be read
  std::string adjusted;  // values that were out of range and what was used instead, if any
};

// More particles than this in one emitter is a damaged file rather than an effect.
constexpr int kMaxParticlesPerEmitter = 10000;

ParticleReadResult readParticlePlist(std::string_view text);

}  // namespace engine
