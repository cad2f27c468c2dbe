// The --script language: touches, keys, waits and screenshots in design coordinates (origin
// bottom-left, y up), one command a line, "#" starting a comment.
//
//   wait S            let S seconds of game time pass
//   tap X Y           down and up at a point
//   down X Y | move X Y | up X Y
//   drag X1 Y1 X2 Y2 N   down, N moves along the line, up
//   key back          the back key
//   shot FILE         a PNG of the last frame drawn
#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/geometry.h"

namespace desktop {

struct ScriptCommand {
  enum class Kind { Wait, Tap, Down, Move, Up, Drag, KeyBack, Shot };
  Kind kind = Kind::Wait;
  int line = 0;
  double seconds = 0;  // wait
  engine::Vec2 from;   // the point of tap/down/move/up; the start of a drag
  engine::Vec2 to;     // the end of a drag
  int steps = 0;       // the moves of a drag
  std::string file;    // shot
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  // Empty when the whole text is good; else "line N: what is wrong" for the first bad line.
  std::string error;
  int errorLine = 0;
  bool ok() const { return error.empty(); }
};

ScriptParse parseScript(std::string_view text);
// Reads and parses a file; a file that cannot be read is an error on line 0.
ScriptParse loadScript(const std::string& path);

}  // namespace desktop
