// The settings file: a small JSON object, read leniently (a key that is missing or wrong keeps its
// default) and written whole.
#include "platform/desktop/settings.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <system_error>

#include "engine/services/log.h"

namespace desktop {

namespace fs = std::filesystem;

namespace {
// Far more than two booleans need: a bigger file is not ours.
constexpr std::uintmax_t kLargestFile = 64 * 1024;

struct Key {
  const char* name;
  bool Settings::*field;
};
constexpr Key kKeys[] = {{"music", &Settings::music}, {"effects", &Settings::effects}};
}  // namespace

std::string settingsPath(const std::string& dataDir) { return (fs::path(dataDir) / "settings.json").string(); }

Settings loadSettings(const std::string& dataDir) {
  Settings s;
  const std::string path = settingsPath(dataDir);
  std::error_code ec;
  if (!fs::exists(path, ec)) return s;
  const std::uintmax_t size = fs::file_size(path, ec);
  if (ec || size > kLargestFile) {
    engine::warn("settings '" + path + "': not a settings file (" + (ec ? ec.message() : std::to_string(size) + " bytes") +
                 "); music and sound effects are on");
    return s;
  }
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  const nlohmann::json j = nlohmann::json::parse(text.str(), nullptr, false);
  if (!in || j.is_discarded() || !j.is_object()) {
    engine::warn("settings '" + path + "': cannot be read as a JSON object; music and sound effects are on");
    return s;
  }
  for (const Key& k : kKeys) {
    const auto it = j.find(k.name);
    if (it == j.end()) continue;
    if (it->is_boolean())
      s.*k.field = it->get<bool>();
    else
      engine::warn("settings '" + path + "': \"" + k.name + "\" should be true or false, not " + it->dump() +
                   "; it stays on");
  }
  return s;
}

bool saveSettings(const std::string& dataDir, const Settings& s) {
  const std::string path = settingsPath(dataDir);
  std::error_code ec;
  fs::create_directories(dataDir, ec);
  nlohmann::json j = nlohmann::json::object();
  for (const Key& k : kKeys) j[k.name] = s.*k.field;
  const std::string temp = path + ".new";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    out << j.dump(2) << "\n";
    out.flush();
    if (!out) {
      engine::warn("settings '" + path + "': cannot be written; the choice lasts until the game ends");
      fs::remove(temp, ec);
      return false;
    }
  }
  fs::rename(temp, path, ec);
  if (ec) {
    engine::warn("settings '" + path + "': cannot be replaced (" + ec.message() + "); the choice lasts until the game ends");
    fs::remove(temp, ec);
    return false;
  }
  return true;
}

}  // namespace desktop
