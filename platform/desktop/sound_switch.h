// The parent's two sound switches, between the game and the audio engine: music off keeps the
// music "playing" at volume 0 (so the screens that restart music when it stops do not restart
// it every frame), effects off plays every effect at gain 0. The game's own calls are passed on
// unchanged otherwise, so turning a switch back on gives the game's sound as it would be.
#pragma once
#include <vector>

#include "engine/services/audio_engine.h"

namespace desktop {

class SoundSwitch final : public engine::AudioEngine {
 public:
  SoundSwitch(engine::AudioEngine& inner, bool music, bool effects);

  void setMusic(bool on);
  void setEffects(bool on);
  bool music() const { return music_; }
  bool effects() const { return effects_; }

  unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(unsigned id) override { inner_.stopEffect(id); }
  void pauseEffect(unsigned id) override { inner_.pauseEffect(id); }
  void resumeEffect(unsigned id) override { inner_.resumeEffect(id); }
  void pauseAllEffects() override { inner_.pauseAllEffects(); }
  void resumeAllEffects() override { inner_.resumeAllEffects(); }
  void stopAllEffects() override { inner_.stopAllEffects(); }
  void preloadEffect(const std::string& file) override { inner_.preloadEffect(file); }
  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override { inner_.stopMusic(); }
  void pauseMusic() override { inner_.pauseMusic(); }
  void resumeMusic() override { inner_.resumeMusic(); }
  // The game's volume, whatever the switch: the game reads back what it set.
  void setMusicVolume(float v) override;
  float getMusicVolume() const override { return gameVolume_; }
  bool isMusicPlaying() const override { return inner_.isMusicPlaying(); }
  void update(float dt) override { inner_.update(dt); }

 private:
  engine::AudioEngine& inner_;
  bool music_, effects_;
  float gameVolume_;
};

// While the window is away the mixer's sounds stand still, as a phone's do in the background:
// only what is playing is paused, and only that is resumed, so the game's own pauses (the exit
// popup's) stay as the game left them. Does nothing when no sound device is open.
class MixerAway {
 public:
  void pause();
  void resume();

 private:
  std::vector<int> channels_;
  bool music_ = false;
};

}  // namespace desktop
