// Feeds arbitrary bytes to the --script reader. Whatever it accepts must play to its end: every
// point a finite float, every finger in range, each finger's touches balanced (down, moves, up,
// never a move or up of a finger that is not down), and no touch left open when it finishes.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/desktop/script.h"
#include "platform/desktop/script_player.h"

namespace {

class Checker final : public desktop::ScriptTarget {
 public:
  void touchDown(engine::Vec2 p, int f) override { check(p, f, !down[f]), down[f] = true, ++events; }
  void touchMove(engine::Vec2 p, int f) override { check(p, f, down[f]), ++events; }
  void touchUp(engine::Vec2 p, int f) override { check(p, f, down[f]), down[f] = false, ++events; }
  void keyBack() override { ++events; }
  void shot(const std::string& file) override {
    if (file.empty()) __builtin_trap();
  }
  bool anyDown() const {
    for (bool d : down)
      if (d) return true;
    return false;
  }
  bool down[desktop::kScriptFingers + 1] = {};
  size_t events = 0;

 private:
  static void check(engine::Vec2 p, int f, bool ok) {
    if (!ok || f < 1 || f > desktop::kScriptFingers || !std::isfinite(p.x) || !std::isfinite(p.y)) __builtin_trap();
  }
};

// Taps and drags are several events each; a script of long drags is played only when it is short
// enough to finish quickly (its reading is what is fuzzed first of all).
constexpr size_t kMostEvents = 200000;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  desktop::ScriptParse p = desktop::parseScript(text);
  if (!p.ok()) {
    if (!p.commands.empty() || p.errorLine < 1 || p.error.rfind("line ", 0) != 0) __builtin_trap();
    return 0;
  }
  size_t events = 0;
  for (const desktop::ScriptCommand& c : p.commands) {
    if (!std::isfinite(c.from.x) || !std::isfinite(c.from.y) || !std::isfinite(c.to.x) || !std::isfinite(c.to.y) ||
        !(c.seconds >= 0) || c.finger < 1 || c.finger > desktop::kScriptFingers)
      __builtin_trap();
    events += c.kind == desktop::ScriptCommand::Kind::Drag ? size_t(c.steps) + 2 : 2;
  }
  if (events > kMostEvents) return 0;
  desktop::ScriptPlayer player(std::move(p.commands));
  Checker checker;
  // Game time steps grow each frame, so long waits pass in a few thousand frames; a wait near
  // the double range may outlast the clock, and the script is then simply left unfinished.
  double now = 0, step = 1.0 / 60;
  for (size_t frames = 0; !player.finished(now) && frames < events + 8192 && std::isfinite(now); ++frames) {
    player.beforeFrame(now, checker);
    now += step;
    if (step < 1e300) step *= 1.02;
  }
  if (player.finished(now) && (checker.anyDown() || checker.events > events)) __builtin_trap();
  return 0;
}
