// Decorators that write one line per call the game makes to a service, stamped with the game
// clock: "T KIND DETAILS" with T in seconds to three decimals. The executable's --trace and the
// test harness share them, so a trace reads the same wherever the game ran.
//
//   scene CLASS                         a new running scene (its node name)
//   effect play NAME loop=0|1 id=N      effect stop|pause|resume ID, effect stop-all|pause-all|resume-all
//   music play NAME loop=0|1            music stop|pause|resume, music volume V
//   java METHOD SIGNATURE ARGS...       every static Java call, with its int arguments
//   store KEY true|false                every set-bool
//   director pause|resume|end
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/services/audio_engine.h"
#include "engine/services/java_caller.h"
#include "engine/services/key_value_store.h"

namespace engine {

class Director;
class Scene;

class TraceLog {
 public:
  using Clock = std::function<double()>;
  using Sink = std::function<void(const std::string& line)>;
  TraceLog(Clock clock, Sink sink) : clock_(std::move(clock)), sink_(std::move(sink)) {}
  // Writes "T " + event.
  void write(const std::string& event);

 private:
  Clock clock_;
  Sink sink_;
};

class TracingAudio final : public AudioEngine {
 public:
  TracingAudio(AudioEngine& inner, TraceLog& log) : inner_(inner), log_(log) {}
  unsigned playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) override;
  void stopEffect(unsigned id) override;
  void pauseEffect(unsigned id) override;
  void resumeEffect(unsigned id) override;
  void pauseAllEffects() override;
  void resumeAllEffects() override;
  void stopAllEffects() override;
  void preloadEffect(const std::string& file) override { inner_.preloadEffect(file); }
  void playMusic(const std::string& file, bool loop) override;
  void stopMusic() override;
  void pauseMusic() override;
  void resumeMusic() override;
  void setMusicVolume(float v) override;
  float getMusicVolume() const override { return inner_.getMusicVolume(); }
  bool isMusicPlaying() const override { return inner_.isMusicPlaying(); }
  void update(float dt) override { inner_.update(dt); }

 private:
  AudioEngine& inner_;
  TraceLog& log_;
};

class TracingJavaCaller final : public JavaCaller {
 public:
  TracingJavaCaller(JavaCaller& inner, TraceLog& log) : inner_(inner), log_(log) {}
  void callStaticVoid(const std::string& classPath, const std::string& method, const std::string& signature,
                      const std::vector<int>& intArgs) override;
  std::optional<std::string> callStaticString(const std::string& classPath, const std::string& method,
                                              const std::string& signature) override;

 private:
  JavaCaller& inner_;
  TraceLog& log_;
};

class TracingStore final : public KeyValueStore {
 public:
  TracingStore(KeyValueStore& inner, TraceLog& log) : inner_(inner), log_(log) {}
  bool getBool(const std::string& key) const override { return inner_.getBool(key); }
  void setBool(const std::string& key, bool value) override;
  bool flush() override { return inner_.flush(); }

 private:
  KeyValueStore& inner_;
  TraceLog& log_;
};

// Scene changes and the director's pause/resume/end, each written as the director reports it.
class DirectorTrace {
 public:
  // Takes over the director's scene-changed and state-changed callbacks.
  DirectorTrace(Director& director, TraceLog& log);
  ~DirectorTrace();

 private:
  Director& director_;
  TraceLog& log_;
};

// The name a trace gives a scene: its node name, or "(unnamed)".
std::string traceName(const Scene* scene);

}  // namespace engine
