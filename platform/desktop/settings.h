// The parent's sound choices, kept between runs in "settings.json" beside the game's flags (not
// in the game's own key-value store, which the game reads and writes as it pleases).
#pragma once
#include <string>

namespace desktop {

struct Settings {
  bool music = true;
  bool effects = true;
  bool operator==(const Settings&) const = default;
};

// The file in `dataDir`.
std::string settingsPath(const std::string& dataDir);
// What was saved; the defaults when there is no file. A damaged file or a wrong value gives one
// warning naming it, and the defaults for what cannot be read.
Settings loadSettings(const std::string& dataDir);
// Writes the whole file anew (through a temporary file, so a crash leaves the old one); false,
// with a warning, when it cannot.
bool saveSettings(const std::string& dataDir, const Settings& settings);

}  // namespace desktop
