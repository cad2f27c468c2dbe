// Search-path lookup: names are folded to root-relative paths before any file is touched, so
// neither ".." nor an absolute name can reach a file outside the asset root.
#include "engine/services/search_path_lookup.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <new>

namespace engine {
namespace {

bool isRegularFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

bool readAt(const std::string& path, size_t maxBytes, std::string& out) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return false;
  std::string bytes;
  char buf[65536];
  // A file too big for the memory left is a file that cannot be read, not the end of the game.
  try {
    while (bytes.size() < maxBytes) {
      size_t want = std::min(sizeof buf, maxBytes - bytes.size());
      size_t got = std::fread(buf, 1, want, f.get());
      bytes.append(buf, got);
      if (got < want) break;
    }
  } catch (const std::bad_alloc&) {
    return false;
  }
  if (std::ferror(f.get())) return false;
  out = std::move(bytes);
  return true;
}

}  // namespace

std::optional<std::string> SearchPathLookup::normalize(const std::string& name) {
  if (name.find('\0') != std::string::npos) return std::nullopt;
  std::vector<std::string> parts;
  size_t start = 0;
  while (start <= name.size()) {
    size_t end = name.find('/', start);
    if (end == std::string::npos) end = name.size();
    std::string part = name.substr(start, end - start);
    if (part == "..") {
      if (parts.empty()) return std::nullopt;
      parts.pop_back();
    } else if (!part.empty() && part != ".") {
      parts.push_back(std::move(part));
    }
    start = end + 1;
  }
  std::string out;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i) out += '/';
    out += parts[i];
  }
  return out;
}

SearchPathLookup::SearchPathLookup(std::string root, std::vector<std::string> searchPaths)
    : root_(root.empty() ? "./" : std::move(root)) {
  if (root_.back() != '/') root_ += '/';
  setSearchPaths(std::move(searchPaths));
}

void SearchPathLookup::setSearchPaths(std::vector<std::string> searchPaths) {
  searchPaths_.clear();
  for (const auto& sp : searchPaths) {
    // A search path that climbs out of the root is dropped rather than followed.
    auto folded = normalize(sp);
    if (!folded) continue;
    if (!folded->empty()) *folded += '/';
    searchPaths_.push_back(std::move(*folded));
  }
}

std::string SearchPathLookup::resolve(const std::string& name) const {
  auto rel = normalize(name);
  if (!rel || rel->empty()) return {};
  for (const auto& sp : searchPaths_) {
    std::string candidate = root_ + sp + *rel;
    if (isRegularFile(candidate)) return candidate;
  }
  return {};
}

std::string SearchPathLookup::fullPathForFilename(const std::string& name) const {
  std::string found = resolve(name);
  return found.empty() ? name : found;
}

bool SearchPathLookup::isFileExist(const std::string& name) const { return !resolve(name).empty(); }

bool SearchPathLookup::readFile(const std::string& name, std::string& out) const {
  return readFilePrefix(name, std::string::npos, out);
}

bool SearchPathLookup::readFilePrefix(const std::string& name, size_t maxBytes,
                                      std::string& out) const {
  std::string path = resolve(name);
  return !path.empty() && readAt(path, maxBytes, out);
}

}  // namespace engine
