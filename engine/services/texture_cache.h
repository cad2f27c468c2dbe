// Textures by file name. The engine only needs an image's size; a backend that draws pixels
// loads them itself, keyed by the texture's path.
#pragma once
#include <map>
#include <memory>
#include <string>

#include "engine/core/geometry.h"

namespace engine {

struct Texture {
  std::string name;      // as asked for
  std::string path;      // full path found by the file lookup
  Size size;             // pixels, from the PNG header
  bool placeholder = false;  // missing or unreadable: drawn as a visible 64 x 64 placeholder
  void* backendHandle = nullptr;  // owned by the backend that drew it
};

class FileLookup;

class TextureCache {
 public:
  explicit TextureCache(FileLookup& files) : files_(files) {}
  // Never null: a missing or broken file gives one warning and a placeholder texture.
  Texture* addImage(const std::string& name);
  Texture* find(const std::string& name) const;
  void removeAllTextures();
  size_t count() const { return textures_.size(); }
  static constexpr float kPlaceholderSize = 64;
  // Called with each texture before it is dropped, so a backend can free what it attached.
  void setReleaseHook(void (*hook)(Texture&)) { releaseHook_ = hook; }
  ~TextureCache();

 private:
  FileLookup& files_;
  std::map<std::string, std::unique_ptr<Texture>> textures_;
  void (*releaseHook_)(Texture&) = nullptr;
};

}  // namespace engine
