// The desktop game: owns the SDL backend, the services (traced when asked), the director and the
// frame loop, for a window or headless. main() only parses the command line and runs one.
#pragma once
#include <SDL.h>

#include <cstdio>
#include <memory>
#include <array>
#include <optional>
#include <string>

#include "engine/backends/sdl/offscreen.h"
#include "engine/backends/sdl/sdl_input.h"
#include "engine/backends/sdl/sdl_renderer.h"
#include "engine/core/director.h"
#include "engine/services/services.h"
#include "engine/services/tracing.h"
#include "platform/desktop/asset_location.h"
#include "platform/desktop/controls.h"
#include "platform/desktop/desktop_java_side.h"
#include "platform/desktop/game_entry.h"
#include "platform/desktop/options.h"
#include "platform/desktop/script_player.h"
#include "platform/desktop/settings.h"
#include "platform/desktop/sound_switch.h"
#include "platform/desktop/viewport.h"

namespace engine {
class Application;
class SearchPathLookup;
class KeyValueStore;
class TextureCache;
class Random;
class FontMetrics;
class AudioEngine;
}  // namespace engine

namespace desktop {

class DesktopApp final : private ScriptTarget {
 public:
  // `script` has been parsed already (a bad one never gets this far). Trace lines go to `traceOut`.
  DesktopApp(const Options& options, const AssetPaths& assets, GameEntry game,
             std::vector<ScriptCommand> script = {}, std::FILE* traceOut = stdout);
  ~DesktopApp();
  DesktopApp(const DesktopApp&) = delete;
  DesktopApp& operator=(const DesktopApp&) = delete;

  // Launches the game and runs frames until it ends; returns the process exit code.
  int run();

  engine::Director& director() { return *director_; }
  // The game's window, once the first scene has asked for one (tests look at it under Xvfb).
  SDL_Window* window() const { return window_; }

 private:
  void launch();
  void openWindow(const std::string& title);
  // The window's (or, headless, the canvas's) size, the viewport in it, and the game's frame
  // size that follows from them.
  void layout(int windowW, int windowH);
  void handleWindowEvent(const SDL_Event& e, SDL_Point windowSize);
  // Full screen through SDL where a window manager carries it out, else by laying the window
  // over the display ourselves (window_manager.h); F11 switches it.
  bool fullscreen() const;
  void setFullscreen(bool on);
  void toggleSound(bool music);
  void runHeadless();
  void runWindowed();
  // One frame of `dt` seconds, with the script's events before it and the trace after it.
  void frame(double dt);
  bool timeIsUp() const;
  void drawFrame(engine::SdlRenderer& renderer);
  void saveShot(const std::string& file);
  void afterFrameShots();

  // ScriptTarget: script events enter where the window's do, through the advert cards first.
  void touchDown(engine::Vec2 p, int finger) override;
  void touchMove(engine::Vec2 p, int finger) override;
  void touchUp(engine::Vec2 p, int finger) override;
  void keyBack() override;
  void shot(const std::string& file) override;
  bool takenByAdvert(engine::Vec2 windowPixel);

  Options options_;
  GameEntry game_;
  std::FILE* traceOut_;
  bool sdlVideo_ = false;

  // Services, in the order they depend on each other.
  std::unique_ptr<engine::SearchPathLookup> files_;
  std::unique_ptr<engine::TextureCache> textures_;
  std::unique_ptr<engine::KeyValueStore> store_;
  std::unique_ptr<engine::Random> random_;
  std::unique_ptr<engine::FontMetrics> fonts_;
  std::unique_ptr<engine::AudioEngine> audio_;
  std::unique_ptr<SoundSwitch> sound_;
  MixerAway away_;
  std::string dataDir_;
  Settings settings_;  // what the parent chose with M and S, as saved
  std::unique_ptr<DesktopJavaSide> java_;
  std::unique_ptr<engine::TraceLog> traceLog_;
  std::unique_ptr<engine::TracingAudio> tracedAudio_;
  std::unique_ptr<engine::TracingJavaCaller> tracedJava_;
  std::unique_ptr<engine::TracingStore> tracedStore_;
  engine::Services services_;

  std::unique_ptr<engine::Director> director_;
  std::unique_ptr<engine::Application> app_;
  std::unique_ptr<engine::DirectorTrace> directorTrace_;
  std::unique_ptr<engine::SdlInput> input_;
  SDL_Window* window_ = nullptr;
  // Where the window was before it was laid over the display by hand (no window manager).
  std::optional<SDL_Rect> covering_;
  std::unique_ptr<engine::SdlRenderer> windowRenderer_;
  std::unique_ptr<engine::OffscreenCanvas> canvas_;  // headless shots

  DesktopControls controls_;
  bool parentLeaving_ = false;  // the child lock's held key: the one way a kiosk game ends
  PixelRect windowPx_;          // the whole window (x, y 0)
  PixelRect viewport_;          // where the game is drawn in it

  std::optional<ScriptPlayer> script_;
  // The script's fingers: the touch id each is down as, and whether an advert card took it.
  struct Finger {
    int touchId = 0;
    bool takenByAdvert = false;
  };
  std::array<Finger, kScriptFingers + 1> fingers_{};
  int touchId_ = 0;
  bool timedShotTaken_ = false;
  std::string firstScene_;
  engine::DrawList overlayList_;
};

}  // namespace desktop
