// Plays a parsed script against the game clock: waits hold it back, each touch or key event
// gets a frame of its own, shots save the last frame drawn.
#pragma once
#include <string>
#include <vector>

#include "engine/core/geometry.h"
#include "platform/desktop/script.h"

namespace desktop {

// Where the player's events go: design points, as the script gives them, and the script's
// finger (1 to kScriptFingers).
class ScriptTarget {
 public:
  virtual ~ScriptTarget() = default;
  virtual void touchDown(engine::Vec2 designPoint, int finger) = 0;
  virtual void touchMove(engine::Vec2 designPoint, int finger) = 0;
  virtual void touchUp(engine::Vec2 designPoint, int finger) = 0;
  virtual void keyBack() = 0;
  virtual void shot(const std::string& file) = 0;
};

class ScriptPlayer {
 public:
  explicit ScriptPlayer(std::vector<ScriptCommand> commands);
  // Called before the frame that starts at game time `now`: ends waits that are due and takes
  // shots, then delivers at most one touch or key event.
  void beforeFrame(double now, ScriptTarget& target);
  // True once every command ran and the last wait is over.
  bool finished(double now) const;

 private:
  // Taps and drags are played one event at a time from their command, so a long drag costs
  // nothing until it plays: `part_` is the event of commands_[next_] that comes next.
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  int part_ = 0;
  double due_ = 0;
};

}  // namespace desktop
