// Small helpers the two halves of the feeding screen share: design points, sounds, random
// draws, state fades and the call steps that run a numbered operation inside a sequence.
#pragma once
#include <cstdint>

#include "engine/actions/actions.h"
#include "engine/core/geometry.h"
#include "src/activities/EatingScene.h"
#include "src/app/design_space.h"

namespace engine {
class AudioEngine;
}

namespace feeding {

inline engine::Vec2 at(engine::Vec2 design) { return {DX(design.x), DY(design.y)}; }

engine::AudioEngine* audio();
// An effect played with pitch 1, pan 0 and gain 1; 0 when there is no audio.
unsigned play(const char* file, bool loop = false);
void stopAll();
// An arc4random()-style draw; 0 when there is no random service.
uint32_t randomDraw();

// A fade between two state codes: the codes look alike, so the value is held and set when the
// fade would end. A gradual fade from 253 to 252 would read 252 halfway, and the next step
// would open a second early.
engine::Action* stateFadeTo(float t, uint8_t code);

// A call step that runs one of the screen's numbered operations with `code`.
inline engine::Action* step(EatingScene* s, void (EatingScene::*op)(int), int code) {
  return engine::act::call([s, op, code] { (s->*op)(code); });
}

inline engine::Action* step(EatingScene* s, void (EatingScene::*op)()) {
  return engine::act::call([s, op] { (s->*op)(); });
}

}  // namespace feeding
