// The script reader. Strict on purpose: a typo in a script should stop the run at its line, not
// quietly tap somewhere else.
#include "platform/desktop/script.h"

#include <array>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace desktop {

namespace {

std::vector<std::string> words(std::string_view line) {
  std::vector<std::string> out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i]))) ++i;
    if (i >= line.size() || line[i] == '#') break;
    size_t j = i;
    while (j < line.size() && !std::isspace(static_cast<unsigned char>(line[j]))) ++j;
    out.emplace_back(line.substr(i, j - i));
    i = j;
  }
  return out;
}

enum class Number { Good, NotANumber, OutOfRange };

// Points become floats in the engine, so a coordinate must fit a float, not only a double.
Number number(const std::string& word, double& out, double limit) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  if (ptr != end || word.empty()) return Number::NotANumber;
  if (ec == std::errc::result_out_of_range) return Number::OutOfRange;
  // "inf" and "nan" are words, not numbers; a finite number beyond the limit is out of range.
  if (ec != std::errc() || !std::isfinite(out)) return Number::NotANumber;
  if (std::fabs(out) > limit) return Number::OutOfRange;
  return Number::Good;
}

struct Usage {
  const char* name;
  int numbers;
  int optional;  // trailing numbers that may be left out (the finger)
  const char* form;
};
constexpr Usage kUsages[] = {
    {"wait", 1, 0, "wait SECONDS"},      {"tap", 2, 0, "tap X Y"},         {"down", 2, 1, "down X Y [FINGER]"},
    {"move", 2, 1, "move X Y [FINGER]"}, {"up", 2, 1, "up X Y [FINGER]"}, {"drag", 5, 0, "drag X1 Y1 X2 Y2 STEPS"},
};

}  // namespace

ScriptParse parseScript(std::string_view text) {
  ScriptParse result;
  int lineNo = 0;
  size_t pos = 0;
  // The line each finger went down on; 0 while it is up.
  std::array<int, kScriptFingers + 1> downOn{};
  auto fail = [&](const std::string& why) {
    result.error = "line " + std::to_string(lineNo) + ": " + why;
    result.errorLine = lineNo;
    result.commands.clear();
    return result;
  };
  auto busy = [&](int finger) {
    return "finger " + std::to_string(finger) + " is already down (since line " + std::to_string(downOn[finger]) +
           "); lift it with 'up' first, or give another finger: 'down X Y FINGER'";
  };
  while (pos <= text.size()) {
    const size_t eol = std::min(text.find('\n', pos), text.size());
    std::string_view line = text.substr(pos, eol - pos);
    pos = eol + 1;
    ++lineNo;
    const std::vector<std::string> w = words(line);
    if (w.empty()) {
      if (eol == text.size()) break;
      continue;
    }
    ScriptCommand cmd;
    cmd.line = lineNo;
    const std::string& name = w[0];
    if (name == "key") {
      if (w.size() != 2 || w[1] != "back") return fail("expected 'key back', got '" + std::string(line) + "'");
      cmd.kind = ScriptCommand::Kind::KeyBack;
    } else if (name == "shot") {
      if (w.size() != 2) return fail("expected 'shot FILE' (a file name without spaces)");
      cmd.kind = ScriptCommand::Kind::Shot;
      cmd.file = w[1];
    } else {
      const Usage* usage = nullptr;
      for (const Usage& u : kUsages)
        if (name == u.name) usage = &u;
      if (!usage)
        return fail("unknown command '" + name + "' (known: wait, tap, down, move, up, drag, key back, shot)");
      const int given = static_cast<int>(w.size()) - 1;
      if (given < usage->numbers || given > usage->numbers + usage->optional)
        return fail(std::string("expected '") + usage->form + "', got '" + std::string(line) + "'");
      double v[6] = {};
      for (int i = 0; i < given; ++i) {
        // A wait is game time in doubles; everything else is a point, a step count or a finger.
        const double limit = name == "wait" ? DBL_MAX : FLT_MAX;
        switch (number(w[i + 1], v[i], limit)) {
          case Number::Good: break;
          case Number::NotANumber: return fail("'" + w[i + 1] + "' is not a number in '" + std::string(line) + "'");
          case Number::OutOfRange:
            return fail("'" + w[i + 1] + "' is out of range in '" + std::string(line) + "' (at most " +
                        (name == "wait" ? "1.8e308" : "3.4e38") + ")");
        }
      }
      if (given > usage->numbers) {
        const double f = v[usage->numbers];
        if (f < 1 || f > kScriptFingers || f != std::floor(f))
          return fail("a finger is a whole number from 1 to " + std::to_string(kScriptFingers) + ", got '" +
                      w[usage->numbers + 1] + "'");
        cmd.finger = static_cast<int>(f);
      }
      if (name == "wait") {
        if (v[0] < 0) return fail("a wait cannot be negative");
        cmd.kind = ScriptCommand::Kind::Wait;
        cmd.seconds = v[0];
      } else if (name == "drag") {
        if (v[4] < 1 || v[4] != std::floor(v[4]) || v[4] > 10000)
          return fail("the steps of a drag must be a whole number from 1 to 10000");
        if (downOn[1]) return fail(busy(1));
        cmd.kind = ScriptCommand::Kind::Drag;
        cmd.from = {float(v[0]), float(v[1])};
        cmd.to = {float(v[2]), float(v[3])};
        cmd.steps = static_cast<int>(v[4]);
      } else {
        cmd.kind = name == "tap"    ? ScriptCommand::Kind::Tap
                   : name == "down" ? ScriptCommand::Kind::Down
                   : name == "move" ? ScriptCommand::Kind::Move
                                    : ScriptCommand::Kind::Up;
        cmd.from = {float(v[0]), float(v[1])};
        int& down = downOn[cmd.finger];
        const std::string finger = "finger " + std::to_string(cmd.finger);
        if ((cmd.kind == ScriptCommand::Kind::Tap || cmd.kind == ScriptCommand::Kind::Down) && down)
          return fail(busy(cmd.finger));
        if ((cmd.kind == ScriptCommand::Kind::Move || cmd.kind == ScriptCommand::Kind::Up) && !down)
          return fail("'" + name + "' of " + finger + ", which is not down");
        if (cmd.kind == ScriptCommand::Kind::Down) down = lineNo;
        if (cmd.kind == ScriptCommand::Kind::Up) down = 0;
      }
    }
    result.commands.push_back(std::move(cmd));
    if (eol == text.size()) break;
  }
  for (int f = 1; f <= kScriptFingers; ++f)
    if (downOn[f]) {
      // Reported where the open touch began: that is the line to finish.
      lineNo = downOn[f];
      return fail("finger " + std::to_string(f) + " goes down here and is never lifted; end the touch with 'up X Y" +
                  (f == 1 ? "" : " " + std::to_string(f)) + "'");
    }
  return result;
}

ScriptParse loadScript(const std::string& path) {
  std::error_code ec;
  if (std::filesystem::is_directory(path, ec)) {
    ScriptParse r;
    r.error = "the script '" + path + "' is a folder, not a file";
    return r;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ScriptParse r;
    r.error = "cannot read the script file '" + path + "'";
    return r;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  if (in.bad()) {
    ScriptParse r;
    r.error = "cannot read the script file '" + path + "'";
    return r;
  }
  return parseScript(ss.str());
}

}  // namespace desktop
