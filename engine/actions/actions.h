// The timed and instant actions screens run on nodes. Each function makes a new action owned by
// the release pool until a node runs it or a composite holds it.
#pragma once
#include <functional>
#include <initializer_list>
#include <vector>

#include "engine/actions/action.h"
#include "engine/core/geometry.h"

namespace engine::act {

Action* moveTo(float t, Vec2 p);
Action* moveBy(float t, Vec2 d);
Action* jumpTo(float t, Vec2 p, float height, int jumps);
Action* jumpBy(float t, Vec2 d, float height, int jumps);
Action* scaleTo(float t, float s);
Action* scaleTo(float t, float sx, float sy);
Action* scaleBy(float t, float s);
Action* rotateTo(float t, float deg);
// Angles about the x, y and z axes; the y angle turns the node about its vertical axis and the
// z angle is the ordinary clockwise rotation.
Action* rotateTo(float t, Vec3 deg);
Action* rotateBy(float t, float deg);
Action* fadeIn(float t);
Action* fadeOut(float t);
Action* fadeTo(float t, uint8_t opacity);
Action* tintTo(float t, Color3B c);
Action* show();
Action* hide();
Action* removeSelf();
Action* delay(float t);
Action* call(std::function<void()> fn);
Action* sequence(std::vector<Action*> actions);
Action* spawn(std::vector<Action*> actions);
Action* repeat(Action* inner, unsigned times);
Action* repeatForever(Action* inner);
Action* easeBackOut(Action* inner);
Action* easeBackIn(Action* inner);
Action* easeBackInOut(Action* inner);
Action* easeElasticIn(Action* inner, float period = 0.3f);
Action* easeElasticOut(Action* inner, float period = 0.3f);
Action* easeElasticInOut(Action* inner, float period = 0.3f);
Action* easeSineInOut(Action* inner);

template <class... A>
Action* sequence(Action* first, A*... rest) { return sequence(std::vector<Action*>{first, rest...}); }
template <class... A>
Action* spawn(Action* first, A*... rest) { return spawn(std::vector<Action*>{first, rest...}); }

// A timed action that calls fn(t) with t from 0 to 1: the base of the few node-specific actions
// (progress bars, frame animations) that live beside their nodes.
Action* custom(float t, std::function<void(Node*)> start, std::function<void(Node*, float)> update);

}  // namespace engine::act

namespace engine::ease {
// The standard easing curves, t and result 0..1 at the ends.
float backIn(float t);
float backOut(float t);
float backInOut(float t);
float elasticIn(float t, float period);
float elasticOut(float t, float period);
float elasticInOut(float t, float period);
float sineInOut(float t);
}  // namespace engine::ease
