// A character rig under construction: bones, slots, region attachments drawn as SVG, and
// animations keyed in real seconds. skeleton.cpp writes a rig as skeleton JSON with its atlas;
// characters.cpp and vehicles.cpp build the rigs of the pack's skeletons.
//
// Rig space is the skeleton's own: y UP, origin at the skeleton's origin. Each region is drawn
// in its own SVG document of w x h units (y down), and its attachment centre is given relative
// to its bone. Setup-pose bones only translate (no rotation or scale), so the setup pose's box
// is the sum of bone offsets plus the attachments, as the pack's geometry checks read it.
#pragma once
#include <array>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "draw.h"
#include "manifest.h"
#include "raster.h"
#include "svg.h"

namespace assetgen::rig {

using Drawer = std::function<void(Svg&)>;

struct Bone {
  std::string name, parent;
  float x = 0, y = 0;
};

struct Slot {
  std::string name, bone, attachment;  // attachment "" shows nothing in the setup pose
};

struct Region {
  std::string name;
  float w = 0, h = 0;    // in rig units
  Drawer draw;           // vector regions
  const Canvas* picture = nullptr;  // raster regions (composed pictures), drawn at w x h
};

struct Attachment {
  std::string slot, name, region;
  float x = 0, y = 0, w = 0, h = 0;  // centre relative to the slot's bone, size in rig units
};

// Keys of one bone: rotate (t, angle), translate (t, x, y), scale (t, x, y).
struct Motion {
  std::vector<std::array<float, 3>> rotate, translate, scale;
};

struct Animation {
  std::string name;
  float duration = 1;  // real seconds at the time scale the game plays it
  float timeScale = 0;  // the game's time scale for this animation when it differs from the rig's
  std::map<std::string, Motion> bones;
  std::map<std::string, std::vector<std::pair<float, std::string>>> attachments;  // slot -> (t, name or "")
  std::map<std::string, std::vector<std::pair<float, std::string>>> colours;      // slot -> (t, RRGGBBAA)

  // Keys sampled from f(t) over the whole animation, `perSecond` keys a second (at least 2).
  void rotateBy(const std::string& bone, const std::function<float(float)>& f, float perSecond = 16);
  void translateBy(const std::string& bone, const std::function<std::pair<float, float>(float)>& f,
                   float perSecond = 16);
  void scaleBy(const std::string& bone, const std::function<std::pair<float, float>(float)>& f,
               float perSecond = 16);
  // Piecewise-linear keys, given as (t, value) or (t, x, y) points.
  void rotateKeys(const std::string& bone, std::vector<std::array<float, 2>> keys);
  void translateKeys(const std::string& bone, std::vector<std::array<float, 3>> keys);
  void scaleKeys(const std::string& bone, std::vector<std::array<float, 3>> keys);
  void show(const std::string& slot, float t, const std::string& attachment) {
    attachments[slot].push_back({t, attachment});
  }
  void colour(const std::string& slot, float t, const std::string& rgba) { colours[slot].push_back({t, rgba}); }
};

struct Rig {
  std::vector<Bone> bones;
  std::vector<Slot> slots;
  std::vector<Region> regions;
  std::vector<Attachment> attachments;
  std::vector<Animation> animations;
  // Lengths are multiplied by `scale` when written (a character drawn at 0.7 of its usual size),
  // and times by `timeScale` (the game slows or speeds the skeleton by that much, so keys written
  // this way play at the real seconds they were keyed at).
  float scale = 1, timeScale = 1;

  void bone(const std::string& name, const std::string& parent, float x, float y) {
    bones.push_back({name, parent, x, y});
  }
  void slot(const std::string& name, const std::string& bone, const std::string& attachment = "") {
    slots.push_back({name, bone, attachment});
  }
  // A region and its attachment of the same name on `slot`.
  void part(const std::string& slot, const std::string& name, float w, float h, float x, float y, Drawer draw) {
    regions.push_back({name, w, h, std::move(draw), nullptr});
    attachments.push_back({slot, name, name, x, y, w, h});
  }
  Animation& animation(const std::string& name, float duration) {
    animations.push_back({});
    animations.back().name = name;
    animations.back().duration = duration;
    return animations.back();
  }
  Animation* find(const std::string& name) {
    for (Animation& a : animations)
      if (a.name == name) return &a;
    return nullptr;
  }
  bool hasBone(const std::string& name) const {
    for (const Bone& b : bones)
      if (b.name == name) return true;
    return false;
  }
};

// The rig of a skeleton entry of the manifest (characters.cpp). Every animation the entry lists
// is in the rig; the writer adds the touch area.
Rig buildCharacter(const Entry& entry, const Fonts& fonts);
// The rig of a shadow-matching vehicle, composed from its body and part pictures (vehicles.cpp).
// `pictures` keeps the composed canvases alive while the rig is written.
Rig buildVehicle(const Entry& entry, const Fonts& fonts, std::vector<Canvas>& pictures);

}  // namespace assetgen::rig
