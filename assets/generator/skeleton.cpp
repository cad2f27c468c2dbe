// Placeholder skeletons in the published Spine 3.8 JSON format with a libGDX text atlas.
//
// Each skeleton has a root bone, a body bone at the centre of its region and one slot. The setup
// pose shows a region with the skeleton's name; every animation switches the slot to a region
// with the animation's own name and moves the body bone a little, so that each named animation
// can be told apart on screen. All regions of a skeleton share one size unless the manifest says
// otherwise, so a hit test on the skeleton does not depend on what it is playing.
#include <algorithm>
#include <cmath>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "writers.h"

namespace assetgen {
namespace {

struct Region {
  std::string name;   // attachment and atlas region name
  std::string title;  // text drawn on it
  float width, height;  // attachment size in skeleton units
  float x, y;           // attachment centre relative to the body bone
  Canvas picture{1, 1};
  int px = 0, py = 0;  // bottom-left corner in the page (y up)
};

// Regions are stored at half resolution once they are large: the attachment keeps its size in
// skeleton units, only the texture is smaller, which keeps the pages (and memory) small.
float textureScale(float w, float h) { return std::max(w, h) > 256 ? 0.5f : 1.f; }

int nextPow2(int v) {
  int p = 64;
  while (p < v) p *= 2;
  return p;
}

// Simple shelf packing, tallest first; returns the page size.
std::pair<int, int> pack(std::vector<Region*>& regions, int pad) {
  std::sort(regions.begin(), regions.end(),
            [](const Region* a, const Region* b) { return a->picture.height() > b->picture.height(); });
  double area = 0;
  int widest = 0;
  for (const Region* r : regions) {
    area += double(r->picture.width() + pad) * (r->picture.height() + pad);
    widest = std::max(widest, r->picture.width() + 2 * pad);
  }
  const int pageW = nextPow2(std::max(widest, int(std::sqrt(area) * 1.15)));
  int x = pad, y = pad, shelf = 0;
  for (Region* r : regions) {
    if (x + r->picture.width() + pad > pageW) {
      x = pad;
      y += shelf + pad;
      shelf = 0;
    }
    r->px = x;
    r->py = y;
    x += r->picture.width() + pad;
    shelf = std::max(shelf, r->picture.height());
  }
  return {pageW, nextPow2(y + shelf + pad)};
}

std::string number(double v) {
  std::ostringstream out;
  out << std::round(v * 100) / 100;
  return out.str();
}

// The bone motion of animation number i: a wobble, a bob or a sway, one second long.
Json boneTimeline(size_t i) {
  switch (i % 3) {
    case 0:
      return {{"rotate", Json::array({{{"time", 0}, {"angle", 0}}, {{"time", 0.25}, {"angle", 3}},
                                      {{"time", 0.75}, {"angle", -3}}, {{"time", 1.0}, {"angle", 0}}})}};
    case 1:
      return {{"translate", Json::array({{{"time", 0}, {"x", 0}, {"y", 0}}, {{"time", 0.5}, {"x", 0}, {"y", 8}},
                                         {{"time", 1.0}, {"x", 0}, {"y", 0}}})}};
    default:
      return {{"translate", Json::array({{{"time", 0}, {"x", 0}, {"y", 0}}, {{"time", 0.25}, {"x", -6}, {"y", 0}},
                                         {{"time", 0.75}, {"x", 6}, {"y", 0}}, {{"time", 1.0}, {"x", 0}, {"y", 0}}})}};
  }
}

std::string fnvHex(const std::string& text) {
  uint64_t h = 1469598103934665603ull;
  for (unsigned char c : text) h = (h ^ c) * 1099511628211ull;
  std::ostringstream out;
  out << std::hex << h;
  return out.str();
}

}  // namespace

void writeSkeleton(const Entry& entry, const std::string& dir, const Fonts& fonts) {
  const Json& s = entry.props;
  const float w = s["size"][0], h = s["size"][1];
  const float cx = s.value("centre", Json::array({0, 0}))[0], cy = s.value("centre", Json::array({0, 0}))[1];
  const Json overrides = s.value("regions", Json::object());

  std::vector<Region> regions;
  regions.push_back({"setup_pose", entry.name, w, h, 0, 0});
  for (const Json& anim : s["animations"]) {
    const std::string name = anim;
    Region r{name, name, w, h, 0, 0};
    if (overrides.contains(name)) {
      const Json& o = overrides[name];
      r.width = o["size"][0];
      r.height = o["size"][1];
      r.x = o["centre"][0].get<float>() - cx;
      r.y = o["centre"][1].get<float>() - cy;
    }
    regions.push_back(r);
  }
  for (Region& r : regions) {
    r.picture = drawRegion(s, r.title, r.width, r.height, textureScale(r.width, r.height), fonts);
  }
  std::vector<Region*> order;
  for (Region& r : regions) order.push_back(&r);
  const auto [pageW, pageH] = pack(order, 2);
  Canvas page(pageW, pageH);
  for (const Region& r : regions) page.blit(r.picture, r.px, r.py);
  const std::string pageName = entry.name + ".png";
  if (!page.writePng(dir + "/" + pageName)) throw std::runtime_error("cannot write " + pageName);

  // The atlas in libGDX text form, as Spine 3.8 exports it; region corners are counted from the
  // page's top-left.
  std::ostringstream atlas;
  atlas << "\n" << pageName << "\nsize: " << pageW << "," << pageH
        << "\nformat: RGBA8888\nfilter: Linear,Linear\nrepeat: none\n";
  for (const Region& r : regions) {
    const int rw = r.picture.width(), rh = r.picture.height();
    atlas << r.name << "\n  rotate: false\n  xy: " << r.px << ", " << (pageH - r.py - rh) << "\n  size: " << rw
          << ", " << rh << "\n  orig: " << rw << ", " << rh << "\n  offset: 0, 0\n  index: -1\n";
  }
  std::ofstream(dir + "/" + entry.name + ".atlas") << atlas.str();

  Json attachments = Json::object();
  for (const Region& r : regions)
    attachments[r.name] = {{"x", std::stod(number(r.x))}, {"y", std::stod(number(r.y))},
                           {"width", std::stod(number(r.width))}, {"height", std::stod(number(r.height))}};
  Json skins = Json::array();
  for (const Json& skin : s["skins"]) skins.push_back({{"name", skin}, {"attachments", {{"body", attachments}}}});

  Json animations = Json::object();
  size_t index = 0;
  for (const Json& anim : s["animations"]) {
    animations[anim.get<std::string>()] = {
        {"slots", {{"body", {{"attachment", Json::array({{{"time", 0}, {"name", anim}}})}}}}},
        {"bones", {{"body", boneTimeline(index++)}}}};
  }
  Json doc = {
      {"skeleton", {{"hash", fnvHex(s.dump())}, {"spine", "3.8.99"},
                    {"x", std::stod(number(cx - w / 2))}, {"y", std::stod(number(cy - h / 2))},
                    {"width", w}, {"height", h}, {"images", "./"}, {"audio", ""}}},
      {"bones", Json::array({{{"name", "root"}},
                             {{"name", "body"}, {"parent", "root"}, {"x", cx}, {"y", cy}}})},
      {"slots", Json::array({{{"name", "body"}, {"bone", "body"}, {"attachment", "setup_pose"}}})},
      {"skins", skins},
      {"animations", animations}};
  std::ofstream(dir + "/" + entry.name + ".json") << doc.dump(1) << "\n";
}

}  // namespace assetgen
