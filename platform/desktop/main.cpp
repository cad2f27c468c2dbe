// plumora: the game in a window, or headless as a tool for tests and scripts.
#define SDL_MAIN_HANDLED
#include <cstdio>
#include <string>
#include <vector>

#include <SDL.h>

#include "platform/desktop/asset_location.h"
#include "platform/desktop/desktop_app.h"
#include "platform/desktop/game_entry.h"
#include "platform/desktop/options.h"
#include "platform/desktop/script.h"

int main(int argc, char** argv) {
  using namespace desktop;
  const ParsedOptions parsed = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
  if (!parsed.error.empty()) {
    std::fprintf(stderr, "plumora: %s\n(plumora --help lists every option)\n", parsed.error.c_str());
    return 2;
  }
  if (parsed.options.help) {
    std::fputs(usage().c_str(), stdout);
    return 0;
  }
  if (parsed.options.version) {
    std::fputs(versionText().c_str(), stdout);
    return 0;
  }
  const GameEntry game = gameEntry();
  const Options& o = parsed.options;
  if (!o.start.empty()) {
    bool known = false;
    for (const auto& entry : game.screens) known = known || entry.first == o.start;
    if (!known) {
      std::fprintf(stderr, "plumora: there is no screen called '%s'; the screens are:\n", o.start.c_str());
      for (const auto& entry : game.screens) std::fprintf(stderr, "  %s\n", entry.first.c_str());
      return 2;
    }
  }
  std::vector<ScriptCommand> script;
  if (!o.script.empty()) {
    ScriptParse p = loadScript(o.script);
    if (!p.ok()) {
      std::fprintf(stderr, "plumora: %s: %s\n", o.script.c_str(), p.error.c_str());
      return 2;
    }
    script = std::move(p.commands);
  }
  const AssetSearch assets =
      findAssets(executablePath(), o.assets, o.override, o.dataDir.empty() ? defaultDataDir() : o.dataDir);
  if (!assets.error.empty()) {
    std::fprintf(stderr, "plumora: %s\n", assets.error.c_str());
    return 2;
  }
  if (!assets.found()) {
    // Every picture becomes a placeholder and every sound silence: the game still plays.
    std::string where;
    for (const std::string& t : assets.tried) where += "\n  " + t;
    std::fprintf(stderr, "warning: the asset pack was not found; looked in:%s\ngive its folder with --assets DIR\n",
                 where.c_str());
  }
  int code = 0;
  {
    DesktopApp app(o, assets.paths, game, std::move(script));
    code = app.run();
  }
  // The rest of SDL (on X11 a D-Bus connection) once everything that used it is gone.
  SDL_Quit();
  return code;
}
