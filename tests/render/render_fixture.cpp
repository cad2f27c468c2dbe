// The render tests' fixtures; stb_image_write makes the PNGs so no image ships with the tests.
#include "tests/render/render_fixture.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <random>

namespace render_test {

TempDir::TempDir() {
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() / ("plumora-test-" + std::to_string(rd()) + std::to_string(rd()));
  std::filesystem::create_directories(dir_);
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(dir_, ec);
}

void writePng(const std::string& file, int w, int h, const std::vector<engine::Color4B>& pixels) {
  ASSERT_EQ(pixels.size(), size_t(w) * h);
  ASSERT_NE(stbi_write_png(file.c_str(), w, h, 4, pixels.data(), w * 4), 0) << file;
}

void writeSolidPng(const std::string& file, int w, int h, engine::Color4B c) {
  writePng(file, w, h, std::vector<engine::Color4B>(size_t(w) * h, c));
}

engine::Texture textureFor(const std::string& file, engine::Size size) {
  engine::Texture t;
  t.name = file;
  t.path = file;
  t.size = size;
  return t;
}

SceneTest::SceneTest() {
  director.setDesignResolutionSize({768, 1024});
  scene = engine::Scene::create();
  director.runWithScene(scene);
}

void SceneTest::render(engine::OffscreenCanvas& canvas) {
  ASSERT_TRUE(canvas.valid());
  engine::DrawList list;
  director.render(list);
  canvas.draw(list, director.getWinSize());
}

::testing::AssertionResult near(engine::Color4B a, engine::Color4B e, int tol) {
  auto close = [tol](int x, int y) { return std::abs(x - y) <= tol; };
  if (close(a.r, e.r) && close(a.g, e.g) && close(a.b, e.b)) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "colour (" << int(a.r) << ", " << int(a.g) << ", " << int(a.b)
                                       << ") where (" << int(e.r) << ", " << int(e.g) << ", " << int(e.b)
                                       << ") was expected";
}

}  // namespace render_test
