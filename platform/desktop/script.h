// The --script language: touches, keys, waits and screenshots in design coordinates (origin
// bottom-left, y up), one command a line, "#" starting a comment.
//
//   wait S            let S seconds of game time pass
//   tap X Y           down and up at a point
//   down X Y [F] | move X Y [F] | up X Y [F]
//                     one finger F (1 to 10, default 1) goes down, moves, lifts
//   drag X1 Y1 X2 Y2 N   down, N moves along the line, up (finger 1)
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
  int finger = 1;      // down, move, up; taps and drags use finger 1
  std::string file;    // shot
};

struct ScriptParse {
  std::vector<ScriptCommand> commands;
  // Empty when the whole text is good; else "line N: what is wrong" for the first bad line.
  std::string error;
  int errorLine = 0;
  bool ok() const { return error.empty(); }
};

// The fingers a script may use.
constexpr int kScriptFingers = 10;

// A script never leaves a touch open: a down on a finger already down, a move or up of a finger
// that is not down, and a finger still down at the end are bad lines.
ScriptParse parseScript(std::string_view text);
// Reads and parses a file; a file that cannot be read, or a folder, is an error on line 0.
ScriptParse loadScript(const std::string& path);

}  // namespace desktop
