// The child's side of the two balloon games for tests: waiting for the Go button, pressing it
// and waiting for the help card to close, and finding the balloons on the screen.
#pragma once
#include <string>
#include <vector>

#include "engine/core/node.h"
#include "src/screens/scene_skeleton.h"
#include "tests/support/harness.h"

namespace balloons_play {

// The Go button has grown in by 2.1 s; after the tap it spins and fades for 1 s and the help
// card shrinks for 0.9 s before the game starts.
inline void pressGo(testing_support::Harness& h) {
  h.advance(2.2);
  h.tap("go_button");
  h.advance(1.95);
}

// Every balloon the screen has made so far, in the order they were made.
inline std::vector<engine::Node*> balloons() {
  std::vector<engine::Node*> out;
  if (GameScreen* s = runningScreen())
    for (engine::Node* c : s->getChildren())
      if (c->getName().rfind("balloon_", 0) == 0) out.push_back(c);
  return out;
}

// The centre of a node's bounding box in design (window) coordinates.
inline engine::Vec2 centreOf(const engine::Node* n) {
  const engine::Rect box = n->getBoundingBox();
  return n->getParent()->convertToWorldSpace({box.midX(), box.midY()});
}

}  // namespace balloons_play
