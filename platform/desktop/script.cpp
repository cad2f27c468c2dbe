// The script reader. Strict on purpose: a typo in a script should stop the run at its line, not
// quietly tap somewhere else.
#include "platform/desktop/script.h"

#include <charconv>
#include <cmath>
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

bool number(const std::string& word, double& out) {
  const char* end = word.data() + word.size();
  auto [ptr, ec] = std::from_chars(word.data(), end, out);
  return ec == std::errc() && ptr == end && std::isfinite(out);
}

struct Usage {
  const char* name;
  int numbers;
  const char* form;
};
constexpr Usage kUsages[] = {
    {"wait", 1, "wait SECONDS"},     {"tap", 2, "tap X Y"},   {"down", 2, "down X Y"},
    {"move", 2, "move X Y"},         {"up", 2, "up X Y"},     {"drag", 5, "drag X1 Y1 X2 Y2 STEPS"},
};

}  // namespace

ScriptParse parseScript(std::string_view text) {
  ScriptParse result;
  int lineNo = 0;
  size_t pos = 0;
  auto fail = [&](const std::string& why) {
    result.error = "line " + std::to_string(lineNo) + ": " + why;
    result.errorLine = lineNo;
    result.commands.clear();
    return result;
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
      if (static_cast<int>(w.size()) != usage->numbers + 1)
        return fail(std::string("expected '") + usage->form + "', got '" + std::string(line) + "'");
      double v[5] = {};
      for (int i = 0; i < usage->numbers; ++i)
        if (!number(w[i + 1], v[i])) return fail("'" + w[i + 1] + "' is not a number in '" + std::string(line) + "'");
      if (name == "wait") {
        if (v[0] < 0) return fail("a wait cannot be negative");
        cmd.kind = ScriptCommand::Kind::Wait;
        cmd.seconds = v[0];
      } else if (name == "drag") {
        if (v[4] < 1 || v[4] != std::floor(v[4]) || v[4] > 10000)
          return fail("the steps of a drag must be a whole number from 1 to 10000");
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
      }
    }
    result.commands.push_back(std::move(cmd));
    if (eol == text.size()) break;
  }
  return result;
}

ScriptParse loadScript(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    ScriptParse r;
    r.error = "cannot read the script file '" + path + "'";
    return r;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return parseScript(ss.str());
}

}  // namespace desktop
