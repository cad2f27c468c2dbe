// A timed action that shows a list of images in turn on a sprite, like a flip book.
#pragma once
#include <string>
#include <vector>

#include "engine/actions/action.h"

namespace engine {

struct Texture;

class FrameAnimation : public ActionInterval {
 public:
  // The images are looked up once, here, so a missing one warns when the animation is made
  // and shows the placeholder in its turn.
  FrameAnimation(std::vector<std::string> files, float delayPerFrame, unsigned loops,
                 bool restoreOriginal);
  void startWithTarget(Node* target) override;
  void update(float t) override;
  void stop() override;

  size_t frameCount() const { return frames_.size(); }
  // The frame index shown at progress t, 0 .. frameCount()-1.
  size_t frameAt(float t) const;

 private:
  std::vector<Texture*> frames_;  // owned by the texture cache
  unsigned loops_;
  bool restoreOriginal_;
  class Sprite* sprite_ = nullptr;
  Texture* original_ = nullptr;
  size_t shown_ = 0;
  bool hasShown_ = false;
};

namespace act {
// Shows `files` in turn, `delayPerFrame` seconds each, `loops` times over (0 counts as 1). The
// last frame stays on the sprite at the end unless `restoreOriginal` asks for the picture the
// sprite had when the animation started. Stopped early, the sprite keeps the frame it was on.
Action* frameAnimation(std::vector<std::string> files, float delayPerFrame, unsigned loops = 1,
                       bool restoreOriginal = false);
}  // namespace act

}  // namespace engine
