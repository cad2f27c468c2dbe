// Every service a headless run needs, owned in one place: recording audio, a store in memory
// or in a folder, the asset lookup, the texture cache, scripted random draws, the recording
// Java side and real font metrics. The test harness and the --headless game own one.
#pragma once
#include <memory>
#include <string>

#include "engine/backends/headless/recording_audio.h"
#include "engine/services/file_store.h"
#include "engine/services/recording_java_caller.h"
#include "engine/services/search_path_lookup.h"
#include "engine/services/services.h"
#include "engine/services/system_random.h"
#include "engine/services/texture_cache.h"
#include "engine/services/ttf_font_metrics.h"
#include "engine/services/zip_lookup.h"

namespace engine {

class HeadlessServices {
 public:
  // Assets are looked up under `assetRoot` (a folder, or a ".zip" archive of the pack); flags go
  // to "UserDefault.json" in `storeFolder`, or stay in memory when it is empty.
  explicit HeadlessServices(std::string assetRoot, std::string storeFolder = "");
  HeadlessServices(const HeadlessServices&) = delete;
  HeadlessServices& operator=(const HeadlessServices&) = delete;

  // Points at the members below; hand it to the director.
  Services& services() { return services_; }

  RecordingAudio& audio() { return audio_; }
  KeyValueStore& store() { return *store_; }
  // The in-memory store, or null when the flags go to a file.
  MemoryStore* memoryStore() { return memoryStore_; }
  FileLookup& files() { return *files_; }
  TextureCache& textures() { return textures_; }
  // Unscripted draws come from a generator seeded with 1; fallback().reseed(n) changes that.
  ScriptedRandom& random() { return random_; }
  RecordingJavaCaller& java() { return java_; }
  TtfFontMetrics& fonts() { return fonts_; }

 private:
  // Declared in the order they depend on each other: the lookup first, as the others use it.
  std::unique_ptr<FileLookup> files_;
  RecordingAudio audio_;
  std::unique_ptr<KeyValueStore> store_;
  MemoryStore* memoryStore_ = nullptr;
  TextureCache textures_;
  ScriptedRandom random_;
  RecordingJavaCaller java_;
  TtfFontMetrics fonts_;
  Services services_;
};

}  // namespace engine
