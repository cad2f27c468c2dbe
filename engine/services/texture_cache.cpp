// Texture cache: sizes come from PNG headers read through the file lookup; anything missing or
// damaged becomes a placeholder with one warning, so a screen with a bad asset still builds.
#include "engine/services/texture_cache.h"

#include "engine/formats/png_header.h"
#include "engine/services/file_lookup.h"
#include "engine/services/log.h"

namespace engine {

Texture* TextureCache::addImage(const std::string& name) {
  if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();

  auto tex = std::make_unique<Texture>();
  tex->name = name;
  tex->path = files_.resolve(name);
  std::string header, why;
  std::optional<PngSize> size;
  if (tex->path.empty()) {
    warn("image \"" + name + "\" not found in the asset folders; drawing a 64 x 64 placeholder");
  } else if (!files_.readFilePrefix(name, kPngHeaderBytes, header)) {
    warn("image \"" + tex->path + "\" cannot be read; drawing a 64 x 64 placeholder");
  } else if (!(size = readPngSize(header, &why))) {
    warn("image \"" + tex->path + "\" is not a valid PNG (" + why +
         "); drawing a 64 x 64 placeholder");
  }
  if (size) {
    tex->size = Size(float(size->width), float(size->height));
  } else {
    tex->placeholder = true;
    tex->size = Size(kPlaceholderSize, kPlaceholderSize);
  }
  Texture* raw = tex.get();
  textures_.emplace(name, std::move(tex));
  return raw;
}

Texture* TextureCache::find(const std::string& name) const {
  auto it = textures_.find(name);
  return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeAllTextures() {
  for (auto& [name, tex] : textures_) {
    if (releaseHook_) releaseHook_(*tex);
    retired_.push_back(std::move(tex));
  }
  textures_.clear();
}

TextureCache::~TextureCache() {
  if (!releaseHook_) return;
  for (auto& [name, tex] : textures_) releaseHook_(*tex);
  for (auto& tex : retired_)
    if (tex->backendHandle) releaseHook_(*tex);
}

}  // namespace engine
