// The application object the engine starts: the launch steps, background and foreground, and
// the banner squeeze every screen uses.
#pragma once
#include <string>

#include "engine/core/application.h"

namespace engine {
class Node;
}

class GameApplication : public engine::Application {
 public:
  // The class name of the first screen; the desktop's --start flag may choose another.
  explicit GameApplication(std::string startScreen = "lodingscreen");
  void initGLContextAttrs() override;
  bool applicationDidFinishLaunching() override;
  void applicationDidEnterBackground() override;
  void applicationWillEnterForeground() override;

  // Squeezes a screen layer below the top banner advert, once, as soon as the banner has a
  // height; later calls do nothing.
  static void GetBannerHeight(engine::Node* layer);

 private:
  std::string startScreen_;
};
