// Zip lookup with libzip: the archive's directory is read once into a map, and entries are read
// whole or by their first bytes, under one lock.
#include "engine/services/zip_lookup.h"

#include <zip.h>

#include <algorithm>
#include <memory>
#include <new>

#include "engine/services/log.h"
#include "engine/services/search_path_lookup.h"

namespace engine {

std::unique_ptr<ZipLookup> ZipLookup::open(const std::string& archive, std::vector<std::string> searchPaths,
                                           std::string* error) {
  int code = 0;
  zip* handle = zip_open(archive.c_str(), ZIP_RDONLY, &code);
  if (!handle) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    if (error) *error = zip_error_strerror(&e);
    zip_error_fini(&e);
    return nullptr;
  }
  return std::unique_ptr<ZipLookup>(new ZipLookup(archive, handle, std::move(searchPaths)));
}

ZipLookup::ZipLookup(std::string archive, zip* handle, std::vector<std::string> searchPaths)
    : archive_(std::move(archive)), zip_(handle) {
  for (const std::string& sp : searchPaths) {
    auto folded = SearchPathLookup::normalize(sp);
    if (!folded) continue;  // a search path that climbs out of the archive is dropped
    if (!folded->empty()) *folded += '/';
    searchPaths_.push_back(std::move(*folded));
  }
  const zip_int64_t count = zip_get_num_entries(zip_, 0);
  for (zip_int64_t i = 0; i < count; ++i) {
    const char* name = zip_get_name(zip_, static_cast<zip_uint64_t>(i), 0);
    if (!name) continue;
    // Folders are entries too in most archives; only files are assets. Entry names are folded
    // like asset names, so a crafted "../x" entry is simply never found.
    const std::string entry = name;
    if (entry.empty() || entry.back() == '/') continue;
    if (auto folded = SearchPathLookup::normalize(entry); folded && *folded == entry) entries_.emplace(entry, i);
  }
}

ZipLookup::~ZipLookup() { zip_discard(zip_); }

const std::pair<const std::string, long long>* ZipLookup::find(const std::string& name) const {
  auto rel = SearchPathLookup::normalize(name);
  if (!rel || rel->empty()) return nullptr;
  for (const std::string& sp : searchPaths_)
    if (auto it = entries_.find(sp + *rel); it != entries_.end()) return &*it;
  return nullptr;
}

bool ZipLookup::read(long long index, size_t maxBytes, std::string& out) const {
  std::lock_guard<std::mutex> lock(mutex_);
  zip_stat_t st;
  if (zip_stat_index(zip_, static_cast<zip_uint64_t>(index), 0, &st) != 0) return false;
  size_t want = maxBytes;
  if (st.valid & ZIP_STAT_SIZE) want = static_cast<size_t>(std::min<zip_uint64_t>(st.size, maxBytes));
  std::unique_ptr<zip_file_t, int (*)(zip_file_t*)> file(zip_fopen_index(zip_, static_cast<zip_uint64_t>(index), 0),
                                                         &zip_fclose);
  if (!file) return false;
  std::string bytes;
  char buf[65536];
  // The size is the archive's word, and a crafted one may claim terabytes: nothing is reserved
  // up front, and running out of memory on the way makes the entry unreadable, not the game end.
  try {
    while (bytes.size() < want) {
      const zip_int64_t got = zip_fread(file.get(), buf, std::min(sizeof buf, want - bytes.size()));
      if (got < 0) return false;  // a damaged entry (bad CRC, truncated data) reads as unreadable
      if (got == 0) break;
      bytes.append(buf, static_cast<size_t>(got));
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  out = std::move(bytes);
  return true;
}

std::string ZipLookup::fullPathForFilename(const std::string& name) const {
  const std::string path = resolve(name);
  return path.empty() ? name : path;
}

bool ZipLookup::isFileExist(const std::string& name) const { return find(name) != nullptr; }

std::string ZipLookup::resolve(const std::string& name) const {
  const auto* entry = find(name);
  return entry ? archive_ + "!/" + entry->first : std::string();
}

bool ZipLookup::readFile(const std::string& name, std::string& out) const {
  const auto* entry = find(name);
  return entry && read(entry->second, static_cast<size_t>(-1), out);
}

bool ZipLookup::readFilePrefix(const std::string& name, size_t maxBytes, std::string& out) const {
  const auto* entry = find(name);
  return entry && read(entry->second, maxBytes, out);
}

std::optional<uint64_t> ZipLookup::fileSize(const std::string& name) const {
  const auto* entry = find(name);
  if (!entry) return std::nullopt;
  std::lock_guard<std::mutex> lock(mutex_);
  zip_stat_t st;
  if (zip_stat_index(zip_, static_cast<zip_uint64_t>(entry->second), 0, &st) != 0 || !(st.valid & ZIP_STAT_SIZE))
    return std::nullopt;
  return uint64_t(st.size);
}

std::unique_ptr<FileLookup> makeAssetLookup(const std::string& root) {
  const std::vector<std::string> paths{"override/", ""};
  const bool zipped = root.size() > 4 && root.compare(root.size() - 4, 4, ".zip") == 0;
  if (zipped) {
    std::string error;
    if (auto z = ZipLookup::open(root, paths, &error)) return z;
    warn("asset archive \"" + root + "\" cannot be opened (" + error + "); no asset will be found");
  }
  return std::make_unique<SearchPathLookup>(zipped ? std::string("/nonexistent-asset-root/") : root, paths);
}

}  // namespace engine
