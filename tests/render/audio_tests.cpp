// SDL2_mixer played into SDL's disk audio driver: what the game plays must reach the device,
// and pausing or stopping must silence it.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "engine/backends/sdl/mixer_audio.h"
#include "engine/services/log.h"
#include "tests/render/render_fixture.h"

using namespace engine;

namespace {

// A 440 Hz tone as a 16-bit stereo WAV file.
void writeTone(const std::string& file, double seconds) {
  const int rate = 44100, frames = static_cast<int>(rate * seconds);
  std::vector<int16_t> samples;
  for (int i = 0; i < frames; ++i) {
    const auto v = static_cast<int16_t>(12000 * std::sin(2 * M_PI * 440 * i / rate));
    samples.push_back(v);
    samples.push_back(v);
  }
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4); u32(36 + dataBytes); out.write("WAVEfmt ", 8);
  u32(16); u16(1); u16(2); u32(rate); u32(rate * 4); u16(4); u16(16);
  out.write("data", 4); u32(dataBytes);
  out.write(reinterpret_cast<const char*>(samples.data()), dataBytes);
}

// Answers everything and plays nothing: stands in for the silent engine the game falls back to.
class Silent final : public AudioEngine {
 public:
  unsigned playEffect(const std::string&, bool, float, float, float) override { return ++id; }
  void stopEffect(unsigned) override {}
  void pauseEffect(unsigned) override {}
  void resumeEffect(unsigned) override {}
  void pauseAllEffects() override {}
  void resumeAllEffects() override {}
  void stopAllEffects() override {}
  void preloadEffect(const std::string&) override {}
  void playMusic(const std::string&, bool) override {}
  void stopMusic() override {}
  void pauseMusic() override {}
  void resumeMusic() override {}
  void setMusicVolume(float) override {}
  float getMusicVolume() const override { return 0; }
  bool isMusicPlaying() const override { return false; }
  unsigned id = 0;
};

class DiskAudioTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", tmp.path("out.raw").c_str(), 1);
    writeTone(tmp.path("tone.wav"), 2.0);
    auto silent = std::make_unique<Silent>();
    fallback = silent.get();
    engine = MixerAudio::open(nullptr, std::move(silent));
    mixer = dynamic_cast<MixerAudio*>(engine.get());
    ASSERT_NE(mixer, nullptr) << "the disk driver should open like a sound card";
  }
  void TearDown() override {
    engine.reset();
    setenv("SDL_AUDIODRIVER", "dummy", 1);
  }
  // Lets the device write `ms` of sound and returns the bytes written so far.
  size_t after(int ms) {
    std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    return std::filesystem::file_size(tmp.path("out.raw"));
  }
  // The loudest 16-bit sample written between two byte offsets.
  int peak(size_t from, size_t to) {
    std::ifstream in(tmp.path("out.raw"), std::ios::binary);
    from &= ~size_t(1);
    in.seekg(static_cast<std::streamoff>(from));
    std::vector<int16_t> s((to - from) / 2);
    in.read(reinterpret_cast<char*>(s.data()), static_cast<std::streamsize>(s.size() * 2));
    int m = 0;
    for (int16_t v : s) m = std::max(m, std::abs(int(v)));
    return m;
  }
  // Plays for a while under `silenced`, checking the tail of that stretch is silent; the first
  // 150 ms are skipped, as the device may still hold sound mixed before the call.
  void expectSilentAfter(const char* what) {
    const size_t settled = after(150), end = after(200);
    ASSERT_GT(end, settled);
    EXPECT_EQ(peak(settled, end), 0) << what;
  }
  void expectSoundAfter(const char* what) {
    const size_t start = after(100), end = after(200);
    ASSERT_GT(end, start);
    EXPECT_GT(peak(start, end), 3000) << what;
  }

  render_test::TempDir tmp;
  std::unique_ptr<AudioEngine> engine;
  MixerAudio* mixer = nullptr;
  Silent* fallback = nullptr;
};

}  // namespace

TEST_F(DiskAudioTest, EffectIsHeardUntilPausedAndStopped) {
  expectSilentAfter("nothing plays yet");
  const unsigned id = engine->playEffect(tmp.path("tone.wav"), true, 1, 0, 1);
  EXPECT_GT(id, 0u);
  expectSoundAfter("the effect plays");
  engine->pauseEffect(id);
  expectSilentAfter("the effect is paused");
  EXPECT_GE(mixer->channelOf(id), 0) << "a paused effect keeps its channel";
  engine->resumeEffect(id);
  expectSoundAfter("the effect resumed");
  engine->pauseAllEffects();
  expectSilentAfter("all effects are paused");
  engine->resumeAllEffects();
  expectSoundAfter("all effects resumed");
  engine->stopEffect(id);
  expectSilentAfter("the effect is stopped");
  EXPECT_EQ(mixer->channelOf(id), -1);
}

TEST_F(DiskAudioTest, MusicLoopsPausesAndStops) {
  engine->playMusic(tmp.path("tone.wav"), true);
  EXPECT_TRUE(engine->isMusicPlaying());
  expectSoundAfter("the music plays");
  engine->pauseMusic();
  EXPECT_FALSE(engine->isMusicPlaying()) << "paused music does not count as playing";
  expectSilentAfter("the music is paused");
  engine->resumeMusic();
  EXPECT_TRUE(engine->isMusicPlaying());
  expectSoundAfter("the music resumed");
  engine->setMusicVolume(0);
  expectSilentAfter("the music volume is 0");
  engine->setMusicVolume(0.5f);
  EXPECT_FLOAT_EQ(engine->getMusicVolume(), 0.5f);
  expectSoundAfter("the music is audible again");
  engine->stopMusic();
  EXPECT_FALSE(engine->isMusicPlaying());
  expectSilentAfter("the music is stopped");
}

TEST_F(DiskAudioTest, MusicPlayedOnceEndsByItself) {
  writeTone(tmp.path("short.wav"), 0.2);
  engine->playMusic(tmp.path("short.wav"), false);
  EXPECT_TRUE(engine->isMusicPlaying());
  after(600);
  EXPECT_FALSE(engine->isMusicPlaying());
}

TEST_F(DiskAudioTest, ChannelsGrowWhenAllAreBusyAndIdsNeverReachAnotherEffect) {
  std::vector<unsigned> ids;
  for (int i = 0; i < 40; ++i) ids.push_back(engine->playEffect(tmp.path("tone.wav"), true, 1, 0, 0.02f));
  std::vector<int> channels;
  for (unsigned id : ids) channels.push_back(mixer->channelOf(id));
  std::sort(channels.begin(), channels.end());
  EXPECT_GE(channels.front(), 0) << "every effect got a channel";
  EXPECT_EQ(std::unique(channels.begin(), channels.end()), channels.end()) << "and no two share one";
  EXPECT_GE(mixer->channelCount(), 40);
  engine->stopAllEffects();
  for (unsigned id : ids) EXPECT_EQ(mixer->channelOf(id), -1);

  // A short effect ends; its channel goes to the next one; the old id must not stop the new sound.
  writeTone(tmp.path("blip.wav"), 0.05);
  const unsigned old = engine->playEffect(tmp.path("blip.wav"), false, 1, 0, 1);
  after(300);
  EXPECT_EQ(mixer->channelOf(old), -1) << "an effect that ended has no channel";
  const unsigned next = engine->playEffect(tmp.path("tone.wav"), true, 1, 0, 1);
  engine->stopEffect(old);
  engine->pauseEffect(old);
  EXPECT_GE(mixer->channelOf(next), 0);
  expectSoundAfter("the newer effect plays on");
}

TEST_F(DiskAudioTest, MissingFileIsASilentEffectWithOneWarning) {
  const unsigned before = warningCount();
  const unsigned a = engine->playEffect(tmp.path("missing.mp3"), false, 1, 0, 1);
  const unsigned b = engine->playEffect(tmp.path("missing.mp3"), true, 1, 0, 1);
  engine->playMusic(tmp.path("missing-music.mp3"), true);
  engine->playMusic(tmp.path("missing-music.mp3"), true);
  EXPECT_GT(a, 0u);
  EXPECT_GT(b, a);
  EXPECT_EQ(mixer->channelOf(a), -1);
  EXPECT_FALSE(engine->isMusicPlaying());
  EXPECT_EQ(warningCount() - before, 2u) << "one line per missing file";
  engine->stopEffect(a);
  engine->resumeEffect(b);
}

TEST_F(DiskAudioTest, AnEffectFileOverTheBoundIsRefusedByItsSizeWithOneWarning) {
  // The two-second tone padded out with a hole: the files are large on paper only, so the test
  // stays quick, and the decoder reads no more than the tone whatever it is given.
  struct Case {
    const char* name;
    uint64_t bytes;
    bool plays;
  } cases[] = {
      {"at-the-bound.wav", MixerAudio::kMaxEffectBytes, true},
      {"over-the-bound.wav", MixerAudio::kMaxEffectBytes + 1, false},
      {"huge.wav", uint64_t(3) << 30, false},
  };
  for (const Case& c : cases) {
    const std::string file = tmp.path(c.name);
    std::filesystem::copy_file(tmp.path("tone.wav"), file);
    std::filesystem::resize_file(file, c.bytes);
    const unsigned before = warningCount();
    const unsigned first = engine->playEffect(file, false, 1, 0, 1);
    const unsigned again = engine->playEffect(file, false, 1, 0, 1);
    EXPECT_EQ(mixer->channelOf(first) >= 0, c.plays) << c.name;
    EXPECT_EQ(mixer->channelOf(again) >= 0, c.plays) << c.name;
    EXPECT_EQ(warningCount() - before, c.plays ? 0u : 1u) << c.name;
    engine->stopAllEffects();
  }
}

TEST_F(DiskAudioTest, ADamagedMusicFileIsDecodedOnceUntilItChanges) {
  const std::string music = tmp.path("damaged.wav");
  { std::ofstream(music, std::ios::binary) << "RIFF this is not a sound at all"; }
  const unsigned before = warningCount();
  // What a screen with the music restart check does for a second of frames.
  for (int frame = 0; frame < 60; ++frame)
    if (!engine->isMusicPlaying()) engine->playMusic(music, true);
  EXPECT_EQ(mixer->musicLoadAttempts(), 1);
  EXPECT_EQ(warningCount() - before, 1u);
  // Mended on disk: the next restart finds it and plays it.
  writeTone(music, 1.0);
  std::filesystem::last_write_time(music, std::filesystem::last_write_time(music) + std::chrono::seconds(2));
  engine->playMusic(music, true);
  EXPECT_EQ(mixer->musicLoadAttempts(), 2);
  EXPECT_TRUE(engine->isMusicPlaying());
}

TEST(MixerAudioOpen, NoSoundDeviceFallsBackToTheSilentEngineWithOneWarning) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  auto silent = std::make_unique<Silent>();
  Silent* expected = silent.get();
  const unsigned before = warningCount();
  auto engine = MixerAudio::open(nullptr, std::move(silent));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(engine.get(), expected);
  EXPECT_EQ(warningCount() - before, 1u);
  EXPECT_EQ(engine->playEffect("anything.mp3"), 1u);
}

TEST_F(DiskAudioTest, Mp3EffectsAndMusicAreDecoded) {
  const std::string mp3 = tmp.path("tone.mp3");
  const std::string cmd = "lame --quiet '" + tmp.path("tone.wav") + "' '" + mp3 + "'";
  if (std::system(cmd.c_str()) != 0) GTEST_SKIP() << "lame is not installed";
  const unsigned id = engine->playEffect(mp3, true, 1, 0, 1);
  EXPECT_GE(mixer->channelOf(id), 0);
  expectSoundAfter("an MP3 effect plays");
  engine->stopAllEffects();
  engine->playMusic(mp3, true);
  EXPECT_TRUE(engine->isMusicPlaying());
  expectSoundAfter("MP3 music plays");
}
