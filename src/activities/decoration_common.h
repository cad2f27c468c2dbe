// What the two house decoration stages share: their sounds, the praise voices, the bobbing
// hint arrow, the corner buttons and the drop test against a circle round a target.
#pragma once
#include <functional>
#include <string>

#include "engine/core/geometry.h"

namespace engine {
class AudioEngine;
class Node;
class Sprite;
class ParticleSystem;
}  // namespace engine

namespace decoration {

using engine::Vec2;

// Loaded when either stage starts, in this order.
constexpr const char* kPreloads[] = {
    "laughs-50.mp3", "Panel_tool_come.mp3", "tool_back_at_panel.mp3", "excellent.mp3", "well_done.mp3",
    "awesome.mp3",   "perfect.mp3",         "wow.mp3",                "great.mp3",     "you_have_got_skills.mp3",
    "amazing.mp3",   "you_are_very_telented.mp3", "hintsound.mp3",    "button.mp3",    "win.mp3",
    "particle.mp3",  "Tape.mp3",            "close.mp3"};

// One of them, drawn at random, praises every finished step.
constexpr const char* kPraise[] = {"excellent.mp3", "well_done.mp3", "awesome.mp3",
                                   "perfect.mp3",   "wow.mp3",       "great.mp3",
                                   "you_have_got_skills.mp3", "amazing.mp3", "you_are_very_telented.mp3"};

// The corner buttons slide in from the left edge a moment after the screen opens.
constexpr Vec2 kHomeButton{53, 880};
constexpr Vec2 kMoreGamesButton{53, 770};
// The next button waits left of the window and comes in here once the stage is done.
constexpr Vec2 kNextWaiting{-100, 660};
constexpr Vec2 kNextShown{53, 660};
// Where a tapped next button is parked, so a second tap in the same moment finds nothing.
constexpr Vec2 kNextGone{2000, 20000};

engine::AudioEngine* audio();
// A one-shot effect; 0 without audio.
unsigned play(const char* file);
void preloadAll();
void pauseAllEffects();
// arc4random() % 9 into the praise table.
void playPraise();

// A design point as a window point.
Vec2 at(Vec2 design);
// A sprite stretched with the window (DX(1), DY(1)), centred, named after its field.
engine::Sprite* addSprite(engine::Node* parent, const char* name, const char* file, Vec2 design, int z = 0);
// An effect at scale 1 at a point of the layer, left to play out.
engine::ParticleSystem* addParticles(engine::Node* parent, const char* file, Vec2 layerPoint);

// The arrow bobs between the two points, `half` seconds each way, after a chime.
void bob(engine::Sprite* arrow, Vec2 from, Vec2 to, float half);

// The box reaches into the circle of radius r round `centre` (touching counts).
bool reachesCircle(const engine::Rect& box, Vec2 centre, float r);

// The home button's road: effects paused, a click, the exit popup over `screen` and the game
// loop paused. The music plays on (the back key pauses it; this button never did). False when
// a popup is already open.
bool openPopupFromHome(engine::Node* screen);
// The more-games button's road: effects paused, a click, the more-apps page.
void openMoreGames();

}  // namespace decoration
