// Persistent boolean flags in one file.
#pragma once
#include <string>

namespace engine {

class KeyValueStore {
 public:
  virtual ~KeyValueStore() = default;
  // False when the key is absent.
  virtual bool getBool(const std::string& key) const = 0;
  virtual void setBool(const std::string& key, bool value) = 0;
  // Writes the file atomically; false when it could not be written.
  virtual bool flush() = 0;
};

}  // namespace engine
