// Meshes through the software rasteriser: a textured triangle mesh gives the very pixels of the
// same rectangle drawn as a quad, whatever its triangulation, with no pixel drawn twice.
#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "engine/backends/sdl/offscreen.h"
#include "engine/backends/sdl/triangle_raster.h"
#include "tests/render/render_fixture.h"

using namespace engine;
using namespace render_test;

namespace {

class MeshRender : public ::testing::Test {
 protected:
  ~MeshRender() override {
    for (Texture& t : textures_) SdlRenderer::releaseTexture(t);
  }
  // A 4 x 4 picture of sixteen different colours, so any texel out of place shows.
  const Texture* patchwork() {
    std::vector<Color4B> px;
    for (int i = 0; i < 16; ++i)
      px.push_back({static_cast<uint8_t>(i * 16), static_cast<uint8_t>(255 - i * 16), static_cast<uint8_t>(i % 4 * 60), 255});
    writePng(tmp.path("patch.png"), 4, 4, px);
    return &textures_.emplace_back(textureFor(tmp.path("patch.png"), {4, 4}));
  }
  TempDir tmp;
  std::deque<Texture> textures_;
};

// A corner in design space with its texture coordinates.
struct Corner {
  Vec2 pos, uv;
};

DrawItem itemWith(const Texture* t, Color4B colour) {
  DrawItem item;
  item.texture = t;
  item.color = colour;
  return item;
}

TEST_F(MeshRender, AMeshDrawsThePixelsOfTheSameQuadWithNoSeamOrOverlap) {
  // Upright, the patchwork's texel edges fall between pixel centres, so every pixel must match;
  // turned, edges cross pixels at every angle and a white picture shows any pixel missed or
  // drawn twice on a shared edge (it is half faded, so twice would be brighter).
  const Texture* patch = patchwork();
  writeSolidPng(tmp.path("white.png"), 4, 4, kWhite);
  const Texture* white = &textures_.emplace_back(textureFor(tmp.path("white.png"), {4, 4}));
  struct Shape {
    const char* what;
    const Texture* texture;
    Corner c[4];
  } shapes[] = {
      {"upright", patch, {{{100, 100}, {0, 1}}, {{300, 100}, {1, 1}}, {{300, 260}, {1, 0}}, {{100, 260}, {0, 0}}}},
      {"turned", white, {{{100, 100}, {0, 1}}, {{330, 130}, {1, 1}}, {{300, 300}, {1, 0}}, {{70, 270}, {0, 0}}}},
  };
  const Color4B colour{255, 255, 255, 128};
  for (const Shape& s : shapes) {
    SCOPED_TRACE(s.what);
    const Corner* c = s.c;
    DrawList quad;
    DrawItem q = itemWith(s.texture, colour);
    for (int i = 0; i < 4; ++i) q.verts[i] = c[i].pos, q.uvs[i] = c[i].uv;
    quad.add(q);
    const Vec2 mid = (c[0].pos + c[2].pos) * 0.5f;
    struct Case {
      const char* what;
      std::vector<Corner> vertices;
      std::vector<uint16_t> indices;
    } cases[] = {
        {"two triangles", {c[0], c[1], c[2], c[3]}, {0, 1, 2, 0, 2, 3}},
        {"the other diagonal", {c[0], c[1], c[2], c[3]}, {1, 2, 3, 1, 3, 0}},
        {"a fan round the centre", {c[0], c[1], c[2], c[3], {mid, {0.5f, 0.5f}}}, {4, 0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0}},
    };
    for (const Case& m : cases) {
      SCOPED_TRACE(m.what);
      DrawList mesh;
      std::vector<MeshVertex> verts;
      for (const Corner& k : m.vertices) verts.push_back({k.pos, k.uv, colour});
      mesh.addMesh(itemWith(s.texture, colour), verts.data(), verts.size(), m.indices.data(), m.indices.size());
      for (int scale : {1, 2}) {  // the design space shown at its size and at half of it
        OffscreenCanvas a(768 / scale, 1024 / scale), b(768 / scale, 1024 / scale);
        ASSERT_TRUE(a.valid() && b.valid());
        a.draw(quad, {768, 1024});
        b.draw(mesh, {768, 1024});
        int differ = 0, drawn = 0;
        for (int y = 0; y < a.height(); ++y)
          for (int x = 0; x < a.width(); ++x) {
            const Color4B pa = a.pixel(x, y), pb = b.pixel(x, y);
            if (pa.r != pb.r || pa.g != pb.g || pa.b != pb.b) ++differ;
            if (pa.r || pa.g || pa.b) ++drawn;
          }
        EXPECT_EQ(differ, 0) << "at scale 1/" << scale;
        EXPECT_GT(drawn, 20000 / (scale * scale));
      }
    }
  }
}

TEST(TriangleRaster, SkipsIndicesPastTheVerticesAndTrianglesOffTheTarget) {
  std::vector<uint32_t> pixels(16 * 16, 0), texel{0xffffffffu};
  const RasterTarget target{pixels.data(), 16, 16, 16 * 4};
  const RasterTexture white{texel.data(), 1, 1, 4, true};
  const RasterVertex v[4] = {{0, 0, 0, 0}, {16, 0, 1, 0}, {0, 16, 0, 1}, {-50, -50, 0, 0}};
  const uint16_t bad[] = {0, 1, 9, 3, 3, 3};
  drawTriangles(target, v, 4, bad, 6, white, {255, 255, 255, 255}, BlendKind::Blend);
  for (uint32_t p : pixels) ASSERT_EQ(p & 0xffffffu, 0u);
  const uint16_t good[] = {0, 1, 2};
  drawTriangles(target, v, 4, good, 3, white, {255, 255, 255, 255}, BlendKind::Blend);
  int lit = 0;
  for (uint32_t p : pixels) lit += (p & 0xffffffu) != 0;
  // The pixels whose centres lie inside: those centred on the long edge belong to the
  // triangle across it.
  EXPECT_EQ(lit, 15 * 16 / 2);
}

}  // namespace
