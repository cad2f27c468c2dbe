// Skeleton JSON reading. Files of format 3.x and 4.x differ in their key names ("angle" against
// "value"), in how curves are written (normalised handles against absolute ones, one curve for
// all channels against one per channel) and in rotation keys (3.x turns the short way between
// keys); all of it is settled here so that the node sees one model.
#include "engine/formats/skeleton_json.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using json = nlohmann::json;

// Larger magnitudes are damage, not art; they would only turn into infinities further on.
constexpr double kMaxMagnitude = 1e7;

float num(const json& o, const char* key, float def) {
  if (!o.is_object()) return def;
  auto it = o.find(key);
  if (it == o.end() || !it->is_number()) return def;
  const double v = it->get<double>();
  return std::isfinite(v) && std::fabs(v) <= kMaxMagnitude ? static_cast<float>(v) : def;
}

std::string str(const json& o, const char* key, const std::string& def = {}) {
  if (!o.is_object()) return def;
  auto it = o.find(key);
  if (it == o.end() || !it->is_string()) return def;
  return it->get<std::string>();
}

const json* member(const json& o, const char* key) {
  if (!o.is_object()) return nullptr;
  auto it = o.find(key);
  return it == o.end() ? nullptr : &*it;
}

// "RRGGBBAA" or "RRGGBB" (alpha 1).
bool parseColor(const std::string& s, Color4F& out, size_t digits) {
  if (s.size() != digits) return false;
  float c[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < digits / 2; ++i) {
    unsigned v = 0;
    auto [end, ec] = std::from_chars(s.data() + 2 * i, s.data() + 2 * i + 2, v, 16);
    if (ec != std::errc() || end != s.data() + 2 * i + 2) return false;
    c[i] = v / 255.0f;
  }
  out = {c[0], c[1], c[2], c[3]};
  return true;
}

Color4F colorOf(const json& o, const char* key) {
  Color4F c;
  const std::string s = str(o, key);
  if (!s.empty() && !parseColor(s, c, 8) && !parseColor(s, c, 6)) c = {};
  return c;
}

class Reader {
 public:
  Reader(const json& root, float scale) : root_(root), scale_(scale) {}

  SkeletonReadResult run() {
    SkeletonReadResult result;
    if (!root_.is_object()) {
      result.error = "the top level is not a JSON object";
      return result;
    }
    const std::string version = str(root_.value("skeleton", json::object()), "spine");
    data_.version = version;
    v4_ = !version.empty() && version[0] >= '4' && version[0] <= '9';
    if (!readBones() || !readSlots()) {
      result.error = error_;
      return result;
    }
    readSkins();
    readAnimations();
    if (skippedCount_ > 0) {
      result.skipped = firstSkipped_;
      if (skippedCount_ > 1) result.skipped += " (and " + std::to_string(skippedCount_ - 1) + " more)";
    }
    result.data = std::move(data_);
    return result;
  }

 private:
  void skip(const std::string& what) {
    if (skippedCount_++ == 0) firstSkipped_ = what;
  }

  int internName(const std::string& name) {
    auto [it, added] = nameIndex_.try_emplace(name, static_cast<int>(data_.attachmentNames.size()));
    if (added) data_.attachmentNames.push_back(name);
    return it->second;
  }

  bool readBones() {
    const json* bones = member(root_, "bones");
    if (!bones || !bones->is_array() || bones->empty()) {
      error_ = "no \"bones\" array";
      return false;
    }
    for (const json& b : *bones) {
      BoneData bone;
      bone.name = str(b, "name");
      if (bone.name.empty()) {
        error_ = "a bone has no name";
        return false;
      }
      const std::string parent = str(b, "parent");
      if (!parent.empty()) {
        bone.parent = data_.findBone(parent);
        // The format lists parents before their children; anything else is a damaged file.
        if (bone.parent < 0) {
          error_ = "bone '" + bone.name + "' names parent '" + parent + "', which is not listed before it";
          return false;
        }
      }
      bone.length = num(b, "length", 0) * scale_;
      bone.x = num(b, "x", 0) * scale_;
      bone.y = num(b, "y", 0) * scale_;
      bone.rotation = num(b, "rotation", 0);
      bone.scaleX = num(b, "scaleX", 1);
      bone.scaleY = num(b, "scaleY", 1);
      bone.shearX = num(b, "shearX", 0);
      bone.shearY = num(b, "shearY", 0);
      data_.bones.push_back(std::move(bone));
    }
    return true;
  }

  bool readSlots() {
    const json* slots = member(root_, "slots");
    if (!slots) return true;  // a skeleton of bones alone draws nothing, but is valid
    if (!slots->is_array()) {
      error_ = "\"slots\" is not an array";
      return false;
    }
    for (const json& s : *slots) {
      SlotData slot;
      slot.name = str(s, "name");
      const std::string bone = str(s, "bone");
      slot.bone = data_.findBone(bone);
      if (slot.name.empty() || slot.bone < 0) {
        error_ = "slot '" + slot.name + "' names unknown bone '" + bone + "'";
        return false;
      }
      slot.color = colorOf(s, "color");
      const std::string blend = str(s, "blend", "normal");
      slot.blend = blend == "additive" ? SlotBlend::Additive
                 : blend == "multiply" ? SlotBlend::Multiply
                 : blend == "screen"   ? SlotBlend::Screen
                                       : SlotBlend::Normal;
      const std::string att = str(s, "attachment");
      slot.attachment = att.empty() ? -1 : internName(att);
      data_.slots.push_back(std::move(slot));
    }
    return true;
  }

  void readSkin(const std::string& name, const json& slotMap) {
    SkinData skin;
    skin.name = name;
    if (!slotMap.is_object()) {
      skip("skin '" + name + "' has no attachment map");
      return;
    }
    for (auto& [slotName, attachments] : slotMap.items()) {
      const int slot = data_.findSlot(slotName);
      if (slot < 0 || !attachments.is_object()) {
        skip("skin '" + name + "' names unknown slot '" + slotName + "'");
        continue;
      }
      for (auto& [key, a] : attachments.items()) {
        const std::string type = str(a, "type", "region");
        if (type != "region") {
          skip(type + " attachment '" + key + "' in skin '" + name + "'");
          continue;
        }
        RegionAttachmentData att;
        att.name = str(a, "name", key);
        att.path = str(a, "path", att.name);
        att.x = num(a, "x", 0) * scale_;
        att.y = num(a, "y", 0) * scale_;
        att.rotation = num(a, "rotation", 0);
        att.scaleX = num(a, "scaleX", 1);
        att.scaleY = num(a, "scaleY", 1);
        att.width = std::fabs(num(a, "width", 32)) * scale_;
        att.height = std::fabs(num(a, "height", 32)) * scale_;
        att.color = colorOf(a, "color");
        skin.entries.push_back({slot, internName(key), static_cast<int>(data_.attachments.size())});
        data_.attachments.push_back(std::move(att));
      }
    }
    std::sort(skin.entries.begin(), skin.entries.end(), [](const SkinEntry& x, const SkinEntry& y) {
      return x.slot != y.slot ? x.slot < y.slot : x.name < y.name;
    });
    data_.skins.push_back(std::move(skin));
  }

  void readSkins() {
    const json* skins = member(root_, "skins");
    if (!skins) return;
    if (skins->is_array()) {  // 3.8 and later: [{name, attachments}]
      for (const json& s : *skins) {
        const std::string name = str(s, "name");
        const json* atts = member(s, "attachments");
        if (name.empty()) {
          skip("a skin without a name");
          continue;
        }
        readSkin(name, atts ? *atts : json::object());
      }
    } else if (skins->is_object()) {  // 3.7 and earlier: {name: {slot: {...}}}
      for (auto& [name, slotMap] : skins->items()) readSkin(name, slotMap);
    }
  }

  // Reads one channel group per key. `values` fills `channels` numbers from a key object and
  // returns false when the key is malformed.
  template <class ValueFn>
  bool readKeys(const json& keys, int channels, bool wrapAngles, float valueScale, KeyTrack& out,
                ValueFn values) {
    if (!keys.is_array() || keys.empty()) return false;
    out.channels = channels;
    std::vector<char> normalised;  // per curve: 3.x handles, made absolute once the next key is known
    for (const json& k : keys) {
      if (!k.is_object()) return false;
      const float t = num(k, "time", 0);
      if (!out.times.empty() && t < out.times.back()) return false;
      float v[4] = {0, 0, 0, 0};
      if (!values(k, v)) return false;
      out.times.push_back(t);
      for (int c = 0; c < channels; ++c) out.values.push_back(v[c] * valueScale);
      readCurve(k, channels, valueScale, out.curves, normalised);
    }
    if (wrapAngles) {
      // 3.x turns the short way from one key to the next; unrolling the keys makes plain
      // interpolation do the same.
      for (size_t i = 1; i < out.times.size(); ++i) {
        float d = out.values[i] - out.values[i - 1];
        d -= 360.0f * std::round(d / 360.0f);
        out.values[i] = out.values[i - 1] + d;
      }
    }
    finishCurves(out, normalised);
    return true;
  }

  void readCurve(const json& k, int channels, float valueScale, std::vector<Curve>& curves,
                 std::vector<char>& normalised) {
    const size_t first = curves.size();
    curves.resize(first + channels);
    normalised.resize(first + channels, 0);
    const json* c = member(k, "curve");
    if (!c) return;
    if (c->is_string()) {
      if (c->get<std::string>() == "stepped")
        for (int i = 0; i < channels; ++i) curves[first + i].type = Curve::Stepped;
      return;
    }
    auto finite = [](const json& j, float& out) {
      if (!j.is_number()) return false;
      const double v = j.get<double>();
      if (!std::isfinite(v) || std::fabs(v) > kMaxMagnitude) return false;
      out = static_cast<float>(v);
      return true;
    };
    float h[16];
    if (v4_) {
      // Four absolute numbers (time, value, time, value) per channel.
      if (!c->is_array() || c->size() < static_cast<size_t>(4 * channels)) return;
      for (int i = 0; i < 4 * channels; ++i)
        if (!finite((*c)[i], h[i])) return;
      for (int i = 0; i < channels; ++i)
        curves[first + i] = {Curve::Bezier, h[4 * i], h[4 * i + 1] * valueScale, h[4 * i + 2],
                             h[4 * i + 3] * valueScale};
      return;
    }
    // 3.x: one curve of handles normalised to 0..1 for every channel, written either as an
    // array (3.7) or as "curve": cx1 with "c2", "c3", "c4" beside it (3.8).
    if (c->is_array()) {
      if (c->size() < 4) return;
      for (int i = 0; i < 4; ++i)
        if (!finite((*c)[i], h[i])) return;
    } else if (c->is_number()) {
      if (!finite(*c, h[0])) return;
      h[1] = num(k, "c2", 0);
      h[2] = num(k, "c3", 1);
      h[3] = num(k, "c4", 1);
    } else {
      return;
    }
    for (int i = 0; i < channels; ++i) {
      curves[first + i] = {Curve::Bezier, h[0], h[1], h[2], h[3]};
      normalised[first + i] = 1;
    }
  }

  void finishCurves(KeyTrack& t, const std::vector<char>& normalised) {
    const int ch = t.channels;
    const size_t n = t.times.size();
    for (size_t i = 0; i < n; ++i) {
      for (int c = 0; c < ch; ++c) {
        Curve& cv = t.curves[i * ch + c];
        if (cv.type != Curve::Bezier) continue;
        if (i + 1 >= n) {
          cv.type = Curve::Linear;  // the last key has no segment after it
          continue;
        }
        const float t0 = t.times[i], t1 = t.times[i + 1];
        const float v0 = t.values[i * ch + c], v1 = t.values[(i + 1) * ch + c];
        if (normalised[i * ch + c]) {
          cv.cx1 = t0 + cv.cx1 * (t1 - t0);
          cv.cx2 = t0 + cv.cx2 * (t1 - t0);
          cv.cy1 = v0 + cv.cy1 * (v1 - v0);
          cv.cy2 = v0 + cv.cy2 * (v1 - v0);
        }
        // Handles outside the segment's time span would make time run backwards on the curve.
        cv.cx1 = std::clamp(cv.cx1, t0, t1);
        cv.cx2 = std::clamp(cv.cx2, t0, t1);
        if (t1 <= t0) cv.type = Curve::Linear;
      }
    }
  }

  void readBoneTimelines(AnimationData& anim, const json& bones) {
    if (!bones.is_object()) return;
    for (auto& [boneName, timelines] : bones.items()) {
      const int bone = data_.findBone(boneName);
      if (bone < 0 || !timelines.is_object()) {
        skip("animation '" + anim.name + "' names unknown bone '" + boneName + "'");
        continue;
      }
      for (auto& item : timelines.items()) {
        // Plain references: lambdas below capture them, which clang 14 refuses for bindings.
        const std::string& kind = item.key();
        const json& keys = item.value();
        BoneTimeline tl;
        tl.bone = bone;
        bool ok = false;
        auto two = [&](float def, float valueScale) {
          return readKeys(keys, 2, false, valueScale, tl.keys, [&](const json& k, float* v) {
            v[0] = num(k, "x", def);
            v[1] = num(k, "y", def);
            return true;
          });
        };
        auto one = [&](float def, float valueScale, bool wrap) {
          return readKeys(keys, 1, wrap, valueScale, tl.keys, [&](const json& k, float* v) {
            v[0] = num(k, "value", num(k, "angle", def));
            return true;
          });
        };
        if (kind == "rotate") { tl.kind = BoneTimeline::Rotate; ok = one(0, 1, !v4_); }
        else if (kind == "translate") { tl.kind = BoneTimeline::Translate; ok = two(0, scale_); }
        else if (kind == "scale") { tl.kind = BoneTimeline::Scale; ok = two(1, 1); }
        else if (kind == "shear") { tl.kind = BoneTimeline::Shear; ok = two(0, 1); }
        else if (kind == "translatex") { tl.kind = BoneTimeline::TranslateX; ok = one(0, scale_, false); }
        else if (kind == "translatey") { tl.kind = BoneTimeline::TranslateY; ok = one(0, scale_, false); }
        else if (kind == "scalex") { tl.kind = BoneTimeline::ScaleX; ok = one(1, 1, false); }
        else if (kind == "scaley") { tl.kind = BoneTimeline::ScaleY; ok = one(1, 1, false); }
        else if (kind == "shearx") { tl.kind = BoneTimeline::ShearX; ok = one(0, 1, false); }
        else if (kind == "sheary") { tl.kind = BoneTimeline::ShearY; ok = one(0, 1, false); }
        else {
          skip("animation '" + anim.name + "': bone timeline '" + kind + "'");
          continue;
        }
        if (!ok) {
          skip("animation '" + anim.name + "': malformed " + kind + " keys of bone '" + boneName + "'");
          continue;
        }
        anim.duration = std::max(anim.duration, tl.keys.times.back());
        anim.bones.push_back(std::move(tl));
      }
    }
  }

  void readSlotTimelines(AnimationData& anim, const json& slots) {
    if (!slots.is_object()) return;
    for (auto& [slotName, timelines] : slots.items()) {
      const int slot = data_.findSlot(slotName);
      if (slot < 0 || !timelines.is_object()) {
        skip("animation '" + anim.name + "' names unknown slot '" + slotName + "'");
        continue;
      }
      for (auto& item : timelines.items()) {
        // Plain references: lambdas below capture them, which clang 14 refuses for bindings.
        const std::string& kind = item.key();
        const json& keys = item.value();
        if (kind == "attachment") {
          SlotAttachmentTimeline tl;
          tl.slot = slot;
          bool ok = keys.is_array() && !keys.empty();
          if (ok) {
            for (const json& k : keys) {
              const float t = num(k, "time", 0);
              if (!k.is_object() || (!tl.times.empty() && t < tl.times.back())) {
                ok = false;
                break;
              }
              const std::string name = str(k, "name");
              tl.times.push_back(t);
              tl.names.push_back(name.empty() ? -1 : internName(name));
            }
          }
          if (!ok) {
            skip("animation '" + anim.name + "': malformed attachment keys of slot '" + slotName + "'");
            continue;
          }
          anim.duration = std::max(anim.duration, tl.times.back());
          anim.attachments.push_back(std::move(tl));
          continue;
        }
        SlotColorTimeline tl;
        tl.slot = slot;
        bool ok = false;
        auto colorKeys = [&](int channels, size_t digits) {
          return readKeys(keys, channels, false, 1, tl.keys, [&](const json& k, float* v) {
            Color4F c;
            if (!parseColor(str(k, "color"), c, digits)) return false;
            v[0] = c.r, v[1] = c.g, v[2] = c.b, v[3] = c.a;
            return true;
          });
        };
        if (kind == "color" || kind == "rgba") {
          tl.kind = SlotColorTimeline::Rgba;
          ok = colorKeys(4, 8);
        } else if (kind == "rgb") {
          tl.kind = SlotColorTimeline::Rgb;
          ok = colorKeys(3, 6);
        } else if (kind == "alpha") {
          tl.kind = SlotColorTimeline::Alpha;
          ok = readKeys(keys, 1, false, 1, tl.keys, [&](const json& k, float* v) {
            v[0] = num(k, "value", 1);
            return true;
          });
        } else {
          skip("animation '" + anim.name + "': slot timeline '" + kind + "'");
          continue;
        }
        if (!ok) {
          skip("animation '" + anim.name + "': malformed " + kind + " keys of slot '" + slotName + "'");
          continue;
        }
        anim.duration = std::max(anim.duration, tl.keys.times.back());
        anim.colors.push_back(std::move(tl));
      }
    }
  }

  void readAnimations() {
    const json* anims = member(root_, "animations");
    if (!anims || !anims->is_object()) return;
    for (auto& [name, a] : anims->items()) {
      AnimationData anim;
      anim.name = name;
      if (const json* b = member(a, "bones")) readBoneTimelines(anim, *b);
      if (const json* s = member(a, "slots")) readSlotTimelines(anim, *s);
      // Events, draw order, constraints and deforms have nothing to act on here.
      data_.animations.push_back(std::move(anim));
    }
  }

  const json& root_;
  float scale_;
  bool v4_ = false;
  SkeletonData data_;
  std::string error_;
  std::map<std::string, int> nameIndex_;
  unsigned skippedCount_ = 0;
  std::string firstSkipped_;
};

template <class T>
int findByName(const std::vector<T>& v, std::string_view name) {
  for (size_t i = 0; i < v.size(); ++i)
    if (v[i].name == name) return static_cast<int>(i);
  return -1;
}

}  // namespace

int SkinData::find(int slot, int name) const {
  auto it = std::lower_bound(entries.begin(), entries.end(), std::pair{slot, name},
                             [](const SkinEntry& e, const std::pair<int, int>& k) {
                               return e.slot != k.first ? e.slot < k.first : e.name < k.second;
                             });
  return it != entries.end() && it->slot == slot && it->name == name ? it->attachment : -1;
}

int KeyTrack::keyAt(float t) const {
  return static_cast<int>(std::upper_bound(times.begin(), times.end(), t) - times.begin()) - 1;
}

float KeyTrack::valueAt(float t, int c) const {
  const int n = static_cast<int>(times.size());
  int i = keyAt(t);
  if (i < 0) i = 0;
  if (i >= n - 1) return values[(n - 1) * channels + c];
  const float v0 = values[i * channels + c], v1 = values[(i + 1) * channels + c];
  const float t0 = times[i], t1 = times[i + 1];
  const Curve& cv = curves[i * channels + c];
  switch (cv.type) {
    case Curve::Stepped:
      return v0;
    case Curve::Linear:
      return t1 > t0 ? v0 + (v1 - v0) * (t - t0) / (t1 - t0) : v1;
    case Curve::Bezier:
      break;
  }
  // Cubic from (t0, v0) over the two handles to (t1, v1): find the parameter whose time is t,
  // then read the value there. Handles lie within [t0, t1], so time is monotonic in s and a
  // bracketed Newton search settles in a few steps.
  auto bez = [](float s, float p0, float p1, float p2, float p3) {
    const float u = 1 - s;
    return u * u * u * p0 + 3 * u * u * s * p1 + 3 * u * s * s * p2 + s * s * s * p3;
  };
  auto dbez = [](float s, float p0, float p1, float p2, float p3) {
    const float u = 1 - s;
    return 3 * u * u * (p1 - p0) + 6 * u * s * (p2 - p1) + 3 * s * s * (p3 - p2);
  };
  float lo = 0, hi = 1, s = (t - t0) / (t1 - t0);
  for (int iter = 0; iter < 20; ++iter) {
    const float x = bez(s, t0, cv.cx1, cv.cx2, t1) - t;
    if (std::fabs(x) <= 1e-6f * (t1 - t0)) break;
    if (x > 0) hi = s; else lo = s;
    const float dx = dbez(s, t0, cv.cx1, cv.cx2, t1);
    float next = dx != 0 ? s - x / dx : -1;
    if (!(next > lo && next < hi)) next = 0.5f * (lo + hi);
    s = next;
  }
  return bez(s, v0, cv.cy1, cv.cy2, v1);
}

int SkeletonData::findBone(std::string_view name) const { return findByName(bones, name); }
int SkeletonData::findSlot(std::string_view name) const { return findByName(slots, name); }
int SkeletonData::findSkin(std::string_view name) const { return findByName(skins, name); }
int SkeletonData::findAnimation(std::string_view name) const { return findByName(animations, name); }
int SkeletonData::findAttachmentName(std::string_view name) const {
  for (size_t i = 0; i < attachmentNames.size(); ++i)
    if (attachmentNames[i] == name) return static_cast<int>(i);
  return -1;
}

SkeletonReadResult readSkeletonJson(std::string_view text, float scale) {
  SkeletonReadResult result;
  if (!std::isfinite(scale) || scale <= 0) {
    result.error = "the loader scale must be a positive number";
    return result;
  }
  json root;
  try {
    root = json::parse(text.begin(), text.end());
  } catch (const json::exception& e) {
    result.error = std::string("not valid JSON: ") + e.what();
    return result;
  }
  try {
    return Reader(root, scale).run();
  } catch (const json::exception& e) {
    // The accessors check types before reading, so this is a last line of defence.
    result.error = std::string("unexpected JSON content: ") + e.what();
    return result;
  }
}

}  // namespace engine
