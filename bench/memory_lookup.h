// Asset files held in memory, so a benchmark measures the engine and not the disk.
#pragma once
#include <map>
#include <string>

#include "engine/services/file_lookup.h"

namespace bench_support {

class MemoryLookup : public engine::FileLookup {
 public:
  std::map<std::string, std::string> files;
  std::string fullPathForFilename(const std::string& name) const override { return name; }
  bool isFileExist(const std::string& name) const override { return files.count(name) > 0; }
  bool readFile(const std::string& name, std::string& out) const override {
    auto it = files.find(name);
    if (it == files.end()) return false;
    out = it->second;
    return true;
  }
};

}  // namespace bench_support
