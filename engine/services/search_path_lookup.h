// Asset lookup on the local file system: an asset root and ordered search paths inside it
// ("override/" before "" lets real art win over the generated pack).
#pragma once
#include <optional>
#include <string>
#include <vector>

#include "engine/services/file_lookup.h"

namespace engine {

class SearchPathLookup final : public FileLookup {
 public:
  // `searchPaths` are folders relative to `root`, tried in order; "" is the root itself. An
  // empty root is the working directory.
  explicit SearchPathLookup(std::string root, std::vector<std::string> searchPaths = {""});

  void setSearchPaths(std::vector<std::string> searchPaths);
  const std::vector<std::string>& searchPaths() const { return searchPaths_; }
  const std::string& root() const { return root_; }

  std::string fullPathForFilename(const std::string& name) const override;
  bool isFileExist(const std::string& name) const override;
  bool readFile(const std::string& name, std::string& out) const override;
  std::string resolve(const std::string& name) const override;
  bool readFilePrefix(const std::string& name, size_t maxBytes, std::string& out) const override;

  // `name` as a path relative to the root: leading "/" removed, "." and empty components
  // dropped, ".." folded into its parent. Nullopt when it would climb above the root or holds
  // a NUL byte. Patterns such as "*.mp3" are kept as literal names.
  static std::optional<std::string> normalize(const std::string& name);

 private:
  std::string root_;  // ends with "/"
  std::vector<std::string> searchPaths_;  // normalised, each empty or ending with "/"
};

}  // namespace engine
