// The sound switches and the mixer's pause while the window is away.
#include "platform/desktop/sound_switch.h"

#include <SDL_mixer.h>

namespace desktop {

SoundSwitch::SoundSwitch(engine::AudioEngine& inner, bool music, bool effects)
    : inner_(inner), music_(music), effects_(effects), gameVolume_(inner.getMusicVolume()) {
  if (!music_) inner_.setMusicVolume(0);
}

void SoundSwitch::setMusic(bool on) {
  music_ = on;
  inner_.setMusicVolume(on ? gameVolume_ : 0);
}

void SoundSwitch::setEffects(bool on) {
  // Loops started while effects were off stay silent; silencing what plays now is the point.
  if (effects_ && !on) inner_.stopAllEffects();
  effects_ = on;
}

unsigned SoundSwitch::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  return inner_.playEffect(file, loop, pitch, pan, effects_ ? gain : 0.0f);
}

void SoundSwitch::playMusic(const std::string& file, bool loop) {
  inner_.playMusic(file, loop);
  // A new track starts at the engine's volume; keep it silent while music is off.
  if (!music_) inner_.setMusicVolume(0);
}

void SoundSwitch::setMusicVolume(float v) {
  gameVolume_ = v;
  inner_.setMusicVolume(music_ ? v : 0);
}

void MixerAway::pause() {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels)) return;
  channels_.clear();
  const int n = Mix_AllocateChannels(-1);
  for (int ch = 0; ch < n; ++ch)
    if (Mix_Playing(ch) && !Mix_Paused(ch)) {
      Mix_Pause(ch);
      channels_.push_back(ch);
    }
  music_ = Mix_PlayingMusic() && !Mix_PausedMusic();
  if (music_) Mix_PauseMusic();
}

void MixerAway::resume() {
  int frequency = 0, channels = 0;
  Uint16 format = 0;
  if (!Mix_QuerySpec(&frequency, &format, &channels)) return;
  for (int ch : channels_) Mix_Resume(ch);
  channels_.clear();
  if (music_) Mix_ResumeMusic();
  music_ = false;
}

}  // namespace desktop
