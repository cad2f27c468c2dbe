#include "tests/support/harness.h"

#include <gtest/gtest.h>

#include "engine/core/node.h"
#include "engine/services/log.h"

namespace testing_support {

std::string packDir() {
#ifdef PLUMORA_PACK_DIR
  return PLUMORA_PACK_DIR;
#else
  return std::string(PLUMORA_BINARY_DIR) + "/pack";
#endif
}

Harness::Harness(std::string assetRoot, std::string storeFolder) {
  engine::setWarningSink([this](const std::string& w) { warnings_.push_back(w); });
  services_ = std::make_unique<engine::HeadlessServices>(std::move(assetRoot), std::move(storeFolder));
  director_ = std::make_unique<engine::Director>(services_->services());
  director_->setFrameSize({768, 1024});
  director_->setDesignResolutionSize({768, 1024});
  runner_ = std::make_unique<engine::HeadlessRunner>(*director_);
}

Harness::~Harness() {
  runner_.reset();
  director_.reset();
  services_.reset();
  engine::setWarningSink(nullptr);
}

void Harness::run(engine::Scene* scene) {
  if (director_->getRunningScene())
    director_->replaceScene(scene);
  else
    director_->runWithScene(scene);
  runner_->frames(1);
}

std::string Harness::sceneName() const {
  engine::Scene* s = scene();
  return s ? s->getName() : std::string();
}

engine::Node* Harness::node(std::string_view name) const {
  engine::Scene* s = scene();
  return s ? s->findByName(std::string(name)) : nullptr;
}

engine::Vec2 Harness::centre(std::string_view name) const {
  engine::Node* n = node(name);
  if (!n) {
    ADD_FAILURE() << "no node named '" << name << "' in the running scene";
    return {-1, -1};
  }
  const engine::Rect box = n->getBoundingBox();
  const engine::Vec2 mid{box.midX(), box.midY()};
  return n->getParent() ? n->getParent()->convertToWorldSpace(mid) : mid;
}

}  // namespace testing_support
