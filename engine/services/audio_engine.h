// Sound effects and music. Effects return ids; one or all can be paused, resumed and stopped.
#pragma once
#include <string>

namespace engine {

class AudioEngine {
 public:
  virtual ~AudioEngine() = default;
  // Returns an id above 0 even when the file is missing (the effect is then silent).
  virtual unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                              float pan = 0.0f, float gain = 1.0f) = 0;
  virtual void stopEffect(unsigned id) = 0;
  virtual void pauseEffect(unsigned id) = 0;
  virtual void resumeEffect(unsigned id) = 0;
  virtual void pauseAllEffects() = 0;
  virtual void resumeAllEffects() = 0;
  virtual void stopAllEffects() = 0;
  virtual void preloadEffect(const std::string& file) = 0;
  virtual void playMusic(const std::string& file, bool loop) = 0;
  virtual void stopMusic() = 0;
  virtual void pauseMusic() = 0;
  virtual void resumeMusic() = 0;
  virtual void setMusicVolume(float v) = 0;
  virtual float getMusicVolume() const = 0;
  virtual bool isMusicPlaying() const = 0;
  // Advances the clock of sounds that end by themselves; called once a frame by the director.
  virtual void update(float dt) {}
};

}  // namespace engine
