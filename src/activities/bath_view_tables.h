// The bath's data: the opacity values that carry each object's stage, the hint arrow's paths,
// the tools with their icons, homes and sounds, and the points their drags must reach.
#pragma once
#include <cstdint>

#include "engine/core/geometry.h"
#include "src/activities/bath_view.h"

namespace bath {

using engine::Vec2;

// Stage markers. Values between 240 and 255 barely change the look, so an object can carry
// its progress in its own opacity without the child seeing it.
namespace marker {
// Tool icons (and the sponge, which is its own icon).
constexpr uint8_t kParked = 245;     // off screen, not yet offered
constexpr uint8_t kAvailable = 255;
constexpr uint8_t kInUse = 254;
constexpr uint8_t kDone = 253;
constexpr uint8_t kTowelFinished = 252;  // after the goggles came off

constexpr uint8_t kTapUnused = 255;
constexpr uint8_t kTapUsed = 254;

constexpr uint8_t kBabyWalking = 254;
constexpr uint8_t kBabyReady = 255;
constexpr uint8_t kBabyCrying = 249;
constexpr uint8_t kBabyCalmed = 250;
constexpr uint8_t kBabyInTub = 245;
constexpr uint8_t kBabyRinsed = 254;  // ready to leave the tub
constexpr uint8_t kBabyOut = 252;

constexpr uint8_t kMopHidden = 240;
constexpr uint8_t kMopFirst = 255;
constexpr uint8_t kMopOnFirst = 254;
constexpr uint8_t kMopSecond = 253;
constexpr uint8_t kMopOnSecond = 252;
constexpr uint8_t kMopDone = 251;

constexpr uint8_t kShowerParked = 245;
constexpr uint8_t kRinse1 = 255;
constexpr uint8_t kRinse1Done = 254;
constexpr uint8_t kRinse2 = 253;
constexpr uint8_t kRinse2Done = 252;
constexpr uint8_t kRinse3 = 251;
constexpr uint8_t kRinse3Done = 250;

constexpr uint8_t kFaceBeforeDrying = 250;
constexpr uint8_t kFaceReady = 255;
constexpr uint8_t kFaceTouched = 254;

constexpr uint8_t kPuddleFull = 255;
// A mop stroke counts while the puddle is at least this opaque...
constexpr uint8_t kPuddleWet = 6;
// ...and the puddle is clean once it has faded to this.
constexpr uint8_t kPuddleClean = 10;
// The soap raises the foam one step a stroke up to here; the step's end sets it full.
constexpr uint8_t kFoamMostly = 244;
}  // namespace marker

// The two ends between which the hint arrow bobs, in design units.
struct HintPath {
  Vec2 from, to;
};

constexpr HintPath kHintStart{{703, 575}, {695, 589}};         // the tap handle
constexpr HintPath kHintBaby{{266, 578}, {260, 594}};          // the baby, then the foam spot
constexpr HintPath kHintMopIcon{{679, 252}, {663, 263}};
constexpr HintPath kHintPuddle1{{111, 169}, {95, 194}};
constexpr HintPath kHintPuddle2{{559, 129}, {536, 157}};
constexpr HintPath kHintGelIcon{{616, 202}, {597, 227}};
constexpr HintPath kHintTapPipe{{520, 486}, {500, 514}};       // where the gel is poured
constexpr HintPath kHintShower{{248, 879}, {238, 896}};
constexpr HintPath kHintSoapIcon{{627, 182}, {605, 200}};
constexpr HintPath kHintFoamSpot{{249, 602}, {226, 634}};
constexpr HintPath kHintShampooIcon{{628, 228}, {613, 246}};
constexpr HintPath kHintSponge{{345, 131}, {329, 154}};
constexpr HintPath kHintGogglesIcon{{617, 238}, {601, 263}};
constexpr HintPath kHintEyes{{257, 578}, {245, 600}};
constexpr HintPath kHintBabyInTub{{239, 678}, {226, 694}};
constexpr HintPath kHintTowelIcon{{614, 191}, {602, 205}};
constexpr HintPath kHintBabyBody{{295, 473}, {281, 493}};
constexpr HintPath kHintFace{{285, 422}, {267, 457}};

// A tool the child picks up from its icon and carries with the finger.
struct ToolRow {
  const char* name;
  engine::Sprite* bath_view::*icon;     // whose opacity is the tool's marker
  engine::Sprite* bath_view::*carried;  // what follows the finger (the icon itself for some)
  uint8_t available;                    // the icon's value when it may be picked up
  uint8_t inUse;                        // ... while it is carried
  Vec2 home;                            // where the carried object waits between drags
  const char* rubbingSound;             // looped while rubbing; null for a tool that pours
  uint32_t bath_view::*soundId;
  int mopPuddle;                        // 0 or 1 for the mop's two rounds, else -1
  // The baby in the tub looks up when the tool is taken and waves when it is put back.
  bool babyWatches;
  HintPath pickUpHint;
  HintPath putBackHint;
  bool hideHintOnPutBack;
};

constexpr ToolRow kMop1{"mop, first puddle", &bath_view::mop_thumb, &bath_view::mop_tool, marker::kMopFirst,
                        marker::kMopOnFirst, {679, 217}, "salting.mp3", &bath_view::mop_sound_id, 0, true,
                        kHintPuddle1, kHintMopIcon, false};
constexpr ToolRow kMop2{"mop, second puddle", &bath_view::mop_thumb, &bath_view::mop_tool, marker::kMopSecond,
                        marker::kMopOnSecond, {679, 217}, "salting.mp3", &bath_view::mop_sound_id, 1, true,
                        kHintPuddle2, kHintMopIcon, false};
constexpr ToolRow kGel{"bubble gel", &bath_view::gel_thumb, &bath_view::gel_tool, marker::kAvailable,
                       marker::kInUse, {675, 155}, nullptr, nullptr, -1, false,
                       kHintTapPipe, kHintGelIcon, true};
constexpr ToolRow kSoap{"soap", &bath_view::soap_thumb, &bath_view::soap_tool, marker::kAvailable,
                        marker::kInUse, {676, 110}, "rubbing_soap.mp3", &bath_view::rub_sound_id, -1, true,
                        kHintFoamSpot, kHintSoapIcon, false};
constexpr ToolRow kShampoo{"shampoo", &bath_view::shampoo_thumb, &bath_view::shampoo_tool, marker::kAvailable,
                           marker::kInUse, {674, 158}, nullptr, nullptr, -1, true,
                           kHintSponge, kHintShampooIcon, false};
constexpr ToolRow kSponge{"sponge", &bath_view::sponge, &bath_view::sponge, marker::kAvailable,
                          marker::kInUse, {406, 101}, "rubbing_soap.mp3", &bath_view::rub_sound_id, -1, true,
                          kHintBaby, kHintSponge, false};
constexpr ToolRow kGoggles{"goggles", &bath_view::goggles_thumb, &bath_view::goggles_thumb, marker::kAvailable,
                           marker::kInUse, {674, 158}, nullptr, nullptr, -1, true,
                           kHintEyes, kHintGogglesIcon, false};
constexpr ToolRow kTowel{"towel", &bath_view::towel_thumb, &bath_view::towel_tool, marker::kAvailable,
                         marker::kInUse, {675, 112}, "towel.mp3", &bath_view::towel_sound_id, -1, false,
                         kHintBabyBody, kHintTowelIcon, false};

// In the order the touch-ended handler tests them.
constexpr const ToolRow* kTools[] = {&kMop1, &kMop2, &kGel, &kSoap, &kShampoo, &kSponge, &kGoggles, &kTowel};

// Where the tools slide in to on the panel at the right.
constexpr Vec2 kMopPanel{694, 180};
constexpr Vec2 kGelPanel{675, 155};
constexpr Vec2 kSoapPanel{676, 110};
constexpr Vec2 kShampooPanel{674, 158};
constexpr Vec2 kGogglesPanel{674, 158};
constexpr Vec2 kTowelPanel{681, 94};
constexpr Vec2 kSpongeRest{406, 101};
// Icons wait and leave here, right of the window.
constexpr float kOffPanelX = 1200;

// Drag targets: the drop needs both gel points inside the bottle's box at once (the mouth of
// the tap pipe); the others need any one of their points.
constexpr Vec2 kGelPoints[] = {{638, 542}, {611, 503}};
constexpr Vec2 kShampooPoints[] = {{367, 128}, {361, 82}};  // on the resting sponge
constexpr Vec2 kGogglesPoints[] = {{281, 556}, {345, 564}};  // the tub baby's eyes
constexpr Vec2 kTowelPoints[] = {{277, 405}, {405, 344}};    // on the standing baby

// Progress added by one stroke that hits, and the percentage that ends each rubbing step.
constexpr float kMopStroke = 0.2f;
constexpr float kRubStroke = 0.4f;
constexpr float kSoapDone = 95;
constexpr float kSpongeDone = 95;
constexpr float kTowelDone = 97;

// Where the progress bar and its frame stand while a rubbing step runs.
constexpr Vec2 kProgressFrameIn{32, 508};
constexpr Vec2 kProgressBarIn{8, 256};

constexpr Vec2 kShowerDown{349, 894};
constexpr Vec2 kShowerUp{349, 1300};
// The baby stands here once it is out of the tub.
constexpr Vec2 kBabyOutside{363, 83};
constexpr Vec2 kBabyInTub{349, 231};
constexpr Vec2 kBabyWalkedIn{371, 113};
// The goggles' place on the baby, in the baby's own coordinates.
constexpr Vec2 kGogglesOnFace{-10, 302};

// Praise voices, drawn at random.
constexpr const char* kPraise[] = {"wonderful.mp3", "fantastic.mp3", "beautyful.mp3", "awesome.mp3",
                                   "amezing.mp3", "perfect.mp3", "welldone.mp3"};

// Loaded before the bath starts, in this order.
constexpr const char* kPreloads[] = {"laughs-50.mp3", "Claping.mp3", "cheer.mp3", "crying_baby.mp3",
                                     "shower.mp3", "splash_on_water.mp3", "Button_Drop_Sound.mp3",
                                     "salting.mp3", "rubbing_soap.mp3", "towel.mp3",
                                     "coloring_selected.mp3", "woosh.mp3"};

}  // namespace bath
