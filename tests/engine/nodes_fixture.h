// Shared set-up for the content-node tests: a director whose texture cache reads PNG files that
// each test writes into its own temporary asset folder, and a capture of the warnings.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/draw_list.h"
#include "engine/services/file_lookup.h"
#include "engine/services/log.h"
#include "engine/services/texture_cache.h"
#include "tests/support/engine_fixture.h"

namespace nodes_test {

// Writes a w x h RGBA PNG (a plain colour is enough: only the size is read back).
void writePng(const std::filesystem::path& file, int w, int h);

// Finds assets in one folder: the nodes only care that a name resolves to a readable file.
class FolderLookup : public engine::FileLookup {
 public:
  explicit FolderLookup(std::filesystem::path dir) : dir_(std::move(dir)) {}
  std::string fullPathForFilename(const std::string& name) const override {
    const auto p = dir_ / name;
    return std::filesystem::exists(p) ? p.string() : name;
  }
  bool isFileExist(const std::string& name) const override {
    return std::filesystem::is_regular_file(dir_ / name);
  }
  bool readFile(const std::string& name, std::string& out) const override {
    std::ifstream in(dir_ / name, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), {});
    return true;
  }

 private:
  std::filesystem::path dir_;
};

class NodesTest : public testing_support::EngineTest {
 protected:
  NodesTest();
  ~NodesTest() override;

  // Writes NAME (a PNG of w x h) into the asset folder.
  void image(const std::string& name, int w, int h) { writePng(assets / name, w, h); }
  // The items of the last frame drawn by `node`.
  std::vector<const engine::DrawItem*> itemsOf(const engine::Node* node) const;
  // The scene drawn now, without running a frame.
  engine::DrawList drawNow();

  std::filesystem::path assets;
  FolderLookup files;
  engine::TextureCache textures;
  std::vector<std::string> warnings;
};

}  // namespace nodes_test
