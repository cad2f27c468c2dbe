// A particle emitter node made from a particle plist: emits while its duration lasts, then lets
// its particles live out and stays in the tree. Particles move in the node's own coordinates,
// so they follow the node, and their random draws come from the Random service.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "engine/formats/particle_plist.h"

namespace engine {

class ParticleSystem : public Node {
 public:
  // A file that cannot be read gives one warning and an empty, inactive node.
  static ParticleSystem* create(const std::string& plistFile);
  // An emitter from a description already in memory (tests, generated effects).
  static ParticleSystem* createWithConfig(const ParticleConfig& config, const std::string& name);

  ParticleSystem() = default;
  bool isLoaded() const { return loaded_; }
  const std::string& fileName() const { return file_; }
  const ParticleConfig& config() const { return config_; }

  // Seconds of emission from the start; a negative value emits without end.
  void setDuration(float seconds);
  float getDuration() const { return config_.duration; }
  // Particles per second: as many as the emitter holds, spread over one lifespan.
  float emissionRate() const;
  // Stops emitting; the particles already out live their lives.
  void stopSystem();
  // Starts over: no particles, emission from time zero.
  void resetSystem();
  bool isActive() const { return active_; }
  size_t particleCount() const { return particles_.size(); }
  float elapsed() const { return static_cast<float>(elapsed_); }

  // Emits, moves and ages the particles by dt. Runs every frame while the node is in a running
  // scene; tests and benchmarks may call it directly.
  void update(float dt);

  void draw(DrawList& out, const Affine& world, uint8_t displayedOpacity) override;
  void onEnter() override;

  struct Particle {
    Vec2 pos;        // node space
    Vec2 origin;     // radial emitters turn about this point
    Vec2 dir;        // gravity: velocity
    float radialAccel = 0, tangentialAccel = 0;
    float angle = 0, degreesPerSecond = 0, radius = 0, deltaRadius = 0;  // radial, radians
    Color4F color, deltaColor;
    float size = 0, deltaSize = 0;
    float rotation = 0, deltaRotation = 0;  // degrees clockwise
    float timeToLive = 0;
  };
  const std::vector<Particle>& particles() const { return particles_; }

 private:
  // `version` identifies the file text the config came from (for its warnings).
  void apply(const ParticleConfig& config, const std::string& name, const std::string& version = "");
  void emit();
  float random11();  // uniform in [-1, 1)

  std::string file_;
  std::string texture_;
  bool loaded_ = false;
  ParticleConfig config_;
  std::vector<Particle> particles_;
  bool active_ = false;
  double elapsed_ = 0;
  double owed_ = 0;  // particles due but not yet emitted
  uint32_t fallbackState_ = 0x9e3779b9u;  // used only when no Random service is installed
};

}  // namespace engine
