// Textures by file name. The engine only needs an image's size; a backend that draws pixels
// loads them itself, keyed by the texture's path.
#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/geometry.h"

namespace engine {

struct Texture {
  std::string name;      // as asked for
  std::string path;      // full path found by the file lookup; empty when the file is missing
  Size size;             // pixels, from the PNG header
  // Missing, unreadable or too large: drawn as a visible placeholder of the size the pack lists
  // for the name (its index), else of kPlaceholderSize, so what is touched or rubbed over it
  // still has its area.
  bool placeholder = false;
  void* backendHandle = nullptr;  // owned by the backend that drew it
  // The file's colours are premultiplied by its alpha (an atlas page marked "pma: true"). The
  // backends keep pixels with straight alpha, so they divide such a file's colours back out
  // once when they decode it; the same file asked for plainly is another Texture.
  bool premultiplied = false;
};

class FileLookup;

// Texture lifetime: sprites keep plain Texture pointers, so removeAllTextures() must not free
// what a live sprite still points at. It moves the textures to a retired list instead, where
// they stay readable (name, path, size) until the cache itself is destroyed; a later addImage
// of the same name makes a new Texture. A Texture is a few dozen bytes, so the retired list
// costs little even when a screen empties the cache every time it opens.
class TextureCache {
 public:
  explicit TextureCache(FileLookup& files) : files_(files) {}
  TextureCache(const TextureCache&) = delete;
  TextureCache& operator=(const TextureCache&) = delete;
  ~TextureCache();

  // Never null: a missing or broken file gives one warning and a placeholder texture.
  // `premultiplied` asks for the file read as premultiplied alpha; it is cached apart from the
  // plain texture of the same name, so a sprite drawing that file as it stands is unaffected.
  Texture* addImage(const std::string& name, bool premultiplied = false);
  Texture* find(const std::string& name, bool premultiplied = false) const;
  void removeAllTextures();
  size_t count() const { return textures_.size(); }
  static constexpr float kPlaceholderSize = 64;
  // Decoded at four bytes a pixel a 4096 x 4096 picture takes 64 MB; anything larger is refused.
  static constexpr uint64_t kMaxPixels = uint64_t(4096) * 4096;
  // The pack's own list of its files, with the size each picture was made at.
  static constexpr const char* kPackIndex = "index.json";

  // Called with a texture when the cache lets go of the backend's pixels: for every cached
  // texture in removeAllTextures() (the backend frees its handle and sets it to null; a
  // retired texture that is drawn again may get a new one), and at destruction for every
  // cached texture and every retired one that holds a handle again.
  void setReleaseHook(void (*hook)(Texture&)) { releaseHook_ = hook; }

 private:
  // The size the pack lists for `name`, read from its index the first time one is needed.
  std::optional<Size> expectedSize(const std::string& name);

  FileLookup& files_;
  bool indexRead_ = false;
  std::map<std::string, Size> expected_;
  std::map<std::string, std::unique_ptr<Texture>> textures_;
  std::vector<std::unique_ptr<Texture>> retired_;
  void (*releaseHook_)(Texture&) = nullptr;
};

}  // namespace engine
