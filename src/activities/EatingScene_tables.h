// The feeding activity's data: the state codes kept in opacity, the baby's animations, the
// numbered sounds, the hint hands' paths, the flavours, the foods' messes and the homes that
// unfinished items return to.
#pragma once
#include <cstdint>

#include "engine/core/geometry.h"
#include "src/activities/EatingScene.h"

namespace feeding {

using engine::Vec2;

// An item's progress, in its own opacity. 255 to 252 look the same: they are state, not fading.
namespace state {
constexpr uint8_t kIdle = 255;
constexpr uint8_t kPicked = 254;
constexpr uint8_t kPlaced = 253;
constexpr uint8_t kSecondStep = 252;
constexpr uint8_t kMilkPoured = 100;  // milk_level only
}  // namespace state

// What a baby animation does before it sets its animation on track 0.
enum class Lead { None, Sound, StopAllThenSound, SlotsToSetupPose };

struct BabyAnimation {
  int code;
  Lead lead;
  const char* sound;
  bool loop;
  const char* animation;  // null: no animation change
};

constexpr BabyAnimation kBabyAnimations[] = {
    {1, Lead::SlotsToSetupPose, nullptr, false, nullptr},
    {2, Lead::StopAllThenSound, "kidslaughfinal.mp3", false, "Normal"},
    {3, Lead::Sound, "boyangrysound.mp3", true, "Angry"},
    {4, Lead::Sound, "throw.mp3", false, "Apple_Throw"},
    {5, Lead::Sound, "throw.mp3", false, "Banana_Throw"},
    {6, Lead::Sound, "throw.mp3", false, "Blue_Throw"},
    {7, Lead::Sound, "throw.mp3", false, "Cornflakes_Throw"},
    {8, Lead::Sound, "crying_baby.mp3", true, "Crying"},
    {9, Lead::None, nullptr, false, "Eating"},
    {10, Lead::Sound, "throw.mp3", false, "Green_Throw"},
    {12, Lead::Sound, "throw.mp3", false, "Milk_Throw"},
    {13, Lead::Sound, "throw.mp3", false, "Pink_Throw"},
    {14, Lead::Sound, "throw.mp3", false, "Purple_Throw"},
    {15, Lead::None, nullptr, false, "Drinking"},
};

// The numbered sounds that only play an effect; the others change the scene (EatingScene.cpp).
struct SoundRow {
  int code;
  const char* file;
  bool loop;
};

constexpr SoundRow kSounds[] = {
    {1, "panel_come.mp3", false},  {4, "newtouchbutton.mp3", false}, {5, "tool_back_to_place.mp3", false},
    {6, "girleat.mp3", true},      {7, "close_popup.mp3", false},    {8, "pop_up_open.mp3", false},
    {22, "drink.mp3", true},       {25, "bottle_shake.mp3", true},
};

// A hand slides to its end point, vanishes and comes back; bounces on the spot; or sweeps
// back and forth between its two points.
enum class Motion { Slide, Bounce, Sweep };

struct HintRow {
  int code;
  int hand;
  Vec2 start;
  Vec2 end;
  Vec2 back;  // where a sliding hand reappears
  Motion motion;
};

constexpr HintRow kHints[] = {
    {1, 0, {571.2f, 414.65f}, {560.4f, 631.89f}, {571.2f, 414.65f}, Motion::Slide},    // powder spoon, tin
    {2, 1, {560.4f, 631.89f}, {182.0f, 712.11f}, {558.0f, 631.89f}, Motion::Slide},    // full spoon, bottle
    {3, 2, {362.4f, 548.06f}, {182.0f, 712.11f}, {362.4f, 548.06f}, Motion::Slide},    // water jug, bottle
    {4, 3, {204.0f, 353.35f}, {181.2f, 717.52f}, {204.0f, 353.35f}, Motion::Slide},    // cap, bottle
    {5, 4, {252.0f, 367.77f}, {423.6f, 436.28f}, {252.0f, 367.77f}, Motion::Slide},    // milk bottle, mouth
    {6, 5, {409.2f, 295.66f}, {422.4f, 439.89f}, {409.2f, 295.66f}, Motion::Slide},    // banana, mouth
    {7, 6, {387.6f, 318.2f}, {416.4f, 437.18f}, {387.6f, 318.2f}, Motion::Slide},      // apple, mouth
    {8, 7, {150.0f, 497.58f}, {376.8f, 747.27f}, {150.0f, 497.58f}, Motion::Slide},    // first flavour, cup
    {9, 8, {592.8f, 562.48f}, {220.8f, 513.8f}, {592.8f, 562.48f}, Motion::Slide},     // cornflakes box, bowl
    {10, 9, {415.2f, 618.37f}, {223.2f, 505.69f}, {415.2f, 618.37f}, Motion::Slide},   // milk box, bowl
    {11, 10, {577.2f, 287.55f}, {422.4f, 323.61f}, {577.2f, 287.55f}, Motion::Slide},  // empty spoon, bowl
    {12, 11, {422.4f, 323.61f}, {423.6f, 442.59f}, {422.4f, 323.61f}, Motion::Slide},  // full spoon, mouth
    {14, 13, {135.6f, 343.44f}, {}, {}, Motion::Bounce},                               // the sponge
    {15, 14, {394.8f, 285.75f}, {394.8f, 652.62f}, {}, Motion::Sweep},                 // the mess
    {99, 12, {73.2f, 216.34f}, {}, {}, Motion::Bounce},                                // the milk, at start
};
constexpr int kStopAllHints = 100;

// The four ice-cream flavours, by tile. The throw's codes are baby animations.
struct Flavour {
  float x;
  const char* tile;
  const char* scoop;
  const char* cup;
  int throwAnimation;
  int afterThrow;  // 3 angry, 8 crying
  const char* mess;
};

constexpr float kTileY = 386.70f;
constexpr Flavour kFlavours[] = {
    {150, "panelcream1.png", "usecream1.png", "fullusecream1.png", 6, 3, "Dirt_Blue.png"},
    {313, "panelcream2.png", "usecream2.png", "fullusecream2.png", 10, 8, "Dirt_Green.png"},
    {473, "panelcream3.png", "usecream3.png", "fullusecream3.png", 13, 8, "Dirt_Pink.png"},
    {624, "panelcream4.png", "usecream4.png", "fullusecream4.png", 14, 8, "Dirt_Purple.png"},
};

// The foods in the order the mess and the reset look for the one that was served; the ice
// cream's mess comes from its flavour.
struct ServedRow {
  int32_t EatingScene::*served;
  const char* mess;
};

constexpr ServedRow kServed[] = {
    {&EatingScene::apple_served, "Apple_Dirt.png"},
    {&EatingScene::milk_served, "Milk_Dirt.png"},
    {&EatingScene::banana_served, "Banana_Dirt.png"},
    {&EatingScene::ice_cream_served, nullptr},
    {&EatingScene::cornflakes_served, "Cornflakes_Dirt.png"},
};

// Where each item waits, in design units; the reset puts the milk maker's parts back here.
namespace home {
constexpr Vec2 kBottleCap{205.2f, 261.41f};
constexpr Vec2 kWaterJug{379.2f, 436.28f};
constexpr Vec2 kWaterJugPour{277.2f, 743.66f};
constexpr Vec2 kMilkPowder{572.4f, 502.99f};
constexpr Vec2 kSpoonDrop{231.6f, 667.94f};
constexpr Vec2 kBottle{205, 511.1f};  // back, powder and front of the bottle
constexpr Vec2 kMilkLevel{183.6f, 374.08f};
constexpr Vec2 kCapOnBottle{183.6f, 713.01f};
constexpr Vec2 kPowderSpoon{606.0f, 365.97f};
constexpr Vec2 kFullPowderSpoon{590.4f, 565.18f};
constexpr Vec2 kMilkBottle{247.2f, 283.94f};
constexpr Vec2 kSpoonProduct{185.0f, 642.0f};
constexpr Vec2 kAppleOffStage{-300, 247.89f};
constexpr Vec2 kAppleOnTable{393.6f, 247.89f};
constexpr Vec2 kPeelOffStage{-300, 217.24f};
constexpr Vec2 kPeelOnTable{405.6f, 217.24f};
constexpr Vec2 kBananaBite{348.0f, 224.45f};
constexpr Vec2 kCornflakesBowl{380, 240.68f};
constexpr Vec2 kMilkBox{420.0f, 494.87f};
constexpr Vec2 kCornflakesBox{595.2f, 437.18f};
constexpr Vec2 kEmptyCornSpoonParked{920, 224.45f};
constexpr Vec2 kEmptyCornSpoonServed{600, 224.45f};
constexpr Vec2 kCornSpoon{465.6f, 296.56f};
constexpr Vec2 kSpongeRest{135, 236};
}  // namespace home

// Where a dropped item is put down.
constexpr Vec2 kPowderSpoonInTin{613, 564};
constexpr Vec2 kBowlDropPoint{369.6f, 536.34f};
constexpr Vec2 kAppleAtMouth{439.2f, 403.83f};
constexpr Vec2 kBiteAtMouth{438.0f, 400};
constexpr Vec2 kBottleAtMouth{430.8f, 310};
constexpr Vec2 kCornSpoonAtMouth{476.4f, 409.24f};

// An item lifted before it reached its target goes home in 0.1 s, back to `restored`, and its
// step's hint starts again.
struct ReturnRow {
  engine::Sprite* EatingScene::*item;
  uint8_t picked;
  uint8_t restored;
  int hint;
  Vec2 home;
};

constexpr ReturnRow kCornSpoonReturn{&EatingScene::corn_spoon, state::kPicked, state::kIdle, 12, home::kCornSpoon};
// The empty spoon is picked at 254 and carried at 253, so it goes back to 254.
constexpr ReturnRow kEmptyCornSpoonReturn{&EatingScene::empty_corn_spoon, state::kPlaced, state::kPicked, 11,
                                          home::kEmptyCornSpoonServed};
constexpr ReturnRow kCornflakesBoxReturn{&EatingScene::cornflakes_box, state::kPicked, state::kIdle, 9,
                                         home::kCornflakesBox};
constexpr ReturnRow kMilkBoxReturn{&EatingScene::milk_box, state::kPicked, state::kIdle, 10, home::kMilkBox};
constexpr ReturnRow kBananaBiteReturn{&EatingScene::banana_bite, state::kPicked, state::kIdle, 6, home::kBananaBite};
constexpr ReturnRow kMilkBottleReturn{&EatingScene::milk_bottle, state::kPicked, state::kIdle, 5, home::kMilkBottle};
constexpr ReturnRow kBottleCapReturn{&EatingScene::bottle_cap, state::kPicked, state::kIdle, 4, home::kBottleCap};
constexpr ReturnRow kWaterJugReturn{&EatingScene::water_jug, state::kPicked, state::kIdle, 3, home::kWaterJug};
constexpr ReturnRow kFullPowderSpoonReturn{&EatingScene::full_powder_spoon, state::kPicked, state::kIdle, 2,
                                           home::kFullPowderSpoon};
constexpr ReturnRow kPowderSpoonReturn{&EatingScene::powder_spoon, state::kPicked, state::kIdle, 1, home::kPowderSpoon};

// The mess loses 2 of opacity a scrub step and is clean after this many steps.
constexpr int32_t kScrubSteps = 90;
constexpr int kScrubFade = 2;

constexpr const char* kPraise[] = {"fantastic.mp3", "great.mp3",   "wonderful.mp3", "amezing.mp3",
                                   "welldone.mp3",  "awesome.mp3", "perfect.mp3"};

// Loaded in this order when the screen is built; the seeds sound comes twice and its second
// preload finds it already loaded.
constexpr const char* kPreloads[] = {
    "Change_Sound.mp3", "coloring_selected.mp3", "pour_water.mp3", "garden_pouring_seeds.mp3",
    "Button_Click.mp3", "brush_brushing_hair.mp3", "put_on_tray_metal.mp3", "breakglass123.mp3",
    "kidslaughfinal.mp3", "boyangrysound.mp3", "throw.mp3", "crying_baby.mp3", "hey.mp3", "panel_come.mp3",
    "return_tool.mp3", "fill_up_bar.mp3", "newtouchbutton.mp3", "tool_back_to_place.mp3", "girleat.mp3",
    "close_popup.mp3", "pop_up_open.mp3", "drink.mp3", "bottle_shake.mp3", "yummy.mp3", "delicious.mp3",
    "fantastic.mp3", "great.mp3", "wonderful.mp3", "amezing.mp3", "welldone.mp3", "awesome.mp3",
    "perfect.mp3", "garden_pouring_seeds.mp3",
};

}  // namespace feeding
