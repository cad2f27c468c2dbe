// The script player. Taps and drags are broken into their down, move and up events up front, so
// the frame loop only ever asks "what is the next event, and is it due".
#include "platform/desktop/script_player.h"

namespace desktop {

namespace {
// Frame times are sums of 1/60 s in doubles; a wait of 1 s must end after 60 frames, not 61.
constexpr double kSlack = 1e-6;
}  // namespace

ScriptPlayer::ScriptPlayer(const std::vector<ScriptCommand>& commands) {
  using K = ScriptCommand::Kind;
  using S = Step::Kind;
  for (const ScriptCommand& c : commands) {
    switch (c.kind) {
      case K::Wait: steps_.push_back({S::Wait, {}, c.seconds, {}}); break;
      case K::Tap:
        steps_.push_back({S::Down, c.from});
        steps_.push_back({S::Up, c.from});
        break;
      case K::Down: steps_.push_back({S::Down, c.from}); break;
      case K::Move: steps_.push_back({S::Move, c.from}); break;
      case K::Up: steps_.push_back({S::Up, c.from}); break;
      case K::Drag:
        steps_.push_back({S::Down, c.from});
        for (int i = 1; i <= c.steps; ++i)
          steps_.push_back({S::Move, c.from + (c.to - c.from) * (float(i) / float(c.steps))});
        steps_.push_back({S::Up, c.to});
        break;
      case K::KeyBack: steps_.push_back({S::Key}); break;
      case K::Shot: steps_.push_back({S::Shot, {}, 0, c.file}); break;
    }
  }
}

void ScriptPlayer::beforeFrame(double now, ScriptTarget& target) {
  while (next_ < steps_.size() && now + kSlack >= due_) {
    const Step& s = steps_[next_++];
    switch (s.kind) {
      case Step::Kind::Wait: due_ = now + s.seconds; break;
      case Step::Kind::Shot: target.shot(s.file); break;
      case Step::Kind::Down: target.touchDown(s.point); return;
      case Step::Kind::Move: target.touchMove(s.point); return;
      case Step::Kind::Up: target.touchUp(s.point); return;
      case Step::Kind::Key: target.keyBack(); return;
    }
  }
}

bool ScriptPlayer::finished(double now) const { return next_ >= steps_.size() && now + kSlack >= due_; }

}  // namespace desktop
