// Shared pieces of the render tests: PNG fixtures written at test time, a plain textured quad
// node, and a director whose scene is drawn into an offscreen canvas.
#pragma once
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/backends/sdl/offscreen.h"
#include "engine/core/director.h"
#include "engine/core/draw_list.h"
#include "engine/core/scene.h"
#include "engine/services/services.h"
#include "engine/services/texture_cache.h"

namespace render_test {

// A fresh folder under the system's temporary directory, removed with the object.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  std::string path(const std::string& name) const { return (dir_ / name).string(); }

 private:
  std::filesystem::path dir_;
};

// Writes a w x h RGBA PNG; pixels are listed row by row from the top.
void writePng(const std::string& file, int w, int h, const std::vector<engine::Color4B>& pixels);
void writeSolidPng(const std::string& file, int w, int h, engine::Color4B c);

// A texture record as the cache would make it for `file` (size from the caller).
engine::Texture textureFor(const std::string& file, engine::Size size);

// A director running one empty scene in the 768 x 1024 design space.
class SceneTest : public ::testing::Test {
 protected:
  SceneTest();
  // The running scene drawn into a fresh w x h canvas.
  void render(engine::OffscreenCanvas& canvas);
  engine::Services services;
  engine::Director director{services};
  engine::Scene* scene = nullptr;
  TempDir tmp;
};

// Colours compared with a tolerance for the rounding of blending.
::testing::AssertionResult near(engine::Color4B actual, engine::Color4B expected, int tolerance = 3);

constexpr engine::Color4B kRed{255, 0, 0, 255}, kGreen{0, 255, 0, 255}, kBlue{0, 0, 255, 255},
    kWhite{255, 255, 255, 255}, kBlack{0, 0, 0, 255}, kMagenta{255, 0, 255, 255};

}  // namespace render_test
