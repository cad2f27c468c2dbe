// Command-line parsing; every bad value is an error naming the flag, so a typo never runs the
// game with a default the user did not ask for.
#include "platform/desktop/options.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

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

}  // namespace

std::string usage() {
  return "usage: plumora [options]\n"
         "  --start SCREEN        open the screen with that class name\n"
         "  --headless            no window, the fixed 1/60 s clock, as fast as possible\n"
         "  --seconds N           stop after N seconds of game time\n"
         "  --script FILE         touches, keys, waits and shots in design coordinates\n"
         "  --screenshot FILE[@S] a PNG of the frame at game time S (default: the last frame)\n"
         "  --trace               one line per scene change, sound, Java call and stored flag\n"
         "  --seed N              seed the random service\n"
         "  --no-ads              the desktop Java stand-in shows no adverts\n"
         "  --data-dir DIR        where the flags are stored\n"
         "  --window WxH          window size in pixels (default 600x800)\n"
         "  --renderer KIND       software, gpu, or auto (the GPU where there is one; default)\n";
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
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--no-ads") {
      o.noAds = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--start") {
      if (!value(o.start)) return r;
    } else if (a == "--script") {
      if (!value(o.script)) return r;
    } else if (a == "--data-dir") {
      if (!value(o.dataDir)) return r;
      if (o.dataDir.empty()) return r.error = "--data-dir needs a folder", r;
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
    } else {
      r.error = "unknown option '" + a + "'";
      return r;
    }
  }
  return r;
}

}  // namespace desktop
