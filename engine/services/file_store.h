// The key-value store on disk (one JSON file, written atomically) and an in-memory one for
// tests and runs that must leave nothing behind.
#pragma once
#include <chrono>
#include <map>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "engine/services/key_value_store.h"

namespace engine {

// The file is a JSON object. Flags are JSON booleans; any other key or value found in it is
// kept as it was and written back, so a newer build's data survives an older one. A key whose
// value is not a boolean reads as false until setBool replaces it.
//
// A damaged file reads as empty with one warning. It is not lost: the next flush moves it aside
// to "<file>.damaged" (then "<file>.damaged.2", ... up to kDamagedCopies, the oldest copy giving
// way after that) before the new file takes its name. A file larger than kMaxFileBytes counts as
// damaged and is not parsed. Values the parser cannot hold (a number beyond the double range,
// a key or string with bytes that are not UTF-8) are mended where they stand (null, U+FFFD) so
// the other flags still read. A file that exists but may not be read (no permission) is not
// damaged: it is left alone and this run's flags stay in memory only; so is a file whose
// state cannot be looked at (an unsearchable folder, a link loop). A flush writes its temporary
// as "<file>" + kTemporaryInfix + six letters or digits; such files that a killed flush left
// behind are removed when the store opens, once older than kStaleTemporaryAge.
class FileStore final : public KeyValueStore {
 public:
  // `folder` is created when missing (a failure shows up as flush() == false).
  explicit FileStore(std::string folder, std::string fileName = "UserDefault.json");
  FileStore(const FileStore&) = delete;
  FileStore& operator=(const FileStore&) = delete;

  bool getBool(const std::string& key) const override;
  void setBool(const std::string& key, bool value) override;
  // Writes a temporary file in the same folder, syncs it, renames it over the store and syncs
  // the folder, so a crash leaves either the old file or the new one. Does nothing (and
  // succeeds) when nothing changed since the last successful flush.
  bool flush() override;

  const std::string& path() const { return path_; }

  // The store's object parsed from file text; false (with the reason) when the text is not a
  // JSON object. Exposed for the fuzz target.
  static bool parse(std::string_view text, nlohmann::json& out, std::string& error);
  // `text` with every number beyond the double range made null and every byte sequence that is
  // not UTF-8 (or an unpaired surrogate escape) made U+FFFD, inside strings; how many were mended
  // goes to `mended`. Everything else is left exactly as it was.
  static std::string mend(std::string_view text, int& mended);

  static constexpr size_t kMaxFileBytes = 4u << 20;
  static constexpr int kDamagedCopies = 5;
  // In no name a user would give a copy of the file, so a temporary is known for one.
  static constexpr const char* kTemporaryInfix = ".plumora-tmp.";
  // A flush takes milliseconds: a temporary this old belongs to no flush still running, in this
  // process or in another game started on the same folder.
  static constexpr std::chrono::seconds kStaleTemporaryAge{60};
 private:
  void load();
  void removeStaleTemporaries(const std::string& fileName);
  // Where the damaged file goes: the first free copy name, else the oldest copy's.
  std::string damagedCopyName() const;
  bool failOnce(const std::string& what);

  std::string folder_;
  std::string path_;
  nlohmann::json doc_ = nlohmann::json::object();
  bool dirty_ = false;
  bool keepDamaged_ = false;  // the file on disk is damaged: move it aside on flush
  bool leaveAlone_ = false;   // the file on disk may not be read: never write over it
  std::string lastFailure_;   // the last flush failure warned about, so it is said once
};

// Flags kept in memory; flush() only remembers what a file would now hold.
class MemoryStore final : public KeyValueStore {
 public:
  bool getBool(const std::string& key) const override;
  void setBool(const std::string& key, bool value) override;
  bool flush() override;
  const std::map<std::string, bool>& values() const { return values_; }
  // The flags as of the last flush.
  const std::map<std::string, bool>& flushed() const { return flushed_; }
  unsigned flushCount() const { return flushes_; }

 private:
  std::map<std::string, bool> values_;
  std::map<std::string, bool> flushed_;
  unsigned flushes_ = 0;
};

}  // namespace engine
