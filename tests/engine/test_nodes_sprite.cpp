// Sprites: size from the image file, swapping pictures, the placeholder for a missing image, and
// the quad they draw (corners, texture coordinates, tint, blend and draw order).
#include <gtest/gtest.h>

#include "engine/actions/actions.h"
#include "engine/backends/headless/headless_services.h"
#include "engine/core/scene.h"
#include "engine/nodes/frame_animation.h"
#include "engine/nodes/sprite.h"
#include "tests/engine/nodes_fixture.h"

using namespace engine;
using nodes_test::NodesTest;

namespace {

class SpriteTest : public NodesTest {};

void expectNear(Vec2 got, Vec2 want, const char* what) {
  EXPECT_NEAR(got.x, want.x, 1e-4) << what;
  EXPECT_NEAR(got.y, want.y, 1e-4) << what;
}

TEST_F(SpriteTest, ContentSizeIsTheImageSizeAndFollowsSetTexture) {
  image("wide.png", 120, 40);
  image("tall.png", 30, 90);
  Sprite* s = Sprite::create("wide.png");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->getContentSize(), Size(120, 40));
  EXPECT_EQ(s->getAnchorPoint(), Vec2(0.5f, 0.5f));
  s->setPosition(100, 100);
  scene->addChild(s);

  s->setTexture("tall.png");
  EXPECT_EQ(s->getContentSize(), Size(30, 90));
  EXPECT_EQ(s->getTexture()->name, "tall.png");
  // The box stays centred on the position: the anchor is a fraction, not a fixed offset.
  const Rect box = s->getBoundingBox();
  EXPECT_FLOAT_EQ(box.minX(), 85);
  EXPECT_FLOAT_EQ(box.minY(), 55);
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SpriteTest, MissingImageGivesOnePlaceholderWarningAndStillDraws) {
  Sprite* s = Sprite::create("nowhere.png");
  ASSERT_NE(s, nullptr);
  ASSERT_NE(s->getTexture(), nullptr);
  EXPECT_TRUE(s->getTexture()->placeholder);
  EXPECT_EQ(s->getContentSize(), Size(64, 64));
  EXPECT_EQ(warnings.size(), 1u);
  EXPECT_NE(warnings.at(0).find("nowhere.png"), std::string::npos) << warnings.at(0);

  s->setName("ghost");
  scene->addChild(s);
  runner.frames(1);
  const auto items = director.drawList().byNodeName("ghost");
  ASSERT_EQ(items.size(), 1u);
  EXPECT_TRUE(items[0]->texture->placeholder);
}

TEST_F(SpriteTest, EmptySpriteHasNoSizeAndDrawsNothing) {
  Sprite* s = Sprite::create();
  scene->addChild(s);
  runner.frames(1);
  EXPECT_EQ(s->getContentSize(), Size(0, 0));
  EXPECT_EQ(s->getTexture(), nullptr);
  EXPECT_TRUE(itemsOf(s).empty());

  image("dot.png", 8, 8);
  s->setTexture("dot.png");
  runner.frames(1);
  EXPECT_EQ(itemsOf(s).size(), 1u);
}

TEST_F(SpriteTest, QuadCarriesTransformedCornersTintOpacityBlendAndGlobalZ) {
  image("box.png", 40, 20);
  Node* parent = Node::create();
  parent->setPosition(100, 200);
  parent->setScale(2);
  scene->addChild(parent);
  Sprite* s = Sprite::create("box.png");
  s->setPosition(10, 10);
  s->setColor({10, 20, 30});
  s->setOpacity(254);
  s->setBlendFunc(BlendFunc::additive());
  s->setGlobalZOrder(14);
  parent->addChild(s);
  runner.frames(1);

  const auto items = itemsOf(s);
  ASSERT_EQ(items.size(), 1u);
  const DrawItem& q = *items[0];
  EXPECT_EQ(q.kind, DrawItem::Kind::Image);
  // Content (0,0)-(40,20) centred on (10,10) in a parent scaled 2x at (100,200).
  expectNear(q.verts[0], {80, 200}, "bottom-left");
  expectNear(q.verts[1], {160, 200}, "bottom-right");
  expectNear(q.verts[2], {160, 240}, "top-right");
  expectNear(q.verts[3], {80, 240}, "top-left");
  expectNear(q.uvs[0], {0, 1}, "uv bottom-left");
  expectNear(q.uvs[2], {1, 0}, "uv top-right");
  EXPECT_EQ(q.color, (Color4B{10, 20, 30, 254}));
  EXPECT_EQ(q.blend, BlendFunc::additive());
  EXPECT_EQ(q.globalZ, 14);
}

TEST_F(SpriteTest, TextureRectAndFlipsChooseTheTextureCoordinates) {
  image("sheet.png", 100, 50);
  Sprite* s = Sprite::create("sheet.png");
  // The right half's lower half, counted from the image's top-left corner.
  s->setTextureRect({50, 25, 50, 25});
  EXPECT_EQ(s->getContentSize(), Size(50, 25));
  expectNear(s->uvAt({0, 0}), {0.5f, 1.0f}, "rect bottom-left");
  expectNear(s->uvAt({1, 1}), {1.0f, 0.5f}, "rect top-right");

  s->setFlippedX(true);
  expectNear(s->uvAt({0, 0}), {1.0f, 1.0f}, "flipped x bottom-left");
  s->setFlippedX(false);
  s->setFlippedY(true);
  expectNear(s->uvAt({0, 0}), {0.5f, 0.5f}, "flipped y bottom-left");
  EXPECT_TRUE(warnings.empty());
}

TEST_F(SpriteTest, TextureRectOutsideTheImageIsCutWithAWarning) {
  image("sheet.png", 100, 50);
  Sprite* s = Sprite::create("sheet.png");
  s->setTextureRect({80, 0, 50, 50});
  EXPECT_EQ(s->getTextureRect().size, Size(20, 50));
  EXPECT_EQ(warnings.size(), 1u);
  s->setTextureRect({0, 0, NAN, 10});
  EXPECT_EQ(s->getTextureRect().size, Size(100, 50));
  EXPECT_EQ(warnings.size(), 2u);
}

TEST_F(SpriteTest, LiveSpritesAndAnimationsSurviveEmptyingTheTextureCache) {
  // A screen that empties the cache while the previous screen's nodes still run this frame.
  image("a.png", 20, 20);
  image("b.png", 30, 30);
  Sprite* old = Sprite::create("a.png");
  scene->addChild(old);
  old->runAction(act::frameAnimation({"a.png", "b.png"}, 0.1f));
  h.services().textures().removeAllTextures();
  runner.advance(0.15);
  EXPECT_EQ(old->getContentSize(), Size(30, 30));
  ASSERT_EQ(itemsOf(old).size(), 1u);
  EXPECT_EQ(itemsOf(old)[0]->texture->name, "b.png");

  Sprite* fresh = Sprite::create("b.png");
  EXPECT_EQ(fresh->getContentSize(), Size(30, 30));
  EXPECT_TRUE(warnings.empty());
}

}  // namespace
