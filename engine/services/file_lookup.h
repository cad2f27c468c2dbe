// Finds asset files by name under the search paths, never outside the asset root.
#pragma once
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class FileLookup {
 public:
  virtual ~FileLookup() = default;
  // The full path of the first search path that holds `name`; the name as given when none does.
  // The game passes that result on as it is, so a caller that opens files must use resolve()
  // or readFile() instead: the unchanged name may point anywhere.
  virtual std::string fullPathForFilename(const std::string& name) const = 0;
  virtual bool isFileExist(const std::string& name) const = 0;
  // The file's bytes; false when it cannot be found or read.
  virtual bool readFile(const std::string& name, std::string& out) const = 0;

  // The full path of `name` inside the asset root, or an empty string when it is not there.
  // Backends open only what this returns.
  virtual std::string resolve(const std::string& name) const {
    return isFileExist(name) ? fullPathForFilename(name) : std::string();
  }
  // At most `maxBytes` from the start of the file (a PNG or sound header), for readers that
  // need no more than that.
  virtual bool readFilePrefix(const std::string& name, size_t maxBytes, std::string& out) const {
    if (!readFile(name, out)) return false;
    if (out.size() > maxBytes) out.resize(maxBytes);
    return true;
  }
  // The file's size in bytes without reading it; nullopt when it cannot be found.
  virtual std::optional<uint64_t> fileSize(const std::string& name) const {
    const std::string path = resolve(name);
    std::error_code ec;
    const auto size = path.empty() ? 0 : std::filesystem::file_size(path, ec);
    if (path.empty() || ec) return std::nullopt;
    return uint64_t(size);
  }
};

}  // namespace engine
