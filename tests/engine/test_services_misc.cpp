// Random draws (seeded, scripted and the system's), the recording Java side, and the headless
// bundle that hands all services to the director.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "engine/backends/headless/headless_services.h"
#include "engine/services/log.h"
#include "engine/services/recording_java_caller.h"
#include "engine/services/system_random.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

struct WarningCapture {
  std::vector<std::string> messages;
  WarningCapture() { setWarningSink([this](const std::string& m) { messages.push_back(m); }); }
  ~WarningCapture() { setWarningSink(nullptr); }
};

std::vector<uint32_t> draws(Random& r, int n) {
  std::vector<uint32_t> out;
  for (int i = 0; i < n; ++i) out.push_back(r.next32());
  return out;
}

}  // namespace

// --- random -----------------------------------------------------------------------------------

TEST(SeededRandom, SameSeedSameSequence) {
  SeededRandom a(42), b(42), c(43), zero(0);
  auto first = draws(a, 100);
  EXPECT_EQ(first, draws(b, 100));
  EXPECT_NE(first, draws(c, 100));
  EXPECT_EQ(std::set<uint32_t>(first.begin(), first.end()).size(), 100u);
  // A zero seed still gives a working generator.
  auto fromZero = draws(zero, 10);
  EXPECT_GT(std::set<uint32_t>(fromZero.begin(), fromZero.end()).size(), 1u);
  a.reseed(42);
  EXPECT_EQ(draws(a, 100), first);
}

TEST(SeededRandom, DrawsStayInTheirRangesAndCoverThem) {
  SeededRandom r(7);
  std::set<int> dice;
  float lowest = 1e9f, highest = -1e9f;
  for (int i = 0; i < 5000; ++i) {
    int d = r.uniformInt(1, 5);
    ASSERT_GE(d, 1);
    ASSERT_LE(d, 5);
    dice.insert(d);
    float x = r.uniform(20, 730);
    ASSERT_GE(x, 20.0f);
    ASSERT_LT(x, 730.0f);
    lowest = std::min(lowest, x);
    highest = std::max(highest, x);
  }
  EXPECT_EQ(dice.size(), 5u);
  EXPECT_LT(lowest, 30.0f);
  EXPECT_GT(highest, 720.0f);
  EXPECT_EQ(r.uniformInt(3, 3), 3);
  EXPECT_EQ(r.uniformInt(5, 1), 5);
  EXPECT_EQ(r.uniform(2, 2), 2.0f);
}

TEST(RandomRange, TheTopDrawNeverRoundsUpToTheUpperBound) {
  // With 24 random bits at their largest, lo + (hi - lo) * u rounds to hi in float for these.
  const std::pair<float, float> ranges[] = {{20, 730}, {0, 1}, {-1, 1e7f}, {1e6f, 1e6f + 1}};
  for (auto [lo, hi] : ranges) {
    float top = uniformFromBits(0xFFFFFFFFu, lo, hi);
    EXPECT_LT(top, hi) << lo << ".." << hi;
    EXPECT_GE(top, lo) << lo << ".." << hi;
    EXPECT_EQ(uniformFromBits(0, lo, hi), lo);
  }
}

TEST(ScriptedRandom, ReturnsTheScriptThenFallsBackToItsSeed) {
  ScriptedRandom r(9);
  r.pushNext32({7, 8});
  r.pushUniform({100.0f});
  r.pushUniformInt({4});
  EXPECT_EQ(r.pending(), 4u);
  EXPECT_EQ(r.uniform(20, 730), 100.0f);
  EXPECT_EQ(r.next32(), 7u);
  EXPECT_EQ(r.uniformInt(1, 5), 4);
  EXPECT_EQ(r.next32(), 8u);
  EXPECT_EQ(r.pending(), 0u);
  SeededRandom same(9);
  EXPECT_EQ(draws(r, 20), draws(same, 20));
  r.pushNext32({1});
  r.clearScript();
  EXPECT_EQ(r.next32(), same.next32());
}

TEST(SystemRandom, DrawsAreInRangeAndVary) {
  SystemRandom r;
  auto values = draws(r, 64);
  EXPECT_GT(std::set<uint32_t>(values.begin(), values.end()).size(), 60u);
  for (int i = 0; i < 1000; ++i) {
    float x = r.uniform(-1, 1);
    ASSERT_GE(x, -1.0f);
    ASSERT_LT(x, 1.0f);
    int d = r.uniformInt(1, 6);
    ASSERT_GE(d, 1);
    ASSERT_LE(d, 6);
  }
}

// --- Java caller ------------------------------------------------------------------------------

TEST(RecordingJavaCaller, RecordsCallsAndAnswersFromTheScript) {
  RecordingJavaCaller java;
  const std::string ads = "com/example/Ads";
  java.callStaticVoid(ads, "showIconAd", "(IIII)V", {1, 2, 3, 4});
  EXPECT_EQ(java.callStaticString(ads, "isIconLoaded", "()Ljava/lang/String;"), std::nullopt);
  java.answer("isIconLoaded", "YES");
  java.answerOnce("isIconLoaded", "NO");
  java.answer("bannerHeight", "");
  EXPECT_EQ(java.callStaticString(ads, "isIconLoaded", "()Ljava/lang/String;"), "NO");
  EXPECT_EQ(java.callStaticString(ads, "isIconLoaded", "()Ljava/lang/String;"), "YES");
  EXPECT_EQ(java.callStaticString(ads, "isIconLoaded", "()Ljava/lang/String;"), "YES");
  // An empty answer is an answer, not a missing method.
  EXPECT_EQ(java.callStaticString(ads, "bannerHeight", "()Ljava/lang/String;"), "");
  java.setMissing("bannerHeight");
  EXPECT_EQ(java.callStaticString(ads, "bannerHeight", "()Ljava/lang/String;"), std::nullopt);
  java.setMissing("hideBanner");
  java.callStaticVoid(ads, "hideBanner", "()V", {});

  ASSERT_EQ(java.calls().size(), 8u);
  const JavaCall& icon = java.calls()[0];
  EXPECT_EQ(icon.classPath, ads);
  EXPECT_EQ(icon.method, "showIconAd");
  EXPECT_EQ(icon.signature, "(IIII)V");
  EXPECT_EQ(icon.intArgs, (std::vector<int>{1, 2, 3, 4}));
  EXPECT_FALSE(icon.returnsString);
  EXPECT_FALSE(java.calls()[1].found);
  EXPECT_EQ(java.calls()[2].result, "NO");
  EXPECT_FALSE(java.calls().back().found);
  EXPECT_EQ(java.count("isIconLoaded"), 4u);
  EXPECT_EQ(java.callsTo("bannerHeight").size(), 2u);
  EXPECT_EQ(java.signatureMismatches(), 0u);
  java.clearCalls();
  EXPECT_TRUE(java.calls().empty());
}

TEST(RecordingJavaCaller, WarnsOnceWhenASignatureDoesNotFitTheCall) {
  struct Case {
    const char* signature;
    size_t args;
    bool string;
    bool fits;
  } cases[] = {
      {"()V", 0, false, true},
      {"(IIII)V", 4, false, true},
      {"(I)Ljava/lang/String;", 1, true, true},
      {"(III)V", 4, false, false},
      {"(I)V", 0, false, false},
      {"()Ljava/lang/String;", 0, false, false},
      {"()V", 0, true, false},
      {"(Ljava/lang/String;)V", 1, false, false},
      {"V", 0, false, false},
      {"(I", 1, false, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(jniSignatureMismatch(c.signature, c.args, c.string).empty(), c.fits) << c.signature;

  RecordingJavaCaller java;
  WarningCapture w;
  java.callStaticVoid("A", "showIconAd", "(III)V", {1, 2, 3, 4});
  java.callStaticVoid("A", "showIconAd", "(III)V", {1, 2, 3, 4});
  EXPECT_EQ(java.signatureMismatches(), 2u);
  ASSERT_EQ(w.messages.size(), 1u);
  EXPECT_NE(w.messages[0].find("showIconAd"), std::string::npos);
  EXPECT_EQ(java.calls().size(), 2u);  // still recorded
}

// --- the headless bundle ----------------------------------------------------------------------

TEST(HeadlessServices, HandsOutItsOwnServicesAndKeepsFlagsWhereAsked) {
  std::string tmpl = (fs::temp_directory_path() / "plumora-bundle-XXXXXX").string();
  fs::path dir = ::mkdtemp(tmpl.data());
  {
    HeadlessServices mem(dir.string());
    Services& s = mem.services();
    EXPECT_EQ(s.audio, &mem.audio());
    EXPECT_EQ(s.store, &mem.store());
    EXPECT_EQ(s.files, &mem.files());
    EXPECT_EQ(s.textures, &mem.textures());
    EXPECT_EQ(s.random, &mem.random());
    EXPECT_EQ(s.java, &mem.java());
    EXPECT_EQ(s.fonts, &mem.fonts());
    ASSERT_NE(mem.memoryStore(), nullptr);
    s.store->setBool("level2", true);
    EXPECT_TRUE(s.store->flush());
    EXPECT_TRUE(mem.memoryStore()->flushed().at("level2"));
    ASSERT_NE(dynamic_cast<SearchPathLookup*>(&mem.files()), nullptr);
    EXPECT_EQ(dynamic_cast<SearchPathLookup&>(mem.files()).root(), dir.string() + "/");

    HeadlessServices disk(dir.string(), (dir / "save").string());
    EXPECT_EQ(disk.memoryStore(), nullptr);
    disk.store().setBool("level3", true);
    EXPECT_TRUE(disk.store().flush());
  }
  EXPECT_TRUE(fs::exists(dir / "save" / "UserDefault.json"));
  fs::remove_all(dir);
}
