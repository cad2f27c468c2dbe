// Particle plist reading: the top-level dictionary is flattened to key -> number or text, then
// each known key is picked out with its default.
#include "engine/formats/particle_plist.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <map>
#include <pugixml.hpp>

namespace engine {
namespace {

struct Value {
  bool isNumber = false;
  double number = 0;
  std::string text;
};

bool parseNumber(const char* s, double& out) {
  while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\r') ++s;
  if (*s == '+') ++s;
  const char* end = s + std::strlen(s);
  while (end > s && (end[-1] == ' ' || end[-1] == '\t' || end[-1] == '\n' || end[-1] == '\r')) --end;
  if (s == end) return false;
  double v = 0;
  auto [p, ec] = std::from_chars(s, end, v);
  if (ec != std::errc() || p != end || !std::isfinite(v)) return false;
  out = v;
  return true;
}

class Keys {
 public:
  explicit Keys(std::map<std::string, Value> values) : values_(std::move(values)) {}

  bool has(const char* key) const { return values_.count(key) > 0; }

  // Numbers far outside any effect's range are damage; they are noted and the default is used.
  float num(const char* key, float def, double lo = -1e6, double hi = 1e6) {
    auto it = values_.find(key);
    if (it == values_.end()) return def;
    if (!it->second.isNumber || it->second.number < lo || it->second.number > hi) {
      note(std::string(key) + " '" + it->second.text + "' is not a number in " + range(lo, hi) +
           "; " + trimmed(def) + " is used");
      return def;
    }
    return static_cast<float>(it->second.number);
  }

  std::string text(const char* key) const {
    auto it = values_.find(key);
    return it == values_.end() ? std::string() : it->second.text;
  }

  Color4F color(const char* prefix, Color4F def) {
    const std::string p = prefix;
    return {num((p + "Red").c_str(), def.r, -1, 2), num((p + "Green").c_str(), def.g, -1, 2),
            num((p + "Blue").c_str(), def.b, -1, 2), num((p + "Alpha").c_str(), def.a, -1, 2)};
  }

  void note(const std::string& what) {
    if (notes_++ == 0) first_ = what;
  }

  std::string summary() const {
    if (notes_ == 0) return {};
    return notes_ > 1 ? first_ + " (and " + std::to_string(notes_ - 1) + " more)" : first_;
  }

 private:
  static std::string trimmed(double v) {
    std::string s = std::to_string(v);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
  }
  static std::string range(double lo, double hi) { return trimmed(lo) + ".." + trimmed(hi); }

  std::map<std::string, Value> values_;
  unsigned notes_ = 0;
  std::string first_;
};

bool knownBlendFactor(int v) {
  // GL_ZERO, GL_ONE and GL_SRC_COLOR .. GL_SRC_ALPHA_SATURATE.
  return v == 0 || v == 1 || (v >= 0x0300 && v <= 0x0308);
}

}  // namespace

ParticleReadResult readParticlePlist(std::string_view text) {
  ParticleReadResult result;
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(text.data(), text.size());
  if (!parsed) {
    result.error = std::string("not valid XML: ") + parsed.description() + " at byte " +
                   std::to_string(parsed.offset);
    return result;
  }
  pugi::xml_node dict = doc.child("plist").child("dict");
  if (!dict) dict = doc.child("dict");
  if (!dict) {
    result.error = "no <plist><dict> at the top";
    return result;
  }

  std::map<std::string, Value> values;
  for (pugi::xml_node key = dict.child("key"); key; key = key.next_sibling("key")) {
    pugi::xml_node v = key.next_sibling();
    if (!v) break;
    Value value;
    const std::string kind = v.name();
    if (kind == "real" || kind == "integer" || kind == "string") {
      value.text = v.child_value();
      value.isNumber = parseNumber(v.child_value(), value.number);
    } else if (kind == "true" || kind == "false") {
      value.isNumber = true;
      value.number = kind == "true" ? 1 : 0;
      value.text = kind;
    } else {
      continue;  // nested dictionaries and arrays carry nothing an emitter reads
    }
    values[key.child_value()] = std::move(value);
  }

  Keys k(std::move(values));
  ParticleConfig c;
  const float maxParticles = k.num("maxParticles", 100, 0, kMaxParticlesPerEmitter);
  c.maxParticles = static_cast<int>(maxParticles);
  c.duration = k.num("duration", -1, -1, 1e6);
  c.emitterType = k.num("emitterType", 0, 0, 1) == 1 ? ParticleConfig::Emitter::Radial
                                                     : ParticleConfig::Emitter::Gravity;
  c.angle = k.num("angle", 90);
  c.angleVariance = k.num("angleVariance", 0);
  c.lifespan = k.num("particleLifespan", 1, 0, 1e4);
  c.lifespanVariance = k.num("particleLifespanVariance", 0, 0, 1e4);
  c.startColor = k.color("startColor", c.startColor);
  c.startColorVariance = k.color("startColorVariance", {0, 0, 0, 0});
  // Without finish values a particle keeps its colour.
  c.finishColor = k.color("finishColor", c.startColor);
  c.finishColorVariance = k.color("finishColorVariance", {0, 0, 0, 0});
  c.startSize = k.num("startParticleSize", 16, 0, 1e5);
  c.startSizeVariance = k.num("startParticleSizeVariance", 0, 0, 1e5);
  c.finishSize = k.num("finishParticleSize", -1, -1, 1e5);
  c.finishSizeVariance = k.num("finishParticleSizeVariance", 0, 0, 1e5);
  c.rotationStart = k.num("rotationStart", 0);
  c.rotationStartVariance = k.num("rotationStartVariance", 0);
  c.rotationEnd = k.num("rotationEnd", 0);
  c.rotationEndVariance = k.num("rotationEndVariance", 0);
  c.sourcePosition = {k.num("sourcePositionx", 0), k.num("sourcePositiony", 0)};
  c.sourcePositionVariance = {k.num("sourcePositionVariancex", 0), k.num("sourcePositionVariancey", 0)};
  c.speed = k.num("speed", 0);
  c.speedVariance = k.num("speedVariance", 0);
  c.gravity = {k.num("gravityx", 0), k.num("gravityy", 0)};
  c.radialAcceleration = k.num("radialAcceleration", 0);
  c.radialAccelerationVariance = k.num("radialAccelVariance", 0);
  c.tangentialAcceleration = k.num("tangentialAcceleration", 0);
  c.tangentialAccelerationVariance = k.num("tangentialAccelVariance", 0);
  c.maxRadius = k.num("maxRadius", 0);
  c.maxRadiusVariance = k.num("maxRadiusVariance", 0);
  c.minRadius = k.num("minRadius", 0);
  c.minRadiusVariance = k.num("minRadiusVariance", 0);
  c.rotatePerSecond = k.num("rotatePerSecond", 0);
  c.rotatePerSecondVariance = k.num("rotatePerSecondVariance", 0);

  const int src = static_cast<int>(k.num("blendFuncSource", static_cast<float>(c.blend.src), 0, 0xffff));
  const int dst = static_cast<int>(k.num("blendFuncDestination", static_cast<float>(c.blend.dst), 0, 0xffff));
  if (knownBlendFactor(src) && knownBlendFactor(dst)) {
    c.blend = {static_cast<uint32_t>(src), static_cast<uint32_t>(dst)};
  } else {
    k.note("blend factors " + std::to_string(src) + ", " + std::to_string(dst) +
           " are not GL blend factors; normal alpha blending is used");
  }
  // textureImageData (an embedded copy of the image) is ignored: images come by file name.
  c.textureFileName = k.text("textureFileName");

  result.config = std::move(c);
  result.adjusted = k.summary();
  return result;
}

}  // namespace engine
