// The headless audio engine: no sound is made, but effects and music keep the state a real
// mixer would give them (sounds end by themselves after their length), and every call is
// recorded so tests and traces can check what a screen played.
#pragma once
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/services/audio_engine.h"

namespace engine {

class FileLookup;

enum class AudioOp {
  PlayEffect, StopEffect, PauseEffect, ResumeEffect,
  PauseAllEffects, ResumeAllEffects, StopAllEffects, PreloadEffect,
  PlayMusic, StopMusic, PauseMusic, ResumeMusic, SetMusicVolume,
};
const char* toString(AudioOp op);

// One recorded call. Fields that the operation does not take keep their defaults.
struct AudioCall {
  AudioOp op;
  std::string file;   // play/preload effect, play music
  unsigned id = 0;    // the id returned by play-effect, or the id given to stop/pause/resume
  bool loop = false;
  float value = 0;    // set-music-volume: the volume as given
  float pitch = 1, pan = 0, gain = 1;
  double time = 0;    // the audio clock when the call was made
};

enum class SoundState { Stopped, Playing, Paused };

class RecordingAudio final : public AudioEngine {
 public:
  // Without a file lookup every sound lasts kDefaultLength.
  explicit RecordingAudio(const FileLookup* files = nullptr) : files_(files) {}

  // Length given to a sound whose file is missing or whose length cannot be read.
  static constexpr double kDefaultLength = 1.0;

  unsigned playEffect(const std::string& file, bool loop = false, float pitch = 1.0f,
                      float pan = 0.0f, float gain = 1.0f) override;
  void stopEffect(unsigned id) override;
  void pauseEffect(unsigned id) override;
  void resumeEffect(unsigned id) override;
  // Pauses the effects that are playing; resume-all resumes exactly those. An effect paused on
  // its own before stays paused through both, as its owner asked for it to be.
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& file) override;
  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  // Kept within 0..1.
  void setMusicVolume(float v) override;
  float getMusicVolume() const override { return musicVolume_; }
  // True while music plays: not after stop, while paused, or once a one-shot tune has ended.
  bool isMusicPlaying() const override { return music_.state == SoundState::Playing; }
  void update(float dt) override;

  // --- what tests ask ----------------------------------------------------------------------
  const std::vector<AudioCall>& calls() const { return calls_; }
  void clearCalls() { calls_.clear(); }
  std::vector<AudioCall> callsOf(AudioOp op) const;
  // The files passed to play-effect, in order, and how often one of them was played.
  std::vector<std::string> effectsPlayed() const;
  size_t effectsPlayed(const std::string& file) const;

  SoundState effectState(unsigned id) const;
  bool isEffectPlaying(unsigned id) const { return effectState(id) == SoundState::Playing; }
  // Ids of the effects not yet stopped or ended (playing or paused), lowest first.
  std::vector<unsigned> activeEffects() const;
  std::vector<unsigned> playingEffects() const;
  // The file an effect id was played from; empty for an id never handed out.
  std::string effectFile(unsigned id) const;

  SoundState musicState() const { return music_.state; }
  const std::string& musicFile() const { return music_.file; }
  bool musicLoops() const { return music_.loop; }

  // Seconds of audio clock since this engine was made.
  double clock() const { return clock_; }
  // The length the engine gives `file` (read once, then remembered).
  double soundLength(const std::string& file);

 private:
  struct Sound {
    std::string file;
    bool loop = false;
    double length = kDefaultLength;
    double elapsed = 0;
    SoundState state = SoundState::Stopped;
    bool pausedByAll = false;
  };
  void record(AudioCall call);
  // Advances one sound; false when a one-shot has now played to its end.
  static bool advance(Sound& s, double dt);

  const FileLookup* files_;
  std::map<unsigned, Sound> effects_;       // only effects still playing or paused
  std::map<unsigned, std::string> played_;  // every id handed out and its file
  Sound music_;
  float musicVolume_ = 1.0f;
  unsigned nextId_ = 1;
  double clock_ = 0;
  std::map<std::string, double> lengths_;
  std::vector<AudioCall> calls_;
};

}  // namespace engine
