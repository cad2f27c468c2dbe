// Small helpers the two halves of the bath share: design points, sounds, and the fades that
// move a stage marker.
#pragma once
#include <cstdint>

#include "engine/core/geometry.h"
#include "src/app/design_space.h"

namespace engine {
class Action;
class AudioEngine;
class SkeletonNode;
}  // namespace engine

namespace bath {

inline engine::Vec2 at(engine::Vec2 design) { return {DX(design.x), DY(design.y)}; }

engine::AudioEngine* audio();
// A one-shot effect; 0 when there is no audio.
unsigned play(const char* file);

// A fade of an object whose opacity is its stage: the new stage starts when the fade ends,
// with no stage in between.
engine::Action* markerFadeTo(float t, uint8_t opacity);
engine::Action* markerFadeIn(float t);

void clearToPose(engine::SkeletonNode* skeleton);

}  // namespace bath
