// The application object a game hands to the engine: asked for its GL context attributes before
// the window exists, then launched, and told when it goes to the background and comes back.
#pragma once

namespace engine {

struct GLContextAttrs {
  int red = 8, green = 8, blue = 8, alpha = 8, depth = 24, stencil = 8, multisamplingCount = 0;
};

class Application {
 public:
  virtual ~Application() = default;
  virtual void initGLContextAttrs() {}
  virtual bool applicationDidFinishLaunching() = 0;
  virtual void applicationDidEnterBackground() = 0;
  virtual void applicationWillEnterForeground() = 0;

  static void setGLContextAttrs(const GLContextAttrs& attrs) { attrs_ = attrs; }
  static GLContextAttrs getGLContextAttrs() { return attrs_; }

 private:
  static inline GLContextAttrs attrs_{};
};

}  // namespace engine
