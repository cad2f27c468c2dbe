// Sound effects and music through SDL2_mixer: each effect id owns a mixer channel until another
// effect takes the channel over, and channels are added when every one is busy.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/services/audio_engine.h"

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class FileLookup;

class MixerAudio final : public AudioEngine {
 public:
  // Opens the default audio device. When there is none, or SDL_mixer cannot start, one warning
  // is written and `silent` answers every call instead, so the game runs on without sound.
  static std::unique_ptr<AudioEngine> open(const FileLookup* files, std::unique_ptr<AudioEngine> silent);
  ~MixerAudio() override;

  unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(unsigned id) override;
  void pauseEffect(unsigned id) override;
  void resumeEffect(unsigned id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& file) override;
  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float v) override;
  float getMusicVolume() const override { return musicVolume_; }
  bool isMusicPlaying() const override;

  // The mixer channel effect `id` plays on, or -1 when it has ended or never had one.
  int channelOf(unsigned id) const;
  int channelCount() const { return static_cast<int>(owner_.size()); }
  // Effects are decoded whole into memory (music is streamed), so an effect file larger than
  // this is refused by its size before it is opened: silent, with one warning, like a missing
  // one. The game's effects are taps and voices of a few seconds, under 100 KB; this is three
  // minutes of CD-quality WAV.
  static constexpr uint64_t kMaxEffectBytes = uint64_t(32) << 20;
  // How many times a music file was handed to the decoder (a file that failed is not again
  // until it changes on disk).
  int musicLoadAttempts() const { return musicLoads_; }

 private:
  explicit MixerAudio(const FileLookup* files);
  Mix_Chunk* chunk(const std::string& file);
  std::string resolve(const std::string& file) const;
  void warnOnce(const std::string& file, const std::string& what);

  const FileLookup* files_;
  std::map<std::string, Mix_Chunk*> chunks_;  // null for files that cannot be loaded
  std::vector<unsigned> owner_;               // the effect id each channel last played
  std::set<std::string> warned_;
  // Music files that failed to load, with the size and change time they had then.
  struct FailedFile {
    long long size = -1;
    long long changed = 0;
  };
  std::map<std::string, FailedFile> failedMusic_;
  int musicLoads_ = 0;
  Mix_Music* music_ = nullptr;
  float musicVolume_ = 1.0f;
  unsigned nextId_ = 0;
};

}  // namespace engine
