// Texture cache: sizes come from PNG headers read through the file lookup; anything missing or
// damaged becomes a placeholder with one warning, so a screen with a bad asset still builds.
#include "engine/services/texture_cache.h"

#include <nlohmann/json.hpp>

#include "engine/formats/png_header.h"
#include "engine/services/file_lookup.h"
#include "engine/services/log.h"

namespace engine {

namespace {
// The index of a pack this big is damaged: it is not parsed.
constexpr size_t kMaxIndexBytes = 16u << 20;

std::string sizeText(Size s) { return std::to_string(int(s.width)) + " x " + std::to_string(int(s.height)); }

// A premultiplied texture's key: the name with a line no file name can hold, so the two
// readings of one file never share a Texture (and so never share decoded pixels).
std::string keyOf(const std::string& name, bool premultiplied) {
  return premultiplied ? name + "\npremultiplied" : name;
}
}  // namespace

std::optional<Size> TextureCache::expectedSize(const std::string& name) {
  if (!indexRead_) {
    indexRead_ = true;
    std::string text;
    // A pack without an index (real art only) simply has no expected sizes.
    if (files_.readFilePrefix(kPackIndex, kMaxIndexBytes + 1, text) && text.size() <= kMaxIndexBytes) {
      const nlohmann::json index = nlohmann::json::parse(text, nullptr, false);
      std::map<std::string, Size> byEntry;
      if (index.is_object() && index.contains("entries") && index["entries"].is_array()) {
        for (const auto& e : index["entries"]) {
          if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("props")) continue;
          const auto& props = e["props"];
          if (!props.is_object() || !props.contains("size")) continue;
          const auto& sz = props["size"];
          if (!sz.is_array() || sz.size() != 2 || !sz[0].is_number() || !sz[1].is_number()) continue;
          const double w = sz[0].get<double>(), h = sz[1].get<double>();
          if (!(w > 0 && h > 0 && w <= 16384 && h <= 16384)) continue;
          byEntry[e["name"].get<std::string>()] = Size(float(w), float(h));
        }
      }
      if (index.is_object() && index.contains("files") && index["files"].is_array()) {
        for (const auto& f : index["files"]) {
          if (!f.is_object() || !f.contains("name") || !f["name"].is_string()) continue;
          const std::string entry =
              f.contains("entry") && f["entry"].is_string() ? f["entry"].get<std::string>() : f["name"].get<std::string>();
          if (auto it = byEntry.find(entry); it != byEntry.end()) expected_[f["name"].get<std::string>()] = it->second;
        }
      }
      // Entries named directly (no files list) still count.
      for (const auto& [entry, size] : byEntry) expected_.emplace(entry, size);
    }
  }
  if (auto it = expected_.find(name); it != expected_.end()) return it->second;
  return std::nullopt;
}

Texture* TextureCache::addImage(const std::string& name, bool premultiplied) {
  const std::string key = keyOf(name, premultiplied);
  if (auto it = textures_.find(key); it != textures_.end()) return it->second.get();

  auto tex = std::make_unique<Texture>();
  tex->name = name;
  tex->premultiplied = premultiplied;
  tex->path = files_.resolve(name);
  std::string header, why;
  std::optional<PngSize> size;
  std::string problem;  // what is wrong, for the one warning
  if (tex->path.empty()) {
    problem = "image \"" + name + "\" not found in the asset folders";
  } else if (!files_.readFilePrefix(name, kPngHeaderBytes, header)) {
    problem = "image \"" + tex->path + "\" cannot be read";
  } else if (!(size = readPngSize(header, &why))) {
    problem = "image \"" + tex->path + "\" is not a valid PNG (" + why + ")";
  } else if (uint64_t(size->width) * size->height > kMaxPixels) {
    problem = "image \"" + tex->path + "\" is " + std::to_string(size->width) + " x " +
              std::to_string(size->height) + " pixels, more than the 4096 x 4096 an image may have";
  }
  if (problem.empty()) {
    tex->size = Size(float(size->width), float(size->height));
  } else {
    tex->placeholder = true;
    const std::optional<Size> expected = expectedSize(name);
    tex->size = expected ? *expected : Size(kPlaceholderSize, kPlaceholderSize);
    warn(problem + "; drawing a " + sizeText(tex->size) + " placeholder" +
         (expected ? " (the size the pack lists for it)" : ""));
  }
  Texture* raw = tex.get();
  textures_.emplace(key, std::move(tex));
  return raw;
}

Texture* TextureCache::find(const std::string& name, bool premultiplied) const {
  auto it = textures_.find(keyOf(name, premultiplied));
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
