// The pack's sounds heard against one another: every sound is decoded (by sox, as the pack's
// build tools are there) and must not clip, must not be silent, and must sit near the level of
// its class, so that no praise is drowned by a splash and no click startles the child. Music is
// made near full scale because the game plays it at volume 0.1. Real art in assets/override is
// found first by the lookup and held to the same levels.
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

#include <nlohmann/json.hpp>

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

}  // namespace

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
    const std::vector<std::string> problems = judge(measure(c.pcm, rate), ruleFor(c.cls));
    if (!*c.expect) {
      EXPECT_TRUE(problems.empty()) << problems.front();
    } else if (problems.empty()) {
      ADD_FAILURE() << "no problem found, expected one saying \"" << c.expect << "\"";
    } else {
      EXPECT_NE(problems.front().find(c.expect), std::string::npos) << problems.front();
    }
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
