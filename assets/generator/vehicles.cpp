// The shadow-matching vehicles as rigs: the body picture with every part but the wheels laid on
// it, and each wheel cut from its own part picture onto a bone of its own, so the finished
// vehicle looks exactly like the parts the child placed and its wheels turn as it drives off.
#include <algorithm>
#include <cmath>

#include "rig.h"

namespace assetgen::rig {
namespace {

// Straight-alpha "over" of `from` (shifted by dx, dy pixels, y down) onto `to`; both w x h.
void over(std::vector<unsigned char>& to, const std::vector<unsigned char>& from, int w, int h, int dx, int dy) {
  for (int y = 0; y < h; ++y) {
    const int sy = y - dy;
    if (sy < 0 || sy >= h) continue;
    for (int x = 0; x < w; ++x) {
      const int sx = x - dx;
      if (sx < 0 || sx >= w) continue;
      const unsigned char* s = &from[(size_t(sy) * w + sx) * 4];
      unsigned char* d = &to[(size_t(y) * w + x) * 4];
      const float sa = s[3] / 255.f, da = d[3] / 255.f, oa = sa + da * (1 - sa);
      if (oa <= 0) continue;
      for (int c = 0; c < 3; ++c) d[c] = static_cast<unsigned char>(std::lround((s[c] * sa + d[c] * da * (1 - sa)) / oa));
      d[3] = static_cast<unsigned char>(std::lround(oa * 255));
    }
  }
}

Canvas crop(const std::vector<unsigned char>& from, int w, int h, int x0, int y0, int cw, int ch) {
  std::vector<unsigned char> out(size_t(cw) * ch * 4, 0);
  for (int y = 0; y < ch; ++y)
    for (int x = 0; x < cw; ++x) {
      const int sx = x0 + x, sy = y0 + y;
      if (sx < 0 || sy < 0 || sx >= w || sy >= h) continue;
      std::copy_n(&from[(size_t(sy) * w + sx) * 4], 4, &out[(size_t(y) * cw + x) * 4]);
    }
  return Canvas::fromRgba(cw, ch, out);
}

}  // namespace

Rig buildVehicle(const Entry& entry, const Fonts& fonts, std::vector<Canvas>& pictures) {
  const Json& s = entry.props;
  const int W = s["size"][0], H = s["size"][1];
  const Json centre = s.value("centre", Json::array({0, 0}));
  Rig g;
  g.timeScale = s.value("look", Json::object()).value("time_scale", 1.f);
  g.bone("root", "", 0, 0);
  g.bone("body", "root", centre[0].get<float>(), centre[1].get<float>());

  const Json& compose = s["compose"];
  size_t wheels = 0;
  for (const Json& c : compose) wheels += c.value("wheel", false) ? 1 : 0;
  pictures.reserve(1 + wheels);  // regions point into it: no reallocation after this
  std::vector<unsigned char> body(size_t(W) * H * 4, 0);
  struct Wheel {
    std::string name;
    float x, y;
    size_t picture;
  };
  std::vector<Wheel> turning;
  for (const Json& c : compose) {
    const Entry image{c["props"]["name"], EntryType::Image, c["props"], entry.source};
    const std::vector<unsigned char> rgba = drawImage(image, fonts).rgba();
    const float sx = c.contains("shift") ? c["shift"][0].get<float>() : 0;
    const float sy = c.contains("shift") ? c["shift"][1].get<float>() : 0;
    if (!c.value("wheel", false)) {
      over(body, rgba, W, H, int(std::lround(sx)), int(std::lround(-sy)));
      continue;
    }
    // The wheel as its picture draws it, with a little room for its outline's soft edge.
    const float ox = c["offset"][0], oy = c["offset"][1];
    const int side = int(std::ceil(std::max(c["size"][0].get<float>(), c["size"][1].get<float>()))) + 6;
    const int x0 = int(std::lround(W / 2.f + ox - side / 2.f)), y0 = int(std::lround(H / 2.f - oy - side / 2.f));
    pictures.push_back(crop(rgba, W, H, x0, y0, side, side));
    // The crop's centre, which may sit half a pixel off the part's offset.
    const float cx = x0 + side / 2.f - W / 2.f, cy = H / 2.f - (y0 + side / 2.f);
    turning.push_back({"wheel" + std::to_string(turning.size() + 1), cx + sx, cy + sy, pictures.size() - 1});
  }
  pictures.insert(pictures.begin(), Canvas::fromRgba(W, H, body));  // reserved: no reallocation
  g.slot("body", "body", "body");
  g.regions.push_back({"body", float(W), float(H), nullptr, &pictures.front()});
  g.attachments.push_back({"body", "body", "body", 0, 0, float(W), float(H)});
  for (Wheel& w : turning) {
    const Canvas& pic = pictures[w.picture + 1];
    g.bone(w.name, "body", w.x, w.y);
    g.slot(w.name, w.name, w.name);
    g.regions.push_back({w.name, float(pic.width()), float(pic.height()), nullptr, &pic});
    g.attachments.push_back({w.name, w.name, w.name, 0, 0, float(pic.width()), float(pic.height())});
  }
  for (const Json& name : s["animations"]) {
    // Driving off: the wheels roll, the body rocks a little on its springs.
    Animation& a = g.animation(name.get<std::string>(), 1.0f);
    for (const Wheel& w : turning) a.rotateBy(w.name, [](float t) { return -360 * t; }, 8);
    a.translateBy("body", [](float t) { return std::pair{0.f, 3 * std::fabs(std::sin(6.2831853f * t))}; });
    a.rotateBy("body", [](float t) { return 1.2f * std::sin(6.2831853f * t); });
  }
  return g;
}

}  // namespace assetgen::rig
