// Where the executable finds its asset pack: nothing about the build machine is compiled in, so
// the same binary runs from its build folder, from an install prefix and from a Debian package.
#pragma once
#include <string>
#include <vector>

namespace desktop {

struct AssetPaths {
  std::string pack;      // the generated asset pack
  std::string override;  // real art that wins over the pack; may not exist
};

struct AssetSearch {
  AssetPaths paths;
  std::vector<std::string> tried;  // the folders looked at for the pack, in order
  std::string error;               // a bad --assets or --override folder; empty when fine
  bool found() const { return !paths.pack.empty(); }
};

// The running executable's own file (from /proc/self/exe); empty when it cannot be read.
std::string executablePath();

// The pack: `assetsFlag` when given; else PREFIX/share/plumora/pack for an executable in
// PREFIX/bin; else the build tree's pack, a "pack" folder in one of the executable's parent
// folders. A pack folder is one holding the generator's "index.json".
// The override folder: `overrideFlag` when given; else the pack's own "override" (the build
// tree links it to the source tree's assets/override); else DATA_DIR/override, where a parent can
// drop real art for an installed game.
AssetSearch findAssets(const std::string& executable, const std::string& assetsFlag, const std::string& overrideFlag,
                       const std::string& dataDir);

}  // namespace desktop
