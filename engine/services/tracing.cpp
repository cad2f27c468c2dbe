// The trace decorators: each forwards the call unchanged, then writes its line.
#include "engine/services/tracing.h"

#include <cstdio>

#include "engine/core/director.h"
#include "engine/core/scene.h"

namespace engine {

namespace {
std::string loopFlag(bool loop) { return loop ? " loop=1" : " loop=0"; }
}  // namespace

void TraceLog::write(const std::string& event) {
  char stamp[32];
  std::snprintf(stamp, sizeof stamp, "%.3f ", clock_ ? clock_() : 0.0);
  if (sink_) sink_(stamp + event);
}

unsigned TracingAudio::playEffect(const std::string& file, bool loop, float pitch, float pan, float gain) {
  const unsigned id = inner_.playEffect(file, loop, pitch, pan, gain);
  log_.write("effect play " + file + loopFlag(loop) + " id=" + std::to_string(id));
  return id;
}

void TracingAudio::stopEffect(unsigned id) {
  inner_.stopEffect(id);
  log_.write("effect stop " + std::to_string(id));
}

void TracingAudio::pauseEffect(unsigned id) {
  inner_.pauseEffect(id);
  log_.write("effect pause " + std::to_string(id));
}

void TracingAudio::resumeEffect(unsigned id) {
  inner_.resumeEffect(id);
  log_.write("effect resume " + std::to_string(id));
}

void TracingAudio::pauseAllEffects() {
  inner_.pauseAllEffects();
  log_.write("effect pause-all");
}

void TracingAudio::resumeAllEffects() {
  inner_.resumeAllEffects();
  log_.write("effect resume-all");
}

void TracingAudio::stopAllEffects() {
  inner_.stopAllEffects();
  log_.write("effect stop-all");
}

void TracingAudio::playMusic(const std::string& file, bool loop) {
  inner_.playMusic(file, loop);
  log_.write("music play " + file + loopFlag(loop));
}

void TracingAudio::stopMusic() {
  inner_.stopMusic();
  log_.write("music stop");
}

void TracingAudio::pauseMusic() {
  inner_.pauseMusic();
  log_.write("music pause");
}

void TracingAudio::resumeMusic() {
  inner_.resumeMusic();
  log_.write("music resume");
}

void TracingAudio::setMusicVolume(float v) {
  inner_.setMusicVolume(v);
  char text[32];
  // As given, so a trace shows the game's own 0.1 rather than what the mixer rounded it to.
  std::snprintf(text, sizeof text, "%g", static_cast<double>(v));
  log_.write(std::string("music volume ") + text);
}

void TracingJavaCaller::callStaticVoid(const std::string& classPath, const std::string& method,
                                       const std::string& signature, const std::vector<int>& intArgs) {
  std::string line = "java " + method + " " + signature;
  for (int a : intArgs) line += " " + std::to_string(a);
  // Logged before the call: a Java side that answers by calling back into the game (a reward
  // callback) then traces after the call that caused it.
  log_.write(line);
  inner_.callStaticVoid(classPath, method, signature, intArgs);
}

std::optional<std::string> TracingJavaCaller::callStaticString(const std::string& classPath,
                                                               const std::string& method,
                                                               const std::string& signature) {
  log_.write("java " + method + " " + signature);
  return inner_.callStaticString(classPath, method, signature);
}

void TracingStore::setBool(const std::string& key, bool value) {
  inner_.setBool(key, value);
  log_.write("store " + key + (value ? " true" : " false"));
}

std::string traceName(const Scene* scene) {
  if (!scene || scene->getName().empty()) return "(unnamed)";
  return scene->getName();
}

DirectorTrace::DirectorTrace(Director& director, TraceLog& log) : director_(director), log_(log) {
  director_.setSceneChangedCallback([this](Scene* s) { log_.write("scene " + traceName(s)); });
  director_.setStateChangedCallback([this](const char* what) { log_.write(std::string("director ") + what); });
}

DirectorTrace::~DirectorTrace() {
  director_.setSceneChangedCallback(nullptr);
  director_.setStateChangedCallback(nullptr);
}

}  // namespace engine
