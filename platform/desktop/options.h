// The plumora command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

struct Options {
  std::string start;              // --start: a screen's class name; empty for the game's first
  bool headless = false;          // --headless
  double seconds = -1;            // --seconds: game time to run; below 0 for no limit
  std::string script;             // --script FILE
  std::string screenshot;         // --screenshot FILE[@SECONDS]
  double screenshotAt = -1;       //   the game time of the frame; below 0 for the last frame
  bool trace = false;             // --trace
  std::optional<uint64_t> seed;   // --seed N
  bool noAds = false;             // --no-ads
  std::string dataDir;            // --data-dir: empty for the per-user default
  int windowWidth = 600, windowHeight = 800;  // --window WxH: fits a laptop screen
  std::string renderer = "auto";  // --renderer software|gpu|auto
  bool help = false;              // --help
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is good
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
// The text --help prints.
std::string usage();
// $XDG_DATA_HOME/plumora, else ~/.local/share/plumora, else ./plumora-data.
std::string defaultDataDir();

}  // namespace desktop
