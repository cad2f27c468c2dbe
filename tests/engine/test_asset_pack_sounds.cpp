// The pack's sounds heard against one another: every sound is decoded (by sox, as the pack's
// build tools are there) and must not clip, must not be silent, and must sit near the level of
// its class, so that no praise is drowned by a splash and no click startles the child. Music is
// made near full scale because the game plays it at volume 0.1. Real art in assets/override is
// found first by the lookup and held to the same levels.
//
// The looping sounds are decoded again, by SDL_mixer in the format the game's mixer opens, and
// each must come out at its manifest length, with no more silence across its seam than it has
// inside, and with no jump from its last sample to its first: what a child hears every time
// the running water or the crying comes round.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <SDL.h>
#include <SDL_mixer.h>
#include <nlohmann/json.hpp>

#include "engine/backends/headless/recording_audio.h"
#include "engine/backends/sdl/mixer_audio.h"
#include "engine/services/search_path_lookup.h"
#include "tests/support/harness.h"

namespace fs = std::filesystem;
using Json = nlohmann::json;

namespace {

using testing_support::packDir;

struct Levels {
  double peakDb = -180, activeRmsDb = -180;
  int clippedRuns = 0;  // runs of two or more samples at full scale
  size_t samples = 0;
};

double toDb(double x) { return x > 1e-9 ? 20 * std::log10(x) : -180; }

// Peak, clipping and the RMS of the 20 ms windows louder than -50 dBFS: a sound's level while it
// sounds, so that a short click and a long loop of the same loudness measure alike.
Levels measure(const std::vector<int16_t>& pcm, int rate) {
  Levels l;
  l.samples = pcm.size();
  int peak = 0, run = 0;
  for (int16_t s : pcm) {
    const int a = std::abs(int(s));
    peak = std::max(peak, a);
    run = a >= 32767 ? run + 1 : 0;
    if (run == 2) ++l.clippedRuns;
  }
  l.peakDb = toDb(peak / 32768.0);
  const size_t n = size_t(rate) / 50;
  const double floor = std::pow(10.0, -50 / 20.0);
  double energy = 0;
  size_t counted = 0;
  for (size_t i = 0; i + n <= pcm.size(); i += n) {
    double e = 0;
    for (size_t k = i; k < i + n; ++k) e += (pcm[k] / 32768.0) * (pcm[k] / 32768.0);
    if (std::sqrt(e / double(n)) > floor) {
      energy += e;
      counted += n;
    }
  }
  if (counted) l.activeRmsDb = toDb(std::sqrt(energy / double(counted)));
  return l;
}

std::string shellQuoted(const std::string& s) {
  std::string out = "'";
  for (char c : s) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return out + "'";
}

// The file as 16-bit mono samples at `rate`, or nothing when sox cannot decode it.
std::vector<int16_t> decode(const std::string& path, int rate, bool* ok) {
  const std::string cmd = "sox " + shellQuoted(path) + " -t raw -e signed-integer -b 16 -c 1 -r " +
                          std::to_string(rate) + " -L - 2>/dev/null";
  std::vector<int16_t> pcm;
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) {
    *ok = false;
    return pcm;
  }
  std::array<unsigned char, 8192> buf;
  std::vector<unsigned char> bytes;
  size_t got;
  while ((got = fread(buf.data(), 1, buf.size(), p)) > 0) bytes.insert(bytes.end(), buf.begin(), buf.begin() + got);
  *ok = pclose(p) == 0;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) pcm.push_back(int16_t(bytes[i] | (bytes[i + 1] << 8)));
  return pcm;
}

// Which level a sound belongs to, from its manifest entry.
std::string levelClass(const Json& props) {
  const std::string kind = props.value("kind", "");
  if (kind == "voice") return props.value("voice", "child") == "child" ? "voice" : "baby";
  return kind == "music" ? "music" : "effect";
}

struct ClassRule {
  const char* name;
  double rmsLow, rmsHigh;    // active RMS, dBFS
  double peakLow, peakHigh;  // dBFS
};

// Voices sit loudest, the baby's sounds just under them, effects under those; music is near full
// scale. The windows leave room for real art mastered a little differently.
const ClassRule kRules[] = {
    {"voice", -22, -12, -30, -0.1},
    {"baby", -24, -14, -30, -0.1},
    {"effect", -27, -15, -36, -0.1},
    {"music", -26, -8, -3, -0.1},
};

const ClassRule& ruleFor(const std::string& cls) {
  for (const ClassRule& r : kRules)
    if (cls == r.name) return r;
  return kRules[2];
}

// The problems of one decoded sound against its class, as sentences naming what was expected.
std::vector<std::string> judge(const Levels& l, const ClassRule& r) {
  std::vector<std::string> out;
  auto num = [](double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return std::string(b);
  };
  if (l.samples == 0) return {"decodes to no samples"};
  if (l.clippedRuns > 0 || l.peakDb > r.peakHigh)
    out.push_back("clips (peak " + num(l.peakDb) + " dBFS, " + std::to_string(l.clippedRuns) + " runs at full scale)");
  if (l.activeRmsDb <= -180) return {"is silent"};
  if (l.activeRmsDb < r.rmsLow || l.activeRmsDb > r.rmsHigh)
    out.push_back("sounds at " + num(l.activeRmsDb) + " dBFS RMS, " + r.name + " sounds sit between " +
                  num(r.rmsLow) + " and " + num(r.rmsHigh));
  if (l.peakDb < r.peakLow)
    out.push_back("peaks at " + num(l.peakDb) + " dBFS, " + r.name + " sounds peak above " + num(r.peakLow));
  return out;
}

// What a loop sounds like where its end meets its start, from one channel of its samples.
struct Seam {
  double seconds = 0;
  double silenceMs = 0;       // the run under -60 dBFS across the seam (its tail plus its head)
  double innerSilenceMs = 0;  // the longest such run inside the loop: its own pauses
  int step = 0;               // |first sample - last sample|
  int usualStep = 0;          // 99.9th percentile of the steps between neighbouring samples
};

Seam measureSeam(const std::vector<int16_t>& pcm, int rate) {
  Seam s;
  const size_t n = pcm.size();
  s.seconds = double(n) / rate;
  if (n < 2) return s;
  constexpr int kQuiet = 33;  // -60 dBFS
  size_t head = 0, tail = 0;
  while (head < n && std::abs(int(pcm[head])) < kQuiet) ++head;
  while (tail < n - head && std::abs(int(pcm[n - 1 - tail])) < kQuiet) ++tail;
  size_t run = 0, longest = 0;
  for (size_t i = head; i < n - tail; ++i) longest = std::max(longest, run = std::abs(int(pcm[i])) < kQuiet ? run + 1 : 0);
  s.silenceMs = 1000.0 * double(head + tail) / rate;
  s.innerSilenceMs = 1000.0 * double(longest) / rate;
  s.step = std::abs(int(pcm.front()) - int(pcm.back()));
  std::vector<int> steps(n - 1);
  for (size_t i = 1; i < n; ++i) steps[i - 1] = std::abs(int(pcm[i]) - int(pcm[i - 1]));
  const size_t k = steps.size() * 999 / 1000;
  std::nth_element(steps.begin(), steps.begin() + long(k), steps.end());
  s.usualStep = steps[k];
  return s;
}

// The problems of a decoded loop that should last `seconds`. A decoder that keeps the encoder's
// delay and padding makes it tens of milliseconds long and silent at its head; one that cuts
// its end leaves a jump. The silence allowed across the seam is the loop's own longest pause
// (a snip every quarter second pauses between snips) plus 10 ms for the MP3's smearing of an
// onset, which fills a pause inside a little but never the head of the file. A jump counts
// when it is larger than all but the rarest steps the loop takes anyway (and than 1 % of full
// scale, for a quiet loop).
std::vector<std::string> judgeSeam(const Seam& s, double seconds) {
  std::vector<std::string> out;
  auto num = [](double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.1f", v);
    return std::string(b);
  };
  if (std::abs(s.seconds - seconds) > 0.005)
    out.push_back("decodes to " + num(1000 * s.seconds) + " ms, its entry says " + num(1000 * seconds));
  if (s.silenceMs > s.innerSilenceMs + 10)
    out.push_back("is silent for " + num(s.silenceMs) + " ms across its seam, its longest pause inside is " +
                  num(s.innerSilenceMs) + " ms");
  if (s.step > std::max(s.usualStep, 328))
    out.push_back("jumps by " + std::to_string(s.step) + " from its last sample to its first, its usual steps are under " +
                  std::to_string(s.usualStep));
  return out;
}

// A judge's table case: an empty expectation wants no problem, any other a first problem
// that says it.
void expectJudged(const std::vector<std::string>& problems, const char* expect) {
  if (!*expect) {
    EXPECT_TRUE(problems.empty()) << problems.front();
  } else if (problems.empty()) {
    ADD_FAILURE() << "no problem found, expected one saying \"" << expect << "\"";
  } else {
    EXPECT_NE(problems.front().find(expect), std::string::npos) << problems.front();
  }
}

}  // namespace

TEST(AssetPackSoundLoops, JudgeFindsLengthsSilencesAndJumpsAtTheSeam) {
  const int rate = 44100;
  // 441 Hz fits 882 whole cycles in 2 s: a seamless loop.
  auto sine = [&](double seconds, double hz = 441) {
    std::vector<int16_t> v(size_t(std::lround(seconds * rate)));
    for (size_t i = 0; i < v.size(); ++i) v[i] = int16_t(std::lround(12000 * std::sin(2 * M_PI * hz * double(i) / rate)));
    return v;
  };
  // A 40 ms click every `period` seconds with a pause after each, like the scissors; the loop's
  // last pause is longer than the others when the clicks do not fill it evenly.
  auto clicks = [&](double seconds, double period) {
    std::vector<int16_t> v(size_t(std::lround(seconds * rate)), 0);
    for (size_t at = 0; at + size_t(0.04 * rate) < v.size(); at += size_t(period * rate))
      for (size_t i = 0; i < size_t(0.04 * rate); ++i) v[at + i] = int16_t(8000 * std::sin(2 * M_PI * 3000 * double(i) / rate));
    return v;
  };
  std::vector<int16_t> delayed(size_t(0.015 * rate), 0);  // an encoder's delay left in
  for (int16_t x : sine(2.0)) delayed.push_back(x);
  delayed.resize(size_t(2.0 * rate));
  std::vector<int16_t> padded = sine(2.0);  // delay and padding both left in: 64 ms too long
  padded.insert(padded.begin(), size_t(0.05 * rate), 0);
  padded.resize(padded.size() + size_t(0.014 * rate), 0);
  std::vector<int16_t> cut = sine(2.0);  // the last 512 samples lost
  cut.resize(cut.size() - 512);
  struct Case {
    const char* what;
    std::vector<int16_t> pcm;
    double seconds;
    const char* expect;  // a word of the first problem, or "" for none
  };
  const std::vector<Case> cases = {
      {"a sine of whole cycles", sine(2.0), 2.0, ""},
      {"clicks with even pauses, the seam's among them", clicks(1.0, 0.25), 1.0, ""},
      {"an encoder's delay at the head", delayed, 2.0, "silent for"},
      {"delay and padding both kept", padded, 2.0, "decodes to"},
      {"the end cut off, checked at the length it has", cut, double(cut.size()) / rate, "jumps by"},
      {"clicks with the pause at the seam 40 ms longer", clicks(1.0, 0.24), 1.0, "silent for"},
      {"no samples", {}, 1.0, "decodes to"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectJudged(judgeSeam(measureSeam(c.pcm, rate), c.seconds), c.expect);
  }
}

TEST(AssetPackSoundLoops, EveryLoopComesRoundWithoutAGapThroughTheGamesMixer) {
  const fs::path index = fs::path(packDir()) / "index.json";
  ASSERT_TRUE(fs::exists(index)) << index << " is missing: build the asset_pack target first";
  std::ifstream in(index);
  const Json j = Json::parse(in);
  engine::SearchPathLookup files(packDir(), {"override/", ""});

  // The game's own mixer, opened as the game opens it, on SDL's device that plays nothing.
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  std::unique_ptr<engine::AudioEngine> audio = engine::MixerAudio::open(nullptr, std::make_unique<engine::RecordingAudio>());
  ASSERT_NE(dynamic_cast<engine::MixerAudio*>(audio.get()), nullptr) << "SDL_mixer did not open on the dummy driver";
  int rate = 0, channels = 0;
  Uint16 format = 0;
  ASSERT_NE(Mix_QuerySpec(&rate, &format, &channels), 0);
  ASSERT_EQ(format, AUDIO_S16SYS) << "the check reads 16-bit samples";

  std::map<std::string, Json> loops;
  for (const Json& e : j["entries"])
    if (e["type"] == "sound" && e["props"].value("loop", false)) loops[e["name"]] = e["props"];
  std::vector<std::string> problems;
  int checked = 0;
  for (const Json& f : j["files"]) {
    const auto entry = loops.find(f["entry"].get<std::string>());
    if (entry == loops.end()) continue;
    const std::string name = f["name"];
    Mix_Chunk* chunk = Mix_LoadWAV(files.fullPathForFilename(name).c_str());
    if (!chunk) {
      problems.push_back(name + ": SDL_mixer cannot load it (" + Mix_GetError() + ")");
      continue;
    }
    // The first channel is enough: the mixer spreads a mono file over both.
    const auto* samples = reinterpret_cast<const int16_t*>(chunk->abuf);
    std::vector<int16_t> pcm(chunk->alen / (2 * size_t(channels)));
    for (size_t i = 0; i < pcm.size(); ++i) pcm[i] = samples[i * size_t(channels)];
    Mix_FreeChunk(chunk);
    for (const std::string& p : judgeSeam(measureSeam(pcm, rate), entry->second["length"].get<double>()))
      problems.push_back(name + ": " + p);
    ++checked;
  }
  EXPECT_FALSE(loops.empty()) << "the manifest names no looping sound";
  EXPECT_EQ(checked, int(loops.size())) << "a looping entry has no file in the pack";
  for (const std::string& p : problems) ADD_FAILURE() << p;
}

TEST(AssetPackSoundLevels, JudgeFindsClippingSilenceAndLevelsOutOfClass) {
  const int rate = 22050;
  auto sine = [&](double amplitude, double seconds, double hz = 440) {
    std::vector<int16_t> v(size_t(seconds * rate));
    for (size_t i = 0; i < v.size(); ++i)
      v[i] = int16_t(std::lround(std::clamp(amplitude * std::sin(2 * M_PI * hz * double(i) / rate), -1.0, 1.0) * 32767));
    return v;
  };
  struct Case {
    const char* what;
    std::vector<int16_t> pcm;
    const char* cls;
    const char* expect;  // a word of the first problem, or "" for none
  };
  std::vector<int16_t> clickThenQuiet = sine(0.2, 0.03);
  clickThenQuiet.resize(size_t(rate), 0);  // a short sound in a long file is judged while it sounds
  std::vector<int16_t> music = sine(0.85, 0.05);  // a loud accent over a quieter tune
  for (int16_t v : sine(0.15, 1)) music.push_back(v);
  const std::vector<Case> cases = {
      {"a voice at its level", sine(0.2, 1), "voice", ""},
      {"a short click padded with silence", clickThenQuiet, "effect", ""},
      {"a sine driven into full scale", sine(1.5, 1), "voice", "clips"},
      {"digital silence", std::vector<int16_t>(size_t(rate), 0), "effect", "silent"},
      {"a whisper far under the voices", sine(0.01, 1), "voice", "sounds at"},
      {"an effect as loud as music", sine(0.9, 1), "effect", "sounds at"},
      {"music left far from full scale", sine(0.1, 1), "music", "peaks at"},
      {"music at full scale", music, "music", ""},
      {"no samples at all", {}, "voice", "no samples"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    expectJudged(judge(measure(c.pcm, rate), ruleFor(c.cls)), c.expect);
  }
}

TEST(AssetPackSoundLevels, EverySoundSitsAtItsClassLevelWithoutClippingOrSilence) {
  const fs::path index = fs::path(packDir()) / "index.json";
  ASSERT_TRUE(fs::exists(index)) << index << " is missing: build the asset_pack target first";
  std::ifstream in(index);
  const Json j = Json::parse(in);
  engine::SearchPathLookup files(packDir(), {"override/", ""});

  std::map<std::string, Json> entries;
  for (const Json& e : j["entries"])
    if (e["type"] == "sound") entries[e["name"]] = e["props"];
  std::vector<std::string> problems;
  std::map<std::string, std::pair<double, int>> byClass;  // mean active RMS per class, for the log
  for (const Json& f : j["files"]) {
    const std::string name = f["name"];
    const auto entry = entries.find(f["entry"].get<std::string>());
    if (entry == entries.end() || name.size() < 4 || name.substr(name.size() - 4) != ".mp3") continue;
    const std::string cls = levelClass(entry->second);
    bool ok = false;
    const std::vector<int16_t> pcm = decode(files.fullPathForFilename(name), 22050, &ok);
    if (!ok) {
      problems.push_back(name + ": sox cannot decode it");
      continue;
    }
    const Levels l = measure(pcm, 22050);
    for (const std::string& p : judge(l, ruleFor(cls))) problems.push_back(name + " (" + cls + "): " + p);
    byClass[cls].first += l.activeRmsDb;
    byClass[cls].second += 1;
  }
  EXPECT_FALSE(byClass.empty()) << "the pack has no sounds";
  for (const std::string& p : problems) ADD_FAILURE() << p;
  std::cout << "[ asset pack ] mean active RMS:";
  for (const auto& [cls, sum] : byClass) std::cout << " " << cls << " " << sum.first / sum.second << " dBFS (" << sum.second << ")";
  std::cout << "\n";
  // Voices above the baby's sounds above effects, on average: the order the mix relies on.
  if (byClass.count("voice") && byClass.count("baby") && byClass.count("effect")) {
    const auto mean = [&](const char* c) { return byClass[c].first / byClass[c].second; };
    EXPECT_GT(mean("voice"), mean("effect"));
    EXPECT_GT(mean("voice"), mean("baby") - 1);
  }
}
