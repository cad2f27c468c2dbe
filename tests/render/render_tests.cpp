// Small scenes drawn offscreen and checked pixel by pixel.
#include <SDL.h>

#include <cstring>
#include <deque>
#include <fstream>

#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/director.h"
#include "engine/nodes/progress_timer.h"
#include "engine/nodes/sprite.h"
#include "engine/services/log.h"
#include "platform/desktop/controls.h"
#include "tests/render/render_fixture.h"

using namespace engine;
using namespace render_test;

namespace {

// The colour at a design point (origin bottom-left, y up) of a canvas showing the 768 x 1024 space.
Color4B at(const OffscreenCanvas& c, float x, float y) {
  const float sx = c.width() / 768.0f, sy = c.height() / 1024.0f;
  return c.pixel(static_cast<int>(x * sx), static_cast<int>(c.height() - y * sy));
}

class RenderTest : public SceneTest {
 protected:
  // Frees what the renderers attached, as the texture cache's release hook does.
  ~RenderTest() override {
    for (Texture& t : textures_) SdlRenderer::releaseTexture(t);
  }
  Texture* keep(Texture t) { return &textures_.emplace_back(std::move(t)); }
  Texture* image(const std::string& name, int w, int h) { return keep(textureFor(tmp.path(name), {float(w), float(h)})); }
  Texture* solid(const std::string& name, Color4B c, int w = 4, int h = 4) {
    writeSolidPng(tmp.path(name), w, h, c);
    return image(name, w, h);
  }
  // A sprite of the whole texture with its bottom-left corner at `pos`, stretched to `size`.
  Sprite* addQuad(Texture* t, Vec2 pos, Size size, Node* parent = nullptr) {
    Sprite* q = Sprite::createWithTexture(t);
    q->setAnchorPoint({0, 0});
    q->setPosition(pos);
    const Size natural = textureSize(t);
    q->setScale(size.width / natural.width, size.height / natural.height);
    (parent ? parent : scene)->addChild(q);
    return q;
  }

 private:
  std::deque<Texture> textures_;
};

}  // namespace

TEST_F(RenderTest, DesignSpaceIsStretchedToTheTargetOnEachAxisOnItsOwn) {
  Texture* red = solid("red.png", kRed);
  addQuad(red, {200, 300}, {100, 200});
  struct Case { int w, h; } cases[] = {{768, 1024}, {600, 800}, {384, 1024}, {1024, 512}};
  for (auto [w, h] : cases) {
    SCOPED_TRACE(testing::Message() << w << "x" << h);
    OffscreenCanvas canvas(w, h);
    render(canvas);
    for (Vec2 in : {Vec2{210, 310}, Vec2{290, 490}, Vec2{250, 400}}) EXPECT_TRUE(near(at(canvas, in.x, in.y), kRed));
    for (Vec2 out : {Vec2{190, 400}, Vec2{310, 400}, Vec2{250, 290}, Vec2{250, 510}})
      EXPECT_TRUE(near(at(canvas, out.x, out.y), kBlack)) << out.x << ", " << out.y;
  }
}

TEST_F(RenderTest, AnchorPointPlacesTheImageAroundItsPosition) {
  Texture* red = solid("red.png", kRed);
  Sprite* q = addQuad(red, {384, 512}, {100, 60});
  for (Vec2 anchor : {Vec2{0, 0}, Vec2{0.5f, 0.5f}, Vec2{1, 1}, Vec2{0, 1}}) {
    SCOPED_TRACE(testing::Message() << "anchor " << anchor.x << ", " << anchor.y);
    q->setAnchorPoint(anchor);
    OffscreenCanvas canvas(768, 1024);
    render(canvas);
    const float x0 = 384 - anchor.x * 100, y0 = 512 - anchor.y * 60;
    EXPECT_TRUE(near(at(canvas, x0 + 3, y0 + 3), kRed));
    EXPECT_TRUE(near(at(canvas, x0 + 97, y0 + 57), kRed));
    EXPECT_TRUE(near(at(canvas, x0 - 3, y0 + 30), kBlack));
    EXPECT_TRUE(near(at(canvas, x0 + 103, y0 + 30), kBlack));
    EXPECT_TRUE(near(at(canvas, x0 + 50, y0 - 3), kBlack));
    EXPECT_TRUE(near(at(canvas, x0 + 50, y0 + 63), kBlack));
  }
}

TEST_F(RenderTest, ImageIsDrawnUprightAndUnmirrored) {
  // Top row red, green; bottom row blue, white, as stored in the file.
  writePng(tmp.path("quadrants.png"), 2, 2, {kRed, kGreen, kBlue, kWhite});
  Texture* t = image("quadrants.png", 2, 2);
  addQuad(t, {100, 100}, {200, 200});
  OffscreenCanvas canvas(768, 1024);
  render(canvas);
  EXPECT_TRUE(near(at(canvas, 150, 250), kRed));
  EXPECT_TRUE(near(at(canvas, 250, 250), kGreen));
  EXPECT_TRUE(near(at(canvas, 150, 150), kBlue));
  EXPECT_TRUE(near(at(canvas, 250, 150), kWhite));
}

TEST_F(RenderTest, OpacityColourAndImageAlphaModulateThePixels) {
  Texture* white = solid("white.png", kWhite);
  Texture* halfAlpha = solid("half.png", {255, 255, 255, 128});
  struct Case {
    const char* what;
    Texture* texture;
    uint8_t opacity;
    Color3B colour;
    Color4B expected;
  } cases[] = {
      {"opaque white", white, 255, {255, 255, 255}, kWhite},
      {"opacity 128", white, 128, {255, 255, 255}, {128, 128, 128, 255}},
      {"opacity 0 draws nothing", white, 0, {255, 255, 255}, kBlack},
      {"red tint", white, 255, {255, 0, 0}, kRed},
      {"tint and opacity", white, 128, {0, 255, 0}, {0, 128, 0, 255}},
      {"image alpha 128", halfAlpha, 255, {255, 255, 255}, {128, 128, 128, 255}},
  };
  Sprite* q = addQuad(white, {100, 100}, {100, 100});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    q->setTexture(c.texture);
    q->setScale(100 / textureSize(c.texture).width);
    q->setOpacity(c.opacity);
    q->setColor(c.colour);
    OffscreenCanvas canvas(768, 1024);
    render(canvas);
    EXPECT_TRUE(near(at(canvas, 150, 150), c.expected));
  }
}

TEST_F(RenderTest, GlobalDrawOrderOutranksTreeOrder) {
  Texture* red = solid("red.png", kRed);
  Texture* green = solid("green.png", kGreen);
  struct Case {
    const char* what;
    float redGlobalZ;
    int redLocalZ;
    Color4B overlap;
  } cases[] = {
      {"tree order: the later sibling's branch is on top", 0, 0, kGreen},
      {"a higher global order draws after every lower one", 1, 0, kRed},
      {"local z orders the branches", 0, 5, kRed},
      {"global order beats local z", -1, 5, kGreen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene->removeAllChildren();
    Node* first = Node::create();
    Node* second = Node::create();
    scene->addChild(first, c.redLocalZ);
    scene->addChild(second);
    addQuad(red, {100, 100}, {100, 100}, first)->setGlobalZOrder(c.redGlobalZ);
    addQuad(green, {150, 150}, {100, 100}, second);
    OffscreenCanvas canvas(768, 1024);
    render(canvas);
    EXPECT_TRUE(near(at(canvas, 175, 175), c.overlap));
    EXPECT_TRUE(near(at(canvas, 120, 120), kRed));
    EXPECT_TRUE(near(at(canvas, 230, 230), kGreen));
  }
}

TEST_F(RenderTest, RotatedImageCornersLandWhereTheTransformPutsThem) {
  Texture* red = solid("red.png", kRed);
  Sprite* q = addQuad(red, {300, 500}, {200, 100});
  for (float degrees : {90.0f, 30.0f, -45.0f}) {
    SCOPED_TRACE(testing::Message() << degrees << " degrees");
    q->setRotation(degrees);
    OffscreenCanvas canvas(768, 1024);
    render(canvas);
    const Affine world = q->nodeToWorldTransform();
    const Size content = q->getContentSize();
    const float w = content.width, h = content.height;
    const Vec2 centre = world.apply({w / 2, h / 2});
    for (Vec2 corner : {Vec2{0, 0}, Vec2{w, 0}, Vec2{w, h}, Vec2{0, h}}) {
      const Vec2 c = world.apply(corner);
      const Vec2 inside = c + (centre - c) * 0.06f, outside = c - (centre - c) * 0.06f;
      EXPECT_TRUE(near(at(canvas, inside.x, inside.y), kRed)) << "corner " << corner.x << ", " << corner.y;
      EXPECT_TRUE(near(at(canvas, outside.x, outside.y), kBlack)) << "corner " << corner.x << ", " << corner.y;
    }
  }
  // Clockwise on screen: at 90 degrees the far bottom corner swings below the position.
  q->setRotation(90);
  OffscreenCanvas canvas(768, 1024);
  render(canvas);
  EXPECT_TRUE(near(at(canvas, 395, 305), kRed));
  EXPECT_TRUE(near(at(canvas, 450, 550), kBlack));
}

TEST_F(RenderTest, MissingImagesShowAMagentaAndWhiteChecker) {
  Texture missing;
  missing.name = "nowhere.png";
  missing.placeholder = true;
  missing.size = {64, 64};
  writeSolidPng(tmp.path("broken.png"), 4, 4, kRed);
  std::ofstream(tmp.path("broken.png"), std::ios::trunc) << "not a png at all";
  Texture* broken = image("broken.png", 4, 4);
  addQuad(&missing, {100, 100}, {128, 128});
  addQuad(broken, {400, 100}, {128, 128});
  const unsigned before = warningCount();
  for (int frame = 0; frame < 2; ++frame) {
    OffscreenCanvas canvas(768, 1024);
    render(canvas);
    for (float x0 : {100.0f, 400.0f}) {
      int magenta = 0, white = 0;
      for (float x = x0 + 2; x < x0 + 128; x += 4)
        for (float y = 102; y < 228; y += 4) {
          magenta += near(at(canvas, x, y), kMagenta, 0) ? 1 : 0;
          white += near(at(canvas, x, y), kWhite, 0) ? 1 : 0;
        }
      EXPECT_GT(magenta, 200) << "at x " << x0;
      EXPECT_GT(white, 200) << "at x " << x0;
    }
  }
  // Only the undecodable file is news: the cache already warned about the missing one.
  EXPECT_EQ(warningCount() - before, 1u);
}

TEST_F(RenderTest, BlendFunctionsMapToTheirRules) {
  struct Case {
    BlendFunc blend;
    BlendKind kind;
  } cases[] = {
      {BlendFunc::alphaPremultiplied(), BlendKind::Blend},
      {BlendFunc::alphaNonPremultiplied(), BlendKind::Blend},
      {BlendFunc::additive(), BlendKind::Add},
      {{1, 1}, BlendKind::Add},
      {{0x306, 0}, BlendKind::Mod},
      {{1, 0}, BlendKind::Copy},
      {{0x305, 0x304}, BlendKind::Blend},
  };
  for (const Case& c : cases)
    EXPECT_EQ(SdlRenderer::blendKindFor(c.blend.src, c.blend.dst), c.kind) << c.blend.src << "/" << c.blend.dst;

  // An additive green over red gives yellow; an unknown pair still draws (as the nearest mode).
  Texture* red = solid("red.png", kRed);
  Texture* green = solid("green.png", kGreen);
  addQuad(red, {100, 100}, {100, 100});
  addQuad(green, {150, 100}, {100, 100})->setBlendFunc(BlendFunc::additive());
  addQuad(green, {400, 100}, {100, 100})->setBlendFunc({0x305, 0x304});
  OffscreenCanvas canvas(768, 1024);
  render(canvas);
  EXPECT_TRUE(near(at(canvas, 175, 150), {255, 255, 0, 255}));
  EXPECT_TRUE(near(at(canvas, 125, 150), kRed));
  EXPECT_TRUE(near(at(canvas, 225, 150), kGreen));
  EXPECT_TRUE(near(at(canvas, 450, 150), kGreen));
}

TEST_F(RenderTest, TextIsSetInItsFontAndTakesTheItemColour) {
  const std::string font = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
  if (!std::ifstream(font)) GTEST_SKIP() << "fonts-dejavu-core is not installed";
  DrawList list;
  auto textItem = [&list](const std::string& fontFile, Color4B colour, float x0) {
    DrawItem item;
    item.color = colour;
    const float x1 = x0 + 120, y0 = 100, y1 = 170;
    item.verts[0] = {x0, y0}; item.verts[1] = {x1, y0}; item.verts[2] = {x1, y1}; item.verts[3] = {x0, y1};
    item.uvs[0] = {0, 1}; item.uvs[1] = {1, 1}; item.uvs[2] = {1, 0}; item.uvs[3] = {0, 0};
    list.addText(item, "HH", fontFile, 60);
  };
  textItem(font, {255, 0, 0, 255}, 100);
  textItem(tmp.path("no-such-font.ttf"), kWhite, 400);
  const unsigned before = warningCount();
  OffscreenCanvas canvas(768, 1024);
  for (int frame = 0; frame < 3; ++frame) canvas.draw(list, {768, 1024});
  int red = 0, other = 0, magenta = 0;
  for (float x = 100; x < 220; x += 1)
    for (float y = 100; y < 170; y += 1) {
      const Color4B c = at(canvas, x, y);
      if (c.r > 128 && c.g == 0 && c.b == 0) ++red;
      else if (c.g != 0 || c.b != 0) ++other;
    }
  for (float x = 400; x < 520; x += 2)
    for (float y = 100; y < 170; y += 2) magenta += near(at(canvas, x, y), kMagenta, 0) ? 1 : 0;
  EXPECT_GT(red, 500) << "the glyphs are drawn in the item's colour";
  EXPECT_EQ(other, 0);
  EXPECT_TRUE(near(at(canvas, 90, 135), kBlack));
  EXPECT_GT(magenta, 100) << "a font that cannot be opened shows as missing";
  EXPECT_EQ(warningCount() - before, 1u);
  EXPECT_EQ(canvas.renderer().cachedTextCount(), 2u) << "the same string is set once, not every frame";
}

TEST_F(RenderTest, TextureSurvivesItsRendererAndIsFreedByTheReleaseHook) {
  Texture* red = solid("red.png", kRed);
  addQuad(red, {100, 100}, {100, 100});
  {
    OffscreenCanvas first(768, 1024);
    render(first);
    EXPECT_TRUE(near(at(first, 150, 150), kRed));
  }
  OffscreenCanvas second(768, 1024), third(384, 512);
  render(second);
  render(third);
  EXPECT_TRUE(near(at(second, 150, 150), kRed));
  EXPECT_TRUE(near(at(third, 150, 150), kRed));
  ASSERT_NE(red->backendHandle, nullptr);
  SdlRenderer::releaseTexture(*red);
  EXPECT_EQ(red->backendHandle, nullptr);
  // Drawn again after release: the pixels are loaded anew.
  render(second);
  EXPECT_TRUE(near(at(second, 150, 150), kRed));
}

TEST_F(RenderTest, ProgressBarAtHalfShowsHalfItsImage) {
  // Left half red, right half green, so a bar that showed the wrong half would be seen.
  std::vector<Color4B> pixels;
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 200; ++x) pixels.push_back(x < 100 ? kRed : kGreen);
  writePng(tmp.path("bar.png"), 200, 50, pixels);
  Texture* bar = image("bar.png", 200, 50);
  struct Case {
    const char* what;
    Vec2 midpoint, rate;
    float percent;
    Color4B left, right, top, bottom;  // probes in the four halves
  } cases[] = {
      {"grows from the left", {0, 0.5f}, {1, 0}, 50, kRed, kBlack, kRed, kRed},
      {"grows from the right", {1, 0.5f}, {1, 0}, 50, kBlack, kGreen, kBlack, kBlack},
      {"grows from the bottom", {0.5f, 0}, {0, 1}, 50, kRed, kGreen, kBlack, kRed},
      {"full", {0, 0.5f}, {1, 0}, 100, kRed, kGreen, kRed, kRed},
      {"empty", {0, 0.5f}, {1, 0}, 0, kBlack, kBlack, kBlack, kBlack},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    scene->removeAllChildren();
    ProgressTimer* timer = ProgressTimer::create(Sprite::createWithTexture(bar));
    timer->setAnchorPoint({0, 0});
    timer->setPosition({200, 300});
    timer->setMidpoint(c.midpoint);
    timer->setBarChangeRate(c.rate);
    timer->setPercentage(c.percent);
    scene->addChild(timer);
    OffscreenCanvas canvas(768, 1024);
    render(canvas);
    // The image is 200 x 50 at (200, 300): halves around x 300 and y 325.
    EXPECT_TRUE(near(at(canvas, 250, 310), c.left)) << "left of the middle, low";
    EXPECT_TRUE(near(at(canvas, 350, 310), c.right)) << "right of the middle, low";
    EXPECT_TRUE(near(at(canvas, 220, 340), c.top)) << "far left, high";
    EXPECT_TRUE(near(at(canvas, 220, 310), c.bottom)) << "far left, low";
  }
}

TEST_F(RenderTest, QuadsSharingAnEdgeNeitherOverlapNorLeaveAGap) {
  // Half-transparent white: a pixel drawn twice would be brighter, a pixel missed black.
  auto item = [](Vec2 a, Vec2 b, Vec2 c, Vec2 d) {
    DrawItem it;
    it.verts[0] = a; it.verts[1] = b; it.verts[2] = c; it.verts[3] = d;
    it.uvs[0] = {0, 1}; it.uvs[1] = {1, 1}; it.uvs[2] = {1, 0}; it.uvs[3] = {0, 0};
    it.color = {255, 255, 255, 128};
    return it;
  };
  struct Case {
    const char* what;
    std::vector<DrawItem> items;
    Vec2 from, to;  // a design-space box inside the shapes
  } cases[] = {
      {"side by side at fractional positions",
       {item({100.3f, 100.6f}, {200.7f, 100.6f}, {200.7f, 300.2f}, {100.3f, 300.2f}),
        item({200.7f, 100.6f}, {300.2f, 100.6f}, {300.2f, 300.2f}, {200.7f, 300.2f})},
       {102, 103}, {298, 298}},
      {"rotated pair",
       {item({400, 100}, {500.5f, 160.25f}, {440.25f, 260.75f}, {339.75f, 200.5f}),
        item({500.5f, 160.25f}, {601, 220.5f}, {540.75f, 321}, {440.25f, 260.75f})},
       {440, 200}, {500, 230}},
      {"a trapezoid split into triangles",
       {item({100, 500}, {300.5f, 500}, {250.25f, 700.75f}, {150.5f, 700.75f})}, {160, 505}, {240, 695}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    DrawList list;
    for (const DrawItem& i : c.items) list.add(i);
    OffscreenCanvas canvas(768, 1024);
    canvas.draw(list, {768, 1024});
    int wrong = 0;
    for (float x = c.from.x; x <= c.to.x; x += 0.5f)
      for (float y = c.from.y; y <= c.to.y; y += 0.5f) wrong += near(at(canvas, x, y), {128, 128, 128, 255}, 1) ? 0 : 1;
    EXPECT_EQ(wrong, 0);
  }
}

TEST_F(RenderTest, WindowShowsTheSamePixelsAsTheOffscreenTarget) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << "no video driver: " << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("Plumora_New", 0, 0, 300, 400, SDL_WINDOW_HIDDEN);
  ASSERT_NE(window, nullptr) << SDL_GetError();
  Texture* red = solid("red.png", kRed);
  writePng(tmp.path("quadrants.png"), 2, 2, {kRed, kGreen, kBlue, {255, 255, 255, 100}});
  Texture* quads = image("quadrants.png", 2, 2);
  addQuad(red, {100, 100}, {300, 200})->setRotation(20);
  Sprite* q = addQuad(quads, {300, 400}, {250, 250});
  q->setOpacity(180);
  q->setRotation(-35);
  q->setBlendFunc(BlendFunc::additive());
  DrawList list;
  director.render(list);
  {
    auto onWindow = SdlRenderer::forWindow(window);
    ASSERT_NE(onWindow, nullptr);
    onWindow->draw(list, {768, 1024});
    SDL_Surface* shown = onWindow->readPixels();
    ASSERT_NE(shown, nullptr);
    OffscreenCanvas canvas(300, 400);
    canvas.draw(list, {768, 1024});
    SDL_Surface* offscreen = canvas.renderer().readPixels();
    ASSERT_NE(offscreen, nullptr);
    int differing = 0;
    for (int y = 0; y < 400; ++y)
      differing += std::memcmp(static_cast<uint8_t*>(shown->pixels) + y * shown->pitch,
                               static_cast<uint8_t*>(offscreen->pixels) + y * offscreen->pitch, 300 * 4) != 0;
    EXPECT_EQ(differing, 0) << "rows that differ between the window and the offscreen target";
    SDL_FreeSurface(shown);
    SDL_FreeSurface(offscreen);
  }
  SDL_DestroyWindow(window);
  // All of SDL: on X11 video also opened a D-Bus connection that only SDL_Quit closes.
  SDL_Quit();
}

TEST_F(RenderTest, AViewportHoldsTheWholeDesignSpaceAndTheBarsTakeItsEdgeColour) {
  constexpr Color4B kBlue{40, 80, 200, 255};
  addQuad(solid("blue.png", kBlue), {0, 0}, {768, 1024});
  addQuad(solid("red.png", kRed), {0, 512}, {384, 512});  // the top-left quarter
  OffscreenCanvas canvas(200, 100);
  ASSERT_TRUE(canvas.valid());
  // A 75 x 100 viewport in the middle: bars of 62 and 63 pixels.
  canvas.renderer().setViewport(SDL_Rect{62, 0, 75, 100});
  render(canvas);
  canvas.renderer().fillBars();
  EXPECT_TRUE(near(canvas.pixel(63, 10), kRed)) << "the design space's top left is the viewport's";
  EXPECT_TRUE(near(canvas.pixel(135, 90), kBlue)) << "its bottom right too";
  EXPECT_TRUE(near(canvas.pixel(100, 60), kBlue));
  // Both bars: three quarters of the average of the two edge columns (the left one half red).
  auto mean = [](int a, int b, int c) { return (a + b + 2 * c) / 4 * 3 / 4; };
  const Color4B bar{uint8_t(mean(kRed.r, kBlue.r, kBlue.r)), uint8_t(mean(kRed.g, kBlue.g, kBlue.g)),
                    uint8_t(mean(kRed.b, kBlue.b, kBlue.b)), 255};
  for (int x : {0, 30, 61, 137, 170, 199})
    for (int y : {0, 50, 99}) EXPECT_TRUE(near(canvas.pixel(x, y), bar, 4)) << x << "," << y;
}

TEST(HoldRing, IsDrawnFilledOnItsFirstHalfAndDarkOnTheRest) {
  // Drawn over a mid-grey screen, as the child lock's ring is drawn over the game.
  engine::DrawList list;
  engine::DrawItem grey;
  grey.color = {128, 128, 128, 255};
  grey.verts[0] = {0, 0}, grey.verts[1] = {768, 0}, grey.verts[2] = {768, 1024}, grey.verts[3] = {0, 1024};
  list.add(grey);
  desktop::appendHoldRing(0.5f, {768, 1024}, list);
  OffscreenCanvas canvas(768, 1024);
  ASSERT_TRUE(canvas.valid());
  canvas.draw(list, {768, 1024});
  // The ring's middle radius is 0.86 of 115 units around the centre (384, 512 from the top).
  const int r = 99;
  const Color4B right = canvas.pixel(384 + r, 512), left = canvas.pixel(384 - r, 512);
  const Color4B centre = canvas.pixel(384, 512), top = canvas.pixel(384 + 5, 512 - r);
  EXPECT_GT(right.r, 230) << "the half filled clockwise from the top includes three o'clock";
  EXPECT_GT(top.r, 230);
  EXPECT_LT(left.r, 100) << "nine o'clock is still to come";
  EXPECT_TRUE(near(centre, {128, 128, 128, 255})) << "a ring, not a disc";
}
