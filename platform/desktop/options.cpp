// Command-line parsing; every bad value is an error naming the flag, so a typo never runs the
// game with a default the user did not ask for.
#include "platform/desktop/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

#ifndef PLUMORA_VERSION
#define PLUMORA_VERSION "unknown"
#endif

namespace desktop {

namespace {

bool parseNumber(const std::string& s, double& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && std::isfinite(out);
}

bool parseU64(const std::string& s, uint64_t& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && !s.empty();
}

bool parseInt(const std::string& s, int& out) {
  const char* end = s.data() + s.size();
  auto [p, ec] = std::from_chars(s.data(), end, out);
  return ec == std::errc() && p == end && !s.empty();
}

struct Flag {
  const char* name;
  const char* value;  // the value's placeholder in --help; empty for a switch
  const char* help;
};

// Every flag, in the order --help lists them; the "did you mean" search uses the same table.
constexpr Flag kFlags[] = {
    {"--fullscreen", "", "full screen (F11 switches between full screen and a window)"},
    {"--window", "WxH", "window size in pixels (default: 3:4 at 85 % of the display's height)"},
    {"--fit", "keep|stretch", "keep: the largest 3:4 picture with bars; stretch: fill the window"},
    {"--kiosk", "", "child lock: full screen, leaving needs Escape held for 3 seconds"},
    {"--mute", "", "no music and no sound effects this run (M and S switch them back)"},
    {"--no-music", "", "no music this run (M switches it; the choice is remembered)"},
    {"--no-effects", "", "no sound effects this run (S switches them; the choice is remembered)"},
    {"--no-ads", "", "the desktop stand-in of the Java side shows no adverts"},
    {"--data-dir", "DIR", "where the flags and settings are stored (default: the XDG data folder)"},
    {"--assets", "DIR", "the asset pack to play (default: the one installed beside the executable)"},
    {"--override", "DIR", "real art that wins over the pack's files of the same name"},
    {"--start", "SCREEN", "open the screen with that class name"},
    {"--headless", "", "no window, the fixed 1/60 s clock, as fast as possible"},
    {"--seconds", "N", "stop after N seconds of game time"},
    {"--script", "FILE", "touches, keys, waits and shots in design coordinates"},
    {"--screenshot", "FILE[@S]", "a PNG of the frame at game time S (default: the last frame)"},
    {"--trace", "", "one line per scene change, sound, Java call and stored flag"},
    {"--seed", "N", "seed the random service"},
    {"--renderer", "KIND", "software, gpu, or auto (the GPU where there is one; the default)"},
    {"--help", "", "this list"},
    {"--version", "", "the version"},
};

size_t editDistance(const std::string& a, const std::string& b) {
  std::vector<size_t> row(b.size() + 1);
  for (size_t j = 0; j <= b.size(); ++j) row[j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    size_t diagonal = row[0];
    row[0] = i;
    for (size_t j = 1; j <= b.size(); ++j) {
      const size_t up = row[j];
      row[j] = std::min({row[j] + 1, row[j - 1] + 1, diagonal + (a[i - 1] == b[j - 1] ? 0 : 1)});
      diagonal = up;
    }
  }
  return row[b.size()];
}

}  // namespace

std::string usage() {
  std::string out = "usage: plumora [options]\n";
  for (const Flag& f : kFlags) {
    std::string left = std::string("  ") + f.name + (*f.value ? std::string(" ") + f.value : "");
    left.resize(std::max<size_t>(left.size() + 1, 26), ' ');
    out += left + f.help + "\n";
  }
  out += "In the window: F11 full screen, M music on/off, S sound effects on/off, Escape the back key.\n";
  return out;
}

std::string versionText() { return std::string("plumora ") + PLUMORA_VERSION + "\n"; }

std::string nearestFlag(const std::string& word) {
  // "-fullscreen" and "fullscreen" are meant as "--fullscreen": compare without the dashes.
  const std::string bare = word.substr(std::min(word.find_first_not_of('-'), word.size()));
  const Flag* best = &kFlags[0];
  size_t bestDistance = SIZE_MAX;
  for (const Flag& f : kFlags) {
    const size_t d = editDistance(bare, std::string(f.name).substr(2));
    if (d < bestDistance) bestDistance = d, best = &f;
  }
  return best->name;
}

std::string defaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/plumora";
  if (const char* home = std::getenv("HOME"); home && *home) return std::string(home) + "/.local/share/plumora";
  return "plumora-data";
}

ParsedOptions parseOptions(const std::vector<std::string>& args) {
  ParsedOptions r;
  Options& o = r.options;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) {
        r.error = a + " needs a value";
        return false;
      }
      out = args[++i];
      return true;
    };
    auto folder = [&](std::string& out) {
      if (!value(out)) return false;
      if (out.empty()) r.error = a + " needs a folder";
      return !out.empty();
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--no-ads") {
      o.noAds = true;
    } else if (a == "--fullscreen") {
      o.fullscreen = true;
    } else if (a == "--kiosk") {
      o.kiosk = true;
    } else if (a == "--mute") {
      o.mute = true;
    } else if (a == "--no-music") {
      o.noMusic = true;
    } else if (a == "--no-effects") {
      o.noEffects = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--start") {
      if (!value(o.start)) return r;
    } else if (a == "--script") {
      if (!value(o.script)) return r;
    } else if (a == "--data-dir") {
      if (!folder(o.dataDir)) return r;
    } else if (a == "--assets") {
      if (!folder(o.assets)) return r;
    } else if (a == "--override") {
      if (!folder(o.override)) return r;
    } else if (a == "--fit") {
      if (!value(v)) return r;
      if (v == "keep")
        o.fit = Fit::Keep;
      else if (v == "stretch")
        o.fit = Fit::Stretch;
      else
        return r.error = "--fit needs 'keep' or 'stretch'; got '" + v + "'", r;
    } else if (a == "--seconds") {
      if (!value(v)) return r;
      if (!parseNumber(v, o.seconds) || o.seconds < 0) return r.error = "--seconds needs a number of seconds, 0 or more; got '" + v + "'", r;
    } else if (a == "--seed") {
      if (!value(v)) return r;
      uint64_t seed = 0;
      if (!parseU64(v, seed)) return r.error = "--seed needs a whole number 0 or more; got '" + v + "'", r;
      o.seed = seed;
    } else if (a == "--screenshot") {
      if (!value(v)) return r;
      const size_t at = v.rfind('@');
      o.screenshot = v.substr(0, at);
      if (at != std::string::npos) {
        const std::string when = v.substr(at + 1);
        if (!parseNumber(when, o.screenshotAt) || o.screenshotAt < 0)
          return r.error = "--screenshot FILE@SECONDS needs a time of 0 or more; got '" + when + "'", r;
      }
      if (o.screenshot.empty()) return r.error = "--screenshot needs a file name", r;
    } else if (a == "--renderer") {
      if (!value(o.renderer)) return r;
      if (o.renderer != "software" && o.renderer != "gpu" && o.renderer != "auto")
        return r.error = "--renderer needs software, gpu or auto; got '" + o.renderer + "'", r;
    } else if (a == "--window") {
      if (!value(v)) return r;
      const size_t x = v.find('x');
      int w = 0, h = 0;
      // Larger than any screen is a typo, not a window.
      if (x == std::string::npos || !parseInt(v.substr(0, x), w) || !parseInt(v.substr(x + 1), h) || w < 16 ||
          h < 16 || w > 16384 || h > 16384)
        return r.error = "--window needs WIDTHxHEIGHT in pixels, each 16 to 16384; got '" + v + "'", r;
      o.windowWidth = w;
      o.windowHeight = h;
      o.windowGiven = true;
    } else {
      r.error = "unknown option '" + a + "'; did you mean " + nearestFlag(a) + "?";
      return r;
    }
  }
  // The child lock is a full-screen game: a window could be dragged aside or closed.
  if (o.kiosk) o.fullscreen = true;
  return r;
}

}  // namespace desktop
