// Shared set-up for the content-node tests: the headless harness reading assets from a
// temporary folder that each test fills with the PNG files it needs.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/draw_list.h"
#include "tests/support/harness.h"

namespace nodes_test {

// Writes a w x h RGBA PNG (a plain colour is enough: only the size is read back).
void writePng(const std::filesystem::path& file, int w, int h);

// A new, empty folder under the system's temporary directory.
std::filesystem::path freshFolder();

class NodesTest : public ::testing::Test {
 protected:
  NodesTest();
  ~NodesTest() override;

  // Writes NAME (a PNG of w x h) into the asset folder.
  void image(const std::string& name, int w, int h) { writePng(assets / name, w, h); }
  // The items `node` drew in the last frame.
  std::vector<const engine::DrawItem*> itemsOf(const engine::Node* node) const;

  std::filesystem::path assets;
  testing_support::Harness h;
  engine::Director& director;
  engine::HeadlessRunner& runner;
  engine::Services& services;
  std::vector<std::string>& warnings;
  engine::Scene* scene = nullptr;
};

}  // namespace nodes_test
