// Placeholder particle effects in the published plist format (the keys particle editors write for
// gravity and radial emitters). One set of emitter values per kind; the manifest picks the kind,
// the tint and whether the effect runs without end.
#include <fstream>
#include <map>
#include <sstream>
#include <stdexcept>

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
    e.maxParticles = 50; e.duration = 0.3f; e.speed = 120; e.speedVar = 60; e.life = 0.8f; e.startSize = 26;
    e.endSize = 4; e.posVarX = 20; e.posVarY = 20; e.rotEnd = 180; e.rotEndVar = 90;
    e.blendDestination = 1;  // additive: sparkles brighten what is under them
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
    e.blendDestination = 1;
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
