// The content-node test fixture and the PNG writer it uses.
#include "tests/engine/nodes_fixture.h"

#include <unistd.h>

#include <atomic>
#include <vector>

// The writer is third-party C, kept static to this file; its warnings are not ours to fix
// (unused ones are reported at the end of the file, so that one stays off).
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>
#pragma GCC diagnostic pop

namespace nodes_test {

std::filesystem::path freshFolder() {
  static std::atomic<int> counter{0};
  auto dir = std::filesystem::temp_directory_path() /
             ("plumora_nodes_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void writePng(const std::filesystem::path& file, int w, int h) {
  std::vector<unsigned char> pixels(size_t(w) * size_t(h) * 4, 0x80);
  ASSERT_NE(stbi_write_png(file.string().c_str(), w, h, 4, pixels.data(), w * 4), 0) << file;
}

NodesTest::NodesTest()
    : assets(freshFolder()),
      h(assets.string()),
      director(h.director()),
      runner(h.runner()),
      services(h.services().services()),
      warnings(h.warnings()) {
  scene = engine::Scene::create();
  h.run(scene);
}

NodesTest::~NodesTest() {
  std::error_code ec;
  std::filesystem::remove_all(assets, ec);
}

std::vector<const engine::DrawItem*> NodesTest::itemsOf(const engine::Node* node) const {
  std::vector<const engine::DrawItem*> found;
  for (const engine::DrawItem& item : h.drawList().items())
    if (item.node == node) found.push_back(&item);
  return found;
}

}  // namespace nodes_test
