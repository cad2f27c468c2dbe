// The game behind the native API: the services a phone offers (asset lookup in a folder or an
// archive, the flag store in the app's data folder, silent audio for now, the Java caller), the
// director and the application, driven by the host's calls.
#pragma once
#include <memory>
#include <string>

#include "engine/core/geometry.h"

namespace engine {
class Application;
class Director;
class FileLookup;
class TextureCache;
class KeyValueStore;
class Random;
class FontMetrics;
class AudioEngine;
class JavaCaller;
struct Services;
}  // namespace engine

namespace native_host {

struct HostOptions {
  int widthPx = 0, heightPx = 0;
  std::string dataDir;  // where the flags are stored
  std::string assets;   // the pack: a folder or a ".zip" archive
  std::string startScreen;
};

class NativeHost {
 public:
  // `java` is not owned (the JNI caller of the loaded library, or a test's); may be null.
  NativeHost(const HostOptions& options, engine::JavaCaller* java);
  ~NativeHost();
  NativeHost(const NativeHost&) = delete;
  NativeHost& operator=(const NativeHost&) = delete;

  bool frame(double seconds);  // false once the game has ended
  void touch(int phase, engine::Vec2 windowPixel);
  void back();
  void pause();
  void resume();

  std::string sceneName() const;
  bool nodeCentre(const std::string& name, engine::Vec2& windowPixel) const;
  engine::Director& director() { return *director_; }

 private:
  std::unique_ptr<engine::FileLookup> files_;
  std::unique_ptr<engine::TextureCache> textures_;
  std::unique_ptr<engine::KeyValueStore> store_;
  std::unique_ptr<engine::Random> random_;
  std::unique_ptr<engine::FontMetrics> fonts_;
  std::unique_ptr<engine::AudioEngine> audio_;
  std::unique_ptr<engine::Services> services_;
  std::unique_ptr<engine::Director> director_;
  std::unique_ptr<engine::Application> app_;
  int touchId_ = 0;
  bool touching_ = false;
  bool paused_ = false;
};

}  // namespace native_host
