// The services a screen reaches through the director. Each is an interface with a headless
// implementation for tests and, where the platform differs, others in the backends.
#pragma once

namespace engine {

class AudioEngine;
class KeyValueStore;
class FileLookup;
class TextureCache;
class Random;
class JavaCaller;
class FontMetrics;
class Log;

struct Services {
  AudioEngine* audio = nullptr;
  KeyValueStore* store = nullptr;
  FileLookup* files = nullptr;
  TextureCache* textures = nullptr;
  Random* random = nullptr;
  JavaCaller* java = nullptr;
  FontMetrics* fonts = nullptr;
};

}  // namespace engine
