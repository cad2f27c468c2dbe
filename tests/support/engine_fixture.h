// A director with no services and a headless clock: enough for the engine's own contracts.
#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/backends/headless/headless_runner.h"
#include "engine/core/director.h"
#include "engine/core/scene.h"
#include "engine/services/services.h"

namespace testing_support {

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() : director(services), runner(director) {
    scene = engine::Scene::create();
    director.runWithScene(scene);
  }
  engine::Services services;
  engine::Director director;
  engine::HeadlessRunner runner;
  engine::Scene* scene = nullptr;
};

}  // namespace testing_support
