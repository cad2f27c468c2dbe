// The shadow-matching game's data: the four vehicles in the order they arrive, each with its
// parts, the places those parts lie, belong and are hinted at, and the effects that answer them.
#pragma once
#include <array>
#include <cstddef>
#include <iterator>

#include "engine/core/geometry.h"

namespace shadow {

using engine::Vec2;

struct PartRow {
  const char* image;   // drawn on the body's canvas, so at `home` it covers its shadow
  const char* panel;   // the smaller picture the part shows while it is off the vehicle
  Vec2 panelAt;
  const char* shadowImage;
  Vec2 shadowAt;
  Vec2 home;
  Vec2 hint;
};

struct VehicleRow {
  const char* skeleton;   // "<skeleton>.json" and "<skeleton>.atlas"
  const char* animation;
  Vec2 centre;            // where it stands while it is rebuilt; it arrives from 1000 to the right
  const char* body;
  Vec2 bodyAt;
  const PartRow* parts;
  size_t partCount;
  int partZ;              // shadows and parts while they lie on the panel
  int dragZ;
  const char* completionParticle;
  const char* placingParticle;
  // Once the vehicle is whole the layer hoots after this long.
  const char* leavingHorn;
  float leavingHornDelay;
};

constexpr float kLeaveX = -1000;
constexpr float kSkeletonTimeScale = 0.4f;

constexpr PartRow kPinkParts[] = {
    {"Pink_Door_Use.png", "Pink_Panal_Door.png", {248, 340}, "Pink_Door_Shadow.png", {396, 736.45f}, {374.4f, 699.49f},
     {375, 666}},
    {"Pink_Down_Part.png", "Pink_Panal_Down_Part.png", {538, 265}, "Pink_Down_Shadow.png", {373, 629},
     {374.4f, 699.49f}, {400, 560}},
    {"Pink_Front_Wheel.png", "Pink_Panal_Wheel.png", {660, 110}, "Pink_Wheel_Shadow.png", {238.8f, 599.44f},
     {374.4f, 699.49f}, {241, 545}},
    {"Pink_Back_Wheel.png", "Pink_Panal_Wheel.png", {120, 110}, "Pink_Wheel_Shadow.png", {542.4f, 598.54f},
     {374.4f, 699.49f}, {545, 545}},
};

constexpr PartRow kRedParts[] = {
    {"Red_Door.png", "Red_Panal_Door.png", {248, 340}, "Red_Door_Shadow.png", {385.2f, 747.27f}, {381.6f, 702.2f},
     {375, 695}},
    {"Red_Mirror.png", "Red_Panal_Mirror.png", {538, 265}, "Red_Mirror_Shadow.png", {526.8f, 799.55f},
     {381.6f, 702.2f}, {517, 753}},
    {"Red_Front_Wheel.png", "Red_Panal_Wheel.png", {660, 110}, "Red_Wheel_Shadow.png", {229.2f, 603},
     {381.6f, 702.2f}, {230, 535}},
    {"Red_Back_Wheel.png", "Red_Panal_Wheel.png", {120, 110}, "Red_Wheel_Shadow.png", {529.2f, 603},
     {381.6f, 702.2f}, {525, 535}},
};

constexpr PartRow kBlueParts[] = {
    {"Blue_Top.png", "Blue_Panal_Top.png", {620, 410}, "Blue_Top_Shadow.png", {422.4f, 878.87f}, {384, 705},
     {385, 835}},
    {"Blue_Front_Part.png", "Blue_Panal_Front_Part.png", {380, 325}, "Blue_Front_Shadow.png", {258, 698.59f},
     {384, 705}, {232, 660}},
    {"Blue_Mirro.png", "Blue_Panal_Mirro.png", {142, 336}, "Blue_Mirro_Shadow.png", {465.6f, 812.17f}, {384, 705},
     {463, 775}},
    {"Blue_Mirror.png", "Blue_Panal_Mirror.png", {142, 120}, "Blue_Mirror_Shadow.png", {364.8f, 775.21f},
     {384, 705}, {360, 742}},
    {"Blue_Front_Wheel.png", "Blue_Panal_Front_Wheel.png", {380, 115}, "Blue_Front_Wheel_Shadow.png",
     {235.2f, 577.8f}, {384, 705}, {228, 545}},
    {"Blue_Back_Wheel.png", "Blue_Panal_Back_Wheel.png", {628, 122}, "Blue_Back_Wheel_Shadow.png",
     {475.2f, 625.58f}, {384, 705}, {475, 577}},
};

// The three wheels share one image that shows the wheel at the place of the last shadow; the
// other two wheels reach their shadows from homes shifted to the left.
constexpr PartRow kOrangeParts[] = {
    {"Orange_Foot.png", "Orange_Panal_Foot.png", {340, 65}, "Orange_Foot_Shadow.png", {385.2f, 611.15f},
     {387.6f, 704.9f}, {285, 567}},
    {"Orange_Box.png", "Orange_Panal_Box.png", {680, 350}, "Orange_Box_Shadow.png", {343.2f, 602.14f},
     {387.6f, 704.9f}, {342, 545}},
    {"Orange_Door.png", "Orange_Panal_Door.png", {116, 402}, "Orange_Door_Shadow.png", {264, 717.52f},
     {387.6f, 704.9f}, {263, 688}},
    {"Orange_Silencer.png", "Orange_Panal_Silencer.png", {719, 121}, "Orange_Silencer_Shadow.png", {333.6f, 768.9f},
     {387.6f, 704.9f}, {335, 679}},
    {"Orange_Troli.png", "Orange_Panal_Troli.png", {398, 377}, "Orange_Troli_Shadow.png", {517.2f, 740.06f},
     {387.6f, 704.9f}, {495, 693}},
    {"Orange_Wheel.png", "Orange_Panal_Wheel.png", {107, 208}, "Orange_Wheel_Shadow.png", {200.4f, 589.52f},
     {-20, 704.9f}, {197, 535}},
    {"Orange_Wheel.png", "Orange_Panal_Wheel.png", {343, 192}, "Orange_Wheel_Shadow.png", {462, 589.52f},
     {241.2f, 704.9f}, {457, 535}},
    {"Orange_Wheel.png", "Orange_Panal_Wheel.png", {594, 171}, "Orange_Wheel_Shadow.png", {608.4f, 589.52f},
     {387.6f, 704.9f}, {603, 535}},
};

// The orange parts overlap on their shared canvas; once one is placed all eight are re-stacked
// so that the trolley and the wheels stay in front of the step and the door.
constexpr std::array<int, 8> kOrangeSettledZ = {1, 3, 2, 2, 3, 3, 3, 3};

constexpr size_t kVehicleCount = 4;
constexpr size_t kMaxParts = 8;

constexpr VehicleRow kVehicles[kVehicleCount] = {
    {"Pink", "Pink", {384, 535}, "Pink_Body.png", {374.4f, 699.49f}, kPinkParts, std::size(kPinkParts), 2, 3,
     "progressDoneParticles.plist", "Blue_.plist", "Car_horn.mp3", 1.0f},
    {"car 2", "Red", {377, 520}, "Red_Body.png", {381.6f, 702.2f}, kRedParts, std::size(kRedParts), 2, 3,
     "cake_cream_tool_for_pa_final_1.plist", "color_star_particle.plist", "truck_horn_repet.mp3", 1.7f},
    {"car 3", "Blue", {359, 522}, "Blue_Body.png", {384, 705}, kBlueParts, std::size(kBlueParts), 2, 3,
     "progressDoneParticles.plist", "day.plist", "truck_horn_repet.mp3", 1.4f},
    {"car 4", "Orange", {370, 521}, "Orange_Body.png", {387.6f, 704.9f}, kOrangeParts, std::size(kOrangeParts), 4, 5,
     "cake_cream_tool_for_pa_final_1.plist", "successSparkle_small_toys.plist", "truck_horn_repet.mp3", 0.1f},
};

constexpr const char* kPraise[] = {"amezing.mp3",   "awesome.mp3", "wonderful.mp3", "fantastic.mp3",
                                   "great.mp3",     "perfect.mp3", "well_done.mp3"};

constexpr const char* kPreloads[] = {
    "Car_horn.mp3",  "popup_open.mp3", "car_sound.mp3", "Metal_Clank_Wobble.mp3", "truck_horn_repet.mp3",
    "cheer.mp3",     "amezing.mp3",    "awesome.mp3",   "wonderful.mp3",          "fantastic.mp3",
    "great.mp3",     "perfect.mp3",    "well_done.mp3", "Button_Click_16.mp3",    "popup_close.mp3",
    "tools_picked.mp3", "particle.mp3"};

constexpr Vec2 kCompletionAt{384, 730};
constexpr Vec2 kCelebrationAt{384, 512};
constexpr Vec2 kGoRestsAt{384, 360};

}  // namespace shadow
