// Recording audio: the state model of a mixer without the mixing.
#include "engine/backends/headless/recording_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/formats/sound_length.h"
#include "engine/services/file_lookup.h"
#include "engine/services/log.h"

namespace engine {
namespace {
// Frame times arrive as floats, so a sound of exactly 0.7 s must end after 0.7f s of frames.
constexpr double kEndTolerance = 1e-6;

AudioCall makeCall(AudioOp op, std::string file = {}, unsigned id = 0, bool loop = false) {
  AudioCall c{};
  c.op = op;
  c.file = std::move(file);
  c.id = id;
  c.loop = loop;
  return c;
}
}  // namespace

const char* toString(AudioOp op) {
  switch (op) {
    case AudioOp::PlayEffect: return "play-effect";
    case AudioOp::StopEffect: return "stop-effect";
    case AudioOp::PauseEffect: return "pause-effect";
    case AudioOp::ResumeEffect: return "resume-effect";
    case AudioOp::PauseAllEffects: return "pause-all-effects";
    case AudioOp::ResumeAllEffects: return "resume-all-effects";
    case AudioOp::StopAllEffects: return "stop-all-effects";
    case AudioOp::PreloadEffect: return "preload-effect";
    case AudioOp::PlayMusic: return "play-music";
    case AudioOp::StopMusic: return "stop-music";
    case AudioOp::PauseMusic: return "pause-music";
    case AudioOp::ResumeMusic: return "resume-music";
    case AudioOp::SetMusicVolume: return "set-music-volume";
  }
  return "?";
}

void RecordingAudio::record(AudioCall call) {
  call.time = clock_;
  calls_.push_back(std::move(call));
}

double RecordingAudio::soundLength(const std::string& file) {
  if (auto it = lengths_.find(file); it != lengths_.end()) return it->second;
  double length = kDefaultLength;
  if (files_) {
    std::string bytes;
    std::string path = files_->resolve(file);
    if (path.empty()) {
      warn("sound \"" + file + "\" not found in the asset folders; it plays silently for 1 s");
    } else if (!files_->readFilePrefix(file, kSoundHeadBytes, bytes)) {
      warn("sound \"" + path + "\" cannot be read; it plays silently for 1 s");
    } else if (auto seconds = soundDuration(bytes, files_->fileSize(file).value_or(0))) {
      // Only the headers are read, however large the file: its length is reckoned from them.
      length = *seconds;
    } else {
      warn("sound \"" + path + "\" is neither an MP3 nor a WAV file whose length can be read; "
           "it is taken to last 1 s");
    }
  }
  lengths_.emplace(file, length);
  return length;
}

unsigned RecordingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan,
                                    float gain) {
  unsigned id = nextId_++;
  if (nextId_ == 0) nextId_ = 1;  // 0 is never an effect id
  Sound s;
  s.file = file;
  s.loop = loop;
  s.length = soundLength(file);
  s.state = SoundState::Playing;
  effects_.emplace(id, std::move(s));
  played_.emplace(id, file);
  AudioCall c = makeCall(AudioOp::PlayEffect, file, id, loop);
  c.pitch = pitch;
  c.pan = pan;
  c.gain = gain;
  record(std::move(c));
  return id;
}

void RecordingAudio::stopEffect(unsigned id) {
  record(makeCall(AudioOp::StopEffect, "", id));
  effects_.erase(id);
}

void RecordingAudio::pauseEffect(unsigned id) {
  record(makeCall(AudioOp::PauseEffect, "", id));
  auto it = effects_.find(id);
  if (it == effects_.end()) return;
  // Paused by hand now, so a later resume-all leaves it alone even if pause-all paused it.
  it->second.state = SoundState::Paused;
  it->second.pausedByAll = false;
}

void RecordingAudio::resumeEffect(unsigned id) {
  record(makeCall(AudioOp::ResumeEffect, "", id));
  auto it = effects_.find(id);
  if (it == effects_.end() || it->second.state != SoundState::Paused) return;
  it->second.state = SoundState::Playing;
  it->second.pausedByAll = false;
}

void RecordingAudio::pauseAllEffects() {
  record(makeCall(AudioOp::PauseAllEffects));
  for (auto& [id, s] : effects_) {
    if (s.state != SoundState::Playing) continue;
    s.state = SoundState::Paused;
    s.pausedByAll = true;
  }
}

void RecordingAudio::resumeAllEffects() {
  record(makeCall(AudioOp::ResumeAllEffects));
  for (auto& [id, s] : effects_) {
    if (!s.pausedByAll) continue;
    s.state = SoundState::Playing;
    s.pausedByAll = false;
  }
}

void RecordingAudio::stopAllEffects() {
  record(makeCall(AudioOp::StopAllEffects));
  effects_.clear();
}

void RecordingAudio::preloadEffect(const std::string& file) {
  record(makeCall(AudioOp::PreloadEffect, file));
  // A pattern such as "/assets/*.mp3" names no one sound: sounds load when first played, so
  // there is nothing to do and nothing to warn about.
  if (file.find_first_of("*?") != std::string::npos) return;
  soundLength(file);
}

void RecordingAudio::playMusic(const std::string& file, bool loop) {
  record(makeCall(AudioOp::PlayMusic, file, 0, loop));
  music_ = Sound{};
  music_.file = file;
  music_.loop = loop;
  music_.length = soundLength(file);
  music_.state = SoundState::Playing;
}

void RecordingAudio::stopMusic() {
  record(makeCall(AudioOp::StopMusic));
  music_.state = SoundState::Stopped;
}

void RecordingAudio::pauseMusic() {
  record(makeCall(AudioOp::PauseMusic));
  if (music_.state == SoundState::Playing) music_.state = SoundState::Paused;
}

void RecordingAudio::resumeMusic() {
  record(makeCall(AudioOp::ResumeMusic));
  if (music_.state == SoundState::Paused) music_.state = SoundState::Playing;
}

void RecordingAudio::setMusicVolume(float v) {
  AudioCall c = makeCall(AudioOp::SetMusicVolume);
  c.value = v;
  record(std::move(c));
  if (std::isnan(v)) return;
  musicVolume_ = std::clamp(v, 0.0f, 1.0f);
}

bool RecordingAudio::advance(Sound& s, double dt) {
  if (s.state != SoundState::Playing) return true;
  s.elapsed += dt;
  if (s.loop) {
    if (s.length > 0) s.elapsed = std::fmod(s.elapsed, s.length);
    return true;
  }
  return s.elapsed < s.length - kEndTolerance;
}

void RecordingAudio::update(float dt) {
  if (!(dt > 0) || !std::isfinite(dt)) return;
  clock_ += dt;
  for (auto it = effects_.begin(); it != effects_.end();) {
    if (advance(it->second, dt))
      ++it;
    else
      it = effects_.erase(it);
  }
  if (!advance(music_, dt)) music_.state = SoundState::Stopped;
}

std::vector<AudioCall> RecordingAudio::callsOf(AudioOp op) const {
  std::vector<AudioCall> out;
  for (const auto& c : calls_)
    if (c.op == op) out.push_back(c);
  return out;
}

std::vector<std::string> RecordingAudio::effectsPlayed() const {
  std::vector<std::string> out;
  for (const auto& c : calls_)
    if (c.op == AudioOp::PlayEffect) out.push_back(c.file);
  return out;
}

size_t RecordingAudio::effectsPlayed(const std::string& file) const {
  return size_t(std::count_if(calls_.begin(), calls_.end(), [&](const AudioCall& c) {
    return c.op == AudioOp::PlayEffect && c.file == file;
  }));
}

SoundState RecordingAudio::effectState(unsigned id) const {
  auto it = effects_.find(id);
  return it == effects_.end() ? SoundState::Stopped : it->second.state;
}

std::vector<unsigned> RecordingAudio::activeEffects() const {
  std::vector<unsigned> out;
  for (const auto& [id, s] : effects_) out.push_back(id);
  return out;
}

std::vector<unsigned> RecordingAudio::playingEffects() const {
  std::vector<unsigned> out;
  for (const auto& [id, s] : effects_)
    if (s.state == SoundState::Playing) out.push_back(id);
  return out;
}

std::string RecordingAudio::effectFile(unsigned id) const {
  auto it = played_.find(id);
  return it == played_.end() ? std::string() : it->second;
}

}  // namespace engine
