// The plumora command line.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace desktop {

// How the 768 x 1024 design space fills the window.
enum class Fit {
  Keep,     // the largest 3:4 viewport, bars beside or above it
  Stretch,  // the whole window, each axis on its own
};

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
  std::string assets;             // --assets: the pack's folder; empty to find it beside the executable
  std::string override;           // --override: real art that wins over the pack; empty for the default
  // --window WxH. Without it a window fits the display; headless runs use this size.
  int windowWidth = 600, windowHeight = 800;
  bool windowGiven = false;
  bool fullscreen = false;        // --fullscreen (F11 toggles it)
  Fit fit = Fit::Keep;            // --fit keep|stretch
  bool kiosk = false;             // --kiosk: full screen, and leaving needs a parent's held key
  bool mute = false;              // --mute: neither music nor sound effects this run
  bool noMusic = false;           // --no-music
  bool noEffects = false;         // --no-effects
  std::string renderer = "auto";  // --renderer software|gpu|auto
  bool help = false;              // --help
  bool version = false;           // --version
};

struct ParsedOptions {
  Options options;
  std::string error;  // empty when the command line is good
};

ParsedOptions parseOptions(const std::vector<std::string>& args);
// The text --help prints: every flag with one line each.
std::string usage();
// The text --version prints.
std::string versionText();
// The known flag nearest to `word` by edit distance (for "did you mean").
std::string nearestFlag(const std::string& word);
// $XDG_DATA_HOME/plumora, else ~/.local/share/plumora, else ./plumora-data.
std::string defaultDataDir();

}  // namespace desktop
