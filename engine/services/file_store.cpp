// The file-backed key-value store and the in-memory one.
#include "engine/services/file_store.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <new>

#include "engine/services/log.h"

namespace engine {
namespace {

std::string errnoText() { return std::strerror(errno); }

bool readWhole(const std::string& path, std::string& out) {
  std::unique_ptr<FILE, int (*)(FILE*)> f(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!f) return false;
  char buf[16384];
  size_t got;
  try {
    while ((got = std::fread(buf, 1, sizeof buf, f.get())) > 0) out.append(buf, got);
  } catch (const std::bad_alloc&) {
    errno = ENOMEM;
    return false;
  }
  return !std::ferror(f.get());
}

bool exists(const std::string& path) {
  struct stat st;
  return ::lstat(path.c_str(), &st) == 0;
}

// The length of the UTF-8 sequence starting at p (1 to 4), or 0 when it is not one: overlong
// forms, surrogates and code points above U+10FFFF are refused as the JSON parser refuses them.
size_t utf8Length(const unsigned char* p, size_t n) {
  const unsigned c = p[0];
  if (c < 0x80) return 1;
  size_t len;
  unsigned min, cp;
  if ((c & 0xE0) == 0xC0) len = 2, min = 0x80, cp = c & 0x1F;
  else if ((c & 0xF0) == 0xE0) len = 3, min = 0x800, cp = c & 0x0F;
  else if ((c & 0xF8) == 0xF0) len = 4, min = 0x10000, cp = c & 0x07;
  else return 0;
  if (n < len) return 0;
  for (size_t i = 1; i < len; ++i) {
    if ((p[i] & 0xC0) != 0x80) return 0;
    cp = cp << 6 | (p[i] & 0x3F);
  }
  if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
  return len;
}

int hexValue(std::string_view s, size_t at) {
  if (at + 4 > s.size()) return -1;
  int v = 0;
  for (size_t i = at; i < at + 4; ++i) {
    const char c = s[i];
    const int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
    if (d < 0) return -1;
    v = v * 16 + d;
  }
  return v;
}

constexpr const char* kReplacement = "\xEF\xBF\xBD";  // U+FFFD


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
  removeStaleTemporaries(fileName);
  load();
}

void FileStore::removeStaleTemporaries(const std::string& fileName) {
  // A flush killed between mkstemp and rename leaves "<file>.plumora-tmp.XXXXXX" for good. Only
  // names of exactly that shape are ours beyond doubt, so only they go, and only once older than
  // kStaleTemporaryAge: a second game started on the same folder must not take the temporary
  // that the first one is flushing right now.
  // Builds before the infix wrote "<file>.XXXXXX"; those are left alone, since a user's own
  // "<file>.backup" has that shape too, and a stray file is better than a lost one.
  const std::string prefix = fileName + kTemporaryInfix;
  const auto now = std::filesystem::file_time_type::clock::now();
  std::error_code ec;
  for (const auto& entry : std::filesystem::directory_iterator(folder_, ec)) {
    const std::string name = entry.path().filename().string();
    if (name.size() != prefix.size() + 6 || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string suffix = name.substr(prefix.size());
    if (!std::all_of(suffix.begin(), suffix.end(), [](unsigned char c) { return std::isalnum(c); })) continue;
    // mkstemp makes a plain file: a folder or a link of that name is not one of ours.
    std::error_code statError;
    if (entry.symlink_status(statError).type() != std::filesystem::file_type::regular || statError) continue;
    const auto changed = entry.last_write_time(statError);
    if (statError || now - changed < kStaleTemporaryAge) continue;
    std::filesystem::remove(entry.path(), statError);
  }
}

std::string FileStore::damagedCopyName() const {
  std::string oldest;
  std::filesystem::file_time_type oldestTime{};
  for (int n = 1; n <= kDamagedCopies; ++n) {
    const std::string name = path_ + ".damaged" + (n == 1 ? "" : "." + std::to_string(n));
    if (!exists(name)) return name;
    std::error_code ec;
    // Only a plain file may give way; a folder of that name is passed over.
    if (!std::filesystem::is_regular_file(name, ec)) continue;
    const auto t = std::filesystem::last_write_time(name, ec);
    if (!ec && (oldest.empty() || t < oldestTime)) {
      oldest = name;
      oldestTime = t;
    }
  }
  return oldest;
}

std::string FileStore::mend(std::string_view text, int& mended) {
  std::string out;
  out.reserve(text.size());
  mended = 0;
  size_t i = 0;
  while (i < text.size()) {
    const char c = text[i];
    if (c == '"') {
      out += c;
      ++i;
      while (i < text.size() && text[i] != '"') {
        const auto* p = reinterpret_cast<const unsigned char*>(text.data() + i);
        if (text[i] == '\\' && i + 1 < text.size()) {
          if (text[i + 1] == 'u') {
            const int v = hexValue(text, i + 2);
            if (v >= 0xD800 && v <= 0xDBFF) {
              const int low = i + 7 < text.size() && text[i + 6] == '\\' && text[i + 7] == 'u' ? hexValue(text, i + 8) : -1;
              if (low >= 0xDC00 && low <= 0xDFFF) {
                out.append(text.substr(i, 12));
                i += 12;
                continue;
              }
            }
            if (v >= 0xD800 && v <= 0xDFFF) {
              out += "\\ufffd";
              ++mended;
              i += 6;
              continue;
            }
          }
          out.append(text.substr(i, 2));
          i += 2;
          continue;
        }
        const size_t len = utf8Length(p, text.size() - i);
        if (len == 0) {
          out += kReplacement;
          ++mended;
          ++i;
          continue;
        }
        out.append(text.substr(i, len));
        i += len;
      }
      if (i < text.size()) out += text[i++];
      continue;
    }
    if (c == '-' || (c >= '0' && c <= '9')) {
      size_t j = i;
      while (j < text.size() && (std::isdigit(static_cast<unsigned char>(text[j])) || std::strchr("+-.eE", text[j]))) ++j;
      const std::string number(text.substr(i, j - i));
      errno = 0;
      const double v = std::strtod(number.c_str(), nullptr);
      if (errno == ERANGE && std::isinf(v)) {
        out += "null";
        ++mended;
      } else {
        out += number;
      }
      i = j;
      continue;
    }
    out += c;
    ++i;
  }
  return out;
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
  if (::stat(path_.c_str(), &st) != 0) {
    // First run, or a folder that cannot hold the file (the save says why): nothing saved yet.
    if (errno == ENOENT || errno == ENOTDIR) return;
    // Something is there that cannot be looked at (a folder we may not search, a loop of links,
    // an I/O error). As with a file we may not read, it may hold every flag the child earned:
    // it is left as it is and nothing is written over it.
    warn("store file \"" + path_ + "\" cannot be looked at (" + errnoText() +
         "); starting with no saved flags, the file is left as it is and this run's flags are not saved");
    leaveAlone_ = true;
    return;
  }

  std::string text, why;
  const std::string consequence = "; starting with no saved flags, and the file is moved aside at the next save";
  if (st.st_size > off_t(kMaxFileBytes)) {
    warn("store file \"" + path_ + "\" is damaged (" + std::to_string(st.st_size) + " bytes, more than a store file of " +
         std::to_string(kMaxFileBytes >> 20) + " MB can be; it is not read)" + consequence);
  } else if (!readWhole(path_, text)) {
    if (errno == EACCES || errno == EPERM) {
      // Not damaged, only closed to us: moving it aside or saving over it would lose it.
      warn("store file \"" + path_ + "\" may not be read (" + errnoText() +
           "); starting with no saved flags, the file is left as it is and this run's flags are not saved");
      leaveAlone_ = true;
      return;
    }
    warn("store file \"" + path_ + "\" cannot be read (" + errnoText() + ")" + consequence);
  } else if (!parse(text, doc_, why)) {
    int mended = 0;
    std::string again;
    if (parse(mend(text, mended), doc_, again) && mended > 0) {
      warn("store file \"" + path_ + "\" holds " + std::to_string(mended) +
           " value(s) that cannot be read (" + why + "); they are replaced, every other flag is kept");
      dirty_ = true;  // the next flush writes the mended file
      return;
    }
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

bool FileStore::failOnce(const std::string& what) {
  // The hub flushes on every visit: one line for a failure, not one per visit.
  const std::string line = "store file \"" + path_ + "\" not saved: " + what + "; the flags stay in memory only";
  if (line != lastFailure_) warn(line);
  lastFailure_ = line;
  return false;
}

bool FileStore::flush() {
  if (!dirty_) return true;
  auto fail = [&](const std::string& what) { return failOnce(what); };
  if (leaveAlone_) return fail("the file on disk may not be read, so it is not written over");

  std::error_code ec;
  std::filesystem::create_directories(folder_, ec);
  // Invalid UTF-8 in a key must not make the write throw; such bytes become U+FFFD.
  const std::string text =
      doc_.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";

  std::string tmp = path_ + kTemporaryInfix + "XXXXXX";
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
    const std::string aside = damagedCopyName();
    if (aside.empty()) {
      ::unlink(tmp.c_str());
      return fail("no name is free to keep the damaged file under (\"" + path_ + ".damaged\" and its numbered copies)");
    }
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
  lastFailure_.clear();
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
