// Small pieces the navigation screens share: opening the next screen once, the button click,
// the bounding-box hit test and the sparkles that mark a tap.
#pragma once
#include <string>
#include <string_view>

#include "engine/core/geometry.h"

namespace engine {
class AudioEngine;
class KeyValueStore;
class Node;
class ParticleSystem;
class Random;
class Sprite;
}  // namespace engine

namespace nav {

engine::AudioEngine* audio();
engine::KeyValueStore* store();
engine::Random* random();

// "button_touch.mp3", the click every button of the game makes.
void playClick();

// Touch inside X: the point, in X's parent space, lies in X's bounding box.
bool inside(const engine::Node* node, engine::Vec2 point);

// Replaces the running scene with the screen of that class name. A frame in which a screen was
// already chosen opens nothing more, so two taps (or a tap and a due timer) that land in one
// frame cannot build two screens and make their advert calls twice. False when nothing opens.
bool openScreen(std::string_view className);

// Stores the flag "key" = true through `keeper` (the store itself when no screen has handed
// one out yet) and writes it out at once, so a flag survives the app being killed.
void storeFlag(engine::KeyValueStore* keeper, const char* key);

// Plays an effect at pitch 1, pan 0, gain 1; its id, or 0 without an audio engine.
unsigned play(const std::string& file, bool loop = false);

// The particle effect `file` named `name` at `at` (already in window units), scaled for the
// window and running for `duration` seconds (-1: endless), added to `parent` at `z`.
engine::ParticleSystem* addParticles(engine::Node* parent, const char* name, const char* file, engine::Vec2 at,
                                     float scale, float duration, int z);

// A sprite of `file` named `name` at a design point, scaled for the window, added to `parent`.
engine::Sprite* addSprite(engine::Node* parent, const char* name, const char* file, engine::Vec2 at, int z = 0);

// The particle effect "sparkles.plist" at `where`, scaled for the window, added to `parent`.
engine::Node* addSparkles(engine::Node* parent, engine::Vec2 where, int z);

}  // namespace nav
