// The file-backed key-value store and the in-memory one.
#include "engine/services/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/services/log.h"

namespace engine {
namespace {

std::string errnoText() { return std::strerror(errno); }

bool readWhole(const std::string& path, std::string& out) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return false;
  char buf[16384];
  size_t got;
  while ((got = std::fread(buf, 1, sizeof buf, f.get())) > 0) out.append(buf, got);
  return !std::ferror(f.get());
}

bool writeAll(int fd, const std::string& text) {
  size_t done = 0;
  while (done < text.size()) {
    ssize_t n = ::write(fd, text.data() + done, text.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    done += size_t(n);
  }
  return true;
}

}  // namespace

FileStore::FileStore(std::string folder, std::string fileName)
    : folder_(folder.empty() ? "." : std::move(folder)) {
  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  path_ = folder_ + (folder_.back() == '/' ? "" : "/") + fileName;
  load();
}

bool FileStore::parse(std::string_view text, nlohmann::json& out, std::string& error) {
  // Parsing is iterative but writing the document back is recursive, so a value nested
  // thousands deep would overflow the stack on the next flush. No flags file needs more than a
  // few levels.
  constexpr int kMaxDepth = 128;
  bool tooDeep = false;
  auto limit = [&](int depth, nlohmann::json::parse_event_t, nlohmann::json&) {
    if (depth > kMaxDepth) tooDeep = true;
    return !tooDeep;  // once too deep, keep nothing more
  };
  try {
    nlohmann::json doc = nlohmann::json::parse(text.begin(), text.end(), limit);
    if (tooDeep) {
      error = "nested deeper than " + std::to_string(kMaxDepth) + " levels";
      return false;
    }
    if (!doc.is_object()) {
      error = "top level is not a JSON object";
      return false;
    }
    out = std::move(doc);
    return true;
  } catch (const nlohmann::json::exception& e) {
    error = e.what();
    return false;
  }
}

void FileStore::load() {
  struct stat st;
  if (::stat(path_.c_str(), &st) != 0 && errno == ENOENT) return;  // first run: nothing saved

  std::string text, why;
  const std::string consequence =
      "; starting with no saved flags, the old file is kept as \"" + path_ + ".damaged\"";
  if (!readWhole(path_, text)) {
    warn("store file \"" + path_ + "\" cannot be read (" + errnoText() + ")" + consequence);
  } else if (!parse(text, doc_, why)) {
    warn("store file \"" + path_ + "\" is damaged (" + why + ")" + consequence);
  } else {
    return;
  }
  doc_ = nlohmann::json::object();
  keepDamaged_ = true;
  dirty_ = true;  // so the next flush replaces the damaged file with a sound one
}

bool FileStore::getBool(const std::string& key) const {
  auto it = doc_.find(key);
  return it != doc_.end() && it->is_boolean() && it->get<bool>();
}

void FileStore::setBool(const std::string& key, bool value) {
  auto it = doc_.find(key);
  if (it != doc_.end() && it->is_boolean() && it->get<bool>() == value) return;
  doc_[key] = value;
  dirty_ = true;
}

bool FileStore::flush() {
  if (!dirty_) return true;
  auto fail = [&](const std::string& what) {
    warn("store file \"" + path_ + "\" not saved: " + what + "; the flags stay in memory only");
    return false;
  };

  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // Invalid UTF-8 in a key must not make the write throw; such bytes become U+FFFD.
  const std::string text =
      doc_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  std::string tmp = path_ + ".XXXXXX";
  int fd = ::mkstemp(tmp.data());
  if (fd < 0) return fail("cannot create a file in \"" + folder_ + "\" (" + errnoText() + ")");
  bool ok = writeAll(fd, text) && ::fsync(fd) == 0;
  std::string err = ok ? "" : errnoText();
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errnoText();
  }
  if (!ok) {
    ::unlink(tmp.c_str());
    return fail("writing \"" + tmp + "\" failed (" + err + ")");
  }

  if (keepDamaged_) {
    std::string aside = path_ + ".damaged";
    if (::rename(path_.c_str(), aside.c_str()) != 0 && errno != ENOENT) {
      err = errnoText();
      ::unlink(tmp.c_str());
      return fail("cannot move the damaged file aside to \"" + aside + "\" (" + err + ")");
    }
  }
  if (::rename(tmp.c_str(), path_.c_str()) != 0) {
    err = errnoText();
    ::unlink(tmp.c_str());
    return fail("renaming \"" + tmp + "\" failed (" + err + ")");
  }

  // The rename is only durable once the folder itself is synced. Some file systems cannot
  // sync a folder; the file is in place either way, so that is not reported as a failure.
  int dir = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    ::fsync(dir);
    ::close(dir);
  }
  dirty_ = false;
  keepDamaged_ = false;
  return true;
}

bool MemoryStore::getBool(const std::string& key) const {
  auto it = values_.find(key);
  return it != values_.end() && it->second;
}

void MemoryStore::setBool(const std::string& key, bool value) { values_[key] = value; }

bool MemoryStore::flush() {
  flushed_ = values_;
  ++flushes_;
  return true;
}

}  // namespace engine
