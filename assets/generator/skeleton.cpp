// The pack's skeletons in the published Spine 3.8 JSON format with a libGDX text atlas.
//
// A skeleton is a rig (rig.h) of body parts on bones, built by characters.cpp or vehicles.cpp.
// This file adds the touch area, lays the regions out on one page, renders the page from one SVG
// document (kept beside it as NAME.svg, each region in its own nested <svg> at its place on the
// page) and writes the JSON. Every animation keys every bone and slot that any animation of the
// skeleton moves, so an animation on a higher track replaces the one beneath completely and an
// animation started after another never inherits a raised arm or a closed eye.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <set>
#include <sstream>
#include <stdexcept>

#include "rig.h"
#include "writers.h"

namespace assetgen {
namespace {

using rig::Rig;

// Regions are stored at half resolution once they are large: the attachment keeps its size in
// skeleton units, only the texture is smaller, which keeps the pages (and memory) small.
float textureScale(float w, float h) { return std::max(w, h) > 256 ? 0.5f : 1.f; }

int nextPow2(int v) {
  int p = 64;
  while (p < v) p *= 2;
  return p;
}

struct Placed {
  const rig::Region* region;
  int pw, ph;  // pixels on the page
  int px = 0, py = 0;  // top-left corner on the page
};

// Shelf packing, tallest first, into a page `pageW` wide; returns the page size.
std::pair<int, int> packInto(std::vector<Placed*>& items, int pad, int pageW) {
  int x = pad, y = pad, shelf = 0;
  for (Placed* r : items) {
    if (x + r->pw + pad > pageW) {
      x = pad;
      y += shelf + pad;
      shelf = 0;
    }
    r->px = x;
    r->py = y;
    x += r->pw + pad;
    shelf = std::max(shelf, r->ph);
  }
  return {pageW, nextPow2(y + shelf + pad)};
}

std::pair<int, int> pack(std::vector<Placed*>& items, int pad) {
  std::sort(items.begin(), items.end(), [](const Placed* a, const Placed* b) { return a->ph > b->ph; });
  int widest = 0;
  for (const Placed* r : items) widest = std::max(widest, r->pw + 2 * pad);
  // The smallest page, counting its longer side too: a tall strip of a page is as small but
  // may exceed what a phone's GPU takes.
  int best = 0;
  long bestCost = 0;
  for (int w = nextPow2(widest); w <= 4096; w *= 2) {
    const auto [pw, ph] = packInto(items, pad, w);
    const long side = std::max(pw, ph), cost = long(pw) * ph + side * side;
    if (!best || cost < bestCost) {
      best = w;
      bestCost = cost;
    }
  }
  return packInto(items, pad, best);
}

double round2(double v) { return std::round(v * 100) / 100; }
// Times keep four decimals: a skeleton the game slows to a tenth has keys a few thousandths apart.
double round4(double v) { return std::round(v * 10000) / 10000; }

std::string fnvHex(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  std::ostringstream out;
  out << std::hex << h;
  return out.str();
}

void replaceAll(std::string& s, const std::string& from, const std::string& to) {
  for (size_t at = s.find(from); at != std::string::npos; at = s.find(from, at + to.size())) s.replace(at, from.size(), to);
}

// One region's document as a nested <svg> at its place on the page; ids get the region's
// prefix so that gradients of different regions cannot meet.
std::string nestedRegion(const Placed& p, int index) {
  Svg doc(p.region->w, p.region->h);
  p.region->draw(doc);
  std::string text = doc.str();
  const size_t open = text.find('>');
  const std::string prefix = "p" + std::to_string(index) + "_";
  std::string inner = text.substr(open + 1);
  inner = inner.substr(0, inner.rfind("</svg>"));
  replaceAll(inner, "id=\"", "id=\"" + prefix);
  replaceAll(inner, "url(#", "url(#" + prefix);
  return "<svg x=\"" + std::to_string(p.px) + "\" y=\"" + std::to_string(p.py) + "\" width=\"" + std::to_string(p.pw) +
         "\" height=\"" + std::to_string(p.ph) + "\" viewBox=\"0 0 " + num(p.region->w) + " " + num(p.region->h) +
         "\" preserveAspectRatio=\"none\" overflow=\"hidden\">\n<!-- " + p.region->name + " -->" + inner + "</svg>\n";
}

// The touch area: an invisible region as large as the manifest's box. Screens hit-test a
// skeleton by the box around its attachments, so this keeps every tap that the manifest's
// size was chosen for, whatever pose the body parts are in.
void addTouchArea(Rig& r, const Json& s) {
  const float w = s["size"][0], h = s["size"][1];
  const Json centre = s.value("centre", Json::array({0, 0}));
  r.slots.insert(r.slots.begin(), {"touch_area", "root", "touch_area"});
  r.regions.push_back({"touch_area", 2, 2, [](Svg&) {}, nullptr});
  // The rig's lengths are scaled on writing; the touch area is given in final units.
  r.attachments.push_back({"touch_area", "touch_area", "touch_area", centre[0].get<float>() / r.scale,
                           centre[1].get<float>() / r.scale, w / r.scale, h / r.scale});
  // An animation with its own box (a close-up) switches the touch area with it.
  const Json regions = s.value("regions", Json::object());
  for (auto& [name, o] : regions.items()) {
    rig::Animation* a = r.find(name);
    if (!a) continue;
    const std::string att = "touch_area_" + name;
    r.attachments.push_back({"touch_area", att, "touch_area", o["centre"][0].get<float>() / r.scale,
                             o["centre"][1].get<float>() / r.scale, o["size"][0].get<float>() / r.scale,
                             o["size"][1].get<float>() / r.scale});
    a->show("touch_area", 0, att);
  }
}

Json keyList(const std::vector<std::array<float, 3>>& keys, const char* a, const char* b, float timeScale,
             float lengthScale) {
  Json out = Json::array();
  for (const auto& k : keys) {
    Json key = {{"time", round4(k[0] * timeScale)}};
    if (b) {
      key[a] = round2(k[1] * lengthScale);
      key[b] = round2(k[2] * lengthScale);
    } else {
      key[a] = round2(k[1]);
    }
    out.push_back(key);
  }
  return out;
}

// Every animation keys every bone and slot some animation of the rig moves (see the top).
void completeAnimations(Rig& r) {
  std::set<std::string> rotated, moved, scaled, switched, tinted;
  for (const rig::Animation& a : r.animations) {
    for (const auto& [bone, m] : a.bones) {
      if (!m.rotate.empty()) rotated.insert(bone);
      if (!m.translate.empty()) moved.insert(bone);
      if (!m.scale.empty()) scaled.insert(bone);
    }
    for (const auto& [slot, keys] : a.attachments) switched.insert(slot);
    for (const auto& [slot, keys] : a.colours) tinted.insert(slot);
  }
  auto setupOf = [&](const std::string& slot) {
    for (const rig::Slot& s : r.slots)
      if (s.name == slot) return s.attachment;
    return std::string();
  };
  for (rig::Animation& a : r.animations) {
    for (const std::string& b : rotated)
      if (a.bones[b].rotate.empty()) a.bones[b].rotate = {{0, 0, 0}, {a.duration, 0, 0}};
    for (const std::string& b : moved)
      if (a.bones[b].translate.empty()) a.bones[b].translate = {{0, 0, 0}, {a.duration, 0, 0}};
    for (const std::string& b : scaled)
      if (a.bones[b].scale.empty()) a.bones[b].scale = {{0, 1, 1}, {a.duration, 1, 1}};
    for (const std::string& s : switched) {
      auto& keys = a.attachments[s];
      std::stable_sort(keys.begin(), keys.end(), [](const auto& x, const auto& y) { return x.first < y.first; });
      if (keys.empty() || keys.front().first > 0) keys.insert(keys.begin(), {0.f, setupOf(s)});
    }
    for (const std::string& s : tinted) {
      auto& keys = a.colours[s];
      if (keys.empty() || keys.front().first > 0) keys.insert(keys.begin(), {0.f, "ffffffff"});
    }
  }
}

Json animationJson(const rig::Animation& a, const Rig& r) {
  const float timeScale = a.timeScale > 0 ? a.timeScale : r.timeScale;
  Json bones = Json::object();
  for (const auto& [bone, m] : a.bones) {
    Json tl = Json::object();
    if (!m.rotate.empty()) tl["rotate"] = keyList(m.rotate, "angle", nullptr, timeScale, 1);
    if (!m.translate.empty()) tl["translate"] = keyList(m.translate, "x", "y", timeScale, r.scale);
    if (!m.scale.empty()) tl["scale"] = keyList(m.scale, "x", "y", timeScale, 1);
    if (!tl.empty()) bones[bone] = tl;
  }
  Json slots = Json::object();
  for (const auto& [slot, keys] : a.attachments) {
    Json list = Json::array();
    for (const auto& [t, name] : keys)
      list.push_back({{"time", round4(t * timeScale)}, {"name", name.empty() ? Json(nullptr) : Json(name)}});
    slots[slot]["attachment"] = list;
  }
  for (const auto& [slot, keys] : a.colours) {
    Json list = Json::array();
    for (const auto& [t, rgba] : keys) list.push_back({{"time", round4(t * timeScale)}, {"color", rgba}});
    slots[slot]["color"] = list;
  }
  Json out = Json::object();
  if (!slots.empty()) out["slots"] = slots;
  out["bones"] = bones;
  return out;
}

}  // namespace

void writeSkeleton(const Entry& entry, const std::string& dir, const Fonts& fonts) {
  const Json& s = entry.props;
  std::vector<Canvas> pictures;
  Rig r = s.contains("compose") ? rig::buildVehicle(entry, fonts, pictures) : rig::buildCharacter(entry, fonts);
  addTouchArea(r, s);
  for (const Json& anim : s["animations"])
    if (!r.find(anim.get<std::string>()))
      throw std::runtime_error("the rig has no animation \"" + anim.get<std::string>() + "\"");
  completeAnimations(r);

  // Lay the regions out on the page at their texture size.
  std::vector<Placed> placed;
  for (const rig::Region& region : r.regions) {
    const float w = region.w * r.scale, h = region.h * r.scale;
    const float k = region.picture ? float(region.picture->width()) / std::max(1.f, w) : textureScale(w, h);
    placed.push_back({&region, std::max(1, int(std::lround(w * k))), std::max(1, int(std::lround(h * k)))});
    if (region.picture) placed.back().pw = region.picture->width(), placed.back().ph = region.picture->height();
  }
  std::vector<Placed*> order;
  for (Placed& p : placed) order.push_back(&p);
  const auto [pageW, pageH] = pack(order, 2);

  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(pageW) + "\" height=\"" +
                    std::to_string(pageH) + "\" viewBox=\"0 0 " + std::to_string(pageW) + " " + std::to_string(pageH) +
                    "\">\n";
  for (size_t i = 0; i < placed.size(); ++i)
    if (!placed[i].region->picture) svg += nestedRegion(placed[i], int(i));
  svg += "</svg>\n";
  std::vector<unsigned char> rgba;
  std::string error;
  if (!renderSvg(svg, pageW, pageH, rgba, error)) throw std::runtime_error(entry.name + ": page not rendered: " + error);
  // Composed pictures are copied in as they are (top row first on both sides).
  for (const Placed& p : placed) {
    if (!p.region->picture) continue;
    const std::vector<unsigned char> from = p.region->picture->rgba();
    for (int y = 0; y < p.ph; ++y)
      std::copy_n(&from[size_t(y) * p.pw * 4], size_t(p.pw) * 4, &rgba[(size_t(p.py + y) * pageW + p.px) * 4]);
  }
  const std::string pageName = entry.name + ".png";
  if (!Canvas::fromRgba(pageW, pageH, rgba).writePng(dir + "/" + pageName))
    throw std::runtime_error("cannot write " + pageName);
  std::ofstream(dir + "/" + entry.name + "_page.svg") << svg;

  // The atlas in libGDX text form, as Spine 3.8 exports it; region corners are counted from the
  // page's top-left.
  std::ostringstream atlas;
  atlas << "\n" << pageName << "\nsize: " << pageW << "," << pageH
        << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  for (const Placed& p : placed)
    atlas << p.region->name << "\n  rotate: false\n  xy: " << p.px << ", " << p.py << "\n  size: " << p.pw << ", "
          << p.ph << "\n  orig: " << p.pw << ", " << p.ph << "\n  offset: 0, 0\n  index: -1\n";
  std::ofstream(dir + "/" + entry.name + ".atlas") << atlas.str();

  Json slotsAttachments = Json::object();
  for (const rig::Attachment& a : r.attachments) {
    Json att = {{"x", round2(a.x * r.scale)}, {"y", round2(a.y * r.scale)}, {"width", round2(a.w * r.scale)},
                {"height", round2(a.h * r.scale)}};
    if (a.region != a.name) att["path"] = a.region;
    slotsAttachments[a.slot][a.name] = att;
  }
  Json skins = Json::array();
  for (const Json& skin : s["skins"]) skins.push_back({{"name", skin}, {"attachments", slotsAttachments}});

  Json bones = Json::array();
  for (const rig::Bone& b : r.bones) {
    Json bone = {{"name", b.name}};
    if (!b.parent.empty()) bone["parent"] = b.parent;
    if (b.x != 0) bone["x"] = round2(b.x * r.scale);
    if (b.y != 0) bone["y"] = round2(b.y * r.scale);
    bones.push_back(bone);
  }
  Json slots = Json::array();
  for (const rig::Slot& sl : r.slots) {
    Json slot = {{"name", sl.name}, {"bone", sl.bone}};
    if (!sl.attachment.empty()) slot["attachment"] = sl.attachment;
    slots.push_back(slot);
  }
  Json animations = Json::object();
  for (const Json& anim : s["animations"]) animations[anim.get<std::string>()] = animationJson(*r.find(anim), r);

  const float w = s["size"][0], h = s["size"][1];
  const float cx = s.value("centre", Json::array({0, 0}))[0], cy = s.value("centre", Json::array({0, 0}))[1];
  Json doc = {{"skeleton", {{"hash", fnvHex(s.dump())}, {"spine", "3.8.99"}, {"x", round2(cx - w / 2)},
                            {"y", round2(cy - h / 2)}, {"width", w}, {"height", h}, {"images", "./"}, {"audio", ""}}},
              {"bones", bones},
              {"slots", slots},
              {"skins", skins},
              {"animations", animations}};
  std::ofstream(dir + "/" + entry.name + ".json") << doc.dump(1) << "\n";
}

}  // namespace assetgen

namespace assetgen::rig {

namespace {
std::vector<std::array<float, 3>> sample(float duration, float perSecond,
                                         const std::function<std::pair<float, float>(float)>& f) {
  const int n = std::max(2, int(std::ceil(duration * perSecond)) + 1);
  std::vector<std::array<float, 3>> keys;
  for (int i = 0; i < n; ++i) {
    const float t = duration * float(i) / float(n - 1);
    const auto [a, b] = f(t);
    keys.push_back({t, a, b});
  }
  return keys;
}
}  // namespace

void Animation::rotateBy(const std::string& bone, const std::function<float(float)>& f, float perSecond) {
  bones[bone].rotate = sample(duration, perSecond, [&](float t) { return std::pair{f(t), 0.f}; });
}
void Animation::translateBy(const std::string& bone, const std::function<std::pair<float, float>(float)>& f,
                            float perSecond) {
  bones[bone].translate = sample(duration, perSecond, f);
}
void Animation::scaleBy(const std::string& bone, const std::function<std::pair<float, float>(float)>& f,
                        float perSecond) {
  bones[bone].scale = sample(duration, perSecond, f);
}
void Animation::rotateKeys(const std::string& bone, std::vector<std::array<float, 2>> keys) {
  auto& out = bones[bone].rotate;
  out.clear();
  for (const auto& k : keys) out.push_back({k[0], k[1], 0});
}
void Animation::translateKeys(const std::string& bone, std::vector<std::array<float, 3>> keys) {
  bones[bone].translate = std::move(keys);
}
void Animation::scaleKeys(const std::string& bone, std::vector<std::array<float, 3>> keys) {
  bones[bone].scale = std::move(keys);
}

}  // namespace assetgen::rig
