// ParticleSystem: emission at maxParticles / lifespan per second for the emitter's duration, the
// gravity and radial motion models of the plist format, and one textured quad per particle.
#include "engine/nodes/particle_system.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <set>
#include <string>

#include "engine/core/director.h"
#include "engine/core/draw_list.h"
#include "engine/services/file_lookup.h"
#include "engine/services/log.h"
#include "engine/services/random.h"
#include "engine/services/services.h"
#include "engine/services/texture_cache.h"

namespace engine {
namespace {

constexpr float kDegToRad = 3.14159265358979323846f / 180.0f;
constexpr const char* kUpdateKey = "particles.update";

std::string folderOf(const std::string& path) {
  const size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Rounds to the nearest byte without a library call: this runs for every quad of every frame.
uint8_t toByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

Color4F add(Color4F a, Color4F b, float k) {
  return {a.r + b.r * k, a.g + b.g * k, a.b + b.b * k, a.a + b.a * k};
}

Color4F clamp01(Color4F c) {
  return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
          std::clamp(c.a, 0.0f, 1.0f)};
}

// A screen makes the same effect again and again (a star per tap, sparkles per visit): each
// problem of a file is worth one line per run, not one per emitter. `version` tells a file
// changed under the same name from the one already reported.
void warnOnce(const std::string& message, const std::string& version = "") {
  static uint64_t run = 0;
  static std::set<std::string> said;
  const Director* d = Director::get();
  const uint64_t now = d ? d->instanceId() : 0;
  if (now != run) {
    run = now;
    said.clear();
  }
  if (said.insert(version + '\n' + message).second) warn(message);
}

}  // namespace

ParticleSystem* ParticleSystem::create(const std::string& plistFile) {
  ParticleSystem* node = make<ParticleSystem>();
  node->file_ = plistFile;
  Director* director = Director::get();
  FileLookup* files = director ? director->services().files : nullptr;
  std::string text;
  if (!files || !files->readFile(plistFile, text)) {
    warnOnce("particle file '" + plistFile + "' was not found; an empty emitter stands in");
    return node;
  }
  const std::string version = std::to_string(std::hash<std::string>{}(text));
  ParticleReadResult read = readParticlePlist(text);
  if (!read.config) {
    warnOnce("particle file '" + plistFile + "' is damaged (" + read.error + "); an empty emitter stands in", version);
    return node;
  }
  if (!read.adjusted.empty()) warnOnce("particle file '" + plistFile + "': " + read.adjusted, version);
  node->apply(*read.config, plistFile, version);
  return node;
}

ParticleSystem* ParticleSystem::createWithConfig(const ParticleConfig& config, const std::string& name) {
  ParticleSystem* node = make<ParticleSystem>();
  node->file_ = name;
  node->apply(config, name);
  return node;
}

void ParticleSystem::apply(const ParticleConfig& config, const std::string& name, const std::string& version) {
  config_ = config;
  config_.maxParticles = std::clamp(config_.maxParticles, 0, kMaxParticlesPerEmitter);
  loaded_ = true;
  if (config_.textureFileName.empty()) {
    warnOnce("particle file '" + name + "' names no textureFileName; its particles are not drawn", version);
  } else {
    const bool absolute = config_.textureFileName.front() == '/';
    texture_ = (absolute ? std::string() : folderOf(name)) + config_.textureFileName;
    // Asked for now, so a missing image is reported when the emitter is made.
    Director* director = Director::get();
    if (TextureCache* textures = director ? director->services().textures : nullptr) textures->addImage(texture_);
  }
  if (config_.lifespan <= 0 && config_.maxParticles > 0)
    warnOnce("particle file '" + name + "': particleLifespan is 0, so nothing is emitted", version);
  // The format's source position is where the emitter stands; a screen usually moves it.
  setPosition(config_.sourcePosition);
  particles_.reserve(config_.maxParticles);
  active_ = true;
}

float ParticleSystem::emissionRate() const {
  return config_.lifespan > 0 ? config_.maxParticles / config_.lifespan : 0;
}

void ParticleSystem::setDuration(float seconds) {
  if (!std::isfinite(seconds)) {
    warnOnce("particle system '" + file_ + "': duration is not a number; it stays " +
         std::to_string(config_.duration));
    return;
  }
  config_.duration = seconds < 0 ? -1 : seconds;
}

void ParticleSystem::stopSystem() {
  active_ = false;
  owed_ = 0;
}

void ParticleSystem::resetSystem() {
  if (!loaded_) return;
  particles_.clear();
  elapsed_ = 0;
  owed_ = 0;
  active_ = true;
}

void ParticleSystem::onEnter() {
  Node::onEnter();
  if (loaded_ && !isScheduled(kUpdateKey)) schedule([this](float dt) { update(dt); }, kUpdateKey);
}

float ParticleSystem::random11() {
  Director* director = Director::get();
  if (Random* random = director ? director->services().random : nullptr) return random->uniform(-1.0f, 1.0f);
  // xorshift32: a fixed sequence keeps emitters deterministic even without the service.
  fallbackState_ ^= fallbackState_ << 13;
  fallbackState_ ^= fallbackState_ >> 17;
  fallbackState_ ^= fallbackState_ << 5;
  return static_cast<float>(fallbackState_ >> 8) / static_cast<float>(1u << 23) - 1.0f;
}

void ParticleSystem::emit() {
  const ParticleConfig& c = config_;
  Particle p;
  // The order of the draws is part of the behaviour: a seeded run repeats exactly.
  p.timeToLive = std::max(0.0f, c.lifespan + c.lifespanVariance * random11());
  p.pos = {c.sourcePositionVariance.x * random11(), c.sourcePositionVariance.y * random11()};
  p.origin = p.pos;
  p.color = clamp01(add(c.startColor, c.startColorVariance, random11()));
  const Color4F end = clamp01(add(c.finishColor, c.finishColorVariance, random11()));
  const float life = std::max(p.timeToLive, 1e-6f);
  p.deltaColor = {(end.r - p.color.r) / life, (end.g - p.color.g) / life, (end.b - p.color.b) / life,
                  (end.a - p.color.a) / life};
  p.size = std::max(0.0f, c.startSize + c.startSizeVariance * random11());
  if (c.finishSize >= 0) {
    const float endSize = std::max(0.0f, c.finishSize + c.finishSizeVariance * random11());
    p.deltaSize = (endSize - p.size) / life;
  }
  p.rotation = c.rotationStart + c.rotationStartVariance * random11();
  const float endRotation = c.rotationEnd + c.rotationEndVariance * random11();
  p.deltaRotation = (endRotation - p.rotation) / life;
  const float angle = (c.angle + c.angleVariance * random11()) * kDegToRad;
  if (c.emitterType == ParticleConfig::Emitter::Gravity) {
    const float speed = c.speed + c.speedVariance * random11();
    p.dir = {std::cos(angle) * speed, std::sin(angle) * speed};
    p.radialAccel = c.radialAcceleration + c.radialAccelerationVariance * random11();
    p.tangentialAccel = c.tangentialAcceleration + c.tangentialAccelerationVariance * random11();
  } else {
    p.radius = c.maxRadius + c.maxRadiusVariance * random11();
    const float endRadius = c.minRadius + c.minRadiusVariance * random11();
    p.deltaRadius = (endRadius - p.radius) / life;
    p.angle = angle;
    p.degreesPerSecond = (c.rotatePerSecond + c.rotatePerSecondVariance * random11()) * kDegToRad;
    p.pos = p.origin + Vec2{-std::cos(angle) * p.radius, -std::sin(angle) * p.radius};
  }
  particles_.push_back(p);
}

void ParticleSystem::update(float dt) {
  if (!loaded_ || !(dt > 0)) return;
  const ParticleConfig& c = config_;
  if (active_) {
    // Only the part of this frame that lies within the duration emits, so an emitter of d
    // seconds gives d x rate particles whatever the frame length.
    double emitting = dt;
    if (c.duration >= 0) emitting = std::clamp(c.duration - elapsed_, 0.0, static_cast<double>(dt));
    const size_t capacity = static_cast<size_t>(c.maxParticles);
    if (particles_.size() < capacity) {
      owed_ = std::min(owed_ + emitting * emissionRate(), static_cast<double>(capacity));
      // A hair of slack: 1/60 s steps summed in floating point land just short of whole counts.
      while (owed_ >= 1 - 1e-9 && particles_.size() < capacity) {
        emit();
        owed_ -= 1;
      }
      owed_ = std::max(owed_, 0.0);
    }
    elapsed_ += dt;
    if (c.duration >= 0 && elapsed_ >= c.duration - 1e-9) stopSystem();
  }

  for (size_t i = 0; i < particles_.size();) {
    Particle& p = particles_[i];
    p.timeToLive -= dt;
    if (p.timeToLive <= 0) {
      // Swap-remove: order among particles carries no meaning, and it keeps this linear.
      p = particles_.back();
      particles_.pop_back();
      continue;
    }
    if (c.emitterType == ParticleConfig::Emitter::Gravity) {
      const float len = p.pos.length();
      const Vec2 unit = len > 0 ? p.pos * (1 / len) : Vec2{};
      const Vec2 radial = unit * p.radialAccel;
      const Vec2 tangential = Vec2{-unit.y, unit.x} * p.tangentialAccel;
      p.dir += (radial + tangential + c.gravity) * dt;
      p.pos += p.dir * dt;
    } else {
      p.angle += p.degreesPerSecond * dt;
      p.radius += p.deltaRadius * dt;
      p.pos = p.origin + Vec2{-std::cos(p.angle) * p.radius, -std::sin(p.angle) * p.radius};
    }
    p.color = add(p.color, p.deltaColor, dt);
    p.size = std::max(0.0f, p.size + p.deltaSize * dt);
    p.rotation += p.deltaRotation * dt;
    ++i;
  }
}

void ParticleSystem::draw(DrawList& out, const Affine& world, uint8_t displayedOpacity) {
  if (particles_.empty() || texture_.empty()) return;
  Director* director = Director::get();
  TextureCache* textures = director ? director->services().textures : nullptr;
  // Looked up each frame, not kept: the cache may drop its textures between frames.
  Texture* texture = textures ? textures->addImage(texture_) : nullptr;
  const float opacity = displayedOpacity / 255.0f;
  const Color4F tint{color_.r / 255.0f, color_.g / 255.0f, color_.b / 255.0f, 1};
  static constexpr Vec2 kUvs[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
  for (const Particle& p : particles_) {
    const Color4F col = clamp01(p.color);
    const float alpha = col.a * opacity;
    if (alpha <= 0 || p.size <= 0) continue;
    DrawItem item;
    item.node = this;
    item.texture = texture;
    const float h = p.size / 2;
    float cr = 1, sr = 0;
    if (p.rotation != 0) cr = std::cos(p.rotation * kDegToRad), sr = std::sin(p.rotation * kDegToRad);
    const Vec2 corners[4] = {{-h, -h}, {h, -h}, {h, h}, {-h, h}};
    for (int k = 0; k < 4; ++k) {
      // Clockwise on screen, as node rotations are.
      const Vec2 r{corners[k].x * cr + corners[k].y * sr, -corners[k].x * sr + corners[k].y * cr};
      item.verts[k] = world.apply(p.pos + r);
      item.uvs[k] = kUvs[k];
    }
    item.color = {toByte(col.r * tint.r), toByte(col.g * tint.g), toByte(col.b * tint.b), toByte(alpha)};
    item.blend = config_.blend;
    item.globalZ = globalZ_;
    out.add(std::move(item));
  }
}

}  // namespace engine
