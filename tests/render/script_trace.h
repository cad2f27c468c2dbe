// Runs the plumora executable headless and hands back its trace, for the tests that play an
// activity's script from start to end; and small finders over the trace lines.
#pragma once
#ifdef PLUMORA_EXE
#include <sys/wait.h>

#include <cstdio>
#include <string>
#include <vector>

namespace script_trace {

// Standard output of `plumora ARGS` (stderr dropped) as lines; the exit code in `exitCode`.
inline std::vector<std::string> traceOf(const std::string& args, int& exitCode) {
  std::vector<std::string> out;
  const std::string cmd =
      std::string("SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy '") + PLUMORA_EXE + "' " + args + " 2>/dev/null";
  FILE* p = popen(cmd.c_str(), "r");
  if (!p) return out;
  char line[4096];
  while (std::fgets(line, sizeof line, p)) {
    std::string s(line);
    if (!s.empty() && s.back() == '\n') s.pop_back();
    out.push_back(s);
  }
  const int status = pclose(p);
  exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return out;
}

// Index of the first line holding `text` at or after `from`; -1 when there is none.
inline int find(const std::vector<std::string>& lines, const std::string& text, int from = 0) {
  for (int i = from; i < int(lines.size()); ++i)
    if (lines[i].find(text) != std::string::npos) return i;
  return -1;
}

// How many lines hold `text`.
inline int count(const std::vector<std::string>& lines, const std::string& text) {
  int n = 0;
  for (const std::string& l : lines) n += l.find(text) != std::string::npos;
  return n;
}

// The game time a trace line starts with.
inline double timeOf(const std::string& line) { return std::stod(line.substr(0, line.find(' '))); }

}  // namespace script_trace
#endif
