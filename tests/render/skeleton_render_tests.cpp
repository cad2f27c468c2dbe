// Skeletons drawn to pixels from files on disk: a page the atlas marks premultiplied looks like
// its straight twin, and a plain sprite of that same file is not changed by it.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "engine/backends/sdl/offscreen.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/nodes/skeleton.h"
#include "engine/nodes/sprite.h"
#include "tests/render/render_fixture.h"
#include "tests/support/harness.h"

using namespace engine;
using namespace render_test;

namespace {

// One region of three texels: opaque, half and a quarter transparent, all of one colour.
constexpr Color4B kInk{200, 100, 50, 255};
constexpr uint8_t kAlphas[3] = {255, 128, 64};
// Not grey, so a channel mixed up with another shows.
constexpr Color4B kGround{40, 160, 220, 255};

uint8_t premultiplied(uint8_t c, uint8_t a) { return static_cast<uint8_t>(std::lround(c * a / 255.0)); }

// `c` at alpha `a` over the ground, as straight alpha blends it.
Color4B over(Color4B c, uint8_t a) {
  auto mix = [a](int s, int d) { return static_cast<uint8_t>(std::lround((s * a + d * (255 - a)) / 255.0)); };
  return {mix(c.r, kGround.r), mix(c.g, kGround.g), mix(c.b, kGround.b), 255};
}

// A 300 x 100 region on the root bone: each texel is 100 design units square.
constexpr const char* kFigure = R"({"skeleton":{"spine":"4.2.11"},"bones":[{"name":"root"}],
  "slots":[{"name":"s","bone":"root","attachment":"strip"}],
  "skins":[{"name":"default","attachments":{"s":{"strip":{"width":300,"height":100}}}}]})";

class SkeletonPixels : public ::testing::Test {
 protected:
  SkeletonPixels() : h(tmp.path("")) {
    h.services().textures().setReleaseHook(&SdlRenderer::releaseTexture);
    std::vector<Color4B> straight, pma;
    for (uint8_t a : kAlphas) {
      straight.push_back({kInk.r, kInk.g, kInk.b, a});
      pma.push_back({premultiplied(kInk.r, a), premultiplied(kInk.g, a), premultiplied(kInk.b, a), a});
    }
    writePng(tmp.path("straight.png"), 3, 1, straight);
    writePng(tmp.path("pma.png"), 3, 1, pma);
    writeSolidPng(tmp.path("ground.png"), 4, 4, kGround);
    write("fig.json", kFigure);
  }
  void write(const std::string& name, const std::string& text) {
    std::ofstream(tmp.path(name), std::ios::binary) << text;
  }
  // A scene of the ground over the whole design space with `figure` at its centre.
  Scene* sceneWith(Node* figure) {
    Scene* scene = Scene::create();
    Sprite* ground = Sprite::create("ground.png");
    ground->setPosition(384, 512);
    ground->setScale(768.0f / 4, 1024.0f / 4);
    scene->addChild(ground, -1);
    figure->setPosition(384, 512);
    scene->addChild(figure);
    return scene;
  }
  // The three texels as drawn at half the design size: their centres are 100 units apart.
  std::vector<Color4B> draw(Scene* scene) {
    h.run(scene);
    OffscreenCanvas canvas(384, 512);
    EXPECT_TRUE(canvas.valid());
    canvas.draw(h.drawList(), {768, 1024});
    std::vector<Color4B> out;
    for (int i = 0; i < 3; ++i) out.push_back(canvas.pixel((284 + 100 * i) / 2, 256));
    return out;
  }

  TempDir tmp;  // before the harness, which reads from it
  testing_support::Harness h;
};

TEST_F(SkeletonPixels, APremultipliedPageDrawsThePixelsOfItsStraightTwin) {
  struct Case {
    const char* what;
    const char* atlas;
  } cases[] = {
      {"straight page, no pma line", "straight.png\nsize: 3,1\nstrip\n  bounds: 0, 0, 3, 1\n"},
      {"premultiplied page, 4.x atlas", "pma.png\nsize: 3,1\npma: true\nstrip\n  bounds: 0, 0, 3, 1\n"},
      // Older exports write no pma line; one added by hand is honoured in the older spelling too.
      {"premultiplied page, 3.x atlas with the line added",
       "\npma.png\nsize: 3,1\nformat: RGBA8888\nfilter: Nearest,Nearest\nrepeat: none\npma: true\nstrip\n"
       "  rotate: false\n  xy: 0, 0\n  size: 3, 1\n  orig: 3, 1\n  offset: 0, 0\n  index: -1\n"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string atlas = "fig" + std::to_string(n++) + ".atlas";
    write(atlas, c.atlas);
    SkeletonNode* fig = SkeletonNode::create("fig.json", atlas, 1);
    ASSERT_TRUE(fig->isLoaded());
    const std::vector<Color4B> px = draw(sceneWith(fig));
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE("alpha " + std::to_string(kAlphas[i]));
      EXPECT_TRUE(near(px[i], over(kInk, kAlphas[i]), 2));
    }
  }
  EXPECT_TRUE(h.warnings().empty()) << h.warnings().front();

  // The same file as a plain sprite is its bytes taken as straight alpha: the skeleton's reading
  // of the page did not change the texture everything else draws.
  Sprite* plain = Sprite::create("pma.png");
  plain->setScale(100);
  const std::vector<Color4B> px = draw(sceneWith(plain));
  for (int i = 1; i < 3; ++i) {
    SCOPED_TRACE("alpha " + std::to_string(kAlphas[i]));
    const uint8_t a = kAlphas[i];
    EXPECT_TRUE(near(px[i], over({premultiplied(kInk.r, a), premultiplied(kInk.g, a), premultiplied(kInk.b, a), 255}, a), 2));
  }
}

}  // namespace
