// The headless harness: services, director and the fixed clock in one object, with touches by
// node name ("tap_handle") or by design point, and the recordings tests check.
#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/backends/headless/headless_runner.h"
#include "engine/backends/headless/headless_services.h"
#include "engine/core/director.h"
#include "engine/core/draw_list.h"
#include "engine/core/scene.h"

namespace testing_support {

// The generated asset pack of this build tree.
std::string packDir();

class Harness {
 public:
  explicit Harness(std::string assetRoot = packDir(), std::string storeFolder = "");
  ~Harness();
  Harness(const Harness&) = delete;
  Harness& operator=(const Harness&) = delete;

  engine::Director& director() { return *director_; }
  engine::HeadlessServices& services() { return *services_; }
  engine::RecordingAudio& audio() { return services_->audio(); }
  engine::RecordingJavaCaller& java() { return services_->java(); }
  engine::KeyValueStore& store() { return services_->store(); }
  engine::ScriptedRandom& random() { return services_->random(); }
  engine::HeadlessRunner& runner() { return *runner_; }

  // Runs `scene` (or replaces the running one) and the frame that shows it.
  void run(engine::Scene* scene);
  void advance(double seconds) { runner_->advance(seconds); }
  void frames(int n) { runner_->frames(n); }

  engine::Scene* scene() const { return director_->getRunningScene(); }
  std::string sceneName() const;
  // The first node of that name in the running scene, depth first; null when there is none.
  engine::Node* node(std::string_view name) const;
  // The centre of the node's bounding box in design (window) coordinates; a test failure and
  // (-1, -1) when the node is missing.
  engine::Vec2 centre(std::string_view name) const;

  void tap(std::string_view name) { tap(centre(name)); }
  void tap(engine::Vec2 p) { runner_->tap(p); }
  void drag(std::string_view from, std::string_view to, int steps = 10) { drag(centre(from), centre(to), steps); }
  void drag(engine::Vec2 from, engine::Vec2 to, int steps = 10) { runner_->drag(from, to, steps); }
  void down(engine::Vec2 p) { runner_->touchDown(p); }
  void move(engine::Vec2 p) { runner_->touchMove(p); }
  void up(engine::Vec2 p) { runner_->touchUp(p); }
  void back() { runner_->keyRelease(engine::KeyCode::Back); }

  const engine::DrawList& drawList() const { return director_->drawList(); }
  // Every warning issued while the harness lived.
  const std::vector<std::string>& warnings() const { return warnings_; }
  // Tests clear it to look at what one step warns about.
  std::vector<std::string>& warnings() { return warnings_; }

 private:
  std::vector<std::string> warnings_;
  std::unique_ptr<engine::HeadlessServices> services_;
  std::unique_ptr<engine::Director> director_;
  std::unique_ptr<engine::HeadlessRunner> runner_;
};

}  // namespace testing_support
