// The headless audio's state model (ids, pause/resume/stop, sounds that end by themselves) and
// the MP3/WAV length reader it takes those lengths from.
#include <gtest/gtest.h>
#include <zip.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"
#include "engine/backends/headless/recording_audio.h"
#include "engine/formats/sound_length.h"
#include "engine/services/log.h"
#include "engine/services/search_path_lookup.h"
#include "engine/services/zip_lookup.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct TempDir : testing_support::TempDir {
  TempDir() : testing_support::TempDir("plumora-audio") {}
};

struct WarningCapture {
  std::vector<std::string> messages;
  WarningCapture() { setWarningSink([this](const std::string& m) { messages.push_back(m); }); }
  ~WarningCapture() { setWarningSink(nullptr); }
};

void put32le(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s += char(v >> (8 * i));
}
void put16le(std::string& s, uint16_t v) {
  s += char(v);
  s += char(v >> 8);
}
void put32be(std::string& s, uint32_t v) {
  for (int i = 3; i >= 0; --i) s += char(v >> (8 * i));
}

// A PCM WAV file of `frames` silent sample frames; `declaredData` overrides the data size.
std::string wav(uint32_t rate, uint16_t channels, uint16_t bits, uint32_t frames,
                std::string extraChunk = "", int64_t declaredData = -1) {
  uint32_t data = frames * channels * bits / 8;
  std::string s = "RIFF";
  put32le(s, uint32_t(36 + extraChunk.size() + data));
  s += "WAVEfmt ";
  put32le(s, 16);
  put16le(s, 1);
  put16le(s, channels);
  put32le(s, rate);
  put32le(s, rate * channels * bits / 8);
  put16le(s, uint16_t(channels * bits / 8));
  put16le(s, bits);
  s += extraChunk;
  s += "data";
  put32le(s, declaredData < 0 ? data : uint32_t(declaredData));
  s.append(data, '\0');
  return s;
}

// Hand-made MPEG audio frames: the header bytes and the frame length worked out by hand from
// the published bit-rate and sample-rate tables.
struct FrameKind {
  unsigned char b1, b2, b3;
  size_t bytes;
  double samples, rate;
};
// MPEG-1 layer III, 128 kbit/s, 44.1 kHz, stereo: 144 * 128000 / 44100 = 417 bytes.
constexpr FrameKind kMpeg1{0xFB, 0x90, 0x00, 417, 1152, 44100};
// MPEG-2 layer III, 64 kbit/s, 22.05 kHz, mono: 72 * 64000 / 22050 = 208 bytes.
constexpr FrameKind kMpeg2{0xF3, 0x80, 0xC0, 208, 576, 22050};

std::string frame(const FrameKind& k, const std::string& payloadAt36 = "") {
  std::string f(k.bytes, '\0');
  f[0] = char(0xFF);
  f[1] = char(k.b1);
  f[2] = char(k.b2);
  f[3] = char(k.b3);
  f.replace(36, payloadAt36.size(), payloadAt36);
  return f;
}
std::string frames(const FrameKind& k, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += frame(k);
  return s;
}
std::string id3v2(size_t bodySize) {
  std::string s = "ID3";
  s += char(4);
  s += char(0);
  s += char(0);
  for (int shift : {21, 14, 7, 0}) s += char((bodySize >> shift) & 0x7F);
  s.append(bodySize, 'x');
  return s;
}
std::string xing(const char* tag, uint32_t flags, uint32_t count) {
  std::string s = tag;
  put32be(s, flags);
  put32be(s, count);
  return s;
}
std::string vbri(uint32_t count) {
  std::string s = "VBRI";
  s.append(10, '\0');  // version, delay, quality, byte count
  put32be(s, count);
  return s;
}

}  // namespace

// --- length reader ---------------------------------------------------------------------------

TEST(SoundLength, ReadsMpegStreamsTheWayTheirHeadersDescribeThem) {
  const double f1 = 1152.0 / 44100, f2 = 576.0 / 22050;
  struct Case {
    const char* what;
    std::string bytes;
    double seconds;
  } cases[] = {
      {"plain MPEG-1 frames", frames(kMpeg1, 100), 100 * f1},
      {"MPEG-2 half-size frames", frames(kMpeg2, 50), 50 * f2},
      {"an ID3v2 tag in front", id3v2(1000) + frames(kMpeg1, 100), 100 * f1},
      {"two ID3v2 tags in front", id3v2(10) + id3v2(300) + frames(kMpeg1, 20), 20 * f1},
      {"an ID3v1 tag at the end", frames(kMpeg1, 40) + "TAG" + std::string(125, 'y'), 40 * f1},
      {"junk with a stray sync before the first frame",
       std::string("junk\xFF\xFB\x90\x00junk", 12) + frames(kMpeg1, 30), 30 * f1},
      {"damage between frames", frames(kMpeg1, 10) + "garbage" + frames(kMpeg1, 10), 20 * f1},
      {"a Xing frame count, trusted over the frames present (as far as the size allows)",
       frame(kMpeg1, xing("Xing", 1, 40)) + frames(kMpeg1, 10), 40 * f1},
      {"an Info frame without a count, which carries no audio",
       frame(kMpeg1, xing("Info", 0, 0)) + frames(kMpeg1, 10), 10 * f1},
      {"a VBRI frame count", frame(kMpeg1, vbri(20)) + frames(kMpeg1, 5), 20 * f1},
      {"a last frame cut in half", frames(kMpeg1, 10) + frame(kMpeg1).substr(0, 417 / 2 + 1),
       10.5 * f1},
  };
  for (const auto& c : cases) {
    auto d = mp3Duration(c.bytes);
    ASSERT_TRUE(d.has_value()) << c.what;
    EXPECT_NEAR(*d, c.seconds, 1e-3) << c.what;
  }
}

TEST(SoundLength, ALengthIsNeverMoreThanTheFileCanHold) {
  const double f1 = 1152.0 / 44100;
  // MPEG-1 layer III at its lowest rate, 32 kbit/s: 144 * 32000 / 44100 = 104 bytes a frame.
  const double perByte = f1 / 104;
  // A mono MPEG-2 frame header with its Xing tag 13 bytes in: 25 bytes that claim 300 days.
  std::string tiny = frame(kMpeg2, "").substr(0, 13) + xing("Xing", 1, uint32_t(300.0 * 86400 * 22050 / 576));
  const std::string whole = frames(kMpeg1, 1000);
  struct Case {
    const char* what;
    std::string bytes;
    uint64_t fileSize;
    double most;  // the length may not be more than this
    double least;
  } cases[] = {
      {"25 bytes whose Xing frame claims 300 days", tiny, 0, 0.03, 0},
      {"a Xing count far beyond the frames present", frame(kMpeg1, xing("Xing", 1, 100000)) + frames(kMpeg1, 10), 0,
       11 * 417 * perByte, 10 * f1},
      {"only the head of a long CBR file", whole.substr(0, 64 * 1024), whole.size(), 1000 * f1 + 1e-3,
       1000 * f1 - 1e-3},
      {"the head of a WAV file whose data runs to the end", wav(8000, 1, 8, 100, "", 0xFFFFFFFF), 44 + 80000, 10.0,
       10.0 - 1e-6},
      {"a WAV data chunk that claims 4 GB in a short file", wav(8000, 1, 8, 800, "", 0xFFFFFFF0), 0, 0.1, 0.1 - 1e-6},
  };
  ASSERT_EQ(tiny.size(), 25u);
  for (const Case& c : cases) {
    auto d = soundDuration(c.bytes, c.fileSize);
    ASSERT_TRUE(d.has_value()) << c.what;
    EXPECT_LE(*d, c.most) << c.what;
    EXPECT_GE(*d, c.least) << c.what;
  }
}

TEST(SoundLength, FindsNoLengthInWhatIsNotAnMpegStream) {
  const std::string notMpeg[] = {
      "", "hello, this is text", id3v2(50), std::string(4096, '\xFF'),
      id3v2(5000).substr(0, 200) + frames(kMpeg1, 3)  // a tag that claims more than the file
  };
  for (const auto& bytes : notMpeg) EXPECT_FALSE(mp3Duration(bytes).has_value()) << bytes.size();
  EXPECT_FALSE(soundDuration(std::string("OggS") + frames(kMpeg1, 5)).has_value());
}

TEST(SoundLength, ReadsWavFromItsFormatAndDataChunks) {
  std::string list = "LIST";
  put32le(list, 3);
  list += "abc";
  list += '\0';  // odd-sized chunks are padded to an even length
  struct Case {
    const char* what;
    std::string bytes;
    std::optional<double> seconds;
  } cases[] = {
      {"mono 16-bit", wav(22050, 1, 16, 11025), 0.5},
      {"stereo 16-bit", wav(44100, 2, 16, 44100), 1.0},
      {"8-bit with a padded chunk before the data", wav(8000, 1, 8, 2000, list), 0.25},
      {"a data chunk that claims more than is there", wav(8000, 1, 8, 800, "", 0xFFFFFFFF), 0.1},
      {"no data chunk", wav(8000, 1, 8, 0).substr(0, 36), std::nullopt},
      {"not RIFF", "RIFX" + wav(8000, 1, 8, 10).substr(4), std::nullopt},
  };
  for (const auto& c : cases) {
    auto d = soundDuration(c.bytes);
    ASSERT_EQ(d.has_value(), c.seconds.has_value()) << c.what;
    if (d) {
      EXPECT_NEAR(*d, *c.seconds, 1e-6) << c.what;
    }
  }
}

TEST(SoundLength, ReadsMp3FilesMadeByAnEncoder) {
  if (std::system("command -v lame >/dev/null 2>&1") != 0) GTEST_SKIP() << "lame not installed";
  TempDir dir;
  // A tone rather than silence, so the encoder has real frames to write.
  std::string pcm = wav(22050, 1, 16, 22050 * 3 / 4);
  for (size_t i = 44; i + 1 < pcm.size(); i += 2) {
    int16_t v = int16_t(8000 * std::sin(double(i) * 0.05));
    pcm[i] = char(v & 0xFF);
    pcm[i + 1] = char(v >> 8);
  }
  dir.write("tone.wav", pcm);
  // Constant bit rate writes an Info frame; -V writes a Xing frame with a frame count.
  for (const char* mode : {"-b 64", "-V 4"}) {
    std::string cmd = "lame --quiet " + std::string(mode) + " '" + dir.str() + "/tone.wav' '" +
                      dir.str() + "/tone.mp3'";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    std::ifstream in(dir.path / "tone.mp3", std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(in)), {});
    auto d = mp3Duration(bytes);
    ASSERT_TRUE(d.has_value()) << mode;
    // The encoder adds its own delay and padding: well under a tenth of a second.
    EXPECT_NEAR(*d, 0.75, 0.1) << mode;
  }
}

// --- the state model -------------------------------------------------------------------------

namespace {
struct AudioFixture : ::testing::Test {
  TempDir dir;
  SearchPathLookup files{dir.str()};
  RecordingAudio audio{&files};
  void SetUp() override {
    dir.write("half.wav", wav(8000, 1, 8, 4000));  // 0.5 s
    dir.write("voice.mp3", frames(kMpeg1, 100));   // 2.612 s
  }
  void frames60(int n) {
    for (int i = 0; i < n; ++i) audio.update(1.0f / 60);
  }
};
}  // namespace

TEST_F(AudioFixture, OneShotEffectsEndByThemselvesAfterTheLengthInTheirFile) {
  unsigned wavId = audio.playEffect("half.wav");
  unsigned mp3Id = audio.playEffect("voice.mp3");
  EXPECT_EQ(wavId, 1u);
  EXPECT_EQ(mp3Id, 2u);
  frames60(29);
  EXPECT_TRUE(audio.isEffectPlaying(wavId));
  frames60(1);  // 30 frames of 1/60 s: exactly the half second
  EXPECT_EQ(audio.effectState(wavId), SoundState::Stopped);
  EXPECT_TRUE(audio.isEffectPlaying(mp3Id));
  frames60(126);  // 2.6 s
  EXPECT_TRUE(audio.isEffectPlaying(mp3Id));
  frames60(1);
  EXPECT_FALSE(audio.isEffectPlaying(mp3Id));
  EXPECT_TRUE(audio.activeEffects().empty());
}

TEST_F(AudioFixture, AHugeSoundFileIsMeasuredFromItsHeadAlone) {
  // 3 GB on paper, sparse on disk: reading it whole would take 3 GB of memory.
  dir.write("huge.wav", wav(8000, 1, 8, 10, "", 0xFFFFFFFF));
  const std::filesystem::path huge = dir.str() + "/huge.wav";
  std::filesystem::resize_file(huge, uint64_t(3) << 30);
  const unsigned id = audio.playEffect("huge.wav");
  EXPECT_TRUE(audio.isEffectPlaying(id));
  frames60(60);
  EXPECT_TRUE(audio.isEffectPlaying(id)) << "the length comes from the file's size, not from what was read";
}

TEST(SoundLengthInAZip, ASoundLongerThanItsHeadMeasuresTheSameAsFromAFolder) {
  // The length reader sees only the first kSoundHeadBytes and reckons the rest from the file's
  // size, so an archive that cannot tell the size gives a sound the length of its head.
  struct Case {
    const char* name;
    std::string bytes;
    double seconds;
  };
  const Case cases[] = {
      {"long.wav", wav(44100, 1, 16, 441000), 10.0},              // 882 KB
      {"long.mp3", frames(kMpeg1, 800), 800 * 1152.0 / 44100},    // 334 KB, no Xing header
      {"short.wav", wav(8000, 1, 8, 4000), 0.5},                  // wholly inside the head
  };
  TempDir dir;
  const std::string archive = dir.str() + "/pack.zip";
  int err = 0;
  zip_t* z = zip_open(archive.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &err);
  ASSERT_NE(z, nullptr);
  for (const Case& c : cases) {
    dir.write(c.name, c.bytes);
    zip_source_t* src = zip_source_buffer(z, c.bytes.data(), c.bytes.size(), 0);
    ASSERT_GE(zip_file_add(z, c.name, src, ZIP_FL_OVERWRITE), 0) << c.name;
  }
  ASSERT_EQ(zip_close(z), 0);
  auto zipped = ZipLookup::open(archive, {""});
  ASSERT_NE(zipped, nullptr);
  SearchPathLookup folder(dir.str(), {""});
  RecordingAudio fromZip(zipped.get()), fromFolder(&folder);
  for (const Case& c : cases) {
    EXPECT_EQ(zipped->fileSize(c.name), std::optional<uint64_t>(c.bytes.size())) << c.name;
    EXPECT_NEAR(fromZip.soundLength(c.name), c.seconds, 0.01) << c.name;
    EXPECT_EQ(fromZip.soundLength(c.name), fromFolder.soundLength(c.name)) << c.name;
  }
  EXPECT_EQ(zipped->fileSize("missing.wav"), std::nullopt);
}

TEST_F(AudioFixture, LoopsPlayOnUntilStopAllEndsThem) {
  unsigned loop = audio.playEffect("half.wav", true);
  unsigned other = audio.playEffect("voice.mp3", true);
  frames60(600);
  EXPECT_EQ(audio.playingEffects(), (std::vector<unsigned>{loop, other}));
  audio.stopAllEffects();
  EXPECT_TRUE(audio.activeEffects().empty());
  EXPECT_EQ(audio.effectState(loop), SoundState::Stopped);
  // Stopping what has already stopped is harmless, and ids keep counting up.
  audio.stopEffect(loop);
  EXPECT_EQ(audio.playEffect("half.wav"), 3u);
}

TEST_F(AudioFixture, ResumeAllResumesOnlyWhatPauseAllPaused) {
  unsigned byAll = audio.playEffect("half.wav");
  unsigned byHand = audio.playEffect("voice.mp3", true);
  unsigned repaused = audio.playEffect("voice.mp3", true);
  audio.pauseEffect(byHand);
  audio.pauseAllEffects();
  EXPECT_TRUE(audio.playingEffects().empty());
  // Paused by hand after pause-all: its owner's wish now wins over resume-all.
  audio.pauseEffect(repaused);
  frames60(120);  // paused sounds do not run down
  audio.resumeAllEffects();
  EXPECT_EQ(audio.effectState(byAll), SoundState::Playing);
  EXPECT_EQ(audio.effectState(byHand), SoundState::Paused);
  EXPECT_EQ(audio.effectState(repaused), SoundState::Paused);
  frames60(29);
  EXPECT_TRUE(audio.isEffectPlaying(byAll));
  frames60(1);
  EXPECT_FALSE(audio.isEffectPlaying(byAll));
  audio.resumeEffect(byHand);
  EXPECT_TRUE(audio.isEffectPlaying(byHand));
}

TEST_F(AudioFixture, MusicLoopsOrEndsAndReportsWhetherItPlays) {
  audio.playMusic("half.wav", false);
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.pauseMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
  frames60(120);
  audio.resumeMusic();
  EXPECT_TRUE(audio.isMusicPlaying());
  frames60(30);
  EXPECT_FALSE(audio.isMusicPlaying());
  EXPECT_EQ(audio.musicState(), SoundState::Stopped);
  audio.resumeMusic();  // an ended tune does not come back
  EXPECT_FALSE(audio.isMusicPlaying());

  audio.playMusic("half.wav", true);
  frames60(600);
  EXPECT_TRUE(audio.isMusicPlaying());
  audio.stopMusic();
  EXPECT_FALSE(audio.isMusicPlaying());
}

TEST_F(AudioFixture, MissingSoundsWarnOnceAndLastTheDefaultLength) {
  WarningCapture w;
  unsigned a = audio.playEffect("nowhere.mp3");
  unsigned b = audio.playEffect("nowhere.mp3");
  audio.preloadEffect("nowhere.mp3");
  ASSERT_EQ(w.messages.size(), 1u);
  EXPECT_NE(w.messages[0].find("nowhere.mp3"), std::string::npos);
  EXPECT_GT(a, 0u);
  EXPECT_EQ(b, a + 1);
  frames60(59);
  EXPECT_TRUE(audio.isEffectPlaying(a));
  frames60(1);
  EXPECT_FALSE(audio.isEffectPlaying(a));

  dir.write("broken.mp3", "not audio at all");
  audio.playEffect("broken.mp3");
  EXPECT_EQ(w.messages.size(), 2u);
  EXPECT_DOUBLE_EQ(audio.soundLength("broken.mp3"), RecordingAudio::kDefaultLength);
}

TEST_F(AudioFixture, RecordsEveryCallWithItsArgumentsAndTime) {
  audio.preloadEffect("half.wav");
  frames60(60);
  unsigned id = audio.playEffect("half.wav", true, 1.0f, 0.0f, 0.5f);
  audio.stopEffect(id);
  audio.setMusicVolume(3.0f);
  const auto& log = audio.calls();
  ASSERT_EQ(log.size(), 4u);
  EXPECT_EQ(log[0].op, AudioOp::PreloadEffect);
  EXPECT_DOUBLE_EQ(log[0].time, 0.0);
  EXPECT_EQ(log[1].op, AudioOp::PlayEffect);
  EXPECT_EQ(log[1].file, "half.wav");
  EXPECT_EQ(log[1].id, id);
  EXPECT_TRUE(log[1].loop);
  EXPECT_FLOAT_EQ(log[1].gain, 0.5f);
  EXPECT_NEAR(log[1].time, 1.0, 1e-5);
  EXPECT_EQ(log[2].op, AudioOp::StopEffect);
  EXPECT_EQ(log[2].id, id);
  EXPECT_FLOAT_EQ(log[3].value, 3.0f);           // recorded as asked
  EXPECT_FLOAT_EQ(audio.getMusicVolume(), 1.0f);  // applied within range
  EXPECT_EQ(audio.effectsPlayed("half.wav"), 1u);
  EXPECT_EQ(audio.effectFile(id), "half.wav");
  audio.clearCalls();
  EXPECT_TRUE(audio.calls().empty());
}
