// The trace decorators: each call is passed through unchanged and leaves one line in the format
// the executable's --trace promises.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/services/services.h"
#include "engine/services/tracing.h"

using namespace engine;

namespace {

class FakeAudio final : public AudioEngine {
 public:
  unsigned playEffect(const std::string& f, bool, float, float, float) override { calls.push_back("play " + f); return 7; }
  void stopEffect(unsigned id) override { calls.push_back("stop " + std::to_string(id)); }
  void pauseEffect(unsigned id) override { calls.push_back("pause " + std::to_string(id)); }
  void resumeEffect(unsigned id) override { calls.push_back("resume " + std::to_string(id)); }
  void pauseAllEffects() override { calls.push_back("pause-all"); }
  void resumeAllEffects() override { calls.push_back("resume-all"); }
  void stopAllEffects() override { calls.push_back("stop-all"); }
  void preloadEffect(const std::string& f) override { calls.push_back("preload " + f); }
  void playMusic(const std::string& f, bool) override { calls.push_back("music " + f); playing = true; }
  void stopMusic() override { calls.push_back("music stop"); }
  void pauseMusic() override { calls.push_back("music pause"); }
  void resumeMusic() override { calls.push_back("music resume"); }
  void setMusicVolume(float v) override { volume = v; }
  float getMusicVolume() const override { return volume; }
  bool isMusicPlaying() const override { return playing; }
  std::vector<std::string> calls;
  float volume = 1;
  bool playing = false;
};

class FakeJava final : public JavaCaller {
 public:
  void callStaticVoid(const std::string& cls, const std::string& m, const std::string&, const std::vector<int>&) override {
    calls.push_back(cls + "." + m);
  }
  std::optional<std::string> callStaticString(const std::string&, const std::string& m, const std::string&) override {
    calls.push_back(m);
    return m == "bannerHeight" ? std::optional<std::string>("90") : std::nullopt;
  }
  std::vector<std::string> calls;
};

class FakeStore final : public KeyValueStore {
 public:
  bool getBool(const std::string& k) const override { auto it = v.find(k); return it != v.end() && it->second; }
  void setBool(const std::string& k, bool b) override { v[k] = b; }
  bool flush() override { return ++flushes > 0; }
  std::map<std::string, bool> v;
  int flushes = 0;
};

struct TraceTest : ::testing::Test {
  double clock = 0;
  std::vector<std::string> lines;
  TraceLog log{[this] { return clock; }, [this](const std::string& l) { lines.push_back(l); }};
};

}  // namespace

TEST_F(TraceTest, AudioCallsPassThroughAndAreTraced) {
  FakeAudio inner;
  TracingAudio audio(inner, log);
  clock = 1.2344;
  EXPECT_EQ(audio.playEffect("voice/Wonderful.mp3", true, 1, 0, 1), 7u) << "the inner id is returned";
  audio.playEffect("pop.mp3", false, 1, 0, 1);
  audio.stopEffect(7);
  audio.pauseEffect(3);
  audio.resumeEffect(3);
  audio.pauseAllEffects();
  audio.resumeAllEffects();
  audio.stopAllEffects();
  clock = 2;
  audio.playMusic("Mainscreen.mp3", true);
  audio.setMusicVolume(0.1f);
  audio.pauseMusic();
  audio.resumeMusic();
  audio.stopMusic();
  audio.preloadEffect("a.mp3");
  EXPECT_TRUE(audio.isMusicPlaying());
  EXPECT_FLOAT_EQ(audio.getMusicVolume(), 0.1f);
  const std::vector<std::string> expected = {
      "1.234 effect play voice/Wonderful.mp3 loop=1 id=7",
      "1.234 effect play pop.mp3 loop=0 id=7",
      "1.234 effect stop 7",
      "1.234 effect pause 3",
      "1.234 effect resume 3",
      "1.234 effect pause-all",
      "1.234 effect resume-all",
      "1.234 effect stop-all",
      "2.000 music play Mainscreen.mp3 loop=1",
      "2.000 music volume 0.1",
      "2.000 music pause",
      "2.000 music resume",
      "2.000 music stop",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(inner.calls.size(), 13u) << "every call reached the inner engine, preload too";
}

TEST_F(TraceTest, JavaCallsAndStoredFlagsAreTraced) {
  FakeJava java;
  TracingJavaCaller tj(java, log);
  FakeStore store;
  TracingStore ts(store, log);
  tj.callStaticVoid("org/ads/Bridge", "showIconAd", "(IIII)V", {10, -20, 30, 40});
  tj.callStaticVoid("org/ads/Bridge", "hideBanner", "()V", {});
  EXPECT_EQ(tj.callStaticString("org/ads/Bridge", "bannerHeight", "()Ljava/lang/String;"), "90");
  EXPECT_EQ(tj.callStaticString("org/ads/Bridge", "missing", "()Ljava/lang/String;"), std::nullopt);
  ts.setBool("level2", true);
  ts.setBool("level3", false);
  EXPECT_TRUE(ts.getBool("level2"));
  EXPECT_TRUE(ts.flush());
  const std::vector<std::string> expected = {
      "0.000 java showIconAd (IIII)V 10 -20 30 40",
      "0.000 java hideBanner ()V",
      "0.000 java bannerHeight ()Ljava/lang/String;",
      "0.000 java missing ()Ljava/lang/String;",
      "0.000 store level2 true",
      "0.000 store level3 false",
  };
  EXPECT_EQ(lines, expected);
  EXPECT_EQ(java.calls.size(), 4u);
  EXPECT_EQ(store.flushes, 1);
}

TEST_F(TraceTest, SceneChangesAndDirectorStateAreTracedOnTheGameClock) {
  Services services;
  Director director(services);
  log = TraceLog([&] { return director.getTotalTime(); }, [this](const std::string& l) { lines.push_back(l); });
  DirectorTrace trace(director, log);
  Scene* first = Scene::create();
  first->setName("Main_Screen");
  director.runWithScene(first);
  for (int i = 0; i < 30; ++i) director.mainLoop(1.0f / 60);
  Scene* next = Scene::create();
  next->setName("Level_Screen");
  director.replaceScene(next);
  director.pause();
  director.mainLoop(1.0f / 60);
  director.replaceScene(Scene::create());
  // A pause undone before the next frame is still traced; a second resume or end is not.
  director.resume();
  director.pause();
  director.resume();
  director.resume();
  director.mainLoop(1.0f / 60);
  director.end();
  director.end();
  const std::vector<std::string> expected = {
      "0.000 scene Main_Screen",  "0.500 director pause", "0.517 scene Level_Screen",
      "0.517 director resume",    "0.517 director pause", "0.517 director resume",
      "0.533 scene (unnamed)",    "0.533 director end",
  };
  EXPECT_EQ(lines, expected);
}
