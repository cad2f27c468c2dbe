// SDL2_mixer audio. Channel-finished callbacks run on the audio thread, so nothing here relies
// on them: an id is live while its channel still plays it and no later effect took the channel.
#include "engine/backends/sdl/mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <sys/stat.h>

#include <algorithm>
#include <optional>
#include <string>

#include "engine/services/file_lookup.h"
#include "engine/services/log.h"

namespace engine {

namespace {
// Enough for the busiest screen's looping effects plus a few voices; more are added on demand.
constexpr int kInitialChannels = 16;
// The pack's sounds are made at this rate, so SDL_mixer decodes them without resampling: its
// resampler drops the last 512 samples of some sounds, a gap at every seam of a loop.
constexpr int kSampleRate = 44100;
// About 23 ms at 44.1 kHz: short enough for tap feedback, long enough not to underrun.
constexpr int kChunkFrames = 1024;

// The file's size and change time (nanoseconds), or size -1 when it cannot be looked at.
struct FileStamp {
  long long size = -1, changed = 0;
};
FileStamp stampOf(const std::string& path) {
  struct stat st;
  if (::stat(path.c_str(), &st) != 0) return {};
  return {static_cast<long long>(st.st_size),
          static_cast<long long>(st.st_mtim.tv_sec) * 1000000000LL + st.st_mtim.tv_nsec};
}

// Volumes outside 0..1 are clamped; a NaN counts as silence rather than undefined behaviour.
float clampVolume(float v) { return v >= 0 ? std::min(v, 1.0f) : 0.0f; }
int toMixVolume(float v) { return static_cast<int>(clampVolume(v) * MIX_MAX_VOLUME + 0.5f); }
}  // namespace

std::unique_ptr<AudioEngine> MixerAudio::open(const FileLookup* files, std::unique_ptr<AudioEngine> silent) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    warn(std::string("audio: no sound device (") + SDL_GetError() + "); the game runs silent");
    return silent;
  }
  // The mixer keeps kSampleRate even where the device runs at another rate: SDL converts the
  // finished mix as one stream, which loses nothing, instead of SDL_mixer resampling each sound.
  if (Mix_OpenAudioDevice(kSampleRate, MIX_DEFAULT_FORMAT, 2, kChunkFrames, nullptr, SDL_AUDIO_ALLOW_CHANNELS_CHANGE) != 0) {
    warn(std::string("audio: the sound device cannot be opened (") + Mix_GetError() + "); the game runs silent");
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return silent;
  }
  if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
    warn(std::string("audio: SDL_mixer has no MP3 decoder (") + Mix_GetError() + "); MP3 files stay silent");
  return std::unique_ptr<AudioEngine>(new MixerAudio(files));
}

MixerAudio::MixerAudio(const FileLookup* files) : files_(files) {
  owner_.assign(Mix_AllocateChannels(kInitialChannels), 0);
}

MixerAudio::~MixerAudio() {
  Mix_HaltChannel(-1);
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  for (auto& [name, c] : chunks_)
    if (c) Mix_FreeChunk(c);
  Mix_CloseAudio();
  Mix_Quit();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

std::string MixerAudio::resolve(const std::string& file) const {
  // Only what the lookup finds inside the asset root is opened; without a lookup the name is a path.
  return files_ ? files_->resolve(file) : file;
}

void MixerAudio::warnOnce(const std::string& file, const std::string& what) {
  // Screens restart their music every frame while it is not playing: one line per file is enough.
  if (warned_.insert(file).second) warn(what);
}

Mix_Chunk* MixerAudio::chunk(const std::string& file) {
  auto it = chunks_.find(file);
  if (it != chunks_.end()) return it->second;
  const std::string path = resolve(file);
  // Asked before the decoder sees the file: Mix_LoadWAV would hold all of a 3 GB file in memory.
  std::optional<uint64_t> size;
  if (!path.empty()) {
    if (files_) size = files_->fileSize(file);
    else if (const FileStamp s = stampOf(path); s.size >= 0) size = uint64_t(s.size);
  }
  Mix_Chunk* c = nullptr;
  if (path.empty()) {
    warnOnce(file, "sound '" + file + "': not found in the assets; it plays silent");
  } else if (size && *size > kMaxEffectBytes) {
    warnOnce(file, "sound '" + file + "': " + std::to_string(*size) + " bytes, more than the " +
                       std::to_string(kMaxEffectBytes >> 20) + " MB an effect may have; it is not loaded and plays silent");
  } else if (!(c = Mix_LoadWAV(path.c_str()))) {
    warnOnce(file, "sound '" + file + "': cannot be loaded (" + std::string(Mix_GetError()) + "); it plays silent");
  }
  chunks_[file] = c;
  return c;
}

unsigned MixerAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  const unsigned id = ++nextId_;
  Mix_Chunk* c = chunk(file);
  if (!c) return id;
  int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  if (ch < 0) {
    // Every channel is busy (paused ones count): double them rather than cut a sound short.
    owner_.resize(Mix_AllocateChannels(static_cast<int>(owner_.size()) * 2), 0);
    ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
  }
  if (ch < 0 || ch >= static_cast<int>(owner_.size())) {
    warn("sound '" + file + "': no mixer channel (" + Mix_GetError() + "); it plays silent");
    return id;
  }
  owner_[ch] = id;
  Mix_Volume(ch, toMixVolume(gain));
  // Pan -1..1 to left/right levels; centre is both full.
  const float p = pan >= -1 ? std::min(pan, 1.0f) : (pan < -1 ? -1.0f : 0.0f);
  Mix_SetPanning(ch, static_cast<Uint8>(255 * std::min(1.0f, 1.0f - p)), static_cast<Uint8>(255 * std::min(1.0f, 1.0f + p)));
  return id;
}

int MixerAudio::channelOf(unsigned id) const {
  if (id == 0) return -1;
  for (size_t ch = 0; ch < owner_.size(); ++ch)
    if (owner_[ch] == id) return Mix_Playing(static_cast<int>(ch)) ? static_cast<int>(ch) : -1;
  return -1;
}

void MixerAudio::stopEffect(unsigned id) {
  const int ch = channelOf(id);
  if (ch < 0) return;
  Mix_HaltChannel(ch);
  owner_[ch] = 0;
}

void MixerAudio::pauseEffect(unsigned id) {
  if (int ch = channelOf(id); ch >= 0) Mix_Pause(ch);
}

void MixerAudio::resumeEffect(unsigned id) {
  if (int ch = channelOf(id); ch >= 0) Mix_Resume(ch);
}

void MixerAudio::pauseAllEffects() { Mix_Pause(-1); }
void MixerAudio::resumeAllEffects() { Mix_Resume(-1); }

void MixerAudio::stopAllEffects() {
  Mix_HaltChannel(-1);
  std::fill(owner_.begin(), owner_.end(), 0);
}

void MixerAudio::preloadEffect(const std::string& file) {
  // A pattern such as "/assets/*.mp3" names no one sound; effects load when first played.
  if (file.find_first_of("*?") != std::string::npos) return;
  chunk(file);
}

void MixerAudio::playMusic(const std::string& file, bool loop) {
  Mix_HaltMusic();
  if (music_) Mix_FreeMusic(music_);
  music_ = nullptr;
  const std::string path = resolve(file);
  // Screens that restart the music every frame while none plays would otherwise decode a
  // damaged file sixty times a second: it is tried again only once it has changed on disk.
  const FileStamp stamp = path.empty() ? FileStamp{} : stampOf(path);
  if (auto it = failedMusic_.find(path); !path.empty() && it != failedMusic_.end()) {
    if (it->second.size == stamp.size && it->second.changed == stamp.changed) return;
    failedMusic_.erase(it);
    warned_.erase(file);  // a file changed and broken again is worth a new line
  }
  if (!path.empty()) {
    ++musicLoads_;
    music_ = Mix_LoadMUS(path.c_str());
    if (!music_) failedMusic_[path] = FailedFile{stamp.size, stamp.changed};
  }
  if (!music_) {
    warnOnce(file, "music '" + file + "': " + (path.empty() ? std::string("not found in the assets") : "cannot be loaded (" + std::string(Mix_GetError()) + ")") +
                       "; no music plays");
    return;
  }
  Mix_VolumeMusic(toMixVolume(musicVolume_));
  if (Mix_PlayMusic(music_, loop ? -1 : 0) != 0)
    warnOnce(file, "music '" + file + "': cannot be played (" + Mix_GetError() + ")");
}

void MixerAudio::stopMusic() { Mix_HaltMusic(); }
void MixerAudio::pauseMusic() { Mix_PauseMusic(); }
void MixerAudio::resumeMusic() { Mix_ResumeMusic(); }

void MixerAudio::setMusicVolume(float v) {
  musicVolume_ = clampVolume(v);
  Mix_VolumeMusic(toMixVolume(musicVolume_));
}

bool MixerAudio::isMusicPlaying() const { return Mix_PlayingMusic() && !Mix_PausedMusic(); }

}  // namespace engine
