// Particle effects in the published plist format (the keys particle editors write for gravity and
// radial emitters), and their textures. One set of emitter values and one texture per kind; the
// manifest picks the kind, the tint and whether the effect runs without end.
#include <cmath>
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

#include "svg.h"
#include "writers.h"

namespace assetgen {
namespace {

struct Emitter {
  int type = 0;  // 0 gravity, 1 radial
  int maxParticles = 60;
  float duration = 0.5f;  // seconds; -1 runs without end
  float angle = 90, angleVar = 180;
  float speed = 100, speedVar = 40;
  float gravityX = 0, gravityY = 0;
  float life = 1.0f, lifeVar = 0.3f;
  float startSize = 24, startSizeVar = 8, endSize = 6, endSizeVar = 2;
  float posVarX = 10, posVarY = 10;
  float rotStart = 0, rotStartVar = 0, rotEnd = 0, rotEndVar = 0;
  float radialAccel = 0, tangentialAccel = 0;
  float maxRadius = 0, maxRadiusVar = 0, minRadius = 0, rotatePerSecond = 0, rotatePerSecondVar = 0;
  float startAlpha = 1, endAlpha = 0;
  float colourVar = 0;  // variance of each start colour channel (confetti is many-coloured)
  int blendSource = 770;  // GL_SRC_ALPHA
  int blendDestination = 771;  // GL_ONE_MINUS_SRC_ALPHA
};

Emitter emitterFor(const std::string& kind) {
  Emitter e;
  if (kind == "confetti") {
    // Falls from a line across the top of the screen.
    e.maxParticles = 150; e.duration = 3.0f; e.angle = 270; e.angleVar = 20; e.speed = 150; e.speedVar = 60;
    e.gravityY = -60; e.life = 5; e.lifeVar = 1; e.startSize = 16; e.startSizeVar = 6; e.endSize = 14;
    e.posVarX = 384; e.posVarY = 0; e.rotStartVar = 180; e.rotEnd = 360; e.rotEndVar = 180;
    e.startAlpha = 1; e.endAlpha = 0.8f; e.colourVar = 0.5f;
  } else if (kind == "sparkles") {
    // Normal blending: an additive sparkle vanishes on the light rooms most screens have.
    e.maxParticles = 50; e.duration = 0.3f; e.speed = 120; e.speedVar = 60; e.life = 0.8f; e.startSize = 30;
    e.endSize = 6; e.posVarX = 20; e.posVarY = 20; e.rotEnd = 180; e.rotEndVar = 90;
  } else if (kind == "stars") {
    e.type = 1; e.maxParticles = 40; e.duration = 0.5f; e.life = 1.0f; e.startSize = 30; e.endSize = 10;
    e.maxRadius = 0; e.minRadius = 130; e.maxRadiusVar = 20; e.rotatePerSecond = 90; e.rotatePerSecondVar = 40;
    e.posVarX = 0; e.posVarY = 0; e.rotEnd = 270;
  } else if (kind == "bubbles") {
    e.maxParticles = 60; e.duration = 1.5f; e.angle = 90; e.angleVar = 30; e.speed = 60; e.speedVar = 20;
    e.gravityY = 20; e.life = 2.5f; e.lifeVar = 0.5f; e.startSize = 30; e.startSizeVar = 12; e.endSize = 36;
    e.posVarX = 200; e.posVarY = 20; e.startAlpha = 0.9f;
  } else if (kind == "foam") {
    e.maxParticles = 40; e.duration = 1.0f; e.speed = 30; e.speedVar = 10; e.life = 1.0f; e.startSize = 28;
    e.startSizeVar = 10; e.endSize = 20; e.posVarX = 30; e.posVarY = 20;
  } else if (kind == "water" || kind == "milk") {
    e.maxParticles = 80; e.duration = 1.5f; e.angle = 270; e.angleVar = 10; e.speed = 200; e.speedVar = 40;
    e.gravityY = -400; e.life = 0.8f; e.lifeVar = 0.2f; e.startSize = 14; e.endSize = 8; e.posVarX = 8; e.posVarY = 4;
    e.endAlpha = 0.4f;
  } else if (kind == "spray") {
    e.maxParticles = 150; e.duration = 3.0f; e.angle = 270; e.angleVar = 15; e.speed = 300; e.speedVar = 60;
    e.gravityY = -300; e.life = 1.2f; e.lifeVar = 0.2f; e.startSize = 12; e.endSize = 10; e.posVarX = 60;
    e.posVarY = 5; e.endAlpha = 0.3f;
  } else if (kind == "flakes") {
    e.maxParticles = 60; e.duration = 1.5f; e.angle = 270; e.angleVar = 20; e.speed = 120; e.speedVar = 40;
    e.gravityY = -300; e.life = 1.0f; e.startSize = 14; e.startSizeVar = 4; e.endSize = 12; e.posVarX = 10;
    e.posVarY = 5; e.rotStartVar = 180; e.rotEnd = 180; e.rotEndVar = 180; e.endAlpha = 0.8f;
  } else if (kind == "notes") {
    e.maxParticles = 20; e.duration = -1; e.angle = 90; e.angleVar = 30; e.speed = 40; e.speedVar = 15;
    e.gravityY = 10; e.life = 3; e.lifeVar = 1; e.startSize = 32; e.startSizeVar = 8; e.endSize = 28;
    e.posVarX = 30; e.posVarY = 20; e.tangentialAccel = 5; e.rotStartVar = 20; e.rotEndVar = 20;
  } else if (kind == "dust") {
    e.maxParticles = 30; e.duration = 0.4f; e.speed = 60; e.speedVar = 30; e.gravityY = -20; e.life = 1.2f;
    e.startSize = 40; e.endSize = 80; e.posVarX = 60; e.posVarY = 10; e.startAlpha = 0.6f;
  } else if (kind == "zzz") {
    e.maxParticles = 8; e.duration = -1; e.angle = 70; e.angleVar = 15; e.speed = 35; e.speedVar = 10;
    e.life = 3; e.lifeVar = 0.5f; e.startSize = 24; e.endSize = 44; e.posVarX = 10; e.posVarY = 10;
    e.rotStartVar = 15; e.rotEndVar = 15;
  } else if (kind == "ring") {
    e.type = 1; e.maxParticles = 30; e.duration = 0.6f; e.life = 0.8f; e.lifeVar = 0.1f; e.startSize = 22;
    e.endSize = 8; e.maxRadius = 0; e.minRadius = 90; e.posVarX = 0; e.posVarY = 0;
  } else if (kind == "glow") {
    e.type = 1; e.maxParticles = 20; e.duration = -1; e.life = 1.5f; e.startSize = 20; e.endSize = 6;
    e.maxRadius = 55; e.minRadius = 55; e.rotatePerSecond = 120; e.posVarX = 0; e.posVarY = 0;
  } else if (kind == "hearts") {
    // Rise gently from the baby and fade, a few at a time.
    e.maxParticles = 24; e.duration = 1.2f; e.angle = 90; e.angleVar = 35; e.speed = 70; e.speedVar = 25;
    e.gravityY = 15; e.life = 1.8f; e.lifeVar = 0.4f; e.startSize = 34; e.startSizeVar = 10; e.endSize = 40;
    e.posVarX = 50; e.posVarY = 20; e.rotStartVar = 20; e.rotEndVar = 20; e.endAlpha = 0;
  } else if (kind == "burst") {
    // A popped balloon: bits of skin fly out fast in every direction and fall.
    e.maxParticles = 36; e.duration = 0.3f; e.angleVar = 180; e.speed = 300; e.speedVar = 90; e.gravityY = -450;
    e.life = 1.0f; e.lifeVar = 0.2f; e.startSize = 26; e.startSizeVar = 8; e.endSize = 14; e.posVarX = 20;
    e.posVarY = 20; e.rotStartVar = 180; e.rotEnd = 540; e.rotEndVar = 180; e.endAlpha = 0.2f; e.colourVar = 0.25f;
  } else {
    throw std::runtime_error("no emitter values for particle kind \"" + kind + "\"");
  }
  return e;
}

class Plist {
 public:
  void real(const std::string& key, double v) { out_ << "\t<key>" << key << "</key>\n\t<real>" << v << "</real>\n"; }
  void integer(const std::string& key, long v) {
    out_ << "\t<key>" << key << "</key>\n\t<integer>" << v << "</integer>\n";
  }
  void string(const std::string& key, const std::string& v) {
    out_ << "\t<key>" << key << "</key>\n\t<string>" << v << "</string>\n";
  }
  std::string text() const {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
           "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
           "<plist version=\"1.0\">\n<dict>\n" + out_.str() + "</dict>\n</plist>\n";
  }

 private:
  std::ostringstream out_;
};

}  // namespace


namespace {

constexpr const char* kRim = "#9a9a9a";  // the grey rim that survives any tint
constexpr float kPi = 3.14159265f;

std::string starPoints(float cx, float cy, float outer, float inner, int tips, float turn = 0) {
  std::string d;
  for (int i = 0; i < 2 * tips; ++i) {
    const float a = -kPi / 2 + turn + i * kPi / tips, r = i % 2 ? inner : outer;
    d += (i ? " L" : "M") + num(cx + r * std::cos(a)) + "," + num(cy + r * std::sin(a));
  }
  return d + "Z";
}

std::string softDot(Svg& s, float opacity) {
  return s.radial({1, 1, 1, opacity}, {1, 1, 1, 0}, 0.5f, 0.5f);
}

}  // namespace

std::string particleTextureSvg(const std::string& kind) {
  const float S = float(kParticleTextureSize), c = S / 2;
  Svg s(S, S);
  const float rim = S * 0.05f;
  if (kind == "confetti") {
    // A few pieces of paper in their own bright colours: a particle's tint varies only its
    // brightness (one random number for all channels), so the colours live in the texture.
    struct Piece { float x, y, w, h, turn; const char* fill; };
    const Piece pieces[] = {{0.08f, 0.12f, 0.42f, 0.2f, 24, "#ff4d8d"}, {0.56f, 0.1f, 0.3f, 0.3f, -14, "#ffd60a"},
                            {0.14f, 0.58f, 0.3f, 0.3f, 10, "#3a86ff"}, {0.52f, 0.6f, 0.42f, 0.2f, -30, "#38b000"}};
    for (const Piece& q : pieces) {
      const float x = S * q.x, y = S * q.y, w = S * q.w, h = S * q.h;
      s.rect(x, y, w, h, S * 0.04f, q.fill, kRim, rim * 0.5f,
             "transform=\"rotate(" + num(q.turn) + " " + num(x + w / 2) + " " + num(y + h / 2) + ")\"");
    }
  } else if (kind == "sparkles" || kind == "glow") {
    s.ellipse(c, c, c, c, softDot(s, kind == "glow" ? 0.9f : 0.6f), "");
    s.path(starPoints(c, c, S * 0.46f, S * 0.09f, 4), "#ffffff", kRim, rim * 0.5f);
  } else if (kind == "stars") {
    s.path(starPoints(c, c * 1.06f, S * 0.46f, S * 0.2f, 5), "#ffffff", kRim, rim);
    s.ellipse(c * 0.8f, c * 0.75f, S * 0.08f, S * 0.05f, "#ffffff", "", 0, "opacity=\"0.9\"");
  } else if (kind == "bubbles") {
    s.ellipse(c, c, S * 0.44f, S * 0.44f, "#ffffff", "", 0, "fill-opacity=\"0.22\"");
    s.ellipse(c, c, S * 0.44f, S * 0.44f, "none", "#ffffff", rim * 1.2f);
    s.ellipse(c, c, S * 0.47f, S * 0.47f, "none", kRim, rim * 0.5f);
    s.ellipse(c * 0.7f, c * 0.66f, S * 0.1f, S * 0.07f, "#ffffff", "", 0, "transform=\"rotate(-35 " + num(c * 0.7f) + " " + num(c * 0.66f) + ")\"");
  } else if (kind == "foam") {
    for (auto [x, y, r] : {std::tuple{0.36f, 0.58f, 0.24f}, {0.64f, 0.6f, 0.22f}, {0.5f, 0.36f, 0.22f}})
      s.ellipse(S * x, S * y, S * r, S * r, "#ffffff", kRim, rim * 0.6f);
    s.ellipse(S * 0.44f, S * 0.3f, S * 0.06f, S * 0.04f, "#eeeeee", "");
  } else if (kind == "water" || kind == "spray" || kind == "milk") {
    // A drop, round below and pointed above; spray is a finer, softer one.
    const float r = kind == "spray" ? S * 0.26f : S * 0.3f, y = c + S * 0.12f;
    s.path("M" + num(c) + "," + num(y - r * 2.1f) + " C" + num(c + r * 0.5f) + "," + num(y - r * 1.2f) + " " +
               num(c + r) + "," + num(y - r * 0.5f) + " " + num(c + r) + "," + num(y) + " A" + num(r) + "," + num(r) +
               " 0 0 1 " + num(c - r) + "," + num(y) + " C" + num(c - r) + "," + num(y - r * 0.5f) + " " +
               num(c - r * 0.5f) + "," + num(y - r * 1.2f) + " " + num(c) + "," + num(y - r * 2.1f) + "Z",
           kind == "milk" ? "#ffffff" : "#f4f4f4", kRim, rim * (kind == "spray" ? 0.5f : 0.8f));
    s.ellipse(c - r * 0.35f, y - r * 0.2f, r * 0.22f, r * 0.34f, "#ffffff", "");
  } else if (kind == "hearts") {
    s.path("M" + num(c) + "," + num(S * 0.86f) + " C" + num(S * 0.1f) + "," + num(S * 0.56f) + " " + num(S * 0.02f) +
               "," + num(S * 0.3f) + " " + num(S * 0.22f) + "," + num(S * 0.18f) + " C" + num(S * 0.36f) + "," +
               num(S * 0.1f) + " " + num(c) + "," + num(S * 0.2f) + " " + num(c) + "," + num(S * 0.32f) + " C" +
               num(c) + "," + num(S * 0.2f) + " " + num(S * 0.64f) + "," + num(S * 0.1f) + " " + num(S * 0.78f) + "," +
               num(S * 0.18f) + " C" + num(S * 0.98f) + "," + num(S * 0.3f) + " " + num(S * 0.9f) + "," +
               num(S * 0.56f) + " " + num(c) + "," + num(S * 0.86f) + "Z",
           "#ffffff", kRim, rim);
    s.ellipse(S * 0.3f, S * 0.32f, S * 0.07f, S * 0.05f, "#ffffff", kRim, rim * 0.2f, "transform=\"rotate(-30 " + num(S * 0.3f) + " " + num(S * 0.32f) + ")\"");
  } else if (kind == "zzz") {
    // A "Z" drawn as a thick stroke, so the letter needs no font.
    const std::string z = "M" + num(S * 0.24f) + "," + num(S * 0.24f) + " L" + num(S * 0.76f) + "," + num(S * 0.24f) +
                          " L" + num(S * 0.26f) + "," + num(S * 0.76f) + " L" + num(S * 0.78f) + "," + num(S * 0.76f);
    s.path(z, "none", kRim, S * 0.2f);
    s.path(z, "none", "#ffffff", S * 0.13f);
  } else if (kind == "notes") {
    const std::string note = "M" + num(S * 0.4f) + "," + num(S * 0.72f) + " L" + num(S * 0.4f) + "," + num(S * 0.16f) +
                             " Q" + num(S * 0.62f) + "," + num(S * 0.22f) + " " + num(S * 0.74f) + "," + num(S * 0.42f);
    s.path(note, "none", kRim, S * 0.14f);
    s.path(note, "none", "#ffffff", S * 0.08f);
    s.ellipse(S * 0.3f, S * 0.74f, S * 0.16f, S * 0.12f, "#ffffff", kRim, rim, "transform=\"rotate(-20 " + num(S * 0.3f) + " " + num(S * 0.74f) + ")\"");
  } else if (kind == "dust") {
    for (auto [x, y, r] : {std::tuple{0.4f, 0.55f, 0.32f}, {0.62f, 0.5f, 0.28f}, {0.5f, 0.36f, 0.26f}})
      s.ellipse(S * x, S * y, S * r, S * r, softDot(s, 0.55f), "");
  } else if (kind == "flakes") {
    // A cornflake: an uneven curled chip with a lighter middle.
    s.path("M" + num(S * 0.18f) + "," + num(S * 0.42f) + " Q" + num(S * 0.3f) + "," + num(S * 0.12f) + " " +
               num(S * 0.6f) + "," + num(S * 0.18f) + " Q" + num(S * 0.9f) + "," + num(S * 0.3f) + " " + num(S * 0.82f) +
               "," + num(S * 0.6f) + " Q" + num(S * 0.7f) + "," + num(S * 0.88f) + " " + num(S * 0.4f) + "," +
               num(S * 0.8f) + " Q" + num(S * 0.1f) + "," + num(S * 0.7f) + " " + num(S * 0.18f) + "," + num(S * 0.42f) + "Z",
           "#e6e6e6", kRim, rim);
    s.ellipse(S * 0.5f, S * 0.48f, S * 0.18f, S * 0.13f, "#ffffff", "");
  } else if (kind == "ring") {
    s.ellipse(c, c, S * 0.38f, S * 0.38f, "none", "#ffffff", S * 0.12f);
    s.ellipse(c, c, S * 0.45f, S * 0.45f, "none", kRim, rim * 0.5f);
  } else if (kind == "burst") {
    // A torn scrap of balloon skin with a shine.
    s.path("M" + num(S * 0.2f) + "," + num(S * 0.3f) + " L" + num(S * 0.46f) + "," + num(S * 0.14f) + " L" +
               num(S * 0.58f) + "," + num(S * 0.3f) + " L" + num(S * 0.84f) + "," + num(S * 0.26f) + " L" +
               num(S * 0.72f) + "," + num(S * 0.56f) + " L" + num(S * 0.86f) + "," + num(S * 0.8f) + " L" +
               num(S * 0.5f) + "," + num(S * 0.7f) + " L" + num(S * 0.22f) + "," + num(S * 0.84f) + " L" +
               num(S * 0.3f) + "," + num(S * 0.56f) + "Z",
           "#ffffff", kRim, rim);
    s.ellipse(S * 0.44f, S * 0.38f, S * 0.1f, S * 0.05f, "#f0f0f0", "");
  } else {
    throw std::runtime_error("no texture for particle kind \"" + kind + "\"");
  }
  return s.str();
}

void writeParticle(const Entry& entry, const std::string& dir) {
  const Json& s = entry.props;
  const std::string kind = s["kind"];
  Emitter e = emitterFor(kind);
  if (s.value("endless", false)) e.duration = -1;
  const Colour c = parseColour(s.value("colour", "#ffffff"));

  Plist p;
  p.string("configName", entry.name.substr(0, entry.name.size() - 6));
  p.integer("emitterType", e.type);
  p.integer("maxParticles", e.maxParticles);
  p.real("duration", e.duration);
  p.real("angle", e.angle);
  p.real("angleVariance", e.angleVar);
  p.real("speed", e.speed);
  p.real("speedVariance", e.speedVar);
  p.real("gravityx", e.gravityX);
  p.real("gravityy", e.gravityY);
  p.real("radialAcceleration", e.radialAccel);
  p.real("radialAccelVariance", 0);
  p.real("tangentialAcceleration", e.tangentialAccel);
  p.real("tangentialAccelVariance", 0);
  p.real("maxRadius", e.maxRadius);
  p.real("maxRadiusVariance", e.maxRadiusVar);
  p.real("minRadius", e.minRadius);
  p.real("minRadiusVariance", 0);
  p.real("rotatePerSecond", e.rotatePerSecond);
  p.real("rotatePerSecondVariance", e.rotatePerSecondVar);
  p.real("particleLifespan", e.life);
  p.real("particleLifespanVariance", e.lifeVar);
  p.real("startParticleSize", e.startSize);
  p.real("startParticleSizeVariance", e.startSizeVar);
  p.real("finishParticleSize", e.endSize);
  p.real("finishParticleSizeVariance", e.endSizeVar);
  p.real("rotationStart", e.rotStart);
  p.real("rotationStartVariance", e.rotStartVar);
  p.real("rotationEnd", e.rotEnd);
  p.real("rotationEndVariance", e.rotEndVar);
  p.real("sourcePositionx", 0);
  p.real("sourcePositiony", 0);
  p.real("sourcePositionVariancex", e.posVarX);
  p.real("sourcePositionVariancey", e.posVarY);
  p.real("startColorRed", c.r);
  p.real("startColorGreen", c.g);
  p.real("startColorBlue", c.b);
  p.real("startColorAlpha", e.startAlpha);
  p.real("startColorVarianceRed", e.colourVar);
  p.real("startColorVarianceGreen", e.colourVar);
  p.real("startColorVarianceBlue", e.colourVar);
  p.real("startColorVarianceAlpha", 0);
  p.real("finishColorRed", c.r);
  p.real("finishColorGreen", c.g);
  p.real("finishColorBlue", c.b);
  p.real("finishColorAlpha", e.endAlpha);
  p.real("finishColorVarianceRed", e.colourVar);
  p.real("finishColorVarianceGreen", e.colourVar);
  p.real("finishColorVarianceBlue", e.colourVar);
  p.real("finishColorVarianceAlpha", 0);
  p.integer("blendFuncSource", e.blendSource);
  p.integer("blendFuncDestination", e.blendDestination);
  p.string("textureFileName", particleTextureName(kind));
  p.integer("yCoordFlipped", 1);
  std::ofstream out(dir + "/" + entry.name);
  out << p.text();
  if (!out) throw std::runtime_error("cannot write " + entry.name);
}

}  // namespace assetgen
