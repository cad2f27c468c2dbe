// Asset lookup inside one zip archive: the pack as a phone carries it (an APK is a zip, and a
// pack shipped beside the app is one too). Names are folded like the folder lookup's, so ".." or
// an absolute name never reaches an entry outside the search paths.
#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/services/file_lookup.h"

struct zip;

namespace engine {

class ZipLookup final : public FileLookup {
 public:
  // Opens `archive` for reading; null with `error` set when it cannot be opened. `searchPaths`
  // are folders inside the archive tried in order ("" is its top level).
  static std::unique_ptr<ZipLookup> open(const std::string& archive, std::vector<std::string> searchPaths,
                                         std::string* error = nullptr);
  ~ZipLookup() override;
  ZipLookup(const ZipLookup&) = delete;
  ZipLookup& operator=(const ZipLookup&) = delete;

  // "ARCHIVE!/entry" for an entry that exists (what warnings show), else the name as given.
  std::string fullPathForFilename(const std::string& name) const override;
  bool isFileExist(const std::string& name) const override;
  bool readFile(const std::string& name, std::string& out) const override;
  std::string resolve(const std::string& name) const override;
  bool readFilePrefix(const std::string& name, size_t maxBytes, std::string& out) const override;
  // The entry's uncompressed size as the archive's central directory gives it, without
  // decompressing anything: a sound's length is reckoned from its head and this size.
  std::optional<uint64_t> fileSize(const std::string& name) const override;

  const std::string& archive() const { return archive_; }
  size_t entryCount() const { return entries_.size(); }

 private:
  ZipLookup(std::string archive, zip* handle, std::vector<std::string> searchPaths);
  // The first search path's entry for `name` (its name and archive index), or null.
  const std::pair<const std::string, long long>* find(const std::string& name) const;
  bool read(long long index, size_t maxBytes, std::string& out) const;

  std::string archive_;
  zip* zip_;
  std::vector<std::string> searchPaths_;  // normalised, each empty or ending with "/"
  std::unordered_map<std::string, long long> entries_;  // entry name -> archive index
  // libzip's archive handle is not safe to read from two threads at once; the game reads from
  // its own thread, but the renderer and audio of a host may not.
  mutable std::mutex mutex_;
};

// The lookup for an asset root: a zip archive when `root` names a ".zip" file, else the folder
// lookup; either way real art under "override/" wins over the generated file of the same name.
std::unique_ptr<FileLookup> makeAssetLookup(const std::string& root);

}  // namespace engine
