// Finds asset files by name under the search paths, never outside the asset root.
#pragma once
#include <string>
#include <vector>

namespace engine {

class FileLookup {
 public:
  virtual ~FileLookup() = default;
  // The full path of the first search path that holds `name`; the name as given when none does.
  virtual std::string fullPathForFilename(const std::string& name) const = 0;
  virtual bool isFileExist(const std::string& name) const = 0;
  // The file's bytes; false when it cannot be found or read.
  virtual bool readFile(const std::string& name, std::string& out) const = 0;
};

}  // namespace engine
