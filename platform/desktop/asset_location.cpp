// The pack's lookup. Build trees nest the executable a few folders below the pack
// (build/dev/platform/desktop/plumora beside build/dev/pack), so a handful of parents are tried.
#include "platform/desktop/asset_location.h"

#include <filesystem>
#include <system_error>

namespace desktop {

namespace fs = std::filesystem;

namespace {
constexpr int kBuildTreeDepth = 4;

bool isPack(const fs::path& dir) {
  std::error_code ec;
  return fs::is_regular_file(dir / "index.json", ec);
}

bool isFolder(const fs::path& dir) {
  std::error_code ec;
  return fs::is_directory(dir, ec);
}

std::string absolutePath(const fs::path& p) {
  std::error_code ec;
  const fs::path a = fs::absolute(p, ec);
  return (ec ? p : a).lexically_normal().string();
}
}  // namespace

std::string executablePath() {
  std::error_code ec;
  const fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : p.string();
}

AssetSearch findAssets(const std::string& executable, const std::string& assetsFlag, const std::string& overrideFlag,
                       const std::string& dataDir) {
  AssetSearch r;
  if (!assetsFlag.empty()) {
    r.tried.push_back(absolutePath(assetsFlag));
    if (!isFolder(assetsFlag)) {
      r.error = "--assets '" + assetsFlag + "' is not a folder";
      return r;
    }
    r.paths.pack = absolutePath(assetsFlag);
  } else if (!executable.empty()) {
    const fs::path bin = fs::path(executable).parent_path();
    std::vector<fs::path> candidates{bin / ".." / "share" / "plumora" / "pack"};
    fs::path up = bin;
    for (int i = 0; i < kBuildTreeDepth && up.has_relative_path(); ++i, up = up.parent_path())
      candidates.push_back(up / "pack");
    for (const fs::path& c : candidates) {
      r.tried.push_back(absolutePath(c));
      if (isPack(c)) {
        r.paths.pack = absolutePath(c);
        break;
      }
    }
  }

  if (!overrideFlag.empty()) {
    if (!isFolder(overrideFlag)) {
      r.error = "--override '" + overrideFlag + "' is not a folder";
      return r;
    }
    r.paths.override = absolutePath(overrideFlag);
  } else if (r.found() && isFolder(fs::path(r.paths.pack) / "override")) {
    r.paths.override = absolutePath(fs::path(r.paths.pack) / "override");
  } else if (!dataDir.empty()) {
    r.paths.override = absolutePath(fs::path(dataDir) / "override");
  }
  return r;
}

}  // namespace desktop
