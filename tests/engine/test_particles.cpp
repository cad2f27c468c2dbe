// Particle systems: emission counts over time for gravity and radial emitters, the stop at the
// duration (and its override), the motion models, determinism under a seed, the quads drawn,
// defaults for missing keys, and damaged files.
#include <gtest/gtest.h>

#include <iterator>

#include <cmath>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/core/scene.h"
#include "engine/formats/particle_plist.h"
#include "engine/nodes/particle_system.h"
#include "engine/services/system_random.h"
#include "tests/engine/nodes_fixture.h"

using namespace engine;
using nodes_test::NodesTest;

namespace {

using Keys = std::vector<std::pair<std::string, std::string>>;

std::string plistText(const Keys& keys) {
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                  "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                  "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n<plist version=\"1.0\">\n<dict>\n";
  for (const auto& [k, v] : keys) {
    const bool text = k == "textureFileName" || k == "textureImageData";
    s += "  <key>" + k + "</key>\n  <" + (text ? "string" : "real") + ">" + v + "</" +
         (text ? "string" : "real") + ">\n";
  }
  return s + "</dict>\n</plist>\n";
}

// 60 particles living 2 s each: 30 a second.
const Keys kGravity = {{"maxParticles", "60"}, {"duration", "-1"}, {"emitterType", "0"},
                       {"particleLifespan", "2"}, {"particleLifespanVariance", "0"},
                       {"angle", "90"}, {"speed", "100"}, {"gravityx", "0"}, {"gravityy", "-100"},
                       {"startParticleSize", "10"}, {"finishParticleSize", "-1"},
                       {"startColorRed", "1"}, {"startColorGreen", "0.5"}, {"startColorBlue", "0"},
                       {"startColorAlpha", "1"}, {"finishColorRed", "1"}, {"finishColorGreen", "0.5"},
                       {"finishColorBlue", "0"}, {"finishColorAlpha", "1"},
                       {"blendFuncSource", "770"}, {"blendFuncDestination", "1"},
                       {"textureFileName", "spark.png"},
                       {"textureImageData", "H4sIAAAAAAAAA+3BMQEAAADCoPVPbQsvoAAAAAAAAAAAAAAAAA=="}};

// 30 particles living 1 s each, turning about the source at a fixed radius of 100.
const Keys kRadial = {{"maxParticles", "30"}, {"duration", "-1"}, {"emitterType", "1"},
                      {"particleLifespan", "1"}, {"angle", "0"}, {"maxRadius", "100"},
                      {"minRadius", "100"}, {"rotatePerSecond", "90"}, {"textureFileName", "spark.png"}};

Keys with(Keys keys, const std::string& key, const std::string& value) {
  for (auto& kv : keys)
    if (kv.first == key) {
      kv.second = value;
      return keys;
    }
  keys.emplace_back(key, value);
  return keys;
}

class ParticlesTest : public NodesTest {
 protected:
  ParticlesTest() {
    services.random = &random;
    image("spark.png", 16, 16);
  }
  void write(const std::string& name, const std::string& text) {
    std::filesystem::create_directories((assets / name).parent_path());
    std::ofstream(assets / name, std::ios::binary) << text;
  }
  ParticleSystem* make(const std::string& name, const Keys& keys) {
    write(name, plistText(keys));
    ParticleSystem* p = ParticleSystem::create(name);
    EXPECT_TRUE(p->isLoaded());
    scene->addChild(p);
    return p;
  }
  SeededRandom random{7};
};

TEST_F(ParticlesTest, BothEmitterTypesEmitMaxParticlesPerLifespan) {
  struct Case {
    const char* what;
    Keys keys;
    float rate;
  } cases[] = {{"gravity", kGravity, 30}, {"radial", kRadial, 30},
               {"gravity, 120 over 0.5 s", with(with(kGravity, "maxParticles", "120"), "particleLifespan", "0.5"), 240}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ParticleSystem* p = make("fx.plist", c.keys);
    EXPECT_FLOAT_EQ(p->emissionRate(), c.rate);
    // Six frames at a time: 0.1, 0.2 and 0.3 s, all before any particle dies.
    for (int checkpoint = 1; checkpoint <= 3; ++checkpoint) {
      runner.frames(6);
      EXPECT_EQ(p->particleCount(), static_cast<size_t>(std::lround(c.rate * 0.1 * checkpoint)))
          << "at " << 0.1 * checkpoint << " s";
    }
    p->removeFromParent();
  }
}

TEST_F(ParticlesTest, EndlessEmitterNeverHoldsMoreThanItsMaximum) {
  ParticleSystem* p = make("fx.plist", kGravity);
  size_t most = 0;
  for (int frame = 0; frame < 60 * 6; ++frame) {
    runner.frames(1);
    most = std::max(most, p->particleCount());
  }
  EXPECT_TRUE(p->isActive());
  EXPECT_EQ(most, 60u);
  EXPECT_GE(p->particleCount(), 58u);  // old ones die as new ones come
}

TEST_F(ParticlesTest, StopsEmittingAtItsDurationAndStaysInTheTree) {
  ParticleSystem* p = make("fx.plist", with(kGravity, "duration", "0.5"));
  runner.advance(0.4);
  EXPECT_TRUE(p->isActive());
  runner.advance(0.2);
  EXPECT_FALSE(p->isActive());
  EXPECT_EQ(p->particleCount(), 15u);  // 0.5 s at 30 a second
  runner.advance(1.3);
  EXPECT_EQ(p->particleCount(), 15u);  // they live their 2 s out
  runner.advance(0.7);
  EXPECT_EQ(p->particleCount(), 0u);
  EXPECT_EQ(p->getParent(), scene);
  EXPECT_FALSE(p->isActive());

  p->resetSystem();
  runner.advance(0.2);
  EXPECT_TRUE(p->isActive());
  EXPECT_EQ(p->particleCount(), 6u);
}

TEST_F(ParticlesTest, DurationOverrideDecidesHowManyAreEmitted) {
  struct Case {
    float duration;
    size_t emitted;
  } cases[] = {{0.3f, 9}, {0.5f, 15}, {1.0f, 30}, {0, 0}};
  for (const Case& c : cases) {
    ParticleSystem* p = make("fx.plist", kGravity);
    p->setDuration(c.duration);
    EXPECT_FLOAT_EQ(p->getDuration(), c.duration);
    runner.advance(1.5);
    EXPECT_FALSE(p->isActive()) << c.duration;
    EXPECT_EQ(p->particleCount(), c.emitted) << c.duration;
    p->removeFromParent();
  }
  ParticleSystem* p = make("fx.plist", with(kGravity, "duration", "0.2"));
  p->setDuration(-1);
  runner.advance(3);
  EXPECT_TRUE(p->isActive());
}

TEST_F(ParticlesTest, GravityParticlesFlyAndFall) {
  // 60 a second: the first particle appears on the first frame and leads the others.
  ParticleSystem* p = make("fx.plist", with(with(kGravity, "maxParticles", "120"), "particleLifespan", "2"));
  p->setPosition(300, 300);
  runner.frames(31);
  ASSERT_GE(p->particles().size(), 31u);
  const Vec2 first = p->particles().front().pos;
  // Up at 100 a second, pulled down at 100 a second squared, for 31 frames.
  const double t = 31.0 / 60;
  EXPECT_NEAR(first.x, 0, 1e-3);
  EXPECT_NEAR(first.y, 100 * t - 50 * t * t, 1.0);
}

TEST_F(ParticlesTest, RadialParticlesTurnAboutTheSource) {
  // 60 a second, each living 2 s, so the first one is still there after a second.
  ParticleSystem* p = make("fx.plist", with(with(kRadial, "maxParticles", "120"), "particleLifespan", "2"));
  runner.frames(1);
  ASSERT_EQ(p->particleCount(), 1u);
  runner.frames(59);
  // The first particle started at angle 0, radius 100, and turned 90 degrees in a second.
  const ParticleSystem::Particle& first = p->particles().front();
  EXPECT_NEAR(first.pos.x, 0, 0.5);
  EXPECT_NEAR(first.pos.y, -100, 0.5);
  for (const ParticleSystem::Particle& q : p->particles()) EXPECT_NEAR(q.pos.length(), 100, 1e-3);

  // From maxRadius to minRadius over the lifespan.
  ParticleSystem* shrink = make("shrink.plist", with(kRadial, "minRadius", "0"));
  runner.frames(2);  // 30 a second: the first one comes on the second frame
  ASSERT_EQ(shrink->particleCount(), 1u);
  const float r0 = shrink->particles().front().radius;
  runner.frames(30);
  EXPECT_NEAR(shrink->particles().front().radius, r0 - 100 * 30.0f / 60, 0.5);
}

TEST_F(ParticlesTest, SameSeedSameParticles) {
  Keys keys = with(with(with(kGravity, "sourcePositionVariancex", "50"), "speedVariance", "20"),
                   "angleVariance", "30");
  auto runOnce = [&](uint64_t seed) {
    random.reseed(seed);
    ParticleSystem* p = make("fx.plist", keys);
    runner.advance(1);
    std::vector<float> xs;
    for (const auto& q : p->particles()) xs.push_back(q.pos.x + 1000 * q.pos.y);
    p->removeFromParent();
    return xs;
  };
  const auto a = runOnce(42);
  const auto b = runOnce(42);
  const auto c = runOnce(43);
  ASSERT_EQ(a.size(), 30u);
  EXPECT_EQ(a, b);
  EXPECT_NE(a, c);
}

TEST_F(ParticlesTest, DrawsTexturedQuadsWithThePlistBlend) {
  std::filesystem::create_directories(assets / "fx");
  image("fx/spark.png", 16, 16);
  ParticleSystem* p =
      make("fx/burst.plist", with(with(kGravity, "rotationStart", "90"), "rotationEnd", "90"));
  p->setName("burst");
  p->setPosition(200, 100);
  p->setOpacity(128);
  runner.frames(2);  // 30 a second: the first particle comes on the second frame
  const auto items = director.drawList().byNodeName("burst");
  ASSERT_EQ(items.size(), 1u);
  const DrawItem& q = *items[0];
  ASSERT_NE(q.texture, nullptr);
  EXPECT_EQ(q.texture->name, "fx/spark.png");  // next to the plist
  EXPECT_FALSE(q.texture->placeholder);
  EXPECT_EQ(q.blend, BlendFunc::additive());
  EXPECT_EQ(q.color, (Color4B{255, 128, 0, 128}));
  // A 10-unit square at the particle, turned a quarter clockwise: the corner that carries
  // the image's bottom-left is now at the top-left.
  const Vec2 at = Vec2{200, 100} + p->particles()[0].pos;
  EXPECT_NEAR(q.verts[0].x, at.x - 5, 1e-3);
  EXPECT_NEAR(q.verts[0].y, at.y + 5, 1e-3);
  EXPECT_NEAR(q.verts[2].x, at.x + 5, 1e-3);
  EXPECT_NEAR(q.verts[2].y, at.y - 5, 1e-3);
  EXPECT_EQ(q.uvs[0], Vec2(0, 1));
  EXPECT_TRUE(warnings.empty()) << warnings.front();
}

TEST_F(ParticlesTest, MissingKeysTakeDefaultsAndWildValuesAreReported) {
  ParticleReadResult r = readParticlePlist("<plist><dict></dict></plist>");
  ASSERT_TRUE(r.config);
  EXPECT_EQ(r.config->maxParticles, 100);
  EXPECT_FLOAT_EQ(r.config->duration, -1);
  EXPECT_FLOAT_EQ(r.config->lifespan, 1);
  EXPECT_EQ(r.config->emitterType, ParticleConfig::Emitter::Gravity);
  EXPECT_FLOAT_EQ(r.config->startColor.a, 1);
  EXPECT_FLOAT_EQ(r.config->finishColor.a, 1);
  EXPECT_TRUE(r.adjusted.empty());

  // Integers, numbers written as strings and booleans all read as numbers.
  r = readParticlePlist("<plist><dict><key>maxParticles</key><integer>7</integer>"
                        "<key>angle</key><string> 45 </string><key>emitterType</key><true/>"
                        "<key>textureFileName</key><string>a.png</string><key>lonely</key></dict></plist>");
  ASSERT_TRUE(r.config);
  EXPECT_EQ(r.config->maxParticles, 7);
  EXPECT_FLOAT_EQ(r.config->angle, 45);
  EXPECT_EQ(r.config->emitterType, ParticleConfig::Emitter::Radial);
  EXPECT_EQ(r.config->textureFileName, "a.png");

  r = readParticlePlist(plistText({{"maxParticles", "1e9"}, {"particleLifespan", "nan"},
                                   {"blendFuncSource", "12345"}, {"speed", "fast"}}));
  ASSERT_TRUE(r.config);
  EXPECT_EQ(r.config->maxParticles, 100);
  EXPECT_FLOAT_EQ(r.config->lifespan, 1);
  EXPECT_EQ(r.config->blend, BlendFunc::alphaNonPremultiplied());
  EXPECT_FLOAT_EQ(r.config->speed, 0);
  EXPECT_NE(r.adjusted.find("maxParticles"), std::string::npos) << r.adjusted;
  EXPECT_NE(r.adjusted.find("3 more"), std::string::npos) << r.adjusted;

  // Through the node: one warning for the adjusted values, and the emitter still runs.
  ParticleSystem* p = make("wild.plist", with(kGravity, "maxParticles", "-5"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("wild.plist"), std::string::npos) << warnings[0];
  runner.advance(1);
  EXPECT_EQ(p->particleCount(), 50u);  // the default 100 over 2 s
}

TEST_F(ParticlesTest, ZeroLifespanOrMissingTextureWarnsAndDoesNoHarm) {
  ParticleSystem* p = make("still.plist", with(kGravity, "particleLifespan", "0"));
  ASSERT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings[0].find("particleLifespan"), std::string::npos) << warnings[0];
  runner.advance(1);
  EXPECT_EQ(p->particleCount(), 0u);

  Keys bare;
  for (const auto& kv : kGravity)
    if (kv.first != "textureFileName") bare.push_back(kv);
  ParticleSystem* q = make("bare.plist", bare);
  q->setName("bare");
  ASSERT_EQ(warnings.size(), 2u);
  EXPECT_NE(warnings[1].find("textureFileName"), std::string::npos) << warnings[1];
  runner.advance(0.5);
  EXPECT_EQ(q->particleCount(), 15u);
  EXPECT_TRUE(director.drawList().byNodeName("bare").empty());

  // A named image that is missing: reported once when the emitter is made, then placeholders.
  ParticleSystem* r = make("lost.plist", with(kGravity, "textureFileName", "lost.png"));
  r->setName("lost");
  ASSERT_EQ(warnings.size(), 3u);
  EXPECT_NE(warnings[2].find("lost.png"), std::string::npos) << warnings[2];
  runner.advance(0.5);
  const auto items = director.drawList().byNodeName("lost");
  ASSERT_FALSE(items.empty());
  EXPECT_TRUE(items[0]->texture->placeholder);
  EXPECT_EQ(warnings.size(), 3u);
}

TEST_F(ParticlesTest, DamagedOrMissingFilesGiveOneWarningAndAnEmptyEmitter) {
  struct Case {
    const char* what;
    const char* text;  // null: no file
  } cases[] = {
      {"missing", nullptr},
      {"empty", ""},
      {"not XML", "maxParticles = 10"},
      {"unclosed", "<plist><dict><key>maxParticles</key><real>10</real>"},
      {"no dict", "<plist><array><real>1</real></array></plist>"},
      {"another document", "<html><body>404</body></html>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(assets / "bad.plist");
    if (c.text) write("bad.plist", c.text);
    warnings.clear();
    ParticleSystem* p = ParticleSystem::create("bad.plist");
    ASSERT_NE(p, nullptr);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("bad.plist"), std::string::npos) << warnings[0];
    EXPECT_FALSE(p->isLoaded());
    p->setPosition(50, 70);
    p->setName("bad");
    scene->addChild(p);
    p->setDuration(0.5f);
    p->resetSystem();
    runner.advance(0.5);
    EXPECT_FALSE(p->isActive());
    EXPECT_EQ(p->particleCount(), 0u);
    EXPECT_EQ(p->getBoundingBox().origin, Vec2(50, 70));
    EXPECT_EQ(p->getBoundingBox().size, Size(0, 0));
    EXPECT_TRUE(director.drawList().byNodeName("bad").empty());
    EXPECT_EQ(warnings.size(), 1u);
    p->removeFromParent();
  }
}

TEST_F(ParticlesTest, EachFilesWarningIsGivenOncePerRunHoweverOftenItIsMade) {
  Keys bare;
  for (const auto& kv : kGravity)
    if (kv.first != "textureFileName") bare.push_back(kv);
  write("damaged.plist", "<plist><dict><key>maxParticles</key>");
  write("still.plist", plistText(with(kGravity, "particleLifespan", "0")));
  write("bare.plist", plistText(bare));
  write("wild.plist", plistText(with(kGravity, "maxParticles", "1e12")));
  const char* files[] = {"missing.plist", "damaged.plist", "still.plist", "bare.plist", "wild.plist"};
  warnings.clear();
  for (int visit = 0; visit < 5; ++visit)
    for (const char* f : files) scene->addChild(ParticleSystem::create(f));
  ASSERT_EQ(warnings.size(), std::size(files));
  for (size_t i = 0; i < std::size(files); ++i) EXPECT_NE(warnings[i].find(files[i]), std::string::npos) << warnings[i];
  // The same name with other damage in it is news.
  write("damaged.plist", "not a plist at all");
  ParticleSystem::create("damaged.plist");
  EXPECT_EQ(warnings.size(), std::size(files) + 1);
}

TEST_F(ParticlesTest, PausedDirectorFreezesTheEmitter) {
  ParticleSystem* p = make("fx.plist", kGravity);
  runner.advance(0.5);
  const size_t n = p->particleCount();
  const Vec2 first = p->particles().front().pos;
  director.pause();
  runner.advance(1);
  EXPECT_EQ(p->particleCount(), n);
  EXPECT_EQ(p->particles().front().pos, first);
  director.resume();
  runner.advance(0.5);
  EXPECT_EQ(p->particleCount(), 30u);
}

}  // namespace
