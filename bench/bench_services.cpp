// Costs of the services that run inside a headless frame or while a screen loads: reading a
// sound's length, the audio clock's per-frame update, and a texture cache hit.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/backends/headless/recording_audio.h"
#include "engine/formats/sound_length.h"
#include "engine/services/log.h"
#include "engine/services/search_path_lookup.h"
#include "engine/services/texture_cache.h"

using namespace engine;

namespace {
// Three minutes of 128 kbit/s MPEG-1 layer III at 44.1 kHz: a long music track.
std::string longMp3() {
  std::string frame(417, '\0');
  frame[0] = char(0xFF);
  frame[1] = char(0xFB);
  frame[2] = char(0x90);
  std::string s;
  for (int i = 0; i < 180 * 44100 / 1152; ++i) s += frame;
  return s;
}
}  // namespace

static void BM_Mp3LengthOfALongTrack(benchmark::State& state) {
  const std::string bytes = longMp3();
  for (auto _ : state) benchmark::DoNotOptimize(mp3Duration(bytes));
  state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
}
BENCHMARK(BM_Mp3LengthOfALongTrack);

// A busy screen: a dozen effects alive, a new one-shot every frame, music playing.
static void BM_RecordingAudioFrame(benchmark::State& state) {
  RecordingAudio audio;
  audio.playMusic("Mainscreen.mp3", true);
  for (int i = 0; i < 12; ++i) audio.playEffect("loop.mp3", true);
  for (auto _ : state) {
    audio.playEffect("tap.mp3");
    audio.update(1.0f / 60);
    if (audio.calls().size() > 100000) audio.clearCalls();
  }
}
BENCHMARK(BM_RecordingAudioFrame);

static void BM_TextureCacheHit(benchmark::State& state) {
  SearchPathLookup files(std::filesystem::temp_directory_path().string());
  TextureCache cache(files);
  setWarningSink([](const std::string&) {});
  cache.addImage("Bath_View_Bg.png");  // missing: a placeholder, cached like any texture
  for (auto _ : state) benchmark::DoNotOptimize(cache.addImage("Bath_View_Bg.png"));
  setWarningSink(nullptr);
}
BENCHMARK(BM_TextureCacheHit);
