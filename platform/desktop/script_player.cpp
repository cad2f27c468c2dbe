// The script player. A command yields its events one by one (a tap a down then an up, a drag a
// down, its moves and an up), so the frame loop only ever asks "what is the next event, and is
// it due", and the memory of a script is its text's, however long its drags.
#include "platform/desktop/script_player.h"

#include <utility>

namespace desktop {

namespace {
// Frame times are sums of 1/60 s in doubles; a wait of 1 s must end after 60 frames, not 61.
constexpr double kSlack = 1e-6;
}  // namespace

ScriptPlayer::ScriptPlayer(std::vector<ScriptCommand> commands) : commands_(std::move(commands)) {}

void ScriptPlayer::beforeFrame(double now, ScriptTarget& target) {
  using K = ScriptCommand::Kind;
  while (next_ < commands_.size() && now + kSlack >= due_) {
    const ScriptCommand& c = commands_[next_];
    const int part = part_++;
    // Moves on to the next command once this one's last event is out.
    auto last = [&] { next_++, part_ = 0; };
    switch (c.kind) {
      case K::Wait:
        last();
        due_ = now + c.seconds;
        break;
      case K::Shot:
        last();
        target.shot(c.file);
        break;
      case K::KeyBack: last(); target.keyBack(); return;
      case K::Down: last(); target.touchDown(c.from, c.finger); return;
      case K::Move: last(); target.touchMove(c.from, c.finger); return;
      case K::Up: last(); target.touchUp(c.from, c.finger); return;
      case K::Tap:
        if (part == 0) {
          target.touchDown(c.from, c.finger);
        } else {
          last();
          target.touchUp(c.from, c.finger);
        }
        return;
      case K::Drag:
        if (part == 0) {
          target.touchDown(c.from, c.finger);
        } else if (part <= c.steps) {
          target.touchMove(c.from + (c.to - c.from) * (float(part) / float(c.steps)), c.finger);
        } else {
          last();
          target.touchUp(c.to, c.finger);
        }
        return;
    }
  }
}

bool ScriptPlayer::finished(double now) const { return next_ >= commands_.size() && now + kSlack >= due_; }

}  // namespace desktop
